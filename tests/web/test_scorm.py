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

import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse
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
    both packages unpacked, once for the whole run. It is the platform's
    server too: scorm-again given /commit/RUN posts each commit there, and
    the server keeps the attempt each accepted commit sends (in `kept`,
    by RUN); it refuses the commits a RUN's ?fail=N,M names (its N-th and
    M-th), as a server that cannot store them answers."""

    server = None
    root = None
    origin = None
    kept = {}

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
        posts = {}

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kw):
                super().__init__(*args, directory=cls.root, **kw)

            def log_message(self, *args):
                pass

            def do_POST(self):
                url = urllib.parse.urlsplit(self.path)
                run = url.path.removeprefix("/commit/")
                fail = [int(n) for n in urllib.parse.parse_qs(url.query).get("fail", [""])[0].split(",") if n]
                body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
                posts[run] = posts.get(run, 0) + 1
                accepted = posts[run] not in fail
                if accepted:
                    cls.kept[run] = json.loads(body)
                reply = json.dumps({"result": accepted, "errorCode": 0 if accepted else 101}).encode()
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.port = cls.server.server_address[1]
        cls.origin = f"http://127.0.0.1:{cls.port}"

    @classmethod
    def stop(cls):
        if cls.server:
            cls.server.shutdown()
            cls.server.server_close()
            cls.server = None
            shutil.rmtree(cls.root, ignore_errors=True)

    @classmethod
    def url(cls, edition, runtime=None, **options):
        # The frame at the window's own size: the page shows it pixel for pixel.
        query = {"version": edition, "package": FOLDERS[edition], "size": "%dx%d" % page.WINDOW}
        query.update({"runtime": runtime} if runtime else {}, **options)
        return f"{cls.origin}/scorm_platform.html?" + urllib.parse.urlencode(query, safe="/,")

    @classmethod
    def foreign(cls, requests, folder):
        """The requests that are neither for the package's files nor for
        the platform's own (nor the browser's guess at an icon)."""
        own = (f"{cls.origin}/{folder}/", f"{cls.origin}/scorm_platform.html?", f"{cls.origin}/scorm-again.min.js",
               f"{cls.origin}/favicon.ico", f"{cls.origin}/commit/")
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
            # Initialised at load and marked under way at once, so that
            # closing before any grade leaves nothing for a platform to
            # count as completed; nothing else said before a grade.
            self.assertEqual(self.calls(s, self.INITIALIZE), [[self.INITIALIZE, "", "true"]])
            self.assertEqual(self.set_values(s), [[self.STARTED, "incomplete"]])
            selected = None
            names, count = [], 0
            for number, (level, answers) in enumerate(self.TESTS, start=1):
                before = len(self.set_values(s))
                commits = len(s.evaluate("commits"))
                take_test(s, level, answers)
                # Nothing is told before the grade, nor committed.
                self.assertEqual(self.set_values(s)[before:], [])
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
            self.assertEqual(refused(s), [], "a call the run-time refused")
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
        # Completed at any grade; passed or failed is the objective's.
        self.assertEqual(cmi["core"]["lesson_status"], "completed")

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


# -- as Moodle stores and grades, and with requests lost -------------------------------

def gradebook(attempts):
    """The grade Moodle's gradebook shows by "Last completed attempt": the
    score of the latest attempt that holds any value "completed" or
    "passed" (0 where it holds none); None where no attempt does. Written
    from Moodle's rule, not from the page."""
    for attempt in reversed(attempts):
        if any(v in ("completed", "passed") for v in attempt.values()):
            return float(attempt.get("cmi.core.score.raw") or 0)
    return None


# Tests by their right answers: hard all right is 5, two wrong 4, all wrong 2.
TESTS = {"5": ("hard", xs.KEYS["hard"]), "4": ("hard", wrong_at("hard", {2, 7})),
         "2": ("hard", wrong_at("hard", set(range(10))))}


def refused(s):
    """The calls of the package's that did not answer "true", but for the
    questions (a value, the last error)."""
    questions = ("LMSGetValue", "GetValue", "LMSGetLastError", "GetLastError", "LMSGetErrorString", "GetErrorString")
    return [c[0] for c in s.evaluate("calls") if str(c[-1]) != "true" and c[0] not in questions]


def relaunch(s):
    """The package opened again in the platform's frame, its window shown."""
    s.evaluate("launch()")
    s.wait_for(lambda: s.in_window("!!document.querySelector('canvas')"), "the package's page again", timeout=60)
    s.wait_for_screen(lambda i: None if i.pixel(1, 1) == xs.NAVY_BACK else "not painted yet",
                      "the package's window again", timeout=60)


def close(s, terminate):
    finished = len([c for c in s.evaluate("calls") if c[0] == terminate])
    s.evaluate("close_package()")
    s.wait_for(lambda: len([c for c in s.evaluate("calls") if c[0] == terminate]) > finished, "the session's end")


def take_and_grade(s, kind):
    level, answers = TESTS[kind]
    take_test(s, level, answers)
    grade(s, level, sum(a == k for a, k in zip(answers, xs.KEYS[level])))


class StoredAsMoodle(unittest.TestCase):
    """SCORM 1.2 in a stand-in for Moodle's run-time (scorm_platform.html,
    runtime=moodle12): what its server holds after each opening, and the
    grade Moodle's gradebook makes of it."""

    @classmethod
    def setUpClass(cls):
        Platform.start()

    def check_answers(self, held, taken):
        """Every answer of every test (kind, name) taken in this attempt, as
        the server holds it."""
        for kind, name in taken:
            level, answers = TESTS[kind]
            ids = {v: k.split(".")[2] for k, v in held.items() if re.fullmatch(r"cmi\.interactions\.\d+\.id", k)}
            for n, (given, key) in enumerate(zip(answers, xs.KEYS[level]), start=1):
                i = "cmi.interactions.%s." % ids[f"{name}-q{n:02d}"]
                self.assertEqual((held[i + "student_response"], held[i + "correct_responses.0.pattern"],
                                  held[i + "result"]), (given.lower(), key.lower(), "correct" if given == key else "wrong"))
            o = next(k for k, v in held.items() if re.fullmatch(r"cmi\.objectives\.\d+\.id", k) and v == name)
            right = sum(a == k for a, k in zip(answers, xs.KEYS[level]))
            self.assertEqual(held[o[:-2] + "score.raw"], str(right))
            self.assertEqual(held[o[:-2] + "status"], "passed" if xs.grade(level, right) >= 3 else "failed")

    def test_the_gradebook_shows_the_latest_grade(self):
        # Each case: the openings in order, each with the tests taken in it,
        # and the gradebook's grade after the last.
        cases = [
            ("one test graded 2", [["2"]], 2),
            ("a 2 after a 5 in the same opening", [["5", "2"]], 2),
            ("a 2 in a new attempt after a 5", [["5"], ["2"]], 2),
            ("opened and closed without a test after a 4", [["4"], []], 4),
            ("opened and closed without a test, the first time", [[]], None),
        ]
        for what, openings, expected in cases:
            with self.subTest(what), page.PageSession(Platform.url("1.2", "moodle12"), frame="#sco") as s:
                for number, tests in enumerate(openings):
                    if number:
                        relaunch(s)
                    for kind in tests:
                        take_and_grade(s, kind)
                    close(s, "LMSFinish")
                attempts = s.evaluate("server.attempts")
                self.assertEqual(gradebook(attempts), expected, attempts)
                # Each opening's answers, in its own attempt: each opening
                # here but the last ends its attempt with a grade.
                self.assertEqual(len(attempts), len(openings))
                for tests, attempt in zip(openings, attempts):
                    names = ["hard" if k == 0 else f"hard-{k + 1}" for k in range(len(tests))]
                    self.check_answers(attempt, list(zip(tests, names)))
                self.assertEqual(refused(s), [])

    def test_values_of_a_lost_request_reach_the_server(self):
        # Which requests are lost, the tests taken, and whether the page is
        # left (closed) at once after the last grade or stays open.
        cases = [
            ("the second of three commits lost, sent with the third", "2", ["5", "4", "2"], "at once"),
            ("the only commit lost, sent a few seconds later", "1", ["4"], "stays open"),
            ("the only commit lost, sent on leaving the page", "1", ["4"], "at once"),
            ("the commit and its first resend lost, sent on leaving", "1,3", ["2"], "after a resend"),
        ]
        for what, fail, tests, leaving in cases:
            with self.subTest(what), page.PageSession(Platform.url("1.2", "moodle12", fail=fail), frame="#sco") as s:
                for kind in tests:
                    take_and_grade(s, kind)
                if leaving == "stays open":
                    s.wait_for(lambda: s.evaluate("server.requests") >= len(tests) + 2, "the commit made again",
                               timeout=30)
                elif leaving == "after a resend":
                    s.wait_for(lambda: s.evaluate("server.requests") >= 3, "the commit made again", timeout=30)
                close(s, "LMSFinish")
                held = s.evaluate("server.attempts")[-1]
                # A request was lost with values in it, and all reached the
                # server in the end: the latest grade, a status Moodle
                # counts, every answer of every test.
                self.assertTrue(s.evaluate("server.lost")[0])
                level, answers = TESTS[tests[-1]]
                self.assertEqual(held["cmi.core.score.raw"],
                                 str(xs.grade(level, sum(a == k for a, k in zip(answers, xs.KEYS[level])))))
                self.assertEqual(held["cmi.core.lesson_status"], "completed")
                self.check_answers(held, list(zip(tests, ["hard"] + [f"hard-{k}" for k in range(2, 4)])))
                # Each answer once.
                self.assertEqual(len([k for k in held if re.fullmatch(r"cmi\.interactions\.\d+\.id", k)]),
                                 10 * len(tests))
                self.assertEqual(set(refused(s)), {"LMSCommit"})


class SentToServer(unittest.TestCase):
    """scorm-again sending each commit to the platform's server, which
    refuses some: what the server holds at the end, in either edition."""

    @classmethod
    def setUpClass(cls):
        Platform.start()

    def test_refused_commits_are_made_again(self):
        cases = [
            ("1.2", "the second of three refused", "2", ["5", "4", "2"]),
            ("2004", "the second of three refused", "2", ["5", "4", "2"]),
            ("1.2", "the only one refused, made again soon", "1", ["2"]),
            ("2004", "the only one refused, made again soon", "1", ["2"]),
        ]
        for number, (edition, what, fail, tests) in enumerate(cases):
            run = f"run{number}"
            url = Platform.url(edition, commit=f"/commit/{run}?fail={fail}")
            with self.subTest(edition=edition, case=what), page.PageSession(url, frame="#sco") as s:
                for kind in tests:
                    take_and_grade(s, kind)
                # The server comes to hold the last grade and every answer,
                # with no further action of the pupil's: at once, or once the
                # page commits again (a 1.2 resend passes through values
                # beside the right ones on its way).
                level, answers = TESTS[tests[-1]]
                right = sum(a == k for a, k in zip(answers, xs.KEYS[level]))
                grade_held = str(xs.grade(level, right))
                score = (lambda c: c["core"]["score"]) if edition == "1.2" else (lambda c: c["score"])

                def held():
                    cmi = Platform.kept.get(run, {}).get("cmi", {})
                    whole = len(cmi.get("interactions", {})) == 10 * len(tests) and cmi.get("objectives")
                    return cmi if whole and score(cmi).get("raw") == grade_held else None
                cmi = s.wait_for(held, "the last grade and every answer on the server", timeout=30)
                self.assertEqual(len(cmi["objectives"]), len(tests))
                names = ["hard" if k == 0 else f"hard-{k + 1}" for k in range(len(tests))]
                self.assertEqual(sorted(i["id"] for i in cmi["interactions"].values()),
                                 sorted(f"{name}-q{n:02d}" for name in names for n in range(1, 11)))
                results = {"correct", "wrong"} if edition == "1.2" else {"correct", "incorrect"}
                self.assertLessEqual({i["result"] for i in cmi["interactions"].values()}, results)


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

    def test_the_runtime_of_the_window_that_opened_it(self):
        # A platform that opens the package in a window of its own (Moodle's
        # "New window") has its run-time on the opener.
        with page.PageSession(Platform.url("1.2", opener="1"), frame="#sco", wait_for_window=False) as s:
            s.send("Runtime.evaluate", {"expression": "launch()", "userGesture": True})
            s.wait_for(lambda: ["LMSSetValue", "cmi.core.lesson_status", "incomplete", "true"] in s.evaluate("calls"),
                       "the session opened from the new window", timeout=60)
            s.evaluate("close_package()")
            s.wait_for(lambda: any(c[0] == "LMSFinish" for c in s.evaluate("calls")), "the session's end")
            self.assertEqual([c[0] for c in s.evaluate("calls") if c[0] in ("LMSInitialize", "LMSFinish")],
                             ["LMSInitialize", "LMSFinish"])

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
