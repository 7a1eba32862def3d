# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The served page's pictures when the server cannot give them: a picture
file missing from the site, and the server gone after the first frame. The
program says so in its one line for it, the picture's place shows the
window's navy, and the test goes on to its grade.

usage: test_pictures.py [unittest options] SITE/index.html
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
from page import xs  # noqa: E402

PAGE = os.path.abspath(sys.argv[-1])
LEVEL = "simple"
QUESTION_PICTURES = xs.QUESTION_PICTURES[LEVEL]


class Session(page.PageSession):
    """A page session in which the loads that `expected` names fail without
    failing the test: they are kept in `failed_as_expected` instead. The
    site's service worker is bypassed, as on a first visit before it has
    kept the site, and so is the browser's cache, where the worker's fetches
    of the whole site land: either would answer for a server that is gone."""

    def __init__(self, program, expected, **options):
        super().__init__(program, **options)
        self.expected = expected
        self.failed_as_expected = []

    def _size_viewport(self):
        # Called once the protocol's domains are on, before the page is opened.
        self.send("Network.setBypassServiceWorker", {"bypass": True})
        self.send("Network.setCacheDisabled", {"cacheDisabled": True})
        super()._size_viewport()

    def _on_event(self, message):
        before = len(self.errors)
        super()._on_event(message)
        for error in self.errors[before:]:
            if any(part in error for part in self.expected):
                self.errors.remove(error)
                self.failed_as_expected.append(error)


def message_for(number):
    return "emtest: picture Image%02d.jpg could not be fetched: " % number


def said(session, number):
    """The reasons the program gave for picture `number` on the console."""
    start = message_for(number)
    return [line.split(start, 1)[1] for line in session.console if start in line]


def navy_square(labels):
    """A screen check: the picture's place all navy, the number labels as
    given."""
    def check(image):
        share = image.share(xs.PICTURE_SQUARE, xs.NAVY_BACK)
        row = xs.number_label_colours(image)
        if share < 1 or row != labels:
            return "picture square %.3f navy, number labels %s (expected %s)" % (share, row, labels)
        return None
    return check


def picture(number, labels):
    shows = xs.shows_picture(number)

    def check(image):
        row = xs.number_label_colours(image)
        return shows(image) or (None if row == labels else "number labels %s, expected %s" % (row, labels))
    return check


def finish_test(s, first):
    """From question `first` on screen (those before answered right),
    answers the rest with A, checks the end of the test and the grade screen,
    and is back at the level choice."""
    for n in range(first, 11):
        s.click(xs.ANSWER_OPTIONS[0])
        s.click(xs.COMMAND2)
    row = "G" * (first - 1) + "".join("G" if k == "A" else "R" for k in xs.KEYS[LEVEL][first - 1:])
    s.wait_for(lambda: xs.number_label_colours(s.screenshot()) == row, "the tenth answer judged")
    s.click(xs.COMMAND1)
    s.wait_for(lambda: xs.number_label_colours(s.screenshot()) == "-" * 10, "the grade")
    s.click(xs.COMMAND3)
    # The title banner the page holds since the first frame.
    s.wait_for_screen(picture(1, "-" * 10), "back to the level choice")


class MissingPicture(unittest.TestCase):
    def test_a_missing_picture_is_said_and_shown_as_navy(self):
        missing = QUESTION_PICTURES[0]
        with tempfile.TemporaryDirectory(prefix="emtest-site-") as copy:
            site = os.path.join(copy, "site")
            shutil.copytree(os.path.dirname(PAGE), site)
            pictures = os.path.join(site, "pictures")
            gone = [n for n in os.listdir(pictures) if n.startswith("Image%02d." % missing)]
            self.assertEqual(len(gone), 1, gone)
            os.remove(os.path.join(pictures, gone[0]))

            with Session(os.path.join(site, "index.html"), expected=[gone[0]]) as s:
                s.wait_for_screen(picture(1, "-" * 10), "the welcome screen")
                s.click(xs.COMMAND3)
                s.click(xs.LEVEL_OPTIONS[xs.LEVELS.index(LEVEL)])
                s.wait_for_screen(picture(xs.LEVEL_PICTURE[LEVEL], "-" * 10), "the level chosen")
                s.click(xs.COMMAND2)
                s.wait_for_screen(navy_square("N" + "-" * 9), "question 1, its picture missing")
                reasons = s.wait_for(lambda: said(s, missing), "the program's line")
                self.assertTrue(all(r.startswith("HTTP 404") for r in reasons), reasons)
                self.assertTrue(s.failed_as_expected)
                # The next question shows its picture, and the first is judged.
                s.click(xs.ANSWER_OPTIONS["ABCD".index(xs.KEYS[LEVEL][0])])
                s.click(xs.COMMAND2)
                s.wait_for_screen(picture(QUESTION_PICTURES[1], "GN" + "-" * 8), "question 2")
                times = len(said(s, missing))
                finish_test(s, 2)
                # Only the one picture failed, and only as often as it was needed.
                failed = {line.split("could not be fetched")[0] for line in s.console if "could not be fetched" in line}
                self.assertEqual(len(failed), 1, failed)
                self.assertEqual(len(said(s, missing)), times)


class ServerStopped(unittest.TestCase):
    def test_the_test_goes_on_without_the_server(self):
        # Every fetch after the server is gone fails.
        with Session(PAGE, expected=["(Fetch)"]) as s:
            s.wait_for_screen(picture(1, "-" * 10), "the welcome screen")
            # The pupil's first press brings the level pictures.
            s.click(xs.COMMAND3)
            s.wait_for(lambda: s.evaluate("%s.every(n => !!emtestPictures.held(n))"
                                          % sorted(xs.LEVEL_PICTURE.values())), "the level pictures")
            server = s.processes[0]
            self.assertIn("http.server", server.args)
            server.terminate()
            server.wait(10)

            s.click(xs.LEVEL_OPTIONS[xs.LEVELS.index(LEVEL)])
            # The first question's picture is fetched while the level's is
            # in view.
            s.wait_for_screen(picture(xs.LEVEL_PICTURE[LEVEL], "-" * 10), "the level chosen")
            s.wait_for(lambda: said(s, QUESTION_PICTURES[0]), "the line for question 1's picture")
            s.click(xs.COMMAND2)
            s.wait_for_screen(navy_square("N" + "-" * 9), "question 1 without a server")
            # Shown, it was needed again and asked for again.
            s.wait_for(lambda: len(said(s, QUESTION_PICTURES[0])) >= 2, "question 1's picture asked for again")
            s.click(xs.ANSWER_OPTIONS["ABCD".index(xs.KEYS[LEVEL][0])])
            s.click(xs.COMMAND2)
            s.wait_for_screen(navy_square("GN" + "-" * 8), "question 2 without a server")
            finish_test(s, 2)
            self.assertTrue(s.failed_as_expected)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-1], verbosity=2)
