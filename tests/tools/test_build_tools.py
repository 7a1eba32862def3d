#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
"""The build's own tools: the progress display of long steps, the Qt build
driver that uses it, the apt source list that lets the Qt builds fetch
Debian's source on any apt set-up, and the commit a build dates its files
by."""

import io
import os
import pty
import re
import stat
import subprocess
import sys
import tarfile
import tempfile
import textwrap
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRESS = os.path.join(REPO, "tools", "progress.py")
DEB_SRC = os.path.join(REPO, "tools", "qt", "deb_src_sources.sh")
BUILD_QT = os.path.join(REPO, "tools", "qt", "build_qt.sh")
SOURCE_COMMIT = os.path.join(REPO, "tools", "source_commit.sh")

# A stand-in for a ninja build: 6 steps, 0.3 s apart, then a result.
NINJA = "for i in 1 2 3 4 5 6; do echo \"[$i/6] Building CXX object step$i.o\"; sleep 0.3; done; exit ${1:-0}"


def run_shown(argv, terminal=False, env=None):
    """Runs argv with its output (both streams) on a pipe or on a terminal;
    returns (exit status, what it showed)."""
    if not terminal:
        done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
        return done.returncode, done.stdout.decode()
    pid, fd = pty.fork()
    if pid == 0:
        os.execvpe(argv[0], argv, env or os.environ)
    shown = b""
    while True:
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        shown += chunk
    _, wait_status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(wait_status), shown.decode()


def run_progress(args, status=0, terminal=False):
    """Runs progress.py on the stand-in; returns (exit status, what it showed)."""
    return run_shown([sys.executable, PROGRESS] + args + ["--", "sh", "-c", NINJA, "sh", str(status)], terminal)


class Progress(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.log = os.path.join(self.dir.name, "build.log")

    def tearDown(self):
        self.dir.cleanup()

    def test_without_a_terminal_a_plain_line_now_and_then(self):
        code, shown = run_progress(["--log", self.log, "--every", "0.5", "Qt for Windows"])
        self.assertEqual(code, 0)
        lines = shown.splitlines()
        # The build's own lines go to the log only.
        self.assertNotIn("Building", shown)
        self.assertNotIn("\r", shown)
        ticks = [l for l in lines if re.fullmatch(r"Qt for Windows: step [1-6] of 6, 0:0\d elapsed", l)]
        # About 1.8 s of build at one line per 0.5 s: a few lines, not one per step.
        self.assertTrue(2 <= len(ticks) <= 4, lines)
        self.assertRegex(lines[-1], r"^Qt for Windows: done in 0:0\d \(processor time \d+:\d\d\)$")
        with open(self.log) as f:
            self.assertEqual(f.read().count("Building CXX object"), 6)

    def test_on_a_terminal_one_line_updated_in_place(self):
        code, shown = run_progress(["--log", self.log, "Qt for the browser"], terminal=True)
        self.assertEqual(code, 0)
        # Every update rewrites the same line; only the last one ends it.
        self.assertEqual(shown.count("\n"), 1, repr(shown))
        updates = [u.strip() for u in shown.split("\r\x1b[K") if u.strip()]
        steps = [int(m[1]) for u in updates for m in [re.fullmatch(r"Qt for the browser: step (\d) of 6, 0:0\d elapsed", u)] if m]
        # The steps as they come (not only once a second), in order.
        self.assertGreaterEqual(len(set(steps)), 4, updates)
        self.assertEqual(steps, sorted(steps))
        self.assertRegex(updates[-1], r"^Qt for the browser: done in 0:0\d")

    def test_a_failure_shows_the_end_of_the_log_and_where_it_is(self):
        for terminal in (False, True):
            with self.subTest(terminal=terminal):
                code, shown = run_progress(["--log", self.log, "--every", "10", "Qt for Windows"], status=3,
                                           terminal=terminal)
                self.assertEqual(code, 3)
                self.assertIn("[6/6] Building CXX object step6.o", shown)
                self.assertIn(f"Qt for Windows: failed (status 3) after 0:0", shown)
                self.assertIn(f"log: {self.log}", shown)

    def test_apt_status_lines_show_how_far_an_installation_is(self):
        apt = ("echo 'Reading package lists...'; echo 'dlstatus:1:0.0000:Retrieving file 1 of 9'; sleep 0.6; "
               "echo 'dlstatus:1:62.5000:Retrieving file 6 of 9'; sleep 0.6; echo 'Unpacking wine (8.0~repack-4) ...'; "
               "echo 'pmstatus:wine:37.5000:Installing wine (amd64)'; sleep 0.6")
        code, shown = run_shown([sys.executable, PROGRESS, "--log", self.log, "--every", "0.5", "Debian packages",
                                 "--", "sh", "-c", apt])
        self.assertEqual(code, 0)
        self.assertNotIn("Unpacking", shown)
        ticks = re.findall(r"^Debian packages: (downloading|installing) (\d+) %, 0:0\d elapsed$", shown, re.M)
        self.assertIn(("downloading", "62"), ticks, shown)
        self.assertEqual(ticks[-1], ("installing", "38"), shown)

    def test_passthrough_shows_the_output_and_a_line_while_silent(self):
        argv = [sys.executable, PROGRESS, "--passthrough", "--log", self.log, "--every", "0.4", "Soak", "--",
                "sh", "-c", "echo '  Start 1: soak'; sleep 1.3; echo '1/1 Test #1: soak ... Passed'"]
        done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 0)
        lines = done.stdout.decode().splitlines()
        self.assertEqual(lines[0], "  Start 1: soak")
        silent = [l for l in lines if "still running: Start 1: soak" in l]
        self.assertTrue(2 <= len(silent) <= 3, lines)
        self.assertIn("1/1 Test #1: soak ... Passed", lines)


class QtBuildDriver(unittest.TestCase):
    """tools/qt/build_qt.sh with its source already fetched and stand-ins for
    the tools it drives: what a user sees while it builds, and after."""

    VERSION = "6.4.2+dfsg-10"
    STANDINS = {
        "dpkg-query": "echo %s" % VERSION,
        # Unpacks a tree with one Debian patch in its series.
        "dpkg-source": 'mkdir -p "$4/debian/patches" && echo fix-a-cve.patch >"$4/debian/patches/series"',
        "patch": "cat >/dev/null",
        # Configure, a five-step ninja build (failing when asked) and install.
        "cmake": textwrap.dedent("""\
            case " $* " in
            *" --build "*)
                for i in 1 2 3 4 5; do echo "[$i/5] Building CXX object src/part$i.cpp.obj"; sleep 0.2; done
                exit "${STANDIN_BUILD_STATUS:-0}";;
            *" --install "*) echo "-- Installing: lib/libQt6Core.a";;
            *) echo "-- Configuring done";;
            esac"""),
    }

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.cache = os.path.join(self.dir.name, "cache")
        source = os.path.join(self.cache, "qt6-base-source-" + self.VERSION)
        os.makedirs(source)
        with tarfile.open(os.path.join(source, "qt6-base_%s.debian.tar.xz" % self.VERSION), "w:xz") as tar:
            data = b"fix-a-cve.patch\n"
            entry = tarfile.TarInfo("debian/patches/series")
            entry.size = len(data)
            tar.addfile(entry, io.BytesIO(data))
        open(os.path.join(source, "qt6-base_%s.dsc" % self.VERSION), "w").close()
        open(os.path.join(source, ".complete"), "w").close()
        bin_dir = os.path.join(self.dir.name, "bin")
        os.makedirs(bin_dir)
        for name, script in self.STANDINS.items():
            path = os.path.join(bin_dir, name)
            with open(path, "w") as f:
                f.write("#!/bin/sh\n" + script + "\n")
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        self.env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"])

    def build(self, terminal=False, status=0):
        return run_shown(["bash", BUILD_QT, "windows", self.cache], terminal, dict(self.env, STANDIN_BUILD_STATUS=str(status)))

    def announced_log(self, shown):
        """The log named in the line that comes before the build, which says
        how long it takes."""
        match = re.search(r"^Qt for Windows is not cached yet: building it once "
                          r"\(about \d+ minutes on 2 cores\); log: (\S+)\r?$", shown, re.M)
        self.assertTrue(match, shown)
        return match[1]

    def test_without_a_terminal_what_it_does_and_then_the_prefix(self):
        code, shown = self.build()
        self.assertEqual(code, 0, shown)
        log = self.announced_log(shown)
        lines = shown.splitlines()
        # The build's own lines go to the log, not to the screen.
        self.assertNotIn("Building CXX object", shown)
        self.assertNotIn("\r", shown)
        self.assertIn("Qt for Windows: applied Debian's patches: fix-a-cve.patch ", lines)
        for step in ("configure", "build", "install"):
            self.assertEqual(len([l for l in lines if re.fullmatch(
                r"Qt for Windows: %s: done in 0:0\d \(processor time \d+:\d\d\)" % step, l)]), 1, lines)
        self.assertRegex(shown, r"(?m)^Qt for Windows built in 0:0\d$")
        with open(log) as f:
            self.assertEqual(f.read().count("Building CXX object"), 5)
        prefix = lines[-1]
        self.assertEqual(os.path.dirname(prefix), self.cache)
        self.assertTrue(os.path.isfile(os.path.join(prefix, ".complete")))
        # Built once: the second time it says nothing but where it is.
        self.assertEqual(self.build(), (0, prefix + "\n"))

    def test_on_a_terminal_the_build_on_one_line(self):
        code, shown = self.build(terminal=True)
        self.assertEqual(code, 0, shown)
        self.announced_log(shown)
        self.assertNotIn("Building CXX object", shown)
        steps = [int(m) for m in re.findall(r"\r\x1b\[KQt for Windows: build: step (\d) of 5, 0:0\d elapsed", shown)]
        self.assertGreaterEqual(len(set(steps)), 3, repr(shown))
        self.assertEqual(steps, sorted(steps))
        self.assertRegex(shown, r"\r\x1b\[KQt for Windows: build: done in 0:0\d")

    def test_a_failed_build_shows_the_end_of_its_log_and_is_not_kept(self):
        for terminal in (False, True):
            with self.subTest(terminal=terminal):
                code, shown = self.build(terminal=terminal, status=1)
                self.assertNotEqual(code, 0)
                log = self.announced_log(shown)
                self.assertIn("[5/5] Building CXX object src/part5.cpp.obj", shown)
                self.assertRegex(shown, r"Qt for Windows: build: failed \(status 1\) after 0:0\d; log: %s"
                                 % re.escape(log))
                self.assertFalse(os.path.exists(os.path.join(log[:-len(".log")], ".complete")))


class DebSrcSources(unittest.TestCase):
    """The private deb-src list made from each way apt may be set up."""

    DEB822 = textwrap.dedent("""\
        Types: deb
        URIs: http://deb.debian.org/debian
        Suites: bookworm bookworm-updates
        Components: main
        Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

        Types: deb deb-src
        URIs: http://deb.debian.org/debian-security
        Suites: bookworm-security
        Components: main
        """)
    CLASSIC = textwrap.dedent("""\
        # the main archive
        deb http://deb.debian.org/debian bookworm main contrib
        deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main # security
        deb-src http://deb.debian.org/debian bookworm main contrib
        #deb http://example.invalid/debian bookworm main
        """)

    def make(self, files):
        self.dir = tempfile.TemporaryDirectory()
        etc = os.path.join(self.dir.name, "etc")
        os.makedirs(os.path.join(etc, "sources.list.d"))
        for name, text in files.items():
            with open(os.path.join(etc, name), "w") as f:
                f.write(text)
        out = os.path.join(self.dir.name, "out")
        done = subprocess.run(["bash", DEB_SRC, etc, out], capture_output=True, text=True)
        self.addCleanup(self.dir.cleanup)
        return done, out

    def read(self, path):
        with open(path) as f:
            return f.read()

    def test_each_form_of_apt_configuration(self):
        classic_src = [
            "deb-src http://deb.debian.org/debian bookworm main contrib",
            "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
            "http://deb.debian.org/debian-security bookworm-security main",
        ]
        cases = {
            "deb822 only": ({"sources.list.d/debian.sources": self.DEB822}, [], True),
            "classic only": ({"sources.list": self.CLASSIC}, classic_src, False),
            "classic in sources.list.d": ({"sources.list.d/extra.list": self.CLASSIC}, classic_src, False),
            "both": ({"sources.list": self.CLASSIC, "sources.list.d/debian.sources": self.DEB822}, classic_src, True),
        }
        for name, (files, one_line, deb822) in cases.items():
            with self.subTest(name):
                done, out = self.make(files)
                self.assertEqual(done.returncode, 0, done.stderr)
                # Each archive once, as a source entry; comments and the
                # commented-out line are gone.
                self.assertEqual(sorted(self.read(os.path.join(out, "sources.list")).splitlines()), sorted(one_line))
                made = os.path.join(out, "sources.list.d", "debian.sources")
                self.assertEqual(os.path.exists(made), deb822)
                if deb822:
                    text = self.read(made)
                    self.assertEqual(re.findall(r"^Types:.*$", text, re.M), ["Types: deb-src"] * 2)
                    self.assertEqual(text.replace("Types: deb-src", "Types: deb").replace("Types: deb deb-src", ""),
                                     self.DEB822.replace("Types: deb deb-src", "Types: deb"))

    def test_no_sources_at_all_is_an_error(self):
        done, _ = self.make({"sources.list": "# nothing here\n"})
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("no apt sources found", done.stderr)


class SourceCommit(unittest.TestCase):
    """The commit and its time that a build dates its files by, from a
    checkout and from a source archive, in a repository of the test's own
    with the project's packaging/archive-commit.txt and .gitattributes."""

    def commit(self, repo, when):
        env = dict(os.environ, GIT_AUTHOR_DATE="@%d +0000" % when, GIT_COMMITTER_DATE="@%d +0000" % when)
        subprocess.run(["git", "-C", repo, "-c", "user.name=t", "-c", "user.email=t@t.invalid", "commit",
                        "--quiet", "--allow-empty", "-m", "c"], check=True, env=env)
        return subprocess.run(["git", "-C", repo, "rev-parse", "HEAD"], capture_output=True, text=True,
                              check=True).stdout.strip()

    def repository(self, folder, with_record):
        os.makedirs(os.path.join(folder, "packaging"))
        subprocess.run(["git", "init", "--quiet", folder], check=True)
        if with_record:
            for name in ("packaging/archive-commit.txt", ".gitattributes"):
                with open(os.path.join(REPO, name)) as f, open(os.path.join(folder, name), "w") as g:
                    g.write(f.read())
            subprocess.run(["git", "-C", folder, "add", "."], check=True)

    def source_commit(self, tree):
        done = subprocess.run(["sh", SOURCE_COMMIT, tree], capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_from_a_checkout_and_from_its_archive_wherever_it_is_unpacked(self):
        top = tempfile.TemporaryDirectory()
        self.addCleanup(top.cleanup)
        checkout, outer = os.path.join(top.name, "checkout"), os.path.join(top.name, "outer")
        self.repository(checkout, True)
        commit = self.commit(checkout, 1700000000)
        self.repository(outer, False)
        self.commit(outer, 1600000000)
        archive = subprocess.run(["git", "-C", checkout, "archive", "HEAD"], capture_output=True, check=True).stdout
        alone, inside = os.path.join(top.name, "alone"), os.path.join(outer, "unpacked")
        for folder in (alone, inside):
            os.makedirs(folder)
            tarfile.open(fileobj=io.BytesIO(archive)).extractall(folder)
        # A copy of the checkout without Git: the record is not filled in.
        bare = os.path.join(top.name, "bare")
        os.makedirs(os.path.join(bare, "packaging"))
        with open(os.path.join(checkout, "packaging", "archive-commit.txt")) as f, \
                open(os.path.join(bare, "packaging", "archive-commit.txt"), "w") as g:
            g.write(f.read())
        expected = (0, "%s 1700000000\n" % commit)
        for name, tree, result in (("the checkout", checkout, expected),
                                   ("its archive", alone, expected),
                                   ("its archive unpacked in another checkout", inside, expected),
                                   ("neither", bare, (1, ""))):
            with self.subTest(name):
                self.assertEqual(self.source_commit(tree), result)


if __name__ == "__main__":
    unittest.main()
