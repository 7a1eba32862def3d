// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"
#include "results/pupil_results.h"
#include "window/appearance.h"
#include "window/form1.h"
#include "window/placement.h"
#ifdef Q_OS_WASM
#include "web/page_mirror.h"
#include "web/page_pictures.h"
#include "web/page_report.h"
#endif

#include <QApplication>
#include <QList>
#include <QMessageLogContext>
#include <QRegularExpression>
#include <QScreen>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

#if defined(Q_OS_UNIX) && !defined(Q_OS_WASM)
#define EMTEST_HOLD_STANDARD_ERROR
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Without a display (none set, an X server that refuses the connection, no
// Wayland compositor, an unknown platform plugin) the toolkit gives up while
// the application object is being made, with several lines that end in
// advice to reinstall it or to install a library (which advice, depends on
// its version): no help to a pupil at a text console or over ssh. So while
// it starts, its messages are held back, and so is what the libraries under
// it write straight to standard error (the X library prints an X server's
// refusal there, the Wayland library a missing runtime folder). If it gives
// up, the program says in one line what failed, in its own words, and exits
// with status 1; otherwise everything held goes out as it would have.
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
    QString displayArgument; // -display's, or empty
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

// Where the Wayland library looks for its compositor, as it does: the
// socket WAYLAND_SOCKET hands over, or WAYLAND_DISPLAY (wayland-0 where it is
// not set) in XDG_RUNTIME_DIR unless it is a whole path.
QString whyNoWayland()
{
    if (const QString socket = qEnvironmentVariable("WAYLAND_SOCKET"); !socket.isEmpty())
        return QStringLiteral("WAYLAND_SOCKET %1 is no Wayland connection").arg(socket);
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return QStringLiteral("WAYLAND_DISPLAY is not set");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("no Wayland compositor at ") + name;
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        return QStringLiteral("XDG_RUNTIME_DIR is not set");
    return QStringLiteral("no Wayland compositor at ") + folder + QLatin1Char('/') + name;
}

// What failed, in a few words. The toolkit warns once for each platform it
// tries and cannot use, and its last word names the platforms it knows; the
// advice that comes with them (reinstall, install a library) is its own and
// left out, as are the notes of its plugin loader. Each platform's plugin
// says in its own way why it could not connect; the X plugin names the
// display, the Wayland plugin only that it failed, and the loader's next
// note which of its platforms ("wayland", "wayland-egl") that was.
QString whatFailed(const QString& lastWord, const QByteArray& saidByLibraries)
{
    static const QRegularExpression unknown(QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression notLoaded(QStringLiteral("^Could not load the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression noConnection(QStringLiteral("^could not connect to display(.*)$"));
    static const QRegularExpression noWayland(QStringLiteral("^Failed to create wl_display"));
    static const QRegularExpression known(QStringLiteral("Available platform plugins are: ([^\n]*)\\."));
    const QString serverSaid =
        QString::fromUtf8(saidByLibraries).section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty).trimmed();
    QStringList reasons;
    QStringList others; // said, but not in words the program knows
    QStringList tried;  // the platforms the loader could not start
    bool unknownPlatform = false;
    bool waylandFailed = false;
    const auto noteWayland = [&](const QString& platform) {
        reasons << QStringLiteral("platform \"%1\": ").arg(platform) + whyNoWayland();
        waylandFailed = false;
    };
    for (const HeldMessage& m : std::as_const(start.messages)) {
        if (m.type == QtDebugMsg)
            continue;
        const QString said = m.text.section(QLatin1Char('\n'), 0, 0).trimmed();
        const bool fromLoader = m.category && std::string_view(m.category) == "qt.qpa.plugin";
        if (const QRegularExpressionMatch match = unknown.match(said); match.hasMatch()) {
            unknownPlatform = true;
            reasons << QStringLiteral("unknown platform \"%1\"").arg(match.captured(1)) +
                           (start.platformNamedBy.isEmpty() ? QString() : QStringLiteral(" given by ") + start.platformNamedBy);
        } else if (const QRegularExpressionMatch match = notLoaded.match(said); match.hasMatch()) {
            tried << match.captured(1);
            if (waylandFailed)
                noteWayland(match.captured(1));
        } else if (const QRegularExpressionMatch match = noConnection.match(said); match.hasMatch()) {
            const QString display = match.captured(1).trimmed();
            if (display.isEmpty())
                reasons << QStringLiteral("DISPLAY is not set");
            else
                reasons << QStringLiteral("could not connect to display ") + display +
                               (serverSaid.isEmpty() ? QString() : QStringLiteral(": ") + serverSaid);
        } else if (noWayland.match(said).hasMatch()) {
            waylandFailed = true;
        } else if (!fromLoader && !waylandFailed && m.type != QtInfoMsg) {
            others << said;
        }
    }
    if (waylandFailed)
        noteWayland(QStringLiteral("wayland"));
    if (reasons.isEmpty())
        reasons = others;
    if (reasons.isEmpty() && !tried.isEmpty())
        reasons << QStringLiteral("platform \"%1\" could not start").arg(tried.join(QStringLiteral("\", \"")));
    if (reasons.isEmpty() && !lastWord.contains(QLatin1String("no Qt platform plugin could be initialized")))
        reasons << lastWord.section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty);
    if (reasons.isEmpty())
        reasons << QStringLiteral("no platform could start");
    if (const QRegularExpressionMatch match = known.match(lastWord); unknownPlatform && match.hasMatch())
        reasons << QStringLiteral("known: ") + match.captured(1);
    reasons.removeDuplicates();
    return reasons.join(QStringLiteral("; ")).simplified();
}

// The window system the open window was on, for the line that says it went
// away: its X display or Wayland socket.
QString displayInUse()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        return QStringLiteral("Wayland compositor at ") +
               (name.startsWith(QLatin1Char('/')) ? name : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + name);
    }
    return QStringLiteral("X server at ") +
           (start.displayArgument.isEmpty() ? qEnvironmentVariable("DISPLAY") : start.displayArgument);
}

// Once the window is open, the X server or the compositor may go away (the
// pupil's session ends, the server crashes): the toolkit then says so in its
// own words, once from each thread that notices, and ends the program. The
// program says it instead, once, in its own words, and ends with its status.
bool sayIfDisplayLost(const QString& text)
{
    // Qt 6.8 adds "during blocking read event" to some and "(code N)" to
    // its X error's name; what follows the colon is the error.
    static const QRegularExpression lost(
        QStringLiteral("^The (Wayland|X11) connection (broke|experienced a fatal error)[^:]*(: (.*))?$"));
    const QRegularExpressionMatch match = lost.match(text);
    if (!match.hasMatch())
        return false;
    static std::atomic_flag said = ATOMIC_FLAG_INIT;
    if (said.test_and_set()) {
        // Another thread is saying it and ends the program.
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const QString cause = match.captured(4).trimmed();
    writeMessageLine(messageLine(Message::DisplayLost,
                                 {displayInUse() + (cause.isEmpty() ? QStringLiteral(" went away") : QStringLiteral(": ") + cause)}));
    // The toolkit's objects belong to a connection that is gone: nothing to tidy.
    std::_Exit(messageSpec(Message::DisplayLost).exitStatus);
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
    if (type != QtDebugMsg && type != QtInfoMsg)
        sayIfDisplayLost(text);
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
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            start.platformNamedBy = QStringLiteral("-platform");
        else if (qstrcmp(argv[i], "-display") == 0 || qstrcmp(argv[i], "--display") == 0)
            start.displayArgument = QString::fromLocal8Bit(argv[i + 1]);
    }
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
#ifdef Q_OS_WASM
    // The pictures are files of the web page there, not in the program.
    supplyPicturesFromPage();
#endif

    Form1 form;
#ifndef Q_OS_WASM
    // Where the school keeps results: the pupil's name, and each graded test into its folder.
    keepResults(form, app.arguments());
#endif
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
