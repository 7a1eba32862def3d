// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The browser build only: tells the page what the pupil does in a test, so
// that a page opened by a learning platform can report it there
// (src/web/platform.js). The program itself knows nothing of platforms.

class Form1;

// After each start and grading of a test, calls emtestPlatform.report(json)
// on the page's window with the event of src/flow/attempt_report.h (a page
// without that object gets nothing), and dispatches an "emtest-test" event
// with the same JSON as its detail on the page's document: at a grade the
// site's page has its service worker keep the rest of the site
// (tools/web/web_app.py).
void reportToPage(Form1& form);
