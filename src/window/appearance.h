#pragma once

// The look shared by every machine: the bundled font family and the style.

#include <QFont>

// Registers the bundled fonts and selects the Fusion style, so the window
// looks the same whatever the desktop. Call once after creating the app.
void setUpAppearance();

// The family of the bundled sans-serif face with Cyrillic letters.
inline constexpr char kFontFamily[] = "PT Sans";

// The bundled face at `points` (at 96 dpi), bold or regular.
QFont layoutFont(double points, bool bold);
