// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small layout tables, each with one mistake of the kind the window's tables
// are checked for, and one without: for the check's test and for the builds
// that must stop on them.

#include "window/layout.h"

#include <array>
#include <span>

namespace mistakes {

// Builds the tables at compile time from two sound ones, kSound for the controls and
// kSoundStacking for the stacking runs. Each faulty table copies the sound rows it keeps by index,
// and kCases pairs it with the sound table of the other sort, the mistake expected and its row.
// The build test reads kCases by position, so a change to the order or number of cases has to be
// matched there.
constexpr ControlSpec control(std::string_view name, ControlKind kind, std::string_view container = {}, int focus = 0)
{
    // Place, size, text and colours are the same for every control, so tables differ only in
    // names, kinds, containers, focus places and what a label is for.
    return {name, kind, container, 0, 0, 150, 150, u"", 0, rgb(0), rgb(0), Qt::AlignLeft, focus};
}

// The label is taken by value, so the constant row passed in, such as kSound[2], stays as it is.
constexpr ControlSpec labelling(ControlSpec label, std::string_view control)
{
    label.labelFor = control;
    return label;
}

// With 2 pictures the run Image 1 to 2 fits and 1 to 3 does not; no table here has a row for an
// image.
constexpr int kPictures = 2;

// Every other table is this one with one change.
constexpr std::array kSound = {
    control("Frame1", ControlKind::Frame),
    control("Option1", ControlKind::Option, "Frame1", 1),
    control("Label1", ControlKind::Label, "Frame1"),
    control("Command1", ControlKind::Command, {}, 2),
};
// Each run gives a kind's word, its first number and its last, both included.
constexpr std::array kSoundStacking = {
    StackRun{"Image", 1, 2}, StackRun{"Frame", 1, 1}, StackRun{"Label", 1, 1},
    StackRun{"Option", 1, 1}, StackRun{"Command", 1, 1},
};

constexpr std::array kNoNumber = {kSound[0], control("Option", ControlKind::Option, "Frame1", 1), kSound[2], kSound[3]};
constexpr std::array kNumberZero = {kSound[0], kSound[1], control("Label0", ControlKind::Label, "Frame1"), kSound[3]};
// The name is well formed, but its word belongs to options while the row is a command.
constexpr std::array kOtherKindsWord = {kSound[0], kSound[1], kSound[2], control("Option2", ControlKind::Command, {}, 2)};
// The second Option1 keeps focus place 0, so that it does not also clash with the first one's
// place 1.
constexpr std::array kSameName = {kSound[0], kSound[1], control("Option1", ControlKind::Option, "Frame1"), kSound[3]};
// The only label, numbered 2: the arrays of labels have no place for it.
constexpr std::array kPastTheEnd = {kSound[0], kSound[1], control("Label2", ControlKind::Label, "Frame1"), kSound[3]};
// Label2 missing: three labels, numbered 1, 3, 4.
constexpr std::array kGap = {kSound[0], kSound[1], kSound[2], control("Label3", ControlKind::Label, "Frame1"),
                             control("Label4", ControlKind::Label, "Frame1"), kSound[3]};
constexpr std::array kMisspeltContainer = {kSound[0], kSound[1], control("Label1", ControlKind::Label, "Frame 1"),
                                           kSound[3]};
// Option1 exists and comes earlier, so only its kind makes it unfit as a container.
constexpr std::array kContainerNoFrame = {kSound[0], kSound[1], control("Label1", ControlKind::Label, "Option1"),
                                          kSound[3]};
// Rows 0 and 1 change places; the row expected is 0, the option, not the frame that comes too
// late.
constexpr std::array kContainerAfter = {kSound[1], kSound[0], kSound[2], kSound[3]};
// Place 1 is already Option1's. Place 0 may repeat: Frame1 and Label1 share it in the sound table.
constexpr std::array kSameFocus = {kSound[0], kSound[1], kSound[2], control("Command1", ControlKind::Command, {}, 1)};
constexpr std::array kLabelForMisspelt = {kSound[0], kSound[1], labelling(kSound[2], "Option2"), kSound[3]};
constexpr std::array kLabelForFrame = {kSound[0], kSound[1], labelling(kSound[2], "Frame1"), kSound[3]};
constexpr std::array kMisspeltRun = {kSoundStacking[0], kSoundStacking[1], StackRun{"Lable", 1, 1},
                                     kSoundStacking[3], kSoundStacking[4]};
constexpr std::array kRunPastLast = {kSoundStacking[0], kSoundStacking[1], StackRun{"Label", 1, 2},
                                     kSoundStacking[3], kSoundStacking[4]};
constexpr std::array kRunPastPictures = {StackRun{"Image", 1, 3}, kSoundStacking[1], kSoundStacking[2],
                                         kSoundStacking[3], kSoundStacking[4]};
// First number 2, last number 1: the run holds nothing.
constexpr std::array kEmptyRun = {kSoundStacking[0], kSoundStacking[1], kSoundStacking[2],
                                  StackRun{"Option", 2, 1}, kSoundStacking[4]};

// The spans only view the tables, which therefore have to be constants at namespace scope that
// outlast the case.
struct Case {
    const char* name;
    std::span<const ControlSpec> controls;
    std::span<const StackRun> stacking;
    LayoutMistake mistake;
    // Counts in the controls, or in the stacking runs for StackingNamesNoControl; -1 where there
    // is no mistake.
    int row; // from 0
};

// Some changes upset the stacking too: without Label1, the run Label 1 to 1 names nothing. The
// control's own mistake is still the one expected.
constexpr std::array kCases = {
    Case{"sound", kSound, kSoundStacking, LayoutMistake::None, -1},
    Case{"name without a number", kNoNumber, kSoundStacking, LayoutMistake::BadName, 1},
    Case{"number 0", kNumberZero, kSoundStacking, LayoutMistake::BadName, 2},
    Case{"another kind's word", kOtherKindsWord, kSoundStacking, LayoutMistake::BadName, 3},
    Case{"same name twice", kSameName, kSoundStacking, LayoutMistake::SameName, 2},
    Case{"number past the end", kPastTheEnd, kSoundStacking, LayoutMistake::NumberPastTheEnd, 2},
    Case{"gap in the numbers", kGap, kSoundStacking, LayoutMistake::NumberNotNext, 3},
    Case{"container misspelt", kMisspeltContainer, kSoundStacking, LayoutMistake::ContainerNotFound, 2},
    Case{"container not a frame", kContainerNoFrame, kSoundStacking, LayoutMistake::ContainerNotFound, 2},
    Case{"container after its contents", kContainerAfter, kSoundStacking, LayoutMistake::ContainerAfterContents, 0},
    Case{"two at one focus place", kSameFocus, kSoundStacking, LayoutMistake::SameFocusPlace, 3},
    Case{"label for a misspelt control", kLabelForMisspelt, kSoundStacking, LayoutMistake::LabelForNoControl, 2},
    Case{"label for a frame", kLabelForFrame, kSoundStacking, LayoutMistake::LabelForNoControl, 2},
    Case{"stacking run misspelt", kSound, kMisspeltRun, LayoutMistake::StackingNamesNoControl, 2},
    Case{"stacking run past the last label", kSound, kRunPastLast, LayoutMistake::StackingNamesNoControl, 2},
    Case{"stacking run past the pictures", kSound, kRunPastPictures, LayoutMistake::StackingNamesNoControl, 0},
    Case{"empty stacking run", kSound, kEmptyRun, LayoutMistake::StackingNamesNoControl, 3},
};

} // namespace mistakes
