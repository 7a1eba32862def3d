# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader gets from the window where the school keeps
results, read through AT-SPI: the pupil's fields and the lines. (A script of
its own: one process reaches one accessibility bus.)"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402
from test_accessibility import AccessibleTree  # noqa: E402


class ScreenReaderWithResults(AccessibleTree):
    """Where the school keeps results: the name and class fields, each named
    by its label, the line that refuses a name (also the field's
    description), and the grade screen's line."""
    home = tempfile.TemporaryDirectory()
    folder = os.path.join(home.name, "8a")
    os.mkdir(folder)
    program_env = {"XDG_DATA_HOME": os.path.join(home.name, "data"), "XDG_CONFIG_HOME": os.path.join(home.name, "config")}
    os.makedirs(os.path.join(home.name, "config", "emtest"))
    with open(os.path.join(home.name, "config", "emtest", "emtest.conf"), "w", encoding="utf-8") as f:
        f.write("[results]\nfolder=%s\n" % folder)

    def showing_label(self, name):
        return self.wait(lambda: [o for o in self.all("label") if o.name == name and
                                  self.has(o, self.pyatspi.STATE_SHOWING)], f"the line {name!r}")

    def test_name_class_and_result_line(self):
        ps = self.pyatspi
        self.assertIn("ученик", {o.name for o in self.all("panel")})
        fields = {o.name: o for o in self.all("text")}
        name, group = fields["фамилия и имя"], fields["класс"]
        for field, label in ((name, "фамилия и имя"), (group, "класс")):
            self.assertTrue(self.has(field, ps.STATE_EDITABLE) and self.has(field, ps.STATE_SHOWING), label)
            # Named by its label, and by its frame as every control in one.
            self.assertEqual(sorted(o.name for o in self.related(field, ps.RELATION_LABELLED_BY)), sorted([label, "ученик"]))
        self.assertTrue(self.has(name, ps.STATE_FOCUSABLE) and self.has(group, ps.STATE_FOCUSABLE))
        ok = self.one("push button", "Ok")
        self.act(ok, "Press")
        self.showing_label("Фамилия и имя: не заполнено")
        self.wait(lambda: name.description == "Фамилия и имя: не заполнено", "the reason where the pupil is")
        name.queryEditableText().setTextContents("Ёлкин Пётр")
        group.queryEditableText().setTextContents("8 «А»")
        self.act(ok, "Press")
        simple = self.one("radio button", "простой")
        self.wait(lambda: self.has(simple, ps.STATE_ENABLED), "level choice")
        self.assertFalse(self.has(name, ps.STATE_SHOWING))
        self.act(simple, "Toggle")
        start = self.one("push button", "начать")
        self.wait(lambda: self.has(start, ps.STATE_ENABLED), "начать enabled")
        self.act(start, "Press")
        for n in range(1, 11):
            enter = self.wait(lambda: [o for o in self.all("push button") if o.name == "ввод"], "ввод")[0]
            self.wait(lambda: self.number_labels()[n].name.startswith(f"{n}"), f"question {n}")
            self.act(enter, "Press")
            self.wait(lambda: self.number_labels()[n].name == f"{n}, неверно", f"answer {n} judged")
        grade = self.one("push button", "оценка")
        self.wait(lambda: self.has(grade, ps.STATE_ENABLED), "оценка enabled")
        self.act(grade, "Press")
        self.showing_label("записано в журнал")
        self.assertTrue(self.has(name, ps.STATE_SHOWING))
        self.assertEqual(len(os.listdir(self.folder)), 1)



if __name__ == "__main__":
    xs.main()
