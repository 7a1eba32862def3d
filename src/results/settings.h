// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the school's results go, set as a program's settings are: the
// command line's "--results FOLDER" (a teacher's shortcut) wins over the
// user's setting, which wins over the computer's. The settings are the key
// "results/folder" of the organisation and application "emtest": on Linux
// ~/.config/emtest/emtest.conf and /etc/xdg/emtest/emtest.conf (section
// [results], folder=...), on Windows the registry's
// HKCU\Software\emtest\emtest and HKLM\Software\emtest\emtest (key
// "results", value "folder"), which a domain's group policy can set. With
// none of them the program keeps no results.

#include <QString>
#include <QStringList>

#include <optional>

inline constexpr char kSettingsOrganization[] = "emtest";
inline constexpr char kSettingsApplication[] = "emtest";
inline constexpr char kResultsFolderKey[] = "results/folder";
inline constexpr char kResultsOption[] = "--results";

struct ResultsFolder {
    QString path; // as given: a mounted folder, or a UNC path on Windows
    enum class From { CommandLine, User, Computer } from = From::CommandLine;
};

// The folder, from `arguments` (the program's, its name first) and the
// settings; nothing where none is set. A "--results" with no folder after
// it is said once and left out.
std::optional<ResultsFolder> resultsFolder(const QStringList& arguments);
