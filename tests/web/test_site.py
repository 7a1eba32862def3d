# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The site's files as make_page.py writes them: each name but index.html and
files.json carries its content's hash, and changes when the content does;
the precompressed siblings decompress to the very bytes; files.json lists
the site; a new build leaves no stale file behind.

usage: test_site.py [unittest options] SITE_DIR
"""

import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAKE_PAGE = os.path.join(REPO, "tools", "web", "make_page.py")
SITE = os.path.abspath(sys.argv[-1])
# NAME.HASH.EXT, the hash 16 hex digits of the content's SHA-256: the
# oracle of this test, written apart from make_page.py on purpose.
NAMED = re.compile(r"^(?P<stem>.+)\.(?P<hash>[0-9a-f]{16})\.(?P<ext>[a-z0-9]+)$")
# The page, the list, and the web application's manifest and service
# worker, which browsers ask for by name.
UNNAMED = {"index.html", "files.json", "manifest.webmanifest", "sw.js"}


def site_files(site):
    found = set()
    for folder, _, names in os.walk(site):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), site))
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def brotli_decompressed(path):
    return subprocess.run(["brotli", "-d", "-c", path], capture_output=True, check=True).stdout


class BuiltSite(unittest.TestCase):
    def test_names_carry_the_content_hash(self):
        listed = json.loads(read(os.path.join(SITE, "files.json")))
        files = {f for f in site_files(SITE) if not f.endswith((".gz", ".br"))}
        self.assertEqual(set(listed), files)
        for name in files - UNNAMED:
            match = NAMED.match(os.path.basename(name))
            self.assertTrue(match, name)
            self.assertEqual(match["hash"], hashlib.sha256(read(os.path.join(SITE, name))).hexdigest()[:16], name)
        # The program, its code, every picture and the application's icons,
        # each named in the page or in the manifest.
        page = read(os.path.join(SITE, "index.html")).decode() + read(os.path.join(SITE, "manifest.webmanifest")).decode()
        kinds = sorted(NAMED.match(os.path.basename(n))["stem"] + "." + NAMED.match(os.path.basename(n))["ext"]
                       for n in files - UNNAMED)
        self.assertEqual(kinds, sorted(["emtest.js", "emtest.wasm", "emtest-192.png", "emtest-512.png"]
                                       + ["Image%02d.jpg" % n for n in range(1, 40)]))
        for name in files - UNNAMED:
            self.assertIn('"%s"' % name, page)

    def test_precompressed_files_are_the_same_bytes(self):
        files = site_files(SITE)
        for name in sorted(files):
            if name.endswith((".gz", ".br")):
                continue
            original = read(os.path.join(SITE, name))
            if name.endswith(".jpg"):
                self.assertNotIn(name + ".gz", files, "a JPEG gains nothing from gzip")
                continue
            self.assertIn(name + ".gz", files)
            packed = os.path.join(SITE, name + ".gz")
            self.assertEqual(gzip.decompress(read(packed)), original, name + ".gz")
            # As gzip -n writes it: no name, no time, so the same bytes each build.
            self.assertEqual(read(packed)[4:8], b"\0\0\0\0", name + ".gz")
            if name + ".br" in files:
                squeezed = os.path.join(SITE, name + ".br")
                self.assertEqual(brotli_decompressed(squeezed), original, name + ".br")
                self.assertLess(os.path.getsize(squeezed), os.path.getsize(packed), name + ".br")
        # The program itself is larger than brotli's default window: it has one.
        self.assertTrue(any(n.endswith(".wasm.br") for n in files))


class Rebuilt(unittest.TestCase):
    """make_page.py run twice on a program of the test's own, the program
    changed in between."""

    def make(self, build, site, single):
        subprocess.run([sys.executable, MAKE_PAGE, REPO, build, site, single], check=True)
        return site_files(site)

    def test_a_changed_file_gets_a_new_name_and_the_old_one_goes(self):
        with tempfile.TemporaryDirectory(prefix="emtest-make-page-") as temp:
            build, site, single = (os.path.join(temp, n) for n in ("build", "site", "emtest.html"))
            os.mkdir(build)
            with open(os.path.join(build, "emtest.js"), "w") as f:
                f.write("function createQtAppInstance() {}\n")
            with open(os.path.join(build, "emtest.wasm"), "wb") as f:
                f.write(b"\0asm\1\0\0\0" + b"first" * 100)
            first = self.make(build, site, single)
            with open(os.path.join(build, "emtest.wasm"), "wb") as f:
                f.write(b"\0asm\1\0\0\0" + b"second" * 100)
            second = self.make(build, site, single)

            def wasm(files):
                return {f for f in files if re.match(r"emtest\.[0-9a-f]{16}\.wasm$", f)}
            self.assertEqual(len(wasm(first)), 1)
            self.assertEqual(len(wasm(second)), 1)
            self.assertNotEqual(wasm(first), wasm(second))
            # What did not change keeps its name; nothing stale is left.
            unchanged = {f for f in first if not f.startswith(("emtest.", "index.html", "files.json"))}
            self.assertTrue(unchanged)
            self.assertLessEqual(unchanged, second)
            self.assertEqual({f for f in first if "js" in f and f.startswith("emtest.")},
                             {f for f in second if "js" in f and f.startswith("emtest.")})
            self.assertFalse(any(f.startswith(tuple(wasm(first))) for f in second))
            page = read(os.path.join(site, "index.html")).decode()
            self.assertIn(wasm(second).pop(), page)
            # The single file carries every picture inside.
            text = read(single).decode()
            for n in range(1, 40):
                self.assertIn('id="picture-%d"' % n, text)
            shutil.rmtree(site)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-1], verbosity=2)
