# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The pupil's side of the results in a real window, for the Linux and the
Windows program alike: the screen with the name fields, and a whole test
taken with the name and class typed first."""

import xsession as xs
import test_window

WHITE = (0xFF, 0xFF, 0xFF)


def pupil_fields(picture, line_said):
    """A screen check: the picture in view, "Ok" alone, the two fields shown
    (white at their right-hand ends), the line with text or without."""
    picture_check = xs.shows_picture(picture)

    def check(image):
        faults = [f"{p} is {image.pixel(*xs.at(p))}, expected {c}"
                  for p, c in test_window.OK_ONLY if image.pixel(*xs.at(p)) != c]
        for name, (x, y, w, h) in (("name", xs.PUPIL_NAME), ("class", xs.PUPIL_FORM)):
            point = (x + w - 8, y + h // 2)
            if image.pixel(*xs.at(point)) != WHITE:
                faults.append(f"the {name} field is not shown at {point}")
        said = bytes(WHITE) in image.colours(tuple(int(v * xs.SCALE) for v in xs.PUPIL_LINE))
        if said != line_said:
            faults.append("the line is " + ("said" if said else "empty"))
        return "; ".join(faults) or picture_check(image)
    return check


def take_named_test(s, pupil, form, level, answers, typed=None, timeout=10):
    """From the welcome screen with the name field's focus: the name, Tab,
    the class, Enter (`typed`, if given, sees the screen then), the level and
    a whole test by mouse, "оценка". Returns the grade shown with the line."""
    s.type_text(pupil)
    s.key("Tab")
    s.type_text(form)
    if typed:
        typed(s)
    s.key("Return")
    s.wait_for_screen(test_window.expect(1, "-" * 10, test_window.TEST_BUTTONS), "level choice", timeout=timeout)
    s.click(xs.LEVEL_OPTIONS[xs.LEVELS.index(level)])
    s.wait_for_screen(xs.shows_picture(xs.LEVEL_PICTURE[level]), "level chosen", timeout=timeout)
    s.click(xs.COMMAND2)
    for n in range(1, 11):
        s.wait_for_screen(xs.shows_picture(xs.QUESTION_PICTURES[level][n - 1]), f"question {n}", timeout=timeout)
        s.click(xs.ANSWER_OPTIONS["ABCD".index(answers[n - 1])])
        s.click(xs.COMMAND2)
    row = test_window.judged(xs.KEYS[level], answers)
    s.wait_for_screen(test_window.expect(39, row, test_window.TEST_BUTTONS), "finished", timeout=timeout)
    s.click(xs.COMMAND1)
    grade = xs.grade(level, row.count("G"))
    s.wait_for_screen(pupil_fields(33 + grade, True), "graded, with the line", timeout=max(timeout, 20))
    return grade
