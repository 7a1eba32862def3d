// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "appearance.h"

#include "colours.h"
#include "messages.h"
#include "placement.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QResource>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>
#if QT_CONFIG(itemviews) // not in the browser's toolkit, which has no journal
#include <QAbstractItemView>
#endif

#include <algorithm>
#include <cmath>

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

// The keyboard focus: a bright ring on a control's outline with a navy line
// inside it, so that it stands out on dark red, green and grey-blue alike and
// on the navy around. In a scaled layout it narrows with everything else,
// down to 2 pixels, so that an option's caption keeps its room.
constexpr int kRingWidth = 3;
constexpr int kSmallestRingWidth = 2;

// The scale the window's layout was made at (1 unless it was made smaller).
double layoutScale(const QWidget* widget)
{
    const QVariant scale = widget ? widget->window()->property(kLayoutScaleProperty) : QVariant();
    return scale.isValid() ? scale.toDouble() : 1.0;
}

int ringWidth(const QWidget* widget)
{
    return std::max(kSmallestRingWidth, int(std::lround(kRingWidth * layoutScale(widget))));
}

// Where a control's face starts: inside the ring and its navy line.
int insideRing(const QWidget* widget) { return ringWidth(widget) + 1; }
// A push button's raised edge.
constexpr int kBevelWidth = 2;
// Where a frame's outline runs, below its top: through its caption's row.
constexpr int kFrameLineTop = 9;
// The gap between a frame's caption and its outline on the right.
constexpr int kCaptionGap = 4;

void drawFocusRing(QPainter* painter, const QRect& r, int ring)
{
    const auto outline = [painter](const QRect& box, int width, const QColor& colour) {
        const int side = box.height() - 2 * width;
        painter->fillRect(box.left(), box.top(), box.width(), width, colour);
        painter->fillRect(box.left(), box.bottom() - width + 1, box.width(), width, colour);
        painter->fillRect(box.left(), box.top() + width, width, side, colour);
        painter->fillRect(box.right() - width + 1, box.top() + width, width, side, colour);
    };
    outline(r, ring, QColor(colours::FocusRing));
    outline(r.adjusted(ring, ring, -ring, -ring), 1, QColor(colours::DarkNavy));
}

// A flat button in its own colour with a raised edge, the top and left sides
// lit; pressed, the lit sides are the bottom and right.
void drawBevel(QPainter* painter, const QRect& r, const QColor& colour, bool sunken)
{
    painter->fillRect(r, colour);
    // Corners on pixel boundaries, so the mitred corners cover whole pixels.
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1, w = kBevelWidth;
    const QPoint topLeft[] = {{left, top}, {right, top}, {right - w, top + w}, {left + w, top + w},
                              {left + w, bottom - w}, {left, bottom}};
    const QPoint bottomRight[] = {{right, bottom}, {left, bottom}, {left + w, bottom - w}, {right - w, bottom - w},
                                  {right - w, top + w}, {right, top}};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour.lighter());
    painter->drawPolygon(sunken ? bottomRight : topLeft, 6);
    painter->restore();
}

// The item views of a window (not a drop-down list's, which has the focus
// whenever it is open) show the focus ring in their frame.
bool isRingedView(const QWidget* widget)
{
#if QT_CONFIG(itemviews)
    return qobject_cast<const QAbstractItemView*>(widget) && widget->window()->windowType() != Qt::Popup;
#else
    Q_UNUSED(widget);
    return false;
#endif
}

// Fusion, with the program's own buttons, option buttons and frames: each in
// exactly the colour of its palette (Fusion shades them), with the focus ring;
// the journal's drop-down lists and tables have the ring too.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The ring is drawn with the control itself.
        if (element == PE_FrameFocusRect || element == PE_FrameLineEdit)
            return;
        // A text field: its own colour in a thin navy outline, or with the
        // focus ring.
        if (element == PE_PanelLineEdit) {
            painter->fillRect(option->rect, option->palette.color(QPalette::Base));
            if (option->state & State_HasFocus) {
                drawFocusRing(painter, option->rect, ringWidth(widget));
            } else {
                painter->save();
                painter->setPen(QColor(colours::FrameLine));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
                painter->restore();
            }
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button && (element == CE_PushButton || element == CE_RadioButton)) {
            QStyleOptionButton inner = *button;
            inner.state &= ~State_HasFocus;
            const int inside = insideRing(widget);
            inner.rect = option->rect.adjusted(inside, inside, -inside, -inside);
            const bool focused = option->state & State_HasFocus;
            if (element == CE_PushButton) {
                const QColor colour = option->palette.color(QPalette::Button);
                if (focused)
                    painter->fillRect(inner.rect, colour);
                else
                    drawBevel(painter, option->rect, colour, option->state & (State_Sunken | State_On));
                QProxyStyle::drawControl(CE_PushButtonLabel, &inner, painter, widget);
            } else {
                // The mark and caption keep their place whether the ring is
                // there or not. The caption may run on under the ring's right
                // side, which covers its end only while it has the focus: a
                // scaled layout leaves it no more room than that.
                inner.rect.setRight(option->rect.right() - 1);
                QProxyStyle::drawControl(CE_RadioButton, &inner, painter, widget);
            }
            if (focused)
                drawFocusRing(painter, option->rect, ringWidth(widget));
            return;
        }
        // An item view's frame is the ring's room: the ring when it has the
        // focus, the frame's outline otherwise.
        if (element == CE_ShapedFrame && isRingedView(widget)) {
            if (option->state & State_HasFocus)
                drawFocusRing(painter, option->rect, ringWidth(widget));
            else
                QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        // A drop-down list inside the ring's room, and the ring round it
        // while it has the focus.
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option); combo && control == CC_ComboBox) {
            QStyleOptionComboBox inner = *combo;
            inner.state &= ~State_HasFocus;
            const int inside = insideRing(widget);
            inner.rect = option->rect.adjusted(inside, inside, -inside, -inside);
            QProxyStyle::drawComplexControl(control, &inner, painter, widget);
            if (option->state & State_HasFocus)
                drawFocusRing(painter, option->rect, ringWidth(widget));
            return;
        }
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // A thin outline, broken by the caption at its top left; the inside
        // is the frame's own background.
        painter->save();
        painter->setPen(QColor(colours::FrameLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(subControlRect(control, option, SC_GroupBoxFrame, widget).adjusted(0, 0, -1, -1));
        const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
        painter->fillRect(caption, option->palette.color(QPalette::Window));
        painter->restore();
        drawItemText(painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, option->palette,
                     true, box->text, QPalette::WindowText);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option); combo && control == CC_ComboBox) {
            QStyleOptionComboBox inner = *combo;
            const int inside = insideRing(widget);
            inner.rect = option->rect.adjusted(inside, inside, -inside, -inside);
            return QProxyStyle::subControlRect(control, &inner, part, widget);
        }
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control == CC_GroupBox && box) {
            const QRect r = option->rect;
            switch (part) {
            case SC_GroupBoxLabel: {
                const QSize text = option->fontMetrics.size(Qt::TextSingleLine, box->text);
                return {r.left(), r.top() - 1, text.width() + kCaptionGap, text.height()};
            }
            case SC_GroupBoxFrame:
                return r.adjusted(0, kFrameLineTop, 0, 0);
            case SC_GroupBoxContents:
                return r.adjusted(1, kFrameLineTop + 1, -1, -1);
            default:
                break;
            }
        }
        return QProxyStyle::subControlRect(control, option, part, widget);
    }

    // An option button's mark and the gap after it shrink with a scaled
    // layout, as its caption does; at the toolkit's size they would leave
    // the caption no room.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_DefaultFrameWidth && isRingedView(widget))
            return insideRing(widget);
        // A text field's text keeps clear of its focus ring.
        if (metric == PM_DefaultFrameWidth && qobject_cast<const QLineEdit*>(widget))
            return insideRing(widget) + 1;
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight ||
            metric == PM_RadioButtonLabelSpacing)
            return std::max(1, int(std::lround(size * layoutScale(widget))));
        return size;
    }

    // An option button's size takes in the focus ring that its mark and
    // caption are drawn inside (on the right, the caption's margin).
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_RadioButton)
            return size + QSize(insideRing(widget) + 1, 2 * insideRing(widget));
        if (type == CT_ComboBox)
            return size + QSize(2 * insideRing(widget), 2 * insideRing(widget));
        return size;
    }

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        // An option button answers a click anywhere on it, not only on its
        // mark and caption.
        if (element == SE_RadioButtonClickRect)
            return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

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
    QApplication::setStyle(new ProgramStyle);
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
