// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screen.h"

#include "window/colours.h"
#include "window/form1.h"
#include "window/picture.h"
#include "window/text.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Compares the window with what a given screen state calls for, and works out from the window
// alone which state it is in. mismatches holds the whole expectation and returns one line of text
// per difference, so an empty list means the state fits. classify and matchingStates try it on
// each state that candidates proposes. The remaining functions put values into words for reports,
// or send mouse clicks through the native window, which needs showForm to have run first.
struct Checker {
    const Form1& form;
    QStringList problems;

    // A classification runs these a few hundred times: the message is built
    // only for a mismatch.
    template <typename Message>
    void expect(bool ok, Message what)
    {
        if (!ok)
            problems << QString(what());
    }
    void shown(const QWidget* w, bool visible)
    {
        // isHidden reads the widget's own flag, so a control in a window not yet on screen still
        // counts as shown. isVisible would be false there.
        if (w->isHidden() == visible)
            problems << w->objectName() + (visible ? " should be shown" : " should be hidden");
    }
    void enabled(const QWidget* w, bool on)
    {
        // isEnabled is also false when a parent widget is disabled, so a control inside a disabled
        // frame counts as disabled whatever its own setting.
        if (w->isEnabled() != on)
            problems << w->objectName() + (on ? " should be enabled" : " should be disabled");
    }
};

// QColor::rgb() sets the alpha byte to 0xFF. The mask clears it, so that the value can be compared
// with colours written as plain 0xRRGGBB.
QRgb background(const QLabel* label) { return label->palette().color(QPalette::Window).rgb() & 0xFFFFFF; }

// Used as an offset to Option1 to Option3 and to the level pictures from Image2 on, so the
// enumerators must keep the values 0 to 2.
int levelIndex(Level level) { return int(level); }

} // namespace

QString levelName(Level level)
{
    switch (level) {
    case Level::Simple: return QStringLiteral("Simple");
    case Level::Medium: return QStringLiteral("Medium");
    case Level::Hard: break;
    }
    return QStringLiteral("Hard");
}

// The bands differ per level: a score of 8 gives 3 at Simple but 4 at Medium and Hard, and 5 needs
// at least 9 at Hard.
int gradeFor(Level level, int score)
{
    switch (level) {
    case Level::Simple: return score <= 7 ? 2 : 3;
    case Level::Medium: return score <= 4 ? 2 : score <= 7 ? 3 : 4;
    case Level::Hard: break;
    }
    return score <= 3 ? 2 : score <= 6 ? 3 : score <= 8 ? 4 : 5;
}

// One letter per number label, hidden ones included. With right, wrong, right behind it and
// question 4 open, the result is "GRGNNNNNNN".
QString numberColours(const Form1& form)
{
    QString colours;
    for (int n = 6; n <= 15; ++n) {
        const QRgb c = background(form.Label(n));
        colours += c == ColorCorrect ? 'G' : c == ColorWrong ? 'R' : c == ColorNeutral ? 'N' : '?';
    }
    return colours;
}

// Searches from the highest number down, so with Image2 and Image36 both shown the result is 36.
// When none of 2 to 39 is shown the result is 1, without a look at Image1.
int pictureInView(const Form1& form)
{
    for (int n = 39; n >= 2; --n)
        if (!form.Image(n)->isHidden())
            return n;
    return 1;
}

QStringList mismatches(const Form1& constForm, const ScreenState& s, Scores scores)
{
    auto& form = const_cast<Form1&>(constForm);
    Checker c{form, {}};
    const Screen screen = s.screen;
    const bool testRunning = screen == Screen::Questioning || screen == Screen::Finished;
    const bool levelOpen = screen == Screen::LevelChoice || screen == Screen::LevelChosen;
    // 11 in Finished means "past the last question": the tests k <= n and k < n below then cover
    // all ten labels as shown and judged, and the counter is expected to be 11.
    const int n = screen == Screen::Questioning ? s.question : screen == Screen::Finished ? 11 : 0;

    // Shown in every state: the title banner, the credit line, the frames
    // with their options and texts.
    c.shown(form.Image(1), true);
    c.shown(form.Label(16), true);
    for (int f = 1; f <= 3; ++f)
        c.shown(form.Frame(f), true);
    for (int o = 1; o <= 7; ++o)
        c.shown(form.Option(o), true);
    for (int l = 1; l <= 5; ++l)
        c.shown(form.Label(l), true);

    // Buttons.
    const bool okShown = screen == Screen::Welcome || screen == Screen::Graded;
    c.shown(form.Command(3), okShown);
    if (okShown)
        c.enabled(form.Command(3), true);
    c.shown(form.Command(2), !okShown);
    c.shown(form.Command(1), !okShown);
    if (!okShown) {
        c.expect(form.Command(2)->text() == (testRunning ? "ввод" : "начать"),
                 [&] { return "Command2 caption is " + form.Command(2)->text(); });
        c.enabled(form.Command(2), screen == Screen::LevelChosen || screen == Screen::Questioning);
        c.enabled(form.Command(1), screen == Screen::Finished);
    }

    // Level choice.
    c.enabled(form.Frame(1), levelOpen);
    for (int o = 1; o <= 3; ++o) {
        c.enabled(form.Option(o), levelOpen);
        const bool selected = s.level && levelIndex(*s.level) == o - 1;
        c.expect(form.Option(o)->isChecked() == selected,
                 [&] { return QStringLiteral("Option%1 selection should be %2").arg(o).arg(selected); });
    }
    // candidates passes the selected level to Welcome too; this check rules that state out while
    // an option is selected.
    c.expect(screen != Screen::Welcome || !s.level, [] { return "no level is chosen at the welcome screen"; });

    // Answer area.
    for (int f = 2; f <= 3; ++f)
        c.enabled(form.Frame(f), screen == Screen::Questioning);
    for (int o = 4; o <= 7; ++o)
        c.enabled(form.Option(o), screen == Screen::Questioning);

    // Texts.
    const Question* q = screen == Screen::Questioning && s.level ? question(*s.level, n) : nullptr;
    // q is null outside Questioning, and then the question and all four answers must be empty.
    c.expect(form.Label(1)->text() == (q ? toQString(q->text) : QString()), [&] { return "Label1 text: " + form.Label(1)->text(); });
    for (int a = 0; a < 4; ++a)
        c.expect(form.Label(2 + a)->text() == (q ? toQString(q->answers[std::size_t(a)]) : QString()),
                 [&] { return QStringLiteral("Label%1 text: ").arg(2 + a) + form.Label(2 + a)->text(); });

    // Number labels.
    int greens = 0;
    for (int k = 1; k <= 10; ++k) {
        const QLabel* label = form.Label(5 + k);
        c.shown(label, testRunning && k <= n);
        const QRgb colour = background(label);
        // At question 4, labels 1 to 3 must be judged, label 4 shown but neutral, and 5 to 10
        // hidden and neutral. The green ones are counted for the score check further down.
        if (testRunning && k < n) {
            c.expect(colour == ColorCorrect || colour == ColorWrong, [&] { return label->objectName() + " should be judged"; });
            greens += colour == ColorCorrect;
        } else {
            c.expect(colour == ColorNeutral, [&] { return label->objectName() + " should be neutral"; });
        }
    }

    // Pictures.
    for (Level level : kLevels) {
        // False for all three levels when no level is set, so no level or question picture may
        // show then. Question pictures pile up: at question 3 those of 1, 2 and 3 are all
        // expected.
        const bool chosen = s.level == level;
        c.shown(form.Image(2 + levelIndex(level)), chosen && (screen == Screen::LevelChosen || testRunning));
        for (int k = 1; k <= 10; ++k)
            c.shown(form.Image(question(level, k)->picture), chosen && testRunning && k <= n);
    }
    c.shown(form.Image(39), screen == Screen::Finished);

    // Counters and scores.
    for (Level level : kLevels) {
        const bool taken = s.level == level;
        const QString name = levelName(level);
        c.expect(form.counter(level) == (taken ? n : 0),
                 [&] { return QStringLiteral("counter%1 is %2").arg(name).arg(form.counter(level)); });
        if (scores == Scores::Unchecked)
            continue;
        // While a test runs, the score must equal the number of green labels. In Graded the score
        // is not checked by itself; it decides which grade pictures are expected.
        if (testRunning)
            c.expect(form.score(level) == (taken ? greens : 0),
                     [&] { return QStringLiteral("score%1 is %2").arg(name).arg(form.score(level)); });
        else if (screen != Screen::Graded)
            c.expect(form.score(level) == 0, [&] { return QStringLiteral("score%1 is %2").arg(name).arg(form.score(level)); });
    }

    // Grades: every level's band picture, so the one in view is the level's.
    for (int g = 35; g <= 38; ++g) {
        // Image35 to Image38 stand for grades 2 to 5. With scores of 8 at Simple and 0 elsewhere
        // the grades are 3, 2 and 2, so Image36 and Image35 must both be shown.
        bool expected = false;
        if (screen == Screen::Graded)
            for (Level level : kLevels) {
                expected = expected || gradeFor(level, form.score(level)) == g - 33;
            }
        c.shown(form.Image(g), expected);
    }
    return c.problems;
}

namespace {

// The level is read from the option buttons, which leaves 15 states to try: five without a
// question and ten for Questioning.
std::vector<ScreenState> candidates(const Form1& form)
{
    std::optional<Level> selected;
    for (Level level : kLevels)
        if (form.Option(1 + levelIndex(level))->isChecked())
            selected = level;
    std::vector<ScreenState> states = {{Screen::Welcome, selected}, {Screen::LevelChoice, selected},
                                       {Screen::LevelChosen, selected}, {Screen::Finished, selected},
                                       {Screen::Graded, selected}};
    for (int n = 1; n <= 10; ++n)
        states.push_back({Screen::Questioning, selected, n});
    return states;
}

} // namespace

// Returns the first fit in the order of candidates, or nullopt when the window fits no state.
std::optional<ScreenState> classify(const Form1& form, Scores scores)
{
    for (const ScreenState& s : candidates(form))
        if (mismatches(form, s, scores).isEmpty())
            return s;
    return std::nullopt;
}

// Goes on after the first fit, so a caller can see when a window fits more than one state.
QList<ScreenState> matchingStates(const Form1& form, Scores scores)
{
    QList<ScreenState> matching;
    for (const ScreenState& s : candidates(form))
        if (mismatches(form, s, scores).isEmpty())
            matching << s;
    return matching;
}

// question counts on every screen here, although mismatches and describe use it in Questioning
// alone.
bool operator==(const ScreenState& a, const ScreenState& b)
{
    return a.screen == b.screen && a.level == b.level && a.question == b.question;
}

QString describe(const ScreenState& s)
{
    // Indexed by the value of Screen, so the names must stay in the order of its enumerators.
    static const char* const names[] = {"Welcome", "LevelChoice", "LevelChosen", "Questioning", "Finished", "Graded"};
    QString text = QString::fromLatin1(names[int(s.screen)]);
    if (s.screen == Screen::Questioning)
        text += QStringLiteral(" %1").arg(s.question);
    if (s.level)
        text += QStringLiteral(" (%1)").arg(levelName(*s.level));
    return text;
}

// Sent to the window rather than to a widget, so Qt picks the receiver by position, as for a real
// click. windowHandle() is null until the native window exists.
void clickAt(Form1& form, QPoint windowPos)
{
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, windowPos);
}

// Aims at the control's centre; a widget lying over that point gets the click instead.
void click(Form1& form, QWidget* control)
{
    clickAt(form, control->mapTo(&form, control->rect().center()));
}

// Push buttons and radio buttons both match the first cast. A widget of any other kind gives a
// null string.
QString shownText(const QWidget* control)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(control))
        return g->title();
    return {};
}

void showForm(Form1& form)
{
    form.show();
    // On a timeout QVERIFY records the failure and returns from showForm, but the calling test
    // runs on.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}
