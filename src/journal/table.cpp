// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table.h"

#include "window/appearance.h"
#include "window/colours.h"
#include "window/text.h"

#include <QHash>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Turns the records found in a folder into a table, a sorted and filtered view of it, and a CSV or
// printable copy of what is shown. JournalModel holds the rows and brings them into line with each
// new list of files through update(). It answers views with cellText for display and sortKey for
// ordering, so text and order can differ. JournalFilter sits on top, compares classes by formKey,
// and maps its own row numbers back to the model's. The two export functions read cells through
// the model they are given, so they follow its filtering and order.
Column columnAt(int section) { return kColumns.at(std::size_t(section)).column; }

QVariant sortKey(const Record& record, Column column)
{
    switch (column) {
    case Column::Date:
    case Column::Time:
        // Both in the order the tests were taken, whatever the clock's offset.
        return record.when.toMSecsSinceEpoch();
    case Column::Level:
        return int(record.level);
    case Column::Grade:
        return record.grade;
    case Column::Right:
        return record.right;
    default:
        return cellText(record, column);
    }
}

} // namespace

// Dates and times are written in the record's own offset, while sortKey orders by the instant, so
// rows from different offsets may look out of sequence.
QString cellText(const Record& record, Column column)
{
    switch (column) {
    case Column::Date:
        return record.when.toString(QStringLiteral("dd.MM.yyyy"));
    case Column::Time:
        return record.when.toString(QStringLiteral("HH:mm"));
    case Column::Pupil:
        return record.pupil;
    case Column::Form:
        return record.form;
    case Column::Level:
        return levelCaption(record.level);
    case Column::Grade:
        return QString::number(record.grade);
    case Column::Right:
        return QString::number(record.right);
    case Column::Computer:
        return record.computer;
    }
    return {};
}

// Folds case and drops whitespace anywhere, not just at the ends: " 8 B" becomes "8b". The result
// is for comparing, not for showing.
QString formKey(const QString& form)
{
    QString key = form.toCaseFolded();
    key.removeIf([](QChar c) { return c.isSpace(); });
    return key;
}

// Works in three passes whose order matters: remove, refresh in place, append. A file that is
// still listed but has no record counts as gone, so its row is removed too.
void JournalModel::update(const QList<FolderFile>& files)
{
    // The pointers lead into `files`, so they hold only for the length of this call.
    QHash<QString, const FolderFile*> found;
    for (const FolderFile& file : files)
        if (file.record)
            found.insert(file.name, &file);
    // Gone, from the end so that the rows before keep their numbers.
    for (int r = int(rows_.size()) - 1; r >= 0; --r) {
        if (!found.contains(rows_[r].file)) {
            beginRemoveRows({}, r, r);
            rows_.removeAt(r);
            endRemoveRows();
        }
    }
    QSet<QString> kept;
    for (int r = 0; r < rows_.size(); ++r) {
        JournalRow& row = rows_[r];
        kept.insert(row.file);
        // The removal pass has left only rows whose file is in `found`, so the pointer is not null
        // here.
        const FolderFile& now = *found.value(row.file);
        // Size and modification time stand for the content: the records themselves are not
        // compared, and a row with both unchanged sends no signal.
        if (now.size != row.size || now.modified != row.modified) {
            row = {now.name, *now.record, now.size, now.modified};
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        }
    }
    QList<JournalRow> added;
    for (const FolderFile& file : files)
        if (file.record && !kept.contains(file.name))
            added.append({file.name, *file.record, file.size, file.modified});
    // With nothing to add the range below would end before it starts, for example 5 to 4, which
    // beginInsertRows does not accept.
    if (added.isEmpty())
        return;
    // The last row number is inclusive: 5 rows and 2 new ones give 5 to 6.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + added.size()) - 1);
    rows_.append(added);
    endInsertRows();
}

// The table is flat, so a valid parent, which is a cell, has no children.
int JournalModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int JournalModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(kColumns.size()); }

QVariant JournalModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Record& record = rows_[index.row()].record;
    const Column column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(record, column);
    case SortRole:
        return sortKey(record, column);
    case Qt::ToolTipRole:
        // A tool tip takes text that looks like markup for rich text: this
        // one is always rich text that shows the cell's text as it is.
        return Qt::convertFromPlainText(cellText(record, column), Qt::WhiteSpaceNormal);
    case Qt::TextAlignmentRole:
        if (column == Column::Grade || column == Column::Right)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(kColumns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return toQString(kColumns[std::size_t(section)].header);
    return {};
}

JournalFilter::JournalFilter(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Sorting uses sortKey's values: numbers compare as numbers, so 10 comes after 9, and the
    // locale and case settings below affect only the text columns.
    setSortRole(JournalModel::SortRole);
    setSortLocaleAware(true);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

// The key is compared as given, and only the record's side goes through formKey: a raw "8 B" would
// match nothing, since the record yields "8b".
void JournalFilter::setForm(const QString& key)
{
    form_ = key;
    invalidateRowsFilter();
}

void JournalFilter::setDate(QDate date)
{
    date_ = date;
    invalidateRowsFilter();
}

// `r` counts rows as shown and must be in range. The reference points into the model's list, so
// don't keep it across an update().
const JournalRow& JournalFilter::row(int r) const
{
    return static_cast<const JournalModel*>(sourceModel())->row(mapToSource(index(r, 0)).row());
}

QVariant JournalFilter::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class would give the source row's number: source row 7 shown first would be headed
    // 8 rather than 1.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

// An empty class key or an invalid date switches off its half of the test. The day is taken in the
// record's own offset, so it matches the date shown in the cell.
bool JournalFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const Record& record = static_cast<const JournalModel*>(sourceModel())->row(sourceRow).record;
    return (form_.isEmpty() || formKey(record.form) == form_) && (!date_.isValid() || record.when.date() == date_);
}

QByteArray shownCsv(const QAbstractItemModel& shown)
{
    QByteArray csv("\xEF\xBB\xBF");
    // Fields go through csvField before the join, so the semicolons added here are the separators
    // between cells.
    const auto line = [&csv](const QList<QString>& fields) {
        QStringList cells;
        for (const QString& f : fields)
            cells << csvField(f);
        csv += (cells.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
    };
    QList<QString> headers;
    for (const ColumnSpec& c : kColumns)
        headers << toQString(c.header);
    // The header is written even when no rows are shown. It comes from kColumns while the cells
    // follow the model's columns, so `shown` must keep the same column order.
    line(headers);
    for (int r = 0; r < shown.rowCount(); ++r) {
        QList<QString> fields;
        for (int c = 0; c < shown.columnCount(); ++c)
            fields << shown.index(r, c).data(Qt::DisplayRole).toString();
        line(fields);
    }
    return csv;
}

std::unique_ptr<QTextDocument> shownDocument(const QAbstractItemModel& shown, const QString& heading)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(layoutFont(9, false));
    QTextCursor cursor(document.get());
    QTextCharFormat title;
    title.setFont(layoutFont(14, true));
    cursor.insertText(heading, title);
    cursor.insertBlock();

    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorder(1);
    format.setBorderBrush(QColor(colours::FrameLine));
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // One row more than shown, for the headers: shown row r lands in table row r + 1, so 30 rows
    // make a table of 31.
    QTextTable* table = cursor.insertTable(shown.rowCount() + 1, int(kColumns.size()), format);
    QTextCharFormat header;
    header.setFont(layoutFont(9, true));
    QTextCharFormat cell;
    cell.setFont(layoutFont(9, false));
    for (int c = 0; c < int(kColumns.size()); ++c)
        table->cellAt(0, c).firstCursorPosition().insertText(toQString(kColumns[std::size_t(c)].header), header);
    // insertText takes the string literally, so a name such as "<b>" prints as those characters;
    // insertHtml would read it as markup.
    for (int r = 0; r < shown.rowCount(); ++r)
        for (int c = 0; c < int(kColumns.size()); ++c)
            table->cellAt(r + 1, c).firstCursorPosition().insertText(shown.index(r, c).data().toString(), cell);
    return document;
}
