// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The program: the application, its one window, and the event loop. What
// happens while the toolkit starts is in startup.h, what the browser adds in
// web/page_start.h.

#include "startup.h"
#include "window/appearance.h"
#include "window/form1.h"
#include "window/placement.h"

#include <QApplication>

#ifdef Q_OS_WASM
#include "web/page_start.h"
#endif

int main(int argc, char* argv[])
{
    holdStartMessages(argc, argv);
    QApplication app(argc, argv);
    releaseStartMessages();
    // Ties the window to its menu entry (and icon) where the desktop asks.
    QGuiApplication::setDesktopFileName(QStringLiteral(EMTEST_APP_ID));
    setUpAppearance();

    Form1 form;
#ifdef Q_OS_WASM
    showInPage(form);
#else
    // Whole on the screen with its frame, and centred there.
    placeOnScreen(form);
    form.show();
#endif
    return app.exec();
}
