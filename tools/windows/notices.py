#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""What emtest.exe is made of, and the notices that go with it.

emtest.exe links the toolkit, the code the toolkit bundles, and the MinGW-w64
and GCC runtimes statically. What it holds is read from the linker's own
record (its map file), never assumed: every archive member and object file
the link took must belong to a component of packaging/windows/third-party.json,
and every linked member of the toolkit whose source (or a file it includes)
is named by one of the toolkit's qt_attribution.json records must bring that
record's component along. Otherwise the build stops, naming what is missing.

  notices.py unpack DSC DEST [PATCH...]
      Debian's source package of the toolkit, unpacked with Debian's patches
      and then ours, into DEST: the tree the notices are read from.
  notices.py write --map MAP --data JSON --qt-tree DIR --qt-prefix DIR
                   --build-dir DIR --stage DIR
      Writes THIRD-PARTY-NOTICES.txt and LICENSES/third-party/ into the stage.
  notices.py nsis STAGE OUT
      An NSIS include that installs every file of the stage and uninstalls it.
  notices.py zip STAGE ZIP EPOCH
      The portable .zip of every file of the stage, dated EPOCH (seconds
      since 1970, UTC).
"""

import argparse
import collections
import fnmatch
import functools
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

NOTICES = "THIRD-PARTY-NOTICES.txt"
THIRD_PARTY_DIR = "LICENSES/third-party"
SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
# Folders of the toolkit's tree that hold no code of the libraries.
NOT_LIBRARY = {"doc", "docs", "tests", "examples"}
# Objects the toolkit's build generates (resources, plugin imports): no
# source file of the tree is theirs.
GENERATED = re.compile(r"^(qrc_.*|moc_.*|mocs_compilation.*|.*_init\.cpp|.*_resources_\d+\.cpp)$")


class Failure(Exception):
    """One or more problems, one line each."""

    def __init__(self, problems):
        super().__init__("\n".join(problems))
        self.problems = list(problems)


# The linker's map

def read_map(text, build_dir):
    """The inputs a GNU ld map records as linked: "ARCHIVE(MEMBER)" for each
    archive member it took (listed where it was taken, and again in the
    memory map wherever it holds a section), and the path of every object
    file it loaded. Relative paths are the build folder's, where the link ran."""
    def place(path):
        return os.path.normpath(os.path.join(build_dir, path))

    inputs = set()
    for archive, member in re.findall(r"(?:^|\s)(\S+?\.a)\(([^()\s]+)\)", text, re.M):
        inputs.add("%s(%s)" % (place(archive), member))
    for path in re.findall(r"^LOAD (\S+)$", text, re.M):
        if not path.endswith(".a") and ("/" in path or "." in path):
            inputs.add(place(path))
    return inputs


def archive_of(item):
    """The archive of an archive member, or the object file itself."""
    return item.split("(", 1)[0]


def member_of(item):
    return item[item.index("(") + 1:-1] if item.endswith(")") else os.path.basename(item)


# The data file and the toolkit's own records

def load_data(path, places):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    for component in data["components"]:
        component["inputs"] = [p.format(**places) for p in component.get("inputs", [])]
    for excuse in data.get("not_linked", []):
        if "member" in excuse:
            excuse["member"] = excuse["member"].format(**places)
    return data


def load_attributions(tree):
    """Every qt_attribution.json record under src/, by Id, with the files it
    covers (paths in the tree; a folder covers all below it), or None where
    the record names none and is not a bundled library's own folder."""
    records = {}
    for path in sorted(glob.glob(os.path.join(tree, "src", "**", "qt_attribution.json"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            # Some records hold raw line breaks inside their strings.
            entries = json.loads(f.read(), strict=False)
        folder = os.path.relpath(os.path.dirname(path), tree)
        for entry in entries if isinstance(entries, list) else [entries]:
            named = entry.get("Files") or entry.get("Path")
            if isinstance(named, str):
                named = re.split(r"[\s,]+", named.strip())
            if named:
                covers = [os.path.normpath(os.path.join(folder, n)) for n in named]
            elif folder.startswith(os.path.join("src", "3rdparty") + os.sep):
                covers = [folder]
            else:
                covers = None
            records[entry["Id"]] = dict(entry, folder=folder, covers=covers)
    return records


def covering(records, path):
    """The Ids of the records that cover a file of the tree."""
    return {rid for rid, r in records.items() if r["covers"] and
            any(path == c or path.startswith(c + os.sep) for c in r["covers"])}


@functools.lru_cache(maxsize=None)
def source_index(tree):
    """Source files of the toolkit's libraries by file name."""
    index = collections.defaultdict(list)
    top = os.path.join(tree, "src")
    for root, dirs, files in os.walk(top):
        dirs[:] = sorted(d for d in dirs if d not in NOT_LIBRARY and d != "snippets")
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                index[name].append(os.path.relpath(os.path.join(root, name), tree))
    return index


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


@functools.lru_cache(maxsize=None)
def included(tree, path):
    """The files of the tree that one file includes: quoted includes beside
    it, and sources included by name (the toolkit compiles some bundled code
    by including a .c file). Headers found through the include path are the
    toolkit's own and not followed."""
    try:
        with open(os.path.join(tree, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return ()
    found = []
    for kind, name in INCLUDE.findall(text):
        beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
        if kind == '"' and os.path.isfile(os.path.join(tree, beside)):
            found.append(beside)
        elif name.endswith(SOURCE_SUFFIXES):
            found.extend(source_index(tree).get(os.path.basename(name), []))
    return tuple(found)


def compiled_files(tree, source):
    """A source file and everything it includes, as included() follows it."""
    seen, todo = set(), [source]
    while todo:
        path = todo.pop()
        if path not in seen:
            seen.add(path)
            todo.extend(included(tree, path))
    return seen


# Who brings what in

def classify(inputs, data, records):
    """Each component with the inputs it claims; fails on an input no
    component claims."""
    claimed = collections.OrderedDict((i, []) for i in range(len(data["components"])))
    unclaimed = collections.defaultdict(list)
    for item in sorted(inputs):
        found = False
        for i, component in enumerate(data["components"]):
            if any(fnmatch.fnmatchcase(archive_of(item), p) or fnmatch.fnmatchcase(item, p)
                   for p in component["inputs"]):
                claimed[i].append(item)
                found = True
        if not found:
            unclaimed[archive_of(item)].append(member_of(item))
    problems = ["%s (%s) belongs to no component of the notices' data file"
                % (archive, ", ".join(sorted(members)[:4]) + (", ..." if len(members) > 4 else ""))
                for archive, members in sorted(unclaimed.items())]
    # What every build links: a pattern that no longer matches must not
    # drop its notice in silence.
    problems += ["%s: none of its inputs is linked; are its patterns in the data file out of date?"
                 % component_label(c) for i, c in enumerate(data["components"]) if c.get("required") and not claimed[i]]
    for component in data["components"]:
        rid = component.get("qt_attribution")
        if rid and rid not in records:
            problems.append("%s: the toolkit has no qt_attribution.json record %s" % (component_label(component), rid))
    if problems:
        raise Failure(problems)
    return claimed


def check_attributions(inputs, data, claimed, records, tree, qt_prefix):
    """Fails when a linked member of the toolkit compiles a file that a
    qt_attribution.json record covers and that record's component is not
    shipped, and when a record that names no files is not accounted for."""
    shipped = {c["qt_attribution"] for i, c in enumerate(data["components"])
               if c.get("qt_attribution") and claimed[i]}
    excused = {(e["qt_attribution"], e.get("member")) for e in data.get("not_linked", [])}
    mentioned = {c.get("qt_attribution") for c in data["components"]} | {e for e, _ in excused}
    problems = ["qt_attribution.json record %s (%s) names no files: say in the data file which members bring "
                "it in, or that it is not linked" % (rid, r["folder"])
                for rid, r in sorted(records.items()) if r["covers"] is None and rid not in mentioned]

    index = source_index(tree)
    owners = {}
    for i, component in enumerate(data["components"]):
        rid = component.get("qt_attribution")
        for item in claimed[i]:
            if rid:
                owners.setdefault(item, []).append(records[rid]["folder"])
    for item in sorted(inputs):
        if not item.startswith(qt_prefix + os.sep):
            continue
        name = re.sub(r"\.(obj|o)$", "", member_of(item))
        sources = index.get(name, [])
        # A name that several libraries use: the one of the component that
        # claims the member, where one does.
        preferred = [s for s in sources if any(s.startswith(f + os.sep) for f in owners.get(item, []))]
        sources = preferred or sources
        if not sources:
            if not GENERATED.match(name):
                problems.append("%s: no source file %s in the toolkit's tree" % (item, name))
            continue
        for source in sources:
            for path in sorted(compiled_files(tree, source)):
                for rid in sorted(covering(records, path) - shipped):
                    if (rid, item) not in excused:
                        problems.append("%s compiles %s, which the toolkit's record %s covers, but no shipped "
                                        "component is %s" % (item, path, rid, rid))
    if problems:
        raise Failure(sorted(set(problems)))


def check_debian_owners(data, claimed):
    """Inputs of a component said to come from Debian packages must be those
    packages' files (a library of another package would need its own notice)."""
    problems = []
    for i, component in enumerate(data["components"]):
        packages = component.get("debian_packages")
        if not packages or not claimed[i]:
            continue
        files = sorted({os.path.realpath(archive_of(item)) for item in claimed[i]})
        owned = subprocess.run(["dpkg-query", "-S"] + files, capture_output=True, text=True)
        owner = {}
        for line in owned.stdout.splitlines():
            owners, _, path = line.partition(": ")
            owner[path] = [p.split(":")[0] for p in owners.split(", ")]
        for path in files:
            if not set(packages) & set(owner.get(path, [])):
                problems.append("%s is not a file of %s but of %s"
                                % (path, " or ".join(packages), ", ".join(owner.get(path, ["no package"]))))
    if problems:
        raise Failure(problems)


def debian_version(package):
    done = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
    return "%s (Debian's %s)" % (done.stdout.strip(), package) if done.returncode == 0 else ""


# The notices

def component_label(component):
    return component.get("name") or component.get("qt_attribution")


def describe(component, records, tree, versions):
    """Name, version, copyright lines, licence, credit and the licence files
    (source path, shipped name) of a component: a toolkit record's own words
    where it has one, the data file's otherwise."""
    rid = component.get("qt_attribution")
    if rid:
        record = records[rid]
        folder = os.path.join(tree, record["folder"])
        copyright_lines = record.get("Copyright", "")
        if record.get("CopyrightFile"):
            with open(os.path.join(folder, record["CopyrightFile"]), encoding="utf-8", errors="replace") as f:
                copyright_lines = f.read()
        names = record.get("LicenseFiles") or ([record["LicenseFile"]] if record.get("LicenseFile") else [])
        files = [(os.path.normpath(os.path.join(folder, n)), "%s-%s" % (rid, os.path.basename(n))) for n in names]
        licence = record["License"] + (" (%s)" % record["LicenseId"] if record.get("LicenseId") else "")
        return dict(name=component.get("name") or record["Name"], version=record.get("Version", ""),
                    copyright=[line.strip() for line in copyright_lines.strip().splitlines() if line.strip()],
                    licence=licence, credit=component.get("credit", ""), files=files,
                    texts=component.get("texts", []), see=component.get("see", []), used=record.get("QtUsage", ""))
    version = component.get("version", "")
    if "{package_version}" in version:
        version = version.replace("{package_version}", debian_version(component["debian_packages"][0]))
    for key, value in versions.items():
        version = version.replace("{%s}" % key, value)
    files = []
    for source, shipped_as in component.get("files", {}).items():
        files.append((os.path.join(tree, source[3:]) if source.startswith("qt:") else source, shipped_as))
    return dict(name=component["name"], version=version, copyright=component.get("copyright", []),
                licence=component["licence"], credit=component.get("credit", ""), files=files,
                texts=component.get("texts", []), see=component.get("see", []), used=component.get("used", ""))


def shipped_name(name):
    """A licence file's name in the Windows folder: one that opens in a text
    editor."""
    name = re.sub(r"[^A-Za-z0-9.+-]+", "-", name)
    return name if name.lower().endswith(".txt") else name + ".txt"


def write_notices(data, claimed, records, tree, stage, versions, header):
    """Copies the licence files into the stage and writes the notices; returns
    the components written, in the data file's order."""
    out_dir = os.path.join(stage, *THIRD_PARTY_DIR.split("/"))
    os.makedirs(out_dir, exist_ok=True)
    copied = {}  # source path -> shipped name, so that a shared text ships once

    def ship(source, name):
        if source not in copied:
            name = shipped_name(name)
            if not os.path.isfile(source):
                raise Failure(["licence file %s is missing" % source])
            if name in copied.values():
                raise Failure(["two licence files would ship as %s" % name])
            shutil.copyfile(source, os.path.join(out_dir, name))
            copied[source] = name
        return THIRD_PARTY_DIR + "/" + copied[source]

    texts = {}
    for name, source in data.get("texts", {}).items():
        texts[name] = os.path.join(tree, source[3:]) if source.startswith("qt:") else source

    written, sections = [], []
    for i, component in enumerate(data["components"]):
        if not claimed[i]:
            continue
        about = describe(component, records, tree, versions)
        pointers = [ship(source, name) for source, name in about["files"]]
        pointers += [ship(texts[name], name) for name in about["texts"]]
        for path in about["see"]:
            if not os.path.isfile(os.path.join(stage, path)):
                raise Failure(["%s: %s is not in the stage" % (about["name"], path)])
        pointers += about["see"]
        archives = sorted({os.path.basename(archive_of(item)) for item in claimed[i]})
        lines = ["-" * 72, about["name"] + (", version " + about["version"] if about["version"] else "")]
        if about["credit"]:
            lines += ["", about["credit"]]
        if about["copyright"]:
            lines += [""] + about["copyright"]
        lines += ["", "Licence: " + about["licence"],
                  "Licence text: " + (", ".join(pointers) if pointers else "none; the lines above are the whole notice")]
        if about["used"]:
            # The toolkit's own words on where its build uses the code, less
            # its advice on configuring it away.
            lines += [re.split(r"(?<=\.) ", about["used"].strip())[0]]
        lines += ["Linked in from: " + ", ".join(archives)]
        sections.append("\n".join(lines))
        written.append(about)

    with open(os.path.join(stage, NOTICES), "w", encoding="utf-8-sig", newline="\r\n") as f:
        f.write(header.strip() + "\n\n" + "\n\n".join(sections) + "\n")
    return written


HEADER = """\
emtest.exe: licences and copyright notices
==========================================

emtest.exe is one program file. Besides the program's own code it holds the
components below, linked in statically; the list is made from the linker's
record of this build. The licence texts are in the LICENSES folder beside
this file.

The source of this build is published beside the installer: the program's
own source at its commit, and the exact source of the toolkit (Qt) with the
patches applied to it, with a README-source.txt that says how they were built.
"""


# The installer's file list

def nsis_include(stage):
    """NSIS lines that install every file of the stage into $INSTDIR and
    remove them again, and the installed size in KiB."""
    install, uninstall, total = [], [], 0
    folders = []
    for root, dirs, files in os.walk(stage):
        dirs.sort()
        rel = os.path.relpath(root, stage)
        target = "$INSTDIR" if rel == "." else "$INSTDIR\\" + rel.replace(os.sep, "\\")
        if rel != ".":
            folders.append(target)
        if files:
            install.append('    SetOutPath "%s"' % target)
        for name in sorted(files):
            path = os.path.join(root, name)
            total += os.path.getsize(path)
            install.append('    File "%s"' % os.path.abspath(path))
            uninstall.append('    Delete "%s\\%s"' % (target, name))
    install.append('    SetOutPath "$INSTDIR"')
    uninstall += ['    RMDir "%s"' % folder for folder in sorted(folders, key=len, reverse=True)]
    return "\n".join(["; Made by tools/windows/notices.py from the staged files.",
                      "!define EMTEST_INSTALLED_KB %d" % ((total + 1023) // 1024),
                      "!macro EMTEST_INSTALL_FILES"] + install + ["!macroend",
                      "!macro EMTEST_UNINSTALL_FILES"] + uninstall + ["!macroend", ""])


def stage_files(stage):
    """The stage's folders (ending in "/") and files, as paths with forward
    slashes, in the order of their names."""
    found = []
    for root, dirs, files in os.walk(stage):
        dirs.sort()
        rel = os.path.relpath(root, stage)
        if rel != ".":
            found.append(rel.replace(os.sep, "/") + "/")
        found += [os.path.join(rel, name).replace(os.sep, "/").removeprefix("./") for name in sorted(files)]
    return found


def write_zip(stage, path, epoch):
    """The stage as a .zip that is the same file for the same stage, however
    the stage's files were made: entries in the order of their names, each
    dated `epoch` and with no owner, mode or extra field, as a Windows
    archiver writes them (attributes "archive" for files, "folder" for
    folders)."""
    date = time.gmtime(max(int(epoch), 315532800))[:6]  # a .zip has no date before 1980
    temporary = path + ".part"
    with zipfile.ZipFile(temporary, "w") as z:
        for name in stage_files(stage):
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 0
            if name.endswith("/"):
                info.external_attr = 0x10
                z.writestr(info, b"")
                continue
            info.external_attr = 0x20
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(stage, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(temporary, path)


# The toolkit's patched source

def unpack(dsc, dest, patches):
    """dpkg-source applies Debian's series and stops at a patch that does not
    apply; ours follow in the order given. It works in a folder of its own,
    where it also leaves a copy of the .orig tarball. The test and example
    trees are dropped: no library code is there."""
    shutil.rmtree(dest, ignore_errors=True)
    parent = os.path.dirname(os.path.abspath(dest))
    os.makedirs(parent, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=parent) as work, tempfile.TemporaryFile(mode="w+") as log:
        tree = os.path.join(work, "tree")
        if subprocess.run(["dpkg-source", "--no-check", "-x", os.path.abspath(dsc), tree],
                          cwd=work, stdout=log, stderr=log).returncode:
            log.seek(0)
            raise Failure(["dpkg-source could not unpack %s:" % dsc] + log.read().splitlines()[-10:])
        for patch in patches:
            with open(patch, "rb") as f:
                if subprocess.run(["patch", "-d", tree, "-p1", "--forward", "--batch", "--quiet"], stdin=f,
                                  stdout=log, stderr=log).returncode:
                    raise Failure(["%s does not apply to %s" % (patch, dsc)])
        for name in ("tests", "examples"):
            shutil.rmtree(os.path.join(tree, name), ignore_errors=True)
        os.rename(tree, dest)


def qt_debian_version(tree):
    """The Debian version of the toolkit's source, from its changelog."""
    try:
        with open(os.path.join(tree, "debian", "changelog"), encoding="utf-8") as f:
            match = re.match(r"^(\S+) \(([^)]+)\)", f.readline())
        return "%s (Debian's %s source)" % (match.group(2), match.group(1))
    except (OSError, AttributeError):
        return ""


def analyse(map_text, data_path, tree, qt_prefix, build_dir):
    """The linked inputs, the data, the toolkit's records and each component's
    claimed inputs, with every check done."""
    places = {"qt": os.path.normpath(qt_prefix), "build": os.path.normpath(build_dir)}
    inputs = read_map(map_text, places["build"])
    if not inputs:
        raise Failure(["the map records no linked input"])
    data = load_data(data_path, places)
    records = load_attributions(tree)
    claimed = classify(inputs, data, records)
    check_debian_owners(data, claimed)
    check_attributions(inputs, data, claimed, records, tree, places["qt"])
    return inputs, data, records, claimed


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("unpack")
    p.add_argument("dsc")
    p.add_argument("dest")
    p.add_argument("patches", nargs="*")
    p = sub.add_parser("write")
    for option in ("--map", "--data", "--qt-tree", "--qt-prefix", "--build-dir", "--stage"):
        p.add_argument(option, required=True)
    p.add_argument("--program-version", default="")
    p = sub.add_parser("nsis")
    p.add_argument("stage")
    p.add_argument("out")
    p = sub.add_parser("zip")
    p.add_argument("stage")
    p.add_argument("zip")
    p.add_argument("epoch", type=int)
    args = parser.parse_args(argv)

    try:
        if args.command == "unpack":
            unpack(args.dsc, args.dest, args.patches)
        elif args.command == "nsis":
            with open(args.out, "w", encoding="utf-8") as f:
                f.write(nsis_include(args.stage))
        elif args.command == "zip":
            write_zip(args.stage, args.zip, args.epoch)
        else:
            with open(args.map, encoding="utf-8", errors="replace") as f:
                map_text = f.read()
            _, data, records, claimed = analyse(map_text, args.data, args.qt_tree, args.qt_prefix, args.build_dir)
            versions = {"qt_version": qt_debian_version(args.qt_tree), "emtest_version": args.program_version}
            written = write_notices(data, claimed, records, args.qt_tree, args.stage, versions, HEADER)
            print("notices for %d components: %s" % (len(written), ", ".join(c["name"] for c in written)))
    except Failure as failure:
        for problem in failure.problems:
            print("notices.py: " + problem, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
