// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The browser build only: the toolkit tells the page nothing of the window,
// so the program keeps the page's copy of its accessibility tree itself.

class QWidget;

// Sends a snapshot of `window`'s accessibility tree to the page now and after
// every change, to Module.emtestMirror.update(json) (src/web/mirror.js), and
// lets the page press a control through Module.emtestActivate(id).
void mirrorIntoPage(QWidget& window);
