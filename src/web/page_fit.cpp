// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page shows the window as large as the browser's window allows by
// scaling the canvas, and gives the toolkit a pixel ratio that includes the
// scale (src/web/fit.js). When that ratio changes, the toolkit makes its
// backing store anew at the new size but draws into it only what changes
// next, leaving the rest undefined: so the page asks for the whole window to
// be drawn again.

#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <emscripten/bind.h>

namespace {

// An update() of the window would draw only the window's own background,
// taking its controls' pixels as still there. What the toolkit does when a
// window moves to another screen (its widget window's handleScreenChange
// slot) draws everything again into a fresh buffer.
void redraw()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        QWindow *window = widget->windowHandle();
        if (!widget->isVisible() || !window)
            continue;
        if (!QMetaObject::invokeMethod(window, "handleScreenChange"))
            widget->update();
    }
}

} // namespace

EMSCRIPTEN_BINDINGS(emtest_page_fit)
{
    emscripten::function("emtestRedraw", &redraw);
}
