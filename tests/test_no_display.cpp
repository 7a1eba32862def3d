// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The program started where it cannot open a window: one line in Russian and
// English on standard error that names the cause in the program's words,
// status 1, no abort, whichever platform plugins the toolkit has. Where
// EMTEST_QT_WAYLAND names a folder with the toolkit's Wayland plugin
// unpacked (tests/e2e/fetch_qt_wayland.py), the program is given it; the
// Wayland cases (noWaylandCompositor) need it, and fail without it.
//
// Nothing here waits for a time: each wait ends on what the program or the
// X server does, and CTest's time-out ends a run that hangs.

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(EMTEST_PROGRAM);
const QString kStart = QStringLiteral("emtest: нет графического дисплея / no graphical display (");

// A runtime folder of the tests' own, where no compositor listens.
const QTemporaryDir& runtimeFolder()
{
    static const QTemporaryDir folder;
    return folder;
}

// The environment of the tests without any display or platform setting.
QProcessEnvironment bare()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XAUTHORITY", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder().path());
    if (const QString wayland = qEnvironmentVariable("EMTEST_QT_WAYLAND"); !wayland.isEmpty()) {
        const QString libraries = wayland + "/usr/lib/x86_64-linux-gnu";
        environment.insert("QT_PLUGIN_PATH", libraries + "/qt6/plugins");
        environment.insert("LD_LIBRARY_PATH", libraries);
    }
    return environment;
}

struct Run {
    int status = -1;
    QString out, err;
};

Run runProgram(const QProcessEnvironment& environment, const QStringList& arguments = {})
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(kProgram, arguments);
    Run run;
    program.waitForFinished(-1);
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

} // namespace

class TestNoDisplay : public QObject {
    Q_OBJECT
private slots:
    void oneLineAndStatus1_data();
    void oneLineAndStatus1();
    void noWaylandCompositor_data();
    void noWaylandCompositor();
    void refusingXServer();
    void startsWhereThereIsAWindowSystem();
};

void TestNoDisplay::oneLineAndStatus1_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason"); // a pattern

    // Whichever plugins are installed.
    const QString known = "; known: [a-z0-9, -]*xcb[a-z0-9, -]*";
    // A toolkit built to try Wayland first says so too.
    const QString noDisplay = "(platform \"wayland\": WAYLAND_DISPLAY is not set; )?DISPLAY is not set";
    QTest::newRow("nothing set") << QStringList() << QStringList() << noDisplay;
    QTest::newRow("nothing set, C locale") << QStringList{"LC_ALL=C"} << QStringList() << noDisplay;
    // The toolkit tries Wayland first, then X: what became of Wayland depends
    // on whether its plugin is installed.
    // Wayland's display set, the toolkit tries Wayland first, then X: Wayland's
    // plugin missing, or there and without a compositor.
    QTest::newRow("only Wayland's display")
        << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList()
        << "(unknown platform \"wayland\"; DISPLAY is not set" + known +
               "|platform \"wayland\": no Wayland compositor at " + QRegularExpression::escape(runtimeFolder().path()) +
               "/wayland-0; DISPLAY is not set)";
    QTest::newRow("X asked for, DISPLAY empty") << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY="} << QStringList()
                                                << "DISPLAY is not set";
    QTest::newRow("no X server there") << QStringList{"DISPLAY=:4093"} << QStringList()
                                       << "could not connect to display :4093";
    QTest::newRow("no X server at -display") << QStringList() << QStringList{"-display", ":4093"}
                                             << "could not connect to display :4093";
    QTest::newRow("unknown QT_QPA_PLATFORM") << QStringList{"QT_QPA_PLATFORM=nonesuch"} << QStringList()
                                             << "unknown platform \"nonesuch\" given by QT_QPA_PLATFORM" + known;
    QTest::newRow("unknown QT_QPA_PLATFORM beside a display")
        << QStringList{"QT_QPA_PLATFORM=nonesuch", "DISPLAY=:0"} << QStringList()
        << "unknown platform \"nonesuch\" given by QT_QPA_PLATFORM" + known;
    QTest::newRow("unknown -platform") << QStringList() << QStringList{"-platform", "nosuchthing"}
                                       << "unknown platform \"nosuchthing\" given by -platform" + known;
    QTest::newRow("unknown -platform over QT_QPA_PLATFORM")
        << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList{"-platform", "nosuchthing"}
        << "unknown platform \"nosuchthing\" given by -platform" + known;
    QTest::newRow("unknown --platform beside a display") << QStringList{"DISPLAY=:0"}
                                                         << QStringList{"--platform", "nosuchthing"}
                                                         << "unknown platform \"nosuchthing\" given by -platform" + known;
    QTest::newRow("each platform of a list") << QStringList{"QT_QPA_PLATFORM=nonesuch;xcb"} << QStringList()
                                             << "unknown platform \"nonesuch\" given by QT_QPA_PLATFORM; "
                                                "DISPLAY is not set" + known;
}

void TestNoDisplay::oneLineAndStatus1()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QProcessEnvironment environment = bare();
    for (const QString& setting : settings)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));

    const Run run = runProgram(environment, arguments);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    const QRegularExpression line(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kStart) + reason + QRegularExpression::escape(")\n")));
    QVERIFY2(line.match(run.err).hasMatch(), qPrintable(run.err));
    // None of the toolkit's advice, which changes from one version to the
    // next and sends the pupil the wrong way.
    for (const char* advice : {"Reinstall", "From 6.", "is needed", "Available platform plugins", "even though"})
        QVERIFY2(!run.err.contains(QLatin1String(advice)), qPrintable(run.err));
}

// The Wayland plugin there and asked for, but no compositor to talk to: the
// line names the platform tried and where the compositor was looked for.
void TestNoDisplay::noWaylandCompositor_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("reason"); // %R: the runtime folder
    QTest::newRow("WAYLAND_DISPLAY not set") << QStringList{"QT_QPA_PLATFORM=wayland"}
                                             << "platform \"wayland\": WAYLAND_DISPLAY is not set";
    QTest::newRow("nothing at the socket") << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=emtest-none"}
                                           << "platform \"wayland\": no Wayland compositor at %R/emtest-none";
    // A socket left behind by a compositor that has gone refuses the connection.
    QTest::newRow("a dead compositor's socket") << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=stale"}
                                                << "platform \"wayland\": no Wayland compositor at %R/stale";
    QTest::newRow("a whole path, EGL") << QStringList{"QT_QPA_PLATFORM=wayland-egl", "WAYLAND_DISPLAY=%R/none"}
                                       << "platform \"wayland-egl\": no Wayland compositor at %R/none";
    QTest::newRow("no runtime folder") << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-0",
                                                      "XDG_RUNTIME_DIR="}
                                       << "platform \"wayland\": XDG_RUNTIME_DIR is not set";
    QTest::newRow("Wayland, then X") << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=emtest-none",
                                                    "DISPLAY=:4093"}
                                     << "platform \"wayland\": no Wayland compositor at %R/emtest-none; "
                                        "could not connect to display :4093";
}

void TestNoDisplay::noWaylandCompositor()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, reason);
    const QString folder = runtimeFolder().path();
    QProcessEnvironment environment = bare();
    QVERIFY2(runProgram(environment, {"-platform", "nonesuch"}).err.contains(QRegularExpression("known: (.*, )?wayland[,)]")),
             qEnvironmentVariableIsEmpty("EMTEST_QT_WAYLAND")
                 ? "the toolkit knows no Wayland plugin: EMTEST_QT_WAYLAND must give one"
                 : "the Wayland plugin given in EMTEST_QT_WAYLAND is not known");
    const QString stale = folder + "/stale";
    if (!QFile::exists(stale)) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(stale).constData(), sizeof address.sun_path);
        QVERIFY(fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        close(fd); // bound and never listened on
    }
    for (const QString& setting : settings) {
        const QString value = setting.section('=', 1).replace("%R", folder);
        if (value.isEmpty())
            environment.remove(setting.section('=', 0, 0));
        else
            environment.insert(setting.section('=', 0, 0), value);
    }
    const Run run = runProgram(environment);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, kStart + reason.replace("%R", folder) + ")\n");
}

// An X server that is there but turns the program away, as one does for a
// client without its authorization: the server's reason is in the line, and
// nothing else that the X library prints.
void TestNoDisplay::refusingXServer()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xauth = QStandardPaths::findExecutable("xauth");
    QVERIFY2(!xvfb.isEmpty() && !xauth.isEmpty(), "needs Xvfb and xauth (Debian's xvfb and xauth)");
    QTemporaryDir dir;
    const QString authority = dir.filePath("authority");
    QFile(authority).open(QIODevice::WriteOnly); // xauth would say it makes one
    QByteArray cookie;
    for (int i = 0; i < 16; ++i)
        cookie += char(QRandomGenerator::global()->bounded(256));
    QCOMPARE(QProcess::execute(xauth, {"-q", "-f", authority, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie.toHex()}), 0);

    // The server picks a free display and says which on its standard output.
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-auth", authority, "-nolisten", "tcp"});
    QVERIFY(server.waitForStarted());
    while (!server.canReadLine() && server.waitForReadyRead(-1)) {
    }
    QVERIFY2(server.canReadLine(), "Xvfb ended without naming its display");
    const QString display = ':' + QString::fromLatin1(server.readLine()).trimmed();

    QProcessEnvironment environment = bare();
    environment.insert("DISPLAY", display);
    environment.insert("XAUTHORITY", dir.filePath("none"));
    const Run refused = runProgram(environment);
    server.terminate();
    server.waitForFinished();

    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.err, kStart + "could not connect to display " + display +
                              ": Authorization required, but no authorization protocol specified)\n");
}

// Where there is a window system the program starts, and the toolkit's
// messages from its start go out as they would without the line's check.
// They are held back until the toolkit has started: once one from the middle
// of its start is out, the start is over, and the program must still be
// running, to end only when it is killed.
void TestNoDisplay::startsWhereThereIsAWindowSystem()
{
    QProcessEnvironment environment = bare();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_LOGGING_RULES", "qt.qpa.*=true");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(kProgram, {});
    QVERIFY(program.waitForStarted());
    const QString loaded = QStringLiteral("Successfully loaded Qt platform plugin \"offscreen\"");
    QString err;
    while (!err.contains(loaded) && program.waitForReadyRead(-1))
        err += QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(err.contains(loaded), qPrintable(err));
    QVERIFY2(program.state() == QProcess::Running, "it ended by itself");
    program.kill();
    program.waitForFinished(-1);
    QCOMPARE(program.exitStatus(), QProcess::CrashExit); // ended by the kill, not by itself
    err += QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(!err.contains("emtest:"), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "test_no_display.moc"
