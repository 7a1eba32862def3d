// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's colours. RGB values; the layout and the answer check name them.

#include <QRgb>

namespace colours {
constexpr QRgb DarkNavy = 0x000040;     // window, frames, credit line
constexpr QRgb Navy = 0x000080;         // text of the question, answers and options
constexpr QRgb White = 0xFFFFFF;        // text of the number labels
constexpr QRgb DarkRed = 0xC00000;      // frame captions, "оценка"
constexpr QRgb Green = 0x008000;        // "начать"/"ввод"
constexpr QRgb DisabledText = 0x8A8B98; // text of a disabled option or button
constexpr QRgb FocusRing = 0xFFD21F;    // keyboard focus on the coloured buttons
constexpr QRgb FrameLine = 0x5B5E8C;    // the frames' outline
} // namespace colours

constexpr QRgb ColorNeutral = 0xD5D6DF; // grey-blue: labels, options, "Ok"
constexpr QRgb ColorCorrect = 0x008000; // number label of a right answer
constexpr QRgb ColorWrong = 0xC00000;   // number label of a wrong answer
