// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's start, before and while the toolkit starts.
//
// Without a display (none set, an X server that refuses the connection, no
// Wayland compositor, an unknown platform plugin) the toolkit gives up while
// the application object is being made, with several lines that end in
// advice to reinstall it or to install a library (which advice, depends on
// its version): no help to a pupil at a text console or over ssh. So while
// it starts, its messages are held back, and so is what the libraries under
// it write straight to standard error (the X library prints an X server's
// refusal there, the Wayland library a missing runtime folder). If it gives
// up, the program says in one line what failed, in its own words, and exits
// with status 1; otherwise everything held goes out as it would have.
//
// main() calls the two in turn around the application object:
//
//     holdStartMessages(argc, argv);
//     QApplication app(argc, argv);
//     releaseStartMessages();

// First thing in main(). Gives each of descriptors 0, 1 and 2 that is
// closed /dev/null, so that no file opened later takes its number; lets a
// write to a pipe without a reader fail quietly instead of ending the
// program; and holds back the toolkit's messages and standard error (a pipe
// above descriptor 2, closed on exec) until releaseStartMessages(). If the
// toolkit gives up meanwhile, says why on the program's line for it
// (Message::NoDisplay) and exits.
void holdStartMessages(int argc, char* argv[]);

// Once the application object exists: puts standard error back and gives
// out what was held, as it would have gone out. From then on, should the X
// server or the Wayland compositor go away under the open window, the
// program says so once on its own line (Message::DisplayLost) and exits,
// instead of the toolkit's words from each thread that notices.
void releaseStartMessages();
