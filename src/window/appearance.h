#pragma once

// The look shared by every machine: the bundled font family and the style.

#include <QFont>

#include <thread>

// Loads the system's font configuration on a second thread, so that it
// overlaps the toolkit's own start instead of following it. Call first thing
// in main() and join the thread before setUpAppearance(). Where the system has
// no such configuration the thread does nothing.
std::jthread startLoadingFontConfiguration();

// Registers the bundled fonts and selects the Fusion style, so the window
// looks the same whatever the desktop. Call once after creating the app.
void setUpAppearance();

// The family of the bundled sans-serif face with Cyrillic letters.
inline constexpr char kFontFamily[] = "PT Sans";

// The bundled face at `points` (at 96 dpi), bold or regular.
QFont layoutFont(double points, bool bold);
