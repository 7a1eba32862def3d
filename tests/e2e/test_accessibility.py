# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader gets from the real window: roles, names, relations,
states and descriptions read through AT-SPI (pyatspi), and a whole test of
each level taken through the accessible actions alone."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402

PROGRAM = xs.program_from_argv()


class AccessibleTree(unittest.TestCase):
    """The program on the accessibility bus; the tests read its tree."""
    program_env = None

    @classmethod
    def setUpClass(cls):
        import pyatspi
        cls.pyatspi = pyatspi
        cls.session = xs.Session(PROGRAM, accessibility=True, program_env=cls.program_env).__enter__()
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            apps = cls.session.wait_for(lambda: [a for a in desktop if a and a.name == "emtest"], "the program on the bus")
            cls.window = apps[0][0]
        except BaseException:
            cls.session.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()

    # -- reading the tree --------------------------------------------------

    _by_role = None

    def all(self, role):
        """The controls of a role; the window creates all of them once, so
        the tree is read once."""
        cls = type(self)
        if cls._by_role is None:
            cls._by_role = {}
            for o in self.pyatspi.findAllDescendants(self.window, lambda o: True):
                cls._by_role.setdefault(o.getRoleName(), []).append(o)
        return cls._by_role.get(role, [])

    def one(self, role, name):
        found = [o for o in self.all(role) if o.name == name]
        self.assertEqual(len(found), 1, f"{role} {name!r}: {[o.name for o in self.all(role)]}")
        return found[0]

    def has(self, o, state):
        return o.getState().contains(state)

    def showing(self, role):
        return [o for o in self.all(role) if self.has(o, self.pyatspi.STATE_SHOWING)]

    def related(self, o, relation):
        return [r.getTarget(i) for r in o.getRelationSet() if r.getRelationType() == relation
                for i in range(r.getNTargets())]

    def act(self, o, action):
        a = o.queryAction()
        names = [a.getName(i) for i in range(a.nActions)]
        self.assertIn(action, names, o.name)
        a.doAction(names.index(action))

    def wait(self, condition, what):
        return self.session.wait_for(condition, what, timeout=5)

    def number_labels(self):
        """Label6..Label15 by their caption, read from the names."""
        labels = {}
        for o in self.all("label"):
            caption = o.name.split(",")[0]
            if caption.isdigit():
                labels[int(caption)] = o
        self.assertEqual(sorted(labels), list(range(1, 11)))
        return labels

    def picture_in_view(self):
        shown = self.showing("image")
        # The picture controls share one square; the newest shown lies on top,
        # and AT-SPI lists them bottom-up. Image1 is always shown.
        return shown[-1]


class ScreenReader(AccessibleTree):
    def test_a_controls_at_start(self):
        ps = self.pyatspi
        self.assertEqual((self.window.getRoleName(), self.window.name), ("filler", xs.CAPTION))
        frames = {o.name for o in self.all("panel")}
        self.assertEqual(frames, {"выбор уровня сложности", "вопрос", "варианты ответов"})
        # The level frame is the label of its three options.
        level_frame = self.one("panel", "выбор уровня сложности")
        self.assertEqual([o.name for o in self.related(level_frame, ps.RELATION_LABEL_FOR)],
                         ["простой", "средний", "сложный"])
        for name in ("простой", "средний", "сложный", "A", "B", "C", "D"):
            option = self.one("radio button", name)
            self.assertFalse(self.has(option, ps.STATE_ENABLED), name)
            self.assertFalse(self.has(option, ps.STATE_CHECKED), name)
        ok = self.one("push button", "Ok")
        self.assertTrue(self.has(ok, ps.STATE_ENABLED) and self.has(ok, ps.STATE_SHOWING))
        self.assertTrue(ok.description)
        for name in ("оценка", "начать"):
            self.assertFalse(self.has(self.one("push button", name), ps.STATE_SHOWING), name)
        # Every picture control has a name; the question pictures describe
        # their scene, each its own; only the title banner is shown.
        images = self.all("image")
        self.assertEqual(len(images), 39)
        self.assertTrue(all(o.name for o in images), [o.name for o in images])
        questions = [o for o in images if o.name.startswith("рисунок к вопросу")]
        self.assertEqual(len(questions), 30)
        self.assertEqual(len({o.description for o in questions}), 30)
        self.assertTrue(all(len(o.description) > 40 for o in questions))
        self.assertEqual([o.name for o in self.showing("image")], ["заставка"])
        self.assertEqual([o for o in self.number_labels().values() if self.has(o, ps.STATE_SHOWING)], [])

    def test_b_whole_tests_through_the_accessible_actions(self):
        # Every level in turn, so that every question and answer is read.
        for level, caption in (("hard", "сложный"), ("simple", "простой"), ("medium", "средний")):
            self.whole_test(level, caption)

    def whole_test(self, level, caption):
        ps = self.pyatspi
        # Right, wrong, right ... and the last answer right again.
        answers = [k if i % 2 == 0 else xs.wrong_letter(k) for i, k in enumerate(xs.KEYS[level])]
        self.act(self.one("push button", "Ok"), "Press")
        # "ввод" is "начать" again once the level choice is open.
        self.wait(lambda: self.has(self.one("radio button", caption), ps.STATE_ENABLED)
                  and [o for o in self.showing("push button") if o.name == "начать"], "level choice")
        # The option's action is a click: the level is shown, "начать" enabled.
        self.act(self.one("radio button", caption), "Toggle")
        start = self.one("push button", "начать")
        self.wait(lambda: self.has(start, ps.STATE_ENABLED), "начать enabled")
        self.assertTrue(self.has(self.one("radio button", caption), ps.STATE_CHECKED))
        self.assertEqual(self.picture_in_view().name, f"{caption} уровень")
        self.act(start, "Press")
        for n, (text, options, picture, key) in enumerate(xs.QUESTIONS[level], start=1):
            # "Press" clicks a moment later, as a real press does.
            enter = self.wait(lambda: [o for o in self.all("push button") if o.name == "ввод"], "ввод")[0]
            question = self.one("panel", "вопрос")
            self.wait(lambda: question[0].name == text, f"{level} question {n} text")
            # Each option reads its letter, labelled by its answer text.
            for letter, answer in zip("ABCD", options):
                option = self.one("radio button", letter)
                self.assertTrue(self.has(option, ps.STATE_ENABLED))
                labels = [o.name for o in self.related(option, ps.RELATION_LABELLED_BY)]
                self.assertIn(answer, labels, letter)
            self.assertEqual(self.picture_in_view().name, f"рисунок к вопросу {n}")
            # The level cannot be changed during a test.
            simple = self.one("radio button", "простой")
            self.assertFalse(self.has(simple, ps.STATE_ENABLED))
            action = simple.queryAction()
            self.assertNotIn("Toggle", [action.getName(i) for i in range(action.nActions)])
            self.act(self.one("radio button", answers[n - 1]), "Toggle")
            self.wait(lambda: self.has(self.one("radio button", answers[n - 1]), ps.STATE_CHECKED), "answer")
            self.act(enter, "Press")
            word = "верно" if answers[n - 1] == key else "неверно"
            self.wait(lambda: self.number_labels()[n].name == f"{n}, {word}", f"{level} label {n} read as {word}")
        self.wait(lambda: self.picture_in_view().name == "результат обработан", "end of the test")
        self.assertEqual(self.one("panel", "вопрос")[0].name, "вопрос")  # empty: named by its frame
        self.act(self.one("push button", "оценка"), "Press")
        right = sum(a == k for a, k in zip(answers, xs.KEYS[level]))
        self.wait(lambda: self.picture_in_view().name == f"ваша оценка - {xs.grade(level, right)}", "grade")
        # Grading restores the neutral colour and with it the plain number.
        labels = self.number_labels()
        self.assertEqual([labels[n].name for n in range(1, 11)], [str(n) for n in range(1, 11)])
        self.assertTrue(self.has(self.one("push button", "Ok"), ps.STATE_SHOWING))


if __name__ == "__main__":
    xs.main()
