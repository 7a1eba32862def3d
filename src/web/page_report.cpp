// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/page_report.h"

#include "flow/attempt_report.h"

#include <emscripten/val.h>

#include <string>

void reportToPage(Form1& form)
{
    watchTests(form, [](const TestEvent& event) {
        const std::string json = eventJson(event).toStdString();
        emscripten::val init = emscripten::val::object();
        init.set("detail", json);
        // Sent before the platform is looked up, so the document hears of each event even where
        // the early return below is taken.
        emscripten::val::global("document")
            .call<bool>("dispatchEvent", emscripten::val::global("CustomEvent").new_(std::string("emtest-test"), init));
        const emscripten::val platform = emscripten::val::global("emtestPlatform");
        // Looked up afresh for every event, so a platform object the page creates after this call
        // is still found.
        if (platform.isUndefined() || platform.isNull())
            return;
        platform.call<void>("report", json);
    });
}
