// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout.h"

#include "colours.h"

namespace {
constexpr Colour kNavyBack = rgb(colours::DarkNavy);
constexpr Colour kNeutral = rgb(ColorNeutral);
constexpr Colour kNavy = rgb(colours::Navy);
constexpr Colour kDarkRed = rgb(colours::DarkRed);
constexpr Colour kWhite = rgb(colours::White);
constexpr Colour kButtonText = systemColour(QPalette::ButtonText);
constexpr Colour kHighlight = systemColour(QPalette::Highlight);
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kCentred = Qt::AlignCenter;
} // namespace

// clang-format off
constexpr std::array<ControlSpec, 29> kControls = {{
//   name        kind            container   left   top  width height caption                        pt     background            text          align      focus
    {"Frame1",   Kind::Frame,    "",          240,    0, 4455,  975, u"выбор уровня сложности",    12,    kNavyBack,            kDarkRed,     kTopLeft,    0},
    {"Option1",  Kind::Option,   "Frame1",    120,  480, 1335,  375, u"простой",                   9.75,  kNeutral,             kNavy,        kTopLeft,    1},
    {"Option2",  Kind::Option,   "Frame1",   1560,  480, 1335,  375, u"средний",                   9.75,  kNeutral,             kNavy,        kTopLeft,    2},
    {"Option3",  Kind::Option,   "Frame1",   3000,  480, 1335,  375, u"сложный",                   9.75,  kNeutral,             kNavy,        kTopLeft,    3},
    {"Frame2",   Kind::Frame,    "",         4920,    0, 6855, 1815, u"вопрос",                    12,    kNavyBack,            kDarkRed,     kTopLeft,    0},
    {"Label1",   Kind::Label,    "Frame2",    120,  360, 6615, 1335, u"",                          18,    kNeutral,             kNavy,        kTopLeft,    0},
    {"Frame3",   Kind::Frame,    "",         4920, 1920, 6855, 5055, u"варианты ответов",          12,    kNavyBack,            kDarkRed,     kTopLeft,    0},
    {"Option4",  Kind::Option,   "Frame3",    120,  600,  855,  615, u"A",                         18,    kNeutral,             kNavy,        kTopLeft,    4},
    {"Label2",   Kind::Label,    "Frame3",   1080,  360, 5655, 1095, u"",                          15,    kNeutral,             kNavy,        kTopLeft,    0},
    {"Option5",  Kind::Option,   "Frame3",    120, 1800,  855,  615, u"B",                         18,    kNeutral,             kNavy,        kTopLeft,    5},
    {"Label3",   Kind::Label,    "Frame3",   1080, 1560, 5655, 1095, u"",                          15,    kNeutral,             kNavy,        kTopLeft,    0},
    {"Option6",  Kind::Option,   "Frame3",    120, 3000,  855,  615, u"C",                         18,    kNeutral,             kNavy,        kTopLeft,    6},
    {"Label4",   Kind::Label,    "Frame3",   1080, 2760, 5655,  975, u"",                          15,    kNeutral,             kNavy,        kTopLeft,    0},
    {"Option7",  Kind::Option,   "Frame3",    120, 3960,  855,  615, u"D",                         18,    kNeutral,             kNavy,        kTopLeft,    7},
    {"Label5",   Kind::Label,    "Frame3",   1080, 3840, 5655,  975, u"",                          15,    kNeutral,             kNavy,        kTopLeft,    0},
    {"Command1", Kind::Command,  "",          360, 6120, 2055,  615, u"оценка",                    15,    kDarkRed,             kButtonText,  kTopLeft,    8},
    {"Command2", Kind::Command,  "",         2520, 6120, 2055,  615, u"начать",                    15,    rgb(colours::Green),  kButtonText,  kTopLeft,    9},
    {"Command3", Kind::Command,  "",         1440, 6120, 2055,  615, u"Ok",                        15,    kNeutral,             kButtonText,  kTopLeft,   10},
    {"Label6",   Kind::Label,    "",          600, 7200, 1095,  375, u"1",                         12,    kNeutral,             kWhite,       kCentred,    0},
    {"Label7",   Kind::Label,    "",         1680, 7200, 1095,  375, u"2",                         12,    kNeutral,             kWhite,       kCentred,    0},
    {"Label8",   Kind::Label,    "",         2760, 7200, 1095,  375, u"3",                         12,    kNeutral,             kWhite,       kCentred,    0},
    {"Label9",   Kind::Label,    "",         3840, 7200, 1095,  375, u"4",                         12,    kNeutral,             kWhite,       kCentred,    0},
    {"Label10",  Kind::Label,    "",         4920, 7200, 1095,  375, u"5",                         12,    kNeutral,             kWhite,       kCentred,    0},
    {"Label11",  Kind::Label,    "",         6000, 7200, 1095,  375, u"6",                         12,    kNeutral,             kWhite,       kCentred,    0},
    {"Label12",  Kind::Label,    "",         7080, 7200, 1095,  375, u"7",                         12,    kNeutral,             kWhite,       kCentred,    0},
    {"Label13",  Kind::Label,    "",         8160, 7200, 1095,  375, u"8",                         12,    kNeutral,             kWhite,       kCentred,    0},
    {"Label14",  Kind::Label,    "",         9240, 7200, 1095,  375, u"9",                         12,    kNeutral,             kWhite,       kCentred,    0},
    {"Label15",  Kind::Label,    "",        10320, 7200, 1095,  375, u"10",                        12,    kNeutral,             kWhite,       kCentred,    0},
    // The credit line's text is set by Form1 (it carries the version).
    {"Label16",  Kind::Label,    "",         3240, 7800, 4935,  375, u"",                          0,     kNavyBack,            kHighlight,   kTopLeft,    0},
}};

constexpr ControlSpec kPictureControl =
    {"Image",    Kind::Picture,  "",          240, 1320, 4455, 4455, u"",                          0,     kNavyBack,            kNavyBack,    kTopLeft,    0};

constexpr std::array<StackRun, 13> kStackingFromBottom = {{
    {"Image", 1, 4},   {"Label", 7, 15}, {"Image", 5, 39},  {"Label", 6, 6},
    {"Label", 16, 16}, {"Frame", 1, 1},  {"Option", 1, 3},  {"Frame", 2, 2},
    {"Label", 1, 1},   {"Frame", 3, 3},  {"Label", 2, 5},   {"Option", 4, 7},
    {"Command", 1, 3},
}};
// clang-format on

static_assert(layoutIsSound(kControls, kPictureCount, kStackingFromBottom));
