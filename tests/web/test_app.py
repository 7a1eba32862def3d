# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The served site as a web application, in Chromium: installable by the
browser's own check (manifest with the caption as its name, the navy, the
program's icon at 192 and 512 px); its service worker keeping, until the
first test is graded, only what the page itself fetched (nothing more asked
of the server), and then the whole site, so that with the server
stopped a reload shows the window and a whole test at another level works;
and after the site is rebuilt with a change, the next visit shows the new
version, fetching from the server only its new files, whose files alone are
kept from then on.

usage: test_app.py SITE/index.html (the site of a built page; the program
beside the page's build, in its src/ folder, makes the site again)

The same visits through Debian's web servers over HTTPS are in
test_servers.py, which takes them from here (first_test_offline_and_update).
"""

import collections
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
from page import xs  # noqa: E402

sys.path.insert(0, os.path.join(xs.REPO, "tests", "e2e"))
import test_window  # noqa: E402

PAGE = os.path.abspath(sys.argv[-1])
WEB_DIR = os.path.dirname(os.path.dirname(PAGE))

# The service worker's caches and what each holds.
CACHES = """(async () => {
    const out = {};
    for (const name of await caches.keys())
        out[name] = (await (await caches.open(name)).keys()).map(r => new URL(r.url).pathname.slice(%d)).sort();
    return out;
})()"""
READY = "navigator.serviceWorker.ready.then(r => !!(r.active && navigator.serviceWorker.controller))"
# Named by their content (the oracle of test_site.py, kept apart from the
# site's own code on purpose).
NAMED = re.compile(r"\.[0-9a-f]{16}\.[a-z0-9]+$")
# A request line in a server's log.
REQUEST = re.compile(r'"GET (\S+) HTTP/[0-9.]+"')


class Server:
    """python3 -m http.server on a folder, at the same port each start, its
    log kept. The interface test_servers.py's servers share: `folder`,
    `url`, start(), stop(), requests()."""

    def __init__(self, folder, log):
        self.folder = folder
        self.log = log
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        self.url = "http://127.0.0.1:%d/" % self.port
        self.process = None
        self.seen = 0

    def start(self):
        with open(self.log, "a") as log:
            self.process = subprocess.Popen([page.PYTHON, "-m", "http.server", "--bind", "127.0.0.1",
                                             "--directory", self.folder, str(self.port)],
                                            stdout=subprocess.PIPE, stderr=log, start_new_session=True)
        self.process.stdout.readline()  # "Serving HTTP on ..."

    def stop(self):
        if self.process:
            xs.stop_processes([self.process])
            self.process = None

    def requests(self):
        """The paths in the site asked for since the last call, as the
        server's log has them."""
        return new_requests(self, self.log, "/")


def new_requests(server, log, prefix):
    """The requests in `log` after the first `server.seen`, as paths in the
    site at `prefix`."""
    with open(log, errors="replace") as f:
        paths = [m[1].split("?")[0] for m in map(REQUEST.search, f) if m]
    fresh, server.seen = paths[server.seen:], len(paths)
    return [p[len(prefix):] for p in fresh if p.startswith(prefix)]


def make_site(source, build, site, single):
    """tools/web/make_page.py, as the build runs it, from `source` and the
    program in `build`; without Brotli, whose precompressed files take
    minutes over the program (the site's own .br stay where the files keep
    their names)."""
    subprocess.run([page.PYTHON, os.path.join(source, "tools", "web", "make_page.py"), source,
                    build, site, single], check=True, env=dict(os.environ, PATH=""))


def rebuild_with_a_change(temp, program, site):
    """The site made again into `site` from a copy of the source and of the
    program built in `program`, the page and the program's code changed: a new page, and a
    content-named file under a new name beside the others' old ones."""
    source, build = os.path.join(temp, "source"), os.path.join(temp, "build")
    for part in ("packaging/web", "src/web", "src/window", "content/pictures", "tools"):
        shutil.copytree(os.path.join(xs.REPO, part), os.path.join(source, part))
    os.makedirs(build)
    for name in ("emtest.js", "emtest.wasm"):
        shutil.copy(os.path.join(program, name), build)
    with open(os.path.join(build, "emtest.js"), "a") as f:
        f.write("\n// the second version\n")
    template = os.path.join(source, "packaging", "web", "page.html")
    with open(template, encoding="utf-8") as f:
        text = f.read()
    with open(template, "w", encoding="utf-8") as f:
        f.write(text.replace("<head>", "<head>\n<!-- the second version -->", 1))
    make_site(source, build, site, os.path.join(temp, "emtest.html"))


def listed(site):
    with open(os.path.join(site, "files.json")) as f:
        return json.load(f)


def first_test_offline_and_update(case, server, url, program, temp, **options):
    """The visits of this test, for `case` (a TestCase), through `server`
    (Server's interface) at `url`, the site made again from the program
    built in `program`, with `options` for the page session."""
    server.start()
    prefix = len(url.split("/", 3)[3]) + 1  # the site's folder in the caches' paths
    first_files = listed(server.folder)
    with page.PageSession(url, **options) as s:
        # With no network the worker asks the server for the page first,
        # and that request fails: the page is then the kept one.
        seen = s.devtools.on_event
        s.devtools.on_event = lambda message: None if (
            message["method"] == "Network.loadingFailed" and message["params"].get("type") == "Document"
            and server.process is None) else seen(message)
        # The page registers its worker once the window is shown.
        s.wait_for(lambda: s.evaluate(READY), "the service worker in control of the page", timeout=60)
        assert_installable(case, s)

        # Until a test is graded, the worker asks the server for nothing
        # the page did not, once, and keeps nothing else: checked now and
        # as "оценка" is pressed.
        asked = collections.Counter()

        def only_what_the_page_fetched(when):
            page_files = {u.split("?")[0][len(url):] for u in s.requests if u.startswith(url)}
            asked.update(p for p in server.requests() if NAMED.search(p))
            case.assertLessEqual(set(asked), page_files, "fetched by the worker " + when)
            case.assertEqual([p for p, n in asked.items() if n > 1], [], "fetched twice " + when)
            held = set(next(iter(caches(s, prefix).values())))
            case.assertLessEqual({p for p in held if NAMED.search(p)}, page_files, "kept " + when)
            return held
        held = only_what_the_page_fetched("before a test")
        hard = {p for p in first_files for n in xs.QUESTION_PICTURES["hard"] if p.startswith("pictures/Image%02d." % n)}
        case.assertEqual(len(hard), 10)
        case.assertFalse(hard & held, "a picture of another level kept before any test")

        # By the end of the first test, the whole site.
        plain_click = s.click

        def click(where):
            if where == xs.COMMAND1:  # "оценка", the test's only press of it
                only_what_the_page_fetched("before the grade")
            plain_click(where)
        s.click = click
        test_window.WholeTests().take_test(s, "simple", xs.KEYS["simple"])
        s.click = plain_click
        first = kept(s, prefix, first_files)

        # No network: the server stopped, the browser's own cache off; a
        # test at a level whose pictures the page never asked for.
        server.stop()
        s.send("Network.setCacheDisabled", {"cacheDisabled": True})
        reload(s)
        test_window.WholeTests().take_test(s, "hard", "".join(xs.wrong_letter(k) for k in xs.KEYS["hard"]))
        s.send("Network.setCacheDisabled", {"cacheDisabled": False})

        # The site made again with a change, served again: the next visit
        # shows it, and of the content-named files only the new one is
        # asked of the server, once.
        rebuild_with_a_change(temp, program, server.folder)
        second_files = listed(server.folder)
        new = set(second_files) - set(first_files)
        case.assertEqual(len([p for p in new if NAMED.search(p)]), 1, new)
        server.requests()  # those of the first visit
        server.start()
        navigate(s, url)
        case.assertIn("the second version", s.evaluate("document.documentElement.outerHTML"))
        second = kept(s, prefix, second_files)
        case.assertNotEqual(second, first)
        asked = collections.Counter(p for p in server.requests() if NAMED.search(p))
        case.assertEqual(asked, collections.Counter(p for p in new if NAMED.search(p)))
        # And that is what a reload with no network shows.
        server.stop()
        s.send("Network.setCacheDisabled", {"cacheDisabled": True})
        reload(s)
        case.assertIn("the second version", s.evaluate("document.documentElement.outerHTML"))
        s.click(xs.COMMAND3)
        s.wait_for_screen(test_window.expect(1, "-" * 10, test_window.TEST_BUTTONS), "level choice")


class WebApplication(unittest.TestCase):
    def test_installable_kept_by_the_first_test_and_updated_at_the_next_visit(self):
        temp = tempfile.mkdtemp(prefix="emtest-app-")
        server = Server(os.path.join(temp, "site"), os.path.join(temp, "server.log"))
        try:
            shutil.copytree(os.path.dirname(PAGE), server.folder)
            first_test_offline_and_update(self, server, server.url, os.path.join(WEB_DIR, "src"), temp)
        finally:
            server.stop()
            shutil.rmtree(temp, ignore_errors=True)


def caches(s, prefix):
    return s.evaluate(CACHES % prefix)


def kept(s, prefix, files):
    """Once the worker has kept the site: its one cache, holding every file
    the site lists (`files`) but the worker itself and the list."""
    expected = sorted(set(files) - {"sw.js", "files.json"})
    return s.wait_for(lambda: (lambda k: k if list(k.values()) == [expected] else None)(caches(s, prefix)),
                      "the site's files kept by its service worker", timeout=60)


def assert_installable(case, s):
    case.assertEqual(s.send("Page.getInstallabilityErrors")["installabilityErrors"], [])
    manifest = json.loads(s.send("Page.getAppManifest")["data"])
    case.assertEqual(manifest["name"], xs.CAPTION)
    case.assertEqual(manifest["display"], "standalone")
    navy = "#%02x%02x%02x" % xs.NAVY_BACK
    case.assertEqual((manifest["theme_color"], manifest["background_color"]), (navy, navy))
    # The icons are PNGs of the sizes they claim, of the program's icon.
    sizes = {}
    for icon in manifest["icons"]:
        header = s.evaluate("fetch(%s).then(r => r.arrayBuffer()).then(b => Array.from(new Uint8Array(b, 0, 24)))"
                            % json.dumps(icon["src"]))
        case.assertEqual(bytes(header[:8]), b"\x89PNG\r\n\x1a\n")
        width, height = int.from_bytes(bytes(header[16:20]), "big"), int.from_bytes(bytes(header[20:24]), "big")
        case.assertEqual(icon["sizes"], "%dx%d" % (width, height))
        sizes[width] = icon["src"]
    case.assertLessEqual({192, 512}, set(sizes))


def navigate(s, url):
    anew(s, "Page.navigate", {"url": url})


def reload(s):
    anew(s, "Page.reload", {"ignoreCache": True})


def anew(s, method, params):
    """`method` loads a page; returns once the new one shows the window."""
    s.evaluate("window.emtestBefore = true")

    def gone():
        try:
            return not s.evaluate("window.emtestBefore === true")
        except page.ProtocolError:
            return False  # between the two pages
    s.send(method, params)
    s.wait_for(gone, "the new page", timeout=60)
    s._after_navigation()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-1], verbosity=2)
