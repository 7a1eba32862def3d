// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Shared by the two probe programs: marks the first frame of a window on
// screen, the phases of the start before it, and reports the process's
// memory, for the benchmark driver.

#include <QWidget>

#include <functional>

namespace probe {

// CLOCK_MONOTONIC in nanoseconds, the driver's clock too.
long long monotonicNs();

// Prints "phase <name> <CLOCK_MONOTONIC>": how far the start has come.
void phase(const char* name);

// After the first frame of `window` has been painted, prints
// "first_frame_ns <CLOCK_MONOTONIC>" and "rss_first_frame_kb <peak RSS>",
// then calls `next` (or quits when it is empty).
void onFirstFrame(QWidget* window, std::function<void()> next = {});

// Peak resident set size of this process so far, in KiB.
long peakRssKb();

// Resident set size of this process now, in KiB.
long rssKb();

// Bytes of heap in use (malloc's view), to catch allocations in a handler.
long heapInUse();

} // namespace probe
