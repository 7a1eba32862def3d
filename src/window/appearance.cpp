// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "appearance.h"

#include "messages.h"

#include <QApplication>
#include <QFontDatabase>
#include <QResource>
#include <QStyleFactory>

#ifdef EMTEST_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

#ifdef EMTEST_HAVE_FONTCONFIG
// How the bundled faces are rendered: grey-scale antialiasing with light
// hinting, as a stock Debian desktop does.
constexpr char kRendering[] = R"(<fontconfig>
  <match target="pattern">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
</fontconfig>)";
#endif

// All the program's text is set in the bundled faces, so the toolkit's font
// lookup (fontconfig, where the toolkit uses it) gets a configuration of its
// own that knows only those. The system's configuration and fonts are never
// read or listed: that was most of the start-up, and more on a machine with
// many fonts or a stale font cache. Text also renders alike everywhere.
void useOwnFontConfiguration()
{
#ifdef EMTEST_HAVE_FONTCONFIG
    FcConfig* config = FcConfigCreate();
    if (!config)
        return;
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRendering), FcTrue))
        FcConfigSetCurrent(config); // which holds its own reference
    FcConfigDestroy(config);
#endif
}

} // namespace

void setUpAppearance()
{
    useOwnFontConfiguration();
    // Straight from the program's memory (a resource stored as is comes
    // without a copy): only the pages of a font that are read are touched.
    // A face that fails to register leaves its text to whatever the system
    // substitutes: the window still works, so say so and go on.
    for (const QString& path : {QStringLiteral(":/fonts/PTSans-Regular.ttf"), QStringLiteral(":/fonts/PTSans-Bold.ttf")}) {
        if (QFontDatabase::addApplicationFontFromData(QResource(path).uncompressedData()) < 0)
            say(Message::FontNotRegistered, {path.section(QLatin1Char('/'), -1)});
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
