#include "appearance.h"

#include <QApplication>
#include <QFontDatabase>
#include <QResource>
#include <QStyleFactory>

#ifdef EMTEST_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

std::jthread startLoadingFontConfiguration()
{
#ifdef EMTEST_HAVE_FONTCONFIG
    // The toolkit finds its fonts through fontconfig, whose first use reads
    // its whole configuration: a third of the window's start-up, and none of
    // it needs the toolkit.
    return std::jthread([] { FcInit(); });
#else
    return {};
#endif
}

void setUpAppearance()
{
    for (const QString& path : {QStringLiteral(":/fonts/PTSans-Regular.ttf"), QStringLiteral(":/fonts/PTSans-Bold.ttf")}) {
        // Straight from the program's memory when stored as is: no copy, and
        // only the pages of the font that are read are ever touched.
        const QResource font(path);
        QFontDatabase::addApplicationFontFromData(
            font.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), qsizetype(font.size()))
                : font.uncompressedData());
    }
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
