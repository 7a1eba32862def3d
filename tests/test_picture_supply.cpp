// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser's pictures, with a page of the test's own in place of the
// browser's: what is asked for and when, the navy place until the bytes
// come, the next picture decoded ahead once they have, a picture that could
// not be fetched said and asked for again when next needed, and nothing asked
// twice while it is on its way.

#include "support/kept_messages.h"
#include "web/picture_supply.h"
#include "window/appearance.h"
#include "window/colours.h"
#include "window/layout.h"
#include "window/picture.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

constexpr QSize kSquare(297, 297);

// The page: holds what the test says it has fetched, and notes each request.
class FakePage : public PictureFetcher {
public:
    QByteArray held(int number) override { return bytes.value(number); }
    void fetch(int number) override { asked << number; }

    // The page's fetch of `number` has come back with the picture's bytes.
    void bring(PictureSupply& supply, int number)
    {
        QFile file(QStringLiteral(":/pictures/") + pictureFileName(number));
        QVERIFY(file.open(QIODevice::ReadOnly));
        bytes[number] = file.readAll();
        supply.arrived(number);
    }

    QHash<int, QByteArray> bytes;
    QList<int> asked;
};

bool allNavy(QWidget& control)
{
    const QImage shot = control.grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != QColor(colours::DarkNavy).rgb())
                return false;
    return true;
}

// A window with pictures stacked as the program stacks them, each read
// from the supply; the first one shown, the others hidden.
struct Window {
    explicit Window(std::initializer_list<int> numbers)
    {
        window.resize(kSquare);
        for (int n : numbers) {
            auto* control = new PictureControl(&window, n);
            control->setGeometry(QRect(QPoint(0, 0), kSquare));
            control->setVisible(controls.isEmpty());
            if (!controls.isEmpty())
                controls.last()->setNext(control);
            controls << control;
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("no window");
    }
    PictureControl& operator[](int i) { return *controls.at(i); }

    QWidget window;
    QList<PictureControl*> controls;
};

} // namespace

class TestPictureSupply : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setUpAppearance();
        // As the browser's start does.
        readPicturesFrom(suppliedPictureBytes);
    }
    void heldPictureShownAtOnce();
    void navyUntilTheBytesCome();
    void nextPictureFetchedAndDecodedAhead();
    void failedFetchSaidAndAskedAgainWhenNextNeeded();
    void failedAheadAskedAgainWhenShown();
    void whatMayComeNextIsAskedForAhead();
};

// Held by the page (the single-file page holds every picture): shown in the
// first frame, nothing fetched but the next picture.
void TestPictureSupply::heldPictureShownAtOnce()
{
    FakePage page;
    PictureSupply supply(page);
    page.bring(supply, 7);
    Window window({7});
    QVERIFY(!allNavy(window[0]));
    QVERIFY(window[0].holdsPicture());
    QCOMPARE(page.asked, QList<int>{});
}

// Not held: navy, one request however often it is painted; painted with
// the picture once the bytes come.
void TestPictureSupply::navyUntilTheBytesCome()
{
    FakePage page;
    PictureSupply supply(page);
    Window window({7});
    QVERIFY(allNavy(window[0]));
    window[0].repaint();
    QVERIFY(allNavy(window[0]));
    QCOMPARE(page.asked, QList<int>{7});

    page.bring(supply, 7);
    QVERIFY(!allNavy(window[0]));
    QCOMPARE(page.asked, QList<int>{7});
}

// While one picture is in view, the next one of the test is asked for and,
// once its bytes come, decoded before it is shown.
void TestPictureSupply::nextPictureFetchedAndDecodedAhead()
{
    FakePage page;
    PictureSupply supply(page);
    page.bring(supply, 7);
    Window window({7, 8});
    QTRY_COMPARE(page.asked, QList<int>{8});
    QVERIFY(!window[1].holdsPicture());
    page.bring(supply, 8);
    QVERIFY(window[1].holdsPicture());
    QCOMPARE(window[1].picture().size(), kSquare * window.window.devicePixelRatioF());

    window[1].show();
    QVERIFY(!allNavy(window[1]));
    QCOMPARE(page.asked, QList<int>{8});
}

// A picture that could not be fetched: said once with the page's reason,
// navy in its place, not asked for again at each repaint; asked for again
// when it is shown anew, and then painted once it comes.
void TestPictureSupply::failedFetchSaidAndAskedAgainWhenNextNeeded()
{
    FakePage page;
    PictureSupply supply(page);
    Window window({7});
    QCOMPARE(page.asked, QList<int>{7});
    QStringList said;
    {
        const KeptMessages messages;
        supply.failed(7, QStringLiteral("HTTP 404 Not Found"));
        said = messages.said;
    }
    QCOMPARE(said, QStringList{"emtest: picture Image07.jpg could not be fetched: HTTP 404 Not Found"});
    window[0].repaint();
    QVERIFY(allNavy(window[0]));
    QCOMPARE(page.asked, QList<int>{7});

    window[0].hide();
    window[0].show();
    QVERIFY(allNavy(window[0]));
    QCOMPARE(page.asked, (QList<int>{7, 7}));
    page.bring(supply, 7);
    QVERIFY(!allNavy(window[0]));
}

// The next picture's fetch failed while the one before was in view: shown,
// it is asked for again rather than left navy.
void TestPictureSupply::failedAheadAskedAgainWhenShown()
{
    FakePage page;
    PictureSupply supply(page);
    page.bring(supply, 7);
    Window window({7, 8});
    QTRY_COMPARE(page.asked, QList<int>{8});
    {
        const KeptMessages messages;
        supply.failed(8, QStringLiteral("Failed to fetch"));
    }
    window[1].show();
    QVERIFY(allNavy(window[1]));
    QCOMPARE(page.asked, (QList<int>{8, 8}));
    page.bring(supply, 8);
    QVERIFY(!allNavy(window[1]));
}

// Once the title banner is decoded any level may be chosen, and once the end
// of the test is, any grade may follow: their pictures are asked for then,
// each once while on its way; what the page holds already it answers at once.
void TestPictureSupply::whatMayComeNextIsAskedForAhead()
{
    FakePage page;
    PictureSupply supply(page);
    page.bring(supply, kTitleBanner);
    page.bring(supply, kEndOfTestPicture);
    decodePicture(kTitleBanner, kSquare, 1);
    decodePicture(kTitleBanner, kSquare, 1);
    QCOMPARE(page.asked, (QList<int>{2, 3, 4}));

    page.asked.clear();
    decodePicture(kEndOfTestPicture, kSquare, 1);
    QCOMPARE(page.asked, (QList<int>{35, 36, 37, 38}));

    // A question's picture brings nothing more: the next one of the test is
    // asked for as it is decoded ahead.
    page.asked.clear();
    page.bring(supply, 20);
    decodePicture(20, kSquare, 1);
    QCOMPARE(page.asked, QList<int>{});
}

QTEST_MAIN(TestPictureSupply)
#include "test_picture_supply.moc"
