// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's accessibility tree as plain data, for the web page: the
// browser build has no bridge to the browser's screen readers, so the page
// rebuilds the tree from these snapshots as elements with ARIA roles, names
// and states, and presses controls through mirrorActivate().

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

struct MirrorNode {
    QString id;     // the control's object name: stable while the window lives
    QString parent; // empty for the window
    // ARIA role: "region" (the window), "group", "radiogroup" (a frame of
    // option buttons), "radio", "button", "img", or "text" (a label: plain
    // text with no role of its own).
    QString role;
    QString name;        // the accessible name, as on the desktop
    QString description; // the accessible description
    // The labels whose text belongs to this control: an answer option's
    // answer text. The page reads them as its description.
    QStringList describedBy;
    std::optional<bool> checked; // option buttons only
    bool disabled = false;
    // Not on screen: hidden itself or under a hidden frame, or covered whole
    // by a control above it (a picture under the picture in view).
    bool hidden = false;
    bool focused = false; // has the keyboard focus in the window
    // Said aloud when it comes into view or its name changes: the question,
    // the number labels with their verdicts and the pictures the test brings
    // into view.
    bool announce = false;
    QRect geometry; // in the window's coordinates; empty while hidden

    bool operator==(const MirrorNode&) const = default;
};

// Every control of `window` in the order of its accessibility tree, each
// after its container.
QList<MirrorNode> mirrorSnapshot(const QWidget& window);

// The snapshot as compact JSON: {"nodes": [...]}; fields that are false or
// empty are left out, and "checked" is there exactly for option buttons.
QByteArray mirrorJson(const QList<MirrorNode>& nodes);

// Performs the default accessible action of control `id`: press for a
// button, the option's click for an option button. Returns false, doing
// nothing, where there is no such control or it is not on screen, or it has
// no such action now (disabled). A button presses a moment later, as a
// click does.
bool mirrorActivate(QWidget& window, const QString& id);

// Calls `changed` once after each burst of the program's accessibility
// events, from the event loop once the handler that caused them has run to
// its end; replaces the function given before. The events come through an
// accessibility bridge of the program's own, which is how a platform without
// one of its own hears them.
void watchAccessibility(std::function<void()> changed);
