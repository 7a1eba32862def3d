// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reading the results folder for the journal. Every pupil can put a file
// there, so every file is untrusted: only regular files named *.csv are
// read, links are not followed, nothing larger than a record is read, and a
// file that is no whole record is listed with the reason instead. A share
// that stops answering must not freeze the window, so the folder is read on
// a thread of its own, one read at a time, and the window keeps the last
// table meanwhile.

#include "results/record.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

// One *.csv file of the folder as it was last read.
struct FolderFile {
    QString name; // the file's name in the folder
    qint64 size = -1;
    QDateTime modified;
    std::optional<Record> record; // set when the file is a whole record
    QString problem;              // otherwise why not, in Russian
};

// What a read of the folder found.
struct FolderContents {
    QString problem;         // the folder itself could not be read, or empty
    QList<FolderFile> files; // by name
    bool truncated = false;  // more than kMostFiles *.csv files: the rest were left unread
};

// A class's folder over years stays well below this; a folder that holds
// more is not a class's, and reading it all would take the reader minutes.
inline constexpr int kMostFiles = 10000;

// Reads the folder. A file whose size and time are as in `previous` is not
// read again. Blocks while the folder's file system does: call it off the
// window's thread.
FolderContents readFolder(const QString& folder, const FolderContents& previous);

// Reads the folder on a thread of its own and delivers what it found to the
// window's thread. Where the share hangs, that thread waits with it and the
// reader starts no other; it is let go rather than waited for when the
// reader is destroyed.
class FolderReader : public QObject {
    Q_OBJECT
public:
    explicit FolderReader(QString folder, QObject* parent = nullptr);
    ~FolderReader() override;

    const QString& folder() const { return folder_; }
    // Starts a read unless one is under way; false where one is.
    bool start();
    bool busy() const { return busy_; }
    // When the read under way began (invalid when none is).
    const QDateTime& since() const { return since_; }
    const FolderContents& contents() const { return contents_; }

signals:
    void finished();

private:
    struct Channel;
    void deliver(FolderContents contents);

    QString folder_;
    FolderContents contents_;
    bool busy_ = false;
    QDateTime since_;
    std::shared_ptr<Channel> channel_;
};
