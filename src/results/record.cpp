// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "results/record.h"

#include "flow/grading.h"
#include "window/pupil_fields.h"
#include "window/layout.h"
#include "window/text.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QStringView>
#include <QTimeZone>

#include <array>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr QChar kSeparator = u';';
const QString kLineEnd = QStringLiteral("\r\n");

// The file's words, in the order its lines come.
const QString kMagic = QStringLiteral("emtest-record");
constexpr int kLayoutVersion = 1;
const QString kWhen = QStringLiteral("время");
const QString kPupil = QStringLiteral("ученик");
const QString kForm = QStringLiteral("класс");
const QString kComputer = QStringLiteral("компьютер");
const QString kAccount = QStringLiteral("учётная запись");
const QString kVersion = QStringLiteral("версия");
const QString kLevel = QStringLiteral("уровень");
const QString kGrade = QStringLiteral("оценка");
const QString kRight = QStringLiteral("верных ответов");
const QStringList kAnswerColumns = {QStringLiteral("вопрос"), QStringLiteral("ответ ученика"),
                                    QStringLiteral("верный ответ"), QStringLiteral("верно"),
                                    QStringLiteral("текст вопроса")};
const QString kYes = QStringLiteral("да");
const QString kNo = QStringLiteral("нет");
const QString kEnd = QStringLiteral("конец записи");

// The longest a field other than the pupil's may be: no computer, account
// or version name comes near, and a question's text is far shorter.
constexpr qsizetype kLongestField = 1000;

} // namespace

QString levelCaption(Level level)
{
    static const std::array<QString, 3> captions = {toQString(control("Option1").caption),
                                                    toQString(control("Option2").caption),
                                                    toQString(control("Option3").caption)};
    return captions.at(std::size_t(level));
}

namespace {

QString letterText(AnswerLetter letter) { return QString(QChar(u'A' + int(letter))); }

std::optional<AnswerLetter> letterFrom(const QString& text)
{
    if (text.size() != 1 || text[0] < u'A' || text[0] > u'D')
        return std::nullopt;
    return AnswerLetter(text[0].unicode() - u'A');
}

// A spreadsheet takes a cell that begins with one of these as a formula (a
// tab or a carriage return, after one of them, too); "'" is among them so
// that reading can take the added one off again without guessing.
bool needsInerting(const QString& value)
{
    static const QString starts = QStringLiteral("=+-@'\t\r");
    return !value.isEmpty() && starts.contains(value[0]);
}

QString field(const QString& value)
{
    QString text = needsInerting(value) ? QLatin1Char('\'') + value : value;
    if (text.contains(kSeparator) || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n'))
        text = QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return text;
}

QString line(const QStringList& values)
{
    QStringList fields;
    for (const QString& value : values)
        fields << field(value);
    return fields.join(kSeparator) + kLineEnd;
}

// Local time with its offset, to the second: 2027-01-04T10:15:30+03:00.
QString timeText(const QDateTime& when)
{
    const int offset = when.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> timeFrom(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)([+-])(\d\d):(\d\d)$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto number = [&m](int i) { return m.captured(i).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    const int offsetMinutes = number(8) * 60 + number(9);
    if (!date.isValid() || !time.isValid() || number(8) > 14 || number(9) > 59)
        return std::nullopt;
    return QDateTime(date, time, QTimeZone((m.captured(7) == QLatin1String("-") ? -60 : 60) * offsetMinutes));
}

// The file's lines, each as its fields; a quoted field may hold ";", quotes
// (doubled) and line breaks. Nothing where the quoting is broken.
std::optional<QList<QStringList>> splitLines(const QString& text)
{
    QList<QStringList> lines;
    QStringList fields;
    QString value;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field so far was a quoted one
    const auto endField = [&] {
        // The one "'" the writer puts before a value a spreadsheet would
        // take as a formula.
        if (value.startsWith(QLatin1Char('\'')))
            value.remove(0, 1);
        fields << value;
        value.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"')
                value += c;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                value += text[++i];
            else
                quoted = false;
            continue;
        }
        if (c == u'"') {
            if (!value.isEmpty() || wasQuoted)
                return std::nullopt; // a quote inside an unquoted field
            quoted = wasQuoted = true;
        } else if (c == kSeparator) {
            endField();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue; // the line ends at the \n
        } else if (c == u'\n') {
            endField();
            lines << fields;
            fields.clear();
        } else {
            if (wasQuoted)
                return std::nullopt; // text after a closing quote
            value += c;
        }
    }
    if (quoted)
        return std::nullopt;
    if (!value.isEmpty() || !fields.isEmpty() || wasQuoted) {
        endField();
        lines << fields; // the last line had no line end
    }
    return lines;
}

bool hasControlCharacter(const QString& value)
{
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

std::optional<int> numberFrom(const QString& text, int lowest, int highest)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int n = text.toInt();
    if (n < lowest || n > highest)
        return std::nullopt;
    return n;
}

int bandGrade(Level level, int right)
{
    for (const BandTest& test : kBandTests)
        if (test.level == level && right >= test.lowest && right <= test.highest)
            return test.grade;
    return 0;
}

// A file name part: letters and digits of any script, "-", "_" and "."
// (not first); anything else, a share's reserved characters among them,
// becomes "_". Short enough that the whole name stays far below the 255
// that file systems allow.
QString namePart(const QString& text, qsizetype longest)
{
    QString part;
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (part.size() >= longest)
            break;
        const bool plain = QChar::isLetterOrNumber(c) || ((c == U'-' || c == U'.' || c == U'_') && !part.isEmpty());
        if (plain && QChar::requiresSurrogates(c))
            part += QChar(QChar::highSurrogate(c)), part += QChar(QChar::lowSurrogate(c));
        else
            part += plain ? QChar(c) : QChar(u'_');
    }
    while (part.endsWith(QLatin1Char('.')))
        part.chop(1); // Windows drops a name's trailing dots
    return part.isEmpty() ? QStringLiteral("_") : part;
}

ReadRecord problem(const QString& why) { return {std::nullopt, why}; }

} // namespace

QByteArray recordCsv(const Record& record)
{
    QString text;
    text += line({kMagic, QString::number(kLayoutVersion)});
    text += line({kWhen, timeText(record.when)});
    text += line({kPupil, record.pupil});
    text += line({kForm, record.form});
    text += line({kComputer, record.computer});
    text += line({kAccount, record.account});
    text += line({kVersion, record.version});
    text += line({kLevel, levelCaption(record.level)});
    text += line({kGrade, QString::number(record.grade)});
    text += line({kRight, QString::number(record.right), QString::number(kQuestionsPerLevel)});
    text += line(kAnswerColumns);
    for (const GivenAnswer& a : record.answers)
        text += line({QString::number(a.number), a.given ? letterText(*a.given) : QString(), letterText(a.correct),
                      a.right ? kYes : kNo, a.question});
    text += line({kEnd, QString::number(record.answers.size())});
    return QByteArray(kByteOrderMark) + text.toUtf8();
}

ReadRecord parseRecord(const QByteArray& bytes)
{
    if (bytes.size() > kLargestRecord)
        return problem(QStringLiteral("больше %1 КБ: не запись").arg(kLargestRecord / 1024));
    QByteArray content = bytes;
    if (content.startsWith(kByteOrderMark))
        content.remove(0, 3);
    if (!content.startsWith(kMagic.toUtf8() + ';'))
        return problem(QStringLiteral("не запись результата"));
    // The last line is written last: without it the file was cut short.
    if (!content.contains("\n" + kEnd.toUtf8() + ';'))
        return problem(QStringLiteral("запись не дописана"));
    const QString text = QString::fromUtf8(content);
    if (text.toUtf8() != content)
        return problem(QStringLiteral("не в кодировке UTF-8"));
    const std::optional<QList<QStringList>> split = splitLines(text);
    if (!split)
        return problem(QStringLiteral("испорчены кавычки"));
    const QList<QStringList>& lines = *split;

    // The first line names the layout; a later one is another program's.
    if (lines[0].size() != 2 || lines[0][1] != QString::number(kLayoutVersion))
        return problem(QStringLiteral("запись другой версии (%1)").arg(lines[0].value(1).left(20)));
    // The end line counts the answer lines before it.
    const qsizetype headLines = 11;
    const QStringList& last = lines.constLast();
    if (last.size() != 2 || last[0] != kEnd || last[1] != QString::number(kQuestionsPerLevel) ||
        lines.size() != headLines + kQuestionsPerLevel + 1)
        return problem(QStringLiteral("запись не дописана или испорчена"));
    for (const QStringList& fields : lines)
        for (const QString& value : fields)
            if (hasControlCharacter(value) || value.size() > kLongestField)
                return problem(QStringLiteral("в записи недопустимые знаки"));

    // name;value lines, in their order.
    const QStringList names = {kWhen, kPupil, kForm, kComputer, kAccount, kVersion, kLevel, kGrade};
    QStringList values;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QStringList& fields = lines[i + 1];
        if (fields.size() != 2 || fields[0] != names[i])
            return problem(QStringLiteral("нет строки «%1»").arg(names[i]));
        values << fields[1];
    }
    Record record;
    const std::optional<QDateTime> when = timeFrom(values[0]);
    if (!when)
        return problem(QStringLiteral("неверное время"));
    record.when = *when;
    record.pupil = values[1];
    record.form = values[2];
    if (!pupilTextProblem(record.pupil).isEmpty() || !pupilTextProblem(record.form).isEmpty())
        return problem(QStringLiteral("неверные имя или класс"));
    record.computer = values[3];
    record.account = values[4];
    record.version = values[5];
    bool levelFound = false;
    for (const Level level : kLevels)
        if (values[6] == levelCaption(level)) {
            record.level = level;
            levelFound = true;
        }
    if (!levelFound)
        return problem(QStringLiteral("неизвестный уровень"));
    const std::optional<int> grade = numberFrom(values[7], 2, 5);
    const QStringList& right = lines[9];
    const std::optional<int> rightCount =
        right.size() == 3 && right[0] == kRight ? numberFrom(right[1], 0, kQuestionsPerLevel) : std::nullopt;
    if (!grade || !rightCount || right[2] != QString::number(kQuestionsPerLevel))
        return problem(QStringLiteral("неверные оценка или число верных ответов"));
    record.grade = *grade;
    record.right = *rightCount;
    if (lines[10] != kAnswerColumns)
        return problem(QStringLiteral("нет строки заголовков ответов"));

    int rightFound = 0;
    for (int n = 1; n <= kQuestionsPerLevel; ++n) {
        const QStringList& fields = lines[headLines + n - 1];
        GivenAnswer answer;
        const std::optional<AnswerLetter> correct = letterFrom(fields.value(2));
        const bool noneGiven = fields.value(1).isEmpty();
        answer.given = letterFrom(fields.value(1));
        if (fields.size() != 5 || fields[0] != QString::number(n) || !correct || (!noneGiven && !answer.given) ||
            (fields[3] != kYes && fields[3] != kNo))
            return problem(QStringLiteral("неверная строка ответа %1").arg(n));
        answer.number = n;
        answer.correct = *correct;
        answer.right = fields[3] == kYes;
        if (answer.right != (answer.given == answer.correct))
            return problem(QStringLiteral("ответ %1 оценён неверно").arg(n));
        answer.question = fields[4];
        rightFound += answer.right;
        record.answers << answer;
    }
    if (rightFound != record.right || bandGrade(record.level, record.right) != record.grade)
        return problem(QStringLiteral("оценка не сходится с ответами"));
    return {record, QString()};
}

QString recordFileName(const Record& record)
{
    // 64 random bits: two names alike by chance are beyond any school's count.
    const QString random = QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    return record.when.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-') + namePart(record.computer, 24) +
           QLatin1Char('-') + namePart(record.account, 24) + QLatin1Char('-') + random + QStringLiteral(".csv");
}

QString csvField(const QString& value) { return field(value); }
