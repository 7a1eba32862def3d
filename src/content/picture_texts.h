// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What each of the 39 pictures shows, in words, for a pupil who cannot see
// it: a short name and a description carrying the words written in the
// picture. Constant data, indexed by picture number.

#include <string_view>

struct PictureText {
    std::u16string_view name;
    std::u16string_view description;
};

// Picture `number` (1..39); an empty text for any other number.
PictureText pictureText(int number);
