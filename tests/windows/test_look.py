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

# Where the window shows text, by what it shows at a question of the hard
# level: captions of the frames and buttons, the question and answers, the
# number labels and the credit line.
TEXTS = {
    "level frame caption": (16, 0, 297, 25),
    "level options": (24, 32, 281, 25),
    "question text": xs.QUESTION_TEXT,
    "answer texts": (400, 152, 377, 304),
    "answer options": (336, 168, 57, 265),
    "number labels": (40, 480, 720, 25),
    "buttons": (24, 408, 281, 41),
    "credit line": (320, 512, 480, 27),
}
# Mean difference per channel (0..255) allowed between the two programs'
# text: MEASURE.
LIMIT = 4.0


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
                a, b = linux.crop(rect), windows.crop(rect)
                # Text is there at all: more than the background's colours.
                self.assertGreater(len(b.colours((0, 0, b.width, b.height))), 8, "no text drawn")
                self.assertLess(a.difference(b), LIMIT, "text set differently")
        # Outside the picture square and the texts, the colours are the same.
        for point in ((795, 534), (320, 60), (5, 5), (330, 470), (790, 140)):
            self.assertEqual(windows.pixel(*point), linux.pixel(*point), point)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-2], verbosity=2)
