// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct FileBytes {
    QByteArray bytes;
    QString problem;
};

QString tooLarge()
{
    return QStringLiteral("больше %1 КБ: не запись").arg(kLargestRecord / 1024);
}

QString notAFile() { return QStringLiteral("не обычный файл"); }

// At most one byte more than a record may hold, and nothing from what is no
// regular file. On Unix the file is opened without following a link and
// without waiting (a pipe put in place of a record would block a plain
// open until someone writes to it), and what was opened is looked at
// before anything is read.
FileBytes readCapped(const QString& path)
{
    QFile file;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {{}, (errno == ELOOP ? QStringLiteral("ссылка, а не файл") : QStringLiteral("не открывается: ") + qt_error_string(errno))};
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {{}, notAFile()};
    }
    if (status.st_size > kLargestRecord) {
        ::close(fd);
        return {{}, tooLarge()};
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {{}, QStringLiteral("не открывается: ") + file.errorString()};
    }
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("не открывается: ") + file.errorString()};
    if (file.size() > kLargestRecord)
        return {{}, tooLarge()};
#endif
    // The file may grow while it is read: never more than this.
    QByteArray bytes = file.read(kLargestRecord + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("не читается: ") + file.errorString()};
    if (bytes.size() > kLargestRecord)
        return {{}, tooLarge()};
    return {bytes, {}};
}

QString folderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("папка не найдена или недоступна");
    if (!info.isDir())
        return QStringLiteral("это не папка");
    if (!info.isReadable())
        return QStringLiteral("нет доступа к папке");
    return {};
}

} // namespace

FolderContents readFolder(const QString& folder, const FolderContents& previous)
{
    FolderContents found;
    found.problem = folderProblem(folder);
    if (!found.problem.isEmpty())
        return found;
    QHash<QString, const FolderFile*> known;
    for (const FolderFile& file : previous.files)
        known.insert(file.name, &file);
    // Hidden files, links, pipes and folders named *.csv are listed too, so
    // that they can be shown as unreadable.
    QDirIterator entries(folder, {QStringLiteral("*.csv")},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        if (found.files.size() == kMostFiles) {
            found.truncated = true;
            break;
        }
        entries.next();
        const QFileInfo info = entries.fileInfo();
        FolderFile file;
        file.name = info.fileName();
        if (info.isSymLink() || info.isJunction()) {
            file.problem = QStringLiteral("ссылка, а не файл");
        } else if (!info.isFile()) {
            file.problem = notAFile();
        } else {
            file.size = info.size();
            file.modified = info.lastModified();
            if (const FolderFile* before = known.value(file.name);
                before && before->size == file.size && before->modified == file.modified) {
                found.files.append(*before);
                continue;
            }
            const FileBytes bytes = readCapped(info.filePath());
            if (!bytes.problem.isEmpty()) {
                file.problem = bytes.problem;
            } else {
                ReadRecord read = parseRecord(bytes.bytes);
                file.record = std::move(read.record);
                file.problem = file.record ? QString() : read.problem;
            }
        }
        found.files.append(file);
    }
    std::sort(found.files.begin(), found.files.end(),
              [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
    return found;
}

// What the reading thread shares with the reader: the reader, until it is
// destroyed. The thread hands its result over only while holding the lock.
struct FolderReader::Channel {
    std::mutex mutex;
    FolderReader* reader = nullptr;
};

FolderReader::FolderReader(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), channel_(std::make_shared<Channel>())
{
    channel_->reader = this;
}

FolderReader::~FolderReader()
{
    std::lock_guard lock(channel_->mutex);
    channel_->reader = nullptr;
}

bool FolderReader::start()
{
    if (busy_)
        return false;
    const auto read = [channel = channel_, folder = folder_, previous = contents_] {
        FolderContents found = readFolder(folder, previous);
        std::lock_guard lock(channel->mutex);
        if (FolderReader* reader = channel->reader)
            QMetaObject::invokeMethod(
                reader, [reader, found] { reader->deliver(found); }, Qt::QueuedConnection);
    };
    try {
        std::thread(read).detach();
    } catch (const std::exception&) {
        return false; // no thread to be had now: the next poll tries again
    }
    busy_ = true;
    since_ = QDateTime::currentDateTime();
    return true;
}

void FolderReader::deliver(FolderContents contents)
{
    contents_ = std::move(contents);
    busy_ = false;
    since_ = {};
    emit finished();
}
