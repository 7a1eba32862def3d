# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where the school keeps results, in the Windows program under Wine: a
whole test by real clicks and keys with the folder the registry names, set
with `reg add` as an administrator or a group policy sets it; once the
computer's setting (HKLM) with a folder on a drive, once the user's (HKCU,
which wins over the computer's) with a UNC path, Wine's \\\\server\\share
being a link to a local folder. The record that lands there is read as a
spreadsheet would, and nothing stays in the pupil's outbox. Then the
teacher's journal opens on the UNC folder the registry names. Where
$EMTEST_LOOK_DIR is set, the screens are saved there for a person to look
at (fields.png, journal.png).

usage: test_results.py emtest.exe
"""

import csv
import io
import os
import pwd
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import xsession as xs  # noqa: E402
import test_window  # noqa: E402
from results_session import WHITE, pupil_fields, take_named_test  # noqa: E402

PROGRAM = xs.program_from_argv()
PREFIX = xs.wine_prefix_from_env()
ACCOUNT = pwd.getpwuid(os.getuid()).pw_name  # Wine's user is the Unix one
OUTBOX = os.path.join(PREFIX, "drive_c", "users", ACCOUNT, "AppData", "Local", "emtest", "emtest", "outbox")
SETTING = r"Software\emtest\emtest\results"
JOURNAL = "Журнал результатов"
NAVY = (0x00, 0x00, 0x80)  # the journal's chosen row

# The record's layout, the tests' own copy (an oracle, not the program's code).
LEVEL_NAMES = {"simple": "простой", "medium": "средний", "hard": "сложный"}
TIME = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$")


def wine(*argv):
    env = xs.wine_env(PREFIX)
    env.pop("DISPLAY", None)
    done = subprocess.run([xs.WINE] + list(argv), env=env, capture_output=True, timeout=120)
    subprocess.run([xs.WINESERVER, "-w"], env=env, timeout=120)
    return done


def set_folder(root, folder):
    done = wine("reg", "add", root + "\\" + SETTING, "/v", "folder", "/t", "REG_SZ", "/d", folder, "/f")
    assert done.returncode == 0, done


def clear_settings():
    for root in ("HKCU", "HKLM"):
        wine("reg", "delete", root + r"\Software\emtest", "/f")


def keep(image, name):
    out = os.environ.get("EMTEST_LOOK_DIR")
    if out:
        image.save(os.path.join(out, name))


def csv_lines(data):
    """The record's lines as a spreadsheet splits them, after checking its
    byte-order mark and CRLF line ends."""
    assert data.startswith(b"\xef\xbb\xbf"), data[:8]
    assert data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n"), "not CRLF throughout"
    return list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline=""), delimiter=";"))


class WindowsResults(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="emtest-windows-results-")
        # \\school\results: Wine's UNC device, a link to a local folder.
        cls.share = os.path.join(cls.work, "share")
        unc = os.path.join(PREFIX, "dosdevices", "unc", "school")
        os.makedirs(unc, exist_ok=True)
        cls.unc_link = os.path.join(unc, "results")
        if os.path.lexists(cls.unc_link):
            os.remove(cls.unc_link)
        os.symlink(cls.share, cls.unc_link)
        clear_settings()

    @classmethod
    def tearDownClass(cls):
        clear_settings()
        os.remove(cls.unc_link)
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_a_whole_test_into_the_folder_the_registry_names(self):
        drive = os.path.join(self.work, "drive", "8a")
        cases = [
            # (settings: {root: folder as Windows names it}, where the record lands)
            ({"HKLM": "Z:" + drive.replace("/", "\\")}, drive),
            ({"HKLM": "Z:" + drive.replace("/", "\\"), "HKCU": r"\\school\results\physics\8a"},
             os.path.join(self.share, "physics", "8a")),
        ]
        for settings, landing in cases:
            with self.subTest(settings):
                for folder in (drive, landing):
                    shutil.rmtree(folder, ignore_errors=True)
                    os.makedirs(folder)
                shutil.rmtree(OUTBOX, ignore_errors=True)
                clear_settings()
                for root, folder in settings.items():
                    set_folder(root, folder)
                level, answers, grade = self.take_test()
                names = os.listdir(landing)
                self.assertEqual(len(names), 1, names)
                if landing != drive:
                    self.assertEqual(os.listdir(drive), [], "the computer's folder, though the user's is set")
                kept = os.listdir(OUTBOX) if os.path.isdir(OUTBOX) else []
                self.assertEqual([n for n in kept if n.endswith(".csv")], [], "kept on the computer too")
                with open(os.path.join(landing, names[0]), "rb") as f:
                    self.check_record(names[0], f.read(), level, answers, grade)

    def take_test(self):
        """A whole test by clicks and keys, the name and class typed first:
        the level, the answers given and the grade shown."""
        level = "medium"
        key = xs.KEYS[level]
        answers = key[:7] + "".join(xs.wrong_letter(k) for k in key[7:])
        with xs.Session(PROGRAM, window_manager=True, keyboard="us,ru") as s:
            s.focus_window()
            s.wait_for_screen(pupil_fields(1, False), "welcome with the fields", timeout=30)
            grade = take_named_test(s, "Ёлкин Пётр", '8 "Б"', level, answers,
                                    typed=lambda s: keep(s.screenshot(), "fields.png"), timeout=30)
            s.close_window()
            self.assertEqual(s.exit_status(), 0)
        return level, answers, grade

    def check_record(self, name, data, level, answers, grade):
        self.assertRegex(name, r"^\d{8}-\d{6}-[^-]+-[^-]+-[0-9a-f]+\.csv$")
        lines = csv_lines(data)
        fields = {line[0]: line[1:] for line in lines[:10]}
        self.assertEqual(lines[0], ["emtest-record", "1"])
        self.assertRegex(fields["время"][0], TIME)
        expected = {
            "ученик": ["Ёлкин Пётр"], "класс": ['8 "Б"'], "компьютер": [socket.gethostname()],
            "учётная запись": [ACCOUNT], "версия": ["1.0.0.0"], "уровень": [LEVEL_NAMES[level]],
            "оценка": [str(grade)], "верных ответов": [str(sum(a == k for a, k in zip(answers, xs.KEYS[level]))), "10"],
        }
        self.assertEqual({k: fields.get(k) for k in expected}, expected)
        self.assertEqual(lines[10][:4], ["вопрос", "ответ ученика", "верный ответ", "верно"])
        self.assertEqual([line[:4] for line in lines[11:21]],
                         [[str(n), a, k, "да" if a == k else "нет"]
                          for n, (a, k) in enumerate(zip(answers, xs.KEYS[level]), start=1)])
        self.assertEqual([line[4] for line in lines[11:21]], [q[0] for q in xs.QUESTIONS[level]])
        self.assertEqual(lines[21:], [["конец записи", "10"]])

    def test_b_the_journal_opens_on_the_unc_folder_the_registry_names(self):
        # The record the whole test left (test_a) is the folder's one row.
        clear_settings()
        set_folder("HKCU", r"\\school\results\physics\8a")
        self.assertEqual(len(os.listdir(os.path.join(self.share, "physics", "8a"))), 1)
        with xs.Session(None, window_manager=True) as s:
            s._spawn([xs.WINE, PROGRAM, "--journal"], env=xs.wine_env(PREFIX, s.env),
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            s.window = s.wait_for(lambda: s._run(["xdotool", "search", "--onlyvisible", "--name",
                                                  "^%s$" % JOURNAL]).split()[:1], "the journal's window", 60)[0]
            image = s.wait_for(lambda: self.one_row(s.screenshot(whole_window=True)), "one row in the table", 30)
            keep(image, "journal.png")

    @staticmethod
    def one_row(image):
        """The screenshot where the table shows one row, chosen (a band of
        navy across the table, white text in it), and none under it; else None."""
        navy, w = bytes(NAVY), image.width
        rows = [y for y in range(image.height)
                if sum(image.data[i:i + 3] == navy for i in range(y * w * 3, (y + 1) * w * 3, 3)) > w // 2]
        if not rows or rows[-1] - rows[0] + 1 != len(rows) or len(rows) > 60:
            return None
        return image if bytes(WHITE) in image.colours((0, rows[0], w, len(rows))) else None

if __name__ == "__main__":
    xs.main()
