# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Results folders as schools set them up, with the pupil's program run as
an unprivileged user: a writable folder and drop boxes take each graded test
at once; a folder that is missing, read-only, full or goes away during the
test leaves it kept on the pupil's computer, and the next start delivers it
once the folder takes files again. Never lost, never twice. And thirty
pupils finishing at once into one drop box leave thirty whole records."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pupils  # noqa: E402

DRIVER = pupils.driver_from_argv()
NAME = "Ёлкин Пётр"


def mount_tmpfs(path, options):
    subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", path], check=True)


def fill(path):
    """Fills the file system of `path` to its last block."""
    fd = os.open(os.path.join(path, "filler"), os.O_WRONLY | os.O_CREAT)
    try:
        while os.write(fd, b"\0" * 4096):
            pass
    except OSError:
        pass
    os.close(fd)


# Each case: how the folder is set up, what is done to it while the test is
# taken (after the start, before "оценка"), what the grade screen then says,
# and how the folder is mended for the next start (None: it took the record).
def writable(work):
    return work.folder("8a", 0o777)


def drop_box(mode):
    def make(work):
        return work.folder("8a", mode)  # owned by root: the pupil may only create
    return make


def missing(work):
    return work.folder("8a")


def make_missing_folder(path):
    os.mkdir(path)
    os.chmod(path, 0o1733)


def no_write(work):
    return work.folder("8a", 0o555)


def read_only_mount(work):
    path = work.folder("8a", 0o755)
    mount_tmpfs(path, "size=1m,mode=1777,ro")
    return path


def full(work):
    path = work.folder("8a", 0o755)
    mount_tmpfs(path, "size=64k,mode=1777")
    fill(path)
    return path


def mounted(work):
    path = work.folder("8a", 0o755)
    mount_tmpfs(path, "size=1m,mode=1733")
    return path


CASES = [
    # name, make, during the test, the line begins, mend
    ("writable", writable, None, "записано в журнал", None),
    ("drop box 1733", drop_box(0o1733), None, "записано в журнал", None),
    ("drop box 0333 and sticky", drop_box(0o1333), None, "записано в журнал", None),
    ("missing", missing, None, "сохранено на этом компьютере: нет папки ", make_missing_folder),
    ("not writable", no_write, None, "сохранено на этом компьютере: нет права записи в папку ",
     lambda path: os.chmod(path, 0o1733)),
    ("read-only mount", read_only_mount, None, "сохранено на этом компьютере: папка ",
     lambda path: subprocess.run(["mount", "-o", "remount,rw", path], check=True)),
    ("full", full, None, "сохранено на этом компьютере: в папке ",
     lambda path: os.remove(os.path.join(path, "filler"))),
    ("gone during the test", mounted, lambda path: subprocess.run(["umount", path], check=True),
     "сохранено на этом компьютере: нет права записи в папку ", lambda path: mount_tmpfs(path, "size=1m,mode=1733")),
]


class Folders(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.work = pupils.Work(DRIVER)

    def tearDown(self):
        self.work.close()

    def test_each_folder_condition(self):
        for name, make, during, line, mend in CASES:
            with self.subTest(name):
                self.work.close()
                self.work = pupils.Work(DRIVER)
                self.folder_condition(make, during, line, mend)

    def folder_condition(self, make, during, line, mend):
        folder = make(self.work)
        pupil = self.work.pupil("p1")
        flag = os.path.join(self.work.path, "grade-now")
        process = pupil.start("--results", folder, "--name", NAME, "--before-grade", flag)
        if during:
            during(folder)
        open(flag, "w").close()
        said = pupils.finish(process)
        self.assertTrue(said.startswith(line), said)
        if mend is None:
            self.assertEqual(list(pupils.records(folder)[0].values()), [NAME])
            self.assertEqual(pupil.kept(), [])
            return
        # Kept on the pupil's computer, and not in the folder.
        self.assertIn(folder, said)
        self.assertEqual(len(pupil.kept()), 1, said)
        if os.path.isdir(folder) and os.access(folder, os.R_OK):
            self.assertEqual(pupils.records(folder)[0], {})
        mend(folder)
        self.assertEqual(pupil.next_start(folder), "kept:")
        whole, _ = pupils.records(folder)
        self.assertEqual(list(whole.values()), [NAME])
        self.assertEqual(list(whole), [n for n in whole if n.endswith(".csv")])
        # Once: a start after that has nothing to deliver again.
        self.assertEqual(pupil.next_start(folder), "kept:")
        self.assertEqual(list(pupils.records(folder)[0].values()), [NAME])

    def test_thirty_pupils_finishing_at_once(self):
        folder = self.work.folder("8a", 0o1733)
        flag = os.path.join(self.work.path, "grade-now")
        names = ["Ученик %02d" % n for n in range(30)]
        started = [self.work.pupil(str(n)).start("--results", folder, "--name", name, "--before-grade", flag)
                   for n, name in enumerate(names)]
        open(flag, "w").close()  # all press "оценка" now
        said = [pupils.finish(p, timeout=300) for p in started]
        self.assertEqual(said, ["записано в журнал"] * 30)
        whole, other = pupils.records(folder)
        self.assertEqual(other, [])
        self.assertEqual(sorted(whole.values()), names)


if __name__ == "__main__":
    pupils.require_root("the results folder tests")
    unittest.main(verbosity=2)
