// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The page inside a learning platform. A platform that opens a SCORM package
// gives its pages a JavaScript object on one of the windows above them:
// API (SCORM 1.2) or API_1484_11 (SCORM 2004). Where this script finds one,
// it opens a session at once, marking the attempt under way, and passes on
// what the program tells it of each graded test (src/web/page_report.cpp):
// the grade, the level, the count of right answers and every answer, which
// it commits at once. It finishes the session when the page goes away.
//
// Where it finds none, it does nothing at all: it calls nothing, stores
// nothing and sends nothing, and the program's reports go nowhere.
//
// Nothing the platform answers changes the test: a call that fails is said
// once on the console, with the platform's own words, and the test goes on.
// A commit that fails is made again at the next chance (the next grade, a
// few seconds later, leaving the page), so that a request lost on the
// school's network loses no value.

"use strict";

(function () {
    // The standard discovery: this window, then its parents up to the top,
    // then the same from the window that opened it. A window of another
    // origin cannot be looked into and is passed by.
    function lookIn(win, name) {
        try {
            const api = win[name];
            return api && typeof api === "object" ? api : null;
        } catch (e) {
            return null;
        }
    }

    function upFrom(win, name) {
        for (let tries = 0; win && tries < 500; ++tries) {
            const api = lookIn(win, name);
            if (api)
                return api;
            let parent = null;
            try {
                parent = win.parent;
            } catch (e) {
                return null;
            }
            if (!parent || parent === win)
                return null;
            win = parent;
        }
        return null;
    }

    function find(name) {
        let api = upFrom(window, name);
        if (api)
            return api;
        for (const start of [() => window.opener, () => window.top.opener]) {
            let opener = null;
            try {
                opener = start();
            } catch (e) {
                continue;
            }
            if (opener && (api = upFrom(opener, name)))
                return api;
        }
        return null;
    }

    // SCORM 2004 first: a platform that speaks both tracks a 2004 package
    // only through its own object.
    const versions = [
        {object: "API_1484_11", initialize: "Initialize", terminate: "Terminate", get: "GetValue", set: "SetValue",
         commit: "Commit", lastError: "GetLastError", errorString: "GetErrorString"},
        {object: "API", initialize: "LMSInitialize", terminate: "LMSFinish", get: "LMSGetValue", set: "LMSSetValue",
         commit: "LMSCommit", lastError: "LMSGetLastError", errorString: "LMSGetErrorString"},
    ];
    let version = null, api = null;
    for (const v of versions) {
        api = find(v.object);
        if (api) {
            version = v;
            break;
        }
    }
    if (!api)
        return;
    const is2004 = version.object === "API_1484_11";

    // Every call goes through here. A failure is said once for each call
    // and error code, in the platform's words.
    const said = new Set();
    function call(method, ...args) {
        let result, failure = null;
        try {
            result = api[method](...args);
            if (String(result) === "false") {
                const code = String(api[version.lastError]());
                failure = code + " " + String(api[version.errorString](code));
            }
        } catch (e) {
            failure = String(e);
        }
        if (failure === null)
            return result;
        const kind = method + " " + failure;
        if (!said.has(kind)) {
            said.add(kind);
            console.warn("emtest: the learning platform refused " + method + "(" +
                         args.map(a => JSON.stringify(a)).join(", ") + "): " + failure);
        }
        return null;
    }
    const get = element => call(version.get, element);
    const count = element => Math.max(0, parseInt(get(element), 10) || 0);

    // Every value written since the last commit that the platform took, in
    // the order written: what a failed commit may have lost.
    const unsent = new Map();
    function set(element, value) {
        unsent.set(element, String(value));
        return call(version.set, element, String(value));
    }

    // A commit the platform took: its answer is not "false", and its error
    // code, where it gives one, is 0.
    function committed() {
        if (call(version.commit, "") === null)
            return false;
        let code = "0";
        try {
            code = String(api[version.lastError]());
        } catch (e) {
            // No code to read: the answer stands.
        }
        return code === "0" || code === "";
    }

    // A value that differs from `value` and means no more than it, for the
    // 1.2 resend below: a number moved by a hundredth (shown rounded, 4.99
    // is still 4), a status that the platform counts the same (completed
    // and passed both end an attempt), a choice's result neither right nor
    // wrong, an answer left empty, a name with a mark after it.
    function nudged(element, value) {
        if (/^-?\d+(\.\d+)?$/.test(value)) {
            const n = Number(value);
            return (n >= 1 ? n - 0.01 : n + 0.01).toFixed(2);
        }
        const last = element.slice(element.lastIndexOf(".") + 1);
        const alike = {completed: "passed", passed: "completed", failed: "incomplete", incomplete: "failed",
                       correct: "neutral", wrong: "neutral", choice: "true-false"};
        if ((last === "lesson_status" || last === "status" || last === "result" || last === "type") && alike[value])
            return alike[value];
        if (last === "id")
            return value + "-";
        return "";
    }

    // Commits, and after a commit that failed, makes sure that everything it
    // held goes out again. A SCORM 2004 run-time sends the whole attempt at
    // each commit (and keeps an id once written), so committing again is
    // enough. A 1.2 run-time may send only the values that changed since its
    // last request, counting a value as sent before the request goes out:
    // one lost request and its values never reach the server. So each value
    // not yet taken is written once more as a value nudged from it and
    // committed, then written as it is and committed: the second request
    // carries every one of them, whatever the run-time counts as sent.
    let failed = false, retry = null;
    function commit() {
        if (failed && !is2004) {
            for (const [element, value] of unsent)
                call(version.set, element, nudged(element, value));
            call(version.commit, "");
            for (const [element, value] of unsent)
                call(version.set, element, value);
        }
        failed = !committed();
        if (!failed) {
            unsent.clear();
            clearTimeout(retry);
            retry = null;
        } else if (retry === null) {
            // Again a few seconds later while the page stays open.
            retry = setTimeout(() => {
                retry = null;
                if (!finished)
                    commit();
            }, 5000);
        }
    }

    const opened = Date.now();
    call(version.initialize, "");

    // What this attempt already holds, where the platform goes on with one:
    // new entries go after it, under names not taken.
    let objectives = count("cmi.objectives._count");
    let interactions = count("cmi.interactions._count");
    const taken = new Set();
    for (let n = 0; n < objectives; ++n)
        taken.add(String(get("cmi.objectives." + n + ".id")));
    // The attempt is under way from the moment it opens. Left "not
    // attempted", a SCORM 1.2 platform may count it completed when the page
    // closes (Moodle's run-time does), and a completed attempt without a
    // score is graded 0. An attempt that already holds a grade keeps it.
    const status = is2004 ? "cmi.completion_status" : "cmi.core.lesson_status";
    if (["not attempted", "unknown", ""].includes(String(get(status))))
        set(status, "incomplete");

    // A test's name: its level, and from its second time on in the attempt
    // a number: "simple", "simple-2".
    function testName(level) {
        let name = level;
        for (let k = 2; taken.has(name); ++k)
            name = level + "-" + k;
        taken.add(name);
        return name;
    }

    // A text as SCORM 2004 holds a description: one line of at most 250
    // characters, in Russian; otherwise as the program holds it.
    function description(text) {
        return "{lang=ru}" + String(text).replace(/[\r\n\u2028\u2029]/g, " ").slice(0, 250);
    }

    function gradedTest(test) {
        const passed = test.grade >= 3;
        const name = testName(test.level);
        if (is2004) {
            set("cmi.score.min", 2);
            set("cmi.score.max", 5);
            set("cmi.score.raw", test.grade);
            set("cmi.score.scaled", ((test.grade - 2) / 3).toFixed(4));
            set("cmi.completion_status", "completed");
            set("cmi.success_status", passed ? "passed" : "failed");
        } else {
            set("cmi.core.score.min", 2);
            set("cmi.core.score.max", 5);
            set("cmi.core.score.raw", test.grade);
            // Completed whatever the grade: a platform that grades the last
            // completed attempt (Moodle) counts only an attempt that holds
            // "completed" or "passed", so a 2 marked "failed" would leave an
            // older grade in the gradebook. Passed or failed is the test's
            // objective's status.
            set("cmi.core.lesson_status", "completed");
        }

        const o = "cmi.objectives." + objectives++ + ".";
        set(o + "id", name);
        set(o + "score.min", 0);
        set(o + "score.max", test.questions);
        set(o + "score.raw", test.right);
        if (is2004) {
            set(o + "score.scaled", (test.right / test.questions).toFixed(4));
            set(o + "success_status", passed ? "passed" : "failed");
            set(o + "completion_status", "completed");
            set(o + "description", description(test.levelCaption));
        } else {
            set(o + "status", passed ? "passed" : "failed");
        }

        for (const answer of test.answers) {
            const i = "cmi.interactions." + interactions++ + ".";
            set(i + "id", name + "-q" + String(answer.number).padStart(2, "0"));
            set(i + "type", "choice");
            set(i + "objectives.0.id", name);
            // SCORM 1.2 writes a choice as a small letter.
            const letter = l => is2004 ? l : l.toLowerCase();
            if (is2004)
                set(i + "description", description(answer.question));
            // No selection, no response: the answer is only wrong.
            if (answer.given)
                set(i + (is2004 ? "learner_response" : "student_response"), letter(answer.given));
            set(i + "correct_responses.0.pattern", letter(answer.correct));
            set(i + "result", answer.right ? "correct" : is2004 ? "incorrect" : "wrong");
        }
        // Kept at once: the tab may be closed the next moment.
        commit();
    }

    // ISO 8601 for SCORM 2004, HHHH:MM:SS.SS for 1.2.
    function sessionTime() {
        const centiseconds = Math.round((Date.now() - opened) / 10);
        const hours = Math.floor(centiseconds / 360000);
        const minutes = Math.floor(centiseconds / 6000) % 60;
        const seconds = (centiseconds % 6000) / 100;
        if (is2004)
            return "PT" + hours + "H" + minutes + "M" + seconds.toFixed(2) + "S";
        return String(hours).padStart(2, "0") + ":" + String(minutes).padStart(2, "0") + ":" +
            seconds.toFixed(2).padStart(5, "0");
    }

    let finished = false;
    window.addEventListener("pagehide", () => {
        if (finished)
            return;
        finished = true;
        clearTimeout(retry);
        // What a failed commit held, before the session ends.
        if (failed)
            commit();
        set(is2004 ? "cmi.session_time" : "cmi.core.session_time", sessionTime());
        if (is2004)
            set("cmi.exit", "normal");
        call(version.terminate, "");
    });

    // The program's side: src/web/page_report.cpp. Nothing thrown here
    // may reach the program.
    window.emtestPlatform = {
        report(json) {
            if (finished)
                return;
            try {
                const event = JSON.parse(json);
                if (event.event === "graded")
                    gradedTest(event);
            } catch (e) {
                console.warn("emtest: a report to the learning platform failed: " + e);
            }
        },
    };
})();
