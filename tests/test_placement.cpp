// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the window opens and how large: the scale at which it fits a
// screen, the centred frame, the layout made smaller as a whole, and the
// start-up placement on two offscreen screens, one at 100 %, one at 150 %.

#include "window/appearance.h"
#include "window/form1.h"
#include "window/layout.h"
#include "window/picture.h"
#include "window/placement.h"
#include "window/text.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

namespace {
constexpr QSize kClient(800, 539);
const QMargins kWindowsFrame(8, 31, 8, 8);
} // namespace

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpAppearance(); }
    void fittingScale_data();
    void fittingScale();
    void centredFrame_data();
    void centredFrame();
    void scaledControlsStayInPlace();
    void scaledWindow();
    void optionCaptionsWhole();
    void placedOnEachScreen_data();
    void placedOnEachScreen();
};

void TestPlacement::fittingScale_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<double>("expected");
    // Logical pixels, as the toolkit gives them at the display's scale.
    QTest::newRow("large screen") << QSize(1920, 1040) << kWindowsFrame << 1.0;
    QTest::newRow("exactly fits") << QSize(816, 578) << kWindowsFrame << 1.0;
    QTest::newRow("one pixel short") << QSize(816, 577) << kWindowsFrame << 538.0 / 539;
    QTest::newRow("no frame, exactly") << QSize(800, 539) << QMargins() << 1.0;
    QTest::newRow("netbook 1024x600, taskbar") << QSize(1024, 560) << kWindowsFrame << 521.0 / 539;
    // 1366 × 768 at 150 %: 910 × 512 less a 48-pixel taskbar; the frame as
    // Windows draws it at 144 dpi.
    QTest::newRow("1366x768 at 150 %, taskbar") << QSize(910, 480) << QMargins(5, 30, 5, 5) << 445.0 / 539;
    // The same screen under an X window manager, QT_SCALE_FACTOR=1.5: its
    // 1 + 21 + 1 + 5 pixel frame is 1, 14, 1, 4 logical pixels.
    QTest::newRow("1366x768, QT_SCALE_FACTOR=1.5") << QSize(910, 512) << QMargins(1, 14, 1, 4) << 494.0 / 539;
    QTest::newRow("narrow: the width binds") << QSize(700, 1000) << kWindowsFrame << 684.0 / 800;
    QTest::newRow("too small to read") << QSize(320, 240) << kWindowsFrame << kSmallestLayoutScale;
    QTest::newRow("nothing left") << QSize(10, 30) << kWindowsFrame << kSmallestLayoutScale;
}

void TestPlacement::fittingScale()
{
    QFETCH(QSize, available);
    QFETCH(QMargins, frame);
    QFETCH(double, expected);
    const double scale = ::fittingScale(kClient, frame, available);
    QCOMPARE(scale, expected);
    if (scale == kSmallestLayoutScale)
        return;
    // The window as scaleLayout makes it fits, frame and all, and keeps the
    // layout's proportions to the pixel.
    const QSize client = scaledRect(0, 0, kFormWidthTwips, kFormHeightTwips, scale).size();
    QVERIFY2(client.grownBy(frame).width() <= available.width() && client.grownBy(frame).height() <= available.height(),
             qPrintable(QStringLiteral("%1 × %2").arg(client.width()).arg(client.height())));
    QVERIFY(std::abs(client.width() - client.height() * 800.0 / 539) <= 1.0);
}

void TestPlacement::centredFrame_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("expected");
    const QSize frame = kClient.grownBy(kWindowsFrame); // 816 × 578
    QTest::newRow("centred") << QRect(0, 0, 1920, 1040) << frame << QPoint(552, 231);
    QTest::newRow("a screen right of another, a panel on top")
        << QRect(1920, 30, 1280, 994) << frame << QPoint(2152, 238);
    QTest::newRow("a screen left of the primary") << QRect(-1280, 0, 1280, 1024) << frame << QPoint(-1048, 223);
    // Too large: the caption stays on the screen rather than above it.
    QTest::newRow("taller than the screen") << QRect(0, 0, 1024, 560) << frame << QPoint(104, 0);
    QTest::newRow("taller, below a top panel") << QRect(0, 40, 1024, 520) << frame << QPoint(104, 40);
    QTest::newRow("wider than the screen") << QRect(0, 0, 700, 1000) << frame << QPoint(0, 211);
}

void TestPlacement::centredFrame()
{
    QFETCH(QRect, available);
    QFETCH(QSize, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(centredFramePosition(available, frame), expected);
}

// At any scale each control stays inside its container (or the window), and
// two controls that do not overlap at full size do not come to overlap.
void TestPlacement::scaledControlsStayInPlace()
{
    std::vector<ControlSpec> all(kControls.begin(), kControls.end());
    all.push_back(kPictureControl);
    for (const ControlSpec& c : all)
        QCOMPARE(scaledRect(c.left, c.top, c.width, c.height, 1),
                 QRect(c.left / kTwipsPerPixel, c.top / kTwipsPerPixel, c.width / kTwipsPerPixel, c.height / kTwipsPerPixel));

    for (int percent = 50; percent <= 100; ++percent) {
        const double scale = percent / 100.0;
        for (const ControlSpec& c : all) {
            const QRect r = scaledRect(c.left, c.top, c.width, c.height, scale);
            QRect inside = scaledRect(0, 0, kFormWidthTwips, kFormHeightTwips, scale);
            for (const ControlSpec& f : kControls)
                if (f.name == c.container)
                    inside = scaledRect(0, 0, f.width, f.height, scale);
            // (The credit line reaches past the window's bottom edge even at full size.)
            const bool insideAtFullSize = c.name != "Label16";
            QVERIFY2((inside.contains(r) || !insideAtFullSize) && !r.isEmpty(),
                     qPrintable(QStringLiteral("%1 at %2 %").arg(toQString(c.name)).arg(percent)));
            for (const ControlSpec& d : all) {
                if (&d == &c || d.container != c.container)
                    continue;
                const QRect full = scaledRect(c.left, c.top, c.width, c.height, 1);
                if (full.intersects(scaledRect(d.left, d.top, d.width, d.height, 1)))
                    continue;
                QVERIFY2(!r.intersects(scaledRect(d.left, d.top, d.width, d.height, scale)),
                         qPrintable(QStringLiteral("%1 and %2 at %3 %").arg(toQString(c.name), toQString(d.name)).arg(percent)));
            }
        }
    }
}

// The whole window at three quarters: every control moved, every font
// smaller, and the picture decoded at its new size (drawn 1:1, not
// stretched from the full-size one).
void TestPlacement::scaledWindow()
{
    Form1 form;
    const QFont label1 = form.Label(1)->font();
    const int label16Pixels = QFontInfo(form.Label(16)->font()).pixelSize();
    scaleLayout(form, 0.75);

    QCOMPARE(form.size(), QSize(600, 404));
    for (const ControlSpec& c : kControls) {
        auto* control = form.findChild<QWidget*>(toQString(c.name));
        QVERIFY(control);
        QCOMPARE(control->geometry(), scaledRect(c.left, c.top, c.width, c.height, 0.75));
    }
    const QRect square = scaledRect(kPictureControl.left, kPictureControl.top, kPictureControl.width,
                                    kPictureControl.height, 0.75);
    QCOMPARE(square, QRect(12, 66, 223, 223));
    for (int n = 1; n <= kPictureCount; ++n)
        QCOMPARE(form.Image(n)->geometry(), square);

    // 24 and 13 pixels at full size (the credit line's font is inherited).
    QCOMPARE(QFontInfo(form.Label(1)->font()).pixelSize(), 18);
    QCOMPARE(form.Label(1)->font().bold(), label1.bold());
    QCOMPARE(form.Label(1)->font().family(), label1.family());
    QCOMPARE(QFontInfo(form.Label(16)->font()).pixelSize(), qRound(label16Pixels * 0.75));

    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage decoded = decodePicture(1, square.size(), 1).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.copy(square), decoded);
}

// An option button's mark shrinks with the layout, so that its caption is
// whole on the screens that need a smaller layout (1366 × 768 at 200 % is
// about three fifths): at the toolkit's size the mark left "средний" cut to
// "средни" there.
void TestPlacement::optionCaptionsWhole()
{
    for (double scale : {1.0, 0.75, 0.6}) {
        Form1 form;
        if (scale < 1)
            scaleLayout(form, scale);
        const QList<QRadioButton*> options = form.findChildren<QRadioButton*>();
        QCOMPARE(options.size(), 7);
        for (const QRadioButton* option : options)
            QVERIFY2(option->sizeHint().width() <= option->width(),
                     qPrintable(QStringLiteral("%1 at %2: needs %3 pixels, has %4")
                                    .arg(option->objectName())
                                    .arg(scale)
                                    .arg(option->sizeHint().width())
                                    .arg(option->width())));
    }
}

void TestPlacement::placedOnEachScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QRect>("expected");
    // The offscreen screens (see main), where a window's frame is 2 pixels
    // all round: 1024 × 500 at 100 %, where the window fits at 496 / 539 of
    // its size; 1920 × 1200 at 150 % (1280 × 800 logical pixels from
    // x = 1024), where it fits whole.
    QTest::newRow("small screen at 100 %") << "small" << QRect(142 + 2, 2, 736, 496);
    QTest::newRow("large screen at 150 %") << "large" << QRect(1024 + 238 + 2, 128 + 2, 800, 539);
}

void TestPlacement::placedOnEachScreen()
{
    QFETCH(QString, screen);
    QFETCH(QRect, expected);
    QScreen* on = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        on = s->name() == screen ? s : on;
    QVERIFY(on);
    Form1 form;
    form.setScreen(on);
    form.move(on->geometry().topLeft());
    placeOnScreen(form);
    QCOMPARE(form.screen(), on);
    QCOMPARE(form.devicePixelRatioF(), screen == "large" ? 1.5 : 1.0);
    QCOMPARE(form.geometry(), expected);
    QVERIFY(on->availableGeometry().contains(form.frameGeometry()));
}

// Two offscreen screens side by side: 1024 × 500 at 96 dpi, and 1920 × 1200
// device pixels at 144 dpi (150 %, 1280 × 800 logical pixels).
int main(int argc, char* argv[])
{
    QTemporaryFile config;
    if (!config.open())
        return 1;
    config.write(R"({"screens": [
        {"name": "small", "x": 0, "y": 0, "width": 1024, "height": 500, "logicalDpi": 96},
        {"name": "large", "x": 1024, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 144}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_placement.moc"
