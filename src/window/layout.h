// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's controls as data, the only place they are written down: kind,
// container, place, captions, font, colours, focus order and what a screen
// reader is told. Form1 is built from these tables, the handlers take the
// captions they set from them, and the build stops on a mistake in them.

#include "colours.h"

#include <QPalette>
#include <QRgb>

#include <array>
#include <span>
#include <string_view>

enum class ControlKind { Frame, Option, Command, Label, Picture };

// A colour of the layout: a fixed RGB value or one of the system's colours.
struct Colour {
    QPalette::ColorRole systemRole; // NoRole: use rgb
    QRgb rgb;
};
constexpr Colour rgb(QRgb value) { return {QPalette::NoRole, value}; }
constexpr Colour systemColour(QPalette::ColorRole role) { return {role, 0}; }

struct ControlSpec {
    std::string_view name;       // e.g. "Option5"
    ControlKind kind;
    std::string_view container;  // empty: the window itself
    int left, top, width, height; // twips, relative to the container
    std::u16string_view caption;
    double fontPoints;           // bold; 0: the window's default font
    Colour background;
    Colour text;
    Qt::Alignment align;         // of a label's text
    int focus;                   // place in the Tab order, 0: takes no focus
    // Columns that most controls leave empty.
    std::u16string_view laterCaption = {}; // the caption a handler switches to
    std::string_view labelFor = {};        // a label: the control a screen reader names by its text
    std::u16string_view description = {};  // what a screen reader says besides the caption
};

constexpr int kTwipsPerPixel = 15;

// Form1's client area and background.
constexpr int kFormWidthTwips = 12000;
constexpr int kFormHeightTwips = 8085;
constexpr std::u16string_view kFormCaption = u"электромагнитные явления";

// Image1..Image39 all lie on the same square and differ only in their picture.
constexpr int kPictureCount = 39;

// How overlapping controls lie on one another, from the bottom up: runs of
// controls named <prefix><first>..<prefix><last>, each raised above the last.
struct StackRun {
    std::string_view prefix;
    int first, last;
};

namespace layout_table {
constexpr Colour NavyBack = rgb(colours::DarkNavy);
constexpr Colour Neutral = rgb(ColorNeutral);
constexpr Colour Navy = rgb(colours::Navy);
constexpr Colour DarkRed = rgb(colours::DarkRed);
constexpr Colour Green = rgb(colours::Green);
constexpr Colour White = rgb(colours::White);
constexpr Colour ButtonText = systemColour(QPalette::ButtonText);
constexpr Colour Highlight = systemColour(QPalette::Highlight);
constexpr Qt::Alignment TopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment Centred = Qt::AlignCenter;

// The controls other than pictures, containers before their contents, and
// the controls of each kind in the order of their numbers.
// clang-format off
inline constexpr auto kControls = std::to_array<ControlSpec>({
//   name        kind            container   left   top  width height caption                        pt     background  text        align      focus  later caption, label for, description
    {"Frame1",   ControlKind::Frame,    "",          240,    0, 4455,  975, u"выбор уровня сложности",    12,    NavyBack,   DarkRed,    TopLeft,    0},
    {"Option1",  ControlKind::Option,   "Frame1",    120,  480, 1335,  375, u"простой",                   9.75,  Neutral,    Navy,       TopLeft,    1},
    {"Option2",  ControlKind::Option,   "Frame1",   1560,  480, 1335,  375, u"средний",                   9.75,  Neutral,    Navy,       TopLeft,    2},
    {"Option3",  ControlKind::Option,   "Frame1",   3000,  480, 1335,  375, u"сложный",                   9.75,  Neutral,    Navy,       TopLeft,    3},
    {"Frame2",   ControlKind::Frame,    "",         4920,    0, 6855, 1815, u"вопрос",                    12,    NavyBack,   DarkRed,    TopLeft,    0},
    {"Label1",   ControlKind::Label,    "Frame2",    120,  360, 6615, 1335, u"",                          18,    Neutral,    Navy,       TopLeft,    0},
    {"Frame3",   ControlKind::Frame,    "",         4920, 1920, 6855, 5055, u"варианты ответов",          12,    NavyBack,   DarkRed,    TopLeft,    0},
    {"Option4",  ControlKind::Option,   "Frame3",    120,  600,  855,  615, u"A",                         18,    Neutral,    Navy,       TopLeft,    4},
    // Each answer text names its option: a screen reader reads "A" with the answer.
    {"Label2",   ControlKind::Label,    "Frame3",   1080,  360, 5655, 1095, u"",                          15,    Neutral,    Navy,       TopLeft,    0, u"", "Option4"},
    {"Option5",  ControlKind::Option,   "Frame3",    120, 1800,  855,  615, u"B",                         18,    Neutral,    Navy,       TopLeft,    5},
    {"Label3",   ControlKind::Label,    "Frame3",   1080, 1560, 5655, 1095, u"",                          15,    Neutral,    Navy,       TopLeft,    0, u"", "Option5"},
    {"Option6",  ControlKind::Option,   "Frame3",    120, 3000,  855,  615, u"C",                         18,    Neutral,    Navy,       TopLeft,    6},
    {"Label4",   ControlKind::Label,    "Frame3",   1080, 2760, 5655,  975, u"",                          15,    Neutral,    Navy,       TopLeft,    0, u"", "Option6"},
    {"Option7",  ControlKind::Option,   "Frame3",    120, 3960,  855,  615, u"D",                         18,    Neutral,    Navy,       TopLeft,    7},
    {"Label5",   ControlKind::Label,    "Frame3",   1080, 3840, 5655,  975, u"",                          15,    Neutral,    Navy,       TopLeft,    0, u"", "Option7"},
    {"Command1", ControlKind::Command,  "",          360, 6120, 2055,  615, u"оценка",                    15,    DarkRed,    ButtonText, TopLeft,    8,
        u"", "", u"показать оценку за тест"},
    {"Command2", ControlKind::Command,  "",         2520, 6120, 2055,  615, u"начать",                    15,    Green,      ButtonText, TopLeft,    9,
        u"ввод", "", u"начать тест или ввести выбранный ответ"},
    {"Command3", ControlKind::Command,  "",         1440, 6120, 2055,  615, u"Ok",                        15,    Neutral,    ButtonText, TopLeft,   10,
        u"", "", u"перейти к выбору уровня"},
    {"Label6",   ControlKind::Label,    "",          600, 7200, 1095,  375, u"1",                         12,    Neutral,    White,      Centred,    0},
    {"Label7",   ControlKind::Label,    "",         1680, 7200, 1095,  375, u"2",                         12,    Neutral,    White,      Centred,    0},
    {"Label8",   ControlKind::Label,    "",         2760, 7200, 1095,  375, u"3",                         12,    Neutral,    White,      Centred,    0},
    {"Label9",   ControlKind::Label,    "",         3840, 7200, 1095,  375, u"4",                         12,    Neutral,    White,      Centred,    0},
    {"Label10",  ControlKind::Label,    "",         4920, 7200, 1095,  375, u"5",                         12,    Neutral,    White,      Centred,    0},
    {"Label11",  ControlKind::Label,    "",         6000, 7200, 1095,  375, u"6",                         12,    Neutral,    White,      Centred,    0},
    {"Label12",  ControlKind::Label,    "",         7080, 7200, 1095,  375, u"7",                         12,    Neutral,    White,      Centred,    0},
    {"Label13",  ControlKind::Label,    "",         8160, 7200, 1095,  375, u"8",                         12,    Neutral,    White,      Centred,    0},
    {"Label14",  ControlKind::Label,    "",         9240, 7200, 1095,  375, u"9",                         12,    Neutral,    White,      Centred,    0},
    {"Label15",  ControlKind::Label,    "",        10320, 7200, 1095,  375, u"10",                        12,    Neutral,    White,      Centred,    0},
    // The credit line's text is set by Form1 (it carries the version).
    {"Label16",  ControlKind::Label,    "",         3240, 7800, 4935,  375, u"",                          0,     NavyBack,   Highlight,  TopLeft,    0},
});

// The geometry every Image<n> shares.
inline constexpr ControlSpec kPictureControl =
    {"Image",    ControlKind::Picture,  "",          240, 1320, 4455, 4455, u"",                          0,     NavyBack,   NavyBack,   TopLeft,    0};

inline constexpr auto kStackingFromBottom = std::to_array<StackRun>({
    {"Image", 1, 4},   {"Label", 7, 15}, {"Image", 5, 39},  {"Label", 6, 6},
    {"Label", 16, 16}, {"Frame", 1, 1},  {"Option", 1, 3},  {"Frame", 2, 2},
    {"Label", 1, 1},   {"Frame", 3, 3},  {"Label", 2, 5},   {"Option", 4, 7},
    {"Command", 1, 3},
});
// clang-format on
} // namespace layout_table

using layout_table::kControls;
using layout_table::kPictureControl;
using layout_table::kStackingFromBottom;

// The word a control's name starts with, by kind: "Option" for Option5.
constexpr std::string_view kindWord(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Frame: return "Frame";
    case ControlKind::Option: return "Option";
    case ControlKind::Command: return "Command";
    case ControlKind::Label: return "Label";
    case ControlKind::Picture: return "Image";
    }
    return {};
}

// The number in a control's name, 12 for "Label12"; 0 where the name is not
// its kind's word followed by a number from 1 on.
constexpr int numberOf(std::string_view name, ControlKind kind)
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

// How many controls of `kind` a table has; the pictures are not rows.
constexpr int countOf(std::span<const ControlSpec> controls, ControlKind kind)
{
    int count = 0;
    for (const ControlSpec& c : controls)
        count += c.kind == kind;
    return count;
}

// Mistakes an edit of the tables above can make. Each would build a wrong
// window without a word: a control of the wrong kind or none at a number, a
// control that has no place in the arrays of its kind or leaves one empty, a
// top-level window for a control whose container is not found, a focus
// order that depends on sorting, a crash raising a control that is not there.
enum class LayoutMistake {
    None,
    BadName,                // not its kind's word and a number from 1 on
    SameName,               // a second control of the same name
    NumberPastTheEnd,       // a number above the count of its kind in the table
    NumberNotNext,          // its kind's numbers skip one here, or go back
    ContainerNotFound,      // names no frame of the table (misspelt)
    ContainerAfterContents, // the frame is listed after a control inside it
    SameFocusPlace,         // two controls at one place in the focus order
    LabelForNoControl,      // a label names no option or button of the table
    StackingNamesNoControl, // a run that is empty or names a control not in the tables
};

struct LayoutCheck {
    LayoutMistake mistake = LayoutMistake::None;
    int row = -1; // in the control table, or the stacking for StackingNamesNoControl
};

// The first mistake in a control table, the picture controls Image1..Image<pictureCount>
// and a stacking. The controls of each kind are numbered 1..N down the table,
// N being how many it has, so that each has its place in the arrays of its
// kind and none of those places stays empty.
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
        const int number = numberOf(c.name, c.kind);
        if (number == 0)
            return {LayoutMistake::BadName, i};
        if (find(c.name) != i)
            return {LayoutMistake::SameName, i};
        if (number > countOf(controls, c.kind))
            return {LayoutMistake::NumberPastTheEnd, i};
        int before = 0; // controls of its kind above it
        for (int j = 0; j < i; ++j)
            before += controls[std::size_t(j)].kind == c.kind;
        if (number != before + 1)
            return {LayoutMistake::NumberNotNext, i};
        if (!c.container.empty()) {
            const int container = find(c.container);
            if (container < 0 || controls[std::size_t(container)].kind != ControlKind::Frame)
                return {LayoutMistake::ContainerNotFound, i};
            if (container > i)
                return {LayoutMistake::ContainerAfterContents, i};
        }
        for (int j = 0; j < i && c.focus > 0; ++j)
            if (controls[std::size_t(j)].focus == c.focus)
                return {LayoutMistake::SameFocusPlace, i};
        if (!c.labelFor.empty()) {
            const int named = find(c.labelFor);
            if (c.kind != ControlKind::Label || named < 0 || controls[std::size_t(named)].focus == 0)
                return {LayoutMistake::LabelForNoControl, i};
        }
    }
    for (int r = 0; r < int(stacking.size()); ++r) {
        const StackRun& run = stacking[std::size_t(r)];
        if (run.first < 1 || run.first > run.last)
            return {LayoutMistake::StackingNamesNoControl, r};
        for (int n = run.first; n <= run.last; ++n) {
            bool found = run.prefix == kindWord(ControlKind::Picture) && n <= pictureCount;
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
inline constexpr bool number_is_past_the_count_of_its_kind_in_row[1] = {};
inline constexpr bool number_skips_or_repeats_one_of_its_kind_in_row[1] = {};
inline constexpr bool container_is_no_frame_of_the_table_in_row[1] = {};
inline constexpr bool container_is_listed_after_its_contents_in_row[1] = {};
inline constexpr bool two_controls_have_the_focus_place_in_row[1] = {};
inline constexpr bool label_names_no_option_or_button_in_row[1] = {};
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
    case LayoutMistake::NumberPastTheEnd: return number_is_past_the_count_of_its_kind_in_row[row];
    case LayoutMistake::NumberNotNext: return number_skips_or_repeats_one_of_its_kind_in_row[row];
    case LayoutMistake::ContainerNotFound: return container_is_no_frame_of_the_table_in_row[row];
    case LayoutMistake::ContainerAfterContents: return container_is_listed_after_its_contents_in_row[row];
    case LayoutMistake::SameFocusPlace: return two_controls_have_the_focus_place_in_row[row];
    case LayoutMistake::LabelForNoControl: return label_names_no_option_or_button_in_row[row];
    case LayoutMistake::StackingNamesNoControl: return stacking_run_names_no_control_in_row[row];
    }
    return false;
}

// How many controls of each kind the window has: the sizes of Form1's arrays
// of controls, which are indexed by the number in the name (0 stays empty).
constexpr int kFrameCount = countOf(kControls, ControlKind::Frame);
constexpr int kOptionCount = countOf(kControls, ControlKind::Option);
constexpr int kCommandCount = countOf(kControls, ControlKind::Command);
constexpr int kLabelCount = countOf(kControls, ControlKind::Label);

// The row of the control named `name`. Evaluated while compiling: a name
// that is not in the table stops the build.
consteval const ControlSpec& control(std::string_view name)
{
    for (const ControlSpec& c : kControls)
        if (c.name == name)
            return c;
    throw "no control of that name in the layout table";
}

// The first picture of each group.
constexpr int kTitleBanner = 1;
constexpr int kFirstLevelPicture = 2;     // Image2..Image4: Simple, Medium, Hard
constexpr int kFirstQuestionPicture = 5;  // Image5..Image34
constexpr int kFirstGradePicture = 35;    // Image35..Image38: grades 2..5
constexpr int kEndOfTestPicture = 39;
