// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The question bank: exact texts, the key, pictures, and the lookup's range;
// and that the texts reach the labels unchanged.

#include "support/screen.h"
#include "window/appearance.h"
#include "window/form1.h"
#include "window/text.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QTest>

// Checks the question bank from two sides: directly through question(level, n), and through a
// Form1 that is clicked from level choice to answers. The direct checks treat a level's integer
// value as 0, 1 or 2, while the form picks levels with Option(1) to Option(3). The two form checks
// each call setUpAppearance and then build their own Form1, so no window state passes from one
// slot to another. The metatype declaration lets Level be a column of the data table that
// exactCharacters fetches from.
Q_DECLARE_METATYPE(Level)

class TestQuestions : public QObject {
    Q_OBJECT
private slots:
    void lookupRange();
    void invariants();
    void key();
    void exactCharacters_data();
    void exactCharacters();
    void textsReachLabelsUnchanged();
    void everyCharacterShownIsInTheBundledFaces();
};

void TestQuestions::lookupRange()
{
    // Numbers run from 1 to 10 at each level. Both ends must give a non-null result, and the
    // neighbours 0 and 11 must give null; the other slots dereference the result on the strength
    // of this.
    for (Level level : kLevels) {
        QVERIFY(question(level, 1));
        QVERIFY(question(level, 10));
        for (int n : {-1, 0, 11, 32767})
            QVERIFY(!question(level, n));
    }
}

void TestQuestions::invariants()
{
    QSet<int> pictures;
    for (Level level : kLevels)
        for (int n = 1; n <= 10; ++n) {
            const Question& q = *question(level, n);
            // Pictures are numbered straight through the levels: level value 0, question 1 gives 4
            // + 0 + 1 = 5, and level value 2, question 10 gives 4 + 20 + 10 = 34.
            QCOMPARE(q.picture, 4 + 10 * int(level) + n);
            pictures.insert(q.picture);
            QVERIFY(!q.text.empty());
            for (auto answer : q.answers)
                QVERIFY(!answer.empty());
            for (QString text : {toQString(q.text), toQString(q.answers[0]), toQString(q.answers[1]),
                                 toQString(q.answers[2]), toQString(q.answers[3])})
                QVERIFY2(!text.contains(u'ё') && !text.contains(u'Ё'), qPrintable(text));
        }
    // The set drops duplicates, so 30 entries mean three levels of ten questions with no picture
    // shared.
    QCOMPARE(pictures.size(), 30);
}

void TestQuestions::key()
{
    // One string per level, indexed by the level's integer value; the nth letter is the right
    // answer to question n.
    const QStringList expected = {"CADBADCBDA", "BADCDACBDA", "DBCABADCBA"};
    for (Level level : kLevels) {
        QString letters;
        // The stored index counts from 0, so 2 becomes 'C', the first letter of the first string.
        for (int n = 1; n <= 10; ++n)
            letters += QChar('A' + int(question(level, n)->correct));
        QCOMPARE(letters, expected[int(level)]);
    }
}

void TestQuestions::exactCharacters_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("field"); // 0 the question, 1..4 answers A..D
    QTest::addColumn<QString>("text");

    QTest::newRow("Simple 3 D leading space") << Level::Simple << 3 << 4 << QString(" соленоид");
    QTest::newRow("Simple 5 B trailing space") << Level::Simple << 5 << 2 << QString("протонами ");
    QTest::newRow("Simple 8 doubled space")
        << Level::Simple << 8 << 0 << QString("Машина, преобразующая  электрическую энергию в механическую, называется…");
    QTest::newRow("Medium 5 A trailing space") << Level::Medium << 5 << 1 << QString("антимагнетиками ");
    // The two Cyrillic letters are written as escapes because they can't be told from Latin
    // look-alikes by eye.
    QTest::newRow("Hard 2 A two trailing spaces, Cyrillic А Б")
        << Level::Hard << 2 << 1 << QStringView(u"ток направлен от \u0410 к \u0411  ").toString();
    QTest::newRow("Simple 4 three full stops")
        << Level::Simple << 4 << 0 << QString("Превращение механической энергии в электрическую происходит в...");
    QTest::newRow("Medium 1 ellipsis and full stop")
        << Level::Medium << 1 << 0 << QStringView(u"Если разделить магнит, как показано на рисунке, то получится\u2026.").toString();
    QTest::newRow("Medium 1 A Latin N S") << Level::Medium << 1 << 1 << QString("два отдельных полюса (N и S)");
    QTest::newRow("Medium 3 C apostrophes") << Level::Medium << 3 << 3 << QString("слева 'плюс' справа 'минус'");
    QTest::newRow("Hard 10 A Latin S N") << Level::Hard << 10 << 1 << QString("сверху южный (S), снизу северный (N)");
}

void TestQuestions::exactCharacters()
{
    QFETCH(Level, level);
    QFETCH(int, number);
    QFETCH(int, field);
    QFETCH(QString, text);
    const Question& q = *question(level, number);
    // Field 0 is the question itself; the answers are shifted by one, so field 4 reads answers[3],
    // answer D.
    QCOMPARE(toQString(field == 0 ? q.text : q.answers[std::size_t(field - 1)]), text);
}

// Shown unchanged: the lengths tell "…" (one character) from "..." and catch
// any trimming of spaces on the way to the labels.
void TestQuestions::textsReachLabelsUnchanged()
{
    setUpAppearance();
    Form1 form;
    showForm(form);
    click(form, form.Command(3));
    click(form, form.Option(1));
    // This press leaves the level choice and shows question 1. Each later press moves on by one
    // question, even with no answer chosen, so the checks below depend on the exact number of
    // presses.
    click(form, form.Command(2));
    QCOMPARE(form.Label(1)->text().size(), 67);
    for (int n = 2; n <= 3; ++n)
        click(form, form.Command(2));
    QCOMPARE(form.Label(5)->text(), QString(" соленоид"));
    click(form, form.Command(2));
    // Question 4 ends in three full stops, which makes 64 characters; with a single "…" it would
    // be 62.
    QCOMPARE(form.Label(1)->text().size(), 64);
    click(form, form.Command(2));
    QCOMPARE(form.Label(3)->text(), QString("протонами "));
    for (int n = 6; n <= 8; ++n)
        click(form, form.Command(2));
    QVERIFY(form.Label(1)->text().contains("преобразующая  электрическую"));
}

// The program's text is set only in its own faces, with no fallback: every
// character any control shows, at every step of a whole test at each level,
// must be in both of them.
void TestQuestions::everyCharacterShownIsInTheBundledFaces()
{
    setUpAppearance();
    QList<QRawFont> faces;
    for (const char* path : {":/fonts/PTSans-Regular.ttf", ":/fonts/PTSans-Bold.ttf"}) {
        QFile file(QString::fromLatin1(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw font is built from the file's own bytes, so the coverage check asks about this
        // face alone and not about fonts installed on the system.
        faces << QRawFont(file.readAll(), 16);
        QVERIFY(faces.last().isValid());
    }

    Form1 form;
    showForm(form);
    // Whole code points are kept, so a character outside the 16-bit range counts as one and not as
    // two surrogates.
    QSet<char32_t> shown;
    auto collect = [&] {
        for (const QWidget* w : form.findChildren<QWidget*>())
            for (char32_t c : shownText(w).toUcs4())
                shown.insert(c);
    };
    collect();
    for (int level = 1; level <= 3; ++level) {
        click(form, form.Command(3));
        click(form, form.Option(level));
        // Press 1 brings up question 1, press 10 question 10, and press 11 goes past the last
        // question; the text is collected after each.
        for (int press = 1; press <= 11; ++press) {
            click(form, form.Option(4));
            click(form, form.Command(2));
            collect();
        }
        click(form, form.Command(1));
        collect();
    }

    // Every question and answer was on screen...
    for (Level level : kLevels)
        for (int n = 1; n <= kQuestionsPerLevel; ++n) {
            // Guards the coverage check below, which would pass trivially if the walk through the
            // form had collected too little.
            const Question& q = *question(level, n);
            for (auto text : {q.text, q.answers[0], q.answers[1], q.answers[2], q.answers[3]})
                for (char32_t c : toQString(text).toUcs4())
                    QVERIFY(shown.contains(c));
        }
    // ...and every character shown can be drawn.
    for (char32_t c : std::as_const(shown))
        for (const QRawFont& face : faces)
            QVERIFY2(face.supportsCharacter(c), qPrintable(QString("U+%1 missing from %2")
                                                               .arg(uint(c), 4, 16, QLatin1Char('0'))
                                                               .arg(face.styleName())));
}

QTEST_MAIN(TestQuestions)
#include "test_questions.moc"
