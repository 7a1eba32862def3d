// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Form1: the program's one window, its controls, its counters and scores,
// and its seven handlers (the handlers live in src/flow/handlers.cpp).

#include "content/questions.h"
#include "window/layout.h"

#include <QWidget>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class PictureControl;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Controls by the number in their name: Frame(1) is Frame1, and so on.
    QGroupBox* Frame(int n) const { return frames_.at(n); }
    QRadioButton* Option(int n) const { return options_.at(n); }
    QPushButton* Command(int n) const { return commands_.at(n); }
    QLabel* Label(int n) const { return labels_.at(n); }
    PictureControl* Image(int n) const { return images_.at(n); }

    // Progress of the current test per level: 0 level chosen, N question N
    // on screen, 11 finished.
    qint16 counterSimple = 0;
    qint16 counterMedium = 0;
    qint16 counterHard = 0;
    // Correct answers in the current test per level.
    qint16 scoreSimple = 0;
    qint16 scoreMedium = 0;
    qint16 scoreHard = 0; // its increment is overflow-checked

    qint16& counter(Level level);
    qint16& score(Level level);

    // Asked before "Ok" does its work: false leaves the window as it is.
    // Unset, "Ok" always goes on (where the school keeps results it asks
    // for the pupil's name first: window/pupil_fields.h).
    std::function<bool()> okMayGoOn;

private:
    void buildControls();
    void bindHandlers();

    // The handlers, in the order a test meets them.
    void Form_Load();
    void Command3_Click();          // "Ok"
    void Option_Click(Level level); // Option1..Option3, the level choice
    void Command2_Click();          // "начать" / "ввод"
    void Command1_Click();          // "оценка"

    // Runs one handler; a run-time error stops it where it is and is reported.
    template <typename Handler>
    void run(const char* name, Handler handler);

    // Indexed by the number in the name, as the layout table numbers them.
    std::array<QGroupBox*, 1 + kFrameCount> frames_{};
    std::array<QRadioButton*, 1 + kOptionCount> options_{};
    std::array<QPushButton*, 1 + kCommandCount> commands_{};
    std::array<QLabel*, 1 + kLabelCount> labels_{};
    std::array<PictureControl*, 1 + kPictureCount> images_{};
};
