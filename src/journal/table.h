// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The journal's table: one row per whole record of the folder, its columns,
// how the rows are sorted and filtered, and what is saved and printed of the
// rows shown. Everything in a row comes from a file any pupil can write, so
// it is only ever shown, saved and printed as plain text.

#include "journal/folder.h"
#include "results/record.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>

#include <array>
#include <memory>
#include <string_view>

class QTextDocument;

enum class Column { Date, Time, Pupil, Form, Level, Grade, Right, Computer };

struct ColumnSpec {
    Column column;
    std::u16string_view header;
};

// The columns, left to right; the saved file and the print have the same.
inline constexpr auto kColumns = std::to_array<ColumnSpec>({
    {Column::Date, u"дата"},
    {Column::Time, u"время"},
    {Column::Pupil, u"ученик"},
    {Column::Form, u"класс"},
    {Column::Level, u"уровень"},
    {Column::Grade, u"оценка"},
    {Column::Right, u"верных из 10"},
    {Column::Computer, u"компьютер"},
});

// What a cell shows.
QString cellText(const Record& record, Column column);

// The classes "8 А", "8а" and "8 a " are one class to the filter: spaces and
// case aside.
QString formKey(const QString& form);

// A row: the record and the file it came from.
struct JournalRow {
    QString file;
    Record record;
    qint64 size = -1; // the file's, when it was read
    QDateTime modified;
};

// The whole records of the folder, in the order they were first found.
// Rows are matched by file name when the folder is read again, so that the
// rows a view shows keep their place, selection and scroll position.
class JournalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // What a cell is sorted by.
    static constexpr int SortRole = Qt::UserRole;

    // Takes the whole records of `files`: rows of files that are gone go,
    // rows of new files are added at the end, changed ones change in place.
    void update(const QList<FolderFile>& files);
    const JournalRow& row(int r) const { return rows_.at(r); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<JournalRow> rows_;
};

// The rows of one class and one day, or all.
class JournalFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit JournalFilter(QObject* parent = nullptr);

    void setForm(const QString& key); // a formKey(), or empty for every class
    void setDate(QDate date);         // invalid for every day
    const JournalRow& row(int r) const;
    // Rows are numbered as shown (a screen reader reads the number).
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString form_;
    QDate date_;
};

// The rows `shown` holds, in its order, under a line of the column headers:
// a CSV in the records' conventions (UTF-8 with a byte-order mark, ";",
// CRLF, formulas made inert).
QByteArray shownCsv(const QAbstractItemModel& shown);

// The same rows as a document to print: `heading`, then the table, its
// header repeated on every page. Built from plain text only.
std::unique_ptr<QTextDocument> shownDocument(const QAbstractItemModel& shown, const QString& heading);
