# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The page looks like the Linux program: the same screens side by side,
every text in the same place and weight, every colour the same; and round
the window, whatever the size of the browser's window, only navy, with the
window centred in it.

usage: test_look.py LINUX/emtest PAGE
"""

import importlib.util
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
from page import xs  # noqa: E402

LINUX = os.path.abspath(sys.argv[-2])
PAGE = sys.argv[-1]

# The texts to compare and how: the Windows program's look test, which
# compares the same screen the same way.
_windows = importlib.util.spec_from_file_location(
    "windows_look", os.path.join(xs.REPO, "tests", "windows", "test_look.py"))
windows_look = importlib.util.module_from_spec(_windows)
_windows.loader.exec_module(windows_look)

# Both set the same bundled faces with the same toolkit, the page through
# the FreeType the toolkit carries, Linux through the system's: measured, the
# texts' edges lie 0 or 1 px apart and their ink is 0.94 to 1.02 of Linux's.
# A wrong face moves a line's end by tens of pixels, a wrong weight changes
# the ink by a third.
EDGE_PX = 1
INK_SHARE = 0.15
# The mean difference per channel over the whole window (measured: 0.26) and
# over the picture square (0.0, the same decoder scaling the same JPEG); a
# label of the wrong colour or a picture scaled another way passes 1.
MEAN_DIFFERENCE = 1


class SameLook(unittest.TestCase):
    def test_texts_and_colours_match_the_linux_program(self):
        linux, web = windows_look.screens_of("web", LINUX, PAGE)
        windows_look.check_same_look(self, linux, web, EDGE_PX, INK_SHARE)
        self.assertLess(web.difference(linux), MEAN_DIFFERENCE)
        square = xs.PICTURE_SQUARE
        self.assertLess(web.crop(square).difference(linux.crop(square)), MEAN_DIFFERENCE)


class OnNavy(unittest.TestCase):
    def test_centred_on_navy_in_any_browser_window(self):
        navy = {bytes(xs.NAVY_BACK)}
        # Even and odd room round the window, and a wide screen.
        for screen in ((1280, 1024), (1025, 769), (1920, 1080)):
            with self.subTest(screen=screen), page.PageSession(PAGE, screen=screen) as s:
                x, y = s.origin
                for room, at in zip((screen[0] - 800, screen[1] - 539), (x, y)):
                    self.assertLessEqual(abs(at - room / 2), 0.5, (s.origin, screen))
                whole = s.root_screenshot()
                around = [(0, 0, whole.width, y), (0, y + 539, whole.width, whole.height - y - 539),
                          (0, y, x, 539), (x + 800, y, whole.width - x - 800, 539)]
                for rect in around:
                    self.assertEqual(whole.colours(rect), navy, rect)
                self.assertEqual(whole.crop((x, y, 800, 539)).data, s.screenshot().data)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-2], verbosity=2)
