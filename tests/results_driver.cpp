// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's window with its results, on Qt's offscreen platform, taking
// one whole test by clicks: for the tests of results folders, which run it
// as another user, many at once, or with the folder going away meanwhile.
//
//   results_driver [--results FOLDER] [--name NAME] [--class CLASS]
//                  [--level simple|medium|hard] [--answers ABCDABCDAB]
//                  [--before-grade FILE] [--no-test]
//
// It types the name and class and presses Enter, takes the test, waits
// for FILE to exist before "оценка" where --before-grade names one, and
// prints the grade screen's line once it says where the record went (or
// "refused: " and the line where the name was refused). With --no-test it
// only starts, gives the courier what earlier runs kept, and waits until
// the outbox is empty (at most a few seconds), printing what it holds then.
// Exits 0, or 2 where the window was not where it should be.

#include "support/screen.h"

#include "results/delivery.h"
#include "results/pupil_results.h"
#include "window/form1.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {

QString option(const QStringList& arguments, const QString& name, const QString& otherwise = {})
{
    const qsizetype i = arguments.indexOf(name);
    return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : otherwise;
}

void print(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Waits while `waiting` holds, at most `ms`.
template <typename Condition>
void waitWhile(Condition waiting, int ms)
{
    for (QDeadlineTimer deadline(ms); waiting() && !deadline.hasExpired();)
        QTest::qWait(20);
}

QStringList kept()
{
    return QDir(outboxFolder()).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    Form1 form;
    keepResults(form, arguments);
    showForm(form);

    if (arguments.contains(QStringLiteral("--no-test"))) {
        waitWhile([] { return !kept().isEmpty(); }, 10000);
        print(QStringLiteral("kept: ") + kept().join(QLatin1Char(' ')));
        return 0;
    }

    auto* name = form.findChild<QLineEdit*>(QStringLiteral("PupilName"));
    auto* group = form.findChild<QLineEdit*>(QStringLiteral("PupilForm"));
    auto* line = form.findChild<QLabel*>(QStringLiteral("PupilLine"));
    if (!name || !group || !line) {
        print(QStringLiteral("no name fields"));
        return 2;
    }
    name->setText(option(arguments, QStringLiteral("--name"), QStringLiteral("Иванов Иван")));
    group->setText(option(arguments, QStringLiteral("--class"), QStringLiteral("8 «А»")));
    QTest::keyClick(group, Qt::Key_Return);
    if (!form.Command(3)->isHidden()) {
        print(QStringLiteral("refused: ") + line->text());
        return 0;
    }

    const QStringList levels = {QStringLiteral("simple"), QStringLiteral("medium"), QStringLiteral("hard")};
    const qsizetype level = std::max<qsizetype>(0, levels.indexOf(option(arguments, QStringLiteral("--level"))));
    const QString answers = option(arguments, QStringLiteral("--answers"), QStringLiteral("ABCDABCDAB"));
    click(form, form.Option(1 + int(level)));
    click(form, form.Command(2));
    for (int n = 0; n < kQuestionsPerLevel; ++n) {
        click(form, form.Option(4 + (answers.at(n).unicode() - 'A')));
        click(form, form.Command(2));
    }
    if (const QString file = option(arguments, QStringLiteral("--before-grade")); !file.isEmpty())
        waitWhile([&file] { return !QFileInfo::exists(file); }, 60000);
    click(form, form.Command(1));
    if (form.Command(3)->isHidden()) {
        print(QStringLiteral("not graded"));
        return 2;
    }
    // The courier's answer, or the line that the folder does not answer.
    waitWhile([line] { return line->text().isEmpty(); }, kFolderPatienceMs + 10000);
    print(line->text());
    return 0;
}
