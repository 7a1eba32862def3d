// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "flow/attempt_report.h"

#include "flow/grading.h"
#include "window/form1.h"
#include "window/text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <memory>

namespace {

constexpr std::array<const char*, 3> kLevelIds = {"simple", "medium", "hard"};

// The grade in view after "оценка": the band of the level taken.
int bandGrade(Level level, int right)
{
    for (const BandTest& test : kBandTests)
        if (test.level == level && right >= test.lowest && right <= test.highest)
            return test.grade;
    return 0; // the bands of a level leave no gap
}

std::optional<Level> chosenLevel(const Form1& form)
{
    for (Level level : kLevels)
        if (form.Option(1 + int(level))->isChecked())
            return level;
    return std::nullopt;
}

std::optional<AnswerLetter> selectedAnswer(const Form1& form)
{
    for (int a = 0; a < 4; ++a)
        if (form.Option(4 + a)->isChecked())
            return AnswerLetter(a);
    return std::nullopt;
}

QString letter(std::optional<AnswerLetter> answer)
{
    return answer ? QString(QChar(u'A' + int(*answer))) : QString();
}

// One test as it goes, between "начать" and "оценка".
struct Watch {
    Form1* form = nullptr;
    std::function<void(const TestEvent&)> tell;
    std::optional<Level> level;         // of the test under way
    std::array<std::optional<GivenAnswer>, kQuestionsPerLevel> answers{};

    // After "начать"/"ввод": the counter of the level shows which press it
    // was. The first starts the test; each later one entered the answer to
    // the question before, judged by the option selected now (the handler
    // reads the same selection and leaves it as it is).
    void entered()
    {
        const std::optional<Level> chosen = chosenLevel(*form);
        if (!chosen)
            return;
        const int counter = form->counter(*chosen);
        if (counter == 1) {
            level = chosen;
            answers = {};
            TestEvent event;
            event.level = *chosen;
            event.levelCaption = form->Option(1 + int(*chosen))->text();
            tell(event);
            return;
        }
        if (level != chosen || counter < 2 || counter > kQuestionsPerLevel + 1)
            return;
        const int number = counter - 1;
        const Question& q = *question(*chosen, number);
        const std::optional<AnswerLetter> given = selectedAnswer(*form);
        answers.at(std::size_t(number - 1)) = GivenAnswer{number, given, q.correct, given == q.correct, toQString(q.text)};
    }

    // After "оценка": the grade of the level's count, with the answers.
    void graded()
    {
        const std::optional<Level> chosen = chosenLevel(*form);
        if (!chosen || level != chosen)
            return;
        TestEvent event;
        event.kind = TestEvent::Kind::Graded;
        event.level = *chosen;
        event.levelCaption = form->Option(1 + int(*chosen))->text();
        event.right = form->score(*chosen);
        event.grade = bandGrade(*chosen, event.right);
        for (const std::optional<GivenAnswer>& answer : answers)
            if (answer)
                event.answers.append(*answer);
        level.reset();
        answers = {};
        tell(event);
    }
};

} // namespace

void watchTests(Form1& form, std::function<void(const TestEvent&)> tell)
{
    auto watch = std::make_shared<Watch>();
    watch->form = &form;
    watch->tell = std::move(tell);
    // Connected after the window's own, so these run after its handlers.
    QObject::connect(form.Command(2), &QPushButton::clicked, &form, [watch] { watch->entered(); });
    QObject::connect(form.Command(1), &QPushButton::clicked, &form, [watch] { watch->graded(); });
}

QByteArray eventJson(const TestEvent& event)
{
    QJsonObject json{
        {QStringLiteral("event"), event.kind == TestEvent::Kind::Started ? QStringLiteral("started") : QStringLiteral("graded")},
        {QStringLiteral("level"), QString::fromLatin1(kLevelIds.at(std::size_t(event.level)))},
        {QStringLiteral("levelCaption"), event.levelCaption},
    };
    if (event.kind == TestEvent::Kind::Graded) {
        QJsonArray answers;
        for (const GivenAnswer& a : event.answers)
            answers.append(QJsonObject{
                {QStringLiteral("number"), a.number},
                {QStringLiteral("given"), letter(a.given)},
                {QStringLiteral("correct"), letter(a.correct)},
                {QStringLiteral("right"), a.right},
                {QStringLiteral("question"), a.question},
            });
        json.insert(QStringLiteral("grade"), event.grade);
        json.insert(QStringLiteral("right"), event.right);
        json.insert(QStringLiteral("questions"), kQuestionsPerLevel);
        json.insert(QStringLiteral("answers"), answers);
    }
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}
