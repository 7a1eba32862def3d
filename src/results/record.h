// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One graded test as the teacher's journal keeps it: a file of its own in the
// school's results folder, written by the pupil's program and read by the
// journal window. The file is a CSV that a spreadsheet opens as it is
// (UTF-8 with a byte-order mark, ";" between fields, CRLF line ends), so a
// teacher can read a record without the program:
//
//   emtest-record;1
//   время;2027-01-04T10:15:30+03:00
//   ученик;Иванов Иван
//   класс;8 «А»
//   компьютер;KAB12-PC07
//   учётная запись;pupil07
//   версия;1.0.0.0
//   уровень;простой
//   оценка;3
//   верных ответов;8;10
//   вопрос;ответ ученика;верный ответ;верно;текст вопроса
//   1;C;C;да;Вещества, длительное время …
//   … (ten rows, question order; no letter where none was selected)
//   конец записи;10
//
// A field holding ";", a quote or a line break is quoted, quotes doubled. A
// field that begins with "=", "+", "-", "@", "'", a tab or a carriage return
// gets a leading "'", so a spreadsheet takes none as a formula; reading takes
// that one "'" off again.
// The last line is written last: a file without it was cut short and is
// never taken as whole.

#include "content/questions.h"
#include "flow/attempt_report.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct Record {
    QDateTime when; // local time with its offset from UTC
    QString pupil;  // surname and name, as typed (trimmed)
    QString form;   // the class, as typed (trimmed)
    QString computer;
    QString account;
    QString version; // the program's
    Level level = Level::Simple;
    int grade = 0; // 2..5
    int right = 0; // right answers of kQuestionsPerLevel
    QList<GivenAnswer> answers; // kQuestionsPerLevel of them, in question order
};

// The file's bytes.
QByteArray recordCsv(const Record& record);

// What a file of the folder holds: a whole record, or why it is not one
// (one line, in Russian, for the journal window to show). Any bytes may come
// in: the folder is writable by every pupil.
struct ReadRecord {
    std::optional<Record> record;
    QString problem; // empty when `record` is set
};
ReadRecord parseRecord(const QByteArray& bytes);

// A file name no other computer or run can choose at the same moment:
// date and time, computer, account and a random part, e.g.
// "20270104-101530-KAB12-PC07-pupil07-3f9a1c2b07d4e6a5.csv". Characters a file
// system or a share may refuse are replaced.
QString recordFileName(const Record& record);


// The level as a record names it: the caption of its option in the test's
// window, as the pupil chose it.
QString levelCaption(Level level);

// One field as a record writes it: quoted where it holds ";", a quote or a
// line break, and made inert where a spreadsheet would take it for a
// formula. Other CSV files of the program (the journal's saved table) follow
// the same conventions with it.
QString csvField(const QString& value);

// The larger files are not records: the journal reads no more than this.
inline constexpr qint64 kLargestRecord = 64 * 1024;
