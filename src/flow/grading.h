// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The grade bands: each level maps its count of correct answers to a grade
// of the five-point scale. The level pictures print these same bands: their
// drawing source reads kBandTests from this file (one band a line).

#include "content/questions.h"

#include <array>
#include <limits>

struct BandTest {
    Level level;
    int lowest, highest; // inclusive bounds of the level's score
    int grade;           // 2..5, shown by grade picture Image33 + grade
};

namespace band {
constexpr int Bottom = std::numeric_limits<int>::min();
constexpr int Top = std::numeric_limits<int>::max();
} // namespace band

// All nine run on every grading, in this order; a count outside 0..10 falls
// into the bottom or top band of its level.
constexpr std::array<BandTest, 9> kBandTests = {{
    {Level::Simple, band::Bottom, 7, 2},
    {Level::Simple, 8, band::Top, 3},
    {Level::Medium, band::Bottom, 4, 2},
    {Level::Medium, 5, 7, 3},
    {Level::Medium, 8, band::Top, 4},
    {Level::Hard, band::Bottom, 3, 2},
    {Level::Hard, 4, 6, 3},
    {Level::Hard, 7, 8, 4},
    {Level::Hard, 9, band::Top, 5},
}};
