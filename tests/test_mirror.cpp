// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The web page's copy of the window's accessibility tree: what it holds at
// every step of whole tests, that the accessibility events bring every change
// to it, its JSON, and a whole test taken by pressing its elements.
//
// With EMTEST_MIRROR_SNAPSHOTS set to a folder, the first whole test writes
// the JSON of each step there (NN-step.json), for the page's own test.

#include "support/screen.h"
#include "web/mirror.h"
#include "window/appearance.h"
#include "window/form1.h"
#include "window/layout.h"

#include "content/picture_texts.h"
#include "window/text.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// What the page holds: a snapshot taken again after each burst of
// accessibility events, as the browser build does.
struct Page {
    Form1& form;
    QList<MirrorNode> copy;
    QString dumpDir;
    int dumped = 0;
    int snapshots = 0;
    int settled = 0; // snapshots by the end of the step before

    Page(Form1& form) : form(form), copy(mirrorSnapshot(form))
    {
        watchAccessibility([this] {
            copy = mirrorSnapshot(this->form);
            ++snapshots;
        });
    }
    ~Page() { watchAccessibility({}); }

    // After a step: lets the events through, and says how many snapshots
    // the step made.
    int settle(const QString& step)
    {
        QCoreApplication::processEvents();
        if (!dumpDir.isEmpty()) {
            QFile file(QDir(dumpDir).filePath(QStringLiteral("%1-%2.json").arg(++dumped, 2, 10, QChar('0')).arg(step)));
            if (!file.open(QIODevice::WriteOnly) || file.write(mirrorJson(copy)) < 0)
                qFatal("cannot write %s", qPrintable(file.fileName()));
        }
        const int made = snapshots - settled;
        settled = snapshots;
        return made;
    }
};

const MirrorNode* node(const QList<MirrorNode>& nodes, const QString& id)
{
    for (const MirrorNode& n : nodes)
        if (n.id == id)
            return &n;
    return nullptr;
}

// The nodes a screen reader finds on screen by role (and name).
QList<const MirrorNode*> shown(const QList<MirrorNode>& nodes, const QString& role, const QString& name = {})
{
    QList<const MirrorNode*> found;
    for (const MirrorNode& n : nodes)
        if (!n.hidden && n.role == role && (name.isEmpty() || n.name == name))
            found << &n;
    return found;
}

QString shownId(const QList<MirrorNode>& nodes, const QString& role, const QString& name)
{
    const auto found = shown(nodes, role, name);
    return found.size() == 1 ? found[0]->id : QString();
}

QWidget* widget(Form1& form, const QString& id)
{
    return id == form.objectName() ? &form : form.findChild<QWidget*>(id);
}

// Every control is in the snapshot once, and each node says what its
// control's accessible interface says; hidden is the control's own
// visibility, or the control is covered by another.
QStringList disagreements(Form1& form, const QList<MirrorNode>& nodes)
{
    QStringList problems;
    if (nodes.size() != 1 + form.findChildren<QWidget*>().size())
        problems << QStringLiteral("%1 nodes for %2 controls").arg(nodes.size()).arg(form.findChildren<QWidget*>().size());
    QSet<QString> ids;
    for (const MirrorNode& n : nodes) {
        ids << n.id;
        QWidget* w = widget(form, n.id);
        if (!w) {
            problems << n.id + ": no such control";
            continue;
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        const QAccessible::State state = iface->state();
        auto expect = [&](bool ok, const char* what) {
            if (!ok)
                problems << n.id + ": " + what;
        };
        expect(n.name == iface->text(QAccessible::Name), "name");
        expect(n.description == iface->text(QAccessible::Description), "description");
        expect(n.disabled == bool(state.disabled), "disabled");
        expect(n.focused == bool(state.focused), "focused");
        expect(n.checked == (state.checkable ? std::optional<bool>(state.checked) : std::nullopt), "checked");
        expect(w->isVisible() || n.hidden, "shown while invisible");
        expect(n.parent == (w == &form ? QString() : w->parentWidget()->objectName()), "parent");
        if (w->isVisible())
            expect(n.geometry == QRect(w->mapTo(&form, QPoint()), w->size()), "geometry");
    }
    if (ids.size() != nodes.size())
        problems << QStringLiteral("ids repeat");
    return problems;
}

// Of the picture controls exactly the one in view is on screen.
QString picturesShown(const QList<MirrorNode>& nodes)
{
    QStringList ids;
    for (const MirrorNode* n : shown(nodes, QStringLiteral("img")))
        ids << n->id;
    return ids.join(' ');
}

QString key(Level level)
{
    QString letters;
    for (int n = 1; n <= 10; ++n)
        letters += QChar('A' + int(question(level, n)->correct));
    return letters;
}

MirrorNode fromJson(const QJsonObject& o)
{
    MirrorNode n;
    n.id = o["id"].toString();
    n.parent = o["parent"].toString();
    n.role = o["role"].toString();
    n.name = o["name"].toString();
    n.description = o["description"].toString();
    for (const QJsonValue& v : o["describedBy"].toArray())
        n.describedBy << v.toString();
    if (o.contains("checked"))
        n.checked = o["checked"].toBool();
    n.disabled = o["disabled"].toBool();
    n.hidden = o["hidden"].toBool();
    n.focused = o["focused"].toBool();
    n.announce = o["announce"].toBool();
    n.geometry = QRect(o["x"].toInt(), o["y"].toInt(), o["w"].toInt(), o["h"].toInt());
    return n;
}

} // namespace

class TestMirror : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setUpAppearance();
    }
    void wholeTest_data();
    void wholeTest();
    void wholeTestByActivation();
};

void TestMirror::wholeTest_data()
{
    QTest::addColumn<Level>("level");
    QTest::addColumn<QString>("answers"); // '-' selects nothing
    QTest::addColumn<int>("grade");
    QString alternate = key(Level::Hard);
    for (int i = 1; i < 10; i += 2)
        alternate[i] = alternate[i] == 'A' ? 'B' : 'A';
    QTest::newRow("Hard right and wrong in turn") << Level::Hard << alternate << 3;
    QTest::newRow("Simple all right") << Level::Simple << key(Level::Simple) << 3;
    QTest::newRow("Medium none selected") << Level::Medium << QString(10, '-') << 2;
}

void TestMirror::wholeTest()
{
    QFETCH(Level, level);
    QFETCH(QString, answers);
    QFETCH(int, grade);

    Form1 form;
    showForm(form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Page page(form);
    if (QTest::currentDataTag() == QByteArray("Hard right and wrong in turn"))
        page.dumpDir = qEnvironmentVariable("EMTEST_MIRROR_SNAPSHOTS");
    if (!page.dumpDir.isEmpty()) {
        QVERIFY(QDir().mkpath(page.dumpDir));
        QDir dir(page.dumpDir);
        for (const QString& old : dir.entryList({QStringLiteral("*.json")}, QDir::Files))
            QVERIFY(dir.remove(old));
    }
    const QList<MirrorNode>& now = page.copy;
    // After every step the copy the events kept is the window as it is now,
    // and it comes back whole from its JSON.
    auto check = [&](const QString& step) {
        const int snapshots = page.settle(step);
        QStringList problems = disagreements(form, now);
        // One snapshot for all the changes of a step (the window was shown
        // before the page began to watch).
        if (snapshots != (step == "welcome" ? 0 : 1))
            problems << QStringLiteral("%1 snapshots").arg(snapshots);
        if (now != mirrorSnapshot(form))
            problems << QStringLiteral("the events left the page behind");
        if (picturesShown(now) != QStringLiteral("Image%1").arg(pictureInView(form)))
            problems << QStringLiteral("pictures on screen: ") + picturesShown(now);
        QList<MirrorNode> parsed;
        for (const QJsonValue& v : QJsonDocument::fromJson(mirrorJson(now))["nodes"].toArray())
            parsed << fromJson(v.toObject());
        if (parsed != now)
            problems << QStringLiteral("the JSON differs");
        return problems.join('\n');
    };
    auto verdict = [&](int n) {
        const QString word = answers[n - 1] == key(level)[n - 1] ? "верно" : "неверно";
        const MirrorNode* number = node(now, QStringLiteral("Label%1").arg(5 + n));
        return number->name == QStringLiteral("%1, %2").arg(n).arg(word) && number->announce && !number->hidden;
    };
    const QString levelCaption = form.Option(1 + int(level))->text();

    QCOMPARE(check("welcome"), QString());
    QCOMPARE(now[0].role, QStringLiteral("region"));
    QCOMPARE(now[0].name, toQString(kFormCaption));
    QCOMPARE(node(now, "Frame1")->role, QStringLiteral("radiogroup"));
    QCOMPARE(node(now, "Frame2")->role, QStringLiteral("group"));
    QCOMPARE(node(now, "Frame3")->role, QStringLiteral("radiogroup"));
    QCOMPARE(node(now, "Option1")->parent, QStringLiteral("Frame1"));
    for (const char* name : {"простой", "средний", "сложный", "A", "B", "C", "D"}) {
        const auto radios = shown(now, "radio", name);
        QCOMPARE(radios.size(), 1);
        QVERIFY(radios[0]->disabled);
        QCOMPARE(radios[0]->checked, std::optional<bool>(false));
    }
    const QString ok = shownId(now, "button", "Ok");
    QVERIFY(!ok.isEmpty());
    QVERIFY(!node(now, ok)->disabled && !node(now, ok)->description.isEmpty() && node(now, ok)->focused);
    QVERIFY(shown(now, "button", "оценка").isEmpty() && shown(now, "button", "начать").isEmpty());
    QCOMPARE(node(now, "Image1")->name, toQString(pictureText(1).name));
    QCOMPARE(node(now, "Image20")->description, toQString(pictureText(20).description));
    QVERIFY(node(now, "Image20")->hidden && node(now, "Image20")->announce);
    // The title banner and the answer texts are not said of themselves.
    QVERIFY(!node(now, "Image1")->announce && !node(now, "Label2")->announce);
    for (int n = 1; n <= 10; ++n)
        QVERIFY(node(now, QStringLiteral("Label%1").arg(5 + n))->hidden);

    click(form, form.Command(3));
    QCOMPARE(check("level-choice"), QString());
    click(form, form.Option(1 + int(level)));
    QCOMPARE(check("level-chosen"), QString());
    QCOMPARE(shown(now, "radio", levelCaption)[0]->checked, std::optional<bool>(true));
    QVERIFY(!shown(now, "button", "начать")[0]->disabled);

    click(form, form.Command(2));
    for (int n = 1; n <= 10; ++n) {
        QCOMPARE(check(QStringLiteral("question-%1").arg(n)), QString());
        // The verdict on the question before, in words beside its colour.
        if (n > 1)
            QVERIFY(verdict(n - 1));
        const Question& q = *question(level, n);
        const MirrorNode* text = node(now, "Label1");
        QCOMPARE(text->name, toQString(q.text));
        QVERIFY(text->announce);
        // Each option reads its letter and, as its description, its answer.
        for (int a = 0; a < 4; ++a) {
            const auto option = shown(now, "radio", QString(QChar('A' + a)));
            QCOMPARE(option.size(), 1);
            QVERIFY(!option[0]->disabled);
            QCOMPARE(option[0]->describedBy.size(), 1);
            QCOMPARE(node(now, option[0]->describedBy[0])->name, toQString(q.answers[std::size_t(a)]));
        }
        QVERIFY(shown(now, "radio", "простой")[0]->disabled);
        QCOMPARE(node(now, picturesShown(now))->name, QStringLiteral("рисунок к вопросу %1").arg(n));
        QCOMPARE(node(now, QStringLiteral("Label%1").arg(5 + n))->name, QString::number(n));
        if (answers[n - 1] != '-') {
            click(form, form.Option(4 + (answers[n - 1].unicode() - 'A')));
            QCOMPARE(check(QStringLiteral("question-%1-answered").arg(n)), QString());
            QCOMPARE(shown(now, "radio", answers.mid(n - 1, 1))[0]->checked, std::optional<bool>(true));
        }
        click(form, form.Command(2));
    }
    QCOMPARE(check("finished"), QString());
    QVERIFY(verdict(10));
    QCOMPARE(node(now, picturesShown(now))->name, QStringLiteral("результат обработан"));
    // The emptied question reads as its frame, and is not said again.
    QCOMPARE(node(now, "Label1")->name, QStringLiteral("вопрос"));
    QVERIFY(!node(now, "Label1")->announce);
    QVERIFY(!shown(now, "button", "оценка")[0]->disabled);
    QVERIFY(shown(now, "button", "ввод")[0]->disabled);

    click(form, form.Command(1));
    QCOMPARE(check("graded"), QString());
    QCOMPARE(node(now, picturesShown(now))->name, QStringLiteral("ваша оценка - %1").arg(grade));
    for (int n = 1; n <= 10; ++n) {
        const MirrorNode* number = node(now, QStringLiteral("Label%1").arg(5 + n));
        QVERIFY(number->hidden);
        QCOMPARE(number->name, QString::number(n));
    }
    QCOMPARE(shown(now, "button").size(), 1);
    QVERIFY(!shownId(now, "button", "Ok").isEmpty());

    click(form, form.Command(3));
    QCOMPARE(check("level-choice-again"), QString());
    QCOMPARE(picturesShown(now), QStringLiteral("Image1"));
}

// A screen reader's whole test: find each element on screen by role and
// name, and press it through the mirror alone.
void TestMirror::wholeTestByActivation()
{
    Form1 form;
    showForm(form);
    const Level level = Level::Hard;
    // Finds the element on screen by role and name and presses it.
    auto press = [&form](const char* role, const QString& name) {
        const QString id = shownId(mirrorSnapshot(form), role, name);
        return !id.isEmpty() && mirrorActivate(form, id);
    };
    auto in = [&form](ScreenState expected) { return mismatches(form, expected).isEmpty(); };

    QVERIFY(press("button", "Ok"));
    QTRY_VERIFY(in({Screen::LevelChoice}));
    QVERIFY(press("radio", form.Option(3)->text()));
    QVERIFY(in({Screen::LevelChosen, level}));
    QVERIFY(press("button", "начать"));
    QTRY_VERIFY(in({Screen::Questioning, level, 1}));
    // A pressed element must be on screen and able to act now.
    QVERIFY(!mirrorActivate(form, "Option1"));
    QVERIFY(in({Screen::Questioning, level, 1}));
    QVERIFY(!mirrorActivate(form, "NoSuchControl"));

    const QString answers = QStringLiteral("AAAAAAAAAA");
    for (int n = 1; n <= 10; ++n) {
        QVERIFY(press("radio", answers.mid(n - 1, 1)));
        QVERIFY(form.Option(4)->isChecked());
        QVERIFY(press("button", "ввод"));
        if (n < 10)
            QTRY_VERIFY(in({Screen::Questioning, level, n + 1}));
    }
    QTRY_VERIFY(in({Screen::Finished, level}));
    QString colours;
    for (int n = 1; n <= 10; ++n)
        colours += key(level)[n - 1] == 'A' ? 'G' : 'R';
    QCOMPARE(numberColours(form), colours);

    QVERIFY(press("button", "оценка"));
    QTRY_VERIFY(in({Screen::Graded, level}));
    // "оценка" is hidden now but still enabled: a stale element of the page
    // cannot grade again.
    QVERIFY(form.Command(1)->isEnabled());
    QVERIFY(!mirrorActivate(form, "Command1"));
    QTest::qWait(300);
    QVERIFY(in({Screen::Graded, level}));
    QCOMPARE(node(mirrorSnapshot(form), QStringLiteral("Image%1").arg(pictureInView(form)))->name,
             QStringLiteral("ваша оценка - %1").arg(gradeFor(level, int(colours.count('G')))));
}

QTEST_MAIN(TestMirror)
#include "test_mirror.moc"
