// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's controls as data: kind, container, place, caption, font,
// colours and focus order. Form1 is built from these tables.

#include <QPalette>
#include <QRgb>

#include <array>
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

// The first picture of each group.
constexpr int kTitleBanner = 1;
constexpr int kFirstLevelPicture = 2;     // Image2..Image4: Simple, Medium, Hard
constexpr int kFirstQuestionPicture = 5;  // Image5..Image34
constexpr int kFirstGradePicture = 35;    // Image35..Image38: grades 2..5
constexpr int kEndOfTestPicture = 39;
