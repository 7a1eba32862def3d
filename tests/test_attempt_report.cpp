// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// What the web page is told of a test (src/flow/attempt_report.h), from the
// real window driven by clicks: the events, the answers as given and judged,
// the grade in view, and the JSON the page reads.

#include "support/screen.h"
#include "flow/attempt_report.h"
#include "window/appearance.h"
#include "window/form1.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The level options' captions, as the pupil reads them: written out here,
// not read from the layout table, so that the page is checked against the
// words on the screen rather than against the window's own copy.
QString caption(Level level)
{
    return QStringList{QStringLiteral("простой"), QStringLiteral("средний"), QStringLiteral("сложный")}[int(level)];
}

QString key(Level level)
{
    QString letters;
    for (int n = 1; n <= 10; ++n)
        letters += QChar('A' + int(question(level, n)->correct));
    return letters;
}

// A window that records what it tells.
struct Watched {
    Form1 form;
    QList<TestEvent> events;
    Watched()
    {
        watchTests(form, [this](const TestEvent& e) { events.append(e); });
        showForm(form);
        click(form, form.Command(3));
    }

    // Chooses the level, "начать", then each answer ('-' leaves the
    // selection as it is) and "ввод"; leaves the window in Finished.
    void takeTest(Level level, const QString& answers)
    {
        click(form, form.Option(1 + int(level)));
        click(form, form.Command(2));
        for (int n = 1; n <= 10; ++n) {
            if (answers[n - 1] != '-')
                click(form, form.Option(4 + (answers[n - 1].unicode() - 'A')));
            click(form, form.Command(2));
        }
    }

    void grade()
    {
        click(form, form.Command(1));
        click(form, form.Command(3));
    }
};

// The letters the pupil's answers stand at: '-' keeps the one before.
QString given(const QString& answers, QChar before = QChar())
{
    QString out;
    QChar held = before;
    for (QChar c : answers) {
        if (c != '-')
            held = c;
        out += held.isNull() ? QChar('-') : held;
    }
    return out;
}

} // namespace

class TestAttemptReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpAppearance(); }
    void wholeTest_data();
    void wholeTest();
    void nothingButTheStartBeforeTheGrade();
    void testsOneAfterAnother();
    void json();
};

void TestAttemptReport::wholeTest_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("grade");

    auto wrong = [](QString answers, const QList<int>& at) {
        for (int i : at)
            answers[i] = answers[i] == 'A' ? 'B' : 'A';
        return answers;
    };
    QTest::newRow("simple all right") << Level::Simple << key(Level::Simple) << 10 << 3;
    QTest::newRow("simple 7 right") << Level::Simple << wrong(key(Level::Simple), {0, 4, 9}) << 7 << 2;
    QTest::newRow("medium 5 right") << Level::Medium << wrong(key(Level::Medium), {1, 3, 5, 7, 9}) << 5 << 3;
    QTest::newRow("medium 8 right") << Level::Medium << wrong(key(Level::Medium), {2, 6}) << 8 << 4;
    QTest::newRow("hard 9 right") << Level::Hard << wrong(key(Level::Hard), {5}) << 9 << 5;
    QTest::newRow("hard 6 right") << Level::Hard << wrong(key(Level::Hard), {0, 1, 2, 3}) << 6 << 3;
    // Nothing selected at all: every answer empty and wrong.
    QTest::newRow("hard none selected") << Level::Hard << "----------" << 0 << 2;
}

void TestAttemptReport::wholeTest()
{
    QFETCH(Level, level);
    QFETCH(QString, answers);
    QFETCH(int, right);
    QFETCH(int, grade);

    Watched w;
    w.takeTest(level, answers);
    QCOMPARE(numberColours(w.form).count('G'), right); // the window agrees
    w.grade();
    QCOMPARE(pictureInView(w.form), 1);

    QCOMPARE(w.events.size(), 2);
    const TestEvent& started = w.events[0];
    QCOMPARE(started.kind, TestEvent::Kind::Started);
    QCOMPARE(started.level, level);
    QCOMPARE(started.levelCaption, caption(level));

    const TestEvent& graded = w.events[1];
    QCOMPARE(graded.kind, TestEvent::Kind::Graded);
    QCOMPARE(graded.level, level);
    QCOMPARE(graded.right, right);
    QCOMPARE(graded.grade, grade);
    QCOMPARE(graded.answers.size(), 10);
    const QString letters = given(answers);
    for (int n = 1; n <= 10; ++n) {
        const GivenAnswer& a = graded.answers[n - 1];
        const Question& q = *question(level, n);
        QCOMPARE(a.number, n);
        if (letters[n - 1] == '-')
            QVERIFY(!a.given);
        else
            QCOMPARE(QChar('A' + int(a.given.value())), letters[n - 1]);
        QCOMPARE(a.correct, q.correct);
        QCOMPARE(a.right, a.given == q.correct);
        QCOMPARE(a.question, QString::fromStdU16String(std::u16string(q.text)));
    }
}

// Choosing levels and answering say nothing; only "начать" and "оценка" do.
void TestAttemptReport::nothingButTheStartBeforeTheGrade()
{
    Watched w;
    click(w.form, w.form.Option(2));
    click(w.form, w.form.Option(1));
    QVERIFY(w.events.isEmpty());
    click(w.form, w.form.Command(2));
    QCOMPARE(w.events.size(), 1);
    for (int n = 1; n <= 10; ++n) {
        click(w.form, w.form.Option(4 + n % 4));
        click(w.form, w.form.Command(2));
    }
    QCOMPARE(w.events.size(), 1);
    click(w.form, w.form.Command(1));
    QCOMPARE(w.events.size(), 2);
    QCOMPARE(w.events[1].kind, TestEvent::Kind::Graded);
}

// A second test in the same window: its own start, its own ten answers, and
// the selection left from the test before is its first answer where the
// pupil keeps it, as the window judges it.
void TestAttemptReport::testsOneAfterAnother()
{
    Watched w;
    w.takeTest(Level::Medium, key(Level::Medium));
    w.grade();
    const QChar left = key(Level::Medium).back();
    w.takeTest(Level::Simple, "-" + key(Level::Simple).mid(1));
    const int right = int(numberColours(w.form).count('G'));
    w.grade();

    QCOMPARE(w.events.size(), 4);
    QCOMPARE(w.events[2].kind, TestEvent::Kind::Started);
    QCOMPARE(w.events[2].level, Level::Simple);
    const TestEvent& second = w.events[3];
    QCOMPARE(second.level, Level::Simple);
    QCOMPARE(second.answers.size(), 10);
    QCOMPARE(QChar('A' + int(second.answers[0].given.value())), left);
    QCOMPARE(second.answers[0].right, left == key(Level::Simple)[0]);
    QCOMPARE(second.right, right);
    QCOMPARE(w.events[1].right, 10);
    QCOMPARE(w.events[1].grade, 4);
}

void TestAttemptReport::json()
{
    Watched w;
    w.takeTest(Level::Hard, "-" + key(Level::Hard).mid(1));
    w.grade();
    const QJsonObject started = QJsonDocument::fromJson(eventJson(w.events[0])).object();
    QCOMPARE(started, (QJsonObject{{"event", "started"}, {"level", "hard"}, {"levelCaption", caption(Level::Hard)}}));

    const QJsonObject graded = QJsonDocument::fromJson(eventJson(w.events[1])).object();
    QCOMPARE(graded.value("event").toString(), QString("graded"));
    QCOMPARE(graded.value("level").toString(), QString("hard"));
    QCOMPARE(graded.value("grade").toInt(), 5);
    QCOMPARE(graded.value("right").toInt(), 9);
    QCOMPARE(graded.value("questions").toInt(), 10);
    const QJsonArray answers = graded.value("answers").toArray();
    QCOMPARE(answers.size(), 10);
    const Question& first = *question(Level::Hard, 1);
    QCOMPARE(answers[0].toObject(),
             (QJsonObject{{"number", 1}, {"given", ""}, {"correct", QString(QChar('A' + int(first.correct)))},
                          {"right", false}, {"question", QString::fromStdU16String(std::u16string(first.text))}}));
    QCOMPARE(answers[9].toObject().value("given").toString(), key(Level::Hard).mid(9, 1));
    QCOMPARE(answers[9].toObject().value("right").toBool(), true);
}

QTEST_MAIN(TestAttemptReport)
#include "test_attempt_report.moc"
