// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Random input over Form1: the events a pupil can make, a model of what each
// event must do to the screen, and a runner that checks the window after every
// event and shrinks a failing run to a short sequence that still fails.

#include "support/screen.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class Form1;

namespace soak {

enum class Kind { Click, DoubleClick, Key, Resize, Maximize, Restore, ForceOverflow };

struct Event {
    Kind kind = Kind::Click;
    QPoint pos;    // Click, DoubleClick, ForceOverflow: window coordinates
    QString place; // what lay at pos when the event was made, for the report
    int key = 0;   // Key
    Qt::KeyboardModifiers modifiers = {};
    QSize size; // Resize
};
inline Event pointEvent(Kind kind, QPoint pos, const QString& place)
{
    Event e;
    e.kind = kind;
    e.pos = pos;
    e.place = place;
    return e;
}
inline Event keyEvent(int key, Qt::KeyboardModifiers modifiers = {})
{
    Event e;
    e.kind = Kind::Key;
    e.key = key;
    e.modifiers = modifiers;
    return e;
}
inline Event windowEvent(Kind kind, QSize size = {})
{
    Event e;
    e.kind = kind;
    e.size = size;
    return e;
}
QString describe(const Event& event);

// splitmix64: a seed gives the same run on every machine and library.
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 next();
    int below(int n); // 0..n-1
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 state_;
};

struct Failure {
    int event = -1; // index of the event after which a check failed; -1: before the first
    QString check;  // "window", "state", "counters", "scores", "picture", "colour once" or "model"
    QString detail;
};

// Called after every event, before the checks: lets a test plant a fault to
// show that the checks and the shrinking catch it.
using Fault = std::function<void(Form1&, const Event&)>;

struct Options {
    quint64 seed = 1;
    int events = 1000;
    // Now and then, in a hard test, select the right answer, set scoreHard to
    // 32767 and press "ввод", so that the press stops on the overflow.
    bool forceOverflow = false;
    // How long shrinking a failing run may take; none: until no single
    // event can be left out.
    std::optional<double> shrinkSeconds = 60;
    Fault fault;
};

struct Result {
    bool passed = true;
    int sent = 0;
    double seconds = 0;
    Failure failure;
    QList<Event> shortest; // the shortest failing sequence found
    bool minimal = false;  // no single event of `shortest` can be left out
    int replays = 0;
    QMap<QString, int> visits; // events that ended in each screen state
    int graded[3] = {};        // tests graded, per level
    int overflows = 0;         // presses stopped by the scoreHard overflow
};

Result run(const Options& options);

// Replays `events` in a fresh window and returns the first failed check.
std::optional<Failure> replay(const QList<Event>& events, const Fault& fault = {});

// The outcome in a few lines; for a failure, the seed and the shortest sequence.
QString report(const Options& options, const Result& result);

} // namespace soak
