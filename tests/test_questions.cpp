// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The question bank: every text, answer, key and picture held to the tests'
// own copy (tests/data/question_bank.json, typed by hand, never generated
// from the program), the copy and the program both held to the figures the
// bank is known by (the keys, the lengths, the characters a table hides),
// the lookup's range, and that the texts reach the labels unchanged.

#include "support/screen.h"
#include "window/appearance.h"
#include "window/form1.h"
#include "window/text.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

#include <tuple>
#include <utility>

// QTest::addColumn<Level> and QFETCH carry values as metatypes. The macro specializes a Qt
// template, so it has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Level)

namespace {

// One question, as the program or the copy holds it.
struct Entry {
    QString text;
    // Index 0 is A here. fields() puts the question in front, so there the same answer sits one
    // place higher.
    QStringList answers; // A..D
    // 0 doubles as "no picture number": toInt() gives it for a missing or non-numeric value, and
    // copiedBank() refuses it.
    int picture = 0;
    // Stays a null QChar until a valid letter is stored, which is how copiedBank() notices a bad
    // key.
    QChar correct;       // 'A'..'D'
};
// Simple 1..10, Medium 1..10, Hard 1..10.
using Bank = QList<Entry>;

// Used both as the keys of the JSON file and, indexed by int(level), as row names, so the order
// has to follow the values of Level.
const char* const kLevelNames[] = {"simple", "medium", "hard"};

// Flattens the program's three tables into the one order that entry() computes its index from.
// That index holds only while kLevels runs Simple, Medium, Hard.
Bank programBank()
{
    Bank bank;
    for (Level level : kLevels)
        for (int n = 1; n <= kQuestionsPerLevel; ++n) {
            // question() counts from 1 and returns null outside its range (see lookupRange). The
            // loop stays within the range, so the pointer is dereferenced unchecked.
            const Question& q = *question(level, n);
            // The key is stored as an offset from A: 0 becomes 'A', 2 becomes 'C'.
            Entry e{toQString(q.text), {}, q.picture, QChar(u'A' + int(q.correct))};
            for (auto answer : q.answers)
                e.answers << toQString(answer);
            bank << e;
        }
    return bank;
}

// The copy, or an empty bank and one line saying what is wrong with it.
Bank copiedBank(QString* error)
{
    // EMTEST_QUESTION_BANK has to expand to a string literal, because QStringLiteral builds its
    // data at compile time.
    const QString path = QStringLiteral(EMTEST_QUESTION_BANK);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return {};
    }
    QJsonParseError parse;
    // On a syntax error fromJson() returns a null document, and object() of that is simply empty,
    // so this line may run before the error is looked at. Without the check below, broken JSON
    // would be reported as a level with 0 questions.
    const QJsonObject levels = QJsonDocument::fromJson(file.readAll(), &parse).object();
    if (parse.error != QJsonParseError::NoError) {
        *error = path + QStringLiteral(": at %1: ").arg(parse.offset) + parse.errorString();
        return {};
    }
    Bank bank;
    // The order comes from kLevelNames and not from the file: QJsonObject keeps its keys sorted,
    // which would put hard first.
    for (const char* level : kLevelNames) {
        // A missing level, or one that is not an array, turns into an empty array and is caught by
        // the size check.
        const QJsonArray questions = levels.value(QLatin1String(level)).toArray();
        if (questions.size() != kQuestionsPerLevel) {
            *error = path + ": " + level + QStringLiteral(" has %1 questions, not 10").arg(questions.size());
            return {};
        }
        for (int n = 1; n <= kQuestionsPerLevel; ++n) {
            const QJsonObject q = questions[n - 1].toObject();
            // Missing or wrongly typed members become an empty string or 0 here instead of
            // failing, and the joint check below rejects them. The key starts out null and is
            // filled in separately.
            Entry e{q.value("text").toString(), {}, q.value("picture").toInt(), {}};
            for (const QJsonValue& answer : q.value("answers").toArray())
                e.answers << answer.toString();
            const QString correct = q.value("correct").toString();
            // The size has to be tested as well, since contains() looks for a substring: "" and
            // "AB" are both found in "ABCD".
            if (correct.size() == 1 && QStringLiteral("ABCD").contains(correct))
                e.correct = correct[0];
            // QString() compares equal to an empty string, so contains(QString()) finds an answer
            // left blank as well as one that was not a string in the JSON.
            if (e.text.isEmpty() || e.answers.size() != 4 || e.answers.contains(QString()) || e.picture == 0
                || e.correct.isNull()) {
                *error = path + ": " + level + QStringLiteral(" %1: not a text, four answers, a picture and A-D").arg(n);
                return {};
            }
            bank << e;
        }
    }
    return bank;
}

// Filled once by initTestCase(), before any data function or test reads it, and left unchanged
// after that. Until then it is empty and entry() must not be asked for "copy".
Bank theCopy;

// Any source other than "copy" means the program. The reference points into one of two banks that
// live to the end of the run, so callers may keep it.
const Entry& entry(const QString& source, Level level, int number)
{
    // Built on the first call and then shared by all rows, so the program's tables are converted
    // only once.
    static const Bank program = programBank();
    // Hard 2 is at 10 * 2 + 2 - 1 = 21. There is no range check: number has to be 1..10.
    return (source == "copy" ? theCopy : program)[10 * int(level) + number - 1];
}

// The question at 0, answers A..D at 1..4.
QStringList fields(const Entry& e)
{
    return QStringList{e.text} + e.answers;
}

// Each figure the bank is known by holds for the copy, which guards its
// typing, and for the program.
void sourceRows()
{
    // Called from the _data functions of the tests that look at one bank at a time. Such a test
    // runs twice, and the row name in a failure tells whether the copy or the program is off.
    QTest::addColumn<QString>("source");
    QTest::newRow("copy") << QString("copy");
    QTest::newRow("program") << QString("program");
}

} // namespace

// Qt Test calls the private slots in the order they are declared, initTestCase() before the rest.
// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row.
class TestQuestions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsTheCopy_data();
    void sameAsTheCopy();
    void lookupRange();
    void key_data();
    void key();
    void pictures_data();
    void pictures();
    void lengths_data();
    void lengths();
    void exactCharacters_data();
    void exactCharacters();
    void spacesOnlyWhereListed_data();
    void spacesOnlyWhereListed();
    void endings_data();
    void endings();
    void poleLettersAreLatin_data();
    void poleLettersAreLatin();
    void everyTextNonEmptyAndWithoutYo_data();
    void everyTextNonEmptyAndWithoutYo();
    void textsReachLabelsUnchanged();
    void everyCharacterShownIsInTheBundledFaces();
};

void TestQuestions::initTestCase()
{
    QString error;
    theCopy = copiedBank(&error);
    // A failure in initTestCase() makes Qt Test skip the remaining tests, so none of them indexes
    // an empty copy.
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// One row per question, 30 in all, named like "hard 2", so a difference is reported for its
// question and the other rows still run.
void TestQuestions::sameAsTheCopy_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<int>("number");
    for (Level level : kLevels)
        for (int n = 1; n <= kQuestionsPerLevel; ++n)
            QTest::addRow("%s %d", kLevelNames[int(level)], n) << level << n;
}

// Character for character.
void TestQuestions::sameAsTheCopy()
{
    QFETCH(Level, level);
    QFETCH(int, number);
    const Entry program = entry("program", level, number);
    const Entry copy = entry("copy", level, number);
    // For string lists QCOMPARE reports the first index that differs: 0 is the question, 1..4 are
    // answers A..D.
    QCOMPARE(fields(program), fields(copy));
    QCOMPARE(program.picture, copy.picture);
    QCOMPARE(program.correct, copy.correct);
}

void TestQuestions::lookupRange()
{
    for (Level level : kLevels) {
        QVERIFY(question(level, 1));
        QVERIFY(question(level, 10));
        // 0 and 11 lie just outside the valid 1..10. The other two make sure that a negative or a
        // far too large number also gives null instead of reading past the table.
        for (int n : {-1, 0, 11, 32767})
            QVERIFY(!question(level, n));
    }
}

void TestQuestions::key_data()
{
    sourceRows();
}

void TestQuestions::key()
{
    QFETCH(QString, source);
    // One string per level, with question n at position n - 1: Simple 1 is C, Simple 10 is A.
    // Gathering the letters before comparing shows the whole row of a level when one is wrong.
    const QStringList expected = {"CADBADCBDA", "BADCDACBDA", "DBCABADCBA"};
    for (Level level : kLevels) {
        QString letters;
        for (int n = 1; n <= kQuestionsPerLevel; ++n)
            letters += entry(source, level, n).correct;
        QCOMPARE(letters, expected[int(level)]);
    }
}

void TestQuestions::pictures_data()
{
    sourceRows();
}

void TestQuestions::pictures()
{
    QFETCH(QString, source);
    QSet<int> pictures;
    for (Level level : kLevels)
        for (int n = 1; n <= kQuestionsPerLevel; ++n) {
            // The numbers run on through the levels: Simple 1 has 4 + 0 + 1 = 5, Hard 10 has 4 +
            // 20 + 10 = 34.
            QCOMPARE(entry(source, level, n).picture, 4 + 10 * int(level) + n);
            pictures.insert(entry(source, level, n).picture);
        }
    // A set drops duplicates, so 30 entries mean that no two questions share a picture.
    QCOMPARE(pictures.size(), 30);
}

void TestQuestions::lengths_data()
{
    sourceRows();
}

// "…" is one character, "..." three.
void TestQuestions::lengths()
{
    QFETCH(QString, source);
    // This text ends in three full stops. With the one-character ellipsis it would be 62 long.
    QCOMPARE(entry(source, Level::Simple, 4).text.size(), 64);
    QCOMPARE(entry(source, Level::Simple, 1).text.size(), 67);
    // The last two of the 62 characters are "…" and the full stop after it.
    QCOMPARE(entry(source, Level::Medium, 1).text.size(), 62);
}

void TestQuestions::exactCharacters_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<Level>("level");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("field"); // 0 the question, 1..4 answers A..D
    QTest::addColumn<QString>("text");

    const struct {
        const char* name;
        Level level;
        int number;
        int field;
        QString text;
    } rows[] = {
        {"Simple 3 D leading space", Level::Simple, 3, 4, " соленоид"},
        {"Simple 5 B trailing space", Level::Simple, 5, 2, "протонами "},
        {"Simple 8 doubled space", Level::Simple, 8, 0,
         QStringView(u"Машина, преобразующая  электрическую энергию в механическую, называется\u2026").toString()},
        {"Medium 5 A trailing space", Level::Medium, 5, 1, "антимагнетиками "},
        {"Hard 2 A two trailing spaces, Cyrillic А Б", Level::Hard, 2, 1,
         QStringView(u"ток направлен от \u0410 к \u0411  ").toString()},
        {"Hard 2 B Cyrillic Б А", Level::Hard, 2, 2, QStringView(u"ток направлен от \u0411 к \u0410").toString()},
        {"Simple 4 three full stops", Level::Simple, 4, 0,
         "Превращение механической энергии в электрическую происходит в..."},
        {"Medium 1 ellipsis and full stop", Level::Medium, 1, 0,
         QStringView(u"Если разделить магнит, как показано на рисунке, то получится\u2026.").toString()},
        {"Medium 1 A Latin N S", Level::Medium, 1, 1, "два отдельных полюса (N и S)"},
        {"Medium 3 C apostrophes", Level::Medium, 3, 3, "слева 'плюс' справа 'минус'"},
        {"Medium 3 D apostrophes", Level::Medium, 3, 4, "слева 'минус' справа 'плюс'"},
        {"Hard 10 A Latin S N", Level::Hard, 10, 1, "сверху южный (S), снизу северный (N)"},
    };
    // Twelve rows for each of the two sources, named like "copy: Simple 3 D leading space". Both
    // loops use the same expected text.
    for (const char* source : {"copy", "program"})
        for (const auto& row : rows)
            QTest::addRow("%s: %s", source, row.name) << QString(source) << row.level << row.number << row.field
                                                      << row.text;
}

void TestQuestions::exactCharacters()
{
    QFETCH(QString, source);
    QFETCH(Level, level);
    QFETCH(int, number);
    QFETCH(int, field);
    QFETCH(QString, text);
    // fields() returns a temporary list that lasts until this comparison is done. To use an
    // element for longer, keep the list, as spacesOnlyWhereListed() does.
    QCOMPARE(fields(entry(source, level, number))[field], text);
}

void TestQuestions::spacesOnlyWhereListed_data()
{
    sourceRows();
}

// Five texts begin, end or are broken by spaces a table does not show
// (exactCharacters has them whole); no other text has any.
void TestQuestions::spacesOnlyWhereListed()
{
    QFETCH(QString, source);
    // Level, question number and field, the field counted as in fields(): {Simple, 3, 4} is answer
    // D of Simple 3. A new entry here wants a matching row in exactCharacters_data(), which holds
    // the full text.
    const QList<std::tuple<Level, int, int>> listed = {{Level::Simple, 3, 4}, {Level::Simple, 5, 2},
                                                       {Level::Simple, 8, 0}, {Level::Medium, 5, 1},
                                                       {Level::Hard, 2, 1}};
    for (Level level : kLevels)
        for (int n = 1; n <= kQuestionsPerLevel; ++n) {
            const QStringList texts = fields(entry(source, level, n));
            for (int field = 0; field < 5; ++field) {
                const QString& t = texts[field];
                const bool odd = t.startsWith(' ') || t.endsWith(' ') || t.contains("  ");
                // Comparing the two booleans checks both directions: an unlisted text with odd
                // spaces fails, and so does a listed one that has lost them. The quotes in the
                // message make spaces at the ends visible.
                QVERIFY2(odd == listed.contains({level, n, field}), qPrintable('"' + t + '"'));
            }
        }
}

void TestQuestions::endings_data()
{
    sourceRows();
}

// The one-character "…" ends ten questions; Simple 4 ends in "...", Medium 1
// in "…."; every other question ends in "?", "." or a letter.
void TestQuestions::endings()
{
    QFETCH(QString, source);
    // Simple 4 and Medium 1 are left out on purpose, because their endings have branches of their
    // own below.
    const QList<std::pair<Level, int>> ellipsis = {
        {Level::Simple, 1}, {Level::Simple, 2}, {Level::Simple, 5}, {Level::Simple, 7}, {Level::Simple, 8},
        {Level::Simple, 9}, {Level::Medium, 5}, {Level::Medium, 6}, {Level::Hard, 5},   {Level::Hard, 8}};
    for (Level level : kLevels)
        for (int n = 1; n <= kQuestionsPerLevel; ++n) {
            const QString& text = entry(source, level, n).text;
            const QString where = '"' + text + '"';
            if (ellipsis.contains({level, n})) {
                // The count makes sure that the ellipsis at the end is the only one in the text.
                QVERIFY2(text.endsWith(u'\u2026') && text.count(u'\u2026') == 1,
                         qPrintable(where));
            } else if (level == Level::Simple && n == 4) {
                QVERIFY2(text.endsWith("...") && !text.contains(u'\u2026'), qPrintable(where));
            } else if (level == Level::Medium && n == 1) {
                QVERIFY2(text.endsWith(QStringView(u"\u2026.")) && text.count(u'\u2026') == 1, qPrintable(where));
            } else {
                // Looking for ".." also finds three dots, while a single full stop at the end
                // passes. back() needs a text that is not empty.
                QVERIFY2(!text.contains(u'\u2026') && !text.contains("..")
                             && (text.endsWith('?') || text.endsWith('.') || text.back().isLetter()),
                         qPrintable(where));
            }
        }
}

void TestQuestions::poleLettersAreLatin_data()
{
    sourceRows();
}

// Poles are named with the Latin capitals N and S, never the Cyrillic Н or С.
void TestQuestions::poleLettersAreLatin()
{
    QFETCH(QString, source);
    // Nine answers are checked: A of Medium 1 and all four of both Hard 1 and Hard 10.
    QStringList answers = {entry(source, Level::Medium, 1).answers[0]};
    answers += entry(source, Level::Hard, 1).answers;
    answers += entry(source, Level::Hard, 10).answers;
    // Splits at runs of anything that is not a letter in any script, so brackets and commas fall
    // away: "(N и S)" gives N, и and S.
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    for (const QString& answer : answers) {
        QStringList poles;
        // A pole is a word of one capital letter. The conjunction "и" is also one letter long but
        // lower case, so it is passed over. A Cyrillic Н or С would be collected and then fail
        // below.
        for (const QString& word : answer.split(nonLetters, Qt::SkipEmptyParts))
            if (word.size() == 1 && word[0].isUpper())
                poles << word;
        // Without this, an answer in which no pole was found would pass, since the loop below
        // would have nothing to check.
        QVERIFY2(!poles.isEmpty(), qPrintable(answer));
        for (const QString& pole : poles)
            QVERIFY2(pole == "N" || pole == "S", qPrintable(answer));
    }
}

void TestQuestions::everyTextNonEmptyAndWithoutYo_data()
{
    sourceRows();
}

// The bank writes е where ё is spoken ("изображен", "упадет", "щетки").
void TestQuestions::everyTextNonEmptyAndWithoutYo()
{
    QFETCH(QString, source);
    for (Level level : kLevels)
        for (int n = 1; n <= kQuestionsPerLevel; ++n)
            for (const QString& text : fields(entry(source, level, n))) {
                QVERIFY(!text.isEmpty());
                // Both cases are searched for because contains() is case-sensitive by default.
                QVERIFY2(!text.contains(u'ё') && !text.contains(u'Ё'), qPrintable(text));
            }
}

// Shown unchanged: the lengths tell "…" (one character) from "..." and catch
// any trimming of spaces on the way to the labels.
void TestQuestions::textsReachLabelsUnchanged()
{
    setUpAppearance();
    Form1 form;
    showForm(form);
    // These clicks choose the first level and bring up Simple 1, whose length of 67 is the one
    // lengths() expects. From there each click on Command(2) moves on by one question.
    click(form, form.Command(3));
    click(form, form.Option(1));
    click(form, form.Command(2));
    QCOMPARE(form.Label(1)->text().size(), 67);
    for (int n = 2; n <= 3; ++n)
        click(form, form.Command(2));
    // Question 3 is showing. Label 1 holds the question and labels 2..5 the answers, so answer D
    // is in label 5 and, further down, answer B in label 3.
    QCOMPARE(form.Label(5)->text(), QString(" соленоид"));
    click(form, form.Command(2));
    QCOMPARE(form.Label(1)->text().size(), 64);
    click(form, form.Command(2));
    QCOMPARE(form.Label(3)->text(), QString("протонами "));
    // Question 5 is on screen, and three more clicks lead to question 8, the one with the doubled
    // space.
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
        // A QRawFont is one physical font, here read straight from the file's bytes, so
        // supportsCharacter() answers for that file alone and not for a system font that might
        // step in. The size of 16 has no bearing on that answer.
        faces << QRawFont(file.readAll(), 16);
        QVERIFY(faces.last().isValid());
    }

    Form1 form;
    showForm(form);
    // Holds whole code points and not UTF-16 units, so a character outside the BMP counts as one
    // and not as two surrogates.
    QSet<char32_t> shown;
    // Adds the text of every widget below the form, at any depth, to the set. It has to run after
    // each step, because the next click replaces what the labels show.
    auto collect = [&] {
        for (const QWidget* w : form.findChildren<QWidget*>())
            for (char32_t c : shownText(w).toUcs4())
                shown.insert(c);
    };
    collect();
    for (int level = 1; level <= 3; ++level) {
        click(form, form.Command(3));
        click(form, form.Option(level));
        // The first press brings up question 1 and the tenth question 10, so the eleventh goes
        // past the last question and its screen is collected too.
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
            // Guards the walk above: if the clicks stopped reaching the questions, the set would
            // hold few characters and the font check would pass without proving much.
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

// The tests create widgets, which need the application object that QTEST_MAIN sets up. The class
// is declared in this .cpp, so its moc output has to be included here as well.
QTEST_MAIN(TestQuestions)
#include "test_questions.moc"
