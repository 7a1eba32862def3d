// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a screen reader meets the window's own kinds of control.

// Installs the accessible interfaces of the picture controls and the option
// buttons. Call before the window is built; calling again does nothing.
void installAccessibleInterfaces();
