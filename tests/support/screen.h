// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Test support: drive Form1 as a pupil would and compare it with the screen
// states of the program.

#include "content/questions.h"

#include <QPoint>
#include <QStringList>

#include <optional>

class Form1;
class QWidget;

enum class Screen { Welcome, LevelChoice, LevelChosen, Questioning, Finished, Graded };

struct ScreenState {
    Screen screen;
    std::optional<Level> level = {}; // chosen level (or, in LevelChoice, the previous test's)
    int question = 0;           // Questioning: question N on screen
};

// Whether the scores are held to the screen state. Off only where a test has
// forced a score out of its range on purpose (the scoreHard overflow).
enum class Scores { Checked, Unchecked };

// Every property that the screen state fixes; one line per mismatch, so an
// empty list means the window is exactly in `expected`.
QStringList mismatches(const Form1& form, const ScreenState& expected, Scores scores = Scores::Checked);

// The screen state the window is in, if it is in one.
std::optional<ScreenState> classify(const Form1& form, Scores scores = Scores::Checked);

// Every screen state the window matches: a sound window matches exactly one.
QList<ScreenState> matchingStates(const Form1& form, Scores scores = Scores::Checked);

bool operator==(const ScreenState& a, const ScreenState& b);
QString describe(const ScreenState& state);

// The picture control in view: the highest-numbered visible one.
int pictureInView(const Form1& form);

// A left click at a point of the window, delivered through the window
// system's path: hidden controls are not hit, disabled ones ignore it.
void clickAt(Form1& form, QPoint windowPos);
// A click on the middle of a control (wherever it is visible or not).
void click(Form1& form, QWidget* control);

// Number-label colours as a string of 'G' (right), 'R' (wrong), 'N' (neutral)
// for Label6..Label15.
QString numberColours(const Form1& form);

// The text a control shows: a button's or label's text, a frame's title;
// empty for any other control.
QString shownText(const QWidget* control);

// Shows the form offscreen and waits until it can take input.
void showForm(Form1& form);

QString levelName(Level level);

// The grade (2..5) that `score` correct answers earn at `level`; a count
// beyond the bands falls into the bottom or top one.
int gradeFor(Level level, int score);
