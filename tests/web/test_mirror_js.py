# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The page's copy of the program's accessibility tree (src/web/mirror.js)
in Debian's Chromium, without the program: fed with the snapshots that the
offscreen test wrote at each step of a whole test, it must show the browser's
accessibility tree the same controls with their roles, names, descriptions
and states, lie over the canvas where the controls are drawn, let the mouse
and Tab through to the canvas, point the canvas at the focused control, say
what changed, and send a press of an element to the program.

Usage: test_mirror_js.py SNAPSHOT_FOLDER
"""

import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from page import CHROMIUM, DevTools, describe_exception  # noqa: E402

FIXTURE = os.path.join(HERE, "mirror_fixture.html")
SCALE = 1.25  # the fixture's canvas is drawn at 1.25 times the window's size

# The browser's role for each of the snapshot's.
ROLES = {"region": "region", "group": "group", "radiogroup": "radiogroup", "radio": "radio",
         "button": "button", "img": "image", "text": "StaticText"}


def load_snapshots(folder):
    steps = []
    for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        steps.append((os.path.basename(path)[3:-5], text, json.loads(text)["nodes"]))
    if not steps:
        raise SystemExit("no snapshots in " + folder)
    return steps


def prop(ax, name):
    for p in ax.get("properties", []):
        if p["name"] == name:
            return p["value"]
    return None


def value(ax, key):
    return (ax.get(key) or {}).get("value", "")


def words(text):
    """A text as a screen reader says it: the browser's name and description
    computation folds runs of spaces, and spaces are not heard anyway."""
    return " ".join(text.split())


class Fixture:
    """Headless Chromium with the fixture page, driven through the DevTools
    protocol over a pipe."""

    def __init__(self):
        self.temp = tempfile.mkdtemp(prefix="emtest-mirror-")
        self.log = open(os.path.join(self.temp, "browser.log"), "w")
        to_r, to_w = os.pipe()
        from_r, from_w = os.pipe()
        flags = ["--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + os.path.join(self.temp, "profile"),
                 "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-extensions", "--lang=ru",
                 "--window-size=1280,1024", "--force-device-scale-factor=1"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        # The pipe is the browser's descriptors 3 (commands in) and 4 (out).
        self.browser = subprocess.Popen(
            ["/bin/sh", "-c", 'exec "$0" "$@" 3<&%d 4>&%d' % (to_r, from_w), CHROMIUM] + flags + ["about:blank"],
            pass_fds=(to_r, from_w), start_new_session=True, stdout=subprocess.DEVNULL,
            stderr=self.log)
        os.close(to_r)
        os.close(from_w)
        self.pipe = (to_w, from_r)
        self.errors = []
        self.devtools = DevTools(to_w, from_r, self.on_event)
        target = next(t for t in self.devtools.send("Target.getTargets")["targetInfos"] if t["type"] == "page")
        self.session = self.devtools.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})["sessionId"]
        for domain in ("Runtime", "Page", "Accessibility"):
            self.send(domain + ".enable")
        self.send("Page.navigate", {"url": "file://" + FIXTURE})
        for _ in range(600):
            if self.evaluate("document.readyState") == "complete" and self.evaluate("typeof mirror") == "object":
                break
            time.sleep(0.05)
        else:
            raise AssertionError("the fixture did not load")

    def on_event(self, message):
        if message["method"] == "Runtime.exceptionThrown":
            self.errors.append(describe_exception(message["params"]["exceptionDetails"]))

    def send(self, method, params=None):
        return self.devtools.send(method, params, self.session)

    def evaluate(self, expression):
        reply = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in reply:
            raise AssertionError(f"{expression[:80]}: {describe_exception(reply['exceptionDetails'])}")
        if self.errors:
            raise AssertionError("the page: " + "; ".join(self.errors))
        return reply["result"].get("value")

    def stop(self):
        self.browser.terminate()
        self.browser.wait(10)
        self.devtools.reader.join(5)
        for fd in self.pipe:
            os.close(fd)
        self.log.close()
        shutil.rmtree(self.temp, ignore_errors=True)


class Mirror(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.steps = load_snapshots(SNAPSHOTS)
        cls.page = Fixture()

    @classmethod
    def tearDownClass(cls):
        cls.page.stop()

    def step(self, name):
        return next(s for s in self.steps if s[0] == name)

    def feed(self, text):
        self.page.evaluate("mirror.update(%s)" % json.dumps(text))

    def js(self, expression):
        return self.page.evaluate(expression)

    # -- the browser's accessibility tree ------------------------------------

    def tree(self):
        nodes = self.page.send("Accessibility.getFullAXTree")["nodes"]
        return {n["nodeId"]: n for n in nodes}

    def read(self, tree, ax):
        """What a screen reader meets under `ax`, in order: (role, name,
        description, checked, disabled) of each element that is not
        ignored; text as ("StaticText", text)."""
        out = []
        for child in ax.get("childIds", []):
            c = tree[child]
            role = value(c, "role")
            if c.get("ignored") or (role == "generic" and not value(c, "name")):
                out += self.read(tree, c)
            elif role == "StaticText":
                out.append((role, words(value(c, "name"))))
            else:
                checked = prop(c, "checked")
                out.append((role, words(value(c, "name")), words(value(c, "description")),
                            checked and checked["value"], bool(prop(c, "disabled") and prop(c, "disabled")["value"])))
                out += self.read(tree, c)
        return out

    def expected(self, nodes):
        """The same, as the snapshot says it: shown nodes only."""
        by_id = {n["id"]: n for n in nodes}
        out = []

        def visit(node):
            if node.get("hidden"):
                return
            if node["role"] == "text":
                if node.get("name"):
                    out.append(("StaticText", words(node["name"])))
            else:
                parts = ([node["description"]] if node.get("description") else []) + \
                    [by_id[i].get("name", "") for i in node.get("describedBy", [])]
                description = words(" ".join(parts))
                checked = None if "checked" not in node else ("true" if node["checked"] else "false")
                out.append((ROLES[node["role"]], words(node.get("name", "")), description, checked,
                            bool(node.get("disabled"))))
            for child in nodes:
                if child.get("parent") == node["id"]:
                    visit(child)

        root = nodes[0]
        for child in nodes:
            if child.get("parent") == root["id"]:
                visit(child)
        return out

    def region(self, tree, name):
        found = [n for n in tree.values() if value(n, "role") == "region" and value(n, "name") == name]
        self.assertEqual(len(found), 1, name)
        return found[0]

    # -- the tests -------------------------------------------------------------

    def test_a_every_step_of_a_whole_test(self):
        """At every step the browser reads exactly the controls on screen,
        as the program's own tree has them, with the focused one as the
        canvas's active descendant; the elements stay the same ones."""
        self.js("window.kept = null")
        for name, text, nodes in self.steps:
            with self.subTest(step=name):
                self.feed(text)
                tree = self.tree()
                self.assertEqual(self.read(tree, self.region(tree, nodes[0]["name"])), self.expected(nodes))
                canvas = [n for n in tree.values() if value(n, "role") == "application"]
                self.assertEqual([value(n, "name") for n in canvas], [nodes[0]["name"]])
                focused = [n for n in nodes if n.get("focused") and not n.get("hidden")]
                active = prop(canvas[0], "activedescendant")
                if focused:
                    target = [n for n in tree.values()
                              if n.get("backendDOMNodeId") == active["relatedNodes"][0]["backendDOMNodeId"]]
                    self.assertEqual(value(target[0], "name"), focused[0]["name"])
                else:
                    self.assertIsNone(active)
                # A screen reader's place survives the update.
                self.assertTrue(self.js("""(() => {
                    const now = document.getElementById('emtest-Command2');
                    const same = window.kept === null || window.kept === now;
                    window.kept = now;
                    return same;
                })()"""))

    def test_b_over_the_canvas_where_drawn(self):
        """Each element lies over its control's place on the canvas, and the
        mouse goes through it to the canvas."""
        _, text, nodes = self.step("question-1")
        self.feed(text)
        canvas = self.js("(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.top]; })()")
        boxes = self.js("""Object.fromEntries([...document.querySelectorAll('[data-id]')]
            .filter(e => !e.closest('[hidden]'))
            .map(e => { const r = e.getBoundingClientRect(); return [e.dataset.id, [r.left, r.top, r.width, r.height]]; }))""")
        shown = [n for n in nodes[1:] if not n.get("hidden")]
        self.assertEqual(sorted(boxes), sorted(n["id"] for n in shown))
        for n in shown:
            want = [canvas[0] + SCALE * n["x"], canvas[1] + SCALE * n["y"], SCALE * n["w"], SCALE * n["h"]]
            for got, expected in zip(boxes[n["id"]], want):
                self.assertAlmostEqual(got, expected, delta=0.01, msg=n["id"])
        enter = next(n for n in shown if n.get("name") == "ввод")
        x, y = canvas[0] + SCALE * (enter["x"] + enter["w"] / 2), canvas[1] + SCALE * (enter["y"] + enter["h"] / 2)
        self.assertTrue(self.js(f"document.elementFromPoint({x}, {y}) === canvas"))
        self.js("pressed.length = 0; canvasClicks.length = 0")
        for kind in ("mousePressed", "mouseReleased"):
            self.page.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
        self.assertEqual(len(self.js("canvasClicks")), 1)
        self.assertEqual(self.js("pressed"), [])

    def test_c_pressing_an_element(self):
        """A click, Enter or Space on a button or option sends its id; other
        elements send nothing; Tab goes back to the canvas."""
        _, text, nodes = self.step("question-1")
        self.feed(text)
        option = next(n for n in nodes if n.get("name") == "B" and n["role"] == "radio")
        enter = next(n for n in nodes if n.get("name") == "ввод")
        self.js("pressed.length = 0")
        self.js(f"document.getElementById('emtest-{enter['id']}').click()")
        self.js(f"document.getElementById('emtest-Label1').click()")
        self.js(f"document.getElementById('emtest-{option['id']}').focus()")
        for key, code, number in (("Enter", "Enter", 13), (" ", "Space", 32)):
            self.page.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": key, "code": code,
                                                      "windowsVirtualKeyCode": number})
            self.page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                                      "windowsVirtualKeyCode": number})
        self.assertEqual(self.js("pressed"), [enter["id"], option["id"], option["id"]])
        self.page.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Tab", "code": "Tab",
                                                  "windowsVirtualKeyCode": 9})
        self.assertEqual(self.js("document.activeElement.id"), "canvas")

    def test_d_tab_passes_the_copy_by(self):
        """None of the copy's elements is in the page's Tab order: Tab from
        the canvas (where the program did not take it) goes past them."""
        self.feed(self.step("question-1")[1])
        self.js("canvas.focus()")
        self.page.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Tab", "code": "Tab",
                                                  "windowsVirtualKeyCode": 9})
        self.assertEqual(self.js("document.activeElement.id"), "after")
        self.assertEqual(self.js("[...document.querySelectorAll('[data-id]')].filter(e => e.tabIndex >= 0).length"), 0)

    def test_e_what_is_said(self):
        """A polite status says what a step changed: the question, the
        verdict on the one before, the picture brought into view; not the
        answers, nor an emptied question."""
        said = {}
        self.feed(self.step("welcome")[1])
        self.js("mirror.status.textContent = ''")
        for name, text, nodes in self.steps:
            self.feed(text)
            said[name] = self.js("mirror.status.textContent")
            self.js("mirror.status.textContent = ''")
        by_step = {name: {n["id"]: n for n in nodes} for name, _, nodes in self.steps}
        first = by_step["question-1"]
        self.assertIn(first["Label1"]["name"], said["question-1"])
        self.assertIn("рисунок к вопросу 1", said["question-1"])
        self.assertNotIn(first["Label2"]["name"], said["question-1"])
        second = by_step["question-2"]
        self.assertIn(second["Label6"]["name"], said["question-2"])
        self.assertRegex(second["Label6"]["name"], "^1, (верно|неверно)$")
        self.assertIn(second["Label1"]["name"], said["question-2"])
        self.assertEqual(said["question-1-answered"], "")
        self.assertIn("результат обработан", said["finished"].split(". "))
        self.assertNotIn("вопрос", said["finished"].split(". "))
        self.assertRegex(said["graded"], "ваша оценка - [2-5]")
        tree = self.tree()
        status = [n for n in tree.values() if value(n, "role") == "status"]
        self.assertEqual(len(status), 1)
        self.assertEqual(prop(status[0], "live")["value"], "polite")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    SNAPSHOTS = sys.argv.pop(1)
    unittest.main(verbosity=2)
