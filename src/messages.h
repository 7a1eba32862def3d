// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Everything the program itself can say, in one table. Each message is one
// line that starts "emtest: " and names what failed; it goes out on the
// logging category "emtest" as UTF-8 on standard error, or on Windows, where
// a program with a window has no console, to the debugger output. The
// manual pages list these lines under DIAGNOSTICS, and a test holds the
// pages to this table.

#include <QLoggingCategory>
#include <QString>

#include <array>
#include <initializer_list>
#include <string_view>

Q_DECLARE_LOGGING_CATEGORY(lcEmtest)

enum class Message {
    NoDisplay,
    PictureNotDecoded,
    FontNotRegistered,
    RunTimeError,
    DisplayLost,
    PictureNotFetched,
    ResultsOptionWithoutFolder,
    ResultWritten,
    ResultKept,
    ResultNotKept,
    KeptResultSetAside,
};

struct MessageSpec {
    Message message;
    std::u16string_view text; // after the prefix; %1, %2: the details, in order
    int exitStatus;           // 0: the program carries on
};

inline constexpr std::u16string_view kMessagePrefix = u"emtest: ";

inline constexpr auto kMessages = std::to_array<MessageSpec>({
    // The window cannot open; the details say why.
    {Message::NoDisplay, u"нет графического дисплея / no graphical display (%1)", 1},
    // The picture's place shows the window's navy instead.
    {Message::PictureNotDecoded, u"picture %1 could not be decoded: %2", 0},
    // Its text is set in a face the system substitutes.
    {Message::FontNotRegistered, u"could not register the bundled font %1", 0},
    // The handler stopped where the error arose; what it changed stays.
    {Message::RunTimeError, u"run-time error in %1: %2", 0},
    // The X server or Wayland compositor went away under the open window,
    // which is gone with it; the details name which.
    {Message::DisplayLost, u"связь с графическим дисплеем потеряна / lost the graphical display (%1)", 1},
    // The browser: the web server did not give the picture. Its place shows
    // the window's navy; it is asked for again when next needed.
    {Message::PictureNotFetched, u"picture %1 could not be fetched: %2", 0},
    // The results folder is then the one the settings give, if any.
    {Message::ResultsOptionWithoutFolder, u"--results needs a folder after it", 0},
    // The lines the grade screen shows where the school keeps results (the
    // text after the prefix). The graded test is in the results folder:
    {Message::ResultWritten, u"записано в журнал", 0},
    // It is kept on the pupil's computer and goes to the folder at the next
    // chance; the details say why the folder did not take it.
    {Message::ResultKept, u"сохранено на этом компьютере: %1", 0},
    // Neither the folder nor the pupil's computer took it: it is tried again
    // with the next graded test while the program runs.
    {Message::ResultNotKept, u"не сохранено ни в журнал, ни на этом компьютере: %1", 0},
    // A file of the outbox that is no whole record: renamed *.damaged there,
    // never delivered.
    {Message::KeptResultSetAside, u"kept result %1 is set aside", 0},
});

constexpr const MessageSpec& messageSpec(Message message)
{
    return kMessages[std::size_t(message)];
}

static_assert([] {
    for (std::size_t i = 0; i < kMessages.size(); ++i)
        if (kMessages[i].message != Message(i))
            return false;
    return true;
}(), "kMessages is in the order of Message");

// The whole line that says `message`, with %1, %2 ... replaced by `details`
// (a detail that itself holds "%2" stays as it is).
QString messageLine(Message message, std::initializer_list<QString> details);

// Says `message` on the category "emtest".
void say(Message message, std::initializer_list<QString> details);

// Writes `line` where the program's messages go: as UTF-8 with a newline on
// standard error, or to the debugger output on Windows. A write that fails
// (a pipe nobody reads, a full disk) is no fault of the program's.
void writeMessageLine(const QString& line);
