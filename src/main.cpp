// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/appearance.h"
#include "window/form1.h"
#include "window/placement.h"

#include <QApplication>
#include <QList>
#include <QMessageLogContext>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Without a display (none set, an X server that refuses the connection, an
// unknown or broken platform plugin) the toolkit gives up while the
// application object is being made, with several lines that end in advice to
// reinstall it: no help to a pupil at a text console or over ssh. So while
// it starts, its messages are held back, and so is what the libraries under
// it write straight to standard error (Xlib prints an X server's refusal
// there). If it gives up, the program says in one line what is missing and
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
    QtMessageHandler toolkit = nullptr;
    QList<HeldMessage> messages;
    QString platformReason; // the toolkit's first word on its platform plugin
#ifdef Q_OS_UNIX
    int standardError = -1; // the real one, while a pipe stands in for it
    int pipeOut = -1;
#endif
} start;

#ifdef Q_OS_UNIX
void holdStandardError()
{
    int ends[2];
    if (pipe(ends) != 0)
        return;
    // A library that says more than the pipe holds loses the rest rather
    // than wait for a reader.
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    start.standardError = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    start.pipeOut = ends[0];
}

QByteArray releaseStandardError()
{
    QByteArray held;
    if (start.standardError < 0)
        return held;
    dup2(start.standardError, STDERR_FILENO);
    close(start.standardError);
    start.standardError = -1;
    char buffer[4096];
    for (ssize_t n; (n = read(start.pipeOut, buffer, sizeof buffer)) > 0;)
        held.append(buffer, n);
    close(start.pipeOut);
    return held;
}
#else
void holdStandardError() {}
QByteArray releaseStandardError() { return {}; }
#endif

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    std::lock_guard lock(start.mutex);
    if (type != QtFatalMsg) {
        start.messages.append({type, context.file, context.line, context.function, context.category, message});
        if (start.platformReason.isEmpty() && (type == QtWarningMsg || type == QtCriticalMsg) && context.category &&
            qstrncmp(context.category, "qt.qpa", 6) == 0)
            start.platformReason = message;
        return;
    }
    QString reason = start.platformReason;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform.startsWith("xcb")) && qEnvironmentVariableIsEmpty("DISPLAY"))
        reason = QStringLiteral("DISPLAY is not set");
    else if (reason.isEmpty())
        reason = message.section(QLatin1Char('\n'), 0, 0);
    const QString said = QString::fromLocal8Bit(releaseStandardError()).section(QLatin1Char('\n'), 0, 0, QString::SectionSkipEmpty);
    if (!said.isEmpty())
        reason += QStringLiteral(": ") + said;
    std::fprintf(stderr, "emtest: нет графического дисплея / no graphical display (%s)\n",
                 qPrintable(reason.simplified()));
    std::fflush(stderr);
    std::_Exit(1); // the toolkit is half made: there is nothing to tidy
}

void holdStartMessages()
{
    start.toolkit = qInstallMessageHandler(holdStartMessage);
    holdStandardError();
}

void releaseStartMessages()
{
    qInstallMessageHandler(start.toolkit);
    std::lock_guard lock(start.mutex);
    const QByteArray said = releaseStandardError();
    std::fwrite(said.constData(), 1, std::size_t(said.size()), stderr);
    for (const HeldMessage& m : std::as_const(start.messages))
        start.toolkit(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
    start.messages.clear();
}

} // namespace

int main(int argc, char* argv[])
{
    holdStartMessages();
    QApplication app(argc, argv);
    releaseStartMessages();
    // Ties the window to its menu entry (and icon) where the desktop asks.
    QGuiApplication::setDesktopFileName(QStringLiteral(EMTEST_APP_ID));
    setUpAppearance();

    Form1 form;
    // Whole on the screen with its frame, and centred there.
    placeOnScreen(form);
    form.show();
    return app.exec();
}
