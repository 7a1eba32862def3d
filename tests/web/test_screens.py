# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The page on the screens pupils have, emulated in Chromium: phones held
sideways and upright, a tablet both ways, a laptop, a classroom's 4K
whiteboard. On each the window is whole and as large as the screen allows,
its proportions kept, drawn at the screen's pixel density, with the
accessibility mirror's elements over the controls; on a phone held upright a
line asks to turn it. Whole tests by touch alone on a phone and a tablet,
turned in the middle of a test, checked on the screen as the real-window
tests check the desktop program; a finger that drags or rests on the window
scrolls, zooms, selects and opens nothing.

EMTEST_SCREENSHOTS=DIR keeps a screenshot of each screen there.

usage: test_screens.py PAGE
"""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
from page import xs  # noqa: E402

sys.path.insert(0, os.path.join(xs.REPO, "tests", "e2e"))
import test_window  # noqa: E402

PAGE = sys.argv[-1]

# (name, CSS width, height, device pixels per CSS pixel, a phone's or
# tablet's browser, touch)
PHONE_SIDEWAYS = ("phone held sideways", 844, 390, 3, True, True)
PHONE_UPRIGHT = ("phone held upright", 390, 844, 3, True, True)
TABLET = ("tablet", 1024, 768, 2, True, True)
TABLET_UPRIGHT = ("tablet held upright", 768, 1024, 2, True, True)
LAPTOP = ("laptop", 1366, 768, 1, False, False)
WHITEBOARD = ("4K whiteboard", 3840, 2160, 1, False, True)
SMALL = ("small browser window", 640, 360, 1, False, False)
DEVICES = [PHONE_SIDEWAYS, PHONE_UPRIGHT, TABLET, TABLET_UPRIGHT, LAPTOP, WHITEBOARD, SMALL]
# Below this width the page asks to turn the device (the narrowest screen
# the window is meant for is 640 × 360).
NARROWEST = 640

# The mirror's buttons and option buttons, each with its box on the screen.
MIRROR_BOXES = """[...document.querySelectorAll('.emtest-mirror [data-id]')]
    .filter(e => e.dataset.role === 'button' || e.dataset.role === 'radio')
    .map(e => { const r = e.getBoundingClientRect(); return [e.dataset.id, r.left, r.top, r.width, r.height]; })
    .filter(b => b[3] > 0 && b[4] > 0)"""

# The line asking to turn the device, where it is shown.
NOTICE = """(() => {
    const n = document.getElementById('turn');
    if (!n || !n.checkVisibility()) return null;
    const r = n.getBoundingClientRect();
    return [n.textContent.trim(), r.left, r.top, r.right, r.bottom];
})()"""

# What a finger on the window may not do to the page: scroll it, zoom it,
# select its text, or open a menu the page lets through.
PAGE_STATE = """[scrollX, scrollY, visualViewport.scale, String(getSelection()),
    document.documentElement.scrollWidth <= innerWidth && document.documentElement.scrollHeight <= innerHeight,
    window.emtestMenus || 0]"""
COUNT_MENUS = """window.addEventListener('contextmenu', e => {
    if (!e.defaultPrevented) window.emtestMenus = (window.emtestMenus || 0) + 1; })"""

CONTROLS = [xs.COMMAND1, xs.COMMAND2, xs.COMMAND3] + xs.LEVEL_OPTIONS + xs.ANSWER_OPTIONS


def keep(session, name):
    folder = os.environ.get("EMTEST_SCREENSHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        session.root_screenshot().save(os.path.join(folder, re.sub(r"\W+", "-", name) + ".png"))


def screen_check(picture, labels, points=()):
    """test_window's checks of a screen (the picture in view, the number
    labels, the colours that never change and those at `points`), at the
    scale the window is shown at."""
    def check(image):
        scale = image.width / page.WINDOW[0]
        faults = [f"{name} at {p} is {image.pixel(*xs.at(p, scale))}, expected {c}"
                  for name, p, c in test_window.FIXED_COLOURS + [("", p, c) for p, c in points]
                  if image.pixel(*xs.at(p, scale)) != c]
        row = xs.number_label_colours(image, scale)
        if row != labels:
            faults.append(f"number labels {row}, expected {labels}")
        if not faults and picture:
            fault = xs.shows_picture(picture, scale)(image)
            if fault:
                faults.append(fault)
        return "; ".join(faults) or None
    return check


class Fit(unittest.TestCase):
    def test_whole_and_as_large_as_fits_on_every_screen(self):
        with page.PageSession(PAGE) as s:
            for device in DEVICES:
                name, width, height, ratio = device[:4]
                with self.subTest(device=name):
                    left, top, w, h = s.emulate(*device[1:])
                    notice = s.evaluate(NOTICE)
                    room = height
                    if width < NARROWEST:
                        self.assertIsNotNone(notice, "no line asking to turn the device")
                        text, n_left, n_top, n_right, n_bottom = notice
                        self.assertRegex(text, r"^[А-ЯЁ][^A-Za-z]*[.!]$", "one Russian sentence")
                        self.assertGreaterEqual(n_top, top + h - 0.5, "the line over the window")
                        self.assertLessEqual(n_bottom, height, "the line below the screen")
                        self.assertTrue(n_left >= 0 and n_right <= width)
                        room = height - (n_bottom - n_top)
                    else:
                        self.assertIsNone(notice, "a line asking to turn a device held sideways")
                    # Whole, the proportions kept, as large as fits (to a
                    # device pixel), centred.
                    self.assertTrue(left >= 0 and top >= 0 and left + w <= width + 0.01 and top + h <= room + 0.01,
                                    (left, top, w, h))
                    self.assertAlmostEqual(h / w, 539 / 800, delta=1 / w)
                    largest = min(width, room * 800 / 539)
                    self.assertLessEqual(largest - w, 1 / ratio + 0.01, (w, largest))
                    self.assertLessEqual(abs(left - (width - w) / 2), 1)
                    self.assertLessEqual(abs(top - (room - h) / 2), 1)
                    # The canvas holds a pixel for each of the screen's (or
                    # the window's own pixels, where those are more).
                    pixels = s.evaluate("[document.querySelector('canvas').width, document.querySelector('canvas').height]")
                    self.assertLessEqual(abs(pixels[0] - max(w * ratio, 800)), 1, pixels)
                    self.assertLessEqual(abs(pixels[1] - max(h * ratio, 539)), 1, pixels)
                    self.assertEqual(s.evaluate(PAGE_STATE)[4], True, "scroll bars")
                    # The welcome screen, drawn whole at that size (the
                    # picture blurred where the browser scales it down).
                    keep(s, name)
                    picture = 1 if w * ratio >= 800 else None
                    image = s.wait_for_screen(screen_check(picture, "-" * 10, test_window.OK_ONLY),
                                              f"the window on the {name}")
                    self.assertEqual((image.width, image.height), (round(w * ratio), round(h * ratio)))
                    self.assert_mirror_over_controls(s)

    def assert_mirror_over_controls(self, s):
        """Each of the mirror's buttons and option buttons lies over the
        control of the layout it stands for, to a pixel of the layout."""
        left, top, w, _ = s._window_rect()
        scale = w / page.WINDOW[0]
        boxes = s.evaluate(MIRROR_BOXES)
        self.assertGreaterEqual(len(boxes), 2, boxes)
        for name, *box in boxes:
            layout = ((box[0] - left) / scale, (box[1] - top) / scale, box[2] / scale, box[3] / scale)
            nearest = min(CONTROLS, key=lambda c: sum(abs(a - b) for a, b in zip(c, layout)))
            self.assertLessEqual(max(abs(a - b) for a, b in zip(nearest, layout)), 1.01,
                                 f"{name} at {layout} in the layout, nearest control {nearest}")


class Touch(unittest.TestCase):
    """Whole tests by finger: every answer, button and level chosen with a
    tap, no mouse event and no key."""

    def take_test(self, s, level, answers, turn_at=None):
        """A test at `level` with `answers` ('-' keeps the selection), the
        device turned to `turn_at` (a device) before question 6."""
        s.tap(xs.COMMAND3)
        s.wait_for_screen(screen_check(1, "-" * 10, test_window.TEST_BUTTONS), "level choice")
        s.tap(xs.LEVEL_OPTIONS[xs.LEVELS.index(level)])
        s.wait_for_screen(screen_check(xs.LEVEL_PICTURE[level], "-" * 10, test_window.TEST_BUTTONS), "level chosen")
        s.tap(xs.COMMAND2)
        row = test_window.judged(xs.KEYS[level], answers)
        for n in range(1, 11):
            if n == 6 and turn_at:
                s.emulate(*turn_at[1:])
            labels = row[:n - 1] + "N" + "-" * (10 - n)
            s.wait_for_screen(screen_check(xs.QUESTION_PICTURES[level][n - 1], labels, test_window.TEST_BUTTONS),
                              f"{level} question {n}")
            if answers[n - 1] != "-":
                s.tap(xs.ANSWER_OPTIONS["ABCD".index(answers[n - 1])])
            s.tap(xs.COMMAND2)
        s.wait_for_screen(screen_check(39, row, test_window.TEST_BUTTONS), "finished")
        s.tap(xs.COMMAND1)
        s.wait_for_screen(screen_check(33 + xs.grade(level, row.count("G")), "-" * 10, test_window.OK_ONLY), "graded")

    def test_whole_tests_by_touch_on_a_phone_and_a_tablet_turned_midway(self):
        hard = "".join(xs.wrong_letter(k) if i % 3 == 0 else k for i, k in enumerate(xs.KEYS["hard"]))
        with page.PageSession(PAGE) as s:
            s.evaluate(COUNT_MENUS)
            for device, level, answers, turn_at in [
                    (PHONE_SIDEWAYS, "simple", xs.KEYS["simple"], None),
                    (TABLET, "hard", hard, TABLET_UPRIGHT)]:
                with self.subTest(device=device[0]):
                    # One test after another, each from "Ok": the welcome
                    # screen or the last grade.
                    s.emulate(*device[1:])
                    started = time.monotonic()
                    self.take_test(s, level, answers, turn_at)
                    print(f"a whole test by touch on the {device[0]}{' turned midway' if turn_at else ''}:"
                          f" {time.monotonic() - started:.1f} s", file=sys.stderr)
                    self.assertEqual(s.evaluate(PAGE_STATE), [0, 0, 1, "", True, 0])

    def test_a_finger_dragged_or_held_on_the_window_moves_nothing(self):
        with page.PageSession(PAGE) as s:
            s.evaluate(COUNT_MENUS)
            s.emulate(*PHONE_SIDEWAYS[1:])
            s.wait_for_screen(screen_check(1, "-" * 10, test_window.OK_ONLY), "welcome screen")
            # Across the question's text, up the window, and a long press.
            start, end = s._screen_point((340, 60)), s._screen_point((770, 500))
            s.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [start]})
            for i in range(1, 11):
                point = {k: start[k] + (end[k] - start[k]) * i / 10 for k in ("x", "y")}
                s.send("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [point]})
            s.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            s.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [end]})
            time.sleep(1.5)
            s.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            # And a double tap, which would zoom a page made for the desktop.
            for _ in range(2):
                s.tap((600, 300))
            time.sleep(0.5)
            self.assertEqual(s.evaluate(PAGE_STATE), [0, 0, 1, "", True, 0])
            s.wait_for_screen(screen_check(1, "-" * 10, test_window.OK_ONLY), "the welcome screen unchanged")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-1], verbosity=2)
