# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Pupils taking tests into a results folder, for the folder tests: the
window's driver (tests/results_driver.cpp) run as an unprivileged user, so
that a folder's permissions hold for it as for a pupil, each pupil with a
home (and so an outbox) of their own, as on a computer of their own; and the
folder read back as the teacher's journal reads it."""

import os
import shutil
import subprocess
import sys
import tempfile

PUPIL = "nobody"  # an account with no rights of its own
NEEDS_ROOT = 77   # the exit status CTest reports as "not run"


def driver_from_argv():
    if len(sys.argv) < 2:
        sys.exit("usage: %s RESULTS_DRIVER [unittest options]" % sys.argv[0])
    return os.path.abspath(sys.argv.pop(1))


def require_root(what):
    """These tests mount file systems and change users: as root only (CI
    runs as root). Elsewhere they say so and end as not run."""
    if os.geteuid() != 0:
        print("NOT RUN: %s: need root, to mount file systems and run the program as another user (CI runs them as root)" % what, flush=True)
        sys.exit(NEEDS_ROOT)


def uid_gid():
    import pwd
    entry = pwd.getpwnam(PUPIL)
    return entry.pw_uid, entry.pw_gid


class Work:
    """A folder for one test: the driver copied where the pupil may run it
    (the build tree may lie where they may not), and the pupils' homes."""

    def __init__(self, driver):
        self.path = tempfile.mkdtemp(prefix="emtest-results-")
        os.chmod(self.path, 0o755)
        self.driver = os.path.join(self.path, "results_driver")
        shutil.copy(driver, self.driver)
        os.chmod(self.driver, 0o755)

    def close(self):
        with open("/proc/self/mounts", encoding="utf-8") as mounts:
            points = [line.split()[1] for line in mounts]
        for point in points:
            if point.startswith(self.path + "/"):
                subprocess.run(["umount", "-l", point], check=False)
        shutil.rmtree(self.path, ignore_errors=True)

    def folder(self, name, mode=None):
        path = os.path.join(self.path, name)
        if mode is not None:
            os.mkdir(path)
            os.chmod(path, mode)
        return path

    def pupil(self, name):
        return Pupil(self, name)


class Pupil:
    """One pupil's account on a computer of their own."""

    def __init__(self, work, name):
        self.work = work
        self.home = os.path.join(work.path, "home-" + name)
        os.mkdir(self.home, 0o700)
        os.chown(self.home, *uid_gid())
        self.outbox = os.path.join(self.home, "data", "emtest", "emtest", "outbox")

    def command(self, *args):
        env = ["HOME=" + self.home, "XDG_DATA_HOME=" + os.path.join(self.home, "data"),
               "XDG_CONFIG_HOME=" + os.path.join(self.home, "config"),
               "XDG_CONFIG_DIRS=" + os.path.join(self.home, "system-config"),
               "USER=" + PUPIL, "LANG=C.UTF-8", "QT_QPA_PLATFORM=offscreen"]
        return ["runuser", "-u", PUPIL, "--", "env", "-i"] + env + [self.work.driver] + list(args)

    def start(self, *args):
        return subprocess.Popen(self.command(*args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=self.home)

    def take_test(self, folder, *args, timeout=120):
        """A whole test into `folder`: the grade screen's line."""
        return finish(self.start("--results", folder, *args), timeout)

    def next_start(self, folder, timeout=120):
        """The program started again, taking nothing: what the outbox holds then."""
        return finish(self.start("--results", folder, "--no-test"), timeout)

    def kept(self):
        if not os.path.isdir(self.outbox):
            return []
        return sorted(n for n in os.listdir(self.outbox) if n.endswith(".csv"))


def finish(process, timeout=120):
    out, err = process.communicate(timeout=timeout)
    if process.returncode != 0:
        raise AssertionError("the driver ended with %d: %s %s" % (process.returncode, out.decode(), err.decode()))
    return out.decode().strip()


def records(folder):
    """The files of `folder` as the journal takes them: {name: pupil} of the
    whole records, and the names of the others. A copy of the layout's rules
    of its own: the byte-order mark, the first line and the end line."""
    whole, other = {}, []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        text = data[3:].decode("utf-8", "replace") if data.startswith(b"\xef\xbb\xbf") else ""
        lines = text.split("\r\n")
        if lines[0] == "emtest-record;1" and lines[-2:] == ["конец записи;10", ""] and len(lines) == 23:
            whole[name] = lines[2].split(";", 1)[1]
        else:
            other.append(name)
    return whole, other
