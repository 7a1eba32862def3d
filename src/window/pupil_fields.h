// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Who is taking the test, where the school keeps its results: the pupil's
// surname and name and class, typed on the screens where "Ok" waits (the
// welcome screen and the grade), in a frame "ученик" that lies over the
// empty answers frame there; and one line under them that says why a name
// is refused, or where the graded test's result went. Without results the
// window has none of this.

#include <QString>

#include <array>
#include <string_view>

// What the pupil types as their surname and name and as their class, and
// a record holds: trimmed, at most kLongestPupilText characters, each a
// letter of any alphabet (or a mark on one), a digit, a space or one of
// - . ' " « » №. Empty where `text` may stand; else why not, a few words in
// Russian ("не заполнено", "длиннее 60 знаков", "недопустимый знак «@»").
inline constexpr int kLongestPupilText = 60;
QString pupilTextProblem(const QString& text);

class Form1;
class QGroupBox;
class QLabel;
class QLineEdit;

// The frame and its controls, in twips as the layout table gives the
// window's own (the frame's contents relative to it), so that a layout
// made smaller takes them along.
struct PupilControlSpec {
    std::string_view name;
    int left, top, width, height;
};
inline constexpr auto kPupilControls = std::to_array<PupilControlSpec>({
    {"PupilFrame", 4920, 1920, 6855, 5055}, // where the answers frame lies
    {"PupilNameLabel", 120, 420, 6615, 420},
    {"PupilName", 120, 840, 6615, 615},
    {"PupilFormLabel", 120, 1620, 6615, 420},
    {"PupilForm", 120, 2040, 3015, 615},
    {"PupilLine", 120, 2880, 6615, 2055},
});

struct PupilFields {
    QGroupBox* frame = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* form = nullptr;
    QLabel* line = nullptr;
    // As they stood when "Ok" last went on: trimmed, and each allowed.
    QString confirmedName;
    QString confirmedForm;
};

// Builds the frame on `window` and binds it: shown while "Ok" is, the name
// field focused then; Enter in a field presses "Ok"; and "Ok" goes on only
// with both fields filled as allowed, else the line says why and the field
// at fault takes the focus. Call before the window is placed on its screen.
// The object lives as long as the window.
PupilFields& addPupilFields(Form1& window);

// Puts `text` on the line (plain text, read by a screen reader).
void showPupilLine(PupilFields& fields, const QString& text);
