// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the window opens and how large: with its frame, inside the screen's
// available area and centred there. Where the layout at the display's scale
// does not fit, the layout is made smaller as a whole until it does. On
// Wayland the compositor places every window: there the window is only
// made to fit, with its decorations, the room the compositor gives it.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Below this the texts grow too small to read: a window that does not fit
// even so opens at this scale with its caption on the screen.
inline constexpr double kSmallestLayoutScale = 0.5;

// The window's property that holds the scale its layout was made at, for
// the style: an option button's mark shrinks with the caption beside it.
inline constexpr char kLayoutScaleProperty[] = "emtestLayoutScale";

// The largest scale, at most 1, at which a client area of `client` pixels,
// scaled and rounded, fits in `available` with `frame` around it; never
// below kSmallestLayoutScale.
double fittingScale(QSize client, QMargins frame, QSize available);

// The frame's top-left corner: the frame centred on `available`. Where it
// is larger, its top-left corner stays inside, so that the caption and the
// system menu can be reached.
QPoint centredFramePosition(const QRect& available, QSize frame);

// A rectangle given in twips, in pixels at `scale`. Each edge is rounded on
// its own, so that controls which meet or overlap at one scale still do at
// another.
QRect scaledRect(int left, int top, int width, int height, double scale);

// Makes the window's layout `scale` times its size: the window, every
// control's place and every font. Before the first paint, so that text is
// laid out and pictures are decoded at the new size.
void scaleLayout(QWidget& window, double scale);

// Sizes and places the window on its screen as above. Call once, before
// the window is first shown (on Wayland it waits for the compositor's answer
// about the room it gives, one round trip).
void placeOnScreen(QWidget& window);
