#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""A class opens the page at the start of a lesson: PUPILS pages opened at
once from one static server whose line gives RATE, until the last of them
shows its first frame.

    class_start.py SITE_DIR [PUPILS [RATE]]        (as root; default 30, 20mbit)

The server (static_server.py, precompressed files as the README asks) runs in
a network namespace of its own, its link to a second namespace, where the
browser runs, limited to RATE by tc (a token bucket on the server's side).
Nothing else is reachable from either: the two namespaces' own addresses
and their loopbacks. One headless Chromium opens the pages, each in a browser
context of its own (its own cache, its own connections to the server, as on
a pupil's own computer); the pages are opened together and the time taken
from then to each page's first frame (its first WebGL draw call). The
machine's cores are shared by all the pages, as a school's line is.

A site without precompressed files (an earlier build) is served from a copy
with a .gz beside each file but the JPEGs, as a server compressing on the fly
would send it. Everything stops after 15 minutes at most.
"""

import gzip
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
from first_frame import FIRST_DRAW, STATIC_SERVER  # noqa: E402

LIMIT_S = 900
SERVER_ADDRESS, CLIENT_ADDRESS = "10.213.0.1", "10.213.0.2"
PORT = 8080


def run(*argv, namespace=None):
    if namespace:
        argv = ("nsenter", "--net=/proc/%d/ns/net" % namespace) + argv
    subprocess.run(argv, check=True)


def served_site(site, temp):
    """The site, or a copy of it with .gz files where it has none."""
    if any(n.endswith(".gz") for n in os.listdir(site)):
        return site
    copy = os.path.join(temp, "site")
    shutil.copytree(site, copy)
    for folder, _, names in os.walk(copy):
        for name in names:
            if not name.endswith(".jpg"):
                with open(os.path.join(folder, name), "rb") as f:
                    data = f.read()
                with open(os.path.join(folder, name + ".gz"), "wb") as f:
                    f.write(gzip.compress(data, 9, mtime=0))
    return copy


class Line:
    """Two network namespaces joined by a veth pair, the server's side
    limited to `rate`."""

    def __init__(self, rate):
        self.holders = [subprocess.Popen(["unshare", "--net", "sleep", str(LIMIT_S + 60)]) for _ in range(2)]
        time.sleep(0.2)
        self.server_ns, self.client_ns = (p.pid for p in self.holders)
        suffix = str(os.getpid() % 10000)
        server_if, client_if = "emts" + suffix, "emtc" + suffix
        run("ip", "link", "add", server_if, "netns", str(self.server_ns), "type", "veth",
            "peer", "name", client_if, "netns", str(self.client_ns))
        for ns, interface, address in ((self.server_ns, server_if, SERVER_ADDRESS),
                                       (self.client_ns, client_if, CLIENT_ADDRESS)):
            run("ip", "link", "set", "lo", "up", namespace=ns)
            run("ip", "addr", "add", address + "/30", "dev", interface, namespace=ns)
            run("ip", "link", "set", interface, "up", namespace=ns)
        run("tc", "qdisc", "add", "dev", server_if, "root", "tbf", "rate", rate, "burst", "64kb",
            "latency", "100ms", namespace=self.server_ns)
        self.server_if = server_if

    def sent_bytes(self):
        out = subprocess.run(["nsenter", "--net=/proc/%d/ns/net" % self.server_ns, "tc", "-s", "qdisc", "show",
                              "dev", self.server_if], capture_output=True, text=True, check=True).stdout
        return int(out.split("Sent ")[1].split()[0])

    def close(self):
        for p in self.holders:
            p.kill()
            p.wait()


def main():
    if os.geteuid() != 0:
        sys.exit("class_start.py makes network namespaces: run it as root")
    site = os.path.abspath(sys.argv[1])
    pupils = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    rate = sys.argv[3] if len(sys.argv) > 3 else "20mbit"
    temp = tempfile.mkdtemp(prefix="emtest-class-")
    line = Line(rate)
    processes = []
    try:
        server = subprocess.Popen(["nsenter", "--net=/proc/%d/ns/net" % line.server_ns, sys.executable,
                                   STATIC_SERVER, served_site(site, temp), SERVER_ADDRESS, str(PORT)],
                                  stdout=subprocess.PIPE, start_new_session=True)
        processes.append(server)
        server.stdout.readline()
        url = "http://%s:%d/index.html" % (SERVER_ADDRESS, PORT)

        to_r, to_w = os.pipe()
        from_r, from_w = os.pipe()
        flags = ["--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + os.path.join(temp, "profile"),
                 "--window-size=1280,1024", "--force-device-scale-factor=1", "--no-first-run",
                 "--no-default-browser-check", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-extensions", "--mute-audio", "--no-sandbox",
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                 "--disable-backgrounding-occluded-windows"]
        browser = subprocess.Popen(["nsenter", "--net=/proc/%d/ns/net" % line.client_ns, "/bin/sh", "-c",
                                    'exec "$0" "$@" 3<&%d 4>&%d' % (to_r, from_w), page.CHROMIUM] + flags
                                   + ["about:blank"], pass_fds=(to_r, from_w), stdout=subprocess.DEVNULL,
                                   stderr=open(os.path.join(temp, "browser.log"), "w"), start_new_session=True)
        processes.append(browser)
        os.close(to_r)
        os.close(from_w)
        devtools = page.DevTools(to_w, from_r, lambda message: None)
        tabs = []
        for _ in range(pupils):
            context = devtools.send("Target.createBrowserContext")["browserContextId"]
            target = devtools.send("Target.createTarget", {"url": "about:blank", "browserContextId": context,
                                                           "newWindow": True})["targetId"]
            session = devtools.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
            for method, params in (("Page.enable", {}), ("Network.enable", {}),
                                   ("Network.setCacheDisabled", {"cacheDisabled": True}),
                                   ("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_DRAW})):
                devtools.send(method, params, session)
            tabs.append(session)

        sent_before = line.sent_bytes()
        start = time.time()
        openers = [threading.Thread(target=devtools.send, args=("Page.navigate", {"url": url}, s, LIMIT_S))
                   for s in tabs]
        for t in openers:
            t.start()
        frames = {}
        deadline = time.monotonic() + LIMIT_S
        while len(frames) < pupils and time.monotonic() < deadline:
            time.sleep(0.5)
            for session in tabs:
                if session in frames:
                    continue
                try:
                    reply = devtools.send("Runtime.evaluate", {
                        "expression": "window.__firstFrame && window.__firstFrame.draw "
                                      "&& performance.timeOrigin + window.__firstFrame.draw",
                        "returnByValue": True}, session, timeout=30)
                except page.ProtocolError:
                    continue
                value = reply.get("result", {}).get("value")
                if value:
                    frames[session] = value / 1000 - start
        sent = line.sent_bytes() - sent_before
        times = sorted(frames.values())
        if len(times) < pupils:
            print(f"{pupils} pages, {rate}: only {len(times)} showed their first frame within {LIMIT_S} s")
        print(f"{pupils} pages opened at once, the server's line at {rate}: the first frames from "
              f"{times[0]:.1f} s to {times[-1]:.1f} s (median {statistics.median(times):.1f} s); "
              f"{sent / 1e6:.1f} MB sent over the line meanwhile")
        print("each: " + " ".join("%.1f" % t for t in times))
        try:
            devtools.send("Browser.close", timeout=10)
        except page.ProtocolError:
            pass
    finally:
        page.xs.stop_processes(processes)
        line.close()
        shutil.rmtree(temp, ignore_errors=True)


if __name__ == "__main__":
    main()
