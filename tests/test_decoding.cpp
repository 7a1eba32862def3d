// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures as the window shows them: decoded when first painted or, for
// the next picture of a test, just before, at the window's pixel size;
// released once covered; a picture that fails; and the pages of the
// pictures' bytes given back.
// The suite runs at 100 % and again at 200 % (QT_SCALE_FACTOR=2).

#include "content/questions.h"
#include "support/kept_messages.h"
#include "support/screen.h"
#include "window/appearance.h"
#include "window/colours.h"
#include "window/form1.h"
#include "window/layout.h"
#include "window/picture.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

constexpr QSize kSquare(297, 297);

// The scale the run was started at: the tests check that the window has it,
// so that the 200 % run cannot quietly run at 100 %.
qreal startedScale()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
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

bool samePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestDecoding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpAppearance(); }
    void everyStateShowsItsPicture_data();
    void everyStateShowsItsPicture();
    void failedPicture_data();
    void failedPicture();
    void pagesGivenBackOnlyWhereTheFileHasThem();
};

void TestDecoding::everyStateShowsItsPicture_data()
{
    QTest::addColumn<Level>("level");
    QTest::newRow("Simple") << Level::Simple;
    QTest::newRow("Medium") << Level::Medium;
    QTest::newRow("Hard") << Level::Hard;
}

// Through two whole tests at a level, a detour to another level included,
// the frame the window paints after each click shows the picture in view,
// decoded at the window's pixel size; the pictures it covers are not held.
// The picture a press of "начать" / "ввод" brings is decoded before the
// press. The second test shows again the pictures the first released.
void TestDecoding::everyStateShowsItsPicture()
{
    QFETCH(Level, level);
    Form1 form;
    showForm(form);
    const qreal ratio = form.devicePixelRatioF();
    QCOMPARE(ratio, startedScale());
    const QRect square = form.Image(kTitleBanner)->geometry();
    QCOMPARE(square.size(), kSquare);
    const Level other = level == Level::Hard ? Level::Simple : Level(int(level) + 1);

    auto check = [&](const QString& step) {
        QCoreApplication::processEvents(); // the frame the click leads to
        const int inView = pictureInView(form);
        for (int n = 1; n < inView; ++n)
            if (form.Image(n)->isVisible())
                QVERIFY2(!form.Image(n)->holdsPicture(), qPrintable(step + QStringLiteral(": Image%1 held").arg(n)));
        QVERIFY2(form.Image(inView)->holdsPicture(), qPrintable(step));
        const QImage& picture = form.Image(inView)->picture();
        QCOMPARE(picture.size(), kSquare * ratio);
        QCOMPARE(picture.devicePixelRatio(), ratio);
        const QImage shown = form.grab(square).toImage();
        QCOMPARE(shown.size(), kSquare * ratio);
        QVERIFY2(samePixels(shown, decodePicture(inView, kSquare, ratio)),
                 qPrintable(step + QStringLiteral(": Image%1 not as decoded").arg(inView)));
    };

    check("welcome");
    for (int test = 1; test <= 2; ++test) {
        const QString name = QStringLiteral("test %1, ").arg(test);
        click(form, form.Command(3));
        check(name + "level choice");
        click(form, form.Option(1 + int(other)));
        check(name + "the other level");
        click(form, form.Option(1 + int(level)));
        check(name + "level chosen");
        for (int press = 1; press <= 11; ++press) {
            click(form, form.Option(4 + (press + test) % 4)); // some answers right, some wrong
            // The picture this press brings is decoded already, while the
            // pupil reads: the frame after the press does not wait for it.
            const int next = press <= kQuestionsPerLevel ? question(level, press)->picture : kEndOfTestPicture;
            QTRY_VERIFY2(form.Image(next)->holdsPicture(), qPrintable(name + QStringLiteral("before press %1").arg(press)));
            click(form, form.Command(2));
            check(name + QStringLiteral("press %1").arg(press));
        }
        click(form, form.Command(1));
        check(name + "graded");
    }
}

void TestDecoding::failedPicture_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<PictureDecoder>("fail");
    QTest::newRow("out of memory") << "std::bad_alloc"
                                   << PictureDecoder([](int, QSize, qreal) -> QImage { throw std::bad_alloc(); });
    QTest::newRow("no JPEG") << ""
                             << PictureDecoder([](int, QSize size, qreal ratio) {
                                    return decodeJpeg("GIF89a, not a JPEG", size, ratio);
                                });
    QTest::newRow("not among the pictures") << "not among the program's pictures"
                                            << PictureDecoder([](int, QSize size, qreal ratio) {
                                                   return decodePicture(40, size, ratio);
                                               });
    QTest::newRow("something not an exception") << "unknown error"
                                                 << PictureDecoder([](int, QSize, qreal) -> QImage { throw 20; });
}

// A picture that cannot be decoded shows the window's navy and is reported
// once, by name, however often it is painted, hidden and shown again.
void TestDecoding::failedPicture()
{
    QFETCH(QString, error);
    QFETCH(PictureDecoder, fail);

    QWidget window;
    window.resize(kSquare);
    PictureControl failed(&window, 7, fail);
    failed.setGeometry(QRect(QPoint(0, 0), kSquare));
    QColor shown, again;
    QStringList said;
    {
        const KeptMessages messages;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        shown = onlyColour(failed);
        failed.hide();
        failed.show();
        failed.repaint();
        again = onlyColour(failed);
        said = messages.said;
    }

    QCOMPARE(shown, QColor(colours::DarkNavy));
    QCOMPARE(again, QColor(colours::DarkNavy));
    QCOMPARE(said.size(), 1);
    const QString start = "emtest: picture Image07.jpg could not be decoded: ";
    QVERIFY2(said[0].startsWith(start) && said[0].size() > start.size(), qPrintable(said[0]));
    if (!error.isEmpty())
        QVERIFY2(said[0].endsWith(error), qPrintable(said[0]));
    QVERIFY(failed.picture().isNull());
    QVERIFY(!failed.holdsPicture());
}

// The pages of a decoded picture's bytes are given back; given back where the
// file is not behind them, they would read as zeros. (That the pictures read
// again are whole, the second test above shows.)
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
