// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/delivery.h"

#include "results/record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

// A program that delivers the same outbox holds this lock in it meanwhile.
constexpr char kLockName[] = "delivering.lock";
// How long another program's delivery is waited for before this one
// leaves the outbox to it.
constexpr int kLockPatienceMs = 3000;

// The written bytes on the medium, not only in the system's cache, before
// the record may leave the outbox. Windows has no such call on a file of
// Qt's; there the close of a file on a share returns once the server has it.
bool syncToDisk(QFile& file, QString& systemSays)
{
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS)
        return true; // a file system that cannot sync has nothing to sync
    systemSays = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#else
    Q_UNUSED(file);
    Q_UNUSED(systemSays);
    return true;
#endif
}

QByteArray readKept(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.read(kLargestRecord + 1) : QByteArray();
}

} // namespace

QString outboxFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/outbox");
}

QString keepInOutbox(const QString& outbox, const QString& name, const QByteArray& bytes)
{
    if (outbox.isEmpty())
        return QStringLiteral("нет папки данных программы");
    if (!QDir().mkpath(outbox))
        return QStringLiteral("не создать папку ") + QDir::toNativeSeparators(outbox);
    // Written beside its place and renamed into it once whole and synced.
    QSaveFile file(QDir(outbox).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

QString folderProblem(const QString& folder, const QString& systemSays, bool full)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("нет папки ") + shown;
    if (!info.isDir())
        return shown + QStringLiteral(" — не папка");
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReadOnly())
        return QStringLiteral("папка ") + shown + QStringLiteral(" только для чтения");
    // (Some file systems tell no sizes at all: a share through smbnetfs
    // says 0 bytes of 0 are free.)
    if (full || (storage.isValid() && storage.bytesTotal() > 0 && storage.bytesAvailable() < kLargestRecord))
        return QStringLiteral("в папке ") + shown + QStringLiteral(" нет места");
    if (!info.isWritable())
        return QStringLiteral("нет права записи в папку ") + shown;
    // A share whose server is off or out of reach, most often.
    return QStringLiteral("папка ") + shown + QStringLiteral(" недоступна (") + systemSays + u')';
}

FolderWrite writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // O_CREAT | O_EXCL (CREATE_NEW on Windows); unbuffered, so that the
    // record goes out in one write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const QString systemSays = file.errorString();
        if (const QFileInfo there(path); there.exists())
            return {there.size() == bytes.size() ? FolderWrite::Outcome::WasThere : FolderWrite::Outcome::NameTaken, {}};
        return {FolderWrite::Outcome::NotCreated, folderProblem(folder, systemSays)};
    }
    bool whole = file.write(bytes) == bytes.size();
    QString systemSays = file.errorString();
    bool full = file.error() == QFileDevice::ResourceError; // what Qt makes of ENOSPC
    if (whole)
        whole = syncToDisk(file, systemSays);
    file.close();
    if (whole && file.error() != QFileDevice::NoError) {
        whole = false;
        systemSays = file.errorString();
        full = file.error() == QFileDevice::ResourceError;
    }
    if (whole)
        return {FolderWrite::Outcome::Whole, {}};
    // A file cut short: taken away where the folder lets its maker do so
    // (a drop box may not); the journal never takes one as whole anyway.
    file.remove();
    return {FolderWrite::Outcome::CutShort, folderProblem(folder, systemSays, full)};
}

DeliveryRound deliverOutbox(const QString& outbox, const QString& folder)
{
    DeliveryRound round;
    const QDir dir(outbox);
    if (outbox.isEmpty() || !dir.exists())
        return round; // nothing was ever kept
    QLockFile lock(dir.filePath(QString::fromLatin1(kLockName)));
    // A lock is taken from a program only once it has ended, however long
    // its delivery takes (a share that hangs).
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kLockPatienceMs)) {
        round.problem = lock.error() == QLockFile::LockFailedError
                            ? QStringLiteral("результаты передаёт другая копия программы")
                            : QStringLiteral("папка ") + QDir::toNativeSeparators(outbox) + QStringLiteral(" недоступна");
        return round;
    }
    const QStringList kept = dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QString& name : kept) {
        bool readable = false;
        const QByteArray bytes = readKept(dir.filePath(name), &readable);
        const ReadRecord read = parseRecord(bytes);
        if (!read.record) {
            // Never delivered, never deleted: for whoever looks after the computer.
            QFile::rename(dir.filePath(name), dir.filePath(name + QStringLiteral(".damaged")));
            round.setAside << name + QStringLiteral(" (") + (readable ? read.problem : QStringLiteral("не прочесть")) + u')';
            continue;
        }
        QString entry = name;  // in the outbox
        QString target = name; // in the folder
        for (int attempt = 1;; ++attempt) {
            const FolderWrite write = writeNewFile(folder, target, bytes);
            if (write.outcome == FolderWrite::Outcome::Whole || write.outcome == FolderWrite::Outcome::WasThere) {
                QFile::remove(dir.filePath(entry));
                round.delivered << name;
                break;
            }
            if (write.outcome == FolderWrite::Outcome::NotCreated) {
                round.problem = write.problem;
                return round;
            }
            // The name is taken by a cut-short file: the record goes again
            // under a new one, and the outbox keeps it under that.
            target = recordFileName(*read.record);
            if (QFile::rename(dir.filePath(entry), dir.filePath(target)))
                entry = target;
            if (write.outcome == FolderWrite::Outcome::CutShort) {
                round.problem = write.problem;
                return round;
            }
            if (attempt == 3) {
                round.problem = QStringLiteral("в папке ") + QDir::toNativeSeparators(folder) +
                                QStringLiteral(" заняты имена записей");
                return round;
            }
        }
    }
    return round;
}
