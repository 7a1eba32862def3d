// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The teacher's journal window on a folder of records made here: whole ones,
// one cut short, and the hostile files any pupil can put in a shared folder.
// Its rows, sorting, filters, a row's answers, the saved CSV read back,
// printing, that nothing from a file is taken as markup, the line of
// unreadable files, and the poll that picks up new results.

#include "journal/folder.h"
#include "journal/journal_window.h"
#include "journal/table.h"
#include "results/record.h"
#include "window/appearance.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTextDocument>
#include <QTimer>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Markup and formulas where a record may carry them: the parser lets them
// through in the computer's and account's names and the question's text.
const QString kBoldComputer = QStringLiteral("<b>PC</b>");
const QString kImageAccount = QStringLiteral("<img src=\"file:///etc/hostname\">");
const QString kMarkupQuestion = QStringLiteral("<b>жирный</b> <img src=x> &amp;");
const QString kFormulaComputer = QStringLiteral("=HYPERLINK(\"http://x\")");

Record record(const QString& pupil, const QString& form, const QDateTime& when, Level level, int right, int grade,
              const QString& computer = QStringLiteral("KAB12-PC07"))
{
    Record r;
    r.when = when;
    r.pupil = pupil;
    r.form = form;
    r.computer = computer;
    r.account = QStringLiteral("pupil");
    r.version = QStringLiteral("1.0.0.0");
    r.level = level;
    r.right = right;
    r.grade = grade;
    for (int n = 1; n <= kQuestionsPerLevel; ++n) {
        GivenAnswer a;
        a.number = n;
        a.correct = AnswerLetter(n % 4);
        a.right = n <= right;
        // The last wrong one left unanswered.
        if (a.right)
            a.given = a.correct;
        else if (n != kQuestionsPerLevel)
            a.given = AnswerLetter((n + 1) % 4);
        a.question = QStringLiteral("Вопрос %1").arg(n);
        r.answers << a;
    }
    return r;
}

QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2027, 1, day), QTime(hour, minute), QTimeZone(3 * 3600));
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The four whole records, oldest first.
QList<Record> wholeRecords()
{
    Record hostile = record(QStringLiteral("Сидоров Пётр"), QStringLiteral("9Б"), at(5, 9, 0), Level::Hard, 10, 5,
                            kBoldComputer);
    hostile.account = kImageAccount;
    hostile.answers[0].question = kMarkupQuestion;
    return {record(QStringLiteral("Иванов Иван"), QStringLiteral("8А"), at(4, 10, 15), Level::Simple, 8, 3),
            record(QStringLiteral("Петрова Анна"), QStringLiteral("8 а"), at(4, 10, 40), Level::Simple, 9, 3),
            hostile,
            record(QStringLiteral("-Ёлкин Фёдор"), QStringLiteral("9Б"), at(5, 11, 30), Level::Medium, 0, 2,
                   kFormulaComputer)};
}

// The files that are no whole record, and a word of why each is not.
const QList<std::pair<QString, QString>> kUnreadable = {
    {QStringLiteral("cut.csv"), QStringLiteral("не дописана")},
    {QStringLiteral("noise.csv"), QStringLiteral("64 КБ")},
    {QStringLiteral("foreign.csv"), QStringLiteral("не запись")},
    {QStringLiteral("<b>bold<i>.csv"), QStringLiteral("не запись")},
    {QStringLiteral("folder.csv"), QStringLiteral("не обычный файл")},
    {QStringLiteral("pipe.csv"), QStringLiteral("не обычный файл")},
    {QStringLiteral("loop.csv"), QStringLiteral("ссылка")},
    {QStringLiteral("link.csv"), QStringLiteral("ссылка")},
};

void makeFolder(const QString& folder)
{
    const QList<Record> records = wholeRecords();
    for (const Record& r : records)
        write(folder + QLatin1Char('/') + recordFileName(r), recordCsv(r));
    const QByteArray whole = recordCsv(records[0]);
    write(folder + QStringLiteral("/cut.csv"), whole.left(whole.lastIndexOf("конец записи")));
    QByteArray noise(2 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(36);
    for (char& c : noise)
        c = char(generator.bounded(256));
    write(folder + QStringLiteral("/noise.csv"), noise);
    write(folder + QStringLiteral("/foreign.csv"), "name;grade\r\nIvanov;5\r\n");
    write(folder + QStringLiteral("/<b>bold<i>.csv"), "<b>bold</b>");
    write(folder + QStringLiteral("/notes.txt"), "not a *.csv: not looked at");
    QVERIFY(QDir(folder).mkdir(QStringLiteral("folder.csv")));
    // A pipe would hold up a plain open until someone writes to it.
    QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.csv")).constData(), 0600), 0);
    QCOMPARE(::symlink("loop.csv", QFile::encodeName(folder + QStringLiteral("/loop.csv")).constData()), 0);
    // A link to a whole record elsewhere is not followed either.
    write(folder + QStringLiteral("/../elsewhere.csv"), whole);
    QCOMPARE(::symlink("../elsewhere.csv", QFile::encodeName(folder + QStringLiteral("/link.csv")).constData()), 0);
}

// Waits until the window has taken in a read of its folder.
void waitForRead(JournalWindow& window)
{
    QSignalSpy read(&window, &JournalWindow::refreshed);
    QVERIFY(read.wait(20000));
}

QTableView* table(const JournalWindow& w) { return w.findChild<QTableView*>(QStringLiteral("results")); }

// The column of the rows shown, top to bottom.
QStringList columnShown(const JournalWindow& w, Column column)
{
    QStringList cells;
    const QAbstractItemModel* shown = table(w)->model();
    for (int r = 0; r < shown->rowCount(); ++r)
        cells << shown->index(r, int(column)).data().toString();
    return cells;
}

// Runs `step` on the modal dialog of type T once it opens, while `open`
// (which opens it and waits for it) runs.
template <typename T>
void withDialog(const std::function<void()>& open, const std::function<void(T*)>& step)
{
    bool seen = false;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer.stop();
            seen = true;
            step(dialog);
        }
    });
    timer.start();
    open();
    QVERIFY2(seen, T::staticMetaObject.className());
}

} // namespace

class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unreadableFiles();
    void rowsNewestFirst();
    void sortingByAnyColumn();
    void filtersByClassAndDate();
    void answersOfARow();
    void nothingTakenAsMarkup();
    void savedCsvReadBack();
    void printing();
    void pollPicksUpChanges();
    void folderNotThere();
    void foldersFromTheCommandLine();

private:
    QTemporaryDir root_;
    QString folder_;
    std::unique_ptr<JournalWindow> window_;
};

void TestJournal::initTestCase()
{
    setUpAppearance();
    QVERIFY(root_.isValid());
    folder_ = root_.filePath(QStringLiteral("8a"));
    QVERIFY(QDir().mkdir(folder_));
    makeFolder(folder_);
    window_ = std::make_unique<JournalWindow>(folder_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    if (table(*window_)->model()->rowCount() == 0)
        waitForRead(*window_);
}

// Each kind of file that is not a whole record, with its reason; the folder
// read to the end whatever it holds.
void TestJournal::unreadableFiles()
{
    const FolderContents read = readFolder(folder_, {});
    QVERIFY(read.problem.isEmpty());
    QHash<QString, const FolderFile*> byName;
    for (const FolderFile& f : read.files)
        byName.insert(f.name, &f);
    QVERIFY(!byName.contains(QStringLiteral("notes.txt")));
    QCOMPARE(std::count_if(read.files.begin(), read.files.end(), [](const FolderFile& f) { return bool(f.record); }), 4);
    for (const auto& [name, why] : kUnreadable) {
        QVERIFY2(byName.contains(name), qPrintable(name));
        QVERIFY2(!byName[name]->record, qPrintable(name));
        QVERIFY2(byName[name]->problem.contains(why), qPrintable(name + ": " + byName[name]->problem));
    }
    // The window names the first few, by name, and counts the rest.
    const auto* line = window_->findChild<QLabel*>(QStringLiteral("unreadable"));
    QVERIFY(line->isVisible());
    QVERIFY2(line->text().contains(QStringLiteral("<b>bold<i>.csv (не запись")), qPrintable(line->text()));
    QVERIFY2(line->text().contains(QStringLiteral("и ещё 3 файла")), qPrintable(line->text()));
}

void TestJournal::rowsNewestFirst()
{
    const JournalWindow& w = *window_;
    QCOMPARE(columnShown(w, Column::Pupil), QStringList({QStringLiteral("-Ёлкин Фёдор"), QStringLiteral("Сидоров Пётр"),
                                                         QStringLiteral("Петрова Анна"), QStringLiteral("Иванов Иван")}));
    // The newest row whole, as the record has it.
    QStringList first;
    for (const ColumnSpec& c : kColumns)
        first << table(w)->model()->index(0, int(c.column)).data().toString();
    QCOMPARE(first, QStringList({QStringLiteral("05.01.2027"), QStringLiteral("11:30"), QStringLiteral("-Ёлкин Фёдор"),
                                 QStringLiteral("9Б"), QStringLiteral("средний"), QStringLiteral("2"), QStringLiteral("0"),
                                 kFormulaComputer}));
    const auto* status = w.findChild<QLabel*>(QStringLiteral("status"));
    QVERIFY2(status->text().contains(QStringLiteral("Результатов: 4, показано: 4")), qPrintable(status->text()));
}

// A click on a column's header sorts by it, a second the other way; the
// time sorts as the tests were taken, not as text.
void TestJournal::sortingByAnyColumn()
{
    QTableView* view = table(*window_);
    QHeaderView* header = view->horizontalHeader();
    const auto clickHeader = [&](Column column) {
        const int x = header->sectionViewportPosition(int(column)) + header->sectionSize(int(column)) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickHeader(Column::Grade);
    QCOMPARE(header->sortIndicatorSection(), int(Column::Grade));
    QCOMPARE(columnShown(*window_, Column::Grade), QStringList({"2", "3", "3", "5"}));
    clickHeader(Column::Grade);
    QCOMPARE(columnShown(*window_, Column::Grade), QStringList({"5", "3", "3", "2"}));
    clickHeader(Column::Level);
    QCOMPARE(columnShown(*window_, Column::Level).first(), QStringLiteral("простой"));
    QCOMPARE(columnShown(*window_, Column::Level).last(), QStringLiteral("сложный"));
    clickHeader(Column::Computer);
    QCOMPARE(columnShown(*window_, Column::Computer).first(), kBoldComputer);
    clickHeader(Column::Time);
    QCOMPARE(columnShown(*window_, Column::Time), QStringList({"10:15", "10:40", "09:00", "11:30"}));
    clickHeader(Column::Time);
    QCOMPARE(columnShown(*window_, Column::Time), QStringList({"11:30", "09:00", "10:40", "10:15"}));
}

void TestJournal::filtersByClassAndDate()
{
    auto* form = window_->findChild<QComboBox*>(QStringLiteral("formFilter"));
    auto* date = window_->findChild<QComboBox*>(QStringLiteral("dateFilter"));
    // "8А" and "8 а" are one class, shown as its newest record spells it.
    QStringList forms;
    for (int i = 0; i < form->count(); ++i)
        forms << form->itemText(i);
    QCOMPARE(forms, QStringList({QStringLiteral("все классы"), QStringLiteral("8 а"), QStringLiteral("9Б")}));
    QCOMPARE(date->count(), 3);
    QCOMPARE(date->itemText(1), QStringLiteral("05.01.2027"));

    // By the keyboard, as the teacher would: the label's shortcut, then the arrows.
    window_->activateWindow();
    table(*window_)->setFocus();
    QTest::sendKeyEvent(QTest::Click, window_.get(), Qt::Key(u'К'), QStringLiteral("к"), Qt::AltModifier);
    QVERIFY(form->hasFocus());
    QTest::keyClick(form, Qt::Key_Down);
    QCOMPARE(form->currentText(), QStringLiteral("8 а"));
    QCOMPARE(columnShown(*window_, Column::Pupil).size(), 2);
    QCOMPARE(columnShown(*window_, Column::Form), QStringList({QStringLiteral("8 а"), QStringLiteral("8А")}));
    date->setCurrentIndex(1);
    QCOMPARE(columnShown(*window_, Column::Pupil), QStringList());
    form->setCurrentIndex(0);
    QCOMPARE(columnShown(*window_, Column::Date), QStringList({"05.01.2027", "05.01.2027"}));
    form->setCurrentIndex(2);
    QCOMPARE(columnShown(*window_, Column::Pupil).size(), 2);
    const auto* status = window_->findChild<QLabel*>(QStringLiteral("status"));
    QVERIFY2(status->text().contains(QStringLiteral("показано: 2")), qPrintable(status->text()));
    form->setCurrentIndex(0);
    date->setCurrentIndex(0);
    QCOMPARE(columnShown(*window_, Column::Pupil).size(), 4);
}

// Enter on a row opens its answers; Escape closes them.
void TestJournal::answersOfARow()
{
    QTableView* view = table(*window_);
    const int row = int(columnShown(*window_, Column::Pupil).indexOf(QStringLiteral("Сидоров Пётр")));
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("answers"));
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto* answers = dialog->findChild<QTableWidget*>(QStringLiteral("answerTable"));
    QCOMPARE(answers->rowCount(), kQuestionsPerLevel);
    const auto rowText = [&answers](int r) {
        QStringList cells;
        for (int c = 0; c < answers->columnCount(); ++c)
            cells << answers->item(r, c)->text();
        return cells;
    };
    QCOMPARE(rowText(0), QStringList({"1", kMarkupQuestion, "B", "B", QStringLiteral("верно")}));
    QCOMPARE(rowText(9), QStringList({"10", QStringLiteral("Вопрос 10"), "C", "C", QStringLiteral("верно")}));
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("where"))->text().contains(kImageAccount));
    QTest::keyClick(answers, Qt::Key_Escape);
    QTRY_VERIFY(!window_->findChild<QDialog*>(QStringLiteral("answers")));

    // A test with wrong and unanswered questions, by a double click.
    const int other = int(columnShown(*window_, Column::Pupil).indexOf(QStringLiteral("Иванов Иван")));
    const QRect cell = view->visualRect(view->model()->index(other, int(Column::Pupil)));
    // QTest's double click is its second press and release.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    dialog = window_->findChild<QDialog*>(QStringLiteral("answers"));
    QVERIFY(dialog);
    answers = dialog->findChild<QTableWidget*>(QStringLiteral("answerTable"));
    QCOMPARE(rowText(8), QStringList({"9", QStringLiteral("Вопрос 9"), "C", "B", QStringLiteral("неверно")}));
    QCOMPARE(rowText(9), QStringList({"10", QStringLiteral("Вопрос 10"), QStringLiteral("нет ответа"), "C",
                                      QStringLiteral("неверно")}));
    dialog->close();
}

// Every label shows plain text; a tool tip is rich text that shows the
// cell's text as it is; the print is built of text, not markup.
void TestJournal::nothingTakenAsMarkup()
{
    QTableView* view = table(*window_);
    const int row = int(columnShown(*window_, Column::Pupil).indexOf(QStringLiteral("Сидоров Пётр")));
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Enter);
    auto* dialog = window_->findChild<QDialog*>(QStringLiteral("answers"));
    QVERIFY(dialog);
    QList<QLabel*> labels = window_->findChildren<QLabel*>();
    QVERIFY(labels.size() >= 5);
    for (QLabel* label : std::as_const(labels))
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName() + ": " + label->text()));
    dialog->close();

    const QString tip = view->model()->index(row, int(Column::Computer)).data(Qt::ToolTipRole).toString();
    QTextDocument shown;
    shown.setHtml(tip);
    QCOMPARE(shown.toPlainText(), kBoldComputer);

    const auto document = shownDocument(*view->model(), QStringLiteral("<b>заголовок</b>"));
    QVERIFY(document->toPlainText().contains(kBoldComputer));
    QVERIFY(document->toPlainText().contains(QStringLiteral("<b>заголовок</b>")));
    QVERIFY(document->toHtml().contains(QStringLiteral("&lt;b&gt;PC&lt;/b&gt;")));
}

// "Сохранить…" through its file dialog: the rows shown, in their order, in
// the records' conventions. The expected bytes are written out here by
// hand: an independent copy of those conventions.
void TestJournal::savedCsvReadBack()
{
    auto* form = window_->findChild<QComboBox*>(QStringLiteral("formFilter"));
    form->setCurrentIndex(form->findText(QStringLiteral("9Б")));
    table(*window_)->sortByColumn(int(Column::Date), Qt::DescendingOrder);
    const QString path = root_.filePath(QStringLiteral("saved.csv"));
    withDialog<QFileDialog>([&] { window_->findChild<QPushButton*>(QStringLiteral("save"))->click(); },
                            [&](QFileDialog* dialog) {
                                QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                                // Typed where the dialog puts the keyboard: the file's name.
                                auto* name = qobject_cast<QLineEdit*>(dialog->focusWidget());
                                QVERIFY(name);
                                QVERIFY(name->text().endsWith(QStringLiteral(".csv")));
                                name->setText(path);
                                static_cast<QDialog*>(dialog)->accept();
                            });
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(bytes,
             QByteArray("\xEF\xBB\xBF"
                        "дата;время;ученик;класс;уровень;оценка;верных из 10;компьютер\r\n"
                        "05.01.2027;11:30;'-Ёлкин Фёдор;9Б;средний;2;0;\"'=HYPERLINK(\"\"http://x\"\")\"\r\n"
                        "05.01.2027;09:00;Сидоров Пётр;9Б;сложный;5;10;<b>PC</b>\r\n"));
    QVERIFY(window_->findChild<QLabel*>(QStringLiteral("note"))->text().contains(QStringLiteral("Сохранено")));

    // Where it cannot be written, the window says so and keeps the rows.
    QVERIFY(!window_->saveShown(root_.filePath(QStringLiteral("no-such-folder/saved.csv"))));
    QVERIFY(window_->findChild<QLabel*>(QStringLiteral("note"))->text().startsWith(QStringLiteral("Не сохранено")));
    form->setCurrentIndex(0);
}

// "Печать…" opens the toolkit's print dialog; what it prints goes to PDF too.
void TestJournal::printing()
{
    withDialog<QPrintDialog>([&] { window_->findChild<QPushButton*>(QStringLiteral("print"))->click(); },
                             [](QPrintDialog* dialog) { dialog->reject(); });
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = root_.filePath(QStringLiteral("journal.pdf"));
    printer.setOutputFileName(path);
    window_->printShown(printer);
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 5000);
}

// New results come in on their own, gone files go, and the row chosen and
// the rows in view stay where they were.
void TestJournal::pollPicksUpChanges()
{
    QTemporaryDir many;
    QList<QString> names;
    for (int i = 0; i < 40; ++i) {
        const Record r = record(QStringLiteral("Ученик %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("7В"),
                                at(6, 8, i), Level::Simple, 8, 3);
        names << recordFileName(r);
        write(many.filePath(names.last()), recordCsv(r));
    }
    JournalWindow window(many.path(), std::chrono::milliseconds(100));
    window.resize(700, 360);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* view = table(window);
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 40, 20000);
    view->setCurrentIndex(view->model()->index(20, 0));
    view->verticalScrollBar()->setValue(15);
    const QString chosen = view->currentIndex().siblingAtColumn(int(Column::Pupil)).data().toString();
    const QString onTop = view->indexAt(QPoint(0, 0)).siblingAtColumn(int(Column::Pupil)).data().toString();
    QCOMPARE(chosen, QStringLiteral("Ученик 19"));

    const Record newest = record(QStringLiteral("Новый Ученик"), QStringLiteral("7В"), at(6, 9, 0), Level::Simple, 8, 3);
    write(many.filePath(recordFileName(newest)), recordCsv(newest));
    // One row more above the rows in view, one fewer below them.
    QVERIFY(QFile::remove(many.filePath(names[0])));
    QTRY_COMPARE_WITH_TIMEOUT(columnShown(window, Column::Pupil).first(), QStringLiteral("Новый Ученик"), 20000);
    QCOMPARE(view->model()->rowCount(), 40);
    QVERIFY(!columnShown(window, Column::Pupil).contains(QStringLiteral("Ученик 00")));
    QCOMPARE(view->currentIndex().siblingAtColumn(int(Column::Pupil)).data().toString(), chosen);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view->selectionModel()->selectedRows().first().siblingAtColumn(int(Column::Pupil)).data().toString(), chosen);
    QCOMPARE(view->indexAt(QPoint(0, 0)).siblingAtColumn(int(Column::Pupil)).data().toString(), onTop);

    // A file rewritten whole in place shows what it now holds.
    Record changed = record(QStringLiteral("Ученик 05"), QStringLiteral("7В"), at(6, 8, 5), Level::Simple, 10, 3);
    write(many.filePath(names[5]), recordCsv(changed));
    const auto rightOf = [&] {
        const QStringList pupils = columnShown(window, Column::Pupil);
        return columnShown(window, Column::Right).value(int(pupils.indexOf(QStringLiteral("Ученик 05"))));
    };
    QTRY_COMPARE_WITH_TIMEOUT(rightOf(), QStringLiteral("10"), 20000);
}

// A folder that is not there: one line says so, and the table fills once it appears.
void TestJournal::folderNotThere()
{
    QTemporaryDir base;
    const QString later = base.filePath(QStringLiteral("later"));
    JournalWindow window(later, std::chrono::milliseconds(100));
    window.show();
    const auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    QTRY_VERIFY_WITH_TIMEOUT(status->text().contains(QStringLiteral("не найдена")), 20000);
    QVERIFY(QDir().mkdir(later));
    const Record r = record(QStringLiteral("Иванов Иван"), QStringLiteral("8А"), at(4, 10, 15), Level::Simple, 8, 3);
    write(later + QLatin1Char('/') + recordFileName(r), recordCsv(r));
    QTRY_COMPARE_WITH_TIMEOUT(table(window)->model()->rowCount(), 1, 20000);
    QVERIFY2(status->text().contains(QStringLiteral("Результатов: 1")), qPrintable(status->text()));
}

// The folder named after --journal, else the results folder: --results,
// else the settings (their order is the results folder's own, tested there).
void TestJournal::foldersFromTheCommandLine()
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.filePath(QStringLiteral("user")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, settings.filePath(QStringLiteral("system")));
    const QString program = QStringLiteral("emtest");
    const QString journal = QStringLiteral("--journal");
    const QString results = QStringLiteral("--results");
    QCOMPARE(journalFolder({program}), std::nullopt);
    QCOMPARE(journalFolder({program, results, QStringLiteral("/r")}), std::nullopt);
    QCOMPARE(journalFolder({program, journal}), QString());
    QSettings(QSettings::UserScope, QStringLiteral("emtest"), QStringLiteral("emtest"))
        .setValue(QStringLiteral("results/folder"), QStringLiteral("/user"));
    QCOMPARE(journalFolder({program, journal}), QStringLiteral("/user"));
    QCOMPARE(journalFolder({program, journal, QStringLiteral("/j")}), QStringLiteral("/j"));
    QCOMPARE(journalFolder({program, results, QStringLiteral("/r"), journal}), QStringLiteral("/r"));
    QCOMPARE(journalFolder({program, journal, results, QStringLiteral("/r")}), QStringLiteral("/r"));
    QCOMPARE(journalFolder({program, journal, QStringLiteral("/j"), results, QStringLiteral("/r")}), QStringLiteral("/j"));
}

QTEST_MAIN(TestJournal)
#include "test_journal.moc"
