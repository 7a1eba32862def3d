#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs one long build step and shows how far it is, without flooding.

    tools/progress.py [--log FILE] [--every S] [--passthrough] LABEL -- COMMAND...

Without --passthrough the command's output goes to the log only. Its progress
is read from ninja's "[n/N]" status lines (and ctest's "n/N Test" lines), or
from apt's status lines (apt-get -o APT::Status-Fd=1): on a
terminal it shows on one line updated in place; otherwise a plain line comes
every S seconds (60 by default). With --passthrough the output is shown as it
comes, and a line is added only when the command has been silent for S
seconds, so a long quiet step still shows it is alive.

When the command fails, the last lines of the log and the log's path are
printed; the exit status is the command's.
"""
import argparse
import collections
import os
import re
import resource
import subprocess
import sys
import threading
import time

STEP = re.compile(rb"^\s*\[?(\d+)/(\d+)[\]\s]")
APT = re.compile(rb"^(dl|pm)status:[^:]*:(\d+(?:\.\d+)?):")


def progress_in(line):
    """How far a command is by one of its lines, or None."""
    match = STEP.match(line)
    if match:
        return f"step {int(match[1])} of {int(match[2])}"
    match = APT.match(line)
    if match:
        return f"{'downloading' if match[1] == b'dl' else 'installing'} {float(match[2]):.0f} %"
    return None


def duration(seconds):
    seconds = int(seconds)
    return f"{seconds // 60}:{seconds % 60:02d}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--log", help="where the output goes (default: a file in the temporary folder)")
    parser.add_argument("--every", type=float, default=60.0, help="seconds between plain progress lines")
    parser.add_argument("--passthrough", action="store_true", help="show the output too")
    parser.add_argument("label")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    log_path = args.log or os.path.join(os.environ.get("TMPDIR", "/tmp"), f"emtest-{os.getpid()}.log")
    out = sys.stderr
    tty = out.isatty() and not args.passthrough

    state = {"step": None, "last_output": time.monotonic(), "last_line": b""}
    lock = threading.Lock()
    started = time.monotonic()
    tail = collections.deque(maxlen=40)

    def status():
        elapsed = duration(time.monotonic() - started)
        where = f"{state['step']}, " if state["step"] else ""
        return f"{args.label}: {where}{elapsed} elapsed"

    def show_in_place():
        text = status()
        width = os.get_terminal_size(out.fileno()).columns if tty else 0
        out.write("\r\033[K" + (text[: width - 1] if width > 1 else text))
        out.flush()

    done = threading.Event()

    def ticker():
        # The terminal's line is kept fresh (the elapsed time moves on even
        # when the step does not); elsewhere a plain line now and then.
        period = 1.0 if tty else args.every
        while not done.wait(period):
            with lock:
                if tty:
                    show_in_place()
                elif args.passthrough:
                    silent = time.monotonic() - state["last_output"]
                    if silent >= args.every:
                        last = state["last_line"].decode("utf-8", "replace").strip()
                        out.write(f"{status()}; still running{': ' + last if last else ''}\n")
                        out.flush()
                        state["last_output"] = time.monotonic()
                else:
                    out.write(status() + "\n")
                    out.flush()

    with open(log_path, "ab", buffering=0) as log:
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        threading.Thread(target=ticker, daemon=True).start()
        if tty:
            with lock:
                show_in_place()
        for line in process.stdout:
            log.write(line)
            tail.append(line)
            with lock:
                step = progress_in(line)
                if step:
                    state["step"] = step
                    # On a terminal each step shows, a few times a second at most.
                    if tty and time.monotonic() - state.get("shown", 0) >= 0.2:
                        show_in_place()
                        state["shown"] = time.monotonic()
                if args.passthrough:
                    sys.stdout.buffer.write(line)
                    sys.stdout.flush()
                    state["last_output"] = time.monotonic()
                    if line.strip():
                        state["last_line"] = line
        code = process.wait()
        done.set()

    with lock:
        if tty:
            out.write("\r\033[K")
        if code == 0:
            # The processor time too: on a busy machine it says more about
            # the step's cost than the time on the clock.
            used = resource.getrusage(resource.RUSAGE_CHILDREN)
            out.write(f"{args.label}: done in {duration(time.monotonic() - started)}"
                      f" (processor time {duration(used.ru_utime + used.ru_stime)})\n")
        else:
            if not args.passthrough:
                out.write("".join(l.decode("utf-8", "replace") for l in tail))
            out.write(f"{args.label}: failed (status {code}) after {duration(time.monotonic() - started)}; log: {log_path}\n")
        out.flush()
    return code


if __name__ == "__main__":
    sys.exit(main())
