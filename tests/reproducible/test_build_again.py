#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
"""What ./build.sh makes is the same, byte for byte, when the same commit is
built again elsewhere, at another time, by another setting of the machine.

    test_build_again.py SOURCE_DIR WORK_DIR DEBIAN_PACKAGES WINDOWS_BUILD WEB_BUILD

The first build is what ./build.sh test has made already: the Debian packages
(DEBIAN_PACKAGES, from the packaging_debian_build test), the Windows build
(WINDOWS_BUILD) and the web build (WEB_BUILD). The second is a clone of the
same commit in WORK_DIR/elsewhere/emtest-again, built by ./build.sh windows,
web and package, with
  - another folder, its files checked out under umask 077 and all dated
    2001-02-03 (what the tree's files say of their time and mode);
  - the clock 400 days ahead (faketime) for the Windows and web builds, and
    later than the first build for the Debian one (below);
  - the time zone UTC+14, the Russian locale (made with localedef in
    WORK_DIR), umask 077 and another user name in USER and LOGNAME (the
    account stays the same);
  - half the processors (at least one) the test may use: fewer parallel jobs
    and threads;
  - no SOURCE_DATE_EPOCH given: the build takes it from the commit itself.
The Debian build runs on the real clock, with DEB_BUILD_OPTIONS=nocheck (the
first build ran the suite): libfaketime 0.9.10 turns Perl's utime(undef,
undef) into an error or a date in 1971, and debhelper makes that call for
its executable debian/emtest.lintian-overrides; dpkg dates every file from
SOURCE_DATE_EPOCH. For the same reason dpkg-source runs on the real clock in
the Windows build (it unpacks the toolkit's source for the notices), and
libfaketime leaves the files' times as they are (NO_FAKE_STAT): it fakes
only some of glibc's ways to read them.

Compared: emtest.exe and every file of the Windows build's packages/; every
file the web build's SHA256SUMS lists (the site, the single file, both SCORM
packages) and SHA256SUMS itself; the Debian packages (.deb, the debugging
symbols' .deb, .dsc, its tarball) and their SHA256SUMS, but not the
.buildinfo and .changes, which record when and where they were built. On a
difference Debian's diffoscope shows where: WORK_DIR/diffoscope/*.txt, their
first lines in the failure. WORK_DIR/compared.txt lists what was compared
with its SHA-256; the clone is removed once all are the same.

Out of scope: the toolkits (Qt for Windows and for the browser in
~/.cache/emtest, keyed by what shapes them and built once per machine). Both
builds use the same copy, so whether the toolkits build the same twice is not
tested here.

Skipped (status 77) where the tree has changes not committed, which the
first build holds and no commit does.
"""
import os
import re
import shutil
import subprocess
import sys
import time

SKIP = 77
# 2001-02-03 04:05:06 UTC: long before any commit, so no tool could clamp it.
OLD_FILE_TIME = 981173106
DIFF_LINES = 40
# A compressed payload differs all along: its report is cut there.
REPORT_BYTES = 8 << 20


def run(command, log, **options):
    """Runs COMMAND with its output in LOG; on failure says so with the
    log's end."""
    started = time.monotonic()
    with open(log, "w") as out:
        status = subprocess.run(command, stdout=out, stderr=subprocess.STDOUT, **options).returncode
    print("%s: %d s (log %s)" % (" ".join(command), time.monotonic() - started, log), flush=True)
    if status:
        with open(log, errors="replace") as f:
            tail = f.read().splitlines()[-30:]
        sys.exit("\n".join(["%s failed (status %d):" % (" ".join(command), status)] + tail))


def git(source, *args):
    return subprocess.run(["git", "-C", source] + list(args), capture_output=True, text=True, check=True).stdout


def russian_locale(work):
    """A UTF-8 Russian locale in a folder of the test's own (LOCPATH), from
    Debian's locale sources: the machine's own locales stay as they are."""
    folder = os.path.join(work, "locale")
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", os.path.join(folder, "ru_RU.UTF-8")],
                   check=True, capture_output=True)
    return folder


def clone(source, commit, dest):
    """The commit checked out under umask 077, every file and folder then
    dated OLD_FILE_TIME."""
    shutil.rmtree(os.path.dirname(dest), ignore_errors=True)
    os.makedirs(os.path.dirname(dest))
    mask = os.umask(0o077)
    try:
        subprocess.run(["git", "clone", "--quiet", "--no-hardlinks", "--no-checkout", source, dest], check=True)
        subprocess.run(["git", "-C", dest, "checkout", "--quiet", "--detach", commit], check=True)
    finally:
        os.umask(mask)
    for folder, dirs, files in os.walk(dest, topdown=False):
        if os.path.relpath(folder, dest).split(os.sep)[0] == ".git":
            continue
        for name in files + dirs:
            if name != ".git":
                os.utime(os.path.join(folder, name), (OLD_FILE_TIME, OLD_FILE_TIME), follow_symlinks=False)


def dpkg_source_on_the_real_clock(work):
    """A folder for the front of PATH whose dpkg-source runs without
    libfaketime."""
    folder = os.path.join(work, "real-clock")
    os.makedirs(folder, exist_ok=True)
    shim = os.path.join(folder, "dpkg-source")
    with open(shim, "w") as f:
        f.write('#!/bin/sh\nexec env -u LD_PRELOAD %s "$@"\n' % shutil.which("dpkg-source"))
    os.chmod(shim, 0o755)
    return folder


def second_environment(locale_dir):
    env = {k: v for k, v in os.environ.items()
           if k not in ("SOURCE_DATE_EPOCH", "CMAKE_BUILD_PARALLEL_LEVEL", "DEB_BUILD_OPTIONS", "MAKEFLAGS")
           and not k.startswith("LC_")}
    # UTC+14 (the POSIX form, which needs no time zone data): another date
    # than UTC's for most of the day.
    env.update(TZ="<+14>-14", LOCPATH=locale_dir, LANG="ru_RU.UTF-8", LC_ALL="ru_RU.UTF-8",
               LANGUAGE="ru", USER="emtest-again", LOGNAME="emtest-again")
    return env


def fewer_processors():
    allowed = sorted(os.sched_getaffinity(0))
    return set(allowed[:max(1, len(allowed) // 2)])


def second_build(dest, work, locale_dir):
    cpus = fewer_processors()
    print("second build in %s on %d of %d processors" % (dest, len(cpus), len(os.sched_getaffinity(0))), flush=True)

    def confined():
        os.umask(0o077)
        os.sched_setaffinity(0, cpus)

    env = second_environment(locale_dir)
    faked = dict(env, NO_FAKE_STAT="1", PATH=dpkg_source_on_the_real_clock(work) + os.pathsep + env["PATH"])
    clock = ["faketime", "-f", "+400d"]
    run(clock + ["./build.sh", "windows"], os.path.join(work, "windows.log"), cwd=dest, env=faked,
        preexec_fn=confined)
    run(clock + ["./build.sh", "web"], os.path.join(work, "web.log"), cwd=dest, env=faked, preexec_fn=confined)
    run(["./build.sh", "package"], os.path.join(work, "package.log"), cwd=dest,
        env=dict(env, DEB_BUILD_OPTIONS="nocheck"), preexec_fn=confined)


def files_in(folder, names=None):
    """Paths under FOLDER (all its files, or NAMES), relative to it."""
    if names is None:
        names = [os.path.relpath(os.path.join(root, f), folder) for root, _, fs in os.walk(folder) for f in fs]
    return sorted(names)


def listed(sums):
    with open(sums) as f:
        return [line.split("  ", 1)[1].rstrip("\n") for line in f] + ["SHA256SUMS"]


def debian_files(folder):
    return [n for n in files_in(folder) if re.search(r"(\.deb|\.dsc|\.tar\.\w+|^SHA256SUMS)$", n)]


def without_hash(name):
    """A site file's name with its content hash left out, so that files of
    different content are paired all the same."""
    return re.sub(r"\.[0-9a-f]{16}\.", ".", name)


def sha256(path):
    return subprocess.run(["sha256sum", path], capture_output=True, text=True, check=True).stdout.split()[0]


def compare(kind, first, second, first_names, second_names, work, report):
    """Problems, one line each (diffoscope's first lines after them), for the
    files of the two builds that are not the same."""
    problems = []
    pairs = {}
    for side, names in ((0, first_names), (1, second_names)):
        for name in names:
            pairs.setdefault(without_hash(name), [None, None])[side] = name
    for key, (a, b) in sorted(pairs.items()):
        if a is None or b is None:
            problems.append("%s: %s is made by the %s build only" % (kind, a or b, "first" if a else "second"))
            continue
        path_a, path_b = os.path.join(first, a), os.path.join(second, b)
        digest_a, digest_b = sha256(path_a), sha256(path_b)
        report.write("%s  %s %s\n" % (digest_a, kind, a))
        if a == b and digest_a == digest_b:
            continue
        if a != b:
            problems.append("%s: %s is %s in the second build" % (kind, a, b))
        else:
            problems.append("%s: %s differs" % (kind, a))
        problems += diffoscope(kind, path_a, path_b, a, work)
    return problems


def diffoscope(kind, a, b, name, work):
    folder = os.path.join(work, "diffoscope")
    os.makedirs(folder, exist_ok=True)
    out = os.path.join(folder, "%s-%s.txt" % (kind, name.replace("/", "_")))
    started = time.monotonic()
    try:
        subprocess.run(["diffoscope", "--text", out, "--max-text-report-size", str(REPORT_BYTES), a, b],
                       capture_output=True, timeout=1200)
    except subprocess.TimeoutExpired:
        return ["    (diffoscope took more than 20 minutes: %s is what it wrote)" % out]
    with open(out, errors="replace") as f:
        lines = f.read().splitlines()
    return (["    diffoscope (%d s), whole in %s:" % (time.monotonic() - started, out)]
            + ["    " + line for line in lines[:DIFF_LINES]] + (["    ..."] if len(lines) > DIFF_LINES else []))


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    source, work, debian_first, windows_first, web_first = (os.path.abspath(a) for a in sys.argv[1:])
    try:
        changes = git(source, "status", "--porcelain")
    except subprocess.CalledProcessError:
        print("%s is not a git checkout: there is no commit to build again" % source)
        return SKIP
    if changes:
        print("the tree has changes not committed, which the first build holds and no commit does:\n" + changes)
        return SKIP
    commit = git(source, "rev-parse", "HEAD").strip()
    readme = os.path.join(windows_first, "packages", "README-source.txt")
    for folder in (debian_first, windows_first, web_first):
        if not os.path.isdir(folder):
            sys.exit("no first build in %s: ./build.sh test makes it" % folder)
    with open(readme, encoding="utf-8-sig") as f:
        if commit not in f.read():
            sys.exit("%s was built from another commit than %s: build it again first" % (windows_first, commit))

    os.makedirs(work, exist_ok=True)
    shutil.rmtree(os.path.join(work, "diffoscope"), ignore_errors=True)
    dest = os.path.join(work, "elsewhere", "emtest-again")
    clone(source, commit, dest)
    second_build(dest, work, russian_locale(work))

    windows_second = os.path.join(dest, "build-windows")
    web_second = os.path.join(dest, "build-web")
    debian_second = os.path.join(dest, "build-package", "packages")
    exe = os.path.join("packaging", "windows", "stage", "emtest.exe")
    problems = []
    with open(os.path.join(work, "compared.txt"), "w") as report:
        problems += compare("windows", windows_first, windows_second,
                            [exe] + ["packages/" + n for n in files_in(os.path.join(windows_first, "packages"))],
                            [exe] + ["packages/" + n for n in files_in(os.path.join(windows_second, "packages"))],
                            work, report)
        problems += compare("web", web_first, web_second, listed(os.path.join(web_first, "SHA256SUMS")),
                            listed(os.path.join(web_second, "SHA256SUMS")), work, report)
        problems += compare("debian", debian_first, debian_second, debian_files(debian_first),
                            debian_files(debian_second), work, report)
    if problems:
        print("\n".join(problems))
        print("not the same; the second build is kept in %s" % dest)
        return 1
    with open(os.path.join(work, "compared.txt")) as f:
        print("the same, byte for byte: %d files (%s)" % (len(f.readlines()), os.path.join(work, "compared.txt")))
    shutil.rmtree(os.path.dirname(dest))
    return 0


if __name__ == "__main__":
    sys.exit(main())
