// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The window where the school keeps results (src/results/pupil_results.h):
// where the folder is set, the pupil's name and class and what the window
// refuses, the record a whole test leaves in the folder, a folder that is
// not there until the next start; and with nothing set, nothing added.

#include "support/screen.h"

#include "results/delivery.h"
#include "results/pupil_results.h"
#include "results/record.h"
#include "results/settings.h"
#include "window/form1.h"
#include "window/placement.h"
#include "window/pupil_fields.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The settings' two places, each a folder of the test's own.
struct Settings {
    // QSettings files go into these folders; each folder is deleted with this object.
    QTemporaryDir user, computer;
    // setPath works on the whole process and there is no way back here: the paths stay as set
    // until another Settings is constructed. The object has to live for as long as its folders are
    // to be read.
    Settings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, computer.path());
    }
    // The path is the one QSettings uses for native files on Unix: organisation folder, then
    // application name with ".conf". The text is written raw, so a row can also supply a file that
    // is not valid settings.
    static void write(const QTemporaryDir& dir, const QByteArray& text)
    {
        // QFile::open creates a file but not its parent folder.
        QDir().mkpath(dir.filePath("emtest"));
        QFile file(dir.filePath("emtest/emtest.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

// Global because a Qt message handler is a plain function pointer and can carry no state of its
// own.
QStringList said;
void keep(QtMsgType, const QMessageLogContext&, const QString& text) { said << text; }

// A window that keeps its results in `folder`.
struct Pupil {
    // Owns the window, and through it the three widgets below, which are found among its children
    // and are not to be deleted here.
    std::unique_ptr<Form1> form = std::make_unique<Form1>();
    QLineEdit* name = nullptr;
    QLineEdit* group = nullptr;
    QLabel* line = nullptr;

    // The lookups come last because the fields exist only after keepResults has been given a
    // folder; findChild returns null for a name it does not find.
    explicit Pupil(const QString& folder)
    {
        keepResults(*form, {"emtest", "--results", folder});
        showForm(*form);
        // QApplication::focusWidget() is null while no window is active, so the focus checks in
        // the tests depend on this wait.
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            QFAIL("the window did not become active");
        name = form->findChild<QLineEdit*>("PupilName");
        group = form->findChild<QLineEdit*>("PupilForm");
        line = form->findChild<QLabel*>("PupilLine");
    }

    // Fills both fields at once, without key events, and presses Return in the class field. The
    // result is read from the "Ok" button: hidden means the welcome screen was left, still there
    // means the entry was refused. The parameter hides the member of the same name, hence
    // this->form.
    bool enter(const QString& pupil, const QString& form)
    {
        name->setText(pupil);
        group->setText(form);
        QTest::keyClick(group, Qt::Key_Return);
        return this->form->Command(3)->isHidden();
    }

    // A whole test at `level` with `answers`, and its grade.
    void takeTest(Level level, const QString& answers)
    {
        // Options 1 to 3 are the levels and the answers start at 4: 'A' clicks Option(4), 'C'
        // clicks Option(6). Command(2) confirms the level as well as each answer; Command(1) comes
        // once, after the last answer.
        click(*form, form->Option(1 + int(level)));
        click(*form, form->Command(2));
        for (QChar letter : answers) {
            click(*form, form->Option(4 + letter.unicode() - 'A'));
            click(*form, form->Command(2));
        }
        click(*form, form->Command(1));
    }
};

// Typed as a keyboard would: one key event a character.
void type(QWidget* field, const QString& text)
{
    // The character travels as the event's text, with no key code, so Cyrillic letters and
    // quotation marks that have no Qt key reach the field too.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A folder that does not exist gives an empty list, the same as one without records, so the outbox
// can be asked about before anything has made it.
QStringList csvFiles(const QString& folder)
{
    return QDir(folder).entryList({"*.csv"}, QDir::Files, QDir::Name);
}

// Two files give nothing just as none does, so a test that gets a record from here has also shown
// that exactly one was left.
std::optional<Record> onlyRecord(const QString& folder)
{
    const QStringList names = csvFiles(folder);
    if (names.size() != 1)
        return std::nullopt;
    QFile file(QDir(folder).filePath(names[0]));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseRecord(file.readAll()).record;
}

// The answers for full marks, one letter a question: a correct value of 0 becomes 'A', 2 becomes
// 'C'. Questions are numbered from 1.
QString keyOf(Level level)
{
    QString letters;
    for (int n = 1; n <= kQuestionsPerLevel; ++n)
        letters += QChar('A' + int(question(level, n)->correct));
    return letters;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order declared, which matters here.
// All tests share one outbox under `data`, and nothingWithoutAFolder expects no "emtest" folder
// there, so it stays ahead of the tests that keep results. A slot ending in _data supplies the
// rows for its namesake.
class TestResults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nothingWithoutAFolder();
    void whereTheFolderIsSet_data();
    void whereTheFolderIsSet();
    void namesAndClasses_data();
    void namesAndClasses();
    void keyboardAndScreenReader();
    void recordOfAWholeTest();
    void folderMissingUntilTheNextStart();
    void scaledWithTheLayout();

private:
    QTemporaryDir data;
    std::unique_ptr<Settings> settings;
};

void TestResults::initTestCase()
{
    // The outbox in a folder of the test's own.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    settings = std::make_unique<Settings>();
}

void TestResults::nothingWithoutAFolder()
{
    // The measure for the other form: equal counts of child objects, at any depth, show that
    // keepResults added nothing, not even something invisible.
    Form1 plain;
    Form1 form;
    keepResults(form, {"emtest"});
    QVERIFY(!form.okMayGoOn);
    QCOMPARE(form.findChildren<QObject*>().size(), plain.findChildren<QObject*>().size());
    QVERIFY(!form.findChild<QGroupBox*>("PupilFrame"));
    showForm(form);
    click(form, form.Command(3));
    QVERIFY(form.Command(3)->isHidden()); // Ok goes on as ever
    QVERIFY(!QDir(data.path()).exists("emtest"));
}

void TestResults::whereTheFolderIsSet_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("user");     // the user's settings file, or none
    QTest::addColumn<QByteArray>("computer"); // the computer's
    QTest::addColumn<QString>("folder");      // empty: none
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("optionSaid");     // "--results" without a folder

    // "nothing set" gives 0 for the source, which is never compared: the test looks at `from` only
    // when a folder was found.
    const int line = int(ResultsFolder::From::CommandLine), user = int(ResultsFolder::From::User),
              computer = int(ResultsFolder::From::Computer);
    // The same key with different values, so the path that comes back tells which file was read.
    const QByteArray u = "[results]\nfolder=/srv/user\n", c = "[results]\nfolder=/srv/computer\n";
    QTest::newRow("nothing set") << QStringList{} << QByteArray() << QByteArray() << "" << 0 << false;
    QTest::newRow("the computer's") << QStringList{} << QByteArray() << c << "/srv/computer" << computer << false;
    QTest::newRow("the user's over the computer's") << QStringList{} << u << c << "/srv/user" << user << false;
    QTest::newRow("the command line over both") << QStringList{"--results", "/srv/8a"} << u << c << "/srv/8a" << line << false;
    QTest::newRow("--results=") << QStringList{"--results=/srv/8 b"} << u << c << "/srv/8 b" << line << false;
    QTest::newRow("--results without a folder") << QStringList{"--results"} << u << c << "/srv/user" << user << true;
    // An argument that is itself an option is not taken as the folder: "--journal" is left alone,
    // the message is said and the search goes on to the computer's file.
    QTest::newRow("--results followed by another option")
        << QStringList{"--results", "--journal"} << QByteArray() << c << "/srv/computer" << computer << true;
    QTest::newRow("an empty setting is none") << QStringList{} << QByteArray("[results]\nfolder=\n") << c
                                              << "/srv/computer" << computer << false;
    // QSettings reads an unquoted comma as a list separator, so this value arrives as two strings
    // and has to come back as one path.
    QTest::newRow("a comma in the folder's name") << QStringList{} << QByteArray("[results]\nfolder=/srv/8a,8b\n")
                                                  << QByteArray() << "/srv/8a,8b" << user << false;
    // The length is given because the text begins with a NUL byte, where a plain C string would
    // end.
    QTest::newRow("a damaged settings file") << QStringList{} << QByteArray("\x00\xff[[[\n=\n", 8) << c
                                             << "/srv/computer" << computer << false;
}

void TestResults::whereTheFolderIsSet()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, computer);
    QFETCH(QString, folder);
    QFETCH(int, from);
    QFETCH(bool, optionSaid);
    // Fresh folders for every row, so no file written for an earlier row is still read. An empty
    // text means no file at all, which differs from the row whose file has an empty setting.
    Settings here;
    if (!user.isEmpty())
        Settings::write(here.user, user);
    if (!computer.isEmpty())
        Settings::write(here.computer, computer);
    said.clear();
    // Installed around the one call and put back before the comparisons, since a failing QCOMPARE
    // returns at once and would leave the handler in place.
    const QtMessageHandler previous = qInstallMessageHandler(keep);
    const std::optional<ResultsFolder> found = resultsFolder(QStringList{"emtest"} + arguments);
    qInstallMessageHandler(previous);
    QCOMPARE(found.has_value(), !folder.isEmpty());
    if (found) {
        QCOMPARE(found->path, folder);
        QCOMPARE(int(found->from), from);
    }
    // The whole list is compared: the message comes exactly once, and the other rows, the damaged
    // file included, say nothing.
    QCOMPARE(said, optionSaid ? QStringList{"emtest: --results needs a folder after it"} : QStringList());
    // The paths still point into `here`, whose folders go when this function ends. Constructing a
    // new Settings moves them on; destroying the old one does not touch them.
    settings = std::make_unique<Settings>(); // the next tests' empty settings
}

void TestResults::namesAndClasses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("refused"); // empty: goes on; else the line
    QTest::addColumn<int>("focused");     // the field that then has the focus: 0 name, 1 class

    QTest::newRow("Cyrillic with ё, trimmed") << "  Ёлкина Алёна " << " 8 «Б» " << "" << 0;
    QTest::newRow("quotes and №") << "д'Артаньян \"Шарль\"" << "№ 3 'В'" << "" << 0;
    // With the next row this marks the limit: 60 is accepted, 61 refused. Both letters are single
    // UTF-16 units, so the QString length is the number of letters.
    QTest::newRow("60 letters") << QString(60, QChar(u'ё')) << QString(60, QChar(u'Я')) << "" << 0;
    QTest::newRow("61 letters") << QString(61, QChar(u'ё')) << "8" << "Фамилия и имя: длиннее 60 знаков" << 0;
    QTest::newRow("class of 61") << "Иванов Иван" << QString(61, QChar(u'8')) << "Класс: длиннее 60 знаков" << 1;
    // Records are CSV files, and a spreadsheet takes a cell that starts with "=" as a formula.
    QTest::newRow("leading =") << "=HYPERLINK(\"x\")" << "8" << "Фамилия и имя: недопустимый знак «=»" << 0;
    // A character with nothing to show is named by its code point, where "=" is quoted as itself.
    QTest::newRow("control character") << "Иванов\u0007Иван" << "8" << "Фамилия и имя: недопустимый знак U+0007" << 0;
    QTest::newRow("tab in the class") << "Иванов Иван" << "8\tА" << "Класс: недопустимый знак U+0009" << 1;
    // Spaces alone count as empty, because the name is trimmed before it is judged.
    QTest::newRow("no name") << "   " << "8" << "Фамилия и имя: не заполнено" << 0;
    QTest::newRow("no class") << "Иванов Иван" << "" << "Класс: не заполнено" << 1;
}

// What the pupil types, what goes on, and what the record then holds.
void TestResults::namesAndClasses()
{
    QFETCH(QString, name);
    QFETCH(QString, form);
    QFETCH(QString, refused);
    QFETCH(int, focused);
    // Declared before the window so that it is destroyed after it, and new for each row, so
    // onlyRecord finds this row's file alone.
    QTemporaryDir folder;
    Pupil pupil(folder.path());
    const bool wentOn = pupil.enter(name, form);
    QCOMPARE(wentOn, refused.isEmpty());
    QCOMPARE(pupil.line->text(), refused);
    if (!wentOn) {
        QCOMPARE(classify(*pupil.form)->screen, Screen::Welcome);
        QLineEdit* field = focused == 0 ? pupil.name : pupil.group;
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->accessibleDescription(), refused); // said where the pupil is
        return;
    }
    QCOMPARE(classify(*pupil.form)->screen, Screen::LevelChoice);
    QVERIFY(pupil.form->findChild<QGroupBox*>("PupilFrame")->isHidden());
    pupil.takeTest(Level::Simple, keyOf(Level::Simple));
    // The text may appear after the last click has returned; the macro keeps the event loop
    // running until it does, for up to ten seconds. The file is read only after that.
    QTRY_COMPARE_WITH_TIMEOUT(pupil.line->text(), QString("записано в журнал"), 10000);
    const std::optional<Record> record = onlyRecord(folder.path());
    QVERIFY(record);
    QCOMPARE(record->pupil, name.trimmed());
    QCOMPARE(record->form, form.trimmed());
}

// The fields come before "Ok" in the Tab order, each read by its label's
// text, and Enter goes on; the grade screen shows them again.
void TestResults::keyboardAndScreenReader()
{
    QTemporaryDir folder;
    Pupil pupil(folder.path());
    QCOMPARE(QApplication::focusWidget(), pupil.name);
    type(pupil.name, "Петров Пётр");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pupil.group);
    type(pupil.group, "9 «В»");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pupil.form->Command(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pupil.name); // the rest waits disabled
    QCOMPARE(pupil.form->findChild<QLabel*>("PupilNameLabel")->buddy(), pupil.name);
    QCOMPARE(pupil.form->findChild<QLabel*>("PupilFormLabel")->buddy(), pupil.group);
    QCOMPARE(pupil.form->findChild<QLabel*>("PupilNameLabel")->text(), QString("фамилия и имя"));
    QCOMPARE(pupil.form->findChild<QLabel*>("PupilFormLabel")->text(), QString("класс"));
    // The line can show a folder's path, and QLabel's default format would render text that looks
    // like markup as rich text.
    QCOMPARE(pupil.line->textFormat(), Qt::PlainText);

    // Key_Enter is the keypad's key and Key_Return the main one; both have to work, and from the
    // name field as well as the class field.
    QTest::keyClick(pupil.name, Qt::Key_Enter);
    QCOMPARE(classify(*pupil.form)->screen, Screen::LevelChoice);
    pupil.takeTest(Level::Hard, "AAAAAAAAAA");
    QCOMPARE(classify(*pupil.form)->screen, Screen::Graded);
    QVERIFY(!pupil.form->findChild<QGroupBox*>("PupilFrame")->isHidden());
    QCOMPARE(pupil.name->text(), QString("Петров Пётр"));
    QCOMPARE(QApplication::focusWidget(), pupil.name);
    QTRY_COMPARE_WITH_TIMEOUT(pupil.line->text(), QString("записано в журнал"), 10000);
    // The same pupil goes on to the next test with Enter; another changes the name first.
    pupil.name->setText("Сидоров Сидор");
    QTest::keyClick(pupil.name, Qt::Key_Return);
    QCOMPARE(classify(*pupil.form)->screen, Screen::LevelChoice);
    // Going on clears the message about the previous record, so it cannot be taken for news of the
    // new test.
    QCOMPARE(pupil.line->text(), QString());
}

void TestResults::recordOfAWholeTest()
{
    QTemporaryDir folder;
    // The account as the environment gives it, control characters and all:
    // the record holds what a journal takes.
    const QByteArray user = qgetenv("USER");
    qputenv("USER", "ученик\t07");
    Pupil pupil(folder.path());
    QVERIFY(pupil.enter("Кузнецова Мария", "10 «А»"));
    // Starts from full marks and spoils two answers with a letter sure to be wrong. Indexes 2 and
    // 7 are questions 3 and 8, hence 8 right and an R in the third and eighth places of
    // "GGRGGGGRGG".
    QString answers = keyOf(Level::Medium);
    answers[2] = answers[2] == 'A' ? 'B' : 'A';
    answers[7] = answers[7] == 'A' ? 'B' : 'A';
    // A second of slack, in case the record keeps whole seconds: a test ended at 12:00:05.7 and
    // noted as 12:00:05 would otherwise seem to come before its start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    pupil.takeTest(Level::Medium, answers);
    QTRY_COMPARE_WITH_TIMEOUT(pupil.line->text(), QString("записано в журнал"), 10000);
    const std::optional<Record> record = onlyRecord(folder.path());
    QVERIFY(record);
    QVERIFY(record->when >= before && record->when <= QDateTime::currentDateTime());
    // The comparison above is between instants and would hold in any time zone, so the offset is
    // checked separately.
    QCOMPARE(record->when.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
    QCOMPARE(record->computer, QSysInfo::machineHostName());
    // The tab is dropped, with nothing put in its place.
    QCOMPARE(record->account, QString("ученик07"));
    qputenv("USER", user);
    QCOMPARE(record->version, QString(EMTEST_VERSION));
    QCOMPARE(record->level, Level::Medium);
    QCOMPARE(record->right, 8);
    QCOMPARE(record->grade, 4); // as the grade picture in view
    // The pictures begin with grade 2, so grade 4 is the third of them, two after the first.
    QCOMPARE(pictureInView(*pupil.form), kFirstGradePicture + 4 - 2);
    QString given, judged;
    for (const GivenAnswer& a : record->answers) {
        given += QChar('A' + int(*a.given));
        judged += a.right ? 'G' : 'R';
        QCOMPARE(a.question, QString::fromUtf16(question(Level::Medium, a.number)->text.data(),
                                                qsizetype(question(Level::Medium, a.number)->text.size())));
    }
    QCOMPARE(given, answers);
    QCOMPARE(judged, QString("GGRGGGGRGG"));
    QCOMPARE(csvFiles(outboxFolder()), QStringList()); // nothing left on this computer
}

// Kept on this computer, said so on the grade screen, and delivered by the
// next start once the folder is there: once.
void TestResults::folderMissingUntilTheNextStart()
{
    QTemporaryDir parent;
    // Only a path so far; the folder itself is made between the two windows.
    const QString folder = parent.filePath("8a");
    {
        // The block destroys the first window before the folder appears, so the delivery can only
        // come from the next window's start.
        Pupil pupil(folder);
        QVERIFY(pupil.enter("Орлов Олег", "8 «А»"));
        pupil.takeTest(Level::Simple, keyOf(Level::Simple));
        QTRY_VERIFY_WITH_TIMEOUT(!pupil.line->text().isEmpty(), 10000);
        QCOMPARE(pupil.line->text(), "сохранено на этом компьютере: нет папки " + QDir::toNativeSeparators(folder));
        QCOMPARE(csvFiles(outboxFolder()).size(), 1);
    }
    QVERIFY(QDir().mkdir(folder));
    {
        Pupil next(folder);
        // Nobody enters a name in this window: starting it is enough to empty the outbox.
        QTRY_VERIFY_WITH_TIMEOUT(csvFiles(outboxFolder()).isEmpty(), 10000);
        QVERIFY(onlyRecord(folder));
        QCOMPARE(onlyRecord(folder)->pupil, QString("Орлов Олег"));
    }
    // A third start must not deliver the same record again; a second file would make the count 2.
    Pupil again(folder);
    QVERIFY(again.enter("Орлов Олег", "8 «А»"));
    QCOMPARE(csvFiles(folder).size(), 1);
}

// A layout made smaller takes the fields along, fonts and all.
void TestResults::scaledWithTheLayout()
{
    QTemporaryDir folder;
    Pupil pupil(folder.path());
    // fontInfo gives the size of the font really in use, whatever size was asked for.
    const int fullFont = pupil.name->fontInfo().pixelSize();
    scaleLayout(*pupil.form, 0.5);
    // The table holds the full-size positions, so each control is checked against its own entry
    // scaled by the same factor.
    for (const PupilControlSpec& spec : kPupilControls) {
        auto* control = pupil.form->findChild<QWidget*>(QString::fromLatin1(spec.name.data(), qsizetype(spec.name.size())));
        QVERIFY(control);
        QCOMPARE(control->geometry(), scaledRect(spec.left, spec.top, spec.width, spec.height, 0.5));
    }
    // Fonts come in whole pixels, so half is allowed to be one pixel off: from 16, anything from 7
    // to 9 passes.
    QVERIFY2(qAbs(pupil.name->fontInfo().pixelSize() * 2 - fullFont) <= 2,
             qPrintable(QString("%1 at full size, %2 at half").arg(fullFont).arg(pupil.name->fontInfo().pixelSize())));
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp file,
// so its moc output is included after it.
QTEST_MAIN(TestResults)
#include "test_results.moc"
