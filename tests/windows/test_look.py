# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows program looks like the Linux one: the same screens side by
side, every control's text set in the same bundled PT Sans, every colour the
same. The host's fonts are hidden from Wine (see xsession.wine_env), so a
text that matches the Linux program's can only come from the program's own
faces.

usage: test_look.py LINUX/emtest WINDOWS/emtest.exe
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import xsession as xs  # noqa: E402

LINUX, WINDOWS = (os.path.abspath(p) for p in sys.argv[-2:])

# Labels that hold only text on a flat background, at a question of the hard
# level: the question, the four answers (bold) and the credit line (regular).
TEXTS = {"question": xs.QUESTION_TEXT, "credit line": (216, 520, 329, 19)}
TEXTS.update(("answer " + letter, rect) for letter, rect in zip("ABCD", xs.ANSWER_TEXTS))

# Windows sets glyphs on whole pixels and smooths them its own way, so the
# same face may end a line a pixel apart and take a little more or less ink
# (measured: edges 0 or 1 px apart, ink 0.87 to 1.18 of Linux's). Another
# face moves the line's end by tens of pixels: the question's line is 317 px
# wide in PT Sans Bold and 414 px in DejaVu Sans Bold at the same size.
EDGE_PX = 3
INK_SHARE = 0.3


def ink(image, rect):
    """Where the text lies in `rect` (left, right, top, bottom) and how much
    ink it takes: pixels well away from the label's own colour."""
    part = image.crop(rect)
    background = max(set(part.colours((0, 0, part.width, part.height))), key=part.data.count)
    xs_, ys_, mass = [], [], 0
    for y in range(part.height):
        for x in range(part.width):
            d = sum(abs(a - b) for a, b in zip(part.pixel(x, y), background))
            if d > 90:
                xs_.append(x)
                ys_.append(y)
                mass += d
    return (min(xs_), max(xs_), min(ys_), max(ys_)), mass


def question_screen(program):
    """The first question of the hard level, with its texts on screen."""
    with xs.Session(program, screen=(1024, 768)) as s:
        s.click(xs.COMMAND3)
        s.click(xs.LEVEL_OPTIONS[2])
        s.click(xs.COMMAND2)
        return s.wait_for_screen(xs.shows_picture(xs.QUESTION_PICTURES["hard"][0]), "question 1")


class SameLook(unittest.TestCase):
    def test_texts_and_colours_match_the_linux_program(self):
        linux = question_screen(LINUX)
        windows = question_screen(WINDOWS)
        out = os.environ.get("EMTEST_LOOK_DIR")
        if out:
            linux.save(os.path.join(out, "linux.png"))
            windows.save(os.path.join(out, "windows.png"))
        for name, rect in TEXTS.items():
            with self.subTest(name):
                box, mass = ink(linux, rect)
                windows_box, windows_mass = ink(windows, rect)
                for a, b in zip(box, windows_box):
                    self.assertLessEqual(abs(a - b), EDGE_PX, "text lies at %s, on Linux at %s" % (windows_box, box))
                self.assertLess(abs(windows_mass / mass - 1), INK_SHARE, "a lighter or heavier face")
        # Outside the picture square and the texts, the colours are the same.
        for point in ((795, 534), (320, 60), (5, 5), (330, 470), (790, 140)):
            self.assertEqual(windows.pixel(*point), linux.pixel(*point), point)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-2], verbosity=2)
