#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The time from navigation to the first frame the program draws, in headless
Chromium, for the program's page against the floor's (a window with one
picture, built with the same Qt into the same page template), in
alternating runs; and the pages' sizes.

    first_frame.py BUILD_WEB_DIR [ROUNDS]

BUILD_WEB_DIR is ./build.sh web's folder; the floor's page is built there
first (target floor_web_page). Each run opens the served page afresh with
the browser's cache off, so the program is fetched, compiled and started
every time. The first frame is the first WebGL draw call on the page, which
the toolkit makes when it composes the window: the time is read from the
page's clock (0 at navigation).
"""

import gzip
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "tests", "web"))
import page  # noqa: E402

# Marks the first draw call of any WebGL context in the page.
FIRST_DRAW = """
(() => {
    const marks = window.__firstFrame = {};
    for (const kind of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
        if (!kind) continue;
        for (const name of ["drawArrays", "drawElements"]) {
            const draw = kind.prototype[name];
            kind.prototype[name] = function (...args) {
                if (marks.draw === undefined) marks.draw = performance.now();
                return draw.apply(this, args);
            };
        }
    }
})();
"""


def first_frame_ms(session):
    """Opens the session's page again with the mark in place and the cache
    off, and waits for its first draw."""
    session.send("Network.setCacheDisabled", {"cacheDisabled": True})
    session.send("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_DRAW})
    session.send("Page.navigate", {"url": session.url})
    return session.wait_for(lambda: session.evaluate("window.__firstFrame && window.__firstFrame.draw"),
                            "the first frame", timeout=120)


def sizes(site, single_file):
    def gz(path):
        with open(path, "rb") as f:
            return len(gzip.compress(f.read(), 9))
    names = sorted(os.listdir(site))
    raw = sum(os.path.getsize(os.path.join(site, n)) for n in names)
    packed = sum(gz(os.path.join(site, n)) for n in names)
    return raw, packed, os.path.getsize(single_file)


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    subprocess.run(["cmake", "--build", build, "--target", "floor_web_page"], check=True,
                   stdout=subprocess.DEVNULL)
    pages = {"program": (os.path.join(build, "site"), os.path.join(build, "emtest.html")),
             "floor": (os.path.join(build, "bench", "web", "floor-site"), os.path.join(build, "bench", "web", "floor.html"))}
    times = {name: [] for name in pages}
    for _ in range(rounds):
        for name, (site, _file) in pages.items():
            # The page's own first load is left out: it starts the server.
            with page.PageSession(os.path.join(site, "index.html"), wait_for_window=False) as session:
                times[name].append(first_frame_ms(session))
    for name, (site, single_file) in pages.items():
        raw, packed, single = sizes(site, single_file)
        runs = " ".join("%.0f" % t for t in times[name])
        print(f"{name}: first frame median {statistics.median(times[name]):.0f} ms (runs: {runs}); "
              f"site {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzip; single file {single / 1e6:.2f} MB")
    ratio = statistics.median(times["program"]) / statistics.median(times["floor"])
    print(f"program / floor, first frame: {ratio:.2f}")


if __name__ == "__main__":
    main()
