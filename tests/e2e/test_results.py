# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where the school keeps results, in the real window by real clicks and
keys: the name and class typed before the level is chosen, a whole test, and
the record it leaves in the folder the user's settings name, read as a
teacher's spreadsheet would. Where no folder is set, a whole test leaves no
file in the home or the configuration folders."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession as xs  # noqa: E402
import test_window  # noqa: E402

PROGRAM = xs.program_from_argv()

from results_session import pupil_fields, take_named_test  # noqa: E402


def tree(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, files in os.walk(folder) for f in files)


class Results(unittest.TestCase):
    maxDiff = None

    def environment(self, home):
        return {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_DATA_HOME": os.path.join(home, ".local", "share"), "XDG_CACHE_HOME": os.path.join(home, ".cache")}

    def test_whole_test_into_the_folder(self):
        level, answers = "medium", xs.KEYS["medium"][:7] + "".join(xs.wrong_letter(k) for k in xs.KEYS["medium"][7:])
        with tempfile.TemporaryDirectory() as home:
            folder = os.path.join(home, "school", "8a")
            os.makedirs(folder)
            os.makedirs(os.path.join(home, ".config", "emtest"))
            with open(os.path.join(home, ".config", "emtest", "emtest.conf"), "w", encoding="utf-8") as f:
                f.write("[results]\nfolder=%s\n" % folder)
            with xs.open_session(PROGRAM, window_manager=True, program_env=self.environment(home)) as s:
                s.focus_window()
                s.wait_for_screen(pupil_fields(1, False), "welcome with the fields")
                # "Ok" does nothing with the fields empty, and the line says why.
                s.click(xs.COMMAND3)
                s.wait_for_screen(pupil_fields(1, True), "the name refused")
                # The name field has the focus again: typed, Tab, the class, Enter.
                grade = take_named_test(s, "Ёлкин Пётр", "8 «А»", level, answers)
                s.close_window()
                self.assertEqual(s.exit_status(), 0)
                self.assertIn("emtest: записано в журнал", s.stderr().splitlines())
            names = os.listdir(folder)
            self.assertEqual(len(names), 1, names)
            with open(os.path.join(folder, names[0]), "rb") as f:
                data = f.read()
        # As a spreadsheet opens it: UTF-8 with its mark, ";" between fields.
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
        lines = [line.split(";") for line in data[3:].decode("utf-8").split("\r\n")]
        fields = {line[0]: line[1:] for line in lines[:11]}
        self.assertEqual(fields["ученик"], ["Ёлкин Пётр"])
        self.assertEqual(fields["класс"], ["8 «А»"])
        self.assertEqual(fields["уровень"], ["средний"])
        self.assertEqual(fields["оценка"], [str(grade)])
        right = sum(a == k for a, k in zip(answers, xs.KEYS[level]))
        self.assertEqual(fields["верных ответов"], [str(right), "10"])
        self.assertEqual([line[:4] for line in lines[11:21]],
                         [[str(n), a, k, "да" if a == k else "нет"]
                          for n, (a, k) in enumerate(zip(answers, xs.KEYS[level]), start=1)])
        self.assertEqual(lines[21:], [["конец записи", "10"], [""]])

    def test_no_folder_no_file(self):
        with tempfile.TemporaryDirectory() as home:
            with xs.open_session(PROGRAM, window_manager=True, program_env=self.environment(home)) as s:
                s.wait_for_screen(test_window.expect(1, "-" * 10, test_window.OK_ONLY), "welcome, as ever")
                test_window.WholeTests().take_test(s, "simple", xs.KEYS["simple"])
                s.close_window()
                self.assertEqual(s.exit_status(), 0)
            self.assertEqual(tree(home), [])


if __name__ == "__main__":
    xs.main()
