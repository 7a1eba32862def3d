#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks of the installed and packaged program, run by CTest.

    check_package.py staged-install BUILD_DIR APP_ID VERSION
    check_package.py deb PACKAGES_DIR APP_ID VERSION SOURCE_DIR FONT_FILE...
    check_package.py lintian PACKAGES_DIR
    check_package.py copyright SOURCE_DIR COPYRIGHT_FILE FONT_FILE...
    check_package.py windows-resource RC_FILE ICO_FILE VERSION
    check_package.py hardening PROGRAM OBJECT_OR_ARCHIVE...

Each prints what it found and exits non-zero on the first fault.
"""

import glob
import os
import platform
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

ICON_SIZES = (32, 48, 64, 128)


def fail(message):
    sys.exit("FAIL: " + message)


def run(*args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        fail("%s exited %d\n%s%s" % (" ".join(args), result.returncode,
                                    result.stdout, result.stderr))
    return result.stdout


# What the package has besides what the build installs: debian/copyright,
# debian/changelog and lintian's overrides, each with its reason.
DEBIAN_DOCS = {"usr/share/doc/emtest/copyright", "usr/share/doc/emtest/changelog.gz",
               "usr/share/lintian/overrides/emtest"}


def expected_files(app_id):
    """What the build installs."""
    files = {
        "usr/bin/emtest",
        "usr/share/applications/%s.desktop" % app_id,
        "usr/share/metainfo/%s.metainfo.xml" % app_id,
        "usr/share/icons/hicolor/scalable/apps/%s.svg" % app_id,
        "usr/share/man/man1/emtest.1.gz",
        "usr/share/man/ru/man1/emtest.1.gz",
    }
    files |= {"usr/share/icons/hicolor/%dx%d/apps/%s.png" % (s, s, app_id)
              for s in ICON_SIZES}
    return files


def files_under(root):
    found = set()
    for top, dirs, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(top, name), root))
    return found


def compare_file_sets(what, found, expected):
    if found != expected:
        fail("%s: unexpected %s, missing %s"
             % (what, sorted(found - expected) or "none", sorted(expected - found) or "none"))


# --- icon pixels -------------------------------------------------------------
# Every picture is reduced to a SIZE x SIZE grid of RGBA tuples (transparent
# pixels as None) so that the .ico, the PNGs and the SVG can be compared.

def ico_pixels(data):
    count, = struct.unpack_from("<H", data, 4)
    if count != 1:
        fail("the icon holds %d images, expected one" % count)
    w, h, _, _, _, bpp, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    header = data[offset:offset + 40]
    _, width, height2, _, bits = struct.unpack_from("<IiiHH", header)
    if (w, h, width, height2, bits) != (32, 32, 32, 64, 4):
        fail("the icon is not one 32 x 32 image with 16 colours")
    table = [tuple(data[offset + 40 + 4 * i + k] for k in (2, 1, 0)) for i in range(16)]
    xor = offset + 40 + 64
    mask = xor + 32 * 16
    grid = [[None] * 32 for _ in range(32)]
    for row in range(32):
        y = 31 - row  # bottom-up
        bits_row, = struct.unpack_from(">I", data, mask + 4 * row)
        for x in range(32):
            byte = data[xor + 16 * row + x // 2]
            index = byte >> 4 if x % 2 == 0 else byte & 15
            transparent = bits_row >> (31 - x) & 1
            grid[y][x] = None if transparent else table[index]
    return grid


def png_rgba(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                fail("PNG is not 8-bit RGBA without interlace")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def png_pixels_at_32(data, size):
    """The PNG's pixel under the centre of each of the 32 x 32 icon pixels."""
    width, height, rows = png_rgba(data)
    if (width, height) != (size, size):
        fail("a PNG for %dx%d is %d x %d" % (size, size, width, height))
    grid = [[None] * 32 for _ in range(32)]
    for y in range(32):
        for x in range(32):
            px, py = (2 * x + 1) * size // 64, (2 * y + 1) * size // 64
            r, g, b, a = rows[py][4 * px:4 * px + 4]
            if a not in (0, 255):
                fail("a PNG for %dx%d has a half-transparent pixel" % (size, size))
            grid[y][x] = (r, g, b) if a else None
    return grid


def svg_pixels(text):
    root = ET.fromstring(text)
    if root.get("viewBox") != "0 0 32 32":
        fail("the SVG does not draw on the icon's 32 x 32 grid")
    grid = [[None] * 32 for _ in range(32)]
    for rect in root.iter("{http://www.w3.org/2000/svg}rect"):
        x, y, w, h = (int(rect.get(k)) for k in ("x", "y", "width", "height"))
        colour = rect.get("fill")
        rgb = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                grid[yy][xx] = rgb
    return grid


# --- the installed tree --------------------------------------------------------

def check_tree(root, app_id, version, ico_path):
    """The menu entry, the metainfo record and the icons agree with each other."""
    share = os.path.join(root, "usr", "share")
    groups = {}
    group = None
    with open(os.path.join(share, "applications", app_id + ".desktop"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("[") and line.endswith("]"):
                group = groups.setdefault(line[1:-1], {})
            elif "=" in line and not line.startswith("#") and group is not None:
                key, value = line.split("=", 1)
                group[key] = value
    desktop = groups.get("Desktop Entry", {})
    program = os.path.join(root, "usr", "bin", desktop["Exec"].split()[0])
    if not os.access(program, os.X_OK):
        fail("the desktop entry starts %s, which is not an installed program" % desktop["Exec"])
    # The teacher's journal: a menu action of the same program.
    actions = [a for a in desktop.get("Actions", "").split(";") if a]
    journal = groups.get("Desktop Action journal", {})
    if actions != ["journal"] or journal.get("Exec", "").split() != [desktop["Exec"].split()[0], "--journal"]:
        fail("the desktop entry's journal action is %r with %r" % (actions, journal))
    if desktop["Icon"] != app_id:
        fail("the desktop entry names icon %r, the icons are installed as %r"
             % (desktop["Icon"], app_id))

    component = ET.parse(os.path.join(share, "metainfo", app_id + ".metainfo.xml")).getroot()
    if component.findtext("id") != app_id:
        fail("metainfo id %r is not %r" % (component.findtext("id"), app_id))
    launchable = component.findtext("launchable")
    if not os.path.isfile(os.path.join(share, "applications", launchable)):
        fail("metainfo launches %r, which is not installed" % launchable)
    releases = [r.get("version") for r in component.iter("release")]
    if releases != [version]:
        fail("metainfo releases %s, expected [%r]" % (releases, version))

    with open(ico_path, "rb") as f:
        icon = ico_pixels(f.read())
    icons = os.path.join(share, "icons", "hicolor")
    for size in ICON_SIZES:
        with open(os.path.join(icons, "%dx%d" % (size, size), "apps", app_id + ".png"), "rb") as f:
            if png_pixels_at_32(f.read(), size) != icon:
                fail("the %dx%d icon is not the program's 32 x 32 icon" % (size, size))
    with open(os.path.join(icons, "scalable", "apps", app_id + ".svg"), encoding="utf-8") as f:
        if svg_pixels(f.read()) != icon:
            fail("the scalable icon is not the program's 32 x 32 icon")


def icon_source(source_dir):
    return os.path.join(source_dir, "content", "pictures", "icon", "emtest.ico")


def staged_install(build_dir, app_id, version):
    cache = os.path.join(build_dir, "CMakeCache.txt")
    with open(cache, encoding="utf-8") as f:
        source_dir = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", f.read(), re.M).group(1)
    with tempfile.TemporaryDirectory() as stage:
        run("cmake", "--install", build_dir, "--prefix", "/usr",
            env=dict(os.environ, DESTDIR=stage))
        compare_file_sets("staged install", files_under(stage), expected_files(app_id))
        check_tree(stage, app_id, version, icon_source(source_dir))
    print("staged install: %d files, entry, record and icons agree" % len(expected_files(app_id)))


def built_package(packages_dir, name="emtest"):
    """One of the .debs dpkg-buildpackage made: the program's, or its
    debugging symbols' (emtest-dbgsym)."""
    debs = glob.glob(os.path.join(packages_dir, name + "_*.deb"))
    if len(debs) != 1:
        fail("expected one %s_*.deb in %s, found %s" % (name, packages_dir, debs))
    return debs[0]


# glibc's checking wrappers of the C library's functions, which its headers
# include only under _FORTIFY_SOURCE.
FORTIFY_HEADER = re.compile(r"^/(?!.*/c\+\+/)\S*/bits/(string_fortified|unistd|stdio2|wchar2|stdlib)\.h:$", re.M)


def fortified(program, dbgsym):
    """The program was compiled with _FORTIFY_SOURCE: its debugging symbols
    place code in glibc's checking wrappers. Where the compiler proves every
    call's size at compile time the program keeps no __*_chk call, so neither
    hardening-check nor lintian can tell from the program alone."""
    build_id = re.search(r"Build ID: ([0-9a-f]+)", run("readelf", "--notes", program)).group(1)
    with tempfile.TemporaryDirectory() as out:
        run("dpkg-deb", "--extract", dbgsym, out)
        debug = os.path.join(out, "usr/lib/debug/.build-id", build_id[:2], build_id[2:] + ".debug")
        if not os.path.isfile(debug):
            fail("%s holds no debugging symbols for build id %s" % (os.path.basename(dbgsym), build_id))
        wrappers = sorted(set(FORTIFY_HEADER.findall(run("readelf", "--debug-dump=decodedline", debug))))
    if not wrappers:
        fail("%s was compiled without _FORTIFY_SOURCE: no code from glibc's checking wrappers" % program)
    print("_FORTIFY_SOURCE: code from glibc's checking wrappers in %s"
          % ", ".join("bits/%s.h" % w for w in wrappers))


def static_built_using(fonts):
    """The source packages and versions of the files compiled in from other
    packages (the faces, the toolkit's translation), as the package's
    Static-Built-Using field names them."""
    owners = set()
    for font in fonts:
        package = run("dpkg-query", "--search", os.path.realpath(font)).split(":")[0]
        owners.add(run("dpkg-query", "--show", "--showformat",
                       "${source:Package} (= ${source:Version})", package))
    return ", ".join(sorted(owners))


def deb(packages_dir, app_id, version, source_dir, fonts):
    path = built_package(packages_dir)
    fields = dict(line.split(": ", 1) for line in run(
        "dpkg-deb", "--field", path, "Package", "Version", "Section", "Depends",
        "Static-Built-Using").splitlines())
    print(os.path.basename(path), fields)
    if fields.get("Package") != "emtest" or fields.get("Version") != version:
        fail("package is %s %s, expected emtest %s"
             % (fields.get("Package"), fields.get("Version"), version))
    if fields.get("Section") != "education":
        fail("section is %r" % fields.get("Section"))
    depends = {d.split()[0] for d in fields.get("Depends", "").split(", ") if d}
    # The platform plugins besides the libraries: without them no window opens.
    # Debian 13 names the toolkit's libraries with a t64 suffix (64-bit time_t).
    for library in ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "qt6-qpa-plugins"):
        if library not in depends and library + "t64" not in depends:
            fail("Depends lacks %s: %s" % (library, fields.get("Depends")))
    faces = static_built_using(fonts)
    if fields.get("Static-Built-Using") != faces:
        fail("Static-Built-Using reads %r, the files built in come from %r"
             % (fields.get("Static-Built-Using"), faces))
    with tempfile.TemporaryDirectory() as out:
        unpacked = os.path.join(out, "root")
        run("dpkg-deb", "--extract", path, unpacked)
        compare_file_sets(".deb contents", files_under(unpacked), expected_files(app_id) | DEBIAN_DOCS)
        check_tree(unpacked, app_id, version, icon_source(source_dir))
        with open(os.path.join(unpacked, "usr/share/doc/emtest/copyright"), "rb") as f, \
                open(os.path.join(source_dir, "debian", "copyright"), "rb") as g:
            if f.read() != g.read():
                fail("the package's copyright file is not debian/copyright")
        # hardening-check judges neither control flow here (see hardening())
        # nor _FORTIFY_SOURCE, which the debugging symbols show.
        program = os.path.join(unpacked, "usr/bin/emtest")
        print(hardening_check(program, "--nocfprotection", "--nofortify"), end="")
        fortified(program, built_package(packages_dir, "emtest-dbgsym"))


def lintian(packages_dir):
    """Debian's package checker finds no error and no warning in the source
    package, the binary packages and the uploads' .changes files; overrides
    ship in the package, each with its reason."""
    paths = sorted(glob.glob(os.path.join(packages_dir, "*.changes"))
                   + glob.glob(os.path.join(packages_dir, "*.dsc")))
    if not any(p.endswith("_source.changes") for p in paths) or not any(p.endswith(".dsc") for p in paths):
        fail("no source package in %s: %s" % (packages_dir, paths))
    # Debian 12's lintian counts an overridden warning as a failure when it is
    # asked to show the overrides, so the verdict comes from a run without them
    # and the overrides are shown by a second one.
    result = subprocess.run(["lintian", "--fail-on", "error,warning", "--display-info", "--pedantic"] + paths,
                            capture_output=True, text=True)
    overrides = subprocess.run(["lintian", "--show-overrides", "--display-info", "--pedantic"] + paths,
                               capture_output=True, text=True)
    print(result.stdout + result.stderr, end="")
    print("".join(line for line in overrides.stdout.splitlines(True) if line[:2] in ("N:", "O:")), end="")
    if result.returncode != 0:
        fail("lintian exited %d" % result.returncode)
    # The overrides are chosen by the release the package is built on
    # (debian/emtest.lintian-overrides): each one this release's lintian has
    # no use for, or that misses what it was meant for, is a fault there.
    stale = re.findall(r"^\w: \S+(?: \S+)?: ((?:unused|mismatched)-override .*)$", result.stdout, re.M)
    if stale:
        fail("lintian has no use for overrides:\n" + "\n".join(stale))
    print("lintian: no error, no warning and no override unused on %s"
          % ", ".join(os.path.basename(p) for p in paths))
    appstream_record(built_package(packages_dir))


# What `appstreamcli validate-tree`, which lintian runs on the package, may
# find wrong with its AppStream record, and when. lintian reports any failure
# as one tag, appstream-metadata-validation-failed, that names no issue, so
# its override (with appstream 1.0) would hide any: these are all it may hide.
APPSTREAM_ACCEPTED = {
    # appstream 1.0 counts the name's bytes against a limit of 40 characters:
    # the caption's Cyrillic letters are two bytes each.
    "component-name-too-long":
        lambda issue, record: (issue.get("hint") == record.findtext("name")
                               and len(record.findtext("name")) <= 40),
    # The project has no web site.
    "url-homepage-missing":
        lambda issue, record: record.find("url[@type='homepage']") is None,
}


def validator_issues(report):
    """The issues (dicts of their one-line fields) in a YAML report of
    appstreamcli, read without a YAML library."""
    issues = []
    for line in report.splitlines():
        field = re.match(r"^(- |  )(\w+): (.*)$", line)
        if not field:
            continue
        if field.group(1) == "- ":
            issues.append({})
        if issues and field.group(3) not in (">-", "|-", ">", "|"):
            issues[-1][field.group(2)] = field.group(3)
    return issues


def appstream_record(deb_path):
    """The package's AppStream record passes this release's validator, run
    as lintian runs it, or fails only on the issues the project accepts."""
    with tempfile.TemporaryDirectory() as out:
        run("dpkg-deb", "--extract", deb_path, out)
        records = glob.glob(os.path.join(out, "usr/share/metainfo/*.metainfo.xml"))
        if len(records) != 1:
            fail("expected one AppStream record in %s, found %s" % (os.path.basename(deb_path), records))
        record = ET.parse(records[0]).getroot()
        report = subprocess.run(["appstreamcli", "validate-tree", "--format=yaml", "--no-net", out],
                                capture_output=True, text=True).stdout
    version = re.search(r"^Validator: (\S+)", report, re.M)
    issues = [i for i in validator_issues(report) if i.get("severity") in ("error", "warning")]
    wrong = [i for i in issues
             if not (i.get("tag") in APPSTREAM_ACCEPTED and APPSTREAM_ACCEPTED[i["tag"]](i, record))]
    if wrong or not re.search(r"^Passed: (yes|no)$", report, re.M):
        fail("appstreamcli validate-tree finds in the AppStream record:\n" + report)
    print("AppStream record: appstream %s %s" % (
        version.group(1) if version else "?",
        "finds only " + ", ".join(i["tag"] for i in issues) if issues else "finds no error or warning"))


# --- the copyright file --------------------------------------------------------

# The Debian copyright file's licence names and the SPDX identifiers of REUSE.
DEBIAN_TO_SPDX = {
    "GPL-3+": "GPL-3.0-or-later",
    "CC-BY-SA-4.0": "CC-BY-SA-4.0",
    "CC0-1.0": "CC0-1.0",
    "ParaType-Free-Font-License": "LicenseRef-ParaType-Free-Font-License",
}
# The notice of the GPL's text itself, which REUSE leaves unnamed.
TEXT_NOTICES = {"verbatim"}


def licence_text(text):
    """A licence text as the copyright file holds it: tabs as spaces (lintian
    rejects tabs there), no trailing blanks on a line, none before or after."""
    return re.sub(r"[ \t\r]+\n", "\n", text.expandtabs()).strip()


def reuse_licences(source_dir):
    """Path -> set of SPDX licence identifiers, as `reuse spdx` reads the tree."""
    files, path = {}, None
    for line in run("reuse", "--root", source_dir, "spdx").splitlines():
        if line.startswith("FileName: "):
            path = os.path.normpath(line[len("FileName: "):])
            files[path] = set()
        elif line.startswith("LicenseInfoInFile: ") and path is not None:
            files[path].add(line[len("LicenseInfoInFile: "):])
    return files


def font_licence(path):
    """The licence description (name record 13) a TrueType font carries."""
    with open(path, "rb") as f:
        data = f.read()
    count, = struct.unpack_from(">H", data, 4)
    for i in range(count):
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        if tag != b"name":
            continue
        _, records, strings = struct.unpack_from(">HHH", data, offset)
        for j in range(records):
            platform_id, _, language, name_id, length, start = struct.unpack_from(
                ">HHHHHH", data, offset + 6 + 12 * j)
            if (platform_id, language, name_id) == (3, 0x409, 13):
                begin = offset + strings + start
                return data[begin:begin + length].decode("utf-16-be")
    fail("%s names no licence" % path)


def copyright(source_dir, copyright_file, fonts):
    """The copyright file gives every file of the source the licence its REUSE
    information gives it and each licence text its own terms, names no path
    the source lacks, and holds in full the licences that Debian's
    common-licenses lack, as LICENSES/ has them."""
    from debian.copyright import Copyright, globs_to_re  # python3-debian, which reuse brings
    with open(copyright_file, encoding="utf-8") as f:
        parsed = Copyright(f, strict=True)
    licences = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
    if set(licences) != set(DEBIAN_TO_SPDX) | TEXT_NOTICES:
        fail("the copyright file defines licences %s, expected %s"
             % (sorted(licences), sorted(set(DEBIAN_TO_SPDX) | TEXT_NOTICES)))

    def licence_of(path):
        paragraph = parsed.find_files_paragraph(path)
        return {DEBIAN_TO_SPDX[paragraph.license.synopsis]} if paragraph else set()

    source = reuse_licences(source_dir)
    wrong = ["%s: %s in the source, %s in the copyright file"
             % (path, sorted(spdx), sorted(licence_of(path)))
             for path, spdx in sorted(source.items()) if licence_of(path) != spdx]
    if wrong:
        fail("the copyright file disagrees with the source:\n" + "\n".join(wrong))

    texts = sorted(os.path.relpath(p, source_dir) for p in glob.glob(os.path.join(source_dir, "LICENSES", "*")))
    general = [p for p in texts if parsed.find_files_paragraph(p).files == ("*",)]
    if general:
        fail("the licence texts %s have no terms of their own in the copyright file" % general)
    files = set(source) | set(texts)
    unmatched = [pattern for paragraph in parsed.all_files_paragraphs() for pattern in paragraph.files
                 if not any(globs_to_re([pattern]).match(path) for path in files)]
    if unmatched:
        fail("the copyright file names %s, which the source lacks" % unmatched)

    for name, spdx in DEBIAN_TO_SPDX.items():
        common = re.search(r"/usr/share/common-licenses/([\w.+-]+)", licences[name])
        if common:
            if not os.path.isfile(common.group(0)):
                fail("%s refers to %s, which is not there" % (name, common.group(0)))
            continue
        with open(os.path.join(source_dir, "LICENSES", spdx + ".txt"), encoding="utf-8") as f:
            if licence_text(licences[name]) != licence_text(f.read()):
                fail("the copyright file's text of %s is not LICENSES/%s.txt" % (name, spdx))

    with open(os.path.join(source_dir, "packaging", "pt-sans-notice.txt"), encoding="utf-8") as f:
        notice = re.search(r"^Copyright: (.*)$", f.read(), re.M).group(1)
    given = parsed.find_files_paragraph("packaging/pt-sans-notice.txt").copyright
    if given != notice:
        fail("the copyright file gives the typeface's notice %r, the notice says %r" % (given, notice))
    for font in fonts:
        carried = font_licence(font)
        if "ParaType Free Font License" not in carried:
            fail("%s carries another licence than the copyright file gives it: %.200s" % (font, carried))
    print("copyright file: every source file and licence text, and the %d built-in faces,"
          " under the terms they carry" % len(fonts))


# --- the Windows resource --------------------------------------------------------

def res_entries(data):
    """(type, name, data) of each resource in a .res file; ids as ints."""
    def ident(pos):
        if struct.unpack_from("<H", data, pos)[0] == 0xFFFF:
            return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
        end = pos
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[pos:end].decode("utf-16-le"), end + 2

    pos, entries = 0, []
    while pos < len(data):
        size, header = struct.unpack_from("<II", data, pos)
        kind, after = ident(pos + 8)
        name, _ = ident(after)
        body = data[pos + header:pos + header + size]
        if size:
            entries.append((kind, name, body))
        pos += header + size
        pos += -pos % 4
    return entries


def version_strings(block):
    """Key -> value of the String entries in a VS_VERSIONINFO tree."""
    found = {}

    def walk(pos, end):
        while pos < end:
            length, value_length, kind = struct.unpack_from("<HHH", block, pos)
            key_end = pos + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[pos + 6:key_end].decode("utf-16-le")
            value = key_end + 2
            value += -value % 4
            if kind == 1 and value_length and key not in ("StringFileInfo", "VarFileInfo"):
                found[key] = block[value:value + 2 * value_length].decode("utf-16-le").rstrip("\0")
                child = value + 2 * value_length
            else:
                child = value + value_length
            child += -child % 4
            walk(child, pos + length)
            pos += length
            pos += -pos % 4

    length, value_length, _ = struct.unpack_from("<HHH", block, 0)
    start = 6 + len("VS_VERSION_INFO\0") * 2
    start += -start % 4
    walk(start + value_length + (-(start + value_length) % 4), length)
    return found


def windows_resource(rc_file, ico_file, version):
    numbers = tuple(int(n) for n in version.split("."))
    with tempfile.TemporaryDirectory() as out:
        res = os.path.join(out, "emtest.res")
        # The host's C preprocessor stands in for the MinGW compiler's.
        run("x86_64-w64-mingw32-windres", "--preprocessor=cpp", "--preprocessor-arg=-DRC_INVOKED",
            "-O", "res", "-i", rc_file, "-o", res)
        with open(res, "rb") as f:
            entries = res_entries(f.read())
    by_type = {}
    for kind, name, body in entries:
        by_type.setdefault(kind, []).append((name, body))

    RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
    with open(ico_file, "rb") as f:
        ico = f.read()
    _, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", ico, 6)
    if [body for _, body in by_type.get(RT_ICON, [])] != [ico[offset:offset + size]]:
        fail("the resource's icon image is not the program's icon")
    groups = by_type.get(RT_GROUP_ICON, [])
    if len(groups) != 1 or groups[0][0] != 1:
        fail("expected one icon group with id 1, found %s" % [n for n, _ in groups])

    versions = by_type.get(RT_VERSION, [])
    if len(versions) != 1:
        fail("expected one version record, found %d" % len(versions))
    block = versions[0][1]
    fixed = block.find(struct.pack("<I", 0xFEEF04BD))
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", block, fixed + 8)
    for what, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        got = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        if got != numbers:
            fail("%s version is %s, expected %s" % (what, got, numbers))
    strings = version_strings(block)
    print("version record:", strings)
    for key in ("FileVersion", "ProductVersion"):
        if strings.get(key) != version:
            fail("%s reads %r, expected %r" % (key, strings.get(key), version))
    if strings.get("ProductName") != "электромагнитные явления":
        fail("ProductName reads %r" % strings.get("ProductName"))
    print("windows resource: icon and version %s" % version)


# --- hardening --------------------------------------------------------------

def hardening_check(program, *options):
    """hardening-check's report on the program. Branch protection (BTI and
    PAC) is AArch64's, yet Debian 13's hardening-check asks for it on every
    machine: elsewhere it is left out where the tool knows the option."""
    usage = subprocess.run(["hardening-check", "--help"], capture_output=True, text=True).stdout
    if platform.machine() not in ("aarch64", "arm64") and "--nobranchprotection" in usage:
        options += ("--nobranchprotection",)
    return run("hardening-check", *options, program)


def hardening(program, objects):
    # Debian 12's C start files (crt1.o, crti.o) carry no control-flow note, so
    # the linker drops it from every program and hardening-check always reports
    # it missing there. Control flow is checked on this program's own objects.
    print(hardening_check(program, "--nocfprotection"), end="")
    if platform.machine() != "x86_64":
        return
    count = 0
    for path in objects:
        notes = run("readelf", "--notes", path)
        members = re.split(r"^File: ", notes, flags=re.M)[1:] or [notes]
        for member in members:
            if not re.search(r"x86 feature: IBT, SHSTK", member):
                fail("%s: built without -fcf-protection\n%s" % (path, member[:200]))
        count += len(members)
    print("control-flow protection: all %d objects marked IBT, SHSTK" % count)


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "staged-install":
        staged_install(*args)
    elif command == "deb":
        deb(args[0], args[1], args[2], args[3], args[4:])
    elif command == "lintian":
        lintian(*args)
    elif command == "copyright":
        copyright(args[0], args[1], args[2:])
    elif command == "windows-resource":
        windows_resource(*args)
    elif command == "hardening":
        hardening(args[0], args[1:])
    else:
        fail("unknown check %r" % command)


if __name__ == "__main__":
    main()
