// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as it starts (the same steps as its main()), instrumented for
// the benchmark: reports its first frame and memory, and with --whole-test
// times every handler of whole tests at each level.
//   emtest_probe                 quit at the first frame
//   emtest_probe --whole-test    then take tests; print handler costs
//   emtest_probe --callgrind     the same under callgrind: one dump per handler

#include "probe.h"

#include "window/appearance.h"
#include "window/form1.h"
#include "window/picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

namespace {

bool underCallgrind = false;

// Clicks `button` (its handler runs at once) and reports what the handler cost.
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
}

void wholeTests(Form1& form, int rounds)
{
    // The handlers are measured once the window has all its pictures, so
    // that the decoding's own allocations are not counted against them.
    for (int n = 1; n <= 39; ++n)
        form.Image(n)->picture();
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
    std::printf("rss_after_test_kb %ld\n", probe::peakRssKb());
}

} // namespace

int main(int argc, char* argv[])
{
    const bool whole = argc > 1 && (std::strcmp(argv[1], "--whole-test") == 0 || std::strcmp(argv[1], "--callgrind") == 0);
    underCallgrind = argc > 1 && std::strcmp(argv[1], "--callgrind") == 0;

    QApplication app(argc, argv);
    setUpAppearance();
    Form1 form;
    const QRect screen = form.screen()->availableGeometry();
    form.move(screen.center() - form.rect().center());
    if (whole)
        probe::onFirstFrame(&form, [&form] {
            wholeTests(form, underCallgrind ? 1 : 30);
            QApplication::quit();
        });
    else
        probe::onFirstFrame(&form);
    form.show();
    return app.exec();
}
