// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

#include <cstdio>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#elif defined(Q_OS_UNIX)
#include <cerrno>
#include <unistd.h>
#endif

// Turns a table entry and its details into one line and sends it out. say() logs the line under
// this category; the handler installed in main.cpp recognises the category and passes the text to
// writeMessageLine(), which does the writing.
Q_LOGGING_CATEGORY(lcEmtest, "emtest")

QString messageLine(Message message, std::initializer_list<QString> details)
{
    const std::u16string_view text = messageSpec(message).text;
    QString line = QString::fromUtf16(kMessagePrefix.data(), qsizetype(kMessagePrefix.size()));
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One digit picks the detail, counted from zero: "%2" gives 1. "%0", a final '%' or a
        // number beyond the details is copied as plain text.
        const int detail = text[i] == u'%' && i + 1 < text.size() ? int(text[i + 1]) - int(u'1') : -1;
        if (detail >= 0 && detail < int(details.size())) {
            line += details.begin()[detail];
            ++i;
        } else {
            line += QChar(text[i]);
        }
    }
    return line;
}

void say(Message message, std::initializer_list<QString> details)
{
    // Passed as an argument to "%s", so a percent sign in a detail is not read as a format.
    qCCritical(lcEmtest, "%s", qUtf8Printable(messageLine(message, details)));
}

void writeMessageLine(const QString& line)
{
#if defined(Q_OS_WIN)
    const QString text = line + QLatin1Char('\n');
    // wchar_t is 16 bits wide on Windows, so the UTF-16 data can be passed as it is.
    OutputDebugStringW(reinterpret_cast<const wchar_t*>(text.utf16()));
#else
    const QByteArray bytes = line.toUtf8() + '\n';
#if defined(Q_OS_UNIX)
    // write() may take only part of the bytes, so each pass resumes at `done`; an interrupted call
    // is retried.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // a pipe with no reader, a full disk: nowhere to say so
        done += n;
    }
#else
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
#endif
#endif
}
