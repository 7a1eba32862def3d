// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "soak_engine.h"

#include "window/form1.h"
#include "window/layout.h"
#include "window/picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <array>
#include <memory>

namespace soak {

quint64 Random::next()
{
    quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::below(int n) { return int(next() % quint64(n)); }

namespace {

const QString kOverflowReport = QStringLiteral("emtest: run-time error in Command2_Click: Overflow");
constexpr qint16 kScoreMax = 32767;

// Critical messages (the program's run-time error reports) since the session
// began; everything else goes on to the usual handler.
QStringList g_reports;
QtMessageHandler g_previousHandler = nullptr;

void captureReports(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg)
        g_reports << message;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// The controls that react to a click, numbered as in their names: Option1..7
// are 1..7, Command1..3 are 11..13. 0 is none.
constexpr int kNone = 0;
constexpr int command(int n) { return 10 + n; }
bool isLevelOption(int c) { return c >= 1 && c <= 3; }
bool isAnswerOption(int c) { return c >= 4 && c <= 7; }

QString controlName(int c)
{
    if (c == kNone)
        return QStringLiteral("nothing");
    return c > 10 ? QStringLiteral("Command%1").arg(c - 10) : QStringLiteral("Option%1").arg(c);
}

// What the screen-state table says: "Ok" is shown only where "оценка" and
// "начать" are not, and each state has its own clickable controls.
bool shownIn(Screen s, int c)
{
    const bool okScreen = s == Screen::Welcome || s == Screen::Graded;
    if (c == command(3))
        return okScreen;
    if (c == command(1) || c == command(2))
        return !okScreen;
    return true;
}

bool clickableIn(Screen s, int c)
{
    switch (s) {
    case Screen::Welcome:
    case Screen::Graded: return c == command(3);
    case Screen::LevelChoice: return isLevelOption(c);
    case Screen::LevelChosen: return isLevelOption(c) || c == command(2);
    case Screen::Questioning: return isAnswerOption(c) || c == command(2);
    case Screen::Finished: return c == command(1);
    }
    return false;
}

// What the window must show, as far as events change it.
struct Model {
    ScreenState state{Screen::Welcome};
    QString colours = QStringLiteral("NNNNNNNNNN");
    std::array<int, 3> scores{};
    int answer = kNone;      // the selected answer option
    bool answerFree = false; // an arrow key may have moved the selection
    bool forced = false;     // a score was forced out of range; "Ok" clears it
    int reports = 0;         // run-time error reports so far

    bool matches(const Model& seen) const
    {
        return state == seen.state && colours == seen.colours && scores == seen.scores &&
               (answerFree || answer == seen.answer) && reports == seen.reports;
    }
    QString describe() const
    {
        QString text = ::describe(state) + QStringLiteral(", labels %1, scores %2/%3/%4").arg(colours).arg(scores[0]).arg(scores[1]).arg(scores[2]);
        text += answerFree ? QStringLiteral(", answer any") : QStringLiteral(", answer %1").arg(controlName(answer));
        if (reports > 0)
            text += QStringLiteral(", %1 error report(s)").arg(reports);
        return text;
    }
};

// The model's reaction to one click that reaches control `c`.
Model apply(Model m, int c)
{
    if (!clickableIn(m.state.screen, c))
        return m;
    const std::optional<Level> level = m.state.level;
    switch (m.state.screen) {
    case Screen::Welcome:
    case Screen::Graded:
        m.state = {Screen::LevelChoice, level};
        m.scores = {};
        m.forced = false;
        break;
    case Screen::LevelChoice:
    case Screen::LevelChosen:
        if (isLevelOption(c))
            m.state = {Screen::LevelChosen, Level(c - 1)};
        else
            m.state = {Screen::Questioning, level, 1};
        break;
    case Screen::Questioning:
        if (isAnswerOption(c)) {
            m.answer = c;
        } else {
            const int n = m.state.question;
            const bool right = m.answer == 4 + int(question(*level, n)->correct);
            m.state = n < kQuestionsPerLevel ? ScreenState{Screen::Questioning, level, n + 1}
                                             : ScreenState{Screen::Finished, level};
            m.colours[n - 1] = right ? 'G' : 'R';
            int& score = m.scores[std::size_t(*level)];
            if (right && *level == Level::Hard && score == kScoreMax)
                ++m.reports; // the press stops; the score stays
            else if (right)
                ++score;
        }
        break;
    case Screen::Finished:
        m.state = {Screen::Graded, level};
        m.colours = QStringLiteral("NNNNNNNNNN");
        break;
    }
    return m;
}

// The picture the state calls for.
int pictureFor(const ScreenState& s, const Form1& form)
{
    switch (s.screen) {
    case Screen::Welcome:
    case Screen::LevelChoice: return kTitleBanner;
    case Screen::LevelChosen: return kFirstLevelPicture + int(*s.level);
    case Screen::Questioning: return question(*s.level, s.question)->picture;
    case Screen::Finished: return kEndOfTestPicture;
    case Screen::Graded: break;
    }
    // Every level's band picture is shown; the highest grade lies on top.
    int grade = 2;
    for (Level level : kLevels)
        grade = std::max(grade, gradeFor(level, const_cast<Form1&>(form).score(level)));
    return kFirstGradePicture + grade - 2;
}

QWidget* widgetOf(Form1& form, int c)
{
    if (c > 10)
        return form.Command(c - 10);
    return form.Option(c);
}

int controlOf(Form1& form, const QWidget* w)
{
    for (int c : {1, 2, 3, 4, 5, 6, 7, command(1), command(2), command(3)})
        if (widgetOf(form, c) == w)
            return c;
    return kNone;
}

QRect placeOf(const QWidget* w, const QWidget* form) { return {w->mapTo(form, QPoint(0, 0)), w->size()}; }

} // namespace

// One window under test, with the model that predicts it.
class Session {
public:
    explicit Session(Fault fault) : fault_(std::move(fault))
    {
        g_reports.clear();
        g_previousHandler = qInstallMessageHandler(captureReports);
        form_ = std::make_unique<Form1>();
        form_->show();
        form_->activateWindow();
        active_ = QTest::qWaitForWindowActive(form_.get());
        measure();
        seenColours_ = numberColours(*form_);
    }
    ~Session()
    {
        form_.reset();
        qInstallMessageHandler(g_previousHandler);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Form1& form() { return *form_; }
    // Whether the window became the active one when it opened: without
    // that, the keys of a run would test nothing.
    bool becameActive() const { return active_; }
    const Model& model() const { return model_; }
    QRect place(int c) const { return places_.at(std::size_t(c)); }

    // Whether the last event changed what the model tracks.
    bool changed() const { return changed_; }

    std::optional<Failure> send(const Event& event, int index)
    {
        const Model before = model_;
        changed_ = false;
        // Keys are for the active window, whose focus the model follows; a
        // window that is not active has no focus, and the keys sent to it
        // would test nothing.
        if (event.kind == Kind::Key && !form_->isActiveWindow())
            return Failure{index, QStringLiteral("window"),
                           QStringLiteral("not the active window when the %1 was to be sent (before: %2)")
                               .arg(describe(event), before.describe())};
        const QList<Model> allowed = predict(event);
        perform(event);
        QCoreApplication::processEvents();
        if (fault_)
            fault_(*form_, event);
        if (std::optional<QString> problem = check(allowed)) {
            const QString& p = *problem;
            const qsizetype colon = p.indexOf(QLatin1Char(':'));
            return Failure{index, p.left(colon),
                           QStringLiteral("%1 (before: %2)").arg(p.mid(colon + 2), before.describe())};
        }
        return std::nullopt;
    }

private:
    // Where the controls with a handler lie, and where a click on an option
    // counts: on its circle and caption only. The focus ring moves these, so
    // a click is sure to count inside both the focused and the unfocused
    // place, and may count anywhere in either (2 pixels more, for rounding).
    void measure()
    {
        places_.fill({});
        for (int c : {1, 2, 3, 4, 5, 6, 7, command(1), command(2), command(3)})
            places_.at(std::size_t(c)) = placeOf(widgetOf(*form_, c), form_.get());
        for (int c = 1; c <= 7; ++c) {
            QRadioButton* option = form_->Option(c);
            QRect hit[2];
            for (int focused = 0; focused < 2; ++focused) {
                QStyleOptionButton style;
                style.initFrom(option);
                style.text = option->text();
                style.iconSize = option->iconSize();
                style.state.setFlag(QStyle::State_HasFocus, focused);
                hit[focused] = option->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &style, option) &
                               option->rect();
                hit[focused].translate(places_.at(std::size_t(c)).topLeft());
            }
            sureHit_.at(std::size_t(c)) = (hit[0] & hit[1]).adjusted(2, 2, -2, -2);
            mayHit_.at(std::size_t(c)) = (hit[0] | hit[1]).adjusted(-2, -2, 2, 2) & places_.at(std::size_t(c));
        }
    }

    struct Reach {
        int control = kNone;
        bool sure = true;
    };

    // The control a click at `pos` reaches in the model's state.
    Reach reach(const Model& m, QPoint pos) const
    {
        if (!form_->rect().contains(pos))
            return {};
        for (int c : {command(3), command(2), command(1)})
            if (shownIn(m.state.screen, c) && place(c).contains(pos))
                return {c};
        for (int c = 1; c <= 7; ++c) {
            if (sureHit_.at(std::size_t(c)).contains(pos))
                return {c};
            if (mayHit_.at(std::size_t(c)).contains(pos))
                return {c, false};
        }
        return {};
    }

    QList<Model> click(const QList<Model>& from, QPoint pos) const
    {
        QList<Model> next;
        for (const Model& m : from) {
            const Reach r = reach(m, pos);
            next << apply(m, r.control);
            if (!r.sure)
                next << m;
        }
        return next;
    }

    // The models the window may be in after `event`.
    QList<Model> predict(const Event& event)
    {
        switch (event.kind) {
        case Kind::Click: return click({model_}, event.pos);
        case Kind::DoubleClick: return click(click({model_}, event.pos), event.pos);
        case Kind::ForceOverflow: {
            Model forced = model_;
            forced.scores[std::size_t(Level::Hard)] = kScoreMax;
            forced.forced = true;
            return click({forced}, event.pos);
        }
        case Kind::Key: break;
        case Kind::Resize:
        case Kind::Maximize:
        case Kind::Restore: return {model_};
        }
        // Keys act on the focused control only.
        const int c = controlOf(*form_, QApplication::focusWidget());
        switch (event.key) {
        case Qt::Key_Space: return {apply(model_, c)};
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            // An arrow moves the focus to a neighbouring option of the same
            // frame and, if the focused one was selected, selects it.
            if (isLevelOption(c) && clickableIn(model_.state.screen, c))
                return {model_, apply(model_, 1), apply(model_, 2), apply(model_, 3)};
            if (isAnswerOption(c) && clickableIn(model_.state.screen, c)) {
                Model free = model_;
                free.answerFree = true;
                return {free};
            }
            return {model_};
        default: return {model_}; // Tab, Shift+Tab, Enter, Esc: no button
        }
    }

    void perform(const Event& event)
    {
        QWindow* window = form_->windowHandle();
        // A click beside a shrunken window lands on another window.
        const bool outside = !form_->rect().contains(event.pos);
        switch (event.kind) {
        case Kind::Click:
            if (!outside)
                QTest::mouseClick(window, Qt::LeftButton, {}, event.pos);
            break;
        case Kind::DoubleClick:
            if (!outside)
                QTest::mouseDClick(window, Qt::LeftButton, {}, event.pos);
            break;
        case Kind::Key: QTest::keyClick(window, Qt::Key(event.key), event.modifiers); break;
        case Kind::Resize:
            form_->showNormal();
            form_->resize(event.size);
            break;
        case Kind::Maximize: form_->showMaximized(); break;
        case Kind::Restore: form_->showNormal(); break;
        case Kind::ForceOverflow:
            form_->scoreHard = kScoreMax;
            if (!outside)
                QTest::mouseClick(window, Qt::LeftButton, {}, event.pos);
            break;
        }
    }

    // The first check that fails, as "check: what".
    std::optional<QString> check(const QList<Model>& allowed)
    {
        Form1& form = *form_;
        // The window stands alone: no dialog or second window.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &form && w->isVisible())
                return QStringLiteral("window: a second window appeared: %1 %2")
                    .arg(w->metaObject()->className(), w->windowTitle());
        if (!form.isVisible())
            return QStringLiteral("window: the window closed");

        // Exactly one screen state.
        const bool forced = std::ranges::any_of(allowed, &Model::forced);
        const QList<ScreenState> states = matchingStates(form, forced ? Scores::Unchecked : Scores::Checked);
        if (states.size() != 1) {
            QStringList names;
            for (const ScreenState& s : states)
                names << ::describe(s);
            QString what = states.isEmpty() ? QStringLiteral("in no screen state")
                                            : QStringLiteral("in %1 screen states: %2").arg(states.size()).arg(names.join(", "));
            if (states.isEmpty())
                what += QStringLiteral("; as %1: %2").arg(::describe(allowed.first().state),
                                                          mismatches(form, allowed.first().state).join("; "));
            return QStringLiteral("state: ") + what;
        }
        const ScreenState& state = states.first();

        // Counters: at most one differs from 0, and it lies in 0..11.
        int running = 0;
        for (Level level : kLevels) {
            const int counter = form.counter(level);
            running += counter != 0;
            if (counter < 0 || counter > kQuestionsPerLevel + 1)
                return QStringLiteral("counters: counter%1 is %2").arg(levelName(level)).arg(counter);
        }
        if (running > 1)
            return QStringLiteral("counters: %1/%2/%3").arg(form.counterSimple).arg(form.counterMedium).arg(form.counterHard);

        // Scores lie in 0..10, except where one was forced out of range.
        for (Level level : kLevels) {
            const int score = form.score(level);
            if ((score < 0 || score > kQuestionsPerLevel) && !(forced && level == Level::Hard))
                return QStringLiteral("scores: score%1 is %2").arg(levelName(level)).arg(score);
        }

        // The picture on top of the square (by the window's own stacking, not
        // by numbers) is the one the state calls for.
        const QRect square = form.Image(kTitleBanner)->geometry();
        const QWidget* top = form.childAt(square.center());
        const int wanted = pictureFor(state, form);
        if (top != form.Image(wanted))
            return QStringLiteral("picture: %1 is in view, %2 wanted")
                .arg(top ? top->objectName() : QStringLiteral("nothing"), form.Image(wanted)->objectName());

        // Each number label is coloured once per test. Only grading makes
        // it neutral again (the model holds it to that), and one event may
        // grade and start the next test, so neutral starts the count afresh.
        const QString colours = numberColours(form);
        for (int i = 0; i < 10; ++i) {
            int& count = colourings_.at(std::size_t(i));
            if (colours[i] == QLatin1Char('N'))
                count = 0;
            else if (colours[i] != seenColours_[i] && ++count > 1)
                return QStringLiteral("colour once: Label%1 coloured again (%2 to %3)")
                    .arg(6 + i)
                    .arg(seenColours_[i])
                    .arg(colours[i]);
        }
        seenColours_ = colours;

        // The state follows from the one before as the transition table says.
        Model seen;
        seen.state = state;
        seen.colours = colours;
        for (Level level : kLevels)
            seen.scores.at(std::size_t(level)) = form.score(level);
        for (int c = 4; c <= 7; ++c)
            if (form.Option(c)->isChecked())
                seen.answer = c;
        seen.reports = int(g_reports.size());
        for (qsizetype i = reportsRead_; i < g_reports.size(); ++i)
            if (g_reports.at(i) != kOverflowReport)
                return QStringLiteral("model: unexpected report \"%1\"").arg(g_reports.at(i));
        reportsRead_ = g_reports.size();
        for (const Model& m : allowed)
            if (m.matches(seen)) {
                const Model before = model_;
                model_ = m;
                model_.answer = seen.answer;
                model_.answerFree = false;
                changed_ = !before.matches(model_) || before.answer != model_.answer;
                return std::nullopt;
            }
        QStringList expected;
        for (const Model& m : allowed)
            expected << m.describe();
        return QStringLiteral("model: expected %1; the window is in %2")
            .arg(expected.join(QStringLiteral(" or ")), seen.describe());
    }

    Fault fault_;
    std::unique_ptr<Form1> form_;
    bool active_ = false;
    Model model_;
    std::array<QRect, 14> places_{};
    std::array<QRect, 8> sureHit_{};
    std::array<QRect, 8> mayHit_{};
    QString seenColours_;
    std::array<int, 10> colourings_{};
    bool changed_ = false;
    qsizetype reportsRead_ = 0;
};

namespace {

// Makes the next events of a run: clicks anywhere, often on what can be
// clicked now so that tests get finished and graded, keys, and resizing.
class Generator {
public:
    Generator(quint64 seed, bool forceOverflow) : random_(seed), forceOverflow_(forceOverflow) {}

    Event next(Session& session)
    {
        if (!pending_.isEmpty())
            return pending_.takeFirst();
        Form1& form = session.form();
        const Model& m = session.model();
        if (forceOverflow_ && m.state.screen == Screen::Questioning && m.state.level == Level::Hard &&
            random_.chance(15)) {
            const int key = 4 + int(question(Level::Hard, m.state.question)->correct);
            pending_ << pointEvent(Kind::ForceOverflow, session.place(command(2)).center(), QStringLiteral("Command2"));
            return clickOn(form, widgetOf(form, key), false);
        }

        const int roll = random_.below(100);
        if (roll < 30) { // what the state lets the pupil click, "начать"/"ввод" most
            QList<int> choices;
            for (int c : {1, 2, 3, 4, 5, 6, 7, command(1), command(2), command(3)})
                if (clickableIn(m.state.screen, c))
                    choices << c;
            if (clickableIn(m.state.screen, command(2)))
                choices << command(2) << command(2);
            return clickOn(form, widgetOf(form, choices.at(random_.below(int(choices.size())))), random_.chance(8));
        }
        if (roll < 52) { // any control's place, hidden and disabled ones too
            const QList<QWidget*> all = form.findChildren<QWidget*>();
            return clickOn(form, all.at(random_.below(int(all.size()))), random_.chance(15));
        }
        if (roll < 60) { // the picture square
            const QRect square = form.Image(kTitleBanner)->geometry();
            return pointAt(form, square.topLeft() + QPoint(random_.below(square.width()), random_.below(square.height())),
                              random_.chance(15));
        }
        if (roll < 68) { // anywhere in the window, background most of the time
            QPoint p;
            for (int tries = 0; tries < 20; ++tries) {
                p = QPoint(random_.below(form.width()), random_.below(form.height()));
                if (!form.childAt(p))
                    break;
            }
            return pointAt(form, p, random_.chance(15));
        }
        if (roll < 97) {
            struct K {
                Qt::Key key;
                Qt::KeyboardModifiers modifiers;
                int weight;
            };
            static const K keys[] = {
                {Qt::Key_Tab, {}, 20},       {Qt::Key_Backtab, Qt::ShiftModifier, 10},
                {Qt::Key_Space, {}, 22},     {Qt::Key_Up, {}, 6},
                {Qt::Key_Down, {}, 6},       {Qt::Key_Left, {}, 6},
                {Qt::Key_Right, {}, 6},      {Qt::Key_Return, {}, 8},
                {Qt::Key_Enter, Qt::KeypadModifier, 4}, {Qt::Key_Escape, {}, 6},
            };
            int total = 0;
            for (const K& k : keys)
                total += k.weight;
            int pick = random_.below(total);
            for (const K& k : keys) {
                if (pick < k.weight)
                    return keyEvent(k.key, k.modifiers);
                pick -= k.weight;
            }
        }
        switch (roll) {
        case 97: return windowEvent(Kind::Maximize);
        case 98: return windowEvent(Kind::Restore);
        default: break;
        }
        const QSize size(kFormWidthTwips / kTwipsPerPixel, kFormHeightTwips / kTwipsPerPixel);
        return windowEvent(Kind::Resize, QSize(size.width() / 2 + random_.below(size.width()),
                                                size.height() / 2 + random_.below(size.height())));
    }

private:
    Event clickOn(Form1& form, QWidget* w, bool twice)
    {
        const QRect r = placeOf(w, &form);
        // The middle mostly; anywhere on the control now and then.
        const QPoint p = random_.chance(70) ? r.center()
                                            : r.topLeft() + QPoint(random_.below(r.width()), random_.below(r.height()));
        Event e = pointAt(form, p, twice);
        e.place = w->objectName();
        return e;
    }

    static Event pointAt(Form1& form, QPoint p, bool twice)
    {
        const QWidget* at = form.rect().contains(p) ? form.childAt(p) : nullptr;
        return pointEvent(twice ? Kind::DoubleClick : Kind::Click, p,
                          at                         ? at->objectName()
                          : form.rect().contains(p) ? QStringLiteral("background")
                                                    : QStringLiteral("outside"));
    }

    Random random_;
    bool forceOverflow_;
    QList<Event> pending_;
};

QString screenName(Screen s)
{
    return ::describe(ScreenState{s}).section(QLatin1Char(' '), 0, 0);
}

Failure neverActive()
{
    return Failure{-1, QStringLiteral("window"),
                   QStringLiteral("the window never became active, so the keys would test nothing")};
}

// Replays `events` in a fresh window; `changed` learns which events changed
// what the model tracks.
std::optional<Failure> replay(const QList<Event>& events, const Fault& fault, QList<bool>* changed)
{
    Session session(fault);
    if (!session.becameActive())
        return neverActive();
    for (int i = 0; i < events.size(); ++i) {
        std::optional<Failure> f = session.send(events.at(i), i);
        if (changed)
            *changed << session.changed();
        if (f)
            return f;
    }
    return std::nullopt;
}

// Shrinks a failing run, each try a replay in a fresh window. Cheap cuts
// first: whole tests from the front (after a grading the window is, but for
// selections left over, where a fresh one starts), then the events that
// changed nothing the model tracks (clicks on nothing, most keys). Then delta
// debugging leaves out ever smaller slices while the run still fails the
// same check, until no single event can go or the time given (if any) is up.
QList<Event> shrink(QList<Event> events, const QList<int>& gradings, const Failure& failure, const Fault& fault,
                    std::optional<double> seconds, bool* minimal, int* replays)
{
    QElapsedTimer clock;
    clock.start();
    const auto timeLeft = [&] { return !seconds || clock.elapsed() < *seconds * 1000; };
    QList<bool> changed;
    auto fails = [&](const QList<Event>& candidate) -> std::optional<int> {
        ++*replays;
        changed.clear();
        const std::optional<Failure> f = replay(candidate, fault, &changed);
        if (f && f->check == failure.check && f->event >= 0)
            return f->event;
        return std::nullopt;
    };
    *minimal = false;
    for (qsizetype i = gradings.size() - 1, tries = 0; i >= 0 && tries < 8; --i, ++tries) {
        const QList<Event> rest = events.mid(gradings.at(i) + 1);
        if (std::optional<int> at = fails(rest)) {
            events = rest.mid(0, *at + 1);
            // Keys stay in the second try: they move the focus that a later
            // Space acts on.
            const QList<bool> moved = changed;
            for (bool keepKeys : {false, true}) {
                QList<Event> moving;
                for (qsizetype k = 0; k < events.size(); ++k)
                    if (moved.value(k) || k == events.size() - 1 || (keepKeys && events.at(k).kind == Kind::Key))
                        moving << events.at(k);
                if (moving.size() == events.size())
                    break;
                if (std::optional<int> end = fails(moving)) {
                    events = moving.mid(0, *end + 1);
                    break;
                }
            }
            break;
        }
    }
    qsizetype parts = 2;
    while (timeLeft()) {
        if (events.size() < 2) {
            *minimal = true;
            break;
        }
        parts = std::min(parts, events.size());
        const qsizetype slice = (events.size() + parts - 1) / parts;
        bool shorter = false;
        for (qsizetype start = 0; start < events.size() && timeLeft(); start += slice) {
            QList<Event> candidate = events.mid(0, start) + events.mid(start + slice);
            if (std::optional<int> at = fails(candidate)) {
                events = candidate.mid(0, *at + 1);
                parts = std::max<qsizetype>(parts - 1, 2);
                shorter = true;
                break;
            }
        }
        if (shorter)
            continue;
        if (!timeLeft())
            break;
        if (parts >= events.size()) {
            *minimal = true;
            break;
        }
        parts = std::min(parts * 2, events.size());
    }
    return events;
}

} // namespace

QString describe(const Event& e)
{
    const QString at = QStringLiteral("(%1,%2) on %3").arg(e.pos.x()).arg(e.pos.y()).arg(e.place);
    switch (e.kind) {
    case Kind::Click: return QStringLiteral("click ") + at;
    case Kind::DoubleClick: return QStringLiteral("double-click ") + at;
    case Kind::Key:
        return QStringLiteral("key ") + QKeySequence(int(e.modifiers & ~Qt::KeypadModifier) | e.key).toString() +
               ((e.modifiers & Qt::KeypadModifier) ? QStringLiteral(" (keypad)") : QString());
    case Kind::Resize: return QStringLiteral("resize to %1x%2").arg(e.size.width()).arg(e.size.height());
    case Kind::Maximize: return QStringLiteral("maximise");
    case Kind::Restore: return QStringLiteral("restore");
    case Kind::ForceOverflow: return QStringLiteral("set scoreHard to 32767, click ") + at;
    }
    return {};
}

std::optional<Failure> replay(const QList<Event>& events, const Fault& fault)
{
    return replay(events, fault, nullptr);
}

Result run(const Options& options)
{
    Result result;
    QList<Event> sent;
    QList<int> gradings; // events after which the window was graded
    QElapsedTimer clock;
    clock.start();
    {
        Session session(options.fault);
        if (!session.becameActive()) {
            result.passed = false;
            result.failure = neverActive();
        }
        Generator generator(options.seed, options.forceOverflow);
        for (int i = 0; result.passed && i < options.events; ++i) {
            const Event event = generator.next(session);
            sent << event;
            const int reportsBefore = session.model().reports;
            const bool finished = session.model().state.screen == Screen::Finished;
            if (std::optional<Failure> f = session.send(event, i)) {
                result.passed = false;
                result.failure = *f;
                break;
            }
            ++result.sent;
            const Model& m = session.model();
            result.visits[screenName(m.state.screen)] += 1;
            result.overflows += m.reports - reportsBefore;
            if (m.state.screen == Screen::Graded)
                gradings << i;
            if (finished && m.state.screen == Screen::Graded)
                ++result.graded[int(*m.state.level)];
        }
    }
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!result.passed && result.failure.event >= 0)
        result.shortest = shrink(sent, gradings, result.failure, options.fault, options.shrinkSeconds, &result.minimal,
                                 &result.replays);
    return result;
}

QString report(const Options& options, const Result& r)
{
    QString text = QStringLiteral("soak: seed %1, %2 events in %3 s (%4 events/s)")
                       .arg(options.seed)
                       .arg(r.sent + (r.passed || r.failure.event < 0 ? 0 : 1))
                       .arg(r.seconds, 0, 'f', 1)
                       .arg(r.seconds > 0 ? r.sent / r.seconds : 0.0, 0, 'f', 0);
    QStringList visits;
    for (auto it = r.visits.cbegin(); it != r.visits.cend(); ++it)
        visits << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    text += QStringLiteral("\n  states: %1\n  tests graded: simple %2, medium %3, hard %4; overflow reports %5")
                .arg(visits.join(", "))
                .arg(r.graded[0])
                .arg(r.graded[1])
                .arg(r.graded[2])
                .arg(r.overflows);
    if (r.passed)
        return text;
    if (r.failure.event < 0)
        return text + QStringLiteral("\nFAILED (seed %1): check \"%2\" before the first event: %3")
                          .arg(options.seed)
                          .arg(r.failure.check, r.failure.detail);
    text += QStringLiteral("\nFAILED (seed %1): check \"%2\" after event %3: %4")
                .arg(options.seed)
                .arg(r.failure.check)
                .arg(r.failure.event + 1)
                .arg(r.failure.detail);
    text += QStringLiteral("\nshortest failing sequence found (%1 events, %2; %3 replays):")
                .arg(r.shortest.size())
                .arg(r.minimal ? QStringLiteral("no single event can be left out")
                               : QStringLiteral("shrinking stopped at the time bound"))
                .arg(r.replays);
    for (int i = 0; i < r.shortest.size(); ++i)
        text += QStringLiteral("\n  %1. %2").arg(i + 1).arg(describe(r.shortest.at(i)));
    text += QStringLiteral("\nrerun: soak --seed %1 --events %2%3")
                .arg(options.seed)
                .arg(r.failure.event + 1)
                .arg(options.forceOverflow ? QStringLiteral(" --overflow") : QString());
    return text;
}

} // namespace soak
