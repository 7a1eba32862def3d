# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The served site as a web application, in Chromium: installable by the
browser's own check (manifest with the caption as its name, the navy, the
program's icon at 192 and 512 px), kept by its service worker after one
visit so that with the server stopped a reload shows the window and a whole
test works, and after the site is rebuilt with a change, the next visit
shows the new version, whose files alone are kept from then on.

usage: test_app.py SITE/index.html (the site of a built page; the program
beside the page's build, in its src/ folder, makes the site again)
"""

import json
import os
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
        out[name] = (await (await caches.open(name)).keys()).map(r => new URL(r.url).pathname.slice(1)).sort();
    return out;
})()"""
READY = "navigator.serviceWorker.ready.then(r => !!(r.active && navigator.serviceWorker.controller))"


class Server:
    """python3 -m http.server on a folder, at the same port each start."""

    def __init__(self, folder):
        self.folder = folder
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        self.process = None

    def start(self):
        self.process = subprocess.Popen([page.PYTHON, "-m", "http.server", "--bind", "127.0.0.1",
                                         "--directory", self.folder, str(self.port)],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        self.process.stdout.readline()  # "Serving HTTP on ..."

    def stop(self):
        if self.process:
            xs.stop_processes([self.process])
            self.process = None


def make_site(source, site, single):
    """tools/web/make_page.py, as the build runs it, from `source`; without
    Brotli, whose precompressed files nothing here reads and which takes
    minutes over the program."""
    subprocess.run([page.PYTHON, os.path.join(source, "tools", "web", "make_page.py"), source,
                    os.path.join(WEB_DIR, "src"), site, single], check=True, env=dict(os.environ, PATH=""))


class WebApplication(unittest.TestCase):
    def test_installable_offline_and_updated_at_the_next_visit(self):
        temp = tempfile.mkdtemp(prefix="emtest-app-")
        server = Server(os.path.join(temp, "site"))
        try:
            shutil.copytree(os.path.dirname(PAGE), server.folder)
            server.start()
            url = "http://127.0.0.1:%d/" % server.port
            with page.PageSession(url) as s:
                # With no network the worker asks the server for the page
                # first, and that request fails: the page is then the kept one.
                seen = s.devtools.on_event
                s.devtools.on_event = lambda message: None if (
                    message["method"] == "Network.loadingFailed" and message["params"].get("type") == "Document"
                    and server.process is None) else seen(message)
                # The page registers its worker once the window is shown.
                s.wait_for(lambda: s.evaluate(READY), "the service worker in control of the page", timeout=60)
                self.assert_installable(s)
                first = self.kept(s)

                # No network: the server stopped, the browser's own cache off.
                server.stop()
                s.send("Network.setCacheDisabled", {"cacheDisabled": True})
                self.reload(s)
                test_window.WholeTests().take_test(s, "medium", xs.KEYS["medium"][:6] + "----")
                s.send("Network.setCacheDisabled", {"cacheDisabled": False})

                # The site made again with a change, served again.
                source = os.path.join(temp, "source")
                for part in ("packaging/web", "src/web", "src/window", "content/pictures", "tools"):
                    shutil.copytree(os.path.join(xs.REPO, part), os.path.join(source, part))
                template = os.path.join(source, "packaging", "web", "page.html")
                with open(template, encoding="utf-8") as f:
                    text = f.read()
                with open(template, "w", encoding="utf-8") as f:
                    f.write(text.replace("<head>", "<head>\n<!-- the second version -->", 1))
                make_site(source, server.folder, os.path.join(temp, "emtest.html"))
                server.start()
                self.navigate(s, url)
                self.assertIn("the second version", s.evaluate("document.documentElement.outerHTML"))
                second = s.wait_for(lambda: (lambda k: k if len(k) == 1 and k != first else None)(self.caches(s)),
                                    "the new version's cache alone", timeout=90)
                self.assertNotEqual(second, first)
                # And that is what a reload with no network shows.
                server.stop()
                s.send("Network.setCacheDisabled", {"cacheDisabled": True})
                self.reload(s)
                self.assertIn("the second version", s.evaluate("document.documentElement.outerHTML"))
                s.click(xs.COMMAND3)
                s.wait_for_screen(test_window.expect(1, "-" * 10, test_window.TEST_BUTTONS), "level choice")
        finally:
            server.stop()
            shutil.rmtree(temp, ignore_errors=True)

    def caches(self, s):
        return s.evaluate(CACHES)

    def kept(self, s):
        """Once the worker has kept the site: its one cache, holding every
        file the site lists but the worker itself."""
        listed = json.loads(s.evaluate("fetch('files.json').then(r => r.text())"))
        expected = sorted(set(listed) - {"sw.js", "files.json"})
        return s.wait_for(lambda: (lambda k: k if list(k.values()) == [expected] else None)(self.caches(s)),
                          "the site's files kept by its service worker", timeout=60)

    def assert_installable(self, s):
        self.assertEqual(s.send("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = json.loads(s.send("Page.getAppManifest")["data"])
        self.assertEqual(manifest["name"], xs.CAPTION)
        self.assertEqual(manifest["display"], "standalone")
        navy = "#%02x%02x%02x" % xs.NAVY_BACK
        self.assertEqual((manifest["theme_color"], manifest["background_color"]), (navy, navy))
        # The icons are PNGs of the sizes they claim, of the program's icon.
        sizes = {}
        for icon in manifest["icons"]:
            header = s.evaluate("fetch(%s).then(r => r.arrayBuffer()).then(b => Array.from(new Uint8Array(b, 0, 24)))"
                                % json.dumps(icon["src"]))
            self.assertEqual(bytes(header[:8]), b"\x89PNG\r\n\x1a\n")
            width, height = int.from_bytes(bytes(header[16:20]), "big"), int.from_bytes(bytes(header[20:24]), "big")
            self.assertEqual(icon["sizes"], "%dx%d" % (width, height))
            sizes[width] = icon["src"]
        self.assertLessEqual({192, 512}, set(sizes))

    def navigate(self, s, url):
        self.anew(s, "Page.navigate", {"url": url})

    def reload(self, s):
        self.anew(s, "Page.reload", {"ignoreCache": True})

    def anew(self, s, method, params):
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
