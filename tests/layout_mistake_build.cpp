// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// Must not compile: the check that guards the window's tables, applied to
// each table of layout_mistakes.h with a mistake, stops the build once for
// each, the compiler's message naming the mistake and its row.

#include "layout_mistakes.h"

template <std::size_t I>
consteval bool sound()
{
    const mistakes::Case& c = mistakes::kCases[I];
    return layoutIsSound(c.controls, mistakes::kPictures, c.stacking);
}

static_assert(sound<0>()); // the one without a mistake
static_assert(sound<1>());
static_assert(sound<2>());
static_assert(sound<3>());
static_assert(sound<4>());
static_assert(sound<5>());
static_assert(sound<6>());
static_assert(sound<7>());
static_assert(sound<8>());
static_assert(sound<9>());
static_assert(sound<10>());
static_assert(sound<11>());
static_assert(sound<12>());
static_assert(sound<13>());
static_assert(sound<14>());
static_assert(sound<15>());
static_assert(sound<16>());
static_assert(mistakes::kCases.size() == 17, "one static_assert above for each case");
