#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""A class opens the page at the start of a lesson, measured on the line
alone: what PUPILS pupils' pages and service workers fetch in the first
minutes over a line of RATE, apart from the cores of the machine measuring
it (in a classroom each pupil has a computer of their own).

    class_line.py [--first-frames-only] [--replays N] SITE_DIR [PUPILS [RATE]]
                                        (as root; default 30, 20mbit, 1)

1. One real page, recorded: headless Chromium opens the site on this
   machine, served by static_server.py at 127.0.0.1 (a secure origin, as a
   school's HTTPS server is, so that the service worker runs and Chromium
   takes Brotli), and a quick pupil takes a test: 5 s after the first frame
   the level choice, 3 s later a level, 2 s later "начать", each answer 8 s
   after its question shows, "оценка" 2 s after the last, then 20 s more.
   The server logs every request, the page's and its worker's, with when it
   came and when its last byte went.
2. The page's own time from the last byte it needs to its first frame
   (its first WebGL draw call), alone on this machine, fetched over
   loopback with the cache and the worker bypassed, in ROUNDS runs.
3. PUPILS lightweight clients replay that page's requests at once, from a
   network namespace whose link to the server's namespace is held to RATE
   (class_start.py's line), each with its own connections (up to six, as a
   browser keeps): each request in the recorded order, made as long after
   the latest response before it (or the first frame) as it was in the
   recording; a client's first frame is its last first-frame byte plus the
   page's own time (2.).

Reported: the line's limit for the class's first frames (PUPILS × the bytes
the page fetched before its first frame ÷ RATE), when the last pupil's
first-frame bytes arrived against it, what else the line carried before
then, and when each pupil's fetches (the whole site kept by the worker
among them) were done. --first-frames-only replays the requests before the
first frame alone: the line's own floor, every pupil fetching nothing after
their first frame. --replays N replays the one recording N times, each on a
line of its own (TCP shares a FIFO line unevenly, and differently each
time). bench/web/class_start.py is the whole-machine
figure: thirty real pages sharing this machine's cores.
"""

import http.client
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "tests", "web"))
import page  # noqa: E402
from page import xs  # noqa: E402
from class_start import PORT, SERVER_ADDRESS, Line, served_site  # noqa: E402
from first_frame import FIRST_DRAW, STATIC_SERVER, first_frame_fetches  # noqa: E402

LIMIT_S = 900
ROUNDS = 5
CONNECTIONS = 6  # a browser's per server
# The recorded pupil's pace, seconds.
TO_LEVEL_CHOICE, TO_LEVEL, TO_START, PER_ANSWER, TO_GRADE, AFTER = 5, 3, 2, 8, 2, 20


def serve(site, log=None, address="127.0.0.1", port=0, namespace=None):
    argv = [sys.executable, STATIC_SERVER, site, address, str(port)] + ([log] if log else [])
    if namespace:
        argv = ["nsenter", "--net=/proc/%d/ns/net" % namespace] + argv
    server = subprocess.Popen(argv, stdout=subprocess.PIPE, start_new_session=True)
    line = server.stdout.readline().decode()
    if not line.startswith("serving "):
        raise RuntimeError("the static server did not start: " + line)
    return server, line.split()[1]


class Marked(page.PageSession):
    """A page session whose first navigation already marks the first draw."""

    def _size_viewport(self):
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_DRAW})
        super()._size_viewport()


def record(site, temp):
    """The real page's requests as the server saw them, in the order they
    came, each with its trigger (the latest response end or the first frame
    before it) and its delay after it; and the first frame (epoch s)."""
    log = os.path.join(temp, "requests.log")
    server, url = serve(site, log)
    try:
        with Marked(url + "index.html", wait_for_window=False) as s:
            draw = s.wait_for(lambda: s.evaluate("window.__firstFrame && window.__firstFrame.draw"),
                              "the first frame", timeout=120)
            origin = s.evaluate("performance.timeOrigin") / 1000
            frame = origin + draw / 1000
            s.wait_for_screen(lambda i: None if xs.number_label_colours(i) == "-" * 10 else "not yet", "the window",
                              timeout=60)
            wait_until(frame + TO_LEVEL_CHOICE)
            s.click(xs.COMMAND3)
            time.sleep(TO_LEVEL)
            s.click(xs.LEVEL_OPTIONS[0])
            time.sleep(TO_START)
            s.click(xs.COMMAND2)
            for _ in range(10):
                time.sleep(PER_ANSWER)
                s.click(xs.ANSWER_OPTIONS[0])
                s.click(xs.COMMAND2)
            time.sleep(TO_GRADE)
            s.click(xs.COMMAND1)
            time.sleep(AFTER)
    finally:
        page.xs.stop_processes([server])
    with open(log) as f:
        requests = sorted((json.loads(line) for line in f), key=lambda r: r["start"])
    for i, r in enumerate(requests):
        r["first_frame"] = r["end"] <= frame
        before = [(q["end"], j) for j, q in enumerate(requests) if j != i and q["end"] <= r["start"]]
        trigger = max(before + [(origin, "start")] + ([(frame, "frame")] if frame <= r["start"] else []))
        r["trigger"], r["delay"] = trigger[1], r["start"] - trigger[0]
    return requests, origin, frame


def own_time(site):
    """The page alone on this machine: from the last byte it needs to its
    first frame, ms, in ROUNDS runs (the browser's cache and the worker
    bypassed, so that every run fetches, compiles and starts the program)."""
    server, url = serve(site)
    times = []
    try:
        for _ in range(ROUNDS):
            with page.PageSession(url + "index.html", wait_for_window=False) as s:
                draw, fetches = first_frame_fetches(s)
                times.append(draw - max(f[2] for f in fetches))
    finally:
        page.xs.stop_processes([server])
    return times


def wait_until(moment):
    while True:
        left = moment - time.time()
        if left <= 0:
            return
        time.sleep(min(left, 0.5))


class Client:
    """One pupil's computer replaying the trace (see the module's text)."""

    def __init__(self, trace, own_s, start):
        self.trace = trace
        self.own_s = own_s
        self.start = start
        self.ends = {}
        self.results = [None] * len(trace)
        self.changed = threading.Condition()
        self.idle = []
        self.idle_lock = threading.Lock()
        self.slots = threading.Semaphore(CONNECTIONS)
        self.first_frame_requests = [i for i, r in enumerate(trace) if r["first_frame"]]

    def when(self, trigger):
        """The replay's moment of a trigger, once it has happened."""
        with self.changed:
            while True:
                if trigger == "start":
                    return self.start
                if trigger == "frame":
                    if all(i in self.ends for i in self.first_frame_requests):
                        return max(self.ends[i] for i in self.first_frame_requests) + self.own_s
                elif trigger in self.ends:
                    return self.ends[trigger]
                self.changed.wait(1)

    def run(self):
        made = self.start
        fetches = []
        for i, r in enumerate(self.trace):
            made = max(self.when(r["trigger"]) + r["delay"], made)
            wait_until(made)
            fetch = threading.Thread(target=self.fetch, args=(i, r, made), daemon=True)
            fetch.start()
            fetches.append(fetch)
        for fetch in fetches:
            fetch.join(LIMIT_S)

    def fetch(self, i, r, made):
        with self.slots:
            with self.idle_lock:
                connection = self.idle.pop() if self.idle else None
            connection = connection or http.client.HTTPConnection(SERVER_ADDRESS, PORT, timeout=LIMIT_S)
            received = 0
            try:
                connection.request("GET", r["path"], headers={"Accept-Encoding": r["accept"]})
                response = connection.getresponse()
                received = len(response.read())
                if not response.will_close:
                    with self.idle_lock:
                        self.idle.append(connection)
            except (OSError, http.client.HTTPException):
                connection.close()
            end = time.time()
        self.results[i] = (made - self.start, end - self.start, received)
        with self.changed:
            self.ends[i] = end
            self.changed.notify_all()


def replay(trace_file):
    """In the client's namespace: the clients at once; their results, JSON
    on standard output."""
    with open(trace_file) as f:
        setup = json.load(f)
    start = time.time() + 1
    clients = [Client(setup["trace"], setup["own_s"], start) for _ in range(setup["pupils"])]
    threads = [threading.Thread(target=c.run, daemon=True) for c in clients]
    for t in threads:
        t.start()
    for t in threads:
        t.join(LIMIT_S)
    json.dump({"start": start, "clients": [c.results for c in clients]}, sys.stdout)


def sample_line(line, samples, stop):
    while not stop.is_set():
        samples.append((time.time(), line.sent_bytes()))
        time.sleep(0.25)


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--replay":
        replay(sys.argv[2])
        return
    if os.geteuid() != 0:
        sys.exit("class_line.py makes network namespaces: run it as root")
    args = sys.argv[1:]
    first_frames_only = "--first-frames-only" in args
    args = [a for a in args if a != "--first-frames-only"]
    replays = 1
    if "--replays" in args:
        at = args.index("--replays")
        replays = int(args[at + 1])
        del args[at:at + 2]
    site = os.path.abspath(args[0])
    pupils = int(args[1]) if len(args) > 1 else 30
    rate = args[2] if len(args) > 2 else "20mbit"
    bits_per_s = float(rate.replace("mbit", "e6").replace("kbit", "e3"))
    temp = tempfile.mkdtemp(prefix="emtest-class-line-")
    try:
        site = served_site(site, temp)
        trace, origin, frame = record(site, temp)
        own = own_time(site)
        own_s = statistics.median(own) / 1000
        first_bytes = sum(r["bytes"] for r in trace if r["first_frame"])
        all_bytes = sum(r["bytes"] for r in trace)
        limit_s = pupils * first_bytes * 8 / bits_per_s
        print(f"one page, recorded: {len(trace)} requests, {all_bytes / 1e6:.3f} MB, the last made "
              f"{trace[-1]['start'] - origin:.0f} s after navigation; before its first frame "
              f"{sum(r['first_frame'] for r in trace)} requests, {first_bytes / 1e6:.3f} MB")
        for r in trace:
            print("  %7.2f s  %-48s %9d B  %s" % (r["start"] - origin, r["path"][:48], r["bytes"],
                                                  "first frame" if r["first_frame"] else ""))
        print("the page's own time, last byte to first frame: median %.0f ms (runs: %s)"
              % (statistics.median(own), " ".join("%.0f" % t for t in own)))
        if first_frames_only:
            kept = [i for i, r in enumerate(trace) if r["first_frame"]]
            trace = [dict(trace[i], trigger=kept.index(trace[i]["trigger"]) if isinstance(trace[i]["trigger"], int)
                          else trace[i]["trigger"]) for i in kept]
        trace_file = os.path.join(temp, "trace.json")
        with open(trace_file, "w") as f:
            json.dump({"trace": trace, "own_s": own_s, "pupils": pupils}, f)

        for _ in range(replays):
            line = Line(rate)
            processes = []
            samples, stop = [], threading.Event()
            try:
                server, _ = serve(site, address=SERVER_ADDRESS, port=PORT, namespace=line.server_ns)
                processes.append(server)
                sampler = threading.Thread(target=sample_line, args=(line, samples, stop), daemon=True)
                sampler.start()
                clients = subprocess.run(["nsenter", "--net=/proc/%d/ns/net" % line.client_ns, sys.executable,
                                          os.path.abspath(__file__), "--replay", trace_file],
                                         capture_output=True, text=True, timeout=LIMIT_S + 60)
                if clients.returncode != 0:
                    sys.exit("the clients failed:\n" + clients.stderr)
                stop.set()
                sampler.join()
            finally:
                page.xs.stop_processes(processes)
                line.close()
            report(json.loads(clients.stdout), trace, samples, pupils, rate, first_bytes, limit_s, own_s)
            sys.stdout.flush()
    finally:
        shutil.rmtree(temp, ignore_errors=True)


def report(result, trace, samples, pupils, rate, first_bytes, limit_s, own_s):
    start = result["start"]
    first_frame = [i for i, r in enumerate(trace) if r["first_frame"]]
    arrivals, done, missing = [], [], 0
    for results in result["clients"]:
        if any(r is None for r in results):
            missing += 1
            continue
        arrivals.append(max(results[i][1] for i in first_frame))
        done.append(max(r[1] for r in results))
    if missing:
        print(f"{missing} of {pupils} clients did not finish within {LIMIT_S} s")
    arrivals.sort()
    last = arrivals[-1]
    on_line = [(t - start, sent) for t, sent in samples]
    base = next(sent for t, sent in on_line if t >= 0) if any(t >= 0 for t, _ in on_line) else on_line[0][1]
    before_last = max((sent for t, sent in on_line if t <= last), default=base) - base
    others = sum(r[2] for results in result["clients"] if None not in results
                 for i, r in enumerate(results) if i not in first_frame and r[1] <= last)
    total = on_line[-1][1] - base
    print(f"{pupils} pupils at once on {rate}: the line's limit for their first frames "
          f"{pupils} × {first_bytes / 1e6:.3f} MB = {limit_s:.1f} s")
    print(f"first-frame bytes arrived from {arrivals[0]:.1f} s to {last:.1f} s "
          f"(median {statistics.median(arrivals):.1f} s): the last at {last / limit_s:.2f} × the limit")
    print(f"first frames (+ the page's own {own_s * 1000:.0f} ms) from {arrivals[0] + own_s:.1f} s "
          f"to {last + own_s:.1f} s")
    print(f"over the line until the last first-frame byte: {before_last / 1e6:.1f} MB, of which "
          f"{others / 1e6:.2f} MB not for a first frame (the bodies of the pages' and workers' other fetches)")
    print(f"each pupil's fetches done (the whole site kept): {min(done):.1f} s to {max(done):.1f} s; "
          f"{total / 1e6:.1f} MB over the line in all")


if __name__ == "__main__":
    main()
