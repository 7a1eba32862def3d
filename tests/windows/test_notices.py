# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The notices of what emtest.exe links in.

Without arguments: tools/windows/notices.py against a small toolkit tree, data
file and linker map of its own, showing that it writes a notice for each
linked component and stops the build on an archive no component claims, on
bundled code whose component is left out, and on stale data.

With arguments, the built program too: every component its link map shows
has its section and licence texts in the notices of the portable .zip, the
credits two of their licences ask for are there, and the installer's payload
holds the same files byte for byte. Each argument must name what is there: a
missing one stops the test, as a failure.

usage: test_notices.py [MAP DATA QT_TREE QT_PREFIX BUILD_DIR PORTABLE.zip SETUP.exe]
"""

import json
import lzma
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools", "windows", "notices.py")
sys.path.insert(0, os.path.dirname(TOOL))
import notices  # noqa: E402

BUILT_ARGUMENTS = [("MAP", os.path.isfile), ("DATA", os.path.isfile), ("QT_TREE", os.path.isdir),
                   ("QT_PREFIX", os.path.isdir), ("BUILD_DIR", os.path.isdir), ("PORTABLE.zip", os.path.isfile),
                   ("SETUP.exe", os.path.isfile)]


def built_arguments(argv):
    """The built program's files, or None for the fixture alone (no
    arguments); ends the test, naming it, at one that is missing or empty."""
    if not argv:
        return None
    if len(argv) != len(BUILT_ARGUMENTS):
        sys.exit("test_notices.py: %d arguments given, %d needed: %s" % (
            len(argv), len(BUILT_ARGUMENTS), " ".join(name for name, _ in BUILT_ARGUMENTS)))
    for (name, there), value in zip(BUILT_ARGUMENTS, argv):
        if not value or not there(value):
            sys.exit("test_notices.py: %s is %s" % (name, "empty" if not value else "not there: " + value))
    return argv


BUILT = built_arguments(sys.argv[1:])

# The credits two licences ask for in the documentation of what uses their
# code, in those licences' words: the FreeType Licence's and the IJG's. The
# test's own copy, not the data file's, and owed by the licence the toolkit's
# record names, whatever the component is called.
CREDITS = {
    "FTL": "Portions of this software are copyright © The FreeType Project (www.freetype.org). All rights reserved.",
    "IJG": "This software is based in part on the work of the Independent JPEG Group.",
}

# A toolkit in miniature: zlib bundled as a library of its own, MD5 compiled
# into the core by including its source, SipHash inside qhash.cpp (a record
# that names no file), and the core's own code.
TREE = {
    "LICENSES/LGPL-3.0-only.txt": "GNU LESSER GENERAL PUBLIC LICENSE\n",
    "debian/changelog": "qt6-base (6.4.2+dfsg-10) bookworm; urgency=medium\n",
    "src/3rdparty/zlib/qt_attribution.json": json.dumps({
        "Id": "zlib", "Name": "Data Compression Library (zlib)", "License": "zlib License", "LicenseId": "Zlib",
        "LicenseFile": "LICENSE", "Version": "1.2.13", "QtUsage": "Used in Qt Core.",
        "Copyright": "(C) 1995-2022 Jean-loup Gailly and Mark Adler"}),
    "src/3rdparty/zlib/LICENSE": "zlib licence text\n",
    "src/3rdparty/zlib/src/adler32.c": "int adler32(void) { return 1; }\n",
    "src/3rdparty/md5/qt_attribution.json": json.dumps({
        "Id": "md5", "Name": "MD5", "License": "Public Domain", "QtUsage": "Used in Qt Core.",
        "Copyright": "Written by Colin Plumb in 1993, no copyright is claimed."}),
    "src/3rdparty/md5/md5.cpp": "static void md5() {}\n",
    "src/corelib/tools/qt_attribution.json": json.dumps([{
        "Id": "siphash", "Name": "SipHash Algorithm", "License": "Creative Commons Zero v1.0 Universal",
        "LicenseId": "CC0-1.0", "LicenseFile": "LICENSE.siphash", "QtUsage": "Used in Qt Core (QHash)",
        "Copyright": "(C) 2012-2014 Jean-Philippe Aumasson"}]),
    "src/corelib/tools/LICENSE.siphash": "CC0 text\n",
    "src/corelib/tools/qhash.cpp": "#include \"qhash.h\"\n",
    "src/corelib/tools/qcryptographichash.cpp": "#include \"../../3rdparty/md5/md5.cpp\"\n",
    "src/corelib/global/qglobal.cpp": "#include <qglobal.h>\n",
}

DATA = {
    "texts": {"LGPL-3.0-only.txt": "qt:LICENSES/LGPL-3.0-only.txt"},
    "components": [
        {"name": "Test program", "required": True, "inputs": ["{build}/*"], "version": "{emtest_version}",
         "licence": "GPL-3.0-or-later", "see": ["LICENSES/GPL-3.0-or-later.txt"]},
        {"name": "Qt", "required": True, "inputs": ["{qt}/lib/libQt6Core.a"], "version": "{qt_version}",
         "licence": "LGPL-3.0-only", "texts": ["LGPL-3.0-only.txt"]},
        {"qt_attribution": "zlib", "name": "zlib", "inputs": ["{qt}/lib/libQt6BundledZLIB.a"],
         "credit": "zlib credit line"},
        {"qt_attribution": "siphash", "name": "SipHash", "inputs": ["{qt}/lib/libQt6Core.a(qhash.cpp.obj)"]},
        {"qt_attribution": "md5", "name": "MD5", "inputs": ["{qt}/lib/libQt6Core.a(qcryptographichash.cpp.obj)"]},
    ],
}

# As GNU ld writes it: archive members where they were taken, objects where
# they were loaded; the program's own paths relative to the build folder.
MAP = """\
Archive member included to satisfy reference by file (symbol)

{qt}/lib/libQt6Core.a(qglobal.cpp.obj)
                              src/CMakeFiles/emtest.dir/main.cpp.obj (qVersion)
{qt}/lib/libQt6Core.a(qhash.cpp.obj)
                              src/CMakeFiles/emtest.dir/main.cpp.obj (qHash(QByteArrayView, unsigned long long))
{qt}/lib/libQt6BundledZLIB.a(adler32.c.obj)
                              {qt}/lib/libQt6Core.a(qhash.cpp.obj) (adler32)
{extra}
Discarded input sections

Memory Configuration

Linker script and memory map

LOAD src/CMakeFiles/emtest.dir/main.cpp.obj
LOAD {qt}/lib/libQt6Core.a
LOAD {qt}/lib/libQt6BundledZLIB.a
"""


class Fixture(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        top = self.dir.name
        self.tree, self.qt, self.build, self.stage = (os.path.join(top, n) for n in ("tree", "qt", "build", "stage"))
        for path, text in TREE.items():
            os.makedirs(os.path.dirname(os.path.join(self.tree, path)), exist_ok=True)
            with open(os.path.join(self.tree, path), "w", encoding="utf-8") as f:
                f.write(text)
        os.makedirs(os.path.join(self.stage, "LICENSES"))
        with open(os.path.join(self.stage, "LICENSES", "GPL-3.0-or-later.txt"), "w") as f:
            f.write("GPL\n")

    def run_tool(self, extra="", data=None):
        """notices.py write on the fixture: its status and standard error."""
        data_path = os.path.join(self.dir.name, "third-party.json")
        with open(data_path, "w", encoding="utf-8") as f:
            json.dump(data or DATA, f)
        map_path = os.path.join(self.dir.name, "emtest.map")
        with open(map_path, "w", encoding="utf-8") as f:
            f.write(MAP.format(qt=self.qt, extra=extra))
        done = subprocess.run([sys.executable, TOOL, "write", "--map", map_path, "--data", data_path,
                               "--qt-tree", self.tree, "--qt-prefix", self.qt, "--build-dir", self.build,
                               "--stage", self.stage, "--program-version", "1.2.3"],
                              capture_output=True, text=True)
        return done.returncode, done.stderr

    def notices(self):
        with open(os.path.join(self.stage, notices.NOTICES), encoding="utf-8-sig") as f:
            return f.read()

    def test_a_notice_for_each_linked_component_only(self):
        status, errors = self.run_tool()
        self.assertEqual((status, errors), (0, ""))
        text = self.notices()
        sections = {s.splitlines()[1]: s for s in text.split("-" * 72)[1:]}
        self.assertEqual(sorted(sections), ["Qt, version 6.4.2+dfsg-10 (Debian's qt6-base source)", "SipHash",
                                            "Test program, version 1.2.3", "zlib, version 1.2.13"],
                         "MD5's member is not linked, so MD5 has no notice")
        zlib = sections["zlib, version 1.2.13"]
        for line in ("zlib credit line", "(C) 1995-2022 Jean-loup Gailly and Mark Adler",
                     "Licence: zlib License (Zlib)", "Licence text: LICENSES/third-party/zlib-LICENSE.txt",
                     "Linked in from: libQt6BundledZLIB.a"):
            self.assertIn(line, zlib.splitlines())
        self.assertIn("Licence text: LICENSES/GPL-3.0-or-later.txt", sections["Test program, version 1.2.3"])
        shipped = sorted(os.listdir(os.path.join(self.stage, "LICENSES", "third-party")))
        self.assertEqual(shipped, ["LGPL-3.0-only.txt", "siphash-LICENSE.siphash.txt", "zlib-LICENSE.txt"])
        with open(os.path.join(self.stage, "LICENSES", "third-party", "zlib-LICENSE.txt")) as f:
            self.assertEqual(f.read(), TREE["src/3rdparty/zlib/LICENSE"])

    def test_the_build_stops_on_what_has_no_notice(self):
        without_md5 = dict(DATA, components=[c for c in DATA["components"] if c.get("qt_attribution") != "md5"])
        without_siphash = dict(DATA, components=[c for c in DATA["components"] if c.get("qt_attribution") != "siphash"])
        renamed_core = dict(DATA, components=[dict(c, inputs=["{qt}/lib/libQt6Kern.a"]) if c["name"] == "Qt" else c
                                              for c in DATA["components"]])
        stale_record = dict(DATA, components=DATA["components"] + [
            {"qt_attribution": "sqlite", "inputs": ["{qt}/lib/libQt6BundledSqlite.a"]}])
        cases = [
            ("an archive no component claims",
             "{qt}/lib/libQt6BundledSqlite.a(sqlite3.c.obj)\n    x (y)\n".replace("{qt}", self.qt), None,
             "libQt6BundledSqlite.a (sqlite3.c.obj) belongs to no component"),
            ("a member compiling bundled code whose component is left out",
             "%s/lib/libQt6Core.a(qcryptographichash.cpp.obj)\n" % self.qt, without_md5,
             "qcryptographichash.cpp.obj) compiles src/3rdparty/md5/md5.cpp, which the toolkit's record md5 covers"),
            ("a record naming no file that the data does not place", "", without_siphash,
             "record siphash (src/corelib/tools) names no files"),
            ("a pattern of a component every build has that matches nothing", "", renamed_core,
             "Qt: none of its inputs is linked"),
            ("a component for a record the toolkit does not have", "", stale_record,
             "the toolkit has no qt_attribution.json record sqlite"),
        ]
        for label, extra, data, message in cases:
            with self.subTest(label):
                status, errors = self.run_tool(extra, data)
                self.assertEqual(status, 1, errors)
                self.assertIn(message, errors)
                self.assertNotIn("Traceback", errors)

    def test_the_installer_installs_and_removes_the_stage(self):
        self.assertEqual(self.run_tool()[0], 0)
        include = notices.nsis_include(self.stage)
        installed = re.findall(r'File "([^"]+)"', include)
        removed = re.findall(r'Delete "([^"]+)"', include)
        files = sorted(os.path.relpath(os.path.join(r, f), self.stage) for r, _, fs in os.walk(self.stage) for f in fs)
        self.assertEqual(sorted(os.path.relpath(p, self.stage) for p in installed), files)
        self.assertEqual(sorted(p.replace("$INSTDIR\\", "").replace("\\", "/") for p in removed), files)
        folders = re.findall(r'RMDir "([^"]+)"', include)
        self.assertEqual(folders, ["$INSTDIR\\LICENSES\\third-party", "$INSTDIR\\LICENSES"], "deepest first")

    def test_the_zip_is_the_same_however_the_stage_was_made(self):
        self.assertEqual(self.run_tool()[0], 0)
        epoch = 1767225600  # 2026-01-01 00:00:00 UTC
        files = sorted(os.path.relpath(os.path.join(r, f), self.stage) for r, _, fs in os.walk(self.stage) for f in fs)
        made = []
        for mode, mtime in ((0o644, 1000000000), (0o600, 2000000000)):
            for name in files:
                os.chmod(os.path.join(self.stage, name), mode)
                os.utime(os.path.join(self.stage, name), (mtime, mtime))
            path = os.path.join(self.dir.name, "portable-%o.zip" % mode)
            self.assertEqual(subprocess.run([sys.executable, TOOL, "zip", self.stage, path, str(epoch)]).returncode, 0)
            with open(path, "rb") as f:
                made.append(f.read())
        self.assertEqual(made[0], made[1], "the files' times or modes are in the .zip")
        with zipfile.ZipFile(path) as z:
            entries = z.infolist()
            self.assertEqual(sorted(e.filename for e in entries if not e.is_dir()), files)
            for entry in entries:
                self.assertEqual(entry.date_time, (2026, 1, 1, 0, 0, 0), entry.filename)
                if not entry.is_dir():
                    with open(os.path.join(self.stage, entry.filename), "rb") as f:
                        self.assertEqual(z.read(entry), f.read(), entry.filename)


def nsis_payload(setup):
    """The installer's data, unpacked: its header (with the files' names) and
    every installed file's bytes. Our installers are solid LZMA: a firstheader,
    then one raw LZMA stream after five bytes of properties."""
    with open(setup, "rb") as f:
        blob = f.read()
    at = blob.find(b"\xef\xbe\xad\xdeNullsoftInst")
    if at < 4:
        raise AssertionError("%s has no NSIS data" % setup)
    data = blob[at + 24:]
    lzma1 = lzma._decode_filter_properties(lzma.FILTER_LZMA1, data[:5])
    return lzma.LZMADecompressor(lzma.FORMAT_RAW, filters=[lzma1]).decompress(data[5:])


@unittest.skipUnless(BUILT, "the fixture alone: no built program given")
class BuiltProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        map_path, data_path, tree, qt_prefix, build_dir, cls.zip_path, cls.setup = BUILT
        with open(map_path, encoding="utf-8", errors="replace") as f:
            _, data, cls.records, claimed = notices.analyse(f.read(), data_path, tree, qt_prefix, build_dir)
        cls.components = [c for i, c in enumerate(data["components"]) if claimed[i]]
        cls.linked = [notices.describe(c, cls.records, tree, {}) for c in cls.components]
        cls.archives = {os.path.basename(notices.archive_of(item)) for items in claimed.values() for item in items}
        with zipfile.ZipFile(cls.zip_path) as z:
            cls.files = {n: z.read(n) for n in z.namelist() if not n.endswith("/")}

    def sections(self):
        text = self.files[notices.NOTICES].decode("utf-8-sig")
        return [s.strip("\r\n") for s in text.split("-" * 72)[1:]]

    def test_every_linked_component_has_its_notice_in_the_zip(self):
        sections = self.sections()
        self.assertEqual(len(sections), len(self.linked), "one section for each linked component")
        for component, section in zip(self.linked, sections):
            with self.subTest(component["name"]):
                lines = section.splitlines()
                self.assertTrue(lines[0].startswith(component["name"]), lines[0])
                for line in [component["credit"]] + component["copyright"]:
                    self.assertIn(line, lines)
                # A component with no licence file of its own (public domain
                # code) has its whole notice in the section.
                pointers = re.findall(r"LICENSES/\S+\.txt", next(l for l in lines if l.startswith("Licence text: ")))
                self.assertEqual(bool(pointers), bool(component["files"] or component["texts"] or component["see"]))
                for path in pointers:
                    self.assertTrue(path in self.files, "%s names %s, which is not in the zip" % (component["name"], path))
                # Each licence file of the component, as its source has it.
                for source, _ in component["files"]:
                    with open(source, "rb") as f:
                        self.assertTrue(f.read() in self.files.values(), source + " is not in the zip")
                linked_from = next(l for l in lines if l.startswith("Linked in from: "))
                self.assertLessEqual(set(linked_from[len("Linked in from: "):].split(", ")), self.archives)

    def test_the_credits_the_licences_ask_for(self):
        sections = self.sections()
        self.assertEqual(len(sections), len(self.components))
        owing = {licence: [] for licence in CREDITS}
        for component, described, section in zip(self.components, self.linked, sections):
            record = self.records.get(component.get("qt_attribution"), {})
            licences = re.findall(r"[A-Za-z0-9.+-]+", record.get("LicenseId", ""))
            for licence, credit in CREDITS.items():
                if licence in licences:
                    owing[licence].append(described["name"])
                    with self.subTest(described["name"]):
                        self.assertIn(credit, section.splitlines())
        # The pictures are JPEGs, so the IJG's decoder is linked in; the
        # raster engine's anti-aliasing is FreeType's.
        for licence in CREDITS:
            self.assertTrue(owing[licence], "no linked component is under the %s licence" % licence)

    def test_the_installer_carries_the_same_files(self):
        payload = nsis_payload(self.setup)
        for name, content in sorted(self.files.items()):
            with self.subTest(name):
                self.assertTrue(os.path.basename(name).encode("utf-16-le") in payload, "not in the installer's file list")
                self.assertTrue(content in payload, "its bytes are not in the installer")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
