// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The screen flow driven by clicks: level choice, whole tests with answer
// patterns, the grade bands, the selection left from a previous test and the
// reaction to a run-time error.

#include "support/screen.h"
#include "window/appearance.h"
#include "window/form1.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

QWidget* levelOption(Form1& form, Level level) { return form.Option(1 + int(level)); }

// The key of a level as letters, e.g. "CADBADCBDA".
QString key(Level level)
{
    QString letters;
    for (int n = 1; n <= 10; ++n)
        letters += QChar('A' + int(question(level, n)->correct));
    return letters;
}

// Answers with the first `right` questions correct and the rest wrong.
QString firstRight(Level level, int right)
{
    QString answers = key(level);
    for (int i = right; i < 10; ++i)
        answers[i] = answers[i] == 'A' ? 'B' : 'A';
    return answers;
}

QString state(const Form1& form, const ScreenState& s) { return mismatches(form, s).join("; "); }

} // namespace

class TestFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpAppearance(); }
    void welcomeOnlyOkReacts();
    void levelChoice();
    void wholeTest_data();
    void wholeTest();
    void selectionLeftFromPreviousTest();
    void scoreHardOverflowStopsThePress();

private:
    // Takes a test: choose the level, "начать", then for each question select
    // its answer ('-' leaves the selection as it is) and press "ввод".
    void takeTest(Form1& form, Level level, const QString& answers);
};

void TestFlow::takeTest(Form1& form, Level level, const QString& answers)
{
    click(form, levelOption(form, level));
    QCOMPARE(state(form, {Screen::LevelChosen, level}), QString());
    click(form, form.Command(2));
    for (int n = 1; n <= 10; ++n) {
        QCOMPARE(state(form, {Screen::Questioning, level, n}), QString());
        QCOMPARE(pictureInView(form), question(level, n)->picture);
        if (answers[n - 1] != '-')
            click(form, form.Option(4 + (answers[n - 1].unicode() - 'A')));
        if (n == 5) {
            // "оценка" is shown but disabled until the tenth answer.
            click(form, form.Command(1));
            QCOMPARE(state(form, {Screen::Questioning, level, n}), QString());
        }
        click(form, form.Command(2));
    }
    QCOMPARE(state(form, {Screen::Finished, level}), QString());
    QCOMPARE(pictureInView(form), 39);
}

void TestFlow::welcomeOnlyOkReacts()
{
    Form1 form;
    showForm(form);
    QCOMPARE(state(form, {Screen::Welcome}), QString());
    QCOMPARE(pictureInView(form), 1);
    // Every control's place, the hidden buttons' and the picture square's included.
    for (QWidget* w : form.findChildren<QWidget*>())
        if (w != form.Command(3))
            click(form, w);
    clickAt(form, {40, 428});  // "оценка", hidden
    clickAt(form, {290, 428}); // "начать", hidden
    QCOMPARE(state(form, {Screen::Welcome}), QString());
    click(form, form.Command(3));
    QCOMPARE(state(form, {Screen::LevelChoice}), QString());
}

void TestFlow::levelChoice()
{
    Form1 form;
    showForm(form);
    click(form, form.Command(3));
    // "начать" stays disabled until a level is chosen.
    click(form, form.Command(2));
    QCOMPARE(state(form, {Screen::LevelChoice}), QString());
    click(form, form.Option(2));
    QCOMPARE(state(form, {Screen::LevelChosen, Level::Medium}), QString());
    QCOMPARE(pictureInView(form), 3);
    click(form, form.Option(1));
    click(form, form.Option(3));
    QCOMPARE(state(form, {Screen::LevelChosen, Level::Hard}), QString());
    QCOMPARE(pictureInView(form), 4);
    // The answer area stays locked until "начать".
    click(form, form.Option(4));
    QVERIFY(!form.Option(4)->isChecked());
}

void TestFlow::wholeTest_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("colours");
    QTest::addColumn<int>("grade");

    for (Level level : kLevels) {
        const int top = 3 + int(level);
        QTest::addRow("%s all right", qPrintable(levelName(level))) << level << key(level) << "GGGGGGGGGG" << top;
        QTest::addRow("%s none selected", qPrintable(levelName(level))) << level << "----------" << "RRRRRRRRRR" << 2;
    }
    QTest::newRow("Simple A held") << Level::Simple << "A---------" << "RGRRGRRRRG" << 2;
    QTest::newRow("Hard D held") << Level::Hard << "D---------" << "GRRRRRGRRR" << 2;

    // The band edges of every level.
    const struct {
        Level level;
        int right, grade;
    } edges[] = {{Level::Simple, 7, 2}, {Level::Simple, 8, 3},  {Level::Simple, 9, 3}, {Level::Medium, 4, 2},
                 {Level::Medium, 5, 3}, {Level::Medium, 7, 3},  {Level::Medium, 8, 4}, {Level::Hard, 3, 2},
                 {Level::Hard, 4, 3},   {Level::Hard, 6, 3},    {Level::Hard, 7, 4},   {Level::Hard, 8, 4},
                 {Level::Hard, 9, 5}};
    for (const auto& e : edges)
        QTest::addRow("%s %d right", qPrintable(levelName(e.level)), e.right)
            << e.level << firstRight(e.level, e.right)
            << QString(e.right, 'G') + QString(10 - e.right, 'R') << e.grade;
}

void TestFlow::wholeTest()
{
    QFETCH(Level, level);
    QFETCH(QString, answers);
    QFETCH(QString, colours);
    QFETCH(int, grade);

    Form1 form;
    showForm(form);
    click(form, form.Command(3));
    takeTest(form, level, answers);
    QCOMPARE(numberColours(form), colours);
    const int right = int(colours.count('G'));
    QCOMPARE(int(form.score(level)), right);

    click(form, form.Command(1));
    QCOMPARE(state(form, {Screen::Graded, level}), QString());
    QCOMPARE(pictureInView(form), 33 + grade);
    QCOMPARE(numberColours(form), QString("NNNNNNNNNN"));
    QCOMPARE(int(form.score(level)), right); // kept until "Ok"

    click(form, form.Command(3));
    QCOMPARE(state(form, {Screen::LevelChoice, level}), QString());
    QCOMPARE(pictureInView(form), 1);
}

// The program never clears the answer selection: what is left selected from
// one test is not judged at the first press, but is the answer to question 1
// if the pupil does not change it.
void TestFlow::selectionLeftFromPreviousTest()
{
    Form1 form;
    showForm(form);
    click(form, form.Command(3));
    takeTest(form, Level::Simple, "---------C");
    click(form, form.Command(1));
    click(form, form.Command(3));
    QVERIFY(form.Option(6)->isChecked());

    // The level of the previous test is still selected; choosing it again
    // starts a test of it.
    click(form, form.Option(1));
    QCOMPARE(state(form, {Screen::LevelChosen, Level::Simple}), QString());
    click(form, form.Command(2));
    QCOMPARE(numberColours(form), QString("NNNNNNNNNN"));
    QCOMPARE(int(form.scoreSimple), 0);
    click(form, form.Command(2));
    QCOMPARE(numberColours(form), QString("GNNNNNNNNN")); // C is the key of question 1
    QCOMPARE(int(form.scoreSimple), 1);
}

// An overflow of scoreHard stops the press where it is: the number label is
// already green, the point is not added, and the error is reported while the
// program carries on.
void TestFlow::scoreHardOverflowStopsThePress()
{
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtCriticalMsg)
            messages << m;
    });

    Form1 form;
    showForm(form);
    click(form, form.Command(3));
    click(form, form.Option(3));
    click(form, form.Command(2));
    click(form, form.Option(7)); // D, the key of hard question 1
    form.scoreHard = 32767;
    click(form, form.Command(2));
    qInstallMessageHandler(previous);

    QCOMPARE(messages, QStringList({"emtest: run-time error in Command2_Click: Overflow"}));
    QCOMPARE(int(form.scoreHard), 32767);
    QCOMPARE(numberColours(form), QString("GNNNNNNNNN"));
    QCOMPARE(int(form.counterHard), 2);
    QCOMPARE(form.Label(1)->text(), QString::fromUtf16(question(Level::Hard, 2)->text.data(),
                                                          qsizetype(question(Level::Hard, 2)->text.size())));

    // The window goes on working: a wrong answer is judged as usual.
    click(form, form.Option(4));
    click(form, form.Command(2));
    QCOMPARE(numberColours(form), QString("GRNNNNNNNN"));
    QCOMPARE(int(form.counterHard), 3);
}

QTEST_MAIN(TestFlow)
#include "test_flow.moc"
