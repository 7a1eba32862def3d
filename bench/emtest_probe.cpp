// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as it starts (the same steps as its main()), instrumented for
// the benchmark: reports the phases of its start, its first frame and
// memory; then, on request, takes whole tests at each level.
//   emtest_probe                   quit at the first frame
//   emtest_probe --whole-test [N]  then N rounds of tests (30): every handler's
//                                  cost, the frames painted between clicks,
//                                  and the memory after them
//   emtest_probe --callgrind       one round under callgrind: one dump per handler
//   emtest_probe --latency [N]     under X: N rounds of tests, each "начать" /
//                                  "ввод" clicked through the X server and
//                                  timed to its frame on the screen; then
//                                  each picture's decoding alone, timed

#include "probe.h"

#include "content/questions.h"
#include "window/appearance.h"
#include "window/form1.h"
#include "window/layout.h"
#include "window/picture.h"
#include "window/placement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <valgrind/callgrind.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <time.h>

namespace {

bool underCallgrind = false;

// Clicks `button` (its handler runs at once) and reports what the handler
// cost; then lets the event loop paint the frame it leads to, which decodes
// the picture it shows, outside the handler.
void measure(const char* name, QAbstractButton* button)
{
    const long heapBefore = probe::heapInUse();
    QElapsedTimer timer;
    if (underCallgrind)
        CALLGRIND_TOGGLE_COLLECT;
    timer.start();
    button->click();
    const qint64 ns = timer.nsecsElapsed();
    if (underCallgrind) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(name);
    }
    std::printf("handler %s %lld %ld\n", name, static_cast<long long>(ns), probe::heapInUse() - heapBefore);
    QCoreApplication::processEvents();
}

// Runs the event loop for `ms` milliseconds.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void wholeTests(Form1& form, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        for (int level = 1; level <= 3; ++level) {
            measure("ok", form.Command(3));
            measure("level", form.Option(level));
            for (int press = 1; press <= 11; ++press) {
                form.Option(4 + press % 4)->click(); // an answer; no handler
                char name[16];
                std::snprintf(name, sizeof name, "press%d", press);
                measure(name, form.Command(2));
            }
            measure("grade", form.Command(1));
        }
    settle(100); // as the window then stands, idle
    std::printf("rss_after_test_kb %ld\npeak_rss_after_test_kb %ld\n", probe::rssKb(), probe::peakRssKb());
}

// The processor time this thread has used so far, in nanoseconds.
long long threadCpuNs()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec * 1000000000LL + used.tv_nsec;
}

// Waits until `picture` has been painted and that frame has reached the X
// server: a zero timer after the paint runs once the frame is flushed, and a
// round trip then makes sure the server has drawn it. The time of that, or
// -1 if no such frame came within a second; and the window's thread's
// processor time then.
class FrameOnScreen : public QObject {
public:
    FrameOnScreen(QWidget* picture, xcb_connection_t* connection) : connection_(connection)
    {
        picture->installEventFilter(this);
    }

    long long wait()
    {
        QTimer::singleShot(1000, &loop_, &QEventLoop::quit);
        loop_.exec();
        return shownNs_;
    }
    long long cpuNs() const { return cpuNs_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, this, [this] {
                free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
                shownNs_ = probe::monotonicNs();
                cpuNs_ = threadCpuNs();
                loop_.quit();
            });
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
    QEventLoop loop_;
    bool painted_ = false;
    long long shownNs_ = -1;
    long long cpuNs_ = -1;
};

// A left click on `button` as the X server delivers a pupil's: a press and a
// release sent to the window, `offset` device pixels right of the middle
// (two clicks in one place in quick succession would make a double click).
void clickThroughX(xcb_connection_t* connection, Form1& form, QWidget* button, int offset)
{
    const qreal ratio = form.devicePixelRatioF();
    const QPoint local = button->mapTo(&form, button->rect().center()) * ratio + QPoint(offset, 0);
    const QPoint global = form.mapToGlobal(QPoint()) * ratio + local;
    const xcb_window_t window = xcb_window_t(form.winId());
    for (const bool press : {true, false}) {
        xcb_button_press_event_t event{};
        event.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        event.detail = 1;
        event.time = XCB_CURRENT_TIME;
        event.root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        event.event = window;
        event.root_x = int16_t(global.x());
        event.root_y = int16_t(global.y());
        event.event_x = int16_t(local.x());
        event.event_y = int16_t(local.y());
        event.state = press ? 0 : XCB_BUTTON_MASK_1;
        event.same_screen = 1;
        xcb_send_event(connection, false, window, press ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}

// Whole tests in which every press of "начать" / "ввод" comes through the X
// server and is timed from the moment it is sent to the moment the frame
// with the picture it brings (the next question's, or the end of the test's)
// is on the screen; beside it, the processor time the window's thread spent
// on that, which other work on the machine does not lengthen. The other
// clicks go straight to their buttons.
void latencies(Form1& form, int rounds)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        qFatal("--latency needs the xcb platform");
    xcb_connection_t* connection = x11->connection();
    settle(500); // as a pupil would: not in the window's first half second
    for (int round = 0; round < rounds; ++round)
        for (const Level level : {Level::Simple, Level::Medium, Level::Hard}) {
            form.Command(3)->click();
            form.Option(1 + int(level))->click();
            settle(50);
            for (int press = 1; press <= 11; ++press) {
                form.Option(4 + press % 4)->click();
                settle(30);
                const int shown = press <= 10 ? question(level, press)->picture : kEndOfTestPicture;
                FrameOnScreen frame(form.Image(shown), connection);
                const long long cpu = threadCpuNs();
                const long long sent = probe::monotonicNs();
                clickThroughX(connection, form, form.Command(2), press % 2 ? 20 : -20);
                const long long onScreen = frame.wait();
                if (onScreen < 0)
                    qFatal("no frame with Image%d after press %d", shown, press);
                std::printf("latency press%d %lld %lld\n", press, onScreen - sent, frame.cpuNs() - cpu);
            }
            form.Command(1)->click();
            settle(50);
        }
    // What decoding a picture alone costs at this scale, one after another:
    // the least a frame would wait for if the picture were decoded only when
    // painted (more in a frame, where the memory it needs was given back).
    for (int n = 1; n <= kPictureCount; ++n) {
        QElapsedTimer timer;
        timer.start();
        decodePicture(n, form.Image(n)->size(), form.devicePixelRatioF());
        std::printf("decode Image%d %lld\n", n, static_cast<long long>(timer.nsecsElapsed()));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    probe::phase("main");
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 0;
    underCallgrind = mode == "--callgrind";

    QApplication app(argc, argv);
    probe::phase("application");
    setUpAppearance();
    probe::phase("appearance");
    Form1 form;
    probe::phase("window");
    placeOnScreen(form);
    probe::phase("placed");
    if (mode == "--whole-test" || underCallgrind)
        probe::onFirstFrame(&form, [&form, rounds] {
            wholeTests(form, underCallgrind ? 1 : rounds > 0 ? rounds : 30);
            QApplication::quit();
        });
    else if (mode == "--latency")
        probe::onFirstFrame(&form, [&form, rounds] {
            latencies(form, rounds > 0 ? rounds : 2);
            QApplication::quit();
        });
    else
        probe::onFirstFrame(&form);
    form.show();
    probe::phase("shown");
    return app.exec();
}
