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
    # A web page shows the window as large as fits: at its own size, pixel
    # for pixel, in a browser's window as high as the window.
    screen = (1024, 539) if xs.is_web_page(program) else (1024, 768)
    with xs.open_session(program, screen=screen) as s:
        s.click(xs.COMMAND3)
        s.click(xs.LEVEL_OPTIONS[2])
        s.click(xs.COMMAND2)
        return s.wait_for_screen(xs.shows_picture(xs.QUESTION_PICTURES["hard"][0]), "question 1")


def screens_of(name, linux_program, program):
    """The question screen of the Linux program and of `program`, saved to
    $EMTEST_LOOK_DIR as linux.png and NAME.png where that is set."""
    linux, other = question_screen(linux_program), question_screen(program)
    out = os.environ.get("EMTEST_LOOK_DIR")
    if out:
        linux.save(os.path.join(out, "linux.png"))
        other.save(os.path.join(out, name + ".png"))
    return linux, other


def check_same_look(case, linux, other, edge_px, ink_share):
    """Every text where the Linux program has it, within `edge_px` at each
    edge and `ink_share` of its ink; the colours outside the picture square
    and the texts the same."""
    for name, rect in TEXTS.items():
        with case.subTest(name):
            box, mass = ink(linux, rect)
            other_box, other_mass = ink(other, rect)
            for a, b in zip(box, other_box):
                case.assertLessEqual(abs(a - b), edge_px, "text lies at %s, on Linux at %s" % (other_box, box))
            case.assertLess(abs(other_mass / mass - 1), ink_share, "a lighter or heavier face")
    for point in ((795, 534), (320, 60), (5, 5), (330, 470), (790, 140)):
        case.assertEqual(other.pixel(*point), linux.pixel(*point), point)


class SameLook(unittest.TestCase):
    def test_texts_and_colours_match_the_linux_program(self):
        linux, windows = screens_of("windows", LINUX, WINDOWS)
        check_same_look(self, linux, windows, EDGE_PX, INK_SHARE)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-2], verbosity=2)
