# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows installer under Wine: a silent install for the current user,
one for all users, and ones that name no mode (an administrator's, which
Wine's user is: for all users, or in the mode of the install before it),
each installing what the portable .zip holds, with a Start-menu folder of
its own (the program's shortcut, the journal's and the notices') and an
"Apps & features" entry; the installed program starts and closes with
status 0; the uninstaller leaves nothing behind. /RESULTS= sets the results
folder in the mode's registry, and the uninstaller takes away only that,
never a value a group policy set; a folder that is no whole path installs
nothing. And the portable .zip holds the program, its notices and the
licence texts only.

usage: test_installer.py SETUP.exe PORTABLE.zip NAME
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import xsession as xs  # noqa: E402

SETUP, ZIP, NAME = (os.path.abspath(sys.argv[-3]), os.path.abspath(sys.argv[-2]), sys.argv[-1])
PREFIX = xs.wine_prefix_from_env()
DRIVE_C = os.path.join(PREFIX, "drive_c")
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\emtest"
USER = os.path.join(DRIVE_C, "users", os.environ.get("USER") or "root")
# The journal's shortcut, named as the teacher looks for it (the tests' own copy).
JOURNAL = "Журнал результатов"
RESULTS_KEY = r"Software\emtest\emtest\results"
PLACES = {
    # mode: (install folder, Start-menu folder, registry root)
    "CurrentUser": (os.path.join(USER, "AppData", "Local", "Programs", "emtest"),
                    os.path.join(USER, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs"),
                    "HKCU"),
    "AllUsers": (os.path.join(DRIVE_C, "Program Files", "emtest"),
                 os.path.join(DRIVE_C, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs"),
                 "HKLM"),
}


def wine(session, *argv, timeout=120):
    """Runs a Windows program to its end and waits for Wine to settle (the
    uninstaller hands over to a copy of itself and returns at once)."""
    env = xs.wine_env(PREFIX, session.env)
    done = subprocess.run([xs.WINE] + list(argv), env=env, capture_output=True, timeout=timeout)
    subprocess.run([xs.WINESERVER, "-w"], env=env, timeout=timeout)
    return done.returncode


def registry_values(root):
    """The uninstall key's values, read from the hive Wine saved when its
    server stopped, or None when there is no such key."""
    hive = {"HKCU": "user.reg", "HKLM": "system.reg"}[root]
    with open(os.path.join(PREFIX, hive), encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    header = "[" + UNINSTALL_KEY.replace("\\", "\\\\") + "]"
    starts = [i for i, line in enumerate(lines) if line.split(" ")[0] == header]
    if not starts:
        return None
    values = {}
    for line in lines[starts[0] + 1:]:
        if not line:
            break
        match = re.match(r'^"([^"]+)"=(?:"(.*)"|dword:([0-9a-f]{8}))$', line)
        if match:
            name, text, number = match.groups()
            values[name] = unescape(text) if text is not None else int(number, 16)
    return values


def unescape(text):
    """A string as Wine writes it in a hive: backslash escapes, \\xHHHH for
    what is not ASCII."""
    return re.sub(r'\\(x[0-9a-fA-F]{1,4}|.)',
                  lambda m: chr(int(m[1][1:], 16)) if m[1][0] == "x" else m[1], text)


def files_under(top):
    """Every file below drive_c but Wine's own folders and the temporary ones."""
    found = set()
    for root, dirs, files in os.walk(top):
        rel = os.path.relpath(root, top)
        if rel.split(os.sep)[0] == "windows" or "Temp" in rel.split(os.sep):
            dirs[:] = []
            continue
        found.update(os.path.join(rel, f) for f in files)
        found.update(os.path.join(rel, d) + os.sep for d in dirs)
    return found


def typed(session, line):
    """Runs the installer with `line` as its command line as an
    administrator types it at a prompt, quotes and all (Wine would quote
    an argument of its own again): from a batch file. Its exit status."""
    with tempfile.TemporaryDirectory() as folder:
        batch = os.path.join(folder, "install.bat")
        with open(batch, "w", newline="\r\n") as f:
            f.write('@"Z:%s" %s\nexit /b %%errorlevel%%\n' % (SETUP.replace("/", "\\"), line))
        return wine(session, "cmd", "/c", "Z:" + batch.replace("/", "\\"))


def reg(session, *argv):
    """Wine's `reg` with `argv`, waited for until the registry is saved."""
    env = xs.wine_env(PREFIX, session.env)
    done = subprocess.run([xs.WINE, "reg"] + list(argv), env=env, capture_output=True, timeout=120)
    subprocess.run([xs.WINESERVER, "-w"], env=env, timeout=120)
    return done


def results_setting(session, root):
    """The results folder as `reg query` reads it from HKLM or HKCU, or None."""
    done = reg(session, "query", root + "\\" + RESULTS_KEY, "/v", "folder")
    found = re.search(rb"^\s+folder\s+REG_SZ\s+(.*?)\r?$", done.stdout, re.M)
    return found[1].decode() if done.returncode == 0 and found else None


def policy_sets(session, root, folder):
    """The results folder as a group policy (or an administrator) sets it."""
    done = reg(session, "add", root + "\\" + RESULTS_KEY, "/v", "folder", "/t", "REG_SZ", "/d", folder, "/f")
    assert done.returncode == 0, done


def registry_mentions():
    """Lines of the prefix's registry files that name the program."""
    lines = []
    for hive in ("user.reg", "system.reg"):
        with open(os.path.join(PREFIX, hive), encoding="utf-8", errors="replace") as f:
            lines += [hive + ": " + line.strip() for line in f if "emtest" in line.lower()]
    return lines


class Installer(unittest.TestCase):
    def test_install_start_and_uninstall_in_each_mode(self):
        with xs.Session(None, window_manager=True) as session:
            # Wine settles its own files at the first run; count from there.
            wine(session, "cmd", "/c", "exit")
            files_before = files_under(DRIVE_C)
            self.assertEqual(registry_mentions(), [])
            cases = [
                ("CurrentUser", [["/CurrentUser"]]),
                ("AllUsers", [["/AllUsers"]]),
                # No mode: as an administrator, for all users...
                ("AllUsers", [[]]),
                # ... unless the program is installed for the current user:
                # then that install again, and no second one.
                ("CurrentUser", [["/CurrentUser"], []]),
            ]
            for mode, installs in cases:
                with self.subTest(" then ".join(" ".join(["/S"] + i) for i in installs)):
                    self.install_and_uninstall(session, mode, installs)
                    # The per-user programs folder is a known folder of the
                    # profile that Windows keeps, empty or not.
                    left = files_under(DRIVE_C) - files_before - {os.path.relpath(
                        os.path.dirname(PLACES["CurrentUser"][0]), DRIVE_C) + os.sep}
                    self.assertEqual(sorted(left), [], "left behind")
                    self.assertEqual(registry_mentions(), [], "left in the registry")

    def install_and_uninstall(self, session, mode, installs):
        """Installs silently with each list of arguments in turn, then checks
        the install in the mode's places and uninstalls it."""
        folder, start_menu, root = PLACES[mode]
        menu_before = set(os.listdir(start_menu)) if os.path.isdir(start_menu) else set()
        for arguments in installs:
            self.assertEqual(wine(session, SETUP, "/S", *arguments), 0)
        other_folder = PLACES["AllUsers" if mode == "CurrentUser" else "CurrentUser"][0]
        self.assertFalse(os.path.exists(other_folder), "installed in the other mode's folder too")

        # The program, its notices and the licence texts, in the mode's
        # folder, as the .zip has them.
        with zipfile.ZipFile(ZIP) as z:
            shipped = {n: z.read(n) for n in z.namelist() if not n.endswith("/")}
        installed = sorted(os.path.relpath(os.path.join(r, f), folder).replace(os.sep, "/")
                           for r, _, fs in os.walk(folder) for f in fs)
        self.assertEqual(installed, sorted(list(shipped) + ["uninstall.exe"]))
        for name, content in shipped.items():
            with open(os.path.join(folder, name), "rb") as f:
                self.assertEqual(f.read(), content, name + " is not the zip's")

        # A Start-menu folder of the program's own: the program's shortcut,
        # and one to the notices.
        menu = os.path.join(start_menu, NAME)
        self.assertEqual(sorted(set(os.listdir(start_menu)) - menu_before), [NAME],
                         "the program adds one folder to the Start menu, and nothing beside it")
        links = {}
        for name in os.listdir(menu):
            self.assertTrue(name.endswith(".lnk"), name)
            with open(os.path.join(menu, name), "rb") as f:
                content = f.read()
            target = [t for t in ("emtest.exe", "THIRD-PARTY-NOTICES.txt") if t.encode("utf-16-le") in content]
            self.assertEqual(len(target), 1, "%s points at %s" % (name, target or "neither"))
            links[name] = target[0] + (" --journal" if "--journal".encode("utf-16-le") in content else "")
        self.assertEqual(sorted(links.values()), ["THIRD-PARTY-NOTICES.txt", "emtest.exe", "emtest.exe --journal"])
        self.assertEqual(links.get(NAME + ".lnk"), "emtest.exe")
        self.assertEqual(links.get(JOURNAL + ".lnk"), "emtest.exe --journal")

        # "Apps & features".
        values = registry_values(root)
        self.assertIsNotNone(values, root + " has no uninstall entry")
        self.assertEqual(values.get("DisplayName"), NAME)
        self.assertEqual(values.get("DisplayVersion"), "1.0.0.0")
        self.assertTrue(values.get("DisplayIcon", "").endswith(r"\emtest\emtest.exe,0"), values)
        self.assertIn(r"\emtest\uninstall.exe", values.get("UninstallString", ""))
        other = "HKLM" if root == "HKCU" else "HKCU"
        self.assertIsNone(registry_values(other), "an entry in the other mode's registry")

        # The installed program starts in a window and closes with status 0.
        program = os.path.join(folder, "emtest.exe")
        with xs.Session(program, window_manager=True) as s:
            s.wait_for_screen(xs.shows_picture(1), "the title banner")
            s.focus_window()
            s.key("alt+F4")
            self.assertEqual(s.exit_status(), 0)

        # The uninstaller, as "Apps & features" calls it quietly.
        quiet = values["QuietUninstallString"]
        self.assertTrue(quiet.startswith('"'), quiet)
        uninstaller, _, arguments = quiet[1:].partition('"')
        self.assertEqual(wine(session, uninstaller, *arguments.split()), 0)
        self.assertFalse(os.path.exists(folder), "the install folder is still there")
        self.assertFalse(os.path.exists(menu), "the Start-menu folder is still there")
        self.assertIsNone(registry_values(root))


    def test_results_folder(self):
        cases = [
            # (mode, a policy's folder before, the installer's options, the folder
            # it leaves set, a policy's folder after, the folder the uninstaller leaves)
            ("AllUsers", None, r"/RESULTS=\\school\results\physics", r"\\school\results\physics", None, None),
            # Quoted for its space, as typed at a prompt; a policy sets
            # another folder later, which the uninstaller leaves.
            ("CurrentUser", None, r'/RESULTS="\\school\results\physics 8a"', r"\\school\results\physics 8a",
             r"\\policy\results", r"\\policy\results"),
            # The policy's folder there already: the installer finds it as
            # asked, and it stays the policy's.
            ("AllUsers", r"\\policy\results", r"/RESULTS=\\policy\results", r"\\policy\results", None,
             r"\\policy\results"),
        ]
        with xs.Session(None, window_manager=True) as session:
            wine(session, "cmd", "/c", "exit")
            self.assertEqual(registry_mentions(), [])
            for mode, before, options, installed, after, left in cases:
                root = PLACES[mode][2]
                with self.subTest(mode=mode, options=options, before=before, after=after):
                    if before:
                        policy_sets(session, root, before)
                    self.assertEqual(typed(session, "/S /%s %s" % (mode, options)), 0)
                    self.assertEqual(results_setting(session, root), installed)
                    self.assertIsNone(results_setting(session, "HKCU" if root == "HKLM" else "HKLM"))
                    if after:
                        policy_sets(session, root, after)
                    quiet = registry_values(root)["QuietUninstallString"]
                    uninstaller, _, arguments = quiet[1:].partition('"')
                    self.assertEqual(wine(session, uninstaller, *arguments.split()), 0)
                    self.assertEqual(results_setting(session, root), left)
                    if left is None:
                        self.assertEqual(registry_mentions(), [], "left in the registry")
                reg(session, "delete", root + r"\Software\emtest", "/f")
                self.assertEqual(registry_mentions(), [])

            # A folder that is no whole path: nothing is installed, status 2.
            for options in ("/RESULTS=physics", "/RESULTS=", r'/RESULTS="\\school\a|b"'):
                with self.subTest(options=options):
                    self.assertEqual(typed(session, "/S /AllUsers " + options), 2)
                    self.assertFalse(os.path.exists(PLACES["AllUsers"][0]))
                    self.assertEqual(registry_mentions(), [])


class Portable(unittest.TestCase):
    def test_zip_holds_the_program_its_notices_and_the_licences_only(self):
        with zipfile.ZipFile(ZIP) as z:
            names = {n for n in z.namelist() if not n.endswith("/")}
        top = {"emtest.exe", "THIRD-PARTY-NOTICES.txt"}
        self.assertLessEqual(top, names)
        self.assertIn("LICENSES/GPL-3.0-or-later.txt", names)
        self.assertIn("LICENSES/third-party/LGPL-3.0-only.txt", names)
        # Text files that open in Notepad from their name alone.
        for name in names - top:
            self.assertRegex(name, r"^LICENSES/(third-party/)?[A-Za-z0-9.+-]+\.txt$")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-3], verbosity=2)
