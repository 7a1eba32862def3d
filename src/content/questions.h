// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The question bank: three levels of ten multiple-choice questions, constant
// data compiled into the program.

#include <array>
#include <string_view>

enum class Level { Simple, Medium, Hard };
constexpr std::array<Level, 3> kLevels = {Level::Simple, Level::Medium, Level::Hard};

// Answer A..D, shown beside the option buttons Option4..Option7.
enum class AnswerLetter { A, B, C, D };

constexpr int kQuestionsPerLevel = 10;

struct Question {
    std::u16string_view text;
    std::array<std::u16string_view, 4> answers; // indexed by AnswerLetter
    int picture;                                // picture control number, 5..34
    AnswerLetter correct;
};

// Question `number` (1..10) of `level`; nullptr for any other number.
const Question* question(Level level, int number);
