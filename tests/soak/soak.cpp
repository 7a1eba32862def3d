// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// Random clicks, keys and resizing over the real window, checked after every
// event against the screen states and what each event may change.
//
//   soak                                  the suite: fixed seeds, bounded
//   soak --seed N --events M [--overflow] [--shrink-seconds S]
//                                         one long run; prints events/s
//
// EMTEST_SOAK_SEED changes the suite's seeds, EMTEST_SOAK_EVENTS the length of
// its main run (the sanitizer build runs a shorter one).

#include "soak_engine.h"

#include "window/appearance.h"
#include "window/form1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <cstdio>

using namespace soak;

namespace {

Options suiteOptions(quint64 seed, int events)
{
    Options options;
    bool ok = false;
    const quint64 envSeed = qEnvironmentVariable("EMTEST_SOAK_SEED").toULongLong(&ok);
    options.seed = ok ? envSeed : seed;
    options.events = events;
    return options;
}

void paint(QLabel* label, QRgb colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(colour));
    label->setPalette(palette);
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpAppearance(); }
    void randomInput();
    void overflowStopsThePressAndTheWindowGoesOn();
    void plantedFaultIsCaughtAndShrunk_data();
    void plantedFaultIsCaughtAndShrunk();
};

void TestSoak::randomInput()
{
    bool ok = false;
    const int events = qEnvironmentVariableIntValue("EMTEST_SOAK_EVENTS", &ok);
    const Options options = suiteOptions(20261213, ok ? events : 10000);
    const Result result = run(options);
    const QString text = report(options, result);
    qInfo("%s", qPrintable(text));
    QVERIFY2(result.passed, qPrintable(text));
    // The run went deep: every screen state, and a graded test of every level.
    for (const char* screen : {"Welcome", "LevelChoice", "LevelChosen", "Questioning", "Finished", "Graded"})
        QVERIFY2(result.visits.value(screen) > 0, screen);
    for (int level = 0; level < 3; ++level)
        QVERIFY2(result.graded[level] > 0, qPrintable(levelName(Level(level))));
}

// A right answer in a hard test with scoreHard at 32767: the press stops on
// the overflow after the label turned green and the question moved on, the
// score keeps its value, the error is reported once, and random input goes on
// over the window. The model checks each of these on every forced press.
void TestSoak::overflowStopsThePressAndTheWindowGoesOn()
{
    Options options = suiteOptions(7, 3000);
    options.forceOverflow = true;
    const Result result = run(options);
    const QString text = report(options, result);
    qInfo("%s", qPrintable(text));
    QVERIFY2(result.passed, qPrintable(text));
    QVERIFY2(result.overflows > 0, "no press met the overflow");
    QVERIFY2(result.graded[int(Level::Hard)] > 0, "no hard test was graded");
    QCOMPARE(result.sent, options.events);
}

// The checks and the shrinking themselves: a fault planted in the window is
// reported, and the run shrinks to a few events that still show it.
void TestSoak::plantedFaultIsCaughtAndShrunk_data()
{
    QTest::addColumn<QString>("check");

    // A counter of another level wakes up at medium question 3.
    QTest::newRow("counters") << "state";
    // Tab while "простой" is chosen switches the level without a click.
    QTest::newRow("model") << "model";
    // Question 1 judged again, right to wrong, at question 3, the score
    // following: a state that still adds up, but a label coloured twice.
    QTest::newRow("colour") << "colour once";
    // Another window takes the focus at medium question 2, as another
    // program's would: the next key would test nothing.
    QTest::newRow("focus elsewhere") << "window";
}

void TestSoak::plantedFaultIsCaughtAndShrunk()
{
    QFETCH(QString, check);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    // A fixed seed: how short the shrunk sequence comes out depends on it.
    Options options;
    options.seed = 11;
    options.events = 3000;
    options.shrinkSeconds = std::nullopt; // until no single event can go
    QWindow elsewhere;
    if (name == "counters")
        options.fault = [](Form1& form, const Event&) {
            if (form.counterMedium == 3)
                form.counterSimple = 1;
        };
    else if (name == "model")
        options.fault = [](Form1& form, const Event& e) {
            if (e.kind == Kind::Key && e.key == Qt::Key_Tab && form.Option(1)->isChecked() &&
                form.Command(2)->isEnabled() && form.Frame(1)->isEnabled())
                form.Option(3)->click();
        };
    else if (name == "colour")
        options.fault = [](Form1& form, const Event&) {
            if (form.counterSimple == 3 && numberColours(form).startsWith('G')) {
                paint(form.Label(6), 0xC00000);
                --form.scoreSimple;
            }
        };
    else
        options.fault = [&elsewhere](Form1& form, const Event&) {
            if (form.counterMedium == 2 && form.isActiveWindow()) {
                elsewhere.show();
                elsewhere.requestActivate();
                QCoreApplication::processEvents();
            }
        };

    const Result result = run(options);
    const QString text = report(options, result);
    qInfo("%s", qPrintable(text));
    QVERIFY2(!result.passed, "the planted fault went unnoticed");
    QCOMPARE(result.failure.check, check);
    QVERIFY2(result.minimal, qPrintable(text));
    // Each fault needs a test started and a few presses at most.
    QVERIFY2(result.shortest.size() <= 12, qPrintable(text));

    // The sequence fails on its own, and fails no more with any event left out.
    const std::optional<Failure> again = replay(result.shortest, options.fault);
    QVERIFY(again);
    QCOMPARE(again->check, check);
    QCOMPARE(again->event, int(result.shortest.size()) - 1);
    for (int i = 0; i < result.shortest.size(); ++i) {
        QList<Event> without = result.shortest;
        without.removeAt(i);
        const std::optional<Failure> f = replay(without, options.fault);
        QVERIFY2(!f || f->check != check, qPrintable(QStringLiteral("still fails without event %1").arg(i + 1)));
    }
}

namespace {

// The long run: any seed, any length, events per second on standard output.
int longRun(int argc, char** argv)
{
    Options options;
    options.seed = 1;
    options.events = 100000;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        const QByteArray value = i + 1 < argc ? QByteArray(argv[i + 1]) : QByteArray();
        bool ok = true;
        if (arg == "--seed")
            options.seed = value.toULongLong(&ok), ++i;
        else if (arg == "--events")
            options.events = value.toInt(&ok), ++i;
        else if (arg == "--shrink-seconds")
            options.shrinkSeconds = value.toDouble(&ok), ++i;
        else if (arg == "--overflow")
            options.forceOverflow = true;
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "usage: soak [--seed N] [--events M] [--overflow] [--shrink-seconds S]\n");
            return 2;
        }
    }
    std::printf("soak: seed %llu, %d events%s\n", static_cast<unsigned long long>(options.seed), options.events,
                options.forceOverflow ? ", forced overflows" : "");
    std::fflush(stdout);
    const Result result = run(options);
    std::printf("%s\n", qPrintable(report(options, result)));
    return result.passed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless told otherwise: the long run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--seed" || arg == "--events" || arg == "--overflow" || arg == "--shrink-seconds") {
            setUpAppearance();
            return longRun(argc, argv);
        }
    }
    TestSoak test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "soak.moc"
