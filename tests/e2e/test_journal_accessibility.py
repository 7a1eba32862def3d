# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The teacher's journal (emtest --journal FOLDER) as a screen reader meets
it through AT-SPI: the window, the filters named by their labels, the table
with its headers and rows, the buttons, the lines under the table, the way
Tab goes round, and a row's answers opened with Enter."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402

PROGRAM = xs.program_from_argv()
CAPTION = "Журнал результатов"


def record(pupil, form, when, level, right, grade, computer):
    """A record's bytes, written out here from its layout: an independent
    copy of it. Answers 1..right are right; the rest wrong, the last left
    unanswered."""
    rows = [["emtest-record", "1"], ["время", when], ["ученик", pupil], ["класс", form],
            ["компьютер", computer], ["учётная запись", "pupil"], ["версия", "1.0.0.0"], ["уровень", level],
            ["оценка", str(grade)], ["верных ответов", str(right), "10"],
            ["вопрос", "ответ ученика", "верный ответ", "верно", "текст вопроса"]]
    for n in range(1, 11):
        key = "ABCD"[n % 4]
        given = key if n <= right else ("" if n == 10 else "ABCD"[(n + 1) % 4])
        rows.append([str(n), given, key, "да" if n <= right else "нет", "Вопрос %d" % n])
    rows.append(["конец записи", "10"])
    return b"\xef\xbb\xbf" + "".join(";".join(row) + "\r\n" for row in rows).encode()


RECORDS = {
    "a.csv": record("Иванов Иван", "8А", "2027-01-04T10:15:30+03:00", "простой", 8, 3, "PC01"),
    "b.csv": record("Петрова Анна", "8Б", "2027-01-04T10:40:00+03:00", "средний", 5, 3, "PC02"),
    "c.csv": record("Сидоров Пётр", "8А", "2027-01-05T09:00:00+03:00", "сложный", 10, 5, "<b>PC</b>"),
}


class JournalScreenReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        import pyatspi
        cls.pyatspi = pyatspi
        cls.folder = tempfile.TemporaryDirectory(prefix="emtest-journal-")
        for name, data in RECORDS.items():
            with open(os.path.join(cls.folder.name, name), "wb") as f:
                f.write(data)
        with open(os.path.join(cls.folder.name, "cut.csv"), "wb") as f:
            f.write(RECORDS["a.csv"][:300])
        # A window manager, so that the window is active and takes the keys.
        cls.session = xs.Session(None, accessibility=True, window_manager=True).__enter__()
        try:
            env = dict(cls.session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            cls.session._spawn([PROGRAM, "--journal", cls.folder.name], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            desktop = pyatspi.Registry.getDesktop(0)
            apps = cls.session.wait_for(lambda: [a for a in desktop if a and a.name == "emtest"], "the program on the bus")
            cls.app = apps[0]
            cls.window = cls.session.wait_for(
                lambda: [w for w in cls.app if w.name == CAPTION], "the journal's window")[0]
            cls.session.wait_for(lambda: cls.table().queryTable().nRows == len(RECORDS), "the rows")
        except BaseException:
            cls.session.stop()
            cls.folder.cleanup()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()
        cls.folder.cleanup()

    @classmethod
    def find(cls, role, within=None):
        return cls.pyatspi.findAllDescendants(within or cls.window, lambda o: o.getRoleName() == role)

    @classmethod
    def table(cls):
        tables = [t for t in cls.find("table") if t.name == "результаты"]
        assert len(tables) == 1, [t.name for t in cls.find("table")]
        return tables[0]

    def related(self, o, relation):
        return [r.getTarget(i) for r in o.getRelationSet() if r.getRelationType() == relation
                for i in range(r.getNTargets())]

    def focused(self):
        found = self.pyatspi.findAllDescendants(self.window, lambda o: o.getState().contains(self.pyatspi.STATE_FOCUSED))
        return [(o.getRoleName(), o.name) for o in found if o.getRoleName() != "table cell"]

    def key(self, *keys):
        subprocess.run(["xdotool", "key"] + list(keys), env=self.session.env, check=True)

    def test_a_controls(self):
        ps = self.pyatspi
        self.assertEqual(self.window.getRoleName(), "filler")
        # Each filter is read with its label (on Linux the toolkit names a
        # drop-down list by its choice and relates the label to it).
        combos = self.find("combo box")
        self.assertEqual([c.name for c in combos], ["все классы", "все дни"])
        for label, combo in zip(("Класс:", "Дата:"), combos):
            self.assertEqual([o.name for o in self.related(combo, ps.RELATION_LABELLED_BY)], [label])
        items = self.find("list item", combos[0])
        self.assertEqual([i.name for i in items], ["все классы", "8А", "8Б"])

        table = self.table()
        self.assertTrue(table.description)
        grid = table.queryTable()
        self.assertEqual([grid.getColumnDescription(c) for c in range(grid.nColumns)],
                         ["дата", "время", "ученик", "класс", "уровень", "оценка", "верных из 10", "компьютер"])
        # Newest first; markup in a file is read as the characters it is.
        self.assertEqual([grid.getAccessibleAt(0, c).name for c in range(grid.nColumns)],
                         ["05.01.2027", "09:00", "Сидоров Пётр", "8А", "сложный", "5", "10", "<b>PC</b>"])
        self.assertEqual([grid.getAccessibleAt(r, 2).name for r in range(grid.nRows)],
                         ["Сидоров Пётр", "Петрова Анна", "Иванов Иван"])

        buttons = {b.name: b for b in self.find("push button")}
        self.assertEqual(sorted(buttons), ["Печать…", "Сохранить…"])
        for b in buttons.values():
            self.assertTrue(b.description, b.name)
            action = b.queryAction()
            self.assertIn("Press", [action.getName(i) for i in range(action.nActions)])

        lines = [o.name for o in self.find("label") if o.getState().contains(ps.STATE_SHOWING)]
        self.assertTrue(any("Результатов: 3, показано: 3" in line for line in lines), lines)
        self.assertTrue(any(line.startswith("Не прочитаны") and "cut.csv" in line for line in lines), lines)

    def test_b_tab_goes_round(self):
        self.session.wait_for(lambda: self.focused() == [("table", "результаты")], "the table focused at start")
        order = []
        for _ in range(5):
            before = self.focused()
            self.key("Tab")
            after = self.session.wait_for(lambda: (lambda now: now != before and len(now) == 1 and now)(self.focused()),
                                          "the focus moved on")
            order.append(after[0][1])
        self.assertEqual(order, ["Сохранить…", "Печать…", "все классы", "все дни", "результаты"])

    def test_c_enter_opens_the_answers(self):
        self.session.wait_for(lambda: self.focused() == [("table", "результаты")], "the table focused")
        self.key("Return")
        dialog = self.session.wait_for(
            lambda: [w for w in self.app if w.getRoleName() == "dialog"], "the answers")[0]
        self.assertEqual(dialog.name, "Ответы: Сидоров Пётр")
        tables = self.find("table", dialog)
        self.assertEqual([t.name for t in tables], ["ответы ученика"])
        grid = tables[0].queryTable()
        self.assertEqual(grid.nRows, 10)
        self.assertEqual([grid.getColumnDescription(c) for c in range(grid.nColumns)],
                         ["№", "вопрос", "ответ ученика", "верный ответ", "итог"])
        self.assertEqual([grid.getAccessibleAt(0, c).name for c in range(grid.nColumns)],
                         ["1", "Вопрос 1", "B", "B", "верно"])
        self.assertEqual([b.name for b in self.find("push button", dialog)], ["Закрыть"])
        self.key("Escape")
        self.session.wait_for(lambda: not [w for w in self.app if w.getRoleName() == "dialog"], "the answers closed")


if __name__ == "__main__":
    xs.main()
