# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The SCORM packages: their manifests, and the page inside a learning
platform. The platform's side is a real SCORM run-time, scorm-again from the
npm registry, on a page (scorm_platform.html) that opens the package's
launch page in a frame as a platform does; the packages are unpacked into
sub-folders of a web server, as a platform serves them.

In the platform, whole tests by mouse at each level, some answers wrong on
purpose; then what the run-time holds is checked against the answers given:
the score and status, the level's objective, every interaction. Also: the
frame removed just after the grade leaves the result kept and the session
finished once; a run-time whose every call fails leaves the test working;
opened with no platform the page calls nothing and fetches nothing but its
own files.

usage: test_scorm.py [unittest arguments] WEB_BUILD_DIR SCORM_AGAIN_DIR VERSION
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
from page import xs  # noqa: E402

WEB_DIR, SCORM_AGAIN, VERSION = os.path.abspath(sys.argv[-3]), os.path.abspath(sys.argv[-2]), sys.argv[-1]
HERE = os.path.dirname(os.path.abspath(__file__))
ZIPS = {"1.2": os.path.join(WEB_DIR, f"emtest-{VERSION}-scorm12.zip"),
        "2004": os.path.join(WEB_DIR, f"emtest-{VERSION}-scorm2004.zip")}
FOLDERS = {"1.2": "courses/scorm12", "2004": "courses/scorm2004"}
# The level options' captions, as the pupil reads them.
LEVEL_CAPTIONS = {"simple": "простой", "medium": "средний", "hard": "сложный"}


# -- the served platform ------------------------------------------------------

class Platform:
    """A web server on loopback serving the platform page, the run-time and
    both packages unpacked, once for the whole run."""

    server = None
    root = None
    origin = None

    @classmethod
    def start(cls):
        if cls.server:
            return
        cls.root = tempfile.mkdtemp(prefix="emtest-scorm-")
        for edition, path in ZIPS.items():
            with zipfile.ZipFile(path) as z:
                z.extractall(os.path.join(cls.root, FOLDERS[edition]))
        shutil.copy(os.path.join(HERE, "scorm_platform.html"), cls.root)
        shutil.copy(os.path.join(SCORM_AGAIN, "dist", "scorm-again.min.js"), cls.root)
        cls.server = subprocess.Popen([page.PYTHON, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                       "--directory", cls.root, "0"],
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        line = cls.server.stdout.readline().decode()
        if " port " not in line:
            raise RuntimeError("the web server did not start: " + line)
        cls.port = int(line.split(" port ")[1].split()[0])
        cls.origin = f"http://127.0.0.1:{cls.port}"

    @classmethod
    def stop(cls):
        if cls.server:
            xs.stop_processes([cls.server])
            cls.server = None
            shutil.rmtree(cls.root, ignore_errors=True)

    @classmethod
    def url(cls, edition, runtime=None):
        # The frame at the window's own size: the page shows it pixel for pixel.
        return (f"{cls.origin}/scorm_platform.html?version={edition}&package={FOLDERS[edition]}"
                + "&size=%dx%d" % page.WINDOW + (f"&runtime={runtime}" if runtime else ""))

    @classmethod
    def foreign(cls, requests, folder):
        """The requests that are neither for the package's files nor for
        the platform's own (nor the browser's guess at an icon)."""
        own = (f"{cls.origin}/{folder}/", f"{cls.origin}/scorm_platform.html?", f"{cls.origin}/scorm-again.min.js",
               f"{cls.origin}/favicon.ico")
        return [u for u in requests if not u.startswith(own)]


def tearDownModule():
    Platform.stop()


# -- taking a test by mouse -----------------------------------------------------

def take_test(s, level, answers):
    """Ok, the level, "начать", each answer ('-' leaves the selection as it
    is) and "ввод", then "оценка": each step waited for on the screen."""
    s.click(xs.COMMAND3)
    s.click(xs.LEVEL_OPTIONS[xs.LEVELS.index(level)])
    s.wait_for_screen(xs.shows_picture(xs.LEVEL_PICTURE[level]), f"{level} chosen", timeout=30)
    s.click(xs.COMMAND2)
    for n in range(1, 11):
        s.wait_for_screen(xs.shows_picture(xs.QUESTION_PICTURES[level][n - 1]), f"{level} question {n}", timeout=30)
        if answers[n - 1] != "-":
            s.click(xs.ANSWER_OPTIONS["ABCD".index(answers[n - 1])])
        s.click(xs.COMMAND2)
    s.wait_for_screen(xs.shows_picture(39), f"{level} finished", timeout=30)


def grade(s, level, right):
    s.click(xs.COMMAND1)
    s.wait_for_screen(xs.shows_picture(33 + xs.grade(level, right)), f"{level} graded", timeout=30)


def given_letters(answers, before):
    """The letter standing for each answer: '-' keeps the one selected
    before (from the previous test, if any); None where none ever was."""
    out, held = [], before
    for a in answers:
        held = a if a != "-" else held
        out.append(held)
    return out


def wrong_at(level, positions):
    key = xs.KEYS[level]
    return "".join(xs.wrong_letter(k) if i in positions else k for i, k in enumerate(key))


# -- the manifests ----------------------------------------------------------------

NAMESPACES = {
    "1.2": ("http://www.imsproject.org/xsd/imscp_rootv1p1p2", "http://www.adlnet.org/xsd/adlcp_rootv1p2",
            "scormtype", "1.2"),
    "2004": ("http://www.imsglobal.org/xsd/imscp_v1p1", "http://www.adlnet.org/xsd/adlcp_v1p3",
             "scormType", "2004 4th Edition"),
}


class Manifest(unittest.TestCase):
    """No Debian package ships the IMS content packaging or ADL schemas, so
    the elements a platform reads are checked one by one."""

    def check_package(self, edition):
        cp, adlcp, scorm_type, schema_version = NAMESPACES[edition]
        with zipfile.ZipFile(ZIPS[edition]) as z:
            names = z.namelist()
            root = ET.fromstring(z.read("imsmanifest.xml"))  # well-formed, or this throws
            infos = z.infolist()
        self.assertEqual(root.tag, f"{{{cp}}}manifest")
        self.assertEqual(root.get("version"), VERSION)
        self.assertTrue(root.get("identifier"))
        self.assertEqual(root.findtext(f"{{{cp}}}metadata/{{{cp}}}schema"), "ADL SCORM")
        self.assertEqual(root.findtext(f"{{{cp}}}metadata/{{{cp}}}schemaversion"), schema_version)

        organizations = root.find(f"{{{cp}}}organizations")
        orgs = organizations.findall(f"{{{cp}}}organization")
        self.assertEqual(len(orgs), 1)
        self.assertEqual(organizations.get("default"), orgs[0].get("identifier"))
        self.assertEqual(orgs[0].findtext(f"{{{cp}}}title"), xs.CAPTION)
        items = orgs[0].findall(f".//{{{cp}}}item")
        self.assertEqual(len(items), 1)
        self.assertEqual(items[0].findtext(f"{{{cp}}}title"), xs.CAPTION)

        resources = root.findall(f"{{{cp}}}resources/{{{cp}}}resource")
        self.assertEqual(len(resources), 1)
        sco = resources[0]
        self.assertEqual(items[0].get("identifierref"), sco.get("identifier"))
        self.assertEqual(sco.get("type"), "webcontent")
        self.assertEqual(sco.get(f"{{{adlcp}}}{scorm_type}"), "sco")

        # Every file listed is in the zip and every file of the zip listed
        # (the manifest itself is the package's, not the resource's); the
        # launch page among them, and no precompressed copy.
        listed = [f.get("href") for f in sco.findall(f"{{{cp}}}file")]
        self.assertEqual(len(listed), len(set(listed)))
        self.assertEqual(sorted(listed), sorted(n for n in names if n != "imsmanifest.xml"))
        self.assertIn(sco.get("href"), names)
        self.assertEqual(sco.get("href"), "index.html")
        self.assertFalse([n for n in names if n.endswith((".gz", ".br"))])
        # The site's files, all of them.
        site = os.path.join(WEB_DIR, "site")
        on_disk = sorted(os.path.relpath(os.path.join(d, f), site).replace(os.sep, "/")
                         for d, _, fs in os.walk(site) for f in fs if not f.endswith((".gz", ".br")))
        self.assertEqual(sorted(listed), on_disk)
        # The same bytes from the same files: fixed times, sorted.
        self.assertEqual({i.date_time for i in infos}, {(1980, 1, 1, 0, 0, 0)})
        self.assertEqual(names[1:], sorted(names[1:]))
        again = os.path.join(tempfile.mkdtemp(prefix="emtest-scorm-"), "again.zip")
        try:
            subprocess.run([page.PYTHON, os.path.join(xs.REPO, "tools", "web", "make_scorm.py"), site, again,
                            edition, VERSION, xs.CAPTION], check=True)
            with open(again, "rb") as a, open(ZIPS[edition], "rb") as b:
                self.assertEqual(a.read(), b.read())
        finally:
            shutil.rmtree(os.path.dirname(again))

    def test_scorm12(self):
        self.check_package("1.2")

    def test_scorm2004(self):
        self.check_package("2004")


# -- in a platform -------------------------------------------------------------------

class InPlatform:
    """One launch of a package: tests one after another, each checked as
    the run-time holds it once graded."""

    edition = None
    # (level, answers); '-' leaves the selection standing. A later test of
    # a level already taken gets a name of its own.
    TESTS = ()

    @classmethod
    def setUpClass(cls):
        Platform.start()

    def runtime(self, s):
        """What the run-time holds, as it would send it to its server."""
        return s.evaluate("runtime.renderCMIToJSONObject()")["cmi"]

    def calls(self, s, name=None):
        return [c for c in s.evaluate("calls") if name is None or c[0] == name]

    def set_values(self, s):
        return [c[1:3] for c in self.calls(s, self.SET)]

    def test_whole_tests_then_the_frame_is_closed(self):
        with page.PageSession(Platform.url(self.edition), frame="#sco") as s:
            # Initialised at load, and nothing said before a test starts.
            self.assertEqual(self.calls(s, self.INITIALIZE), [[self.INITIALIZE, "", "true"]])
            self.assertEqual(self.set_values(s), [])
            selected = None
            names, count = [], 0
            for number, (level, answers) in enumerate(self.TESTS, start=1):
                before = len(self.set_values(s))
                commits = len(s.evaluate("commits"))
                take_test(s, level, answers)
                # Only the start is told before the grade: the attempt under
                # way, and only until a first grade stands; nothing committed.
                said = self.set_values(s)[before:]
                self.assertEqual(said, [[self.STARTED, "incomplete"]] if number == 1 else [])
                self.assertEqual(len(s.evaluate("commits")), commits)

                letters = given_letters(answers, selected)
                selected = letters[-1]
                key = xs.KEYS[level]
                right = sum(g == k for g, k in zip(letters, key))
                grade(s, level, right)
                name = level if level not in names else f"{level}-{names.count(level) + 1}"
                names.append(level)
                # Committed at once with the grade.
                kept = s.evaluate("commits")
                self.assertEqual(len(kept), commits + 1)
                self.assertEqual(kept[-1]["by"], self.COMMIT)
                self.check_graded(kept[-1]["data"]["cmi"], level, right, name, number - 1, count, letters)
                count += 10
                self.check_graded(self.runtime(s), level, right, name, number - 1, count - 10, letters)
                self.assertEqual(len(self.runtime(s)["interactions"]), count)

            # The pupil closes the tab: the session is finished once, with
            # its time, and what the last grade committed stands.
            s.evaluate("document.getElementById('sco').remove()")
            s.wait_for(lambda: self.calls(s, self.TERMINATE), "the session's end")
            calls = self.calls(s)
            self.assertEqual([c for c in calls if c[0] == self.TERMINATE], [[self.TERMINATE, "", "true"]])
            self.assertEqual(calls[-1][0], self.TERMINATE)
            last = self.set_values(s)[-2:] if self.edition == "2004" else self.set_values(s)[-1:]
            self.assertRegex(last[0][1], self.SESSION_TIME)
            self.assertEqual(last[0][0], self.SESSION_TIME_ELEMENT)
            if self.edition == "2004":
                self.assertEqual(last[1], ["cmi.exit", "normal"])
            self.assertFalse([c for c in calls if str(c[-1]) != "true" and c[0] != self.GET],
                             "a call the run-time refused")
            kept = s.evaluate("commits")[-1]
            self.assertEqual(kept["by"], self.TERMINATE)
            self.assertEqual(self.score(kept["data"]["cmi"])["raw"], str(xs.grade(level, right)))
            self.assertEqual(len(kept["data"]["cmi"]["interactions"]), count)
            # The package fetched nothing but its own files.
            self.assertEqual(Platform.foreign(s.requests, FOLDERS[self.edition]), [])

    def check_graded(self, cmi, level, right, name, objective, first, letters):
        g = xs.grade(level, right)
        passed = "passed" if g >= 3 else "failed"
        score = self.score(cmi)
        self.assertEqual((score["raw"], score["min"], score["max"]), (str(g), "2", "5"))
        self.check_status(cmi, score, g, passed)
        o = cmi["objectives"][str(objective)]
        self.assertEqual(o["id"], name)
        self.assertEqual((o["score"]["raw"], o["score"]["min"], o["score"]["max"]), (str(right), "0", "10"))
        self.check_objective(o, level, right, passed)
        key = xs.KEYS[level]
        for n in range(1, 11):
            i = cmi["interactions"][str(first + n - 1)]
            question = xs.QUESTIONS[level][n - 1][0]
            self.assertEqual(i["id"], f"{name}-q{n:02d}")
            self.assertEqual(i["type"], "choice")
            self.assertEqual(i["objectives"]["0"]["id"], name)
            self.check_interaction(i, letters[n - 1], key[n - 1], letters[n - 1] == key[n - 1], question)


class InPlatform12(InPlatform, unittest.TestCase):
    edition = "1.2"
    INITIALIZE, TERMINATE, COMMIT, SET, GET = "LMSInitialize", "LMSFinish", "LMSCommit", "LMSSetValue", "LMSGetValue"
    STARTED = "cmi.core.lesson_status"
    SESSION_TIME_ELEMENT = "cmi.core.session_time"
    SESSION_TIME = r"^\d{2,4}:\d{2}:\d{2}\.\d{2}$"
    # All right; wrong answers, the first one left from the test before;
    # right and wrong by turns.
    TESTS = (
        ("simple", xs.KEYS["simple"]),
        ("medium", "-" + wrong_at("medium", {1, 2, 3, 5, 8})[1:]),
        ("hard", wrong_at("hard", {1, 3, 5, 7, 9})),
    )

    def score(self, cmi):
        return cmi["core"]["score"]

    def check_status(self, cmi, score, g, passed):
        self.assertEqual(cmi["core"]["lesson_status"], passed)

    def check_objective(self, o, level, right, passed):
        self.assertEqual(o["status"], passed)

    def check_interaction(self, i, given, correct, is_right, question):
        # SCORM 1.2 writes a choice in small letters.
        self.assertEqual(i["student_response"], given.lower() if given else "")
        self.assertEqual(i["correct_responses"]["0"]["pattern"], correct.lower())
        self.assertEqual(i["result"], "correct" if is_right else "wrong")


class InPlatform2004(InPlatform, unittest.TestCase):
    edition = "2004"
    INITIALIZE, TERMINATE, COMMIT, SET, GET = "Initialize", "Terminate", "Commit", "SetValue", "GetValue"
    STARTED = "cmi.completion_status"
    SESSION_TIME_ELEMENT = "cmi.session_time"
    SESSION_TIME = r"^PT\d+H\d+M\d+(\.\d{1,2})?S$"
    # The first with nothing ever selected (so no response at all), and a
    # level taken twice.
    TESTS = (
        ("hard", "-" + wrong_at("hard", {4})[1:]),
        ("medium", wrong_at("medium", {0, 1, 2, 3, 4, 5})),
        ("simple", wrong_at("simple", {2, 6})),
        ("hard", wrong_at("hard", {0, 1, 2, 3, 4, 5, 6, 7})),
    )

    def score(self, cmi):
        return cmi["score"]

    def check_status(self, cmi, score, g, passed):
        self.assertEqual(cmi["completion_status"], "completed")
        self.assertEqual(cmi["success_status"], passed)
        self.assertAlmostEqual(float(score["scaled"]), (g - 2) / 3, places=3)

    def check_objective(self, o, level, right, passed):
        self.assertEqual(o["description"], "{lang=ru}" + LEVEL_CAPTIONS[level])
        self.assertEqual(o["success_status"], passed)
        self.assertEqual(o["completion_status"], "completed")
        self.assertAlmostEqual(float(o["score"]["scaled"]), right / 10, places=3)

    def check_interaction(self, i, given, correct, is_right, question):
        self.assertEqual(i["learner_response"], given or "")
        self.assertEqual(i["correct_responses"]["0"]["pattern"], correct)
        self.assertEqual(i["result"], "correct" if is_right else "incorrect")
        self.assertEqual(i["description"], "{lang=ru}" + question)


# -- outside a platform, and with a platform that fails ---------------------------------------

class WithoutPlatform(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        Platform.start()

    def test_a_failing_runtime_leaves_the_test_working(self):
        with page.PageSession(Platform.url("1.2", runtime="failing"), frame="#sco") as s:
            level, answers = "medium", wrong_at("medium", {0, 9})
            take_test(s, level, answers)
            grade(s, level, 8)
            s.click(xs.COMMAND3)
            s.click(xs.LEVEL_OPTIONS[0])
            s.wait_for_screen(xs.shows_picture(xs.LEVEL_PICTURE["simple"]), "the next level chosen", timeout=30)
            s.evaluate("document.getElementById('sco').remove()")
            s.wait_for(lambda: any(c[0] == "LMSFinish" for c in s.evaluate("calls")), "the session's end")
            s.wait_for(lambda: any("LMSFinish" in line for line in s.console), "the last refusal said")
            # Each kind of refusal said once, in the platform's words.
            said = [line for line in s.console if "emtest: the learning platform refused" in line]
            kinds = [re.search(r"refused (\w+)\(", line).group(1) for line in said]
            self.assertEqual(sorted(kinds), ["LMSCommit", "LMSFinish", "LMSGetValue", "LMSInitialize", "LMSSetValue"],
                             said)
            self.assertTrue(all("101 Сбой платформы 101" in line for line in said), said)
            # It was asked all the same: the grade, and the interactions.
            sets = [c[1] for c in s.evaluate("calls") if c[0] == "LMSSetValue"]
            self.assertIn("cmi.core.score.raw", sets)
            self.assertIn("cmi.interactions.9.result", sets)

    def test_opened_with_no_platform_it_calls_and_fetches_nothing_else(self):
        folder = f"{Platform.origin}/{FOLDERS['1.2']}/"
        with page.PageSession(folder + "index.html") as s:
            level, answers = "simple", wrong_at("simple", {3})
            take_test(s, level, answers)
            grade(s, level, 9)
            self.assertEqual(Platform.foreign(s.requests, FOLDERS["1.2"]), [])
            self.assertEqual(s.evaluate("""(async () => [localStorage.length, sessionStorage.length, document.cookie,
                                           (await indexedDB.databases()).length, typeof window.emtestPlatform])()"""),
                             [0, 0, "", 0, "undefined"])
            self.assertFalse([line for line in s.console if "learning platform" in line])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-3], verbosity=2)
