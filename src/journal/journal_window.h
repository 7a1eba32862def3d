// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The teacher's journal: the class's results as the school's results folder
// holds them, read again every few seconds while pupils finish, with each
// test's answers, saved as CSV or printed.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <optional>

class FolderReader;
class JournalFilter;
class JournalModel;
class QComboBox;
class QLabel;
class QModelIndex;
class QPrinter;
class QPushButton;
class QTableView;
class QTimer;

inline constexpr std::u16string_view kJournalCaption = u"Журнал результатов";

// Change notifications do not cross a network share: the folder is read
// again this often.
inline constexpr std::chrono::milliseconds kPollInterval{3000};

// The journal, where the command line asks for it (`--journal [FOLDER]`):
// the folder it names, else the results folder (`--results FOLDER`, else the
// settings' results/folder); empty where none is set. Nothing where the
// journal was not asked for.
std::optional<QString> journalFolder(const QStringList& arguments);

class JournalWindow : public QWidget {
    Q_OBJECT
public:
    explicit JournalWindow(const QString& folder, std::chrono::milliseconds pollEvery = kPollInterval,
                           QWidget* parent = nullptr);
    ~JournalWindow() override;

    // What "Сохранить…" and "Печать…" do once the dialog has given a file or a printer.
    bool saveShown(const QString& path);
    void printShown(QPrinter& printer);

signals:
    // A read of the folder has been taken into the table.
    void refreshed();

private:
    void buildControls();
    void poll();
    void takeRead();
    void fillFilters();
    void showLines();
    void filterChanged();
    void openAnswers(const QModelIndex& index);
    void save();
    void print();
    QString heading() const;

    QString folder_;
    FolderReader* reader_ = nullptr;
    QTimer* poll_ = nullptr;
    std::chrono::milliseconds pollEvery_;
    JournalModel* model_ = nullptr;
    JournalFilter* filter_ = nullptr;
    QTableView* table_ = nullptr;
    QComboBox* form_ = nullptr;
    QComboBox* date_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* print_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* unreadable_ = nullptr;
    QLabel* note_ = nullptr;
};
