# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real window at 150 % and 200 %: the whole layout scales as one, clicks
land at the scaled places, and the pictures are drawn from the JPEGs at the
device's pixel size, not blown up from 297 × 297."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402

PROGRAM = xs.program_from_argv()

# Layout points (96 dpi) and the colour each must show in question 1.
POINTS = [
    ((795, 534), xs.NAVY_BACK),
    ((24 + 84, 32 + 20), xs.NEUTRAL),     # Option1
    ((336 + 436, 24 + 84), xs.NEUTRAL),   # Label1, bottom right
    ((336 + 52, 392 + 36), xs.NEUTRAL),   # Option7
    ((32, 414), xs.DARK_RED),             # "оценка"
    ((290, 440), xs.GREEN),               # "ввод"
    ((164, 428), xs.NAVY_BACK),           # the gap where "Ok" was
]


class HighDpi(unittest.TestCase):
    def test_scaled_window(self):
        for scale in (1.5, 2):
            with self.subTest(scale=scale), xs.Session(PROGRAM, scale=scale, screen=(1920, 1200)) as s:
                # Half pixels round up, as Qt rounds.
                expected = (int(800 * scale + 0.5), int(539 * scale + 0.5))
                if s.wayland:
                    # Qt's decoration is 3 device pixels wide, its edge a
                    # whole logical pixel: at 200 % the device pixel between
                    # them shows the window's navy, which the client area
                    # is found by.
                    w, h = s.client_size()
                    self.assertTrue(0 <= w - expected[0] <= 2 and 0 <= h - expected[1] <= 2, (w, h))
                else:
                    self.assertEqual(s.client_size(), expected)
                s.click(xs.COMMAND3)
                s.wait_for_screen(lambda i: None if i.pixel(int(290 * scale), int(440 * scale)) == xs.GREEN
                                  else "начать not shown", "level choice")
                s.click(xs.LEVEL_OPTIONS[1])
                s.wait_for_screen(xs.shows_picture(3, scale), "level chosen")
                s.click(xs.COMMAND2)
                picture = xs.QUESTION_PICTURES["medium"][0]
                image = s.wait_for_screen(xs.shows_picture(picture, scale), "question 1")
                for (x, y), colour in POINTS:
                    self.assertEqual(image.pixel(int(x * scale), int(y * scale)), colour, (x, y))
                self.assertEqual(xs.number_label_colours(image, scale), "N" + "-" * 9)
                if scale == 2:
                    self.assert_sharp(image, picture)

    def assert_sharp(self, image, picture):
        # At 200 % the square is 594 device pixels: it must match the JPEG
        # decoded at 594 × 594 much better than the 297 × 297 one enlarged.
        square = image.crop((32, 176, 594, 594))
        native = xs.reference_pictures(594, [picture])[picture]
        enlarged = xs.squeeze(xs.reference_pictures(297, [picture])[picture], 594)
        to_native, to_enlarged = square.difference(native), square.difference(enlarged)
        self.assertLess(to_native, 0.6 * to_enlarged, (to_native, to_enlarged))
        self.assertGreater(square.sharpness(), enlarged.sharpness())


if __name__ == "__main__":
    xs.main()
