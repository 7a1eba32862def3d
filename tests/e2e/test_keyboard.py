# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""A whole test taken with the keyboard alone (Tab, Shift+Tab, arrows, Space)
in the real window, the focus ring seen on every control it reaches, and
Enter and Esc bound to no button."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402

PROGRAM = xs.program_from_argv()
ANSWERS = ["Option4", "Option5", "Option6", "Option7"]


def focused_on(expected, picture=None, labels=None):
    """A screen check: the ring on exactly `expected` (None: on no control),
    and optionally the picture in view and the number-label row."""
    picture_check = xs.shows_picture(picture) if picture else None

    def check(image):
        rings = xs.focus_rings(image)
        if rings != ([expected] if expected else []):
            return f"focus ring on {rings}, expected {expected}"
        if labels is not None and xs.number_label_colours(image) != labels:
            return f"number labels {xs.number_label_colours(image)}, expected {labels}"
        return picture_check(image) if picture_check else None
    return check


class KeyboardOnly(unittest.TestCase):
    def test_whole_test_by_keyboard(self):
        level, letters = "hard", "BADCBACDAB"  # some right, some wrong
        key = xs.KEYS[level]
        row = "".join("G" if a == k else "R" for a, k in zip(letters, key))
        with xs.open_session(PROGRAM, window_manager=True) as s:
            s.focus_window()
            # Only "Ok" can take the focus at the start.
            s.wait_for_screen(focused_on("Command3", 1), "welcome")
            s.key("Tab")
            s.wait_for_screen(focused_on("Command3", 1), "Tab with one control")
            s.key("space")
            s.wait_for_screen(focused_on(None, 1), "level choice")
            # Into the level group; with nothing selected the arrows move the
            # focus and Space selects.
            s.key("Tab")
            s.wait_for_screen(focused_on("Option1", 1), "Tab to the level options")
            s.key("Right", "Right")
            s.wait_for_screen(focused_on("Option3", 1), "arrows in the level group")
            s.key("space")
            s.wait_for_screen(focused_on("Option3", 4), "hard level chosen")
            # The disabled answer options and "оценка" are skipped.
            s.key("Tab")
            s.wait_for_screen(focused_on("Command2", 4), "Tab to начать")
            self.assert_enter_and_esc_do_nothing(s, focused_on("Command2", 4, "-" * 10))
            s.key("space")
            for n in range(1, 11):
                state = focused_on("Command2", xs.QUESTION_PICTURES[level][n - 1], row[:n - 1] + "N" + "-" * (10 - n))
                s.wait_for_screen(state, f"question {n}")
                # Back into the answer group: past the disabled level options.
                s.key("shift+Tab")
                image = s.wait_for_screen(lambda i: None if set(xs.focus_rings(i)) & set(ANSWERS) else "no ring",
                                          "answer group")
                at = ANSWERS.index(xs.focus_rings(image)[0])
                target = "ABCD".index(letters[n - 1])
                if n == 1:
                    s.key("space")  # nothing selected yet: select where the focus is
                moves = target - at
                s.key(*(["Down"] * moves if moves > 0 else ["Up"] * -moves))
                s.wait_for_screen(focused_on(ANSWERS[target]), f"answer {letters[n - 1]}")
                s.key("Tab")
                s.wait_for_screen(focused_on("Command2"), "Tab to ввод")
                if n == 5:
                    self.assert_enter_and_esc_do_nothing(s, state)
                s.key("space")
            # All is locked but "оценка".
            s.wait_for_screen(lambda i: xs.shows_picture(39)(i) or (
                None if xs.number_label_colours(i) == row else "labels"), "finished")
            s.key("Tab")
            s.wait_for_screen(focused_on("Command1", 39, row), "Tab to оценка")
            s.key("space")
            right = row.count("G")
            s.wait_for_screen(focused_on(None, 33 + xs.grade(level, right), "-" * 10), "graded")
            s.key("shift+Tab")
            s.wait_for_screen(focused_on("Command3", 33 + xs.grade(level, right)), "Shift+Tab to Ok")
            s.key("space")
            s.wait_for_screen(focused_on(None, 1), "back to the level choice")
            # The previous level is still selected: Tab enters the group there.
            s.key("Tab")
            s.wait_for_screen(focused_on("Option3", 1), "Tab to the selected level")
            s.key("Left")
            s.wait_for_screen(focused_on("Option2", 3), "arrow selects the medium level")

    def assert_enter_and_esc_do_nothing(self, s, state):
        before = s.wait_for_screen(state, "before Enter and Esc")
        for key in ("Return", "KP_Enter", "Escape"):
            s.key(key)
        # A press would change the screen within a frame or two; give it
        # far longer, then nothing may have changed.
        time.sleep(0.5)
        after = s.wait_for_screen(state, "after Enter and Esc")
        self.assertEqual(after.data, before.data)


if __name__ == "__main__":
    xs.main()
