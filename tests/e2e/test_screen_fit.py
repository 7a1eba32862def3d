# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The whole window on small screens: at start-up the window with its frame
lies inside the screen's work area, centred there; where it would not fit at
the display's scale it is made smaller as a whole, to the largest size that
fits, and stays whole, crisp and usable."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402

PROGRAM = xs.program_from_argv()

# (what, screen, display scale, window manager, bottom panel)
SCREENS = [
    ("netbook with a taskbar", (1024, 600), 1, True, 40),
    ("laptop at 150 %", (1366, 768), 1.5, True, 0),
    ("laptop at 150 %, no window manager", (1366, 768), 1.5, False, 0),
]


class ScreenFit(unittest.TestCase):
    def test_whole_window_on_small_screens(self):
        for what, screen, display, window_manager, panel in SCREENS:
            with self.subTest(what), xs.Session(PROGRAM, screen=screen, scale=display,
                                                window_manager=window_manager, panel=panel) as s:
                self.check_placement(s, display)
                self.check_whole_and_crisp(s)

    def check_placement(self, s, display):
        x, y = s.origin
        w, h = s.client_size()
        area_x, area_y, area_w, area_h = s.work_area()
        left, right, top, bottom = s.frame_extents() or self.drawn_caption(s)
        frame = (x - left, y - top, w + left + right, h + top + bottom)
        facts = "client %s, frame %s, work area %s" % ((x, y, w, h), frame, (area_x, area_y, area_w, area_h))
        # The layout's proportions, to the pixel or two the toolkit's rounding
        # of each edge to device pixels takes.
        self.assertLessEqual(abs(w - h * 800 / 539), 2, facts)
        # The frame, caption and all, inside the work area, and centred there.
        self.assertTrue(area_x <= frame[0] and frame[0] + frame[2] <= area_x + area_w, facts)
        self.assertTrue(area_y <= frame[1] and frame[1] + frame[3] <= area_y + area_h, facts)
        self.assertLessEqual(abs((frame[0] - area_x) - (area_x + area_w - frame[0] - frame[2])), 2, facts)
        self.assertLessEqual(abs((frame[1] - area_y) - (area_y + area_h - frame[1] - frame[3])), 2, facts)
        # At the display's scale where that fits, else as large as fits (to
        # the few device pixels lost in rounding to whole logical pixels).
        if w < int(800 * display + 0.5):
            self.assertTrue(area_h - frame[3] <= 4 or area_w - frame[2] <= 4, facts)
        else:
            self.assertEqual((w, h), (int(800 * display + 0.5), int(539 * display + 0.5)), facts)

    def drawn_caption(self, s):
        """Without a window manager Wine draws the Windows frame itself, in
        X windows of its own around the client: the rows above the client
        that are not the empty (black) screen."""
        if not s.wine_prefix:
            return (0, 0, 0, 0)
        x, y = s.origin
        w, h = s.client_size()
        root = s.root_screenshot()
        column = x + w // 2
        top = 0
        while y - top - 1 >= 0 and root.pixel(column, y - top - 1) != (0, 0, 0):
            top += 1
        return (0, 0, top, 0)

    def check_whole_and_crisp(self, s):
        scale = s.scale
        # The window works at its size: clicks land, the pictures change.
        s.wait_for_screen(shows_picture(1, scale), "welcome")
        s.click(xs.COMMAND3)
        s.click(xs.LEVEL_OPTIONS[1])
        s.wait_for_screen(shows_picture(3, scale), "level chosen")
        s.click(xs.COMMAND2)
        picture = xs.QUESTION_PICTURES["medium"][0]
        image = s.wait_for_screen(shows_picture(picture, scale), "question 1")
        self.assertEqual(xs.number_label_colours(image, scale), "N" + "-" * 9)
        # Every control whole: the far corners of the answer area and the
        # row of buttons lie inside the window, in their colours.
        for (px, py), colour in [((336 + 436, 24 + 84), xs.NEUTRAL), ((400 + 372, 384 + 60), xs.NEUTRAL),
                                 ((795, 534), xs.NAVY_BACK), ((32, 414), xs.DARK_RED), ((290, 440), xs.GREEN)]:
            self.assertEqual(image.pixel(int(px * scale), int(py * scale)), colour, (px, py))
        # Crisp: the picture is decoded at the square's size on the screen,
        # so it is nearer to the picture decoded at that size than to the
        # full-size one resized to it, and sharper where that is enlarged.
        square, native = picture_square(image, scale, picture)
        resized = xs.squeeze(xs.reference_pictures(297, [picture])[picture], native.width)
        self.assertLess(square.difference(native), square.difference(resized))
        if native.width > 297:
            self.assertGreater(square.sharpness(), resized.sharpness())


def picture_square(image, scale, number):
    """The picture square on the screen and picture `number` decoded at its
    size. Where the layout is scaled its edges are rounded on their own, so
    the square may lie a pixel off the layout's place times the scale: it
    is taken where it best matches the picture."""
    x, y, w, h = (round(v * scale) for v in xs.PICTURE_SQUARE)
    reference = xs.reference_pictures(w, [number])[number]
    squares = [image.crop((x + dx, y + dy, w, h)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    return min(squares, key=lambda square: square.difference(reference)), reference


def shows_picture(number, scale):
    """A screen check: the picture square shows picture `number`, plainly
    nearer to it than to any other picture of the set."""
    def check(image):
        square, _ = picture_square(image, scale, number)
        sample = square.sample(xs.SAMPLE_STEP)
        scored = sorted((sample.difference(ref), n) for n, ref in xs.references(square.width).items())
        (distance, seen), (runner_up, _) = scored[0], scored[1]
        # (The program's decoder and the reference's resample differently at
        # sizes off the JPEG's eighths, so the margin is smaller than at 1:1.)
        if seen != number or distance > 12 or runner_up < 1.5 * distance:
            return "picture %d in view (distance %.1f, next %.1f), expected %d" % (seen, distance, runner_up, number)
        return None
    return check


if __name__ == "__main__":
    xs.main()
