// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The look shared by every machine: the bundled font family and the style.

#include <QFont>

// Registers the bundled fonts, as the only ones the program's text is set
// in, and selects the program's style (Fusion, with its buttons, option
// buttons and frames in their exact colours and a focus ring), so the window
// looks the same whatever the desktop. Call once after creating the app,
// before any text is measured.
void setUpAppearance();

// The family of the bundled sans-serif face with Cyrillic letters.
inline constexpr char kFontFamily[] = "PT Sans";

// The bundled face at `points` (at 96 dpi), bold or regular.
QFont layoutFont(double points, bool bold);
