// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture decoding thread: a picture that fails, a window that goes
// while pictures decode, a second window after the first gave its pages back.

#include "support/screen.h"
#include "window/appearance.h"
#include "window/colours.h"
#include "window/form1.h"
#include "window/layout.h"
#include "window/picture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

constexpr QSize kSquare(297, 297);

// What the program writes through the toolkit's messages while a test runs.
QStringList messages;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    messages << message;
}

// The control's pixels, all in one colour: that colour; otherwise invalid.
QColor onlyColour(QWidget& control)
{
    const QImage shot = control.grab().toImage();
    const QRgb first = shot.pixel(0, 0);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != first)
                return {};
    return QColor(first);
}

QImage asRgb32(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestDecoding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpAppearance(); }
    void failedPicture_data();
    void failedPicture();
    void stopsBetweenPictures_data();
    void stopsBetweenPictures();
    void windowClosedWhileDecodingReturnsPromptly();
    void controlOutlivesItsWindow();
    void secondWindowDecodesEveryPictureAlike();
    void pagesGivenBackOnlyWhereTheFileHasThem();
};

// A picture that cannot be decoded shows the window's navy and is reported
// once, by name; the pictures after it still decode.
void TestDecoding::failedPicture_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("error");
    QTest::addColumn<PictureDecoder>("fail");

    QTest::newRow("banner out of memory") << 1 << "std::bad_alloc"
                                          << PictureDecoder([](int, QSize, qreal) -> QImage { throw std::bad_alloc(); });
    QTest::newRow("no JPEG") << 7 << ""
                             << PictureDecoder([](int, QSize size, qreal ratio) {
                                    return decodeJpeg("GIF89a, not a JPEG", size, ratio);
                                });
    QTest::newRow("not among the pictures") << 39 << "not among the program's pictures"
                                            << PictureDecoder([](int, QSize size, qreal ratio) {
                                                   return decodePicture(40, size, ratio);
                                               });
    QTest::newRow("something not an exception") << 20 << "unknown error"
                                                 << PictureDecoder([](int, QSize, qreal) -> QImage { throw 20; });
}

void TestDecoding::failedPicture()
{
    QFETCH(int, failing);
    QFETCH(QString, error);
    QFETCH(PictureDecoder, fail);

    auto decoding = std::make_shared<PictureDecoding>(
        kPictureCount, kSquare, 1.0, [&](int n, QSize size, qreal ratio) {
            return n == failing ? fail(n, size, ratio) : decodePicture(n, size, ratio);
        });
    QWidget window;
    window.resize(kSquare);
    PictureControl failed(&window, decoding, failing);
    failed.setGeometry(QRect(QPoint(0, 0), kSquare));

    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const QColor shown = onlyColour(failed);
    failed.repaint();
    onlyColour(failed);
    qInstallMessageHandler(previous);

    QCOMPARE(shown, QColor(colours::DarkNavy));
    QCOMPARE(messages.size(), 1);
    const QString name = QStringLiteral("Image%1.jpg").arg(failing, 2, 10, QLatin1Char('0'));
    QVERIFY2(messages[0].startsWith("emtest: picture " + name + " could not be decoded: "), qPrintable(messages[0]));
    if (!error.isEmpty())
        QVERIFY2(messages[0].endsWith(error), qPrintable(messages[0]));
    QVERIFY(decoding->picture(failing).isNull());

    for (int n : {1, 2, 38, 39})
        if (n != failing)
            QCOMPARE(decoding->picture(n).size(), kSquare);
}

// A stop request is honoured between pictures, and while the thread waits
// for the first frame. The slow decoder stands in for a slow machine; what
// counts is how many pictures were decoded, not how long it took.
void TestDecoding::stopsBetweenPictures_data()
{
    QTest::addColumn<bool>("started");
    QTest::newRow("while decoding") << true;
    QTest::newRow("before the first frame") << false;
}

void TestDecoding::stopsBetweenPictures()
{
    QFETCH(bool, started);
    std::atomic<int> decoded = 0;
    auto decoding = std::make_unique<PictureDecoding>(kPictureCount, kSquare, 1.0, [&](int, QSize, qreal) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++decoded;
        return QImage(kSquare, QImage::Format_RGB888);
    });
    decoding->picture(1);
    if (started) {
        decoding->start();
        QTRY_VERIFY(decoded >= 3);
    }
    const int before = decoded;
    decoding.reset();
    // The picture in hand is finished; one more may have begun meanwhile.
    QVERIFY2(decoded <= before + 2, qPrintable(QStringLiteral("%1 decoded before, %2 after").arg(before).arg(decoded)));
    if (!started)
        QCOMPARE(int(decoded), 1);
}

// The real window, closed right after its first frame set the decoding of
// the other pictures going: it must not wait for them. Compared with the
// time all pictures take in the same process, so that it holds on a slow
// machine and under the sanitizers.
void TestDecoding::windowClosedWhileDecodingReturnsPromptly()
{
    QElapsedTimer timer;
    double allPictures = 0;
    for (int i = 0; i < 2; ++i) { // the first time also loads the decoder
        timer.start();
        PictureDecoding all(kPictureCount, kSquare, 1.0);
        all.picture(kPictureCount);
        allPictures = double(timer.nsecsElapsed()) / 1e6;
    }

    QList<double> closing;
    for (int i = 0; i < 9; ++i) {
        auto form = std::make_unique<Form1>();
        showForm(*form);
        form->Image(2)->picture(); // the others are decoding now
        timer.restart();
        form.reset();
        closing << double(timer.nsecsElapsed()) / 1e6;
    }
    std::ranges::sort(closing);
    const double median = closing[closing.size() / 2];
    qInfo("all pictures %.1f ms; window closed while decoding: median %.1f ms, at most %.1f ms", allPictures, median,
          closing.last());
    QVERIFY2(median < allPictures / 3, qPrintable(QStringLiteral("%1 ms").arg(median)));
}

// A control that outlives its window still has its decoding behind it.
void TestDecoding::controlOutlivesItsWindow()
{
    auto form = std::make_unique<Form1>();
    const QImage expected = asRgb32(form->Image(5)->picture());
    std::unique_ptr<PictureControl> control(form->Image(5));
    control->setParent(nullptr);
    form.reset();
    QVERIFY(!expected.isNull());
    QCOMPARE(asRgb32(control->picture()), expected);
    QCOMPARE(control->grab().toImage().size(), QSize(297, 297));
}

// Each window decodes its own pictures; the pages the first one gave back
// are read again by the second, which must get the same pictures.
void TestDecoding::secondWindowDecodesEveryPictureAlike()
{
    QList<QImage> first;
    {
        Form1 form;
        for (int n = 1; n <= kPictureCount; ++n)
            first << asRgb32(form.Image(n)->picture());
    }
    Form1 second;
    for (int n = 1; n <= kPictureCount; ++n) {
        QVERIFY(!first[n - 1].isNull());
        QVERIFY2(asRgb32(second.Image(n)->picture()) == first[n - 1], qPrintable(QString::number(n)));
    }
}

// Pages given back where the file is not behind them would read as zeros.
void TestDecoding::pagesGivenBackOnlyWhereTheFileHasThem()
{
    static char writable[8192] = {1};
    static const char readOnly[8192] = "compiled in";
    const auto onHeap = std::make_unique<char[]>(8192);
    QFile picture(":/pictures/Image05.jpg");
    QVERIFY(picture.open(QIODevice::ReadOnly));
    const uchar* mapped = picture.map(0, picture.size());
    QVERIFY(mapped);

    QVERIFY(!pagesComeBackFromFile(writable, sizeof writable));
    QVERIFY(!pagesComeBackFromFile(onHeap.get(), 8192));
#ifdef Q_OS_LINUX
    QVERIFY(pagesComeBackFromFile(readOnly, sizeof readOnly));
    QVERIFY(pagesComeBackFromFile(mapped, picture.size()));
    // Straddling the end of what the file has is no longer all file.
    QVERIFY(!pagesComeBackFromFile(readOnly, 1 << 30));
#else
    QVERIFY(!pagesComeBackFromFile(readOnly, sizeof readOnly));
#endif
}

QTEST_MAIN(TestDecoding)
#include "test_decoding.moc"
