// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A test as the pupil takes it, told as it happens: a test started, a test
// graded with every answer given. The web page passes it on to a learning
// platform (src/web/page_report.cpp). It is plain C++ over the window, so
// that the desktop build's tests check it.

#include "content/questions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Form1;

struct GivenAnswer {
    int number = 0;                    // 1..10
    std::optional<AnswerLetter> given; // none where no option was selected
    AnswerLetter correct = AnswerLetter::A;
    bool right = false;
    QString question; // the question's text
};

struct TestEvent {
    enum class Kind { Started, Graded } kind = Kind::Started;
    Level level = Level::Simple;
    QString levelCaption; // as the level option shows it
    // Graded only: the grade in view, the level's count of right answers,
    // and the answers in question order.
    int grade = 0;
    int right = 0;
    QList<GivenAnswer> answers;
};

// Calls `tell` after "начать" starts a test and after "оценка" grades one.
// Watches the window's own controls after its handlers have run, so it sees
// what they made of each press; changes nothing in the window.
void watchTests(Form1& form, std::function<void(const TestEvent&)> tell);

// The event as one JSON object, the form the page takes it in:
// {"event": "started"|"graded", "level": "simple"|"medium"|"hard",
//  "levelCaption", and for "graded" "grade", "right", "questions" and
//  "answers": [{"number", "given": "A".."D" or "", "correct", "right", "question"}]}.
QByteArray eventJson(const TestEvent& event);
