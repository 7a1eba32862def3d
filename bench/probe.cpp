// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "probe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <unistd.h>

namespace probe {

namespace {

// A line of /proc/self/status, in KiB.
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

class FirstFrame : public QObject {
public:
    FirstFrame(QWidget* window, std::function<void()> next) : QObject(window), next_(std::move(next)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The frame reaches the screen when this round of painting is
            // flushed; a zero timer runs right after that.
            QTimer::singleShot(0, this, [this] {
                std::printf("first_frame_ns %lld\nrss_first_frame_kb %ld\n", monotonicNs(), peakRssKb());
                std::fflush(stdout);
                // For whole-process timers (perf stat): end here, with no
                // tidying up to count.
                if (qEnvironmentVariableIsSet("BENCH_EXIT_AT_FIRST_FRAME"))
                    _exit(0);
                if (next_)
                    next_();
                else
                    QApplication::quit();
            });
        }
        return false;
    }

private:
    std::function<void()> next_;
    bool seen_ = false;
};

} // namespace

void onFirstFrame(QWidget* window, std::function<void()> next)
{
    window->installEventFilter(new FirstFrame(window, std::move(next)));
}

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void phase(const char* name)
{
    std::printf("phase %s %lld\n", name, monotonicNs());
}

long peakRssKb()
{
    return statusKb("VmHWM:");
}

long rssKb()
{
    return statusKb("VmRSS:");
}

long heapInUse()
{
    return long(mallinfo2().uordblks);
}

} // namespace probe
