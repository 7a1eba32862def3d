// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"

#include "accessible.h"
#include "appearance.h"
#include "colours.h"
#include "layout.h"
#include "picture.h"
#include "text.h"

#include "content/picture_texts.h"

#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>

namespace {

QRect pixelRect(const ControlSpec& spec)
{
    return {spec.left / kTwipsPerPixel, spec.top / kTwipsPerPixel, spec.width / kTwipsPerPixel,
            spec.height / kTwipsPerPixel};
}

QColor resolve(Colour colour)
{
    if (colour.systemRole == QPalette::NoRole)
        return QColor(colour.rgb);
    return QApplication::palette().color(colour.systemRole);
}

// Background and text in the layout's colours; a disabled control's text is
// greyed so that the pupil can tell what is not available yet. The program's
// style paints buttons, option buttons and frames in exactly these colours.
void paint(QWidget* w, const ControlSpec& spec, bool greyWhenDisabled)
{
    QPalette palette = w->palette();
    const QColor back = resolve(spec.background);
    const QColor text = resolve(spec.text);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, back);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    {
        palette.setColor(role, text);
        if (greyWhenDisabled)
            palette.setColor(QPalette::Disabled, role, QColor(colours::DisabledText));
    }
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

} // namespace

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/emtest.ico")));
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(toQString(kFormCaption));
    resize(kFormWidthTwips / kTwipsPerPixel, kFormHeightTwips / kTwipsPerPixel);
    // The window has no layout: an enlarged window shows dark navy around
    // controls that keep their places.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(colours::DarkNavy));
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(layoutFont(9.75, false));

    installAccessibleInterfaces();
    buildControls();
    bindHandlers();
    Form_Load();
}

void Form1::buildControls()
{
    QHash<QString, QWidget*> byName;
    auto place = [&](QWidget* w, const ControlSpec& spec, const QString& name) {
        w->setObjectName(name);
        w->setGeometry(pixelRect(spec));
        if (spec.fontPoints > 0)
            w->setFont(layoutFont(spec.fontPoints, true));
        if (!spec.description.empty())
            w->setAccessibleDescription(toQString(spec.description));
        byName.insert(name, w);
    };

    for (const ControlSpec& spec : kControls) {
        QWidget* container = spec.container.empty() ? this : byName.value(toQString(spec.container));
        const QString name = toQString(spec.name);
        const QString caption = toQString(spec.caption);
        const int n = numberOf(spec.name, spec.kind);
        switch (spec.kind) {
        case ControlKind::Frame: {
            auto* frame = new QGroupBox(caption, container);
            paint(frame, spec, false);
            frames_.at(n) = frame;
            place(frame, spec, name);
            break;
        }
        case ControlKind::Option: {
            auto* option = new QRadioButton(caption, container);
            paint(option, spec, true);
            options_.at(n) = option;
            place(option, spec, name);
            break;
        }
        case ControlKind::Command: {
            auto* command = new QPushButton(caption, container);
            // Enter and Esc are bound to no button.
            command->setAutoDefault(false);
            command->setDefault(false);
            paint(command, spec, true);
            commands_.at(n) = command;
            place(command, spec, name);
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(caption, container);
            // Shown exactly as held: no rich text, lines broken at word
            // boundaries from the top, cut off at the bottom edge.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(spec.align);
            paint(label, spec, false);
            labels_.at(n) = label;
            place(label, spec, name);
            break;
        }
        case ControlKind::Picture:
            break;
        }
    }

    // The credit line names the program and its version.
    labels_.at(16)->setText(QStringLiteral("%1 · версия %2")
                                .arg(toQString(kFormCaption), QStringLiteral(EMTEST_VERSION)));

    // A label that names a control for a screen reader is its buddy. A buddy
    // would make '&' a mnemonic; the texts have none.
    for (const ControlSpec& spec : kControls)
        if (!spec.labelFor.empty())
            static_cast<QLabel*>(byName.value(toQString(spec.name)))->setBuddy(byName.value(toQString(spec.labelFor)));

    for (int n = 1; n <= kPictureCount; ++n) {
        auto* image = new PictureControl(this, n);
        image->setAccessibleName(toQString(pictureText(n).name));
        image->setAccessibleDescription(toQString(pictureText(n).description));
        images_.at(n) = image;
        place(image, kPictureControl, QStringLiteral("Image%1").arg(n));
    }
    // The order a test shows its pictures in, so that each is decoded while
    // the one before it is read: a level's picture, the level's questions'
    // pictures, the end of the test's.
    for (const Level level : kLevels) {
        PictureControl* shown = images_.at(kFirstLevelPicture + int(level));
        for (int n = 1; n <= kQuestionsPerLevel; ++n) {
            PictureControl* next = images_.at(question(level, n)->picture);
            shown->setNext(next);
            shown = next;
        }
        shown->setNext(images_.at(kEndOfTestPicture));
    }

    for (const StackRun& run : kStackingFromBottom)
        for (int n = run.first; n <= run.last; ++n)
            byName.value(toQString(run.prefix) + QString::number(n))->raise();

    // Tab order: the controls with a place in the focus order, in that order.
    std::vector<const ControlSpec*> focusable;
    for (const ControlSpec& spec : kControls)
        if (spec.focus > 0)
            focusable.push_back(&spec);
    // std::sort, not std::ranges::sort: the browser build's C++ library has no ranges algorithms.
    std::sort(focusable.begin(), focusable.end(),
              [](const ControlSpec* a, const ControlSpec* b) { return a->focus < b->focus; });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        setTabOrder(byName.value(toQString(focusable[i - 1]->name)), byName.value(toQString(focusable[i]->name)));
}

Form1::~Form1() = default;

qint16& Form1::counter(Level level)
{
    return level == Level::Simple ? counterSimple : level == Level::Medium ? counterMedium : counterHard;
}

qint16& Form1::score(Level level)
{
    return level == Level::Simple ? scoreSimple : level == Level::Medium ? scoreMedium : scoreHard;
}
