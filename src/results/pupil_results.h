// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the school keeps results (a folder set as results/settings.h says),
// the window asks for the pupil's name and class before a level is chosen
// (window/pupil_fields.h), and each graded test becomes a record
// (results/record.h) taken to the folder (results/delivery.h) on a thread
// of its own, so that a share that hangs holds up no one. Records an
// earlier run kept on this computer go first, at the start.

#include <QStringList>

class Form1;

// Does nothing, and touches no file, where no folder is set. Call once,
// before the window is placed on its screen.
void keepResults(Form1& window, const QStringList& arguments);

// How long the grade screen waits for the folder before its line says the
// folder does not answer (the record is on this computer by then).
inline constexpr int kFolderPatienceMs = 3000;
