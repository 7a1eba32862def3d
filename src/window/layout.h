// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's controls as data: kind, container, place, caption, font,
// colours and focus order. Form1 is built from these tables.

#include <QPalette>
#include <QRgb>

#include <array>
#include <span>
#include <string_view>

enum class Kind { Frame, Option, Command, Label, Picture };

// A colour of the layout: a fixed RGB value or one of the system's colours.
struct Colour {
    QPalette::ColorRole systemRole; // NoRole: use rgb
    QRgb rgb;
};
constexpr Colour rgb(QRgb value) { return {QPalette::NoRole, value}; }
constexpr Colour systemColour(QPalette::ColorRole role) { return {role, 0}; }

struct ControlSpec {
    std::string_view name;       // e.g. "Option5"
    Kind kind;
    std::string_view container;  // empty: the window itself
    int left, top, width, height; // twips, relative to the container
    std::u16string_view caption;
    double fontPoints;           // bold; 0: the window's default font
    Colour background;
    Colour text;
    Qt::Alignment align;         // of a label's text
    int focus;                   // place in the Tab order, 0: takes no focus
};

constexpr int kTwipsPerPixel = 15;

// Form1's client area and background.
constexpr int kFormWidthTwips = 12000;
constexpr int kFormHeightTwips = 8085;
constexpr std::u16string_view kFormCaption = u"электромагнитные явления";

// The 29 controls other than pictures, containers before their contents.
extern const std::array<ControlSpec, 29> kControls;

// Image1..Image39 all lie on the same square and differ only in their picture.
constexpr int kPictureCount = 39;
extern const ControlSpec kPictureControl; // geometry shared by every Image<n>

// How overlapping controls lie on one another, from the bottom up: runs of
// controls named <prefix><first>..<prefix><last>, each raised above the last.
struct StackRun {
    std::string_view prefix;
    int first, last;
};
extern const std::array<StackRun, 13> kStackingFromBottom;

// The word a control's name starts with, by kind: "Option" for Option5.
constexpr std::string_view kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Frame: return "Frame";
    case Kind::Option: return "Option";
    case Kind::Command: return "Command";
    case Kind::Label: return "Label";
    case Kind::Picture: return "Image";
    }
    return {};
}

// The number in a control's name, 12 for "Label12"; 0 where the name is not
// its kind's word followed by a number from 1 on.
constexpr int numberOf(std::string_view name, Kind kind)
{
    const std::string_view word = kindWord(kind);
    if (!name.starts_with(word) || name.size() == word.size() || name[word.size()] == '0')
        return 0;
    int n = 0;
    for (char c : name.substr(word.size())) {
        if (c < '0' || c > '9' || n > 9999)
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Mistakes an edit of the tables above can make. Each would build a wrong
// window without a word: a control of the wrong kind or none at a number, a
// top-level window for a control whose container is not found, a focus
// order that depends on sorting, a crash raising a control that is not there.
enum class LayoutMistake {
    None,
    BadName,                // not its kind's word and a number from 1 on
    SameName,               // a second control of the same name
    ContainerNotFound,      // names no frame of the table (misspelt)
    ContainerAfterContents, // the frame is listed after a control inside it
    SameFocusPlace,         // two controls at one place in the focus order
    StackingNamesNoControl, // a run that is empty or names a control not in the tables
};

struct LayoutCheck {
    LayoutMistake mistake = LayoutMistake::None;
    int row = -1; // in the control table, or the stacking for StackingNamesNoControl
};

// The first mistake in a control table, the picture controls Image1..Image<pictureCount>
// and a stacking.
constexpr LayoutCheck firstLayoutMistake(std::span<const ControlSpec> controls, int pictureCount,
                                         std::span<const StackRun> stacking)
{
    const int rows = int(controls.size());
    auto find = [&](std::string_view name) {
        for (int i = 0; i < rows; ++i)
            if (controls[std::size_t(i)].name == name)
                return i;
        return -1;
    };
    for (int i = 0; i < rows; ++i) {
        const ControlSpec& c = controls[std::size_t(i)];
        if (numberOf(c.name, c.kind) == 0)
            return {LayoutMistake::BadName, i};
        if (find(c.name) != i)
            return {LayoutMistake::SameName, i};
        if (!c.container.empty()) {
            const int container = find(c.container);
            if (container < 0 || controls[std::size_t(container)].kind != Kind::Frame)
                return {LayoutMistake::ContainerNotFound, i};
            if (container > i)
                return {LayoutMistake::ContainerAfterContents, i};
        }
        for (int j = 0; j < i && c.focus > 0; ++j)
            if (controls[std::size_t(j)].focus == c.focus)
                return {LayoutMistake::SameFocusPlace, i};
    }
    for (int r = 0; r < int(stacking.size()); ++r) {
        const StackRun& run = stacking[std::size_t(r)];
        if (run.first < 1 || run.first > run.last)
            return {LayoutMistake::StackingNamesNoControl, r};
        for (int n = run.first; n <= run.last; ++n) {
            bool found = run.prefix == kindWord(Kind::Picture) && n <= pictureCount;
            for (const ControlSpec& c : controls)
                found = found || (kindWord(c.kind) == run.prefix && numberOf(c.name, c.kind) == n);
            if (!found)
                return {LayoutMistake::StackingNamesNoControl, r};
        }
    }
    return {};
}

// Stops the build where the tables have a mistake. The compiler's message
// names the mistake and its row (counted from 1): reading one element past
// a one-element array is what cannot be evaluated at compile time.
namespace layout_table_mistake {
inline constexpr bool control_name_is_not_its_kind_and_a_number_in_row[1] = {};
inline constexpr bool two_controls_have_the_name_in_row[1] = {};
inline constexpr bool container_is_no_frame_of_the_table_in_row[1] = {};
inline constexpr bool container_is_listed_after_its_contents_in_row[1] = {};
inline constexpr bool two_controls_have_the_focus_place_in_row[1] = {};
inline constexpr bool stacking_run_names_no_control_in_row[1] = {};
} // namespace layout_table_mistake

consteval bool layoutIsSound(std::span<const ControlSpec> controls, int pictureCount,
                             std::span<const StackRun> stacking)
{
    using namespace layout_table_mistake;
    const LayoutCheck check = firstLayoutMistake(controls, pictureCount, stacking);
    const int row = check.row + 1;
    switch (check.mistake) {
    case LayoutMistake::None: return true;
    case LayoutMistake::BadName: return control_name_is_not_its_kind_and_a_number_in_row[row];
    case LayoutMistake::SameName: return two_controls_have_the_name_in_row[row];
    case LayoutMistake::ContainerNotFound: return container_is_no_frame_of_the_table_in_row[row];
    case LayoutMistake::ContainerAfterContents: return container_is_listed_after_its_contents_in_row[row];
    case LayoutMistake::SameFocusPlace: return two_controls_have_the_focus_place_in_row[row];
    case LayoutMistake::StackingNamesNoControl: return stacking_run_names_no_control_in_row[row];
    }
    return false;
}

// The first picture of each group.
constexpr int kTitleBanner = 1;
constexpr int kFirstLevelPicture = 2;     // Image2..Image4: Simple, Medium, Hard
constexpr int kFirstQuestionPicture = 5;  // Image5..Image34
constexpr int kFirstGradePicture = 35;    // Image35..Image38: grades 2..5
constexpr int kEndOfTestPicture = 39;
