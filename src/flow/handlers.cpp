// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The seven handlers of Form1. Each is a flat, ordered list of property
// changes and assignments to the counters and scores; none calls another.

#include "window/form1.h"

#include "flow/grading.h"
#include "flow/runtime_error.h"
#include "messages.h"
#include "window/colours.h"
#include "window/layout.h"
#include "window/picture.h"
#include "window/text.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

int index(Level level) { return int(level); }

// A number label's colour, and the same result in words for a screen
// reader, so that right and wrong are not told by colour alone. The neutral
// colour takes the words away again.
void setBackground(QLabel* label, QRgb colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(colour));
    label->setPalette(palette);
    QString result;
    if (colour == ColorCorrect)
        result = QStringLiteral("%1, верно").arg(label->text());
    if (colour == ColorWrong)
        result = QStringLiteral("%1, неверно").arg(label->text());
    label->setAccessibleName(result);
}

} // namespace

template <typename Handler>
void Form1::run(const char* name, Handler handler)
{
    try {
        handler();
    } catch (const RunTimeError& error) {
        // No dialog: the program has one window. The pupil's screen stays as
        // the stopped handler left it.
        say(Message::RunTimeError, {QString::fromLatin1(name), QString::fromUtf8(error.what())});
    }
}

void Form1::bindHandlers()
{
    connect(Command(3), &QPushButton::clicked, this, [this] {
        if (!okMayGoOn || okMayGoOn())
            run("Command3_Click", [this] { Command3_Click(); });
    });
    for (Level level : kLevels)
        connect(Option(1 + index(level)), &QRadioButton::clicked, this,
                [this, level] { run("Option_Click", [this, level] { Option_Click(level); }); });
    connect(Command(2), &QPushButton::clicked, this, [this] { run("Command2_Click", [this] { Command2_Click(); }); });
    connect(Command(1), &QPushButton::clicked, this, [this] { run("Command1_Click", [this] { Command1_Click(); }); });
}

// Runs once, before the window is first shown: only "Ok" can be clicked.
void Form1::Form_Load()
{
    for (int n = kFirstLevelPicture; n <= kPictureCount; ++n)
        Image(n)->hide();
    for (int n = 1; n <= 3; ++n)
        Frame(n)->setEnabled(false);
    for (int n = 1; n <= 7; ++n)
        Option(n)->setEnabled(false);
    Command(1)->hide();
    Command(2)->hide();
    Command(1)->setEnabled(false);
    Command(2)->setEnabled(false);
    for (int n = 6; n <= 15; ++n)
        Label(n)->hide();
}

// "Ok": unlocks the level choice for a new test.
void Form1::Command3_Click()
{
    Command(3)->hide();
    Command(1)->show();
    Command(1)->setEnabled(false);
    Command(2)->show();
    Command(2)->setText(toQString(control("Command2").caption));
    Frame(1)->setEnabled(true);
    for (int n = 1; n <= 3; ++n)
        Option(n)->setEnabled(true);
    for (int n = kFirstGradePicture; n < kEndOfTestPicture; ++n)
        Image(n)->hide();
    scoreSimple = 0;
    scoreMedium = 0;
    scoreHard = 0;
}

// A level option: shows the level's picture with its grade bands.
void Form1::Option_Click(Level level)
{
    Image(kFirstLevelPicture + index(level))->show();
    for (Level other : kLevels)
        if (other != level)
            Image(kFirstLevelPicture + index(other))->hide();
    Command(2)->setEnabled(true);
    counterSimple = 0;
    counterMedium = 0;
    counterHard = 0;
}

// "начать" / "ввод": shows the next question, then judges the answer given
// to the question that was on screen before the press.
void Form1::Command2_Click()
{
    // 1. Lock the level choice and open the answer controls.
    Frame(1)->setEnabled(false);
    for (int n = 1; n <= 3; ++n)
        Option(n)->setEnabled(false);
    for (int n = 2; n <= 3; ++n)
        Frame(n)->setEnabled(true);
    for (int n = 4; n <= 7; ++n)
        Option(n)->setEnabled(true);
    Command(2)->setText(toQString(control("Command2").laterCaption));

    // 2. Advance the counter of the chosen level.
    for (Level level : kLevels)
        if (Option(1 + index(level))->isChecked())
            counter(level) = qint16(counter(level) + 1);

    // 3. Show the question the counter points at.
    for (Level level : kLevels)
        for (int n = 1; n <= kQuestionsPerLevel; ++n)
            if (counter(level) == n) {
                const Question& q = *question(level, n);
                Label(5 + n)->show();
                Image(q.picture)->show();
                Label(1)->setText(toQString(q.text));
                for (int a = 0; a < 4; ++a)
                    Label(2 + a)->setText(toQString(q.answers[std::size_t(a)]));
            }

    // 4. End the test after the tenth answer.
    for (Level level : kLevels)
        if (counter(level) == kQuestionsPerLevel + 1) {
            Command(2)->setEnabled(false);
            Command(1)->setEnabled(true);
            for (int n = 2; n <= 3; ++n)
                Frame(n)->setEnabled(false);
            for (int n = 4; n <= 7; ++n)
                Option(n)->setEnabled(false);
            Image(kEndOfTestPicture)->show();
            for (int n = 1; n <= 5; ++n)
                Label(n)->setText(QString());
        }

    // 5. Judge the answer to the previous question: only its correct option
    // is looked at, so a wrong option and no option both count as wrong.
    for (Level level : kLevels)
        for (int m = 2; m <= kQuestionsPerLevel + 1; ++m) {
            const Question& q = *question(level, m - 1);
            QRadioButton* correct = Option(4 + int(q.correct));
            QLabel* number = Label(5 + m - 1);
            if (correct->isChecked() && counter(level) == m)
                setBackground(number, ColorCorrect);
            if (correct->isChecked() && counter(level) == m) {
                if (level == Level::Hard)
                    scoreHard = addChecked(scoreHard, 1);
                else
                    score(level) = qint16(score(level) + 1);
            }
            if (!correct->isChecked() && counter(level) == m)
                setBackground(number, ColorWrong);
        }
}

// "оценка": clears the test screen and shows the grade picture.
void Form1::Command1_Click()
{
    for (int n = 6; n <= 15; ++n)
        Label(n)->hide();
    Command(1)->hide();
    Command(2)->hide();
    Command(3)->show();
    for (int n = kFirstLevelPicture; n <= kPictureCount; ++n)
        Image(n)->hide();
    for (int n = 6; n <= 15; ++n)
        setBackground(Label(n), ColorNeutral);
    counterSimple = 0;
    counterMedium = 0;
    counterHard = 0;
    // Every band test runs: the levels not taken (score 0) also show grade 2,
    // and the highest grade made visible lies on top.
    for (const BandTest& test : kBandTests)
        if (score(test.level) >= test.lowest && score(test.level) <= test.highest)
            Image(kFirstGradePicture + test.grade - 2)->show();
}
