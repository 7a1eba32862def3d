#include "appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

void setUpAppearance()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/PTSans-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/PTSans-Bold.ttf"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

QFont layoutFont(double points, bool bold)
{
    QFont font(QString::fromLatin1(kFontFamily));
    // Pixel sizes keep the layout's proportions whatever DPI the screen
    // reports; high-DPI scaling still enlarges them with everything else.
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}
