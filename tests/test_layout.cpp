// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as built: every control's kind, container, place, caption, font,
// colours and focus order, and how controls lie on one another.

#include "layout_mistakes.h"
#include "support/screen.h"
#include "window/appearance.h"
#include "window/form1.h"
#include "window/picture.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Holds the built window to values written out here by hand, so a change in the window's own
// tables shows up as a failure. initTestCase sets the appearance once, before the other slots run;
// the _data slots feed rows to the test of the same name. Tests of the window build a fresh Form1
// and find controls by number or object name, so one test's clicks cannot reach the next. Built
// properties such as geometry, palette and focus chain are read without showing the form, while
// tests that click, type or compare pixels call showForm first.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setUpAppearance(); }
    void bundledFaces();
    void controls_data();
    void controls();
    void window();
    void focusOrder();
    void stacking();
    void pictureSquare();
    void labelsNeverGrow();
    void optionGroupsAreIndependent();
    void enterAndEscPressNoButton();
    void enlargedWindowKeepsPlaces();
    void coloursOnScreen();
    void focusRing_data();
    void focusRing();
    void optionAnswersClickAnywhere();
    void picturesAreGraphicsForScreenReaders();
    void whatScreenReadersAreTold();
    void tableMistakes_data();
    void tableMistakes();
};

void TestLayout::controls_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    // A negative value, as in the picture rows, skips the font checks altogether.
    QTest::addColumn<int>("fontPixels"); // bold; 0: the window's regular font
    // An empty background skips the text colour as well, since controls() checks the two together.
    QTest::addColumn<QString>("background");
    // Either a colour name or one of the words "highlight" and "buttontext", which controls()
    // looks up in the application's palette because those colours depend on the system.
    QTest::addColumn<QString>("text");

    struct Row {
        const char* name;
        const char* cls;
        const char* container;
        QRect px;
        const char* caption;
        int font;
        const char* back;
        const char* text;
    };
    // Pixel places at 96 dpi; fonts 9.75, 12, 15 and 18 pt are 13, 16, 20 and 24 px.
    const Row rows[] = {
        {"Frame1", "QGroupBox", "Form1", {16, 0, 297, 65}, "выбор уровня сложности", 16, "#000040", "#c00000"},
        {"Option1", "QRadioButton", "Frame1", {8, 32, 89, 25}, "простой", 13, "#d5d6df", "#000080"},
        {"Option2", "QRadioButton", "Frame1", {104, 32, 89, 25}, "средний", 13, "#d5d6df", "#000080"},
        {"Option3", "QRadioButton", "Frame1", {200, 32, 89, 25}, "сложный", 13, "#d5d6df", "#000080"},
        {"Frame2", "QGroupBox", "Form1", {328, 0, 457, 121}, "вопрос", 16, "#000040", "#c00000"},
        {"Label1", "QLabel", "Frame2", {8, 24, 441, 89}, "", 24, "#d5d6df", "#000080"},
        {"Frame3", "QGroupBox", "Form1", {328, 128, 457, 337}, "варианты ответов", 16, "#000040", "#c00000"},
        {"Option4", "QRadioButton", "Frame3", {8, 40, 57, 41}, "A", 24, "#d5d6df", "#000080"},
        {"Label2", "QLabel", "Frame3", {72, 24, 377, 73}, "", 20, "#d5d6df", "#000080"},
        {"Option5", "QRadioButton", "Frame3", {8, 120, 57, 41}, "B", 24, "#d5d6df", "#000080"},
        {"Label3", "QLabel", "Frame3", {72, 104, 377, 73}, "", 20, "#d5d6df", "#000080"},
        {"Option6", "QRadioButton", "Frame3", {8, 200, 57, 41}, "C", 24, "#d5d6df", "#000080"},
        {"Label4", "QLabel", "Frame3", {72, 184, 377, 65}, "", 20, "#d5d6df", "#000080"},
        {"Option7", "QRadioButton", "Frame3", {8, 264, 57, 41}, "D", 24, "#d5d6df", "#000080"},
        {"Label5", "QLabel", "Frame3", {72, 256, 377, 65}, "", 20, "#d5d6df", "#000080"},
        {"Command1", "QPushButton", "Form1", {24, 408, 137, 41}, "оценка", 20, "#c00000", "buttontext"},
        {"Command2", "QPushButton", "Form1", {168, 408, 137, 41}, "начать", 20, "#008000", "buttontext"},
        {"Command3", "QPushButton", "Form1", {96, 408, 137, 41}, "Ok", 20, "#d5d6df", "buttontext"},
        {"Label6", "QLabel", "Form1", {40, 480, 73, 25}, "1", 16, "#d5d6df", "#ffffff"},
        {"Label7", "QLabel", "Form1", {112, 480, 73, 25}, "2", 16, "#d5d6df", "#ffffff"},
        {"Label8", "QLabel", "Form1", {184, 480, 73, 25}, "3", 16, "#d5d6df", "#ffffff"},
        {"Label9", "QLabel", "Form1", {256, 480, 73, 25}, "4", 16, "#d5d6df", "#ffffff"},
        {"Label10", "QLabel", "Form1", {328, 480, 73, 25}, "5", 16, "#d5d6df", "#ffffff"},
        {"Label11", "QLabel", "Form1", {400, 480, 73, 25}, "6", 16, "#d5d6df", "#ffffff"},
        {"Label12", "QLabel", "Form1", {472, 480, 73, 25}, "7", 16, "#d5d6df", "#ffffff"},
        {"Label13", "QLabel", "Form1", {544, 480, 73, 25}, "8", 16, "#d5d6df", "#ffffff"},
        {"Label14", "QLabel", "Form1", {616, 480, 73, 25}, "9", 16, "#d5d6df", "#ffffff"},
        {"Label15", "QLabel", "Form1", {688, 480, 73, 25}, "10", 16, "#d5d6df", "#ffffff"},
        {"Label16", "QLabel", "Form1", {216, 520, 329, 25}, nullptr, 0, "#000040", "highlight"},
    };
    // A null caption turns into "*", which tells controls() not to compare the text; an empty
    // string stays a real expectation, namely that the control starts without text. Label16 is the
    // one null row here, and window() checks its wording.
    for (const Row& r : rows)
        QTest::newRow(r.name) << r.cls << r.container << r.px << (r.caption ? QString(r.caption) : QString("*"))
                              << r.font << r.back << r.text;
    // All the pictures lie on the same square, so a single expected place serves them all. The -1
    // and the empty colours switch off the font and palette checks for them.
    for (int n = 1; n <= 39; ++n)
        QTest::addRow("Image%d", n) << "PictureControl" << "Form1" << QRect(16, 88, 297, 297) << "*" << -1
                                    << "" << "";
}

void TestLayout::controls()
{
    QFETCH(QString, className);
    QFETCH(QString, container);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    QFETCH(QString, background);
    QFETCH(QString, text);

    Form1 form;
    // The row's name is also the control's object name. The search goes through the frames too, so
    // Option4 is found although it is a child of Frame3.
    auto* w = form.findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(w);
    // inherits() goes by the Qt class name and accepts subclasses, so a control derived from
    // QRadioButton still passes as one. The pictures are told by a C++ cast instead.
    QCOMPARE(className == "PictureControl" ? bool(dynamic_cast<PictureControl*>(w)) : w->inherits(qPrintable(className)),
             true);
    // The container matters to the next check, because geometry() is relative to the parent:
    // Option1 at (8, 32) inside Frame1 at (16, 0) stands at (24, 32) in the window.
    QCOMPARE(w->parentWidget()->objectName(), container);
    QCOMPARE(w->geometry(), geometry);

    const QString shown = shownText(w);
    if (caption != "*")
        QCOMPARE(shown, caption);
    // In a button's or frame's caption Qt takes '&' as the mark of a shortcut letter. Rows with
    // "*" are held to this too.
    QVERIFY2(!shown.contains('&'), "no caption defines an access key");

    if (fontPixels > 0) {
        QCOMPARE(w->font().pixelSize(), fontPixels);
        QCOMPARE(w->font().weight(), QFont::Bold);
        QCOMPARE(w->font().family(), QString("PT Sans"));
    } else if (fontPixels == 0) {
        QCOMPARE(w->font(), form.font());
        QCOMPARE(w->font().weight(), QFont::Normal);
    }

    // Colours come from an opaque palette, no style sheet.
    if (!background.isEmpty()) {
        // Push buttons take their face and caption from the Button roles of the palette, the other
        // controls from the Window roles, so the pair to compare depends on the kind.
        const bool button = qobject_cast<QPushButton*>(w);
        QVERIFY(w->autoFillBackground());
        const auto [back, fore] = button ? std::pair(QPalette::Button, QPalette::ButtonText)
                                         : std::pair(QPalette::Window, QPalette::WindowText);
        // The Active group is named outright: without it the palette would answer for the current
        // group, which for a disabled control is the Disabled one.
        QCOMPARE(w->palette().color(QPalette::Active, back).name(), background);
        const QColor expected = text == "highlight"    ? QApplication::palette().color(QPalette::Highlight)
                                : text == "buttontext" ? QApplication::palette().color(QPalette::ButtonText)
                                                       : QColor(text);
        QCOMPARE(w->palette().color(QPalette::Active, fore), expected);
    }
    QCOMPARE(w->styleSheet(), QString());
}

// Font ids are handed out as fonts are registered, so this relies on setUpAppearance() adding
// these two before any other. An id that is not registered gives an empty list and fails the
// comparison.
void TestLayout::bundledFaces()
{
    // Both faces are registered from the program itself (the system may have
    // the family too, so the widgets' family alone would not show it).
    for (int id : {0, 1})
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{"PT Sans"});
}

void TestLayout::window()
{
    Form1 form;
    QCOMPARE(form.windowTitle(), QString("электромагнитные явления"));
    QCOMPARE(form.size(), QSize(800, 539));
    QCOMPARE(form.palette().color(QPalette::Window).name(), QString("#000040"));
    QVERIFY(form.autoFillBackground());
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY2(form.Label(16)->text().contains("1.0.0.0"), "the credit line carries the version");
    QVERIFY(form.Label(16)->text().contains("электромагнитные явления"));
    // Resizable: no fixed size.
    QCOMPARE(form.minimumSize(), QSize(0, 0));
    // These are Qt's defaults for a widget with no limits; setFixedSize() would change both the
    // minimum and the maximum.
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void TestLayout::focusOrder()
{
    Form1 form;
    QStringList order;
    QWidget* w = &form;
    // The focus chain is a ring, so the walk starts after the form and ends on coming back to it.
    // Only the focus policy is asked, not visibility or enabled state, so controls that are hidden
    // or disabled at the start, such as Command2, are listed as well.
    do {
        w = w->nextInFocusChain();
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
    } while (w != &form);
    QCOMPARE(order, QStringList({"Option1", "Option2", "Option3", "Option4", "Option5", "Option6", "Option7",
                                 "Command1", "Command2", "Command3"}));
    // NoFocus is stricter than being absent from the Tab order: it also keeps a click on a label,
    // frame or picture from taking the focus away from an option or button.
    for (auto* w : form.findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w) || dynamic_cast<PictureControl*>(w))
            QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
}

void TestLayout::stacking()
{
    // Top down: the buttons, the three frames, the credit line and Label6,
    // pictures 39..5, number labels 15..7, pictures 4..1.
    QStringList topDown = {"Command3", "Command2", "Command1", "Frame3", "Frame2", "Frame1", "Label16", "Label6"};
    for (int n = 39; n >= 5; --n)
        topDown << QStringLiteral("Image%1").arg(n);
    for (int n = 15; n >= 7; --n)
        topDown << QStringLiteral("Label%1").arg(n);
    for (int n = 4; n >= 1; --n)
        topDown << QStringLiteral("Image%1").arg(n);

    Form1 form;
    QStringList bottomUp;
    // children() runs from the bottom of the stack to the top, so prepending each name yields a
    // list that reads top down. Comparing whole lists also catches a missing or an extra child: 8
    // + 35 + 9 + 4 = 56 names are expected.
    for (QObject* child : form.children())
        if (child->isWidgetType())
            bottomUp.prepend(child->objectName());
    QCOMPARE(bottomUp, topDown);

    // Inside the frames, top down.
    auto inside = [](QWidget* frame) {
        QStringList names;
        for (QObject* child : frame->children())
            if (child->isWidgetType())
                names.prepend(child->objectName());
        return names;
    };
    QCOMPARE(inside(form.Frame(1)), QStringList({"Option3", "Option2", "Option1"}));
    QCOMPARE(inside(form.Frame(2)), QStringList({"Label1"}));
    QCOMPARE(inside(form.Frame(3)), QStringList({"Option7", "Option6", "Option5", "Option4", "Label5", "Label4",
                                                 "Label3", "Label2"}));
}

// What the pupil sees in the square is the highest-numbered visible picture,
// or the title banner; checked on the pixels the window paints.
void TestLayout::pictureSquare()
{
    Form1 form;
    showForm(form);
    // Part of the window is grabbed, not one control, so the stacking order decides which picture
    // ends up in the shot.
    auto inView = [&form] { return form.grab(QRect(16, 88, 297, 297)).toImage(); };
    auto pictureOf = [&form](int n) {
        return form.Image(n)->picture().convertToFormat(QImage::Format_RGB32);
    };
    // QImage's equality also compares the pixel format, so both sides are brought to the same one
    // before they are compared.
    const auto same = [](const QImage& a, const QImage& b) {
        return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
    };

    QVERIFY(same(inView(), pictureOf(1)));
    form.Image(35)->show();
    form.Image(37)->show();
    QVERIFY(same(inView(), pictureOf(37)));
    for (int n = 35; n <= 38; ++n)
        form.Image(n)->show();
    QVERIFY(same(inView(), pictureOf(38)));
    // Hiding the top picture has to uncover 37, which stayed visible beneath it.
    form.Image(38)->hide();
    QVERIFY(same(inView(), pictureOf(37)));
    // Starts at 2 so that Image1, the title banner, is the only picture left visible.
    for (int n = 2; n <= 39; ++n)
        form.Image(n)->hide();
    QVERIFY(same(inView(), pictureOf(1)));
    // Every picture fills the square exactly (squeezed, not cropped).
    for (int n = 1; n <= 39; ++n)
        QCOMPARE(form.Image(n)->picture().deviceIndependentSize(), QSizeF(297, 297));
}

void TestLayout::labelsNeverGrow()
{
    Form1 form;
    QLabel* label = form.Label(1);
    const QRect before = label->geometry();
    // 21 characters 20 times over make 420, far more than a 441 by 89 label can show at 24 px, so
    // a label that adapted to its text would change its geometry here.
    label->setText(QString("очень длинный вопрос ").repeated(20));
    QCOMPARE(label->geometry(), before);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    // With plain text, signs such as '<' in a question are shown as they are and not read as
    // markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestLayout::optionGroupsAreIndependent()
{
    Form1 form;
    // A disabled option ignores clicks, and so does an enabled one in a disabled frame, so both
    // the options and their frames are enabled by hand to reach the two groups at once.
    for (int n = 1; n <= 7; ++n)
        form.Option(n)->setEnabled(true);
    form.Frame(1)->setEnabled(true);
    form.Frame(3)->setEnabled(true);
    showForm(form);
    click(form, form.Option(2));
    click(form, form.Option(4));
    click(form, form.Option(5));
    QVERIFY(form.Option(2)->isChecked());
    QVERIFY(form.Option(5)->isChecked());
    QVERIFY(!form.Option(4)->isChecked());
    // Radio buttons exclude one another only among children of the same parent. Option3 therefore
    // clears Option2 in Frame1 and leaves Option5 in Frame3 checked.
    click(form, form.Option(3));
    QVERIFY(!form.Option(2)->isChecked());
    QVERIFY(form.Option(5)->isChecked());
}

void TestLayout::enterAndEscPressNoButton()
{
    Form1 form;
    showForm(form);
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(!form.Command(n)->isDefault());
        QVERIFY(!form.Command(n)->autoDefault());
    }
    form.Command(3)->setFocus();
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_Enter);
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY2(mismatches(form, {Screen::Welcome}).isEmpty(), "Enter and Esc changed the screen");
    // Space on the same button does move the screen on, which shows that the keys above had no
    // effect because of what they are, not because the button was out of reach.
    QTest::keyClick(form.Command(3), Qt::Key_Space);
    QVERIFY(mismatches(form, {Screen::LevelChoice}).isEmpty());
}

void TestLayout::enlargedWindowKeepsPlaces()
{
    Form1 form;
    showForm(form);
    // Keyed by object name, so names have to be unique; a name not found later would give a null
    // rectangle and fail the comparison.
    QHash<QString, QRect> places;
    for (auto* w : form.findChildren<QWidget*>())
        places.insert(w->objectName(), w->geometry());
    form.resize(1100, 760);
    // The window system may carry out the resize later, so the new size is waited for before the
    // places are compared.
    QTRY_COMPARE(form.size(), QSize(1100, 760));
    for (auto* w : form.findChildren<QWidget*>())
        QCOMPARE(w->geometry(), places.value(w->objectName()));
    const QImage shot = form.grab().toImage();
    // These points lie outside the original 800 by 539 area: to the right of it, below it, and in
    // the last corner pixel.
    for (QPoint p : {QPoint(1050, 300), QPoint(400, 700), QPoint(1099, 759)})
        QCOMPARE(shot.pixelColor(p).name(), QString("#000040"));
}

// The colours as painted: the frames' insides included, which the style
// would otherwise shade.
void TestLayout::coloursOnScreen()
{
    Form1 form;
    showForm(form);
    const QImage shot = form.grab().toImage();
    // Each point avoids captions and neighbouring controls. (20, 28) lies in Frame1 left of
    // Option1, which begins at x = 24; (101, 412) is (5, 4) inside Command3, just within the
    // four-pixel border that the focus ring takes up if that button has the focus.
    const struct {
        QPoint at;
        const char* colour;
    } places[] = {
        {{20, 28}, "#000040"},   // inside Frame1
        {{330, 30}, "#000040"},  // inside Frame2
        {{780, 400}, "#000040"}, // inside Frame3
        {{340, 200}, "#d5d6df"}, // Option4
        {{400, 40}, "#d5d6df"},  // Label1
        {{101, 412}, "#d5d6df"}, // Command3 "Ok"
        {{600, 520}, "#000040"}, // beside the credit line
    };
    for (const auto& p : places)
        QVERIFY2(shot.pixelColor(p.at).name() == p.colour,
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(p.at.x()).arg(p.at.y()).arg(shot.pixelColor(p.at).name())));
}

void TestLayout::focusRing_data()
{
    QTest::addColumn<QString>("name");
    // The control's own fill, expected again just inside the ring, so that a ring painted over the
    // whole face would fail.
    QTest::addColumn<QString>("face");
    QTest::newRow("option button") << "Option1" << "#d5d6df";
    QTest::newRow("push button") << "Command3" << "#d5d6df";
    QTest::newRow("push button in colour") << "Command2" << "#008000";
}

// The keyboard focus is a ring on the control's outline with a navy line
// inside it; what lies inside keeps its place, so an option's mark and
// caption do not jump as the focus arrives.
void TestLayout::focusRing()
{
    QFETCH(QString, name);
    QFETCH(QString, face);
    Form1 form;
    // Option1 needs its frame enabled as well before it can take the focus; Command2 must also be
    // made visible, since the welcome screen hides it.
    for (QWidget* w : std::initializer_list<QWidget*>{form.Frame(1), form.Option(1), form.Command(2)})
        w->setEnabled(true);
    form.Command(2)->setVisible(true);
    showForm(form);
    auto* control = form.findChild<QWidget*>(name);
    // The ring covers pixels 0 to 2 from the edge and the navy line pixel 3, so a margin of 4
    // leaves exactly the part that must not change.
    const QRect inside = control->rect().adjusted(4, 4, -4, -4);
    control->clearFocus(); // the window gives its first control the focus as it shows
    QVERIFY(!control->hasFocus());
    // grab() paints this control alone. Command3, which is stacked above Command2 and overlaps it
    // from x = 168 to 232, therefore does not get into the picture.
    const QImage before = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    // A widget has the focus only while its window is active, which may take a moment, so this
    // waits before the second shot.
    QTRY_VERIFY(control->hasFocus());
    const QImage focused = control->grab().toImage();
    QCOMPARE(focused.copy(inside), before.copy(inside));
    const int right = control->width() - 1, bottom = control->height() - 1;
    for (QPoint p : {QPoint(0, 0), QPoint(2, bottom / 2), QPoint(right / 2, bottom - 2), QPoint(right, bottom)})
        QCOMPARE(focused.pixelColor(p).name(), QString("#ffd21f"));
    QCOMPARE(focused.pixelColor(3, bottom / 2).name(), QString("#000040"));
    // Near the top right corner, away from an option's mark and from the middle of a button's
    // caption.
    QCOMPARE(focused.pixelColor(right - 5, 5).name(), face);
}

// An option button is chosen by a click anywhere on its grey-blue area, not
// only on its mark and caption.
void TestLayout::optionAnswersClickAnywhere()
{
    Form1 form;
    form.Frame(1)->setEnabled(true);
    form.Option(2)->setEnabled(true);
    showForm(form);
    QRadioButton* option = form.Option(2);
    // By default a QRadioButton reacts only on its mark and text, which this point misses. For the
    // 89 by 25 option it is (86, 22), and mapTo() adds the places of the option and its frame: (16
    // + 104 + 86, 0 + 32 + 22) = (206, 54) in the window.
    clickAt(form, option->mapTo(&form, QPoint(option->width() - 3, option->height() - 3)));
    QVERIFY(option->isChecked());
}

// The picture controls get their own accessible interface by class name: a
// picture with a name, not an anonymous widget.
void TestLayout::picturesAreGraphicsForScreenReaders()
{
    Form1 form;
    for (int n : {1, 5, 39}) {
        // Qt keeps and owns the interface it returns, so it is not deleted here.
        QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(form.Image(n));
        QVERIFY(picture);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QVERIFY(!picture->text(QAccessible::Name).isEmpty());
    }
}

// Besides the captions: each answer text labels its option, so that a screen
// reader reads the letter with the answer, and the buttons say what they do.
void TestLayout::whatScreenReadersAreTold()
{
    Form1 form;
    // Labels 2 to 5 belong to Options 4 to 7, hence the offset of 2: Label3 must point to Option5.
    // The question, the number labels and the credit line must have no buddy.
    for (int n = 1; n <= 16; ++n)
        QCOMPARE(form.Label(n)->buddy(), n >= 2 && n <= 5 ? form.Option(n + 2) : nullptr);
    QCOMPARE(form.Command(1)->accessibleDescription(), QString("показать оценку за тест"));
    // Command2 both starts the test and enters answers, so its one description has to cover both
    // uses.
    QCOMPARE(form.Command(2)->accessibleDescription(), QString("начать тест или ввести выбранный ответ"));
    QCOMPARE(form.Command(3)->accessibleDescription(), QString("перейти к выбору уровня"));
}

// The check that stops the build on a mistake in the tables finds each kind
// of mistake, in the right row (the builds that must stop on them are tests
// of their own).
void TestLayout::tableMistakes_data()
{
    // Only the index travels through the row; tableMistakes() fetches the case itself, so its type
    // need not be known to Qt's meta-type system.
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(mistakes::kCases.size()); ++i)
        QTest::newRow(mistakes::kCases[std::size_t(i)].name) << i;
}

void TestLayout::tableMistakes()
{
    QFETCH(int, index);
    const mistakes::Case& c = mistakes::kCases[std::size_t(index)];
    // Both the kind of mistake and its row are compared, so a check that finds the right kind in
    // the wrong place still fails.
    const LayoutCheck found = firstLayoutMistake(c.controls, mistakes::kPictures, c.stacking);
    QCOMPARE(found.mistake, c.mistake);
    QCOMPARE(found.row, c.row);
}

// The slots run in the order they are declared. The .moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLayout)
#include "test_layout.moc"
