// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The program: the application, its one window, and the event loop. What
// happens while the toolkit starts is in startup.h, what the browser adds in
// web/page_start.h; where the school keeps results, in results/ and
// journal/.

#include "startup.h"
#include "window/appearance.h"
#include "window/form1.h"
#include "window/placement.h"

#include <QApplication>

#ifdef Q_OS_WASM
#include "web/page_start.h"
#else
#include "results/pupil_results.h"
#endif
#ifdef EMTEST_HAVE_JOURNAL
#include "journal/journal_window.h"
#endif

int main(int argc, char* argv[])
{
    holdStartMessages(argc, argv);
    QApplication app(argc, argv);
    releaseStartMessages();
    // Ties the window to its menu entry (and icon) where the desktop asks.
    QGuiApplication::setDesktopFileName(QStringLiteral(EMTEST_APP_ID));
    setUpAppearance();
#ifdef EMTEST_HAVE_JOURNAL
    // The teacher's journal instead of the test.
    if (const std::optional<QString> folder = journalFolder(app.arguments())) {
        JournalWindow journal(*folder);
        journal.show();
        return app.exec();
    }
#endif

    Form1 form;
#ifdef Q_OS_WASM
    showInPage(form);
#else
    // Where the school keeps results: the pupil's name, and each graded
    // test into its folder.
    keepResults(form, app.arguments());
    // Whole on the screen with its frame, and centred there.
    placeOnScreen(form);
    form.show();
#endif
    return app.exec();
}
