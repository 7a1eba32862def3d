// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// Everything the program can say: the lines it writes, and the manual pages
// in both languages, which must list every one of them and each exit status.

#include "messages.h"
#include "window/text.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <set>

namespace {

// The page's sections by their headings, each as its lines.
QHash<QString, QStringList> sections(const QString& page)
{
    QHash<QString, QStringList> found;
    QString heading;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("# ")))
            heading = line.mid(2);
        else if (!heading.isEmpty())
            found[heading] << line;
    }
    return found;
}

// A message as the pages write it: its details in italics (_reason_).
QRegularExpression asListed(const MessageSpec& spec)
{
    const QString text = toQString(kMessagePrefix) + toQString(spec.text);
    QString pattern;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("%[1-9]")))) {
        if (!pattern.isEmpty())
            pattern += QStringLiteral("_[^_ ]+_");
        pattern += QRegularExpression::escape(part);
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

QStringList said;
void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    said << QStringLiteral("%1 %2 %3").arg(int(type)).arg(QLatin1String(context.category), text);
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT
private slots:
    void lines();
    void manualPages_data();
    void manualPages();
};

// Each detail goes in once, as it is, even one that looks like a blank of
// the text; the line goes out on the category "emtest".
void TestMessages::lines()
{
    QCOMPARE(messageLine(Message::RunTimeError, {"Command2_Click", "Overflow"}),
             QString("emtest: run-time error in Command2_Click: Overflow"));
    QCOMPARE(messageLine(Message::PictureNotDecoded, {"Image%2.jpg", "нет данных 100%"}),
             QString("emtest: picture Image%2.jpg could not be decoded: нет данных 100%"));
    QCOMPARE(messageLine(Message::NoDisplay, {"DISPLAY is not set"}),
             QString("emtest: нет графического дисплея / no graphical display (DISPLAY is not set)"));

    said.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep);
    say(Message::FontNotRegistered, {"PTSans-Bold.ttf"});
    qInstallMessageHandler(previous);
    QCOMPARE(said, QStringList{QString("%1 emtest emtest: could not register the bundled font PTSans-Bold.ttf")
                                   .arg(int(QtCriticalMsg))});
}

void TestMessages::manualPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("diagnostics");
    QTest::addColumn<QString>("exitStatus");
    QTest::addColumn<QString>("header"); // a pattern
    QTest::newRow("English") << "en/emtest.1.scd" << "DIAGNOSTICS" << "EXIT STATUS" << "General Commands Manual";
    QTest::newRow("Russian") << "ru/emtest.1.scd" << "ДИАГНОСТИКА" << "КОД ЗАВЕРШЕНИЯ" << "[а-яА-Я ]+";
}

void TestMessages::manualPages()
{
    QFETCH(QString, page);
    QFETCH(QString, diagnostics);
    QFETCH(QString, exitStatus);
    QFETCH(QString, header);

    QFile file(QStringLiteral(EMTEST_MAN_DIR) + page);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString text = QString::fromUtf8(file.readAll());

    // Name and version in the footer, the header in the page's language.
    const QString preamble = text.section(QLatin1Char('\n'), 0, 0);
    const QRegularExpression expected(QRegularExpression::anchoredPattern(
        QStringLiteral("emtest\\(1\\) \"emtest ") + QRegularExpression::escape(QStringLiteral(EMTEST_VERSION)) +
        QStringLiteral("\" \"") + header + QStringLiteral("\"")));
    QVERIFY2(expected.match(preamble).hasMatch(), qPrintable(preamble));

    const QHash<QString, QStringList> parts = sections(text);
    QVERIFY2(parts.contains(diagnostics) && parts.contains(exitStatus), qPrintable(parts.keys().join(", ")));

    // Every message once, and no line that the program does not write.
    QStringList listed;
    for (const QString& line : parts[diagnostics])
        if (line.startsWith(QLatin1String("\temtest:")))
            listed << line.mid(1);
    std::set<int> statuses = {0};
    for (const MessageSpec& spec : kMessages) {
        const QRegularExpression pattern = asListed(spec);
        const QStringList matching = listed.filter(pattern);
        QVERIFY2(matching.size() == 1, qPrintable(toQString(spec.text) + ": " + matching.join(" | ")));
        listed.removeOne(matching[0]);
        statuses.insert(spec.exitStatus);
    }
    QVERIFY2(listed.isEmpty(), qPrintable("listed, but not said: " + listed.join(" | ")));

    // Each status the program can end with, and no other.
    std::set<int> documented;
    static const QRegularExpression status(QStringLiteral("^\\*(\\d+)\\*$"));
    for (const QString& line : parts[exitStatus])
        if (const QRegularExpressionMatch m = status.match(line); m.hasMatch())
            documented.insert(m.captured(1).toInt());
    auto list = [](const std::set<int>& numbers) {
        QStringList texts;
        for (int n : numbers)
            texts << QString::number(n);
        return texts.join(QLatin1Char(' '));
    };
    QVERIFY2(documented == statuses,
             qPrintable(QStringLiteral("documented: %1; the program's: %2").arg(list(documented), list(statuses))));
}

QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
