# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program however its standard streams are set up, as launchers and
service managers leave them: each of descriptors 0, 1 and 2 closed, on
/dev/null, on a file, or on a pipe whose other end is gone, in every
combination. With a display the window opens and works; without one the
program says its one line on standard error where it can and exits with
status 1. The toolkit is asked to talk (debug messages from its platform
code), so that every run writes to standard error, held back at start and
after."""

import itertools
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402

PROGRAM = xs.program_from_argv()
STATES = ("closed", "null", "file", "pipe")
TALK = {"QT_LOGGING_RULES": "qt.qpa.*=true"}
# "Ok" while the program waits for it; once it has been pressed, the gap
# between "оценка" and "начать" shows the window's navy.
OK = (104, 414)
GAP = (164, 428)
NO_DISPLAY_LINE = "emtest: нет графического дисплея / no graphical display (DISPLAY is not set)\n"


class Streams:
    """Descriptors 0, 1 and 2 for a child as `states` say. A pipe's other end
    is closed before the child starts: standard input reads end of file at
    once, and output written there has no reader."""

    def __init__(self, states, directory):
        self.states = states
        self.targets = []  # per descriptor: one to put there, or None to close it
        self.files = {}
        for fd, state in enumerate(states):
            target = None
            if state == "null":
                target = os.open(os.devnull, os.O_RDWR)
            elif state == "file":
                self.files[fd] = os.path.join(directory, "fd%d" % fd)
                target = os.open(self.files[fd], os.O_RDWR | os.O_CREAT | os.O_TRUNC, 0o600)
            elif state == "pipe":
                read_end, write_end = os.pipe()
                target, other = (read_end, write_end) if fd == 0 else (write_end, read_end)
                os.close(other)
            self.targets.append(target)

    def set_up_child(self):
        for fd, target in enumerate(self.targets):
            if target is None:
                os.close(fd)
            else:
                os.dup2(target, fd)

    def close(self):
        for target in self.targets:
            if target is not None:
                os.close(target)
        self.targets = []

    def text(self, fd):
        with open(self.files[fd], encoding="utf-8") as f:
            return f.read()

    def __str__(self):
        return "0 %s, 1 %s, 2 %s" % self.states


def start(env, streams):
    return subprocess.Popen([PROGRAM], env=env, preexec_fn=streams.set_up_child, start_new_session=True)


class StandardStreams(unittest.TestCase):
    def every_combination(self, env, directory, while_running, stop, check):
        """Starts the program under each combination of streams, lets
        while_running(app) deal with it, ends it with the signal `stop` if it
        still runs, and hands the streams and its status to check. Nothing
        ever goes to standard output."""
        for states in itertools.product(STATES, repeat=3):
            streams = Streams(states, directory)
            with self.subTest(streams=str(streams)):
                app = start(env, streams)
                streams.close()
                try:
                    while_running(app, streams)
                finally:
                    if app.poll() is None:
                        os.killpg(app.pid, stop)
                    status = app.wait(30)
                if 1 in streams.files:
                    self.assertEqual(streams.text(1), "")
                check(streams, status)

    def test_window_opens_and_works(self):
        def check(streams, status):
            self.assertEqual(status, -signal.SIGTERM, "ended before it was asked to")
            if 2 in streams.files:
                said = streams.text(2)
                self.assertIn("qt.qpa", said)
                self.assertNotIn("emtest:", said)

        with xs.Session(None) as session, tempfile.TemporaryDirectory() as directory:
            env = dict(session.env, QT_QPA_PLATFORM="xcb", **TALK)
            self.every_combination(env, directory, lambda app, streams: self.window_works(session, app, streams),
                                   signal.SIGTERM, check)

    def window_works(self, session, app, streams):
        def window():
            if app.poll() is not None:
                raise AssertionError("the program exited with status %s" % app.returncode)
            ids = session._run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % xs.CAPTION]).split()
            return ids[0] if ids else None
        session.app = app
        session.window = session.wait_for(window, "the window")
        session.origin = session.client_origin()
        session.wait_for(lambda: session.screenshot().pixel(*OK) == xs.NEUTRAL, "the first paint")
        session.click(xs.COMMAND3)
        session.wait_for(lambda: session.screenshot().pixel(*GAP) == xs.NAVY_BACK, '"Ok" to answer')
        # Each standard descriptor is still what it was given, or /dev/null
        # where it was closed: no file the program opened has taken its
        # number, where a library's message or read would reach it.
        for fd, state in enumerate(streams.states):
            held = os.readlink("/proc/%d/fd/%d" % (app.pid, fd))
            if state == "pipe":
                self.assertRegex(held, r"^pipe:", "descriptor %d" % fd)
            else:
                expected = os.path.realpath(streams.files[fd]) if state == "file" else os.devnull
                self.assertEqual(held, expected, "descriptor %d" % fd)

    def test_without_a_display_one_line_where_it_can(self):
        def check(streams, status):
            self.assertEqual(status, 1)
            if 2 in streams.files:
                self.assertEqual(streams.text(2), NO_DISPLAY_LINE)

        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(TALK)
        with tempfile.TemporaryDirectory() as directory:
            self.every_combination(env, directory, lambda app, streams: app.wait(30), signal.SIGKILL, check)


if __name__ == "__main__":
    xs.main()
