// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Taking records to the school's results folder, and keeping those it does
// not take on the pupil's own computer until it does.
//
// Each record goes into the folder as one new file, created exclusively,
// written in one write and closed, every step checked: so a drop box, where
// a pupil may create files but not read, change or delete any, takes it,
// and no two computers ever write one file. A record is first kept in the
// outbox, a folder of the pupil's own (per-user local application data),
// under the name it is to have in the results folder, and leaves it only
// once the results folder has it whole. A write that fails half way may
// leave a cut-short file there, which the journal never takes as whole;
// the record is then renamed in the outbox and goes again under the new
// name. So a record is never lost, and never in the folder twice: a file of
// its name already there at its whole size is the record itself, written by
// a run that ended before it could clear its outbox.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The outbox: "outbox" in QStandardPaths::AppLocalDataLocation (on Linux
// ~/.local/share/emtest/emtest/outbox, on Windows
// %LOCALAPPDATA%\emtest\emtest\outbox, which no roaming profile or folder
// redirection takes off the computer). Empty where there is none.
QString outboxFolder();

// Keeps `bytes` as `name` in `outbox`, whole or not at all; empty on
// success, else why not (the system's words).
QString keepInOutbox(const QString& outbox, const QString& name, const QByteArray& bytes);

struct FolderWrite {
    enum class Outcome {
        Whole,      // written now
        WasThere,   // a file of the name is there at the record's size
        NameTaken,  // a file of the name is there, cut short or not the record's
        NotCreated, // nothing was written
        CutShort,   // created, but the write or the close failed
    } outcome = Outcome::NotCreated;
    QString problem; // NotCreated, CutShort: why, in the pupil's words
};

// Writes `bytes` as the new file `name` of `folder`.
FolderWrite writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes);

struct DeliveryRound {
    QStringList delivered; // by their names in the outbox as the round began
    QStringList setAside;  // kept files that were no whole record: left in the outbox as *.damaged
    QString problem;       // why the round stopped before the outbox was empty; empty where it did not
};

// Delivers the outbox to `folder`, oldest first, stopping at the first
// record the folder does not take. One program at a time delivers an
// outbox (a lock file in it); another that finds it taken waits a little,
// then leaves it to that one.
DeliveryRound deliverOutbox(const QString& outbox, const QString& folder);

// Why `folder` did not take a file, in the pupil's words ("нет папки …",
// "нет права записи в папку …", "в папке … нет места", …); `systemSays`
// is the system's own words, given where nothing plainer fits.
QString folderProblem(const QString& folder, const QString& systemSays, bool full = false);
