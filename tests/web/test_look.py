# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The page looks like the Linux program: the same screens side by side,
every text in the same place and weight, every colour the same; and
whatever the size of the browser's window, the window as large as fits in
it, centred, with only navy round it.

usage: test_look.py LINUX/emtest PAGE
"""

import importlib.util
import math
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
    def test_as_large_as_fits_centred_on_navy_in_any_browser_window(self):
        navy = {bytes(xs.NAVY_BACK)}
        # Room above and below (even and odd), and to the left and right.
        for screen in ((1280, 1024), (1025, 769), (1920, 1080)):
            with self.subTest(screen=screen), page.PageSession(PAGE, screen=screen) as s:
                left, top, width, height = s._window_rect()
                scale = min(screen[0] / 800, screen[1] / 539)
                self.assertLessEqual(800 * scale - width, 1, (width, scale))
                self.assertAlmostEqual(height / width, 539 / 800, delta=1 / width)
                for room, at, size in zip(screen, (left, top), (width, height)):
                    self.assertLessEqual(abs(at - (room - size) / 2), 0.5, (left, top, screen))
                # Navy round it; the rows and columns it covers in part are
                # its own navy edge blended with the page's.
                x, y = s.origin
                w, h = math.ceil(left + width) - x, math.ceil(top + height) - y
                whole = s.root_screenshot()
                around = [(0, 0, whole.width, y), (0, y + h, whole.width, whole.height - y - h),
                          (0, y, x, h), (x + w, y, whole.width - x - w, h)]
                for rect in around:
                    if rect[2] > 0 and rect[3] > 0:
                        self.assertEqual(whole.colours(rect), navy, rect)
                shot = s.screenshot()
                self.assertEqual(whole.crop((x, y, shot.width, shot.height)).data, shot.data)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-2], verbosity=2)
