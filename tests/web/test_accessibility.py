# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""A whole test at each level taken through the browser's accessibility tree
alone, as a screen reader takes it: the controls found by role and name and
pressed through their elements, and the question, the answers, the verdicts
and the pictures read back from the tree, with the names and descriptions
the program gives them on the desktop. No click, key or screenshot.

usage: test_accessibility.py PAGE
"""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
from page import xs  # noqa: E402

PAGE = sys.argv[-1]
LEVEL_CAPTIONS = {"simple": "простой", "medium": "средний", "hard": "сложный"}


def _picture_texts():
    """The 39 pictures' names and descriptions, read from the program's
    source: {picture number: (name, description)}."""
    with open(os.path.join(xs.REPO, "src", "content", "picture_texts.cpp"), encoding="utf-8") as f:
        source = f.read()
    literal = r'u"((?:[^"\\]|\\.)*)"'
    entries = re.findall(r"\{%s,\s*((?:%s\s*)+)\}" % (literal, literal), source)
    texts = {n: (name, "".join(re.findall(literal, description)).replace('\\"', '"'))
             for n, (name, description, _) in enumerate(entries, start=1)}
    assert len(texts) == 39, len(texts)
    return texts


PICTURES = _picture_texts()


class Tree:
    """The page's accessibility tree as the browser gives it to a screen
    reader, read afresh for every question asked of it."""

    def __init__(self, session):
        self.s = session

    def nodes(self):
        nodes = self.s.send("Accessibility.getFullAXTree")["nodes"]
        return [n for n in nodes if not n.get("ignored")]

    def find(self, role, name=None):
        return [n for n in self.nodes() if value(n, "role") == role and (name is None or value(n, "name") == name)]

    def one(self, role, name):
        found = self.find(role, name)
        if len(found) != 1:
            names = [value(n, "name") for n in self.find(role)]
            raise AssertionError(f"{len(found)} {role} named {name!r} among {names}")
        return found[0]

    def press(self, node):
        """What a screen reader's default action does: the element's click."""
        target = self.s.send("DOM.resolveNode", {"backendNodeId": node["backendDOMNodeId"]})["object"]
        self.s.send("Runtime.callFunctionOn", {"objectId": target["objectId"],
                                               "functionDeclaration": "function () { this.click(); }"})

    def texts_under(self, node):
        """The text a reader meets inside `node`, in order."""
        by_id = {n["nodeId"]: n for n in self.nodes()}
        out = []

        def visit(n):
            if value(n, "role") in ("StaticText", "text") and value(n, "name"):
                out.append(value(n, "name"))
            for child in n.get("childIds", []):
                if child in by_id:
                    visit(by_id[child])
        visit(node)
        return out


def read(text):
    """A text as the browser hands it to a screen reader as a name or
    description: white space collapsed and trimmed. (Text in the page, the
    question's, is read as it stands.)"""
    return " ".join(text.split())


def value(node, field):
    return node.get(field, {}).get("value")


def state(node, name):
    for p in node.get("properties", []):
        if p["name"] == name:
            return p["value"].get("value")
    return None


class ThroughTheAccessibilityTree(unittest.TestCase):
    # (level, answers): all right; all wrong; right and wrong by turns.
    TESTS = [
        ("simple", xs.KEYS["simple"]),
        ("medium", "".join(xs.wrong_letter(k) for k in xs.KEYS["medium"])),
        ("hard", "".join(xs.wrong_letter(k) if i % 2 else k for i, k in enumerate(xs.KEYS["hard"]))),
    ]

    def test_whole_tests_at_each_level(self):
        with page.PageSession(PAGE) as s:
            self.s, self.tree = s, Tree(s)
            self.assertEqual(self.picture_in_view(), PICTURES[1])
            # One test after another, as a pupil takes them.
            for level, answers in self.TESTS:
                self.take_test(level, answers)

    def wait(self, condition, what):
        return self.s.wait_for(condition, what, timeout=10)

    def picture_in_view(self):
        """The name and description of the one picture a reader meets."""
        images = self.tree.find("image")
        if not images:
            roles = sorted({value(n, "role") for n in self.tree.nodes()})
            self.fail(f"no picture in the page's accessibility tree, only {roles}")
        self.assertEqual(len(images), 1, [value(n, "name") for n in images])
        return value(images[0], "name"), value(images[0], "description")

    def enabled(self, role, name):
        found = self.tree.find(role, name)
        return len(found) == 1 and not state(found[0], "disabled")

    def take_test(self, level, answers):
        tree = self.tree
        caption = LEVEL_CAPTIONS[level]
        tree.press(tree.one("button", "Ok"))
        self.wait(lambda: self.enabled("radio", caption), "the level choice")
        tree.press(tree.one("radio", caption))
        self.wait(lambda: self.enabled("button", "начать"), "начать enabled")
        self.assertEqual(state(tree.one("radio", caption), "checked"), "true")
        self.assertEqual(self.picture_in_view(), PICTURES[xs.LEVEL_PICTURE[level]])
        tree.press(tree.one("button", "начать"))
        right = 0
        for n, (text, options, picture, key) in enumerate(xs.QUESTIONS[level], start=1):
            self.wait(lambda: tree.texts_under(tree.one("group", "вопрос")) == [text], f"question {n}")
            self.assertEqual(self.picture_in_view(), PICTURES[picture])
            # Each option reads its letter, described by its answer.
            for letter, answer in zip("ABCD", options):
                option = tree.one("radio", letter)
                self.assertFalse(state(option, "disabled"), letter)
                self.assertEqual(value(option, "description"), read(answer), letter)
            # The level cannot be changed during a test.
            self.assertTrue(state(tree.one("radio", caption), "disabled"))
            given = answers[n - 1]
            tree.press(tree.one("radio", given))
            self.wait(lambda: state(tree.one("radio", given), "checked") == "true", f"answer {given} checked")
            tree.press(tree.one("button", "ввод"))
            word = "верно" if given == key else "неверно"
            right += given == key
            self.wait(lambda: tree.find("StaticText", f"{n}, {word}"), f"number {n} read as {word}")
        self.wait(lambda: self.picture_in_view() == PICTURES[39], "the end of the test")
        # The texts are emptied: the question reads as its frame's title.
        self.assertEqual(tree.texts_under(tree.one("group", "вопрос")), ["вопрос"])
        tree.press(tree.one("button", "оценка"))
        self.wait(lambda: self.picture_in_view() == PICTURES[33 + xs.grade(level, right)], "the grade")
        self.assertTrue(self.enabled("button", "Ok"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-1], verbosity=2)
