#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The time from navigation to the first frame the program draws, in headless
Chromium, for the program's page against the floor's (a window with one
picture, built with the same Qt into the same page template), in
alternating runs; what the browser fetched before that frame; what a whole
test at one level fetches; and the pages' sizes.

    first_frame.py BUILD_WEB_DIR [ROUNDS]

BUILD_WEB_DIR is ./build.sh web's folder; the floor's page is built there
first (target floor_web_page). Both sites are served by static_server.py,
which sends the precompressed files as a school's server set up as the
README says would. Each run opens the served page afresh with the browser's
cache off, so the program is fetched, compiled and started every time. The
first frame is the first WebGL draw call on the page, which the toolkit makes
when it composes the window: the time is read from the page's clock (0 at
navigation), as are the fetches (the page's resource timing, bodies as sent).
"""

import os
import statistics
import subprocess
import sys
import time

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


# Every fetch of the page so far: [url, start, end (ms on the page's clock),
# body bytes as sent, body bytes decoded], the page itself first.
FETCHES = """
[performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")]
    .map(e => [e.name, e.startTime, e.responseEnd, e.encodedBodySize, e.decodedBodySize])
"""
STATIC_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "static_server.py")


def serve(site, address="127.0.0.1", port=0, **kw):
    """static_server.py serving `site`: the process and the site's URL."""
    server = subprocess.Popen([sys.executable, STATIC_SERVER, site, address, str(port)], stdout=subprocess.PIPE,
                              start_new_session=True, **kw)
    line = server.stdout.readline().decode()
    if not line.startswith("serving "):
        server.kill()
        raise RuntimeError("the static server did not start: " + line)
    return server, line.split()[1] + "index.html"


def first_frame_fetches(session):
    """Opens the session's page again with the mark in place and the cache
    off, and waits for its first draw: its time, and the fetches that ended
    before it (as FETCHES gives them)."""
    session.send("Network.setCacheDisabled", {"cacheDisabled": True})
    # Nor the site's service worker, which would answer from its own cache.
    session.send("Network.setBypassServiceWorker", {"bypass": True})
    session.send("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_DRAW})
    session.send("Page.navigate", {"url": session.url})
    draw = session.wait_for(lambda: session.evaluate("window.__firstFrame && window.__firstFrame.draw"),
                            "the first frame", timeout=120)
    return draw, [f for f in session.evaluate(FETCHES) if f[2] and f[2] <= draw]


def first_frame_ms(session):
    """The first draw's time, and the bytes fetched before it, as sent."""
    draw, fetches = first_frame_fetches(session)
    return draw, sum(f[3] for f in fetches)


def whole_test_bytes(session):
    """Everything the page fetches through a whole test at the simple level,
    answered A throughout, up to the grade: bytes as sent. (The page's own
    fetches, not the service worker's keeping of the whole site.)"""
    xs = page.xs
    session.wait_for_screen(lambda i: None if xs.number_label_colours(i) == "-" * 10 else "not yet", "the window")
    session.click(xs.COMMAND3)
    session.click(xs.LEVEL_OPTIONS[0])
    session.click(xs.COMMAND2)
    for _ in range(10):
        session.click(xs.ANSWER_OPTIONS[0])
        session.click(xs.COMMAND2)
    session.wait_for(lambda: "-" not in xs.number_label_colours(session.screenshot()), "the end of the test")
    session.click(xs.COMMAND1)
    session.wait_for(lambda: xs.number_label_colours(session.screenshot()) == "-" * 10, "the grade")
    time.sleep(1)  # whatever the grade screen asks for
    fetches = session.evaluate(FETCHES)
    return sum(f[3] for f in fetches), len(fetches)


def sizes(site, single_file):
    """The site's files, and what a browser that takes Brotli and gzip is
    sent of each (the smallest of the file and its siblings)."""
    raw = sent = 0
    for folder, _, names in os.walk(site):
        for name in names:
            if name.endswith((".gz", ".br")):
                continue
            path = os.path.join(folder, name)
            raw += os.path.getsize(path)
            sent += min(os.path.getsize(p) for p in (path, path + ".gz", path + ".br") if os.path.exists(p))
    return raw, sent, os.path.getsize(single_file)


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    subprocess.run(["cmake", "--build", build, "--target", "floor_web_page"], check=True,
                   stdout=subprocess.DEVNULL)
    pages = {"program": (os.path.join(build, "site"), os.path.join(build, "emtest.html")),
             "floor": (os.path.join(build, "bench", "web", "floor-site"), os.path.join(build, "bench", "web", "floor.html"))}
    servers = {name: serve(site) for name, (site, _file) in pages.items()}
    times = {name: [] for name in pages}
    before = {name: [] for name in pages}
    try:
        for _ in range(rounds):
            for name in pages:
                # The page's own first load is left out: it only opens it.
                with page.PageSession(servers[name][1], wait_for_window=False) as session:
                    draw, fetched = first_frame_ms(session)
                    times[name].append(draw)
                    before[name].append(fetched)
        with page.PageSession(servers["program"][1], wait_for_window=False) as session:
            first_frame_ms(session)
            whole, requests = whole_test_bytes(session)
    finally:
        for server, _url in servers.values():
            server.kill()
            server.wait()
    for name, (site, single_file) in pages.items():
        raw, sent, single = sizes(site, single_file)
        runs = " ".join("%.0f" % t for t in times[name])
        print(f"{name}: first frame median {statistics.median(times[name]):.0f} ms (runs: {runs}); "
              f"fetched before it {statistics.median(before[name]) / 1e6:.3f} MB as sent; "
              f"site {raw / 1e6:.2f} MB, {sent / 1e6:.2f} MB as sent; single file {single / 1e6:.2f} MB")
    print(f"program: a whole test at the simple level fetches {whole / 1e6:.3f} MB as sent ({requests} requests)")
    ratio = statistics.median(times["program"]) / statistics.median(times["floor"])
    print(f"program / floor, first frame: {ratio:.2f}")


if __name__ == "__main__":
    main()
