// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/appearance.h"
#include "window/form1.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Ties the window to its menu entry (and icon) where the desktop asks.
    QGuiApplication::setDesktopFileName(QStringLiteral(EMTEST_APP_ID));
    setUpAppearance();

    Form1 form;
    // Centred on the screen at start-up.
    const QRect screen = form.screen()->availableGeometry();
    form.move(screen.center() - form.rect().center());
    form.show();
    return app.exec();
}
