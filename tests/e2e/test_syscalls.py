# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where no results folder is set, the program touches nothing outside its
window but its settings: a whole test in the real window under strace, and
every file, write and socket of the trace checked against a list of what the
system's libraries may touch on its behalf."""

import os
import re
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402
import test_window  # noqa: E402

PROGRAM = xs.program_from_argv()
HOME = os.path.expanduser("~")

# What the program and the libraries under it may read, and why. Its
# pictures, texts and font are compiled in. Not even
# fontconfig's configuration or the system's fonts are read: the program's
# text is set only in its own faces.
READABLE = [
    # The dynamic loader, the system's libraries and Qt's plugins.
    "/etc/ld.so.cache", "/etc/ld.so.preload", "/lib/", "/lib64/", "/usr/lib/",
    # The X display's configuration: Xlib's locale tables, the display's
    # authority file, X resources and the mouse cursor theme.
    "/usr/share/X11/", HOME + "/.Xauthority", HOME + "/.Xdefaults", "/usr/share/icons/", HOME + "/.icons/",
    "/usr/share/pixmaps/",
    # Locale and time zone.
    "/usr/share/locale/", "/usr/lib/locale/", "/etc/locale.alias", "/etc/localtime", "/usr/share/zoneinfo/",
    # The program's one setting, where the school's results go: the user's
    # and the computer's (Qt looks at the organisation's file beside each
    # too). None is there, so the program keeps no results.
    HOME + "/.config/emtest/emtest.conf", HOME + "/.config/emtest.conf",
    "/etc/xdg/emtest/emtest.conf", "/etc/xdg/emtest.conf",
    # Qt's logging rules, read wherever Qt keeps them; the program has none.
    "/etc/xdg/QtProject/qtlogging.ini", HOME + "/.config/QtProject/qtlogging.ini", "/usr/share/qt6/qtlogging.ini",
    # The kernel's views of the process and the machine.
    "/proc/", "/sys/", "/dev/",
]
# System calls that would change the file system, whatever their outcome.
CHANGING = {"mkdir", "mkdirat", "rmdir", "unlink", "unlinkat", "rename", "renameat", "renameat2", "link",
            "linkat", "symlink", "symlinkat", "chmod", "fchmodat", "chown", "fchownat", "lchown", "truncate",
            "creat", "mknod", "mknodat", "utimensat", "utime", "utimes", "setxattr", "lsetxattr", "removexattr"}
WRITING = {"write", "writev", "pwrite64", "pwritev", "pwritev2", "sendfile", "copy_file_range", "ftruncate",
           "fallocate", "sendmsg", "sendto", "sendmmsg"}
# Calls that name a file by its path.
NAMING = {"open", "openat", "openat2", "stat", "lstat", "newfstatat", "statx", "access", "faccessat",
          "faccessat2", "readlink", "readlinkat", "execve", "execveat", "statfs", "chdir", "getxattr",
          "lgetxattr", "listxattr", "llistxattr", "inotify_add_watch", "name_to_handle_at"}
# A write may go to the X connection and the session bus (sockets), the
# event loop's wake-up eventfds, pipes (standard error) and /dev/null.
WRITABLE_FD = re.compile(r"^\d+<(socket:|anon_inode:|pipe:|/dev/null>)")

CALL = re.compile(r"^(\w+)\((.*)\)\s+= (.*)$")
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


def calls(trace_dir):
    """(name, arguments, result) of every complete call, all threads."""
    for name in os.listdir(trace_dir):
        with open(os.path.join(trace_dir, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = CALL.match(line.strip())
                if m:
                    yield m.groups()


def path_of(args):
    """The path a file call names: its first string, joined to the
    directory its dirfd names (strace -y shows it as 3</dir>)."""
    m = QUOTED.search(args)
    if not m:
        return None
    path = m.group(1).encode().decode("unicode_escape")
    d = re.match(r"^\d+<([^>]*)>", args)
    if not path.startswith("/") and d:
        path = os.path.join(d.group(1), path) if path else d.group(1)
    return os.path.normpath(path) if path else None


def readable(path):
    for p in READABLE:
        if p.endswith("/"):
            if path.startswith(p) or path == p[:-1]:
                return True
        elif path == p or path.startswith((p + "/", p + "-", p + ".")):  # .Xdefaults-host, .fonts.conf
            return True
    return False


def ancestor(path, of):
    """`path` is a folder on the way to one of `of` (resolving a path)."""
    return path == "/" or any(q.startswith(path.rstrip("/") + "/") for q in of)


class NothingOutsideTheWindow(unittest.TestCase):
    maxDiff = 0
    def test_whole_test_under_strace(self):
        work = tempfile.mkdtemp(prefix="emtest-trace-")
        try:
            self.trace_whole_test(work)
        finally:
            shutil.rmtree(work)

    def trace_whole_test(self, work):
        trace_dir = os.path.join(work, "trace")
        runtime = os.path.join(work, "runtime")  # the session's runtime directory, as on a desktop
        os.mkdir(trace_dir)
        os.mkdir(runtime, 0o700)
        strace = ["strace", "-f", "-ff", "-qq", "-y", "-o", os.path.join(trace_dir, "t"),
                  "-e", "trace=%file,%network,%desc,mkdir,write,writev,pwrite64,sendfile"]
        with xs.Session(PROGRAM, window_manager=True, wrap=strace, program_env={"XDG_RUNTIME_DIR": runtime}) as s:
            bus = re.search(r"unix:path=([^,]+)", os.environ["DBUS_SESSION_BUS_ADDRESS"]).group(1)
            display = "/tmp/.X11-unix/X" + s.display.lstrip(":")
            s.wait_for_screen(test_window.expect(1, "-" * 10, test_window.OK_ONLY), "welcome")
            test_window.WholeTests().take_test(s, "simple", xs.KEYS["simple"])
            s.focus_window()
            s.key("alt+F4")
            self.assertEqual(s.exit_status(30), 0)

        faults, connected = [], []
        program_dir = os.path.dirname(PROGRAM)
        known = READABLE + [PROGRAM, bus, display, runtime]
        for name, args, result in calls(trace_dir):
            failed = result.startswith("-1")
            if name in CHANGING:
                # Qt makes sure the runtime directory exists; it does.
                if not (name == "mkdir" and path_of(args) == runtime and "EEXIST" in result):
                    faults.append(f"{name}({args}) = {result}")
                continue
            if name in WRITING:
                if not WRITABLE_FD.match(args):
                    faults.append(f"write to a file: {name}({args[:120]})")
                continue
            if name == "socket":
                if not args.startswith("AF_UNIX"):
                    faults.append(f"socket({args})")
                continue
            if name in ("connect", "bind", "listen", "accept", "accept4"):
                target = re.search(r'sun_path=@?"([^"]*)"', args)
                if name != "connect" or not target or target.group(1) not in (display, bus):
                    faults.append(f"{name}({args})")
                elif not failed:
                    connected.append(target.group(1))
                continue
            path = path_of(args) if name in NAMING else None
            if path is None:
                continue
            if name in ("open", "openat", "openat2") and re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND", args) \
                    and not path.startswith("/dev/"):
                faults.append(f"opened for writing: {path}")
            elif name == "execve":
                if path != PROGRAM:
                    faults.append(f"execve {path}")
            elif readable(path):
                pass
            elif path in (PROGRAM, display, bus) or ancestor(path, known):
                pass  # resolving the program's own path and the sockets' names
            elif path == runtime or failed and path == ":/non-existent":
                # Qt checks the runtime directory's owner and mode; and Qt's
                # image code probes a resource name that never exists.
                pass
            elif failed and "ENOENT" in result and os.path.dirname(path) in (program_dir, runtime):
                # Qt looks for qt.conf and plugin folders beside the program
                # and for a sandbox marker in the runtime directory; none is there.
                pass
            else:
                faults.append(f"{name} {path} = {result}")
        self.assertEqual(faults, [], "\n".join(faults[:60]))
        # The trace saw the program at work: its display connection and the
        # session bus (asked whether a screen reader runs).
        self.assertIn(display, connected)
        self.assertIn(bus, connected)


if __name__ == "__main__":
    xs.main()
