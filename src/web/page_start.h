// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The browser build only: what the page adds to the program's start.

class Form1;

// Shows `form` in the page, which is its frame: the page sizes its canvas to
// the window and shows the caption as its title. The pictures come from the
// page; once shown, the page is sent the window's accessibility tree, for
// screen readers, and what the pupil does, for a learning platform that
// opened it.
void showInPage(Form1& form);
