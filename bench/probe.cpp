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

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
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
                // For whole-process timers (perf stat): end here, without
                // waiting for the pictures still decoding.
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

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

long heapInUse()
{
    return long(mallinfo2().uordblks);
}

} // namespace probe
