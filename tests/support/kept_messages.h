// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the program writes through the toolkit's messages while one is alive.
struct KeptMessages {
    KeptMessages() { said.clear(); }
    ~KeptMessages() { qInstallMessageHandler(previous); }
    KeptMessages(const KeptMessages&) = delete;
    KeptMessages& operator=(const KeptMessages&) = delete;
    static void keep(QtMsgType, const QMessageLogContext&, const QString& message) { said << message; }
    static inline QStringList said;
    const QtMessageHandler previous = qInstallMessageHandler(keep);
};
