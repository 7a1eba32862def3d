// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal_window.h"

#include "journal/folder.h"
#include "journal/table.h"
#include "results/settings.h"
#include "window/appearance.h"
#include "window/colours.h"
#include "window/text.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The test's window's colours: navy around, grey-blue fields with navy text.
QPalette journalPalette()
{
    // Starts from the application's palette, so the roles not named below keep its colours.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(colours::DarkNavy));
    palette.setColor(QPalette::WindowText, QColor(ColorNeutral));
    palette.setColor(QPalette::Base, QColor(ColorNeutral));
    palette.setColor(QPalette::AlternateBase, QColor(colours::White));
    palette.setColor(QPalette::Text, QColor(colours::Navy));
    palette.setColor(QPalette::Button, QColor(ColorNeutral));
    palette.setColor(QPalette::ButtonText, QColor(colours::Navy));
    palette.setColor(QPalette::Highlight, QColor(colours::Navy));
    palette.setColor(QPalette::HighlightedText, QColor(colours::White));
    palette.setColor(QPalette::ToolTipBase, QColor(colours::White));
    palette.setColor(QPalette::ToolTipText, QColor(colours::Navy));
    // The calls above name no colour group and so set the role for all groups, disabled included.
    // This loop must stay after them, or they would paint disabled text like live text.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(colours::DisabledText));
    return palette;
}

// A table's header in the fields' navy, its sort mark too (the style draws
// that in the window's text colour, grey-blue here).
void tableLook(QTableView* table)
{
    QPalette palette = table->palette();
    palette.setColor(QPalette::WindowText, QColor(colours::Navy));
    table->setPalette(palette);
}

constexpr double kTextPoints = 11;

// A line of the window that shows text from the folder: plain text only,
// whatever it looks like, wrapped where it is long.
QLabel* plainLine(QWidget* parent, const char* name)
{
    // The label belongs to the parent widget, but placing it in a layout is left to the caller.
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A long path or file name without spaces is cut at the window's edge
    // rather than widen it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Text from a file of the folder on one line: its line breaks, tabs and other
// control characters become spaces.
QString oneLine(QString text)
{
    // Characters are swapped one for one, so the length stays the same: "7", tab, "А" becomes "7
    // А", still three characters.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

// A file's name in the window's lines: on one line, and shortened in the
// middle where it is long (any pupil can name a file of the folder).
QString shownName(const QString& name)
{
    // A longer name comes out at exactly 60 characters: 40 from the front, the ellipsis, 19 from
    // the end. Of a name of 100 characters 41 are dropped, and the end with its extension stays
    // readable.
    constexpr qsizetype kLongest = 60;
    const QString line = oneLine(name);
    return line.size() <= kLongest ? line : line.left(kLongest - 20) + QChar(u'…') + line.right(19);
}

// Relies on AnswerLetter running A, B, C, D from zero: C is 2, and two past 'A' is 'C'.
QString letter(AnswerLetter a) { return QString(QChar(u'A' + int(a))); }

// The ten answers of one test, in a dialog of their own.
void showAnswers(QWidget* parent, const JournalRow& row)
{
    // The record is read only while the dialog is being built. Labels and cells hold their own
    // strings, so a later read of the folder cannot change or invalidate an open dialog.
    const Record& r = row.record;
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("answers"));
    // The dialog is on the heap and outlives this function. Without this attribute each closed one
    // would stay in memory until the parent window goes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Ответы: ") + oneLine(r.pupil));
    // Qt does not hand a widget's palette and font down to a child that is a window of its own, so
    // both are set here again.
    dialog->setPalette(journalPalette());
    dialog->setAutoFillBackground(true);
    dialog->setFont(parent->font());
    auto* layout = new QVBoxLayout(dialog);

    QLabel* pupil = plainLine(dialog, "pupil");
    pupil->setFont(layoutFont(14, true));
    pupil->setText(oneLine(r.pupil));
    QLabel* test = plainLine(dialog, "test");
    // One arg() call with all seven strings fills the places in a single pass. With chained calls
    // a "%2" typed as the class would itself be taken for a place and filled; that is why the
    // numbers are turned into strings first.
    test->setText(QStringLiteral("класс %1 · %2 %3 · уровень: %4 · оценка: %5 · верных ответов: %6 из %7")
                      .arg(oneLine(r.form), cellText(r, Column::Date), cellText(r, Column::Time),
                           levelCaption(r.level), QString::number(r.grade), QString::number(r.right),
                           QString::number(kQuestionsPerLevel)));
    // Filled in a single call for the same reason: all four values come from the file or its name.
    QLabel* where = plainLine(dialog, "where");
    where->setText(QStringLiteral("компьютер %1 · учётная запись %2 · версия %3 · файл %4")
                       .arg(oneLine(r.computer), oneLine(r.account), oneLine(r.version), oneLine(row.file)));
    layout->addWidget(pupil);
    layout->addWidget(test);
    layout->addWidget(where);

    auto* answers = new QTableWidget(int(r.answers.size()), 5, dialog);
    answers->setObjectName(QStringLiteral("answerTable"));
    answers->setAccessibleName(QStringLiteral("ответы ученика"));
    answers->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("вопрос"), QStringLiteral("ответ ученика"),
                                        QStringLiteral("верный ответ"), QStringLiteral("итог")});
    answers->verticalHeader()->hide();
    answers->horizontalHeader()->setHighlightSections(false);
    tableLook(answers);
    answers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    answers->setSelectionBehavior(QAbstractItemView::SelectRows);
    answers->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab then moves on to the close button instead of going from cell to cell.
    answers->setTabKeyNavigation(false);
    answers->setWordWrap(true);
    answers->setAlternatingRowColors(true);
    answers->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Overrides the mode just given to all columns, so it has to come second. The question takes
    // the width the others leave, and its wrapped text sets the row's height through the vertical
    // header's mode below.
    answers->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    answers->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int i = 0; i < r.answers.size(); ++i) {
        const GivenAnswer& a = r.answers[i];
        // The order here must match the header labels above. An answer that was not given is put
        // in words, so the cell is never blank.
        const QString cells[] = {QString::number(a.number), a.question,
                                 a.given ? letter(*a.given) : QStringLiteral("нет ответа"), letter(a.correct),
                                 a.right ? QStringLiteral("верно") : QStringLiteral("неверно")};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Column 1 is the question, the one long text; it keeps the default alignment.
            if (c != 1)
                item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item.
            answers->setItem(i, c, item);
        }
        // Works only after the inner loop: until setItem has run for column 4, item() returns
        // null. The colour repeats what the cell says in words.
        answers->item(i, 4)->setForeground(QColor(a.right ? ColorCorrect : ColorWrong));
    }
    layout->addWidget(answers, 1);

    auto* close = new QPushButton(QStringLiteral("Закрыть"), dialog);
    close->setObjectName(QStringLiteral("close"));
    // Enter closes the dialog through this button; accept() then also triggers the deletion set
    // above.
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    answers->setFocus();
    // A record without answers gives a table without rows, and there is nothing to select.
    if (answers->rowCount() > 0)
        answers->selectRow(0);
    // The available area leaves out task bars and the like. On a screen 800 wide the dialog gets
    // 720; from 1000 upwards it stays at 900.
    const QRect room = parent->screen()->availableGeometry();
    dialog->resize(std::min(room.width() * 9 / 10, 900), std::min(room.height() * 9 / 10, 640));
    // open() makes the dialog modal to its window and returns at once, so the function ends while
    // the dialog is still on screen.
    dialog->open();
}

// "2 файла", "5 результатов": the count with its noun in the case Russian
// gives that number.
QString countOf(qsizetype n, const char* one, const char* few, const char* many)
{
    // The last two digits are looked at first, because 11 to 14 take the third form whatever their
    // last digit: 21 gives "файл", 3 "файла", 12 and 112 "файлов", 25 "файлов".
    const qsizetype tens = n % 100, units = n % 10;
    const char* noun = (tens >= 11 && tens <= 14) ? many : units == 1 ? one : (units >= 2 && units <= 4) ? few : many;
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(noun);
}

// The toolkit's dialogs (files, printing) in Russian, as the window is.
void speakRussianInDialogs()
{
    static bool done = false;
    // exchange() sets the flag and returns its old value, so only the first window gets past this
    // line. The flag is set before loading, so a failed load is not tried again.
    if (std::exchange(done, true))
        return;
    // Owned by the application, not by the window, because the translation has to outlast the
    // window that happened to install it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/translations/qtbase_ru.qm")))
        QCoreApplication::installTranslator(translator);
}

// The unreadable files named in the window; the rest are counted.
constexpr int kNamedUnreadable = 5;

} // namespace

// Three results are possible. No value means the journal was not asked for; a path is the folder
// to read; an empty string means it was asked for but no folder is known, and the window then
// opens and says so.
std::optional<QString> journalFolder(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--journal"));
    if (at < 0)
        return std::nullopt;
    // The bounds test comes first, since "--journal" may be the last argument. A following word
    // that starts with "--" is another option, not a folder, and leads to the fallback below.
    if (at + 1 < arguments.size() && !arguments[at + 1].startsWith(QLatin1String("--")))
        return arguments[at + 1];
    const std::optional<ResultsFolder> results = resultsFolder(arguments);
    return results ? results->path : QString();
}

// The order matters: buildControls makes the widgets, the models are attached to them, the signals
// are connected, and only then does the first read start. Its result comes back through the event
// loop, so takeRead cannot run before the constructor is done.
JournalWindow::JournalWindow(const QString& folder, std::chrono::milliseconds pollEvery, QWidget* parent)
    : QWidget(parent), folder_(folder), pollEvery_(pollEvery)
{
    speakRussianInDialogs();
    setObjectName(QStringLiteral("journal"));
    setWindowTitle(toQString(kJournalCaption));
    setWindowIcon(QIcon(QStringLiteral(":/icon/emtest.ico")));
    setPalette(journalPalette());
    setAutoFillBackground(true);
    setFont(layoutFont(kTextPoints, false));
    buildControls();

    model_ = new JournalModel(this);
    filter_ = new JournalFilter(this);
    // The table sees the filter and the filter sees the model. A row number taken from the table
    // is therefore a row of filter_, not of model_.
    filter_->setSourceModel(model_);
    table_->setModel(filter_);
    // Set before sorting is enabled, because enabling it sorts at once by the column and direction
    // the header shows at that moment: the newest dates come first.
    table_->horizontalHeader()->setSortIndicator(int(Column::Date), Qt::DescendingOrder);
    table_->setSortingEnabled(true);
    const QFontMetrics metrics(table_->font());
    for (const ColumnSpec& c : kColumns) {
        // Columns are sized by their header, except the date, which is measured by a pattern as
        // long as its values. The four extra characters leave room around the text.
        const QString widest = c.column == Column::Date ? QStringLiteral("00.00.0000") : toQString(c.header);
        table_->setColumnWidth(int(c.column), metrics.horizontalAdvance(widest) + 4 * metrics.averageCharWidth());
    }
    // These two widths replace the ones the loop set, so they must follow it.
    table_->setColumnWidth(int(Column::Form), metrics.averageCharWidth() * 10);
    table_->setColumnWidth(int(Column::Computer), metrics.averageCharWidth() * 16);
    // The pupil's column takes whatever width remains; the width given to it in the loop no longer
    // counts.
    table_->horizontalHeader()->setSectionResizeMode(int(Column::Pupil), QHeaderView::Stretch);

    connect(table_, &QTableView::activated, this, &JournalWindow::openAnswers);
    connect(form_, &QComboBox::currentIndexChanged, this, &JournalWindow::filterChanged);
    connect(date_, &QComboBox::currentIndexChanged, this, &JournalWindow::filterChanged);
    connect(save_, &QPushButton::clicked, this, &JournalWindow::save);
    connect(print_, &QPushButton::clicked, this, &JournalWindow::print);
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &JournalWindow::save);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, &JournalWindow::print);
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, &JournalWindow::poll);

    // Without a folder there is neither a reader nor a timer. poll and showLines test for this
    // before they use the reader.
    if (!folder_.isEmpty()) {
        // The reader gets the cleaned path, while folder_ keeps the spelling it was given, which
        // the status line shows.
        reader_ = new FolderReader(QDir::cleanPath(folder_), this);
        connect(reader_, &FolderReader::finished, this, &JournalWindow::takeRead);
        poll_ = new QTimer(this);
        poll_->setInterval(pollEvery_);
        connect(poll_, &QTimer::timeout, this, &JournalWindow::poll);
        poll_->start();
        // The timer first fires after a whole interval; this call starts the first read without
        // that wait.
        poll();
    }
    // Nothing has been read yet, so this puts just the "all" entries in the boxes, and there is a
    // current choice from the start.
    fillFilters();
    showLines();

    const QRect room = screen()->availableGeometry();
    resize(std::min(room.width() * 9 / 10, 1000), std::min(room.height() * 9 / 10, 680));
    table_->setFocus();
}

JournalWindow::~JournalWindow() = default;

// Creates and places the widgets but attaches no data. The constructor uses table_, form_, date_
// and the buttons right after this, so it must run first.
void JournalWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    // Every label of the window shows plain text, its own words too.
    auto* title = new QLabel(toQString(kJournalCaption).toLower(), this);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(layoutFont(14, true));
    QPalette red = title->palette();
    red.setColor(QPalette::WindowText, QColor(colours::DarkRed));
    title->setPalette(red);
    layout->addWidget(title);

    auto* filters = new QHBoxLayout;
    // Builds one caption with its box and adds both to the row. The buddy link makes the caption's
    // "&" letter move the focus to the box.
    const auto filter = [&](const char* name, const QString& caption, const QString& accessible) {
        auto* label = new QLabel(caption, this);
        label->setTextFormat(Qt::PlainText);
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(accessible);
        // The box widens when a refill brings longer entries, and never asks for less than twelve
        // characters.
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumContentsLength(12);
        label->setBuddy(box);
        filters->addWidget(label);
        filters->addWidget(box);
        filters->addSpacing(16);
        return box;
    };
    form_ = filter("formFilter", QStringLiteral("&Класс:"), QStringLiteral("класс"));
    date_ = filter("dateFilter", QStringLiteral("&Дата:"), QStringLiteral("дата"));
    filters->addStretch();
    save_ = new QPushButton(QStringLiteral("&Сохранить…"), this);
    save_->setObjectName(QStringLiteral("save"));
    save_->setAccessibleDescription(QStringLiteral("сохранить показанные строки в файл CSV (Ctrl+S)"));
    print_ = new QPushButton(QStringLiteral("&Печать…"), this);
    print_->setObjectName(QStringLiteral("print"));
    print_->setAccessibleDescription(QStringLiteral("напечатать показанные строки или сохранить их в PDF (Ctrl+P)"));
    for (QPushButton* b : {save_, print_}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(b->sizeHint().height() + 8);
        filters->addWidget(b);
    }
    layout->addLayout(filters);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("results"));
    table_->setAccessibleName(QStringLiteral("результаты"));
    table_->setAccessibleDescription(QStringLiteral("по строке, Enter: ответы ученика"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons; the arrows move within it.
    table_->setTabKeyNavigation(false);
    table_->setAlternatingRowColors(true);
    // Each result stays one line high; the full texts are in the answers dialog.
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setHighlightSections(false);
    tableLook(table_);
    layout->addWidget(table_, 1);

    status_ = plainLine(this, "status");
    unreadable_ = plainLine(this, "unreadable");
    note_ = plainLine(this, "note");
    for (QLabel* line : {status_, unreadable_, note_})
        layout->addWidget(line);

    // Tab would otherwise follow the order of creation, in which the buttons come before the
    // table. Each call continues the chain from the widget the previous one ended with.
    setTabOrder(form_, date_);
    setTabOrder(date_, table_);
    setTabOrder(table_, save_);
    setTabOrder(save_, print_);
}

// Called by the timer, by the refresh key and once by the constructor. While a read is under way
// start() refuses, so polls do not pile up behind a slow folder; the next tick simply asks again.
void JournalWindow::poll()
{
    if (reader_ && !reader_->start())
        showLines(); // still waiting for the folder: say so once it is long
}

// Runs on the window's thread when a read has been delivered. The anchor must be taken before the
// model is updated, as the row numbers may mean other files afterwards.
void JournalWindow::takeRead()
{
    // The row at the top stays at the top unless the view is at its start,
    // where new results come in sight.
    QString anchor;
    // A scroll value of zero leaves the anchor empty, and the view then stays at its start. The
    // point (0, 0) is in the viewport's coordinates, so it hits the first visible row, not the
    // first row of the table.
    if (table_->verticalScrollBar()->value() > 0)
        if (const QModelIndex top = table_->indexAt(QPoint(0, 0)); top.isValid())
            anchor = filter_->row(top.row()).file;
    model_->update(reader_->contents().files);
    // Comes after the model's update, since the lists are made from its records.
    fillFilters();
    if (!anchor.isEmpty()) {
        // The row is looked up by file name. If it was row 40 and two new results sort above it,
        // it is found at 42 and scrolled to the top. If its file has gone or is filtered out, no
        // row matches and the view is left alone.
        for (int r = 0; r < filter_->rowCount(); ++r) {
            if (filter_->row(r).file == anchor) {
                table_->scrollTo(filter_->index(r, 0), QAbstractItemView::PositionAtTop);
                break;
            }
        }
    }
    // A row is chosen from the start, so that the keyboard has one to move from.
    if (!table_->currentIndex().isValid() && filter_->rowCount() > 0)
        table_->setCurrentIndex(filter_->index(0, 0));
    showLines();
    // Sent last, so that a listener finds table, filters and lines already renewed.
    emit refreshed();
}

// Goes through the model rather than the filter; otherwise choosing one class would remove the
// other classes from the list.
void JournalWindow::fillFilters()
{
    // Each class once, as the newest of its records spells it, by name; each
    // day once, the newest first.
    std::map<QString, std::pair<QDateTime, QString>> forms; // key: newest record, its spelling
    std::map<QDate, int, std::greater<>> dates;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const Record& record = model_->row(r).record;
        // The key groups the spellings of a class and becomes the item's data; the spelling is
        // only what the box shows. Two spellings with the same key thus give one entry, named
        // after the later record.
        const QString key = formKey(record.form);
        if (const auto seen = forms.find(key); seen == forms.end() || record.when > seen->second.first)
            forms[key] = {record.when, oneLine(record.form)};
        ++dates[record.when.date()];
    }
    // The first entry carries an empty string, and that of the days an invalid date; filterChanged
    // passes these on when nothing is to be narrowed.
    QList<std::pair<QString, QVariant>> formItems{{QStringLiteral("все классы"), QString()}};
    for (const auto& [key, seen] : forms)
        formItems.append({seen.second, key});
    // The map is ordered by key, but the list should follow the displayed text in the user's
    // language. Starting one past the beginning keeps "все классы" on top.
    std::sort(formItems.begin() + 1, formItems.end(),
              [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    QList<std::pair<QString, QVariant>> dateItems{{QStringLiteral("все дни"), QDate()}};
    // The mark for today is part of the entry's text, so the first refill after midnight sees a
    // difference and rebuilds the list.
    const QDate today = QDate::currentDate();
    for (const auto& [date, n] : dates)
        dateItems.append({date.toString(QStringLiteral("dd.MM.yyyy")) + (date == today ? QStringLiteral(" (сегодня)") : QString()),
                          date});
    // A list is filled again only where it changes (an open list would close
    // under the teacher's hand otherwise), and what was chosen stays chosen,
    // even where its results have all gone.
    const auto refill = [](QComboBox* box, QList<std::pair<QString, QVariant>> items) {
        // Read before the box is cleared. The choice is remembered by its data, not its position
        // or text, because both of those can change between reads.
        const QVariant chosen = box->currentData();
        // Entry 0 is in the new list anyway, and an empty box has index -1, so only a real choice
        // is checked. One that is missing is added at the end under its old text, and again at
        // each refill for as long as it stays chosen.
        if (box->currentIndex() > 0 && std::none_of(items.begin(), items.end(), [&](const auto& i) { return i.second == chosen; }))
            items.append({box->currentText(), chosen});
        // The counts are compared first, so the loop never reads past the end of the new list.
        bool same = box->count() == items.size();
        for (int i = 0; same && i < box->count(); ++i)
            same = box->itemText(i) == items[i].first && box->itemData(i) == items[i].second;
        if (same)
            return;
        // Clearing and filling would emit currentIndexChanged, and filterChanged would briefly
        // apply a choice nobody made. The choice ends up the same, so the filter need not hear of
        // it. Signals resume when the lambda returns.
        const QSignalBlocker hold(box);
        box->clear();
        for (const auto& [text, data] : items)
            box->addItem(text, data);
        // findData gives -1 where there is no match, as on a first fill with nothing chosen; max()
        // turns that into entry 0.
        box->setCurrentIndex(std::max(0, box->findData(chosen)));
    };
    refill(form_, formItems);
    refill(date_, dateItems);
}

// Both filters are set again whichever box changed. The lines follow because the status gives the
// number of rows shown.
void JournalWindow::filterChanged()
{
    filter_->setForm(form_->currentData().toString());
    filter_->setDate(date_->currentData().toDate());
    showLines();
}

// Rebuilds the lines under the table from the current state, so it can be called at any time:
// after a read, after a change of filter, or when a poll finds the reader busy.
void JournalWindow::showLines()
{
    QString status;
    if (folder_.isEmpty()) {
        status = QStringLiteral("Папка результатов не задана: её называют в командной строке (emtest --journal ПАПКА) "
                                "или в настройках программы (results/folder).");
    } else {
        // What the last finished read found; a read still under way does not alter it.
        const FolderContents& read = reader_->contents();
        // Each part is formatted by itself and then appended, so a "%1" within the folder's path
        // is not filled in by a later arg().
        status = QStringLiteral("Папка %1. ").arg(QDir::toNativeSeparators(folder_));
        // On a folder problem readFolder returns no files, so the reason is shown in place of the
        // counts.
        if (!read.problem.isEmpty())
            status += QStringLiteral("Не читается: %1. Пробую снова каждые %2 с.")
                          .arg(read.problem)
                          .arg(std::chrono::duration_cast<std::chrono::seconds>(pollEvery_).count());
        else
            status += QStringLiteral("Результатов: %1, показано: %2.").arg(model_->rowCount()).arg(filter_->rowCount());
        // A read that has waited through two polls: the share is not answering.
        if (reader_->busy() && reader_->since().msecsTo(QDateTime::currentDateTime()) > 2 * pollEvery_.count())
            status += QStringLiteral(" Папка не отвечает с %1; показано, что было прочитано до того.")
                          .arg(reader_->since().toString(QStringLiteral("HH:mm:ss")));
    }
    if (status_->text() != status)
        status_->setText(status);

    QStringList unreadable;
    qsizetype count = 0;
    if (reader_) {
        for (const FolderFile& file : reader_->contents().files) {
            if (file.record)
                continue;
            // Counted first, then compared: the fifth file is still named, the sixth only counted.
            // Eight unreadable files give five names and "и ещё 3 файла".
            if (++count <= kNamedUnreadable)
                unreadable << shownName(file.name) + QStringLiteral(" (") + oneLine(file.problem) + QLatin1Char(')');
        }
    }
    QString line;
    if (count > 0) {
        line = QStringLiteral("Не прочитаны как записи: ") + unreadable.join(QStringLiteral("; "));
        if (count > kNamedUnreadable)
            line += QStringLiteral(" и ещё ") + countOf(count - kNamedUnreadable, "файл", "файла", "файлов");
        line += QLatin1Char('.');
    }
    // This can appear without any unreadable file; the trimming below then removes its leading
    // space. The single arg() fills both places marked %1.
    if (reader_ && reader_->contents().truncated)
        line += QStringLiteral(" В папке больше %1 файлов *.csv: прочитаны первые %1.").arg(kMostFiles);
    if (unreadable_->text() != line.trimmed())
        unreadable_->setText(line.trimmed());
    unreadable_->setVisible(!unreadable_->text().isEmpty());
    // Stays hidden until a save or a print has left a message in it.
    note_->setVisible(!note_->text().isEmpty());
}

void JournalWindow::openAnswers(const QModelIndex& index)
{
    // The index comes from the table, so its row is looked up in the filter.
    if (index.isValid())
        showAnswers(this, filter_->row(index.row()));
}

// Title for the printout, with class and day exactly as the boxes show them, so the page tells
// which rows were chosen.
QString JournalWindow::heading() const
{
    return toQString(kJournalCaption) + QStringLiteral(": ") + form_->currentText() + QStringLiteral(", ") +
           date_->currentText();
}

bool JournalWindow::saveShown(const QString& path)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so an existing file
    // keeps its contents if the save fails.
    QSaveFile file(path);
    // Each step runs only if the one before succeeded; write() reports failure as -1. Without the
    // commit what was written is discarded, and the message below takes its reason from the same
    // file object.
    const bool saved = file.open(QIODevice::WriteOnly) && file.write(shownCsv(*filter_)) >= 0 && file.commit();
    note_->setText(saved ? QStringLiteral("Сохранено: %1.").arg(QDir::toNativeSeparators(path))
                         : QStringLiteral("Не сохранено (%1): %2.").arg(QDir::toNativeSeparators(path), file.errorString()));
    note_->show();
    return saved;
}

void JournalWindow::save()
{
    // Under "все дни" this date is invalid, and the suggested name then carries today's date
    // instead of the chosen day.
    const QDate day = date_->currentData().toDate();
    const QString name = QStringLiteral("журнал-%1.csv").arg((day.isValid() ? day : QDate::currentDate()).toString(Qt::ISODate));
    // The documents folder where there is one, else the home folder.
    QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Also covers an empty answer from the system, since an empty path is not a folder.
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить журнал"), QDir(start).filePath(name),
                                                      QStringLiteral("Таблица CSV (*.csv)"));
    // Cancelling the dialog returns an empty path: nothing is written and the note keeps its last
    // text.
    if (!path.isEmpty())
        saveShown(path);
}

void JournalWindow::printShown(QPrinter& printer)
{
    // Takes its rows from the filter, so the paper shows what the table does.
    shownDocument(*filter_, heading())->print(&printer);
    // Reported as a PDF only if the printer has both that format and a file name; otherwise the
    // printer's name is given.
    note_->setText(printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
                       ? QStringLiteral("Сохранено в PDF: %1.").arg(QDir::toNativeSeparators(printer.outputFileName()))
                       : QStringLiteral("Отправлено на печать: %1.").arg(printer.printerName()));
    note_->show();
}

void JournalWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(toQString(kJournalCaption));
    // The dialog writes the user's choices straight into this printer object, which is then passed
    // on to printShown. On cancel nothing is printed and the note is left as it was.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать журнала"));
    if (dialog.exec() == QDialog::Accepted)
        printShown(printer);
}
