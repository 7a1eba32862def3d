#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
"""The build's own tools: the progress display of long steps, the Qt build
driver that uses it, the test command's exit status, the apt source list
that lets the Qt builds fetch Debian's source on any apt set-up, and the
commit a build dates its files by."""

import hashlib
import io
import os
import pty
import re
import shutil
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

# A stand-in for a ninja build: 6 steps, then a result. Where GATE names a
# FIFO, it waits there after each step listed in GATED until the test, having
# seen what it waited for, lets it go on: so the test sees events, not times.
# It waits for the word itself, since a gate opened again while the test
# still holds its last "go" open reads only the end of that.
NINJA = textwrap.dedent("""\
    for i in 1 2 3 4 5 6; do
        echo "[$i/6] Building CXX object step$i.o"
        case " $GATED " in *" $i "*) until read -r go <"$GATE" && [ "$go" = go ]; do :; done;; esac
    done
    exit ${1:-0}""")


class Shown:
    """A command with its output (both streams) on a pipe or on a terminal,
    read as it comes. until() waits for a pattern; nothing here waits for a
    time (a test that hangs is ended by CTest's time-out)."""

    def __init__(self, argv, terminal=False, env=None):
        self.text = ""
        if terminal:
            self.pid, self.fd = pty.fork()
            if self.pid == 0:
                os.execvpe(argv[0], argv, env or os.environ)
            self.process = None
        else:
            self.process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                            stdin=subprocess.DEVNULL, env=env)
            self.fd = self.process.stdout.fileno()

    def read(self):
        """More output; False at its end."""
        try:
            chunk = os.read(self.fd, 4096)
        except OSError:  # a terminal whose other side has closed
            chunk = b""
        self.text += chunk.decode("utf-8", "replace")
        return bool(chunk)

    def until(self, pattern, gate=None):
        """Reads until the output shows pattern (a regular expression); then
        lets the command on through gate, a FIFO it waits at."""
        while not re.search(pattern, self.text, re.M):
            if not self.read():
                raise AssertionError("the output ended without %r:\n%s" % (pattern, self.text))
        if gate:
            with open(gate, "w") as f:
                f.write("go\n")

    def finish(self):
        """(exit status, everything shown)."""
        while self.read():
            pass
        if self.process:
            self.process.stdout.close()
            return self.process.wait(), self.text
        os.close(self.fd)
        return os.waitstatus_to_exitcode(os.waitpid(self.pid, 0)[1]), self.text


def run_shown(argv, terminal=False, env=None):
    """Runs argv to its end; returns (exit status, what it showed)."""
    return Shown(argv, terminal, env).finish()


ELAPSED = r"\d+:\d\d"


def write_scripts(folder, scripts):
    """Shell scripts, by name, made executable in folder."""
    for name, script in scripts.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + script + "\n")
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


class Progress(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.log = os.path.join(self.dir.name, "build.log")
        self.gate = os.path.join(self.dir.name, "gate")
        os.mkfifo(self.gate)

    def progress(self, args, script=NINJA, status=0, terminal=False, gated=()):
        """progress.py on a stand-in, as it runs."""
        env = dict(os.environ, GATE=self.gate, GATED=" ".join(map(str, gated)))
        return Shown([sys.executable, PROGRESS] + args + ["--", "sh", "-c", script, "sh", str(status)], terminal, env)

    def test_without_a_terminal_a_plain_line_now_and_then(self):
        # Held after step 3, the build is silent: a line comes, where it is.
        shown = self.progress(["--log", self.log, "--every", "0.2", "Qt for Windows"], gated=[3])
        shown.until(r"^Qt for Windows: step 3 of 6, %s elapsed$" % ELAPSED, self.gate)
        code, text = shown.finish()
        self.assertEqual(code, 0)
        lines = text.splitlines()
        # The build's own lines go to the log only.
        self.assertNotIn("Building", text)
        self.assertNotIn("\r", text)
        for line in lines[:-1]:
            self.assertRegex(line, r"^Qt for Windows: (step [1-6] of 6, )?%s elapsed$" % ELAPSED)
        self.assertRegex(lines[-1], r"^Qt for Windows: done in %s \(processor time %s\)$" % (ELAPSED, ELAPSED))
        with open(self.log) as f:
            self.assertEqual(f.read().count("Building CXX object"), 6)
        # A line is not a step: with none due, six steps show nothing but the end.
        code, text = self.progress(["--log", self.log, "--every", "3600", "Qt for Windows"]).finish()
        self.assertEqual(code, 0)
        self.assertEqual(len(text.splitlines()), 1, text)
        self.assertRegex(text, r"^Qt for Windows: done in ")

    def test_on_a_terminal_one_line_updated_in_place(self):
        shown = self.progress(["--log", self.log, "Qt for the browser"], terminal=True, gated=[2, 4])
        for step in (2, 4):
            shown.until(r"\r\x1b\[KQt for the browser: step %d of 6, %s elapsed" % (step, ELAPSED), self.gate)
        code, text = shown.finish()
        self.assertEqual(code, 0)
        # Every update rewrites the same line; only the last one ends it.
        self.assertEqual(text.count("\n"), 1, repr(text))
        updates = [u.strip() for u in text.split("\r\x1b[K") if u.strip()]
        steps = [int(m[1]) for u in updates for m in [re.fullmatch(r"Qt for the browser: step (\d) of 6, %s elapsed"
                                                                   % ELAPSED, u)] if m]
        self.assertEqual(steps, sorted(steps), updates)
        self.assertRegex(updates[-1], r"^Qt for the browser: done in %s" % ELAPSED)

    def test_a_failure_shows_the_end_of_the_log_and_where_it_is(self):
        for terminal in (False, True):
            with self.subTest(terminal=terminal):
                code, text = self.progress(["--log", self.log, "--every", "10", "Qt for Windows"], status=3,
                                           terminal=terminal).finish()
                self.assertEqual(code, 3)
                self.assertIn("[6/6] Building CXX object step6.o", text)
                self.assertRegex(text, r"Qt for Windows: failed \(status 3\) after %s; log: %s"
                                 % (ELAPSED, re.escape(self.log)))

    def test_apt_status_lines_show_how_far_an_installation_is(self):
        apt = ('echo "Reading package lists..."; echo "dlstatus:1:0.0000:Retrieving file 1 of 9"; '
               'echo "dlstatus:1:62.5000:Retrieving file 6 of 9"; until read -r go <"$GATE" && [ "$go" = go ]; do :; done; '
               'echo "Unpacking wine (8.0~repack-4) ..."; echo "pmstatus:wine:37.5000:Installing wine (amd64)"; '
               'until read -r go <"$GATE" && [ "$go" = go ]; do :; done')
        shown = self.progress(["--log", self.log, "--every", "0.2", "Debian packages"], script=apt)
        shown.until(r"^Debian packages: downloading 62 %%, %s elapsed$" % ELAPSED, self.gate)
        shown.until(r"^Debian packages: installing 38 %%, %s elapsed$" % ELAPSED, self.gate)
        code, text = shown.finish()
        self.assertEqual(code, 0)
        self.assertNotIn("Unpacking", text)
        ticks = re.findall(r"^Debian packages: (downloading|installing) (\d+) %%, %s elapsed$" % ELAPSED, text, re.M)
        self.assertEqual(ticks, sorted(ticks, key=lambda t: t[0] == "installing"), "downloading before installing")

    def test_passthrough_shows_the_output_and_a_line_while_silent(self):
        script = 'echo "  Start 1: soak"; until read -r go <"$GATE" && [ "$go" = go ]; do :; done; echo "1/1 Test #1: soak ... Passed"'
        shown = self.progress(["--passthrough", "--log", self.log, "--every", "0.2", "Soak"], script=script)
        shown.until(r"^Soak: %s elapsed; still running: Start 1: soak$" % ELAPSED, self.gate)
        code, text = shown.finish()
        self.assertEqual(code, 0)
        lines = text.splitlines()
        self.assertEqual(lines[0], "  Start 1: soak")
        self.assertIn("1/1 Test #1: soak ... Passed", lines)
        # Output that keeps coming needs no line of its own.
        code, text = self.progress(["--passthrough", "--log", self.log, "--every", "3600", "Soak"],
                                   script=script.replace('until read -r go <"$GATE" && [ "$go" = go ]; do :; done; ', "")).finish()
        self.assertEqual(code, 0)
        self.assertEqual(text.splitlines()[:2], ["  Start 1: soak", "1/1 Test #1: soak ... Passed"])
        self.assertNotIn("still running", text)


class QtBuildDriver(unittest.TestCase):
    """tools/qt/build_qt.sh with its source already fetched (a source package
    in miniature, unpacked by the real dpkg-source) and stand-ins for the
    other tools it drives: what a user sees while it builds, and after."""

    VERSION = "6.4.2+dfsg-10"
    # One file, and one Debian patch that changes it.
    ORIG = {"README": "Qt Core\n"}
    PATCH = "--- a/README\n+++ b/README\n@@ -1 +1 @@\n-Qt Core\n+Qt Core, fixed\n"
    STANDINS = {
        "dpkg-query": "echo %s" % VERSION,
        # Our own patches are made for the whole toolkit's tree, which the
        # miniature lacks: applying them succeeds (or fails when asked)
        # without touching it. dpkg-source's own calls get the real patch.
        "patch": textwrap.dedent("""\
            case " $* " in
            *" --batch "*) cat >/dev/null; exit "${STANDIN_PATCH_STATUS:-0}";;
            *) exec /usr/bin/patch "$@";;
            esac"""),
        # Configure, a five-step ninja build (failing when asked; held at
        # steps 2 and 4 where the test gives a gate) and install; each call
        # noted.
        "cmake": textwrap.dedent("""\
            echo "$*" >>"$STANDIN_CALLS"
            case " $* " in
            *" --build "*)
                for i in 1 2 3 4 5; do
                    echo "[$i/5] Building CXX object src/part$i.cpp.obj"
                    case $i in 2|4) [ -z "${STANDIN_GATE:-}" ] || until read -r go <"$STANDIN_GATE" && [ "$go" = go ]; do :; done;; esac
                done
                exit "${STANDIN_BUILD_STATUS:-0}";;
            *" --install "*) echo "-- Installing: lib/libQt6Core.a";;
            *) echo "-- Configuring done";;
            esac"""),
    }

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.cache = os.path.join(self.dir.name, "cache")
        self.source_package(self.ORIG)
        bin_dir = os.path.join(self.dir.name, "bin")
        write_scripts(bin_dir, self.STANDINS)
        self.calls = os.path.join(self.dir.name, "cmake-calls")
        self.env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"], STANDIN_CALLS=self.calls)

    def source_package(self, orig):
        """Debian's source package as the fetch leaves it: the .orig tree,
        the debian/ tree with its series of one patch, and the .dsc."""
        source = os.path.join(self.cache, "qt6-base-source-" + self.VERSION)
        os.makedirs(source, exist_ok=True)
        upstream = self.VERSION.rsplit("-", 1)[0]
        parts = {"qt6-base_%s.orig.tar.xz" % upstream: orig,
                 "qt6-base_%s.debian.tar.xz" % self.VERSION: {
                     "debian/source/format": "3.0 (quilt)\n", "debian/patches/series": "fix-a-cve.patch\n",
                     "debian/patches/fix-a-cve.patch": self.PATCH}}
        files = []
        for name, tree in parts.items():
            with tarfile.open(os.path.join(source, name), "w:xz") as tar:
                for path, text in tree.items():
                    entry = tarfile.TarInfo(path)
                    entry.size = len(text.encode())
                    tar.addfile(entry, io.BytesIO(text.encode()))
            with open(os.path.join(source, name), "rb") as f:
                data = f.read()
            files.append(" %s %d %s\n" % (hashlib.md5(data).hexdigest(), len(data), name))
        with open(os.path.join(source, "qt6-base_%s.dsc" % self.VERSION), "w") as f:
            f.write("Format: 3.0 (quilt)\nSource: qt6-base\nVersion: %s\nFiles:\n%s" % (self.VERSION, "".join(files)))
        open(os.path.join(source, ".complete"), "w").close()

    def build(self, terminal=False, **standins):
        env = dict(self.env, **{"STANDIN_" + k.upper(): str(v) for k, v in standins.items()})
        return Shown(["bash", BUILD_QT, "windows", self.cache], terminal, env)

    def announced_log(self, shown):
        """The log named in the line that comes before the build, which says
        how long it takes."""
        match = re.search(r"^Qt for Windows is not cached yet: building it once "
                          r"\(about \d+ minutes on 2 cores\); log: (\S+)\r?$", shown, re.M)
        self.assertTrue(match, shown)
        return match[1]

    def test_without_a_terminal_what_it_does_and_then_the_prefix(self):
        code, shown = self.build().finish()
        self.assertEqual(code, 0, shown)
        log = self.announced_log(shown)
        lines = shown.splitlines()
        # The build's own lines go to the log, not to the screen.
        self.assertNotIn("Building CXX object", shown)
        self.assertNotIn("\r", shown)
        self.assertIn("Qt for Windows: applied Debian's patches: fix-a-cve.patch ", lines)
        for step in ("configure", "build", "install"):
            self.assertEqual(len([l for l in lines if re.fullmatch(
                r"Qt for Windows: %s: done in %s \(processor time %s\)" % (step, ELAPSED, ELAPSED), l)]), 1, lines)
        self.assertRegex(shown, r"(?m)^Qt for Windows built in %s$" % ELAPSED)
        with open(log) as f:
            self.assertEqual(f.read().count("Building CXX object"), 5)
        prefix = lines[-1]
        self.assertEqual(os.path.dirname(prefix), self.cache)
        self.assertTrue(os.path.isfile(os.path.join(prefix, ".complete")))
        # Built once: the second time it says nothing but where it is.
        self.assertEqual(self.build().finish(), (0, prefix + "\n"))

    def test_on_a_terminal_the_build_on_one_line(self):
        gate = os.path.join(self.dir.name, "gate")
        os.mkfifo(gate)
        shown = self.build(terminal=True, gate=gate)
        for step in (2, 4):
            shown.until(r"\r\x1b\[KQt for Windows: build: step %d of 5, %s elapsed" % (step, ELAPSED), gate)
        code, text = shown.finish()
        self.assertEqual(code, 0, text)
        self.announced_log(text)
        self.assertNotIn("Building CXX object", text)
        steps = [int(m) for m in re.findall(r"\r\x1b\[KQt for Windows: build: step (\d) of 5, %s elapsed" % ELAPSED,
                                            text)]
        self.assertEqual(steps, sorted(steps), repr(text))
        self.assertRegex(text, r"\r\x1b\[KQt for Windows: build: done in %s" % ELAPSED)

    def test_a_failed_build_shows_the_end_of_its_log_and_is_not_kept(self):
        for terminal in (False, True):
            with self.subTest(terminal=terminal):
                code, shown = self.build(terminal=terminal, build_status=1).finish()
                self.assertNotEqual(code, 0)
                log = self.announced_log(shown)
                self.assertIn("[5/5] Building CXX object src/part5.cpp.obj", shown)
                self.assertRegex(shown, r"Qt for Windows: build: failed \(status 1\) after %s; log: %s"
                                 % (ELAPSED, re.escape(log)))
                self.assertFalse(os.path.exists(os.path.join(log[:-len(".log")], ".complete")))

    def test_a_patch_that_does_not_apply_stops_it_before_configuring(self):
        cases = [
            # The .orig tree is not the one Debian's patch was made for.
            ("Debian's", {"README": "Qt Base\n"}, {},
             r"Qt for Windows: Debian's patches do not apply; log: (\S+)$", "fix-a-cve.patch"),
            # One of ours does not apply (patch fails).
            ("ours", self.ORIG, {"patch_status": 1},
             r"Qt for Windows: ([a-z0-9-]+\.patch) does not apply; log: (\S+)$", None),
        ]
        for label, orig, standins, message, named in cases:
            with self.subTest(label):
                shutil.rmtree(self.cache)
                if os.path.exists(self.calls):
                    os.remove(self.calls)
                self.source_package(orig)
                code, shown = self.build(**standins).finish()
                self.assertNotEqual(code, 0, shown)
                log = self.announced_log(shown)
                match = re.search(message, shown, re.M)
                self.assertTrue(match, shown)
                self.assertEqual(match[match.lastindex], log)
                if named:
                    # The end of dpkg-source's account, which names the patch.
                    self.assertIn(named, shown.split(match[0])[0])
                else:
                    self.assertTrue(os.path.isfile(os.path.join(REPO, "tools", "qt", "patches", "common", match[1])))
                self.assertFalse(os.path.exists(self.calls), "configured after all")
                self.assertFalse(os.path.exists(os.path.join(log[:-len(".log")], ".complete")))
                self.assertNotIn(log[:-len(".log")], shown.splitlines())


class TestCommand(unittest.TestCase):
    """./build.sh test ends with the status of a test run that failed, at
    each of its runs, and with 0 when all pass. build.sh runs from a copy,
    with tools/progress.py as it is and stand-ins for the rest: the
    packages all installed, CMake configuring and building nothing, the
    toolkit builds giving a prefix, and ctest failing at the run asked for."""

    RUNS = ["Linux tests", "Tests under ASan and UBSan", "Tests under TSan", "Windows tests under Wine",
            "Web page tests in Chromium", "Built again: the same bytes"]
    STANDINS = {
        "bin/dpkg-query": "echo 'install ok installed'",
        "bin/npm": "exit 0",
        "bin/cmake": "exit 0",
        "bin/ctest": textwrap.dedent("""\
            echo "$*" >>"$STANDIN_CALLS"
            if [ "$(wc -l <"$STANDIN_CALLS")" -eq "$STANDIN_FAIL_AT" ]; then
                echo "The following tests FAILED:"; exit 8
            fi
            echo "100% tests passed, 0 tests failed out of 1\""""),
        "tools/qt/build_qt.sh": 'echo "$PWD/qt-$1"',
    }

    def test_a_failed_run_fails_the_command(self):
        with tempfile.TemporaryDirectory() as top:
            clone = os.path.join(top, "clone")
            os.makedirs(os.path.join(clone, "tools"))
            shutil.copy(os.path.join(REPO, "build.sh"), clone)
            shutil.copy(PROGRESS, os.path.join(clone, "tools"))
            shutil.copy(SOURCE_COMMIT, os.path.join(clone, "tools"))
            write_scripts(clone, self.STANDINS)
            calls = os.path.join(top, "ctest-calls")
            env = dict(os.environ, PATH=os.path.join(clone, "bin") + os.pathsep + os.environ["PATH"],
                       STANDIN_CALLS=calls, TMPDIR=top)
            for fail_at in range(len(self.RUNS) + 1):
                failing = self.RUNS[fail_at - 1] if fail_at else None
                with self.subTest(failing=failing):
                    open(calls, "w").close()
                    done = subprocess.run(["bash", os.path.join(clone, "build.sh"), "test"],
                                          env=dict(env, STANDIN_FAIL_AT=str(fail_at)), stdin=subprocess.DEVNULL,
                                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                    with open(calls) as f:
                        ran = len(f.readlines())
                    if failing:
                        self.assertEqual(done.returncode, 8, done.stdout)
                        self.assertRegex(done.stdout, r"(?m)^%s: failed \(status 8\)" % re.escape(failing))
                    else:
                        self.assertEqual(done.returncode, 0, done.stdout)
                        self.assertEqual(ran, len(self.RUNS), done.stdout)
                        for run in self.RUNS:
                            self.assertRegex(done.stdout, r"(?m)^%s: done in " % re.escape(run))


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
