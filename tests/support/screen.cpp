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

struct Checker {
    const Form1& form;
    QStringList problems;

    void expect(bool ok, const QString& what)
    {
        if (!ok)
            problems << what;
    }
    void shown(const QWidget* w, bool visible)
    {
        expect(w->isHidden() != visible, w->objectName() + (visible ? " should be shown" : " should be hidden"));
    }
    void enabled(const QWidget* w, bool on)
    {
        expect(w->isEnabled() == on, w->objectName() + (on ? " should be enabled" : " should be disabled"));
    }
};

QRgb background(const QLabel* label) { return label->palette().color(QPalette::Window).rgb() & 0xFFFFFF; }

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

QString numberColours(const Form1& form)
{
    QString colours;
    for (int n = 6; n <= 15; ++n) {
        const QRgb c = background(form.Label(n));
        colours += c == ColorCorrect ? 'G' : c == ColorWrong ? 'R' : c == ColorNeutral ? 'N' : '?';
    }
    return colours;
}

int pictureInView(const Form1& form)
{
    for (int n = 39; n >= 2; --n)
        if (!form.Image(n)->isHidden())
            return n;
    return 1;
}

QStringList mismatches(const Form1& constForm, const ScreenState& s)
{
    auto& form = const_cast<Form1&>(constForm);
    Checker c{form, {}};
    const Screen screen = s.screen;
    const bool testRunning = screen == Screen::Questioning || screen == Screen::Finished;
    const bool levelOpen = screen == Screen::LevelChoice || screen == Screen::LevelChosen;
    const int n = screen == Screen::Questioning ? s.question : screen == Screen::Finished ? 11 : 0;

    // Buttons.
    const bool okShown = screen == Screen::Welcome || screen == Screen::Graded;
    c.shown(form.Command(3), okShown);
    if (okShown)
        c.enabled(form.Command(3), true);
    c.shown(form.Command(2), !okShown);
    c.shown(form.Command(1), !okShown);
    if (!okShown) {
        c.expect(form.Command(2)->text() == (testRunning ? "ввод" : "начать"),
                 "Command2 caption is " + form.Command(2)->text());
        c.enabled(form.Command(2), screen == Screen::LevelChosen || screen == Screen::Questioning);
        c.enabled(form.Command(1), screen == Screen::Finished);
    }

    // Level choice.
    c.enabled(form.Frame(1), levelOpen);
    for (int o = 1; o <= 3; ++o) {
        c.enabled(form.Option(o), levelOpen);
        const bool selected = s.level && levelIndex(*s.level) == o - 1;
        c.expect(form.Option(o)->isChecked() == selected,
                 QStringLiteral("Option%1 selection should be %2").arg(o).arg(selected));
    }
    c.expect(screen != Screen::Welcome || !s.level, "no level is chosen at the welcome screen");

    // Answer area.
    for (int f = 2; f <= 3; ++f)
        c.enabled(form.Frame(f), screen == Screen::Questioning);
    for (int o = 4; o <= 7; ++o)
        c.enabled(form.Option(o), screen == Screen::Questioning);

    // Texts.
    const Question* q = screen == Screen::Questioning && s.level ? question(*s.level, n) : nullptr;
    c.expect(form.Label(1)->text() == (q ? toQString(q->text) : QString()), "Label1 text: " + form.Label(1)->text());
    for (int a = 0; a < 4; ++a)
        c.expect(form.Label(2 + a)->text() == (q ? toQString(q->answers[std::size_t(a)]) : QString()),
                 QStringLiteral("Label%1 text: ").arg(2 + a) + form.Label(2 + a)->text());

    // Number labels.
    int greens = 0;
    for (int k = 1; k <= 10; ++k) {
        const QLabel* label = form.Label(5 + k);
        c.shown(label, testRunning && k <= n);
        const QRgb colour = background(label);
        if (testRunning && k < n) {
            c.expect(colour == ColorCorrect || colour == ColorWrong, label->objectName() + " should be judged");
            greens += colour == ColorCorrect;
        } else {
            c.expect(colour == ColorNeutral, label->objectName() + " should be neutral");
        }
    }

    // Pictures.
    for (Level level : kLevels) {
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
                 QStringLiteral("counter%1 is %2").arg(name).arg(form.counter(level)));
        if (testRunning)
            c.expect(form.score(level) == (taken ? greens : 0),
                     QStringLiteral("score%1 is %2").arg(name).arg(form.score(level)));
        else if (screen != Screen::Graded)
            c.expect(form.score(level) == 0, QStringLiteral("score%1 is %2").arg(name).arg(form.score(level)));
    }

    // Grades: every level's band picture, so the one in view is the level's.
    for (int g = 35; g <= 38; ++g) {
        bool expected = false;
        if (screen == Screen::Graded)
            for (Level level : kLevels) {
                const int score = form.score(level);
                const int grade = level == Level::Simple   ? (score <= 7 ? 2 : 3)
                                  : level == Level::Medium ? (score <= 4 ? 2 : score <= 7 ? 3 : 4)
                                                           : (score <= 3 ? 2 : score <= 6 ? 3 : score <= 8 ? 4 : 5);
                expected = expected || grade == g - 33;
            }
        c.shown(form.Image(g), expected);
    }
    return c.problems;
}

std::optional<ScreenState> classify(const Form1& form)
{
    std::optional<Level> selected;
    for (Level level : kLevels)
        if (form.Option(1 + levelIndex(level))->isChecked())
            selected = level;
    std::vector<ScreenState> candidates = {{Screen::Welcome, selected}, {Screen::LevelChoice, selected},
                                           {Screen::LevelChosen, selected}, {Screen::Finished, selected},
                                           {Screen::Graded, selected}};
    for (int n = 1; n <= 10; ++n)
        candidates.push_back({Screen::Questioning, selected, n});
    for (const ScreenState& s : candidates)
        if (mismatches(form, s).isEmpty())
            return s;
    return std::nullopt;
}

void clickAt(Form1& form, QPoint windowPos)
{
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, windowPos);
}

void click(Form1& form, QWidget* control)
{
    clickAt(form, control->mapTo(&form, control->rect().center()));
}

void showForm(Form1& form)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}
