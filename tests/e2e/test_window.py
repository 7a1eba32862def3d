# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program in a real window under Xvfb, driven by real mouse clicks
at the layout's places and checked on screenshots: whole tests at each level,
the placement and caption, closing, maximising."""

import glob
import math
import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402

PROGRAM = xs.program_from_argv()

# Points of the layout and the colour each shows whatever the state: the
# background around and under the controls, and the plain parts of the
# labels and option buttons (right-hand ends, away from their text).
FIXED_COLOURS = [
    ("window background, bottom right", (795, 534), xs.NAVY_BACK),
    ("window background, between the frames", (320, 60), xs.NAVY_BACK),
    ("credit line background", (540, 540 - 8), xs.NAVY_BACK),
    ("Option1", (24 + 84, 32 + 20), xs.NEUTRAL),
    ("Option2", (120 + 84, 32 + 20), xs.NEUTRAL),
    ("Option3", (216 + 84, 32 + 20), xs.NEUTRAL),
    ("Label1", (336 + 436, 24 + 84), xs.NEUTRAL),
    ("Option4", (336 + 52, 168 + 36), xs.NEUTRAL),
    ("Option7", (336 + 52, 392 + 36), xs.NEUTRAL),
    ("Label2", (400 + 372, 152 + 68), xs.NEUTRAL),
    ("Label5", (400 + 372, 384 + 60), xs.NEUTRAL),
]

# Where each command button shows its own colour without the others: "Ok"
# covers the middle of the row, so the gap between "оценка" and "начать"
# is navy exactly when "Ok" is hidden.
OK_ONLY = [((104, 414), xs.NEUTRAL), ((40, 414), xs.NAVY_BACK), ((290, 414), xs.NAVY_BACK)]
TEST_BUTTONS = [((164, 428), xs.NAVY_BACK), ((32, 414), xs.DARK_RED), ((297, 414), xs.GREEN)]


def expect(picture, labels, points=()):
    """A screen check: the picture in view, the number-label row, and colours at points."""
    picture_check = xs.shows_picture(picture)

    def check(image):
        faults = [f"{name} at {p} is {image.pixel(*xs.at(p))}, expected {c}"
                  for name, p, c in FIXED_COLOURS if image.pixel(*xs.at(p)) != c]
        faults += [f"{p} is {image.pixel(*xs.at(p))}, expected {c}" for p, c in points if image.pixel(*xs.at(p)) != c]
        row = xs.number_label_colours(image)
        if row != labels:
            faults.append(f"number labels {row}, expected {labels}")
        if not faults:
            fault = picture_check(image)
            if fault:
                faults.append(fault)
        return "; ".join(faults) or None
    return check


def inside(rect):
    """A layout rectangle on the screen at the tests' scale, less the edge
    pixels that a scale other than 1 may leave partly covered."""
    if xs.SCALE == 1:
        return rect
    x, y, w, h = rect
    left, top = (math.ceil(v * xs.SCALE) + 1 for v in (x, y))
    return left, top, int((x + w) * xs.SCALE) - 1 - left, int((y + h) * xs.SCALE) - 1 - top


def judged(key, answers):
    """Number-label letters for the answers given, with the selection kept
    from the previous question where an answer is '-'."""
    row, selected = "", None
    for right, given in zip(key, answers):
        selected = given if given != "-" else selected
        row += "G" if selected == right else "R"
    return row


class WholeTests(unittest.TestCase):
    # (level, answers): '-' leaves the previous selection standing, so the
    # answer counted is the one still selected.
    TESTS = [
        ("simple", xs.KEYS["simple"]),                      # all right
        ("medium", xs.KEYS["medium"][:6] + "----"),         # right, then the last letter kept
        ("hard", "".join(xs.wrong_letter(k) if i % 2 else k for i, k in enumerate(xs.KEYS["hard"]))),
    ]

    def test_whole_tests_at_each_level(self):
        with xs.open_session(PROGRAM) as s:
            s.wait_for_screen(expect(1, "-" * 10, OK_ONLY), "welcome screen")
            # One test after another in the same window: each starts from "Ok".
            for level, answers in self.TESTS:
                self.take_test(s, level, answers)

    def take_test(self, s, level, answers):
        s.click(xs.COMMAND3)
        s.wait_for_screen(expect(1, "-" * 10, TEST_BUTTONS), "level choice")
        s.click(xs.LEVEL_OPTIONS[xs.LEVELS.index(level)])
        s.wait_for_screen(expect(xs.LEVEL_PICTURE[level], "-" * 10, TEST_BUTTONS), "level chosen")
        s.click(xs.COMMAND2)
        key = xs.KEYS[level]
        row = judged(key, answers)
        for n in range(1, 11):
            labels = row[:n - 1] + "N" + "-" * (10 - n)
            s.wait_for_screen(expect(xs.QUESTION_PICTURES[level][n - 1], labels, TEST_BUTTONS), f"{level} question {n}")
            if answers[n - 1] != "-":
                s.click(xs.ANSWER_OPTIONS["ABCD".index(answers[n - 1])])
            s.click(xs.COMMAND2)
        s.wait_for_screen(expect(39, row, TEST_BUTTONS), "finished")
        # The texts are emptied with the last answer.
        image = s.screenshot()
        for rect in [xs.QUESTION_TEXT] + xs.ANSWER_TEXTS:
            self.assertEqual(image.colours(inside(rect)), {bytes(xs.NEUTRAL)}, rect)
        s.click(xs.COMMAND1)
        s.wait_for_screen(expect(33 + xs.grade(level, row.count("G")), "-" * 10, OK_ONLY), "graded")
        s.click(xs.COMMAND3)
        s.wait_for_screen(expect(1, "-" * 10, TEST_BUTTONS), "back to the level choice")


class Window(unittest.TestCase):
    def test_opens_centred_with_its_caption(self):
        if xs.WAYLAND:
            self.opens_with_its_caption_and_app_id_on_wayland()
            return
        # Without a window manager the client area itself is placed. The
        # screen is 1024 × 768 at 100 %, as large again at other scales.
        screen = (round(1024 * xs.SCALE), round(768 * xs.SCALE))
        if xs.is_web_page(PROGRAM):
            # A page shows the window as large as fits: at its own size in a
            # browser's window as high as the window.
            screen = (1024, 539)
        with xs.open_session(PROGRAM, screen=screen) as s:
            size = (int(800 * xs.SCALE + 0.5), int(539 * xs.SCALE + 0.5))
            centred = ((screen[0] - size[0]) // 2, (screen[1] - size[1]) // 2)
            if xs.is_web_page(PROGRAM):
                # The middle lies on a half pixel; the browser draws on a whole one.
                self.assertIn(s.origin, [centred, (centred[0], centred[1] + 1)])
            elif s.wine_prefix:
                # Windows centres the frame it puts round the client area:
                # with a caption of up to 40 px above it (at 100 %), the
                # client area sits up to 20 px below the middle.
                self.assertEqual(s.origin[0], centred[0])
                self.assertTrue(centred[1] < s.origin[1] <= centred[1] + 20 * xs.SCALE, s.origin)
            else:
                self.assertEqual(s.origin, centred)
            self.assertEqual(s.caption(), xs.CAPTION)
            # The client origin is where the window's own pixels lie on the screen.
            x, y = s.origin
            self.assertEqual(s.root_screenshot().crop((x, y) + size).data, s.screenshot().data)

    def opens_with_its_caption_and_app_id_on_wayland(self):
        """The compositor places the window (weston: anywhere in its work
        area). The caption and the app id the program gives it; the app id
        names the menu entry the build makes, whose icon the compositor shows."""
        with xs.open_session(PROGRAM, screen=(1024, 768)) as s:
            self.assertEqual(s.caption(), xs.CAPTION)
            self.assertEqual(s.client_size(), (800, 539))
            entries = glob.glob(os.path.join(os.path.dirname(os.path.dirname(PROGRAM)), "packaging", "*.desktop"))
            self.assertEqual(len(entries), 1, entries)
            app_id = os.path.basename(entries[0])[:-len(".desktop")]
            self.assertEqual(set(s.protocol_requests("set_app_id")), {app_id})
            with open(entries[0], encoding="utf-8") as f:
                self.assertIn("\nIcon=%s\n" % app_id, f.read())
            x, y = s.origin
            self.assertEqual(s.root_screenshot().crop((x, y, 800, 539)).data, s.screenshot().data)

    def test_closing_ends_the_program_with_status_0(self):
        if xs.is_web_page(PROGRAM):
            self.skipTest("a page is closed with the browser's tab: no window manager, no exit status")
        for state in ("welcome", "questioning"):
            with self.subTest(state=state), xs.open_session(PROGRAM, window_manager=True) as s:
                if state == "questioning":
                    s.click(xs.COMMAND3)
                    s.click(xs.LEVEL_OPTIONS[0])
                    s.click(xs.COMMAND2)
                    s.wait_for_screen(expect(xs.QUESTION_PICTURES["simple"][0], "N" + "-" * 9), "question 1")
                s.close_window()
                self.assertEqual(s.exit_status(), 0)

    def test_display_going_away_is_one_line_and_status_1(self):
        """The X server or the compositor ends under the open window: the
        program says so in one line of its own, not the toolkit's, and ends
        with status 1."""
        if xs.is_web_page(PROGRAM) or xs.is_windows_program(PROGRAM):
            self.skipTest("the Linux program's")
        with xs.open_session(PROGRAM) as s:
            if s.wayland:
                server = s.compositor
                which = "Wayland compositor at %s/%s" % (s.runtime_dir.name, s.socket)
            else:
                server = s.processes[0]  # Xvfb
                which = "X server at " + s.display
            os.killpg(server.pid, signal.SIGTERM)
            self.assertEqual(s.exit_status(), 1)
            # (What the toolkit said at the start, if anything, stays.)
            said = [line for line in s.stderr().splitlines() if "emtest" in line or "connection" in line]
            self.assertEqual(said, ["emtest: связь с графическим дисплеем потеряна / lost the graphical display "
                                    "(%s went away)" % which])

    def test_maximising_keeps_every_control_in_place_on_navy(self):
        if xs.is_web_page(PROGRAM):
            self.skipTest("a page has no frame to maximise; the navy round the window at other "
                          "viewport sizes is tests/web/test_look.py's")
        with xs.open_session(PROGRAM, window_manager=True) as s:
            s.click(xs.COMMAND3)
            s.click(xs.LEVEL_OPTIONS[2])
            s.click(xs.COMMAND2)
            # Where the maximised window will not have it either.
            s.park_pointer()
            before = s.wait_for_screen(expect(xs.QUESTION_PICTURES["hard"][0], "N" + "-" * 9), "question 1")
            s.maximise_window()
            s.wait_for(lambda: s.relocate() or s.client_size()[0] > 1000, "the maximised window")
            s.origin = s.client_origin()
            navy = {bytes(xs.NAVY_BACK)}

            w, h = before.width, before.height  # the layout's area

            def outside(image):
                return image.colours((w, 0, image.width - w, image.height)) | \
                    image.colours((0, h, w, image.height - h))

            def painted():
                image = s.screenshot(whole_window=True)
                if s.wine_prefix and xs.SCALE != 1:
                    # At 150 % Wine's X window, maximised by the X window
                    # manager, reaches a few rows below the client area it
                    # gives the Windows program; nothing paints those.
                    black = bytes(3 * image.width)
                    rows = image.height
                    while rows > h and image.data[(rows - 1) * 3 * image.width:rows * 3 * image.width] == black:
                        rows -= 1
                    image = image.crop((0, 0, image.width, rows))
                return image
            # Repainted: everything beyond the layout's area is navy.
            whole = s.wait_for(lambda: (lambda i: i if outside(i) == navy else None)(painted()),
                               "the repainted maximised window")
            self.assertGreater(whole.height, 900)
            self.assertEqual(whole.crop((0, 0, w, h)).data, before.data)


if __name__ == "__main__":
    xs.main()
