// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor: a minimal Qt Widgets window of the program's size with one
// 297 x 297 picture and a few buttons. Our program is measured against it,
// on the desktop and as a web page. The page is timed by the browser, so the
// probe's marks are left out there.

#ifdef __EMSCRIPTEN__
class QWidget;
namespace probe {
inline void phase(const char*) {}
inline void onFirstFrame(QWidget*) {}
} // namespace probe
#else
#include "probe.h"
#endif

#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

int main(int argc, char* argv[])
{
    probe::phase("main");
    QApplication app(argc, argv);
    probe::phase("application");
#ifdef __EMSCRIPTEN__
    // The browser gives the page no fonts: the floor brings the program's.
    QApplication::setFont(QFont(QFontDatabase::applicationFontFamilies(
        QFontDatabase::addApplicationFont(QStringLiteral(":/floor/font.ttf"))).value(0)));
#endif
    QWidget window;
    window.resize(800, 539);
    auto* picture = new QLabel(&window);
    picture->setGeometry(16, 88, 297, 297);
    QImageReader reader(QStringLiteral(":/floor/picture.jpg"));
    reader.setScaledSize(QSize(297, 297));
    picture->setPixmap(QPixmap::fromImage(reader.read()));
    int x = 24;
    for (const char* caption : {"one", "two", "three"}) {
        auto* button = new QPushButton(QString::fromLatin1(caption), &window);
        button->setGeometry(x, 408, 137, 41);
        x += 144;
    }
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    probe::phase("window");
    probe::onFirstFrame(&window);
    window.show();
    probe::phase("shown");
    return app.exec();
}
