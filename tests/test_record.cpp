// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// A graded test as a file of the results folder (src/results/record.h):
// written and read back, its bytes as a spreadsheet reads them, the rule for
// names and classes, and every kind of file that is not a whole record.

#include "results/record.h"
#include "window/pupil_fields.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimeZone>

namespace {

// A record that agrees with itself, which parseRecord() insists on. Tests take a fresh one and
// change only what they are about, and several expected texts below quote its values literally, so
// a change here has to be carried over to them.
Record sample()
{
    Record r;
    // A fixed offset of +03:00 keeps the expected text the same whatever time zone the machine is
    // in. The time has whole seconds, as the file stores no fractions.
    r.when = QDateTime(QDate(2027, 1, 4), QTime(10, 15, 30), QTimeZone(3 * 3600));
    r.pupil = QStringLiteral("Иванов Иван");
    r.form = QStringLiteral("8 «А»");
    r.computer = QStringLiteral("KAB12-PC07");
    r.account = QStringLiteral("pupil07");
    r.version = QStringLiteral("1.0.0.0");
    r.level = Level::Simple;
    for (int n = 1; n <= kQuestionsPerLevel; ++n) {
        GivenAnswer a;
        a.number = n;
        // Question 1 gets 3 % 4 = 3, D; question 2 gets 6 % 4 = 2, C; question 4 gets 12 % 4 = 0,
        // A.
        a.correct = AnswerLetter((n * 3) % 4);
        // The last two have to miss. For 9 the correct letter is 27 % 4 = 3, D, and the given one
        // 10 % 4 = 2, C; for 10 they are C and D.
        a.given = n <= 8 ? a.correct : AnswerLetter((n + 1) % 4); // 8 right
        a.right = a.given == a.correct;
        a.question = QStringLiteral("Вопрос %1…").arg(n);
        r.answers << a;
    }
    // Has to equal the number of answers marked right, and the grade has to fit that count at this
    // level. Otherwise the record is refused as not adding up.
    r.right = 8;
    r.grade = 3;
    return r;
}

void compareRecords(const Record& read, const Record& written)
{
    QCOMPARE(read.when, written.when);
    // Two QDateTime values are equal when they name the same instant, so 10:15 at +03:00 equals
    // 07:15 at UTC. The offset therefore needs a comparison of its own.
    QCOMPARE(read.when.offsetFromUtc(), written.when.offsetFromUtc());
    QCOMPARE(read.pupil, written.pupil);
    QCOMPARE(read.form, written.form);
    QCOMPARE(read.computer, written.computer);
    QCOMPARE(read.account, written.account);
    QCOMPARE(read.version, written.version);
    QCOMPARE(read.level, written.level);
    QCOMPARE(read.grade, written.grade);
    QCOMPARE(read.right, written.right);
    // A failed QCOMPARE returns from this helper, so the loop below may index both lists by the
    // size of one. It returns from the helper only: statements after a call would still run in the
    // caller.
    QCOMPARE(read.answers.size(), written.answers.size());
    for (qsizetype i = 0; i < read.answers.size(); ++i) {
        const GivenAnswer& a = read.answers[i];
        const GivenAnswer& b = written.answers[i];
        QCOMPARE(a.number, b.number);
        // The given letter is optional. Two unset ones are equal, and an unset one differs from
        // any letter.
        QCOMPARE(a.given, b.given);
        QCOMPARE(a.correct, b.correct);
        QCOMPARE(a.right, b.right);
        QCOMPARE(a.question, b.question);
    }
}

// The sample's file as text, the byte-order mark left off.
QString sampleText()
{
    // The mark is three bytes in UTF-8, EF BB BF.
    return QString::fromUtf8(recordCsv(sample()).mid(3));
}

} // namespace

class TestRecord : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void bytesAsASpreadsheetReadsThem();
    void cutShortAnywhere();
    void notARecord_data();
    void notARecord();
    void pupilText_data();
    void pupilText();
    void fileNames();
};

void TestRecord::roundTrip_data()
{
    QTest::addColumn<Record>("record");
    QTest::newRow("plain") << sample();
    Record r = sample();
    // Values a spreadsheet would take as formulas, and the separator,
    // quotes and line breaks that must be quoted.
    r.pupil = QStringLiteral("-Ёлкин 'Пётр'");
    // The writer puts an apostrophe before a value that looks like a formula. A value that begins
    // with its own apostrophe has to come back with it, and not be mistaken for a guarded one.
    r.form = QStringLiteral("'8\" № 3");
    r.computer = QStringLiteral("=HYPERLINK(\"http://x\";\"y\")");
    r.account = QStringLiteral("@SUM(A1:A9)");
    // Needs both treatments at once: the guard for the leading plus and the quoting for the
    // separator.
    r.version = QStringLiteral("+1;2");
    r.answers[0].question = QStringLiteral("\"Кавычки\"; и точка с запятой");
    r.answers[1].question = QStringLiteral("=1+2");
    // Two leading apostrophes, to show that reading takes off no more than writing has put on.
    r.answers[2].question = QStringLiteral("''две");
    QTest::newRow("formulas, quotes, separators") << r;
    r = sample();
    // An offset of -09:30, negative and not a whole number of hours, tests both the sign and the
    // minutes.
    r.when = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), QTimeZone(-(9 * 3600 + 30 * 60)));
    r.level = Level::Hard;
    for (GivenAnswer& a : r.answers) {
        // The flag and the total are changed along with the letters, since a record whose parts
        // disagree would not be read back.
        a.given.reset(); // no option selected anywhere
        a.right = false;
    }
    r.right = 0;
    r.grade = 2;
    QTest::newRow("behind UTC, nothing answered") << r;
    r = sample();
    r.when = QDateTime(QDate(2027, 3, 1), QTime(0, 0, 0), QTimeZone(0));
    r.level = Level::Medium;
    // The grade has to move with the level: the same 8 right answers go with a 3 at Simple in the
    // sample and with a 4 at Medium here.
    r.grade = 4;
    // 60 is the longest name accepted; pupilText_data() and notARecord_data() have the refusal at
    // 61.
    r.pupil = QString(60, QChar(u'ё'));
    r.form = QStringLiteral("١٠ ب");
    QTest::newRow("at UTC, longest name, Arabic class") << r;
}

void TestRecord::roundTrip()
{
    QFETCH(Record, record);
    const QByteArray bytes = recordCsv(record);
    const ReadRecord read = parseRecord(bytes);
    // Has to come before the record is dereferenced below, since a refused file leaves it unset.
    // The message prints the reason and the whole file.
    QVERIFY2(read.record, qPrintable(read.problem + "\n" + QString::fromUtf8(bytes)));
    QVERIFY(read.problem.isEmpty());
    compareRecords(*read.record, record);
}

// The file written out by hand: an independent copy of the layout, so that
// a change of it shows here and in the journals already written.
void TestRecord::bytesAsASpreadsheetReadsThem()
{
    Record r = sample();
    r.pupil = QStringLiteral("-Пётр");
    r.form = QStringLiteral("8;\"Б\"");
    // The sample's answer to question 10 was wrong already, so dropping it leaves the total of 8
    // and the grade valid.
    r.answers[9].given.reset();
    r.answers[9].right = false;
    r.answers[0].question = QStringLiteral("=cmd|' /C calc'!A0");
    const QByteArray bytes = recordCsv(r);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The class 8;"Б" shows the quoting: the field is put in quotes because of what it contains,
    // and each quote inside is doubled. The name and the first question get a leading apostrophe
    // instead, as they begin with - and =.
    QStringList expected = {
        "emtest-record;1",
        "время;2027-01-04T10:15:30+03:00",
        "ученик;'-Пётр",
        "класс;\"8;\"\"Б\"\"\"",
        "компьютер;KAB12-PC07",
        "учётная запись;pupil07",
        "версия;1.0.0.0",
        "уровень;простой",
        "оценка;3",
        "верных ответов;8;10",
        "вопрос;ответ ученика;верный ответ;верно;текст вопроса",
        "1;D;D;да;'=cmd|' /C calc'!A0",
    };
    // Starts at 2 because the first answer, with its changed question text, is already in the list
    // above.
    for (int n = 2; n <= 10; ++n) {
        const GivenAnswer& a = r.answers[n - 1];
        const QString given = a.given ? QString(QChar('A' + int(*a.given))) : QString();
        // %1 occurs twice and the first arg() fills both places with the number. The second call
        // fills %2, %3 and %4 together.
        expected << QStringLiteral("%1;%2;%3;%4;Вопрос %1…")
                        .arg(n)
                        .arg(given, QString(QChar('A' + int(a.correct))), a.right ? "да" : "нет");
    }
    expected << "конец записи;10";
    // Lines end in CR LF, the last one included. join() puts the pair only between lines, so one
    // more is added.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)), expected.join("\r\n") + "\r\n");
    // Eleven lines come before the answers, so question n is at index n + 10 and question 10 at
    // 20.
    QVERIFY(expected[20].startsWith("10;;C;нет;")); // no letter where none was selected
}

// A file cut anywhere before its last line is never whole; with only its
// last line end missing it is.
void TestRecord::cutShortAnywhere()
{
    const QByteArray whole = recordCsv(sample());
    // The + 2 steps over the CR LF, so this is the offset of the first byte of the closing line.
    const qsizetype lastLine = whole.lastIndexOf("\r\nконец") + 2;
    // Tries each length up to one byte short of the closing count. The longest cut ends in "1"
    // where "10" belongs and still must not pass as whole.
    for (qsizetype size = 0; size < whole.size() - 2; ++size) {
        const ReadRecord read = parseRecord(whole.left(size));
        if (read.record)
            QFAIL(qPrintable(QStringLiteral("cut at %1 of %2 bytes read as whole").arg(size).arg(whole.size())));
        QVERIFY(!read.problem.isEmpty());
        // The mark, the first line and its CR LF take 3 + 15 + 2 = 20 bytes. A longer cut is known
        // as a record and has to be called unfinished, even when it falls inside a two-byte
        // Cyrillic letter. Cuts within the closing line may be given another reason.
        if (size < lastLine && size > 20)
            QVERIFY2(read.problem.contains("не дописана"), qPrintable(QString::number(size) + ": " + read.problem));
    }
    QVERIFY(parseRecord(whole.left(whole.size() - 2)).record);
    QVERIFY(parseRecord(whole).record);
}

void TestRecord::notARecord_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem"); // a part of the reason given
    const QString text = sampleText();
    // Makes a damaged file by replacing text in a copy of the sample, so each row starts from a
    // good record. The assertion catches a pattern the sample no longer contains, which would
    // leave the record undamaged. replace() changes every occurrence, so a pattern has to be long
    // enough to be found once.
    const auto changed = [&text](const QString& from, const QString& to) {
        Q_ASSERT(text.contains(from));
        return "\xEF\xBB\xBF" + QString(text).replace(from, to).toUtf8();
    };

    QTest::newRow("empty") << QByteArray() << "не запись";
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF") << "не запись";
    QTest::newRow("another program's CSV") << QByteArray("name;grade\r\nIvanov;5\r\n") << "не запись";
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(36);
    for (char& c : noise)
        c = char(generator.bounded(256));
    QTest::newRow("noise") << noise << "не запись";
    // With a good first line the same noise is taken for a record that lacks its end, and that
    // reason is given before any complaint about its bytes.
    QTest::newRow("noise after the first line") << "emtest-record;1\r\n" + noise << "не дописана";
    // Begins with a whole valid record, so it can be refused only for what follows. The added
    // bytes alone reach kLargestRecord.
    QByteArray huge = recordCsv(sample());
    huge += QByteArray(kLargestRecord, 'x');
    QTest::newRow("huge") << huge << "64 КБ";
    QTest::newRow("later layout") << changed("emtest-record;1", "emtest-record;2") << "другой версии";
    QTest::newRow("header with a third field") << changed("emtest-record;1", "emtest-record;1;x") << "другой версии";
    // The name is first put into plain letters so that a single byte can be swapped after
    // encoding. E1 opens a three-byte sequence in UTF-8 and "n" cannot continue it, so the file is
    // not valid UTF-8.
    QTest::newRow("no byte-order mark is fine, a Latin-1 name is not")
        << QString(text).replace("Иванов", "Ivanov").toUtf8().replace("Ivanov", "Iv\xE1nov") << "UTF-8";
    QTest::newRow("line missing") << changed("компьютер;KAB12-PC07\r\n", "") << "испорчена";
    // The reason names the line that was expected at that place, not the one found there.
    QTest::newRow("lines swapped")
        << changed("компьютер;KAB12-PC07\r\nучётная запись;pupil07", "учётная запись;pupil07\r\nкомпьютер;KAB12-PC07")
        << "компьютер";
    QTest::newRow("time without offset") << changed("10:15:30+03:00", "10:15:30") << "время";
    QTest::newRow("30 February") << changed("2027-01-04", "2027-02-30") << "время";
    QTest::newRow("offset of 20 hours") << changed("+03:00", "+20:00") << "время";
    QTest::newRow("empty name") << changed("ученик;Иванов Иван", "ученик;") << "имя";
    QTest::newRow("name of 61") << changed("Иванов Иван", QString(61, QChar(u'я'))) << "имя";
    QTest::newRow("markup in the class") << changed("8 «А»", "<b>8</b>") << "имя или класс";
    QTest::newRow("control character") << changed("KAB12-PC07", "KAB12\aPC07") << "недопустимые";
    QTest::newRow("unknown level") << changed("уровень;простой", "уровень;лёгкий") << "уровень";
    QTest::newRow("grade 6") << changed("оценка;3", "оценка;6") << "оценка";
    QTest::newRow("grade not a number") << changed("оценка;3", "оценка;три") << "оценка";
    QTest::newRow("right of 11") << changed("верных ответов;8;10", "верных ответов;11;10") << "оценка";
    QTest::newRow("of 9 questions") << changed("верных ответов;8;10", "верных ответов;8;9") << "оценка";
    // 5 is a grade that exists, but not one for 8 right answers at Simple, so it is reported as a
    // mismatch and not as a bad grade.
    QTest::newRow("grade beyond the level's band") << changed("оценка;3", "оценка;5") << "не сходится";
    // The total says 9 while the answers below it hold 8 marked right.
    QTest::newRow("count not the answers'") << changed("верных ответов;8;10", "верных ответов;9;10") << "не сходится";
    QTest::newRow("letter E") << changed("1;D;D;да", "1;E;D;да") << "ответа 1";
    // The second answer carries the number 3. The reason counts by position, so it speaks of
    // answer 2.
    QTest::newRow("numbers out of order") << changed("2;C;C;да", "3;C;C;да") << "ответа 2";
    // The flag is checked against the two letters: C was given and D is correct, so "да" cannot
    // stand.
    QTest::newRow("wrong judged right") << changed("9;C;D;нет", "9;C;D;да") << "ответ 9";
    QTest::newRow("extra field") << changed("5;D;D;да;Вопрос 5…", "5;D;D;да;Вопрос 5…;x") << "ответа 5";
    QTest::newRow("end counts 9") << changed("конец записи;10", "конец записи;9") << "испорчена";
    QTest::newRow("eleven answers") << changed("конец записи;10", "10;A;B;нет;x\r\nконец записи;10") << "испорчена";
    QTest::newRow("quote never closed") << changed("Вопрос 3…", "\"Вопрос 3…") << "кавычки";
    QTest::newRow("text after a closing quote") << changed("Вопрос 3…", "\"Вопрос\" 3…") << "кавычки";
}

void TestRecord::notARecord()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const ReadRecord read = parseRecord(bytes);
    QVERIFY(!read.record);
    QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
    // The reason has to stay on one line, even for noise that contains line breaks of its own.
    QVERIFY(!read.problem.contains('\n'));
}

void TestRecord::pupilText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // empty: taken as it is; else a part of the reason
    QTest::newRow("Cyrillic with ё") << "Ёлкина Алёна" << "";
    QTest::newRow("hyphen, dot, apostrophe") << "Салтыков-Щедрин М.Е. д'Артаньян" << "";
    QTest::newRow("class with quotes and №") << "8 «А» № 3 \"Б\"" << "";
    QTest::newRow("Greek, Armenian, Georgian") << "Αλέξης Արամ ნინო" << "";
    QTest::newRow("Devanagari with its marks") << "अनिल कुमार" << "";
    QTest::newRow("digits of another script") << "١٠" << "";
    // A base letter followed by a combining breve. The mark is accepted because a letter comes
    // before it; the last row has the same mark at the start and is refused.
    QTest::newRow("decomposed й") << QString("Андреи\u0306") << "";
    QTest::newRow("60 letters") << QString(60, QChar(u'ж')) << "";
    // Each of these letters takes two UTF-16 units, 120 in all, so the limit of 60 counts
    // characters and not QString::size().
    QTest::newRow("60 letters beyond the BMP") << QString::fromUcs4(std::u32string(60, U'𐐀').c_str()) << "";
    QTest::newRow("61 letters") << QString(61, QChar(u'ж')) << "длиннее 60";
    QTest::newRow("empty") << "" << "не заполнено";
    QTest::newRow("leading space") << " Иван" << "пробел";
    QTest::newRow("leading =") << "=1+2" << "«=»";
    QTest::newRow("@") << "ivan@school" << "«@»";
    QTest::newRow("markup") << "<b>Иван</b>" << "«<»";
    QTest::newRow("semicolon") << "Иван;Пётр" << "«;»";
    // The emoji is a surrogate pair, and the reason has to quote it whole and not as half a pair.
    QTest::newRow("emoji") << "Иван 😀" << "«😀»";
    // Characters that cannot be seen are named by their code, where the rows above expect the
    // character itself in quotes.
    QTest::newRow("tab") << "Иван\tПётр" << "U+0009";
    QTest::newRow("line break") << "Иван\nПётр" << "U+000A";
    QTest::newRow("bell") << "Иван\a" << "U+0007";
    QTest::newRow("right-to-left override") << QString("Иван\u202E") << "U+202E";
    QTest::newRow("mark with no letter") << QString("\u0306Иван") << "недопустимый";
}

void TestRecord::pupilText()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const QString said = pupilTextProblem(text);
    if (problem.isEmpty())
        QVERIFY2(said.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.contains(problem), qPrintable(said));
}

// Unique without coordination, and a name every file system and share takes.
void TestRecord::fileNames()
{
    Record r = sample();
    QSet<QString> names;
    // The same record is used each time, so time, computer and account are equal and only the 16
    // hex digits at the end can keep the names apart.
    for (int i = 0; i < 2000; ++i)
        names.insert(recordFileName(r));
    QCOMPARE(names.size(), 2000);
    const QRegularExpression shape(QStringLiteral("^20270104-101530-KAB12-PC07-pupil07-[0-9a-f]{16}\\.csv$"));
    QVERIFY2(shape.match(*names.begin()).hasMatch(), qPrintable(*names.begin()));

    r.computer = QStringLiteral("\\\\srv/share:1*?\"<>|. ");
    // 300 Cyrillic letters are 600 bytes in UTF-8, far over the limit below, so the name has to be
    // shortened.
    r.account = QString(300, QChar(u'Ж')) + "..";
    const QString name = recordFileName(r);
    static const QRegularExpression reserved(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QVERIFY2(!name.contains(reserved), qPrintable(name));
    // Measured in UTF-8 bytes and not in characters, as a Cyrillic letter takes two.
    QVERIFY2(name.toUtf8().size() < 128, qPrintable(name));
    QVERIFY(name.endsWith(".csv"));
    // An empty part and one made only of dots both become "_", so the name keeps its four dividing
    // hyphens and the parts stay in place.
    r.computer.clear();
    r.account = QStringLiteral("..");
    QVERIFY2(QRegularExpression("^20270104-101530-_-_-[0-9a-f]{16}\\.csv$").match(recordFileName(r)).hasMatch(),
             qPrintable(recordFileName(r)));
}

// Nothing here opens a window, so the test runs with a core application and needs no display.
QTEST_GUILESS_MAIN(TestRecord)
#include "test_record.moc"
