// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The embedded pictures and the icon: decodable, at their exact sizes, and in
// the JPEG form the program ships (baseline JFIF 1.01, 96 dpi, 4:2:0). And the
// words that pictures repeat from the program: the level pictures' grade
// tables, the level names, the grade button's caption and the letters that
// answers refer to. Those are read from the committed SVGs, which the
// pictures_render_again test holds to the JPEGs and to their sources.

#include "content/picture_texts.h"
#include "content/questions.h"
#include "flow/grading.h"
#include "window/layout.h"
#include "window/text.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// The facts a JPEG's markers tell about its coding.
struct JpegInfo {
    bool baseline = false, progressive = false;
    int jfifVersion = 0;         // 0x0101 for 1.01
    int densityUnit = -1, xDensity = 0, yDensity = 0;
    int width = 0, height = 0;
    QList<int> sampling;         // per component: horizontal * 16 + vertical
    QList<int> componentIds;
};

JpegInfo readMarkers(const QByteArray& data)
{
    JpegInfo info;
    auto byte = [&](qsizetype i) { return i < data.size() ? int(uchar(data[i])) : 0; };
    qsizetype i = 2; // after SOI
    while (i + 4 <= data.size() && byte(i) == 0xFF) {
        const int marker = byte(i + 1);
        const int length = byte(i + 2) * 256 + byte(i + 3);
        const qsizetype body = i + 4;
        if (marker == 0xE0 && data.mid(body, 5) == QByteArray("JFIF\0", 5)) {
            info.jfifVersion = byte(body + 5) * 256 + byte(body + 6);
            info.densityUnit = byte(body + 7);
            info.xDensity = byte(body + 8) * 256 + byte(body + 9);
            info.yDensity = byte(body + 10) * 256 + byte(body + 11);
        } else if (marker == 0xC0 || marker == 0xC2) {
            info.baseline = marker == 0xC0;
            info.progressive = marker == 0xC2;
            info.height = byte(body + 1) * 256 + byte(body + 2);
            info.width = byte(body + 3) * 256 + byte(body + 4);
            for (int c = 0; c < byte(body + 5); ++c) {
                info.componentIds << byte(body + 6 + 3 * c);
                info.sampling << byte(body + 7 + 3 * c);
            }
        } else if (marker == 0xDA) {
            break; // image data follows
        }
        i += 2 + length;
    }
    return info;
}

// The texts of a committed SVG picture, one per <text> element (its tspans
// joined), in drawing order; empty if the file cannot be read.
QStringList svgTexts(int number)
{
    QFile file(QStringLiteral(EMTEST_PICTURE_SVG_DIR "/Image%1.svg").arg(number, 2, 10, QLatin1Char('0')));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList texts;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"text") {
            if (depth++ == 0)
                texts << QString();
        } else if (xml.isEndElement() && xml.name() == u"text") {
            --depth;
        } else if (xml.isCharacters() && depth > 0) {
            texts.last() += xml.text();
        }
    }
    return xml.hasError() ? QStringList() : texts;
}

QString caption(std::string_view control)
{
    for (const ControlSpec& spec : kControls)
        if (spec.name == control)
            return toQString(spec.caption);
    return {};
}

// A level's bands as the pupil reads them: "0-7", "2", "8-10", "3", ...
QStringList bandCells(Level level)
{
    QStringList cells;
    for (const BandTest& test : kBandTests)
        if (test.level == level)
            cells << QStringLiteral("%1-%2")
                             .arg(test.lowest == band::Bottom ? 0 : test.lowest)
                             .arg(test.highest == band::Top ? kQuestionsPerLevel : test.highest)
                  << QString::number(test.grade);
    return cells;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void jpeg_data();
    void jpeg();
    void markerReaderSeesProgressive();
    void icon();
    void levelPicture_data();
    void levelPicture();
    void endOfTestPicture();
    void lettersOfTheAnswers_data();
    void lettersOfTheAnswers();
};

void TestPictures::jpeg_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    for (int n = 1; n <= 39; ++n) {
        QSize size(710, 662);
        if (n == 1)
            size = {655, 517};
        else if (n <= 4)
            size = {674, 650};
        else if (n == 20 || n == 21)
            size = {712, 662};
        else if (n == 36)
            size = {638, 575};
        else if (n >= 35 && n <= 38)
            size = {638, 576};
        else if (n == 39)
            size = {698, 662};
        QTest::addRow("Image%d", n) << n << size;
    }
}

void TestPictures::jpeg()
{
    QFETCH(int, number);
    QFETCH(QSize, size);
    QFile file(QStringLiteral(":/pictures/Image%1.jpg").arg(number, 2, 10, QLatin1Char('0')));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();

    const JpegInfo info = readMarkers(data);
    QVERIFY(info.baseline);
    QCOMPARE(info.jfifVersion, 0x0101);
    QCOMPARE(info.densityUnit, 1); // dots per inch
    QCOMPARE(info.xDensity, 96);
    QCOMPARE(info.yDensity, 96);
    QCOMPARE(QSize(info.width, info.height), size);
    QCOMPARE(info.componentIds, QList<int>({1, 2, 3}));     // YCbCr
    QCOMPARE(info.sampling, QList<int>({0x22, 0x11, 0x11})); // 4:2:0

    QImage image;
    QVERIFY(image.loadFromData(data, "JPEG"));
    QCOMPARE(image.size(), size);
}

// The reader must tell a progressive file from a baseline one, or the check
// above proves nothing.
void TestPictures::markerReaderSeesProgressive()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray progressive;
    QBuffer buffer(&progressive);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(image));
    const JpegInfo info = readMarkers(progressive);
    QVERIFY(info.progressive);
    QVERIFY(!info.baseline);
    QCOMPARE(QSize(info.width, info.height), QSize(64, 48));
}

void TestPictures::icon()
{
    QFile file(QStringLiteral(":/icon/emtest.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QCOMPARE(data.size(), 766);
    auto word = [&](int at) { return int(uchar(data[at])) | int(uchar(data[at + 1])) << 8; };
    QCOMPARE(word(0), 0); // reserved
    QCOMPARE(word(2), 1); // an icon
    QCOMPARE(word(4), 1); // one image
    QCOMPARE(int(uchar(data[6])), 32);
    QCOMPARE(int(uchar(data[7])), 32);
    QCOMPARE(int(uchar(data[8])), 16); // colours
    QCOMPARE(word(22 + 14), 4);        // bits per pixel in the bitmap header

    QImage icon;
    QVERIFY(icon.loadFromData(data, "ICO"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
    // Transparent exactly where the AND mask says so (bottom-up rows of 4 bytes).
    const int maskStart = 766 - 128;
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool masked = uchar(data[maskStart + (31 - y) * 4 + x / 8]) & (0x80 >> (x % 8));
            QCOMPARE(qAlpha(icon.pixel(x, y)) == 0, masked);
            transparent += masked;
        }
    QVERIFY(transparent > 0 && transparent < 32 * 32);

    // Drawn in pure red and blue with dark red and navy edges, nothing else.
    const QList<QRgb> inks = {0xFF0000, 0x0000FF, 0x800000, 0x000080};
    QSet<QRgb> used;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(icon.pixel(x, y)))
                used.insert(icon.pixel(x, y) & 0xFFFFFF);
    for (QRgb colour : used)
        QVERIFY2(inks.contains(colour), qPrintable(QString::number(colour, 16)));
    QCOMPARE(used.size(), inks.size());
}

void TestPictures::levelPicture_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<QString>("option");
    QTest::newRow("Simple") << Level::Simple << "Option1";
    QTest::newRow("Medium") << Level::Medium << "Option2";
    QTest::newRow("Hard") << Level::Hard << "Option3";
}

// The level picture prints the grading's own bands under the level's name;
// its description for screen readers says the same.
void TestPictures::levelPicture()
{
    QFETCH(Level, level);
    QFETCH(QString, option);
    const int number = kFirstLevelPicture + int(level);
    const QStringList texts = svgTexts(number);
    QVERIFY(!texts.isEmpty());
    const QStringList cells = bandCells(level);
    QVERIFY(!cells.isEmpty());

    QCOMPARE(texts.value(0), caption(option.toStdString()) + u" уровень"_s);
    QCOMPARE(texts.value(1), u"максимальная оценка"_s);
    // The highest grade in words: the test's own table, as a pupil reads it.
    const QMap<QString, QString> inWords = {
        {u"3"_s, u"три балла"_s}, {u"4"_s, u"четыре балла"_s}, {u"5"_s, u"пять баллов"_s}};
    const QString topGrade = inWords.value(cells.last());
    QVERIFY(!topGrade.isEmpty());
    QCOMPARE(texts.value(2), topGrade);
    // The table: its header, then exactly the band cells, row by row.
    const qsizetype header = texts.indexOf(u"оценка"_s);
    QVERIFY(header > 2);
    QCOMPARE(texts.mid(header - 2, 3), QStringList({u"правильные"_s, u"ответы"_s, u"оценка"_s}));
    QCOMPARE(texts.mid(header + 1), cells);

    QStringList rows;
    for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
        rows << cells[i] + u" — "_s + cells[i + 1];
    const QString description = toQString(pictureText(number).description);
    QVERIFY2(description.startsWith(texts.value(0) + u", "_s + texts.value(1) + u" "_s + topGrade + u"."_s),
             qPrintable(description));
    QVERIFY2(description.endsWith(u": "_s + rows.join(u"; "_s) + u"."_s), qPrintable(description));
}

// The end-of-test picture sends the pupil to the grade button by its caption.
void TestPictures::endOfTestPicture()
{
    const QString button = caption("Command1");
    QVERIFY(!button.isEmpty());
    QVERIFY(svgTexts(kEndOfTestPicture).contains(u"нажмите \""_s + button.toUpper() + u"\""_s));
    const QString description = toQString(pictureText(kEndOfTestPicture).description);
    QVERIFY(description.contains(u"\""_s + button.toUpper() + u"\""_s));
    QVERIFY(description.contains(u"«"_s + button + u"»"_s));
}

void TestPictures::lettersOfTheAnswers_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<int>("question");
    QTest::addColumn<QStringList>("letters");
    // Cyrillic А and Б, Latin N and S: a look-alike from the other alphabet
    // would leave the answers pointing at nothing in the picture.
    QTest::newRow("conductor ends") << Level::Hard << 2 << QStringList({u"А"_s, u"Б"_s});
    QTest::newRow("poles") << Level::Hard << 10 << QStringList({u"N"_s, u"S"_s});
}

// Letters that answers name stand in the question's picture, in the same alphabet.
void TestPictures::lettersOfTheAnswers()
{
    QFETCH(Level, level);
    QFETCH(int, question);
    QFETCH(QStringList, letters);
    const Question* q = ::question(level, question);
    QVERIFY(q);
    const QStringList texts = svgTexts(q->picture);
    QVERIFY(!texts.isEmpty());
    QString answers;
    for (std::u16string_view answer : q->answers)
        answers += toQString(answer) + u'\n';
    for (const QString& letter : letters) {
        QVERIFY2(texts.contains(letter), qPrintable(letter));
        const QRegularExpression word(u"\\b"_s + letter + u"\\b"_s, QRegularExpression::UseUnicodePropertiesOption);
        QVERIFY2(answers.contains(word), qPrintable(letter));
    }
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
