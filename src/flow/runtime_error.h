// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A run-time error stops the running handler at once; what it changed so far
// stays. Form1 says so (Message::RunTimeError) and the program carries on.

#include <QtGlobal>

#include <limits>
#include <stdexcept>

struct RunTimeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// 16-bit signed addition that refuses to overflow.
inline qint16 addChecked(qint16 a, qint16 b)
{
    const int sum = int(a) + int(b);
    if (sum > std::numeric_limits<qint16>::max() || sum < std::numeric_limits<qint16>::min())
        throw RunTimeError("Overflow");
    return qint16(sum);
}
