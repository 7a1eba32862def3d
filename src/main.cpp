// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"
#include "window/appearance.h"
#include "window/form1.h"
#include "window/placement.h"
#ifdef Q_OS_WASM
#include "web/page_mirror.h"
#include "web/page_report.h"
#endif

#include <QApplication>
#include <QList>
#include <QMessageLogContext>
#include <QRegularExpression>
#include <QScreen>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM)
#define EMTEST_HOLD_STANDARD_ERROR
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Without a display (none set, an X server that refuses the connection, an
// unknown platform plugin) the toolkit gives up while the application object
// is being made, with several lines that end in advice to reinstall it: no
// help to a pupil at a text console or over ssh. So while it starts, its
// messages are held back, and so is what the libraries under it write
// straight to standard error (the X library prints an X server's refusal
// there). If it gives up, the program says in one line what failed and
// exits with status 1; otherwise everything held goes out as it would have.
struct HeldMessage {
    QtMsgType type;
    const char* file; // the toolkit's literals, or null
    int line;
    const char* function;
    const char* category;
    QString text;
};

struct Start {
    std::mutex mutex;
    std::atomic<bool> holding = true;
    QList<HeldMessage> messages;
    QString platformNamedBy; // "-platform", "QT_QPA_PLATFORM" or empty
#ifdef EMTEST_HOLD_STANDARD_ERROR
    int standardError = -1; // the real one while a pipe stands in for it
    int pipeOut = -1;
#endif
} start;

QtMessageHandler toolkit = nullptr;

#ifdef EMTEST_HOLD_STANDARD_ERROR
// A launcher may start the program with some of descriptors 0, 1 and 2
// closed. The next file opened would take the free number: the X
// connection would become standard input, an event loop's descriptor
// standard error, and a library's message would land there. So each one
// that is closed gets /dev/null, before anything else is opened.
void fillClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != fd)
            return; // no /dev/null: holdStandardError() then holds nothing
}

void holdStandardError()
{
    // A library that says more than the pipe holds loses the rest rather
    // than wait for a reader. The pipe and the saved standard error lie
    // above the standard three and are closed on exec.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (ends[0] <= STDERR_FILENO || ends[1] <= STDERR_FILENO || saved < 0 ||
        dup3(ends[1], STDERR_FILENO, O_CLOEXEC) < 0) {
        for (int fd : {ends[0], ends[1], saved})
            if (fd >= 0)
                close(fd);
        return;
    }
    close(ends[1]);
    start.standardError = saved;
    start.pipeOut = ends[0];
}

// Puts standard error back and returns what was said into the pipe
// meanwhile.
QByteArray releaseStandardError()
{
    QByteArray said;
    if (start.pipeOut < 0)
        return said;
    dup2(start.standardError, STDERR_FILENO);
    close(start.standardError);
    char buffer[4096];
    for (ssize_t n; (n = read(start.pipeOut, buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    close(start.pipeOut);
    start.pipeOut = start.standardError = -1;
    return said;
}
#else
void fillClosedStandardDescriptors() {}
void holdStandardError() {}
QByteArray releaseStandardError() { return {}; }
#endif

// What failed, in a few words: the toolkit warns once for each platform it
// tries and cannot use, and its last word names the platforms it knows.
QString whatFailed(const QString& lastWord, const QByteArray& saidByLibraries)
{
    static const QRegularExpression unknown(QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression noConnection(QStringLiteral("^could not connect to display(.*)$"));
    static const QRegularExpression known(QStringLiteral("Available platform plugins are: ([^\n]*)\\."));
    const QString serverSaid =
        QString::fromUtf8(saidByLibraries).section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty).trimmed();
    QStringList reasons;
    bool unknownPlatform = false;
    for (const HeldMessage& m : std::as_const(start.messages)) {
        if ((m.type != QtWarningMsg && m.type != QtCriticalMsg) || !m.category ||
            !std::string_view(m.category).starts_with("qt.qpa"))
            continue;
        const QString said = m.text.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (const QRegularExpressionMatch match = unknown.match(said); match.hasMatch()) {
            unknownPlatform = true;
            reasons << QStringLiteral("unknown platform \"%1\"").arg(match.captured(1)) +
                           (start.platformNamedBy.isEmpty() ? QString() : QStringLiteral(" given by ") + start.platformNamedBy);
        } else if (const QRegularExpressionMatch match = noConnection.match(said); match.hasMatch()) {
            const QString display = match.captured(1).trimmed();
            if (display.isEmpty())
                reasons << QStringLiteral("DISPLAY is not set");
            else
                reasons << QStringLiteral("could not connect to display ") + display +
                               (serverSaid.isEmpty() ? QString() : QStringLiteral(": ") + serverSaid);
        } else {
            reasons << said;
        }
    }
    if (reasons.isEmpty())
        reasons << lastWord.section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty);
    if (const QRegularExpressionMatch match = known.match(lastWord); unknownPlatform && match.hasMatch())
        reasons << QStringLiteral("known: ") + match.captured(1);
    return reasons.join(QStringLiteral("; ")).simplified();
}

// Every message goes through here: the program's own straight out, the
// toolkit's held back while it starts and then handed to its own handler.
void output(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && std::string_view(context.category) == lcEmtest().categoryName()) {
        writeMessageLine(text);
        return;
    }
    if (start.holding) {
        std::lock_guard lock(start.mutex);
        if (start.holding) {
            if (type == QtFatalMsg) {
                const QByteArray said = releaseStandardError();
                writeMessageLine(messageLine(Message::NoDisplay, {whatFailed(text, said)}));
                std::_Exit(messageSpec(Message::NoDisplay).exitStatus); // the toolkit is half made: nothing to tidy
            }
            start.messages.append({type, context.file, context.line, context.function, context.category, text});
            return;
        }
    }
    toolkit(type, context, text);
}

void holdStartMessages(int argc, char* argv[])
{
#ifdef EMTEST_HOLD_STANDARD_ERROR
    // Standard output or error may be a pipe whose reader has gone: a write
    // there fails and is let go, rather than end the program.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    fillClosedStandardDescriptors();
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            start.platformNamedBy = QStringLiteral("-platform");
    if (start.platformNamedBy.isEmpty() && !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        start.platformNamedBy = QStringLiteral("QT_QPA_PLATFORM");
    toolkit = qInstallMessageHandler(output);
    holdStandardError();
}

void releaseStartMessages()
{
    QList<HeldMessage> held;
    QByteArray said;
    {
        std::lock_guard lock(start.mutex);
        start.holding = false;
        said = releaseStandardError();
        held.swap(start.messages);
    }
    std::fwrite(said.constData(), 1, std::size_t(said.size()), stderr);
    std::fflush(stderr);
    for (const HeldMessage& m : std::as_const(held))
        toolkit(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
}

} // namespace

int main(int argc, char* argv[])
{
    holdStartMessages(argc, argv);
    QApplication app(argc, argv);
    releaseStartMessages();
    // Ties the window to its menu entry (and icon) where the desktop asks.
    QGuiApplication::setDesktopFileName(QStringLiteral(EMTEST_APP_ID));
    setUpAppearance();

    Form1 form;
#ifdef Q_OS_WASM
    // In the browser the page is the frame: it sizes its canvas to the
    // window and shows the caption as its title, so the window has no
    // frame of its own to be fitted in.
    form.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
#endif
    // Whole on the screen with its frame, and centred there.
    placeOnScreen(form);
    form.show();
#ifdef Q_OS_WASM
    // The browser hears nothing from the toolkit's accessibility: the page
    // keeps a copy of the window's tree for screen readers.
    mirrorIntoPage(form);
    // What the pupil does, for a learning platform that opened the page.
    reportToPage(form);
#endif
    return app.exec();
}
