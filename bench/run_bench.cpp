// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The benchmark: our program against the floor (a minimal Qt Widgets window),
// started alternately many times under offscreen and under Xvfb (where the
// moment the window is mapped and the phases before it are timed too); the
// memory after whole tests at 100 % and 200 %, against the floor's at its
// first frame, in alternating runs; the time from a click on "ввод" to the
// frame on the screen that shows the next picture, and the window's thread's
// processor time in it, beside the time one picture takes to decode; then
// the cost of every handler in wall time, heap growth and instructions.
// Writes report.txt and report.png into the output folder.
//
//   run_bench [--runs N] [--out DIR] [--start-only] [--probe PROGRAM]
//
// --probe measures another build of the program's probe against this
// build's floor (a before-and-after comparison on a busy machine).

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextStream>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct Stats {
    double median = 0, low = 0, high = 0, max = 0; // median, 10th and 90th percentiles, worst
};

Stats stats(QList<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    auto at = [&](double q) { return values[qsizetype(q * double(values.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.1), at(0.9), values.last()};
}

// The phases of a start that both probes print, in order.
const QStringList kPhases = {"main", "application", "appearance", "window", "placed", "shown"};

struct Run {
    double startMs = 0;
    double mappedMs = -1; // under X only
    double rssMiB = 0;
    QMap<QString, double> phaseMs; // since the process was started
};

// Watches an X display for the first top-level window to be mapped, as a
// window manager would see it.
class MapWatcher {
public:
    explicit MapWatcher(const QString& display)
    {
        connection_ = xcb_connect(qPrintable(display), nullptr);
        if (xcb_connection_has_error(connection_))
            qFatal("cannot connect to %s", qPrintable(display));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatcher() { xcb_disconnect(connection_); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // Forgets what an earlier run mapped.
    void reset()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            free(event);
    }

    // The time of the next map, or -1 if none comes within `timeoutMs`.
    long long waitForMap(int timeoutMs)
    {
        const long long deadline = monotonicNs() + timeoutMs * 1000000LL;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                free(event);
                if (mapped)
                    return monotonicNs();
            }
            const long long left = deadline - monotonicNs();
            if (left <= 0)
                return -1;
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&fd, 1, int(left / 1000000) + 1);
        }
    }

private:
    xcb_connection_t* connection_ = nullptr;
};

// Starts `program` with `env` added to the environment, waits for it, and
// reads what the probe printed: each line's first word, then the rest.
QMap<QString, QStringList> runProbe(const QString& program, const QStringList& args, const QStringList& env,
                                    long long* startedNs = nullptr, const QString& wrapper = {},
                                    const std::function<void()>& whileRunning = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& setting : env)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (startedNs)
        *startedNs = monotonicNs();
    if (wrapper.isEmpty())
        process.start(program, args);
    else
        process.start(wrapper.split(' ').first(), wrapper.split(' ').mid(1) + QStringList{program} + args);
    if (whileRunning)
        whileRunning();
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    QMap<QString, QStringList> out;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QStringList words = QString::fromUtf8(line).split(' ', Qt::SkipEmptyParts);
        if (words.size() >= 2)
            out[words[0]] << words.mid(1).join(' ');
    }
    return out;
}

Run startOnce(const QString& program, const QStringList& env, MapWatcher* watcher)
{
    long long started = 0, mapped = -1;
    if (watcher)
        watcher->reset();
    const auto out = runProbe(program, {}, env + QStringList{"BENCH_EXIT_AT_FIRST_FRAME=1"}, &started, {}, [&] {
        if (watcher)
            mapped = watcher->waitForMap(10000);
    });
    Run run{double(out["first_frame_ns"].value(0).toLongLong() - started) / 1e6,
            mapped < 0 ? -1 : double(mapped - started) / 1e6, out["rss_first_frame_kb"].value(0).toDouble() / 1024.0,
            {}};
    for (const QString& phase : out["phase"])
        run.phaseMs[phase.section(' ', 0, 0)] = double(phase.section(' ', 1).toLongLong() - started) / 1e6;
    return run;
}

// Has `program` mapped as a program read from disk is: its pages written
// back and dropped from the page cache, to be read again at its next start.
// Pages the linker has just written are held in other blocks than pages read
// from disk, and the system maps a file a block at a time (Linux 6.18 here):
// a freshly linked probe counted up to 0.9 MiB more at its first frame.
void asIfReadFromDisk(const QString& program)
{
    const int fd = open(QFile::encodeName(program).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        qFatal("cannot open %s", qPrintable(program));
    fdatasync(fd); // dirty pages cannot be dropped
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

QString startXvfb(QProcess& xvfb)
{
    for (int n = 90; n < 120; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        // Large enough for the window at 200 % without its being made smaller.
        xvfb.start("Xvfb", {QStringLiteral(":%1").arg(n), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"});
        for (int i = 0; i < 50 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
            QThread::msleep(100);
        QThread::msleep(200);
        return QStringLiteral(":%1").arg(n);
    }
    qFatal("no free X display");
}

QString ms(const Stats& s)
{
    return QString("%1 (p10-p90 %2-%3)").arg(s.median, 0, 'f', 1).arg(s.low, 0, 'f', 1).arg(s.high, 0, 'f', 1);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // the driver itself shows nothing
    QGuiApplication app(argc, argv);          // for QPainter text in the chart
    QCommandLineParser parser;
    parser.addOption({"runs", "starts of each program per platform", "N", "40"});
    parser.addOption({"out", "folder for report.txt and report.png", "DIR", BENCH_OUT_DIR});
    parser.addOption({"start-only", "measure start-up only: not memory, latency or handlers"});
    parser.addOption({"probe", "the program's probe to measure", "PROGRAM", EMTEST_PROBE});
    parser.addHelpOption();
    parser.process(app);
    const int runs = parser.value("runs").toInt();
    const QDir out(parser.value("out"));
    QDir().mkpath(out.path());

    const QString ours = parser.value("probe"), floor = FLOOR_PROBE;
    QProcess xvfb;
    const QString display = startXvfb(xvfb);
    MapWatcher watcher(display);
    const QStringList underX = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display};
    // Offscreen, a screen as large as the Xvfb one: on the platform's own
    // 800 x 600 the program would scale its window down to fit at 200 %.
    QTemporaryFile screens;
    if (!screens.open())
        qFatal("cannot write the offscreen screen's description");
    screens.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96}]})");
    screens.close();
    const QStringList offscreen = {"QT_QPA_PLATFORM=offscreen:configfile=" + screens.fileName()};
    // Each read from disk once, untimed, then from the page cache as a
    // program started again is.
    for (const QString& program : {ours, floor}) {
        asIfReadFromDisk(program);
        startOnce(program, offscreen, nullptr);
    }

    QString report;
    QTextStream text(&report);
    text << "Measured: " << QDir(ours).absolutePath() << "\n";
    text << "Load average at the start: " << [] {
        QFile load("/proc/loadavg");
        return load.open(QIODevice::ReadOnly) ? QString::fromLatin1(load.readAll()).section(' ', 0, 2) : QString("?");
    }() << "\n\n";
    text << "Start-up: process start to first frame, " << runs << " alternating starts each\n\n";
    text << QString("%1 %2 %3 %4 %5\n").arg("", -10).arg("program", -8).arg("median ms", 10).arg("p10-p90 ms", 16).arg("peak RSS MiB", 14);

    struct Figure {
        QString label;
        double ours, floor;
    };
    QList<Figure> figures;
    for (const QString platform : {"offscreen", "xcb"}) {
        QList<double> startOurs, startFloor, mappedOurs, mappedFloor, rssOurs, rssFloor;
        QMap<QString, QList<double>> phasesOurs, phasesFloor;
        const bool x = platform == QLatin1String("xcb");
        for (int i = 0; i < runs; ++i) {
            // Alternate which goes first, so neither always meets a warm cache.
            const bool oursFirst = i % 2 == 0;
            for (int k = 0; k < 2; ++k) {
                const bool isOurs = (k == 0) == oursFirst;
                const Run r = startOnce(isOurs ? ours : floor, x ? underX : offscreen, x ? &watcher : nullptr);
                (isOurs ? startOurs : startFloor) << r.startMs;
                if (x)
                    (isOurs ? mappedOurs : mappedFloor) << r.mappedMs;
                (isOurs ? rssOurs : rssFloor) << r.rssMiB;
                for (auto p = r.phaseMs.begin(); p != r.phaseMs.end(); ++p)
                    (isOurs ? phasesOurs : phasesFloor)[p.key()] << p.value();
            }
        }
        const Stats so = stats(startOurs), sf = stats(startFloor), ro = stats(rssOurs), rf = stats(rssFloor);
        for (const auto& [name, s, r] : {std::tuple{QString("emtest"), so, ro}, std::tuple{QString("floor"), sf, rf}})
            text << QString("%1 %2 %3 %4 %5\n").arg(platform, -10).arg(name, -8).arg(s.median, 10, 'f', 1)
                        .arg(QString("%1-%2").arg(s.low, 0, 'f', 1).arg(s.high, 0, 'f', 1), 16).arg(r.median, 14, 'f', 1);
        text << QString("%1 ratio start %2 (target <= 1.00), peak RSS +%3 MiB (target <= +2)\n")
                    .arg(platform, -10).arg(so.median / sf.median, 0, 'f', 3).arg(ro.median - rf.median, 0, 'f', 1);
        figures << Figure{platform + " start ms", so.median, sf.median} << Figure{platform + " RSS MiB", ro.median, rf.median};
        if (x) {
            // Process start to the window mapped: what a window manager sees.
            const Stats mo = stats(mappedOurs), mf = stats(mappedFloor);
            text << QString("%1 mapped at %2 ms against %3 ms: ratio %4 (target <= 1.00)\n")
                        .arg(platform, -10).arg(ms(mo), ms(mf)).arg(mo.median / mf.median, 0, 'f', 3);
            figures << Figure{"xcb mapped ms", mo.median, mf.median};
            // Where the time before the map goes: each phase's end, median.
            text << "xcb        phases, ms from process start (emtest / floor):";
            for (const QString& phase : kPhases)
                text << " " << phase << " " << QString::number(stats(phasesOurs[phase]).median, 'f', 1) << " / "
                     << (phasesFloor.contains(phase) ? QString::number(stats(phasesFloor[phase]).median, 'f', 1)
                                                     : QString("-"));
            text << "\n";
        }
        text << "\n";
    }

    if (parser.isSet("start-only")) {
        QTextStream(stdout) << report;
        xvfb.terminate();
        xvfb.waitForFinished();
        return 0;
    }

    // Memory after whole tests (three at each level), offscreen, against the
    // floor's at its first frame (it has nothing more to do), alternately.
    text << "Memory: resident after 9 whole tests (3 at each level) against the floor's peak at its first frame,\n"
            "offscreen, 7 alternating runs each\n";
    for (const QString scale : {"1", "2"}) {
        const QStringList env = offscreen + QStringList{"QT_SCALE_FACTOR=" + scale};
        QList<double> afterOurs, peakOurs, firstOurs, firstFloor;
        for (int i = 0; i < 7; ++i)
            for (int k = 0; k < 2; ++k) {
                if ((k == 0) == (i % 2 == 0)) {
                    const auto o = runProbe(ours, {"--whole-test", "3"}, env);
                    afterOurs << o["rss_after_test_kb"].value(0).toDouble() / 1024.0;
                    peakOurs << o["peak_rss_after_test_kb"].value(0).toDouble() / 1024.0;
                    firstOurs << o["rss_first_frame_kb"].value(0).toDouble() / 1024.0;
                } else {
                    firstFloor << startOnce(floor, env, nullptr).rssMiB;
                }
            }
        const double a = stats(afterOurs).median, f = stats(firstFloor).median;
        text << QString("at %1 %: emtest %2 MiB after the tests (peak %3, %4 at its first frame), floor %5 MiB: +%6 MiB%7\n")
                    .arg(scale.toInt() * 100).arg(a, 0, 'f', 1).arg(stats(peakOurs).median, 0, 'f', 1)
                    .arg(stats(firstOurs).median, 0, 'f', 1).arg(f, 0, 'f', 1).arg(a - f, 0, 'f', 1)
                    .arg(scale == "1" ? " (target <= +4)" : "");
        figures << Figure{QString("RSS after tests %1 %").arg(scale.toInt() * 100), a, f};
    }
    text << "\n";

    // A click on "начать" / "ввод" to the frame with the picture it brings,
    // on the screen: under Xvfb, 4 runs of two rounds of tests at each scale.
    // And what decoding one picture alone takes there, which a frame would
    // wait for if the picture were decoded only when painted.
    text << "Click on \"ввод\" to its frame on the screen (Xvfb; 4 runs x 2 rounds x 3 levels x 11 presses)\n";
    for (const QString scale : {"1", "2"}) {
        QList<double> all, cpu, decoding;
        for (int i = 0; i < 4; ++i) {
            const auto o = runProbe(ours, {"--latency", "2"}, underX + QStringList{"QT_SCALE_FACTOR=" + scale});
            for (const QString& line : o["latency"]) {
                all << line.section(' ', 1, 1).toDouble() / 1e6;
                cpu << line.section(' ', 2, 2).toDouble() / 1e6;
            }
            for (const QString& line : o["decode"])
                decoding << line.section(' ', 1).toDouble() / 1e6;
        }
        const Stats s = stats(all), c = stats(cpu), d = stats(decoding);
        text << QString("at %1 %: median %2 ms, p90 %3 ms (target < 8), worst %4 ms (target < 16), %5 presses\n")
                    .arg(scale.toInt() * 100).arg(s.median, 0, 'f', 2).arg(s.high, 0, 'f', 2).arg(s.max, 0, 'f', 2)
                    .arg(all.size());
        text << QString("        the window's thread's processor time in that: median %1 ms, p90 %2 ms, worst %3 ms\n"
                        "        one picture decoded alone: median %4 ms, p90 %5 ms, worst %6 ms\n")
                    .arg(c.median, 0, 'f', 2).arg(c.high, 0, 'f', 2).arg(c.max, 0, 'f', 2)
                    .arg(d.median, 0, 'f', 2).arg(d.high, 0, 'f', 2).arg(d.max, 0, 'f', 2);
    }
    text << "\n";

    // Handlers: wall time and heap growth over many whole tests.
    const auto whole = runProbe(ours, {"--whole-test"}, offscreen);
    QMap<QString, QList<double>> micros;
    QMap<QString, long> heapGrowth;
    QStringList order;
    for (const QString& line : whole["handler"]) {
        const QStringList f = line.split(' ');
        if (!micros.contains(f[0]))
            order << f[0];
        micros[f[0]] << f[1].toDouble() / 1000.0;
        heapGrowth[f[0]] = std::max(heapGrowth.value(f[0]), f[2].toLong());
    }

    // Instructions per handler: one callgrind dump per click.
    QMap<QString, QList<double>> instructions;
    const QString cgDir = out.filePath("callgrind");
    QDir(cgDir).removeRecursively();
    QDir().mkpath(cgDir);
    runProbe(ours, {"--callgrind"}, offscreen, nullptr,
             "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=" + cgDir + "/cg.out");
    const QRegularExpression trigger("^desc: Trigger: Client Request: (\\S+)"), total("^(?:summary|totals): (\\d+)");
    for (const QString& name : QDir(cgDir).entryList({"cg.out.*"})) {
        QFile dump(cgDir + "/" + name);
        dump.open(QIODevice::ReadOnly);
        QString handler;
        double ir = -1;
        for (const QByteArray& raw : dump.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (auto m = trigger.match(line); m.hasMatch())
                handler = m.captured(1);
            if (auto m = total.match(line); m.hasMatch())
                ir = m.captured(1).toDouble();
        }
        if (!handler.isEmpty() && ir >= 0)
            instructions[handler] << ir;
    }

    // The worst time of many includes whatever else the machine did then;
    // the 90th percentile and the instruction count are the handler's own.
    text << "Handlers alone, 90 whole tests offscreen:\n";
    text << QString("%1 %2 %3 %4 %5 %6\n").arg("handler", -8).arg("median us", 10).arg("p90 us", 8).arg("max us", 10)
                .arg("max heap B", 11).arg("instructions", 13);
    double worst = 0;
    for (const QString& h : order) {
        const Stats s = stats(micros[h]);
        worst = std::max(worst, s.median);
        text << QString("%1 %2 %3 %4 %5 %6\n").arg(h, -8).arg(s.median, 10, 'f', 1).arg(s.high, 8, 'f', 1).arg(s.max, 10, 'f', 1)
                    .arg(heapGrowth[h], 11).arg(stats(instructions[h]).median, 13, 'f', 0);
    }
    text << "\nTargets: every handler under 200 us (median); none decodes or allocates picture memory.\n";

    QFile file(out.filePath("report.txt"));
    file.open(QIODevice::WriteOnly);
    file.write(report.toUtf8());
    QTextStream(stdout) << report;

    // The chart: each figure as a pair of bars, ours against the floor's; then
    // the handlers' median times.
    QImage chart(900, 60 + 46 * int(figures.size()) + 40 + 22 * int(order.size()), QImage::Format_RGB32);
    chart.fill(Qt::white);
    QPainter p(&chart);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawText(20, 28, "emtest (blue) against the floor (grey); handlers in microseconds (200 us line)");
    int y = 50;
    for (const Figure& f : figures) {
        const double scale = 560.0 / std::max(f.ours, f.floor);
        p.drawText(20, y + 14, f.label);
        p.fillRect(QRectF(180, y, f.ours * scale, 16), QColor("#3a6fd8"));
        p.fillRect(QRectF(180, y + 18, f.floor * scale, 16), QColor("#9a9a9a"));
        p.drawText(QPointF(190 + f.ours * scale, y + 13), QString::number(f.ours, 'f', 1));
        p.drawText(QPointF(190 + f.floor * scale, y + 31), QString::number(f.floor, 'f', 1));
        y += 46;
    }
    y += 20;
    const double hscale = 560.0 / std::max(worst, 200.0);
    p.setPen(QPen(Qt::red, 1, Qt::DashLine));
    p.drawLine(QPointF(180 + 200 * hscale, y - 10), QPointF(180 + 200 * hscale, y + 22 * order.size()));
    p.setPen(Qt::black);
    for (const QString& h : order) {
        const double m = stats(micros[h]).median;
        p.drawText(20, y + 13, h);
        p.fillRect(QRectF(180, y, m * hscale, 16), QColor("#2e9d5b"));
        p.drawText(QPointF(190 + m * hscale, y + 13), QString::number(m, 'f', 1));
        y += 22;
    }
    p.end();
    chart.save(out.filePath("report.png"));

    xvfb.terminate();
    xvfb.waitForFinished();
    return 0;
}
