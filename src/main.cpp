#include "window/appearance.h"
#include "window/form1.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Ties the window to its menu entry (and icon) where the desktop asks.
    QGuiApplication::setDesktopFileName(QStringLiteral(EMTEST_APP_ID));
    // The title banner decodes while the window is built.
    auto pictures = startDecodingPictures(QGuiApplication::primaryScreen()->devicePixelRatio());
    setUpAppearance();

    Form1 form(std::move(pictures));
    // Centred on the screen at start-up.
    const QRect screen = form.screen()->availableGeometry();
    form.move(screen.center() - form.rect().center());
    form.show();
    return app.exec();
}
