# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The whole window on small screens: at start-up the window with its frame
lies inside the screen's work area, centred there; where it would not fit at
the display's scale it is made smaller as a whole, to the largest size that
fits, and stays whole, crisp and usable.

The Linux program runs under a window manager (openbox), which frames it.
The Windows program gets the frame Windows would draw: Wine draws it itself,
round the client area, in the program's own X window. On Wayland the
compositor (weston, with its panel at the top) places the window where it
likes, so it is not centred; Qt draws the decoration."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402

PROGRAM = xs.program_from_argv()

# (what, screen, display scale, a panel at the bottom as high as)
SCREENS = [
    ("netbook with a taskbar", (1024, 600), 1, 40),
    ("laptop at 150 %", (1366, 768), 1.5, 0),
]
if not xs.is_windows_program(PROGRAM):
    # Where Qt's own scale factor and its rounding of the frame meet.
    SCREENS.append(("1280x1024 at 200 %", (1280, 1024), 2, 0))


class ScreenFit(unittest.TestCase):
    def test_whole_window_on_small_screens(self):
        for what, screen, display, panel in SCREENS:
            session = WindowsFrameSession if xs.is_windows_program(PROGRAM) else xs.Session
            with self.subTest(what), session(PROGRAM, screen=screen, scale=display, window_manager=not
                                             xs.is_windows_program(PROGRAM), panel=panel) as s:
                self.check_placement(s, display)
                self.check_whole_and_crisp(s)

    def check_placement(self, s, display):
        x, y = s.origin
        w, h = s.client_size()
        area_x, area_y, area_w, area_h = s.work_area()
        left, right, top, bottom = s.frame_extents()
        frame = (x - left, y - top, w + left + right, h + top + bottom)
        facts = "client %s, frame %s, work area %s" % ((x, y, w, h), frame, (area_x, area_y, area_w, area_h))
        # The layout's proportions, to the pixel or two the toolkit's rounding
        # of each edge to device pixels takes.
        self.assertLessEqual(abs(w - h * 800 / 539), 2, facts)
        # The frame, caption and all, inside the work area, and centred there.
        self.assertTrue(area_x <= frame[0] and frame[0] + frame[2] <= area_x + area_w, facts)
        self.assertTrue(area_y <= frame[1] and frame[1] + frame[3] <= area_y + area_h, facts)
        if s.wayland:
            # The compositor places it. Qt's decoration: a title bar and
            # edges, seen on the screen in its colour all round.
            self.assertGreater(top, 10, facts)
            root = s.root_screenshot()
            for px, py in [(frame[0], y + h // 2), (frame[0] + frame[2] - 1, y + h // 2), (x + w // 2, frame[1]),
                           (x + w // 2, frame[1] + frame[3] - 1)]:
                self.assertEqual(root.pixel(px, py), xs.DECORATION, (px, py, facts))
        else:
            # To the pixel or two of rounding, a whole logical pixel's worth
            # at 200 %.
            slack = 2 * max(1, int(display))
            self.assertLessEqual(abs((frame[0] - area_x) - (area_x + area_w - frame[0] - frame[2])), slack, facts)
            self.assertLessEqual(abs((frame[1] - area_y) - (area_y + area_h - frame[1] - frame[3])), slack, facts)
        # At the display's scale where that fits, else as large as fits (to
        # the few device pixels lost in rounding to whole logical pixels).
        if w < int(800 * display + 0.5):
            self.assertTrue(area_h - frame[3] <= 4 or area_w - frame[2] <= 4, facts)
        else:
            self.assertEqual((w, h), (int(800 * display + 0.5), int(539 * display + 0.5)), facts)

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


class WindowsFrameSession(xs.Session):
    """emtest.exe in the frame Windows draws: Wine draws it (its X11 driver's
    Decorated=N) in the program's X window, round the client area, which is
    found on the screen as the navy area inside. No window manager: the work
    area above the panel is announced on the root window."""

    def __enter__(self):
        set_decorated(xs.wine_prefix_from_env(), False)
        return super().__enter__()  # stops, and so sets it back, on a failure

    def stop(self):
        super().stop()
        set_decorated(self.wine_prefix, True)

    def _outer(self):
        info = self.window_info()
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def client_rect(self):
        """The client area inside the X window, or None before it is painted:
        from the caption down, the first navy row at the middle; across the
        middle row, the first and last navy pixels (the layout is navy left of
        the picture square and right of the answer frame); up from the bottom
        at the right, the last navy row."""
        fx, fy, fw, fh = self._outer()
        root = self.root_screenshot()

        def first(points):
            return next((p for p in points if root.pixel(*p) == xs.NAVY_BACK), None)
        top = first((fx + fw // 2, y) for y in range(fy, fy + fh))
        if top is None:
            return None
        middle = top[1] + (fy + fh - top[1]) // 2
        left = first((x, middle) for x in range(fx, fx + fw))
        right = first((x, middle) for x in range(fx + fw - 1, fx - 1, -1))
        bottom = first((right[0] - 2, y) for y in range(fy + fh - 1, top[1], -1))
        return left[0], top[1], right[0] - left[0] + 1, bottom[1] - top[1] + 1

    def client_origin(self):
        return self.wait_for(self.client_rect, "the painted client area")[:2]

    def client_size(self):
        return self.wait_for(self.client_rect, "the painted client area")[2:]

    def frame_extents(self):
        """The frame as the program reckons it: the caption above the client
        area. Windows 10 and later draw the resize borders at the sides and
        the bottom invisible (Wine draws them): they are left out."""
        return (0, 0, self.client_origin()[1] - self._outer()[1], 0)

    def screenshot(self, whole_window=False):
        x, y = self.origin
        w, h = self.client_size()
        image = self.root_screenshot().crop((x, y, w, h))
        if whole_window:
            return image
        return image.crop((0, 0, min(w, int(800 * self.scale + 0.5)), min(h, int(539 * self.scale + 0.5))))


def set_decorated(prefix, decorated):
    """Whether Wine leaves the frame to a window manager (its default) or
    draws it itself."""
    env = xs.wine_env(prefix)
    env.pop("DISPLAY", None)
    key = "HKCU\\Software\\Wine\\X11 Driver"
    command = ["reg", "delete", key, "/v", "Decorated", "/f"] if decorated else \
        ["reg", "add", key, "/v", "Decorated", "/t", "REG_SZ", "/d", "N", "/f"]
    subprocess.run([xs.WINE] + command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    subprocess.run([xs.WINESERVER, "-w"], env=env, timeout=120)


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
