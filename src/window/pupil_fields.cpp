// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/pupil_fields.h"

#include "window/appearance.h"
#include "window/colours.h"
#include "window/form1.h"
#include "window/placement.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Looks `name` up in kPupilControls. The name must be one of the table's rows: running past the
// end reaches Q_UNREACHABLE, which is undefined behaviour and not an error return.
const PupilControlSpec& spec(std::string_view name)
{
    for (const PupilControlSpec& s : kPupilControls)
        if (s.name == name)
            return s;
    Q_UNREACHABLE();
}

// Gives a new control its place, font and colours. `name` is both the key into the table and the
// object name, by which findChild can reach the control.
template <typename Control>
Control* placed(Control* control, std::string_view name, double points, QRgb back, QRgb text)
{
    const PupilControlSpec& s = spec(name);
    control->setObjectName(QString::fromLatin1(name.data(), qsizetype(name.size())));
    // Full size here; a smaller layout is made later, for the window as a whole.
    control->setGeometry(scaledRect(s.left, s.top, s.width, s.height, 1));
    control->setFont(layoutFont(points, true));
    QPalette palette = control->palette();
    // One pair of colours goes to several roles because the control types paint with different
    // ones: a label with Window and WindowText, a line edit with Base and Text.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, QColor(back));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(text));
    palette.setColor(QPalette::Highlight, QColor(colours::Navy));
    palette.setColor(QPalette::HighlightedText, QColor(colours::White));
    control->setPalette(palette);
    // Without this a plain label would let its parent's background show through.
    control->setAutoFillBackground(true);
    return control;
}

// The field has to exist already, since it becomes the label's buddy.
QLabel* caption(QWidget* frame, const QString& text, std::string_view name, QLineEdit* field)
{
    auto* label = placed(new QLabel(text, frame), name, 12, colours::DarkNavy, ColorNeutral);
    label->setTextFormat(Qt::PlainText);
    // The field's name for a screen reader, and a click on it focuses the field.
    label->setBuddy(field);
    return label;
}

QLineEdit* field(QWidget* frame, std::string_view name)
{
    auto* edit = placed(new QLineEdit(frame), name, 15, colours::White, colours::Navy);
    // No limit of the field's own: a longer text is refused with a reason,
    // not cut short without a word.
    edit->setFrame(true);
    return edit;
}

// The line that says why a field was refused: the field at fault takes the
// focus and carries the reason as its description, so a screen reader
// says it where the pupil is.
bool refuse(PupilFields& fields, QLineEdit* field, const QString& what, const QString& why)
{
    // The line is set first because the description is read back from it, and the focus moves
    // last, when the description is already in place.
    showPupilLine(fields, what + QStringLiteral(": ") + why);
    field->setAccessibleDescription(fields.line->text());
    field->setFocus(Qt::OtherFocusReason);
    // Always false, so that mayGoOn can return the refusal directly.
    return false;
}

// Checks the name before the class and stops at the first problem. The confirmed values change
// only when both pass, so a refusal leaves the earlier pair as it was.
bool mayGoOn(PupilFields& fields)
{
    // Composing first makes a letter typed as base and combining mark count once where a single
    // character exists for it. A field of spaces only trims to nothing and is refused as empty.
    const QString name = fields.name->text().normalized(QString::NormalizationForm_C).trimmed();
    const QString form = fields.form->text().normalized(QString::NormalizationForm_C).trimmed();
    // A reason left from an earlier press must not stay on a field that has since been corrected.
    for (QLineEdit* field : {fields.name, fields.form})
        field->setAccessibleDescription(QString());
    if (const QString why = pupilTextProblem(name); !why.isEmpty())
        return refuse(fields, fields.name, QStringLiteral("Фамилия и имя"), why);
    if (const QString why = pupilTextProblem(form); !why.isEmpty())
        return refuse(fields, fields.form, QStringLiteral("Класс"), why);
    // The fields then show exactly what was confirmed, without the outer spaces.
    fields.name->setText(name);
    fields.form->setText(form);
    fields.confirmedName = name;
    fields.confirmedForm = form;
    showPupilLine(fields, QString());
    return true;
}

// Holds the fields for the window's lifetime, and shows them with "Ok".
class Holder : public QObject {
public:
    explicit Holder(Form1& window) : QObject(&window) {}
    PupilFields fields;

    // Follows the button's own showing and hiding, not that of the whole window, and passes the
    // event on, so the button still handles it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent) {
            fields.frame->show();
            fields.name->setFocus(Qt::OtherFocusReason);
        } else if (event->type() == QEvent::HideToParent) {
            fields.frame->hide();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

PupilFields& addPupilFields(Form1& window)
{
    auto* holder = new Holder(window);
    // The holder is a child of the window, so this reference, also captured by the lambda below,
    // stays good until the window destroys its children.
    PupilFields& fields = holder->fields;
    fields.frame = placed(new QGroupBox(QStringLiteral("ученик"), &window), "PupilFrame", 12, colours::DarkNavy,
                          colours::DarkRed);
    fields.name = field(fields.frame, "PupilName");
    fields.form = field(fields.frame, "PupilForm");
    caption(fields.frame, QStringLiteral("фамилия и имя"), "PupilNameLabel", fields.name);
    caption(fields.frame, QStringLiteral("класс"), "PupilFormLabel", fields.form);
    fields.line = placed(new QLabel(fields.frame), "PupilLine", 12, colours::DarkNavy, colours::White);
    fields.line->setTextFormat(Qt::PlainText);
    fields.line->setWordWrap(true);
    fields.line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Over the answers frame and the options in it, which wait disabled
    // while "Ok" is shown.
    fields.frame->raise();

    // Before "Ok", after the buttons of the test: Tab goes round the two
    // fields and "Ok" on the screens that show them.
    QWidget::setTabOrder(window.Command(2), fields.name);
    // Each call puts its second widget right behind its first, so the calls must run in the order
    // of the chain.
    QWidget::setTabOrder(fields.name, fields.form);
    QWidget::setTabOrder(fields.form, window.Command(3));

    window.okMayGoOn = [&fields] { return mayGoOn(fields); };
    // Enter goes through the button's click, so it meets the same check as a press.
    for (QLineEdit* edit : {fields.name, fields.form})
        QObject::connect(edit, &QLineEdit::returnPressed, window.Command(3), &QPushButton::click);
    window.Command(3)->installEventFilter(holder);
    // The filter sees only later changes, so the present state is applied by hand. isHidden is
    // asked because isVisible would be false for every child until the window itself is shown.
    fields.frame->setVisible(!window.Command(3)->isHidden());
    if (!window.Command(3)->isHidden())
        fields.name->setFocus(Qt::OtherFocusReason);
    return fields;
}

void showPupilLine(PupilFields& fields, const QString& text)
{
    fields.line->setText(text);
}

// Reports the first problem found: emptiness, outer spaces, length, then the characters from left
// to right.
QString pupilTextProblem(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("не заполнено");
    if (text != text.trimmed())
        return QStringLiteral("пробел в начале или в конце");
    static const QString marks = QStringLiteral(" -.'\"«»№");
    // Counted in code points, not UTF-16 units: a letter stored as a surrogate pair counts once,
    // while a combining mark left uncomposed counts as one more. 60 pass, 61 do not.
    const QList<uint> characters = QStringView(text).toUcs4();
    if (characters.size() > kLongestPupilText)
        return QStringLiteral("длиннее %1 знаков").arg(kLongestPupilText);
    // True while the preceding characters are a letter and any marks on it. Two marks in a row
    // after a letter pass; a mark at the start, or after a digit or a space, is refused.
    bool afterLetter = false;
    for (const uint c : characters) {
        const QChar::Category category = QChar::category(char32_t(c));
        const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                          category == QChar::Mark_Enclosing;
        const bool letter = QChar::isLetter(char32_t(c));
        // The surrogate test comes before the cast to 16 bits, which would otherwise turn U+E0020
        // into U+0020 and let it pass as a space.
        const bool allowed = letter || QChar::isDigit(char32_t(c)) || (mark && afterLetter) ||
                             (!QChar::requiresSurrogates(char32_t(c)) && marks.contains(QChar(char16_t(c))));
        if (!allowed) {
            // Characters that would not be seen between the quotes are named by number, padded to
            // four digits: a tab inside the text gives U+0009, a no-break space U+00A0.
            if (category == QChar::Other_Control || category == QChar::Separator_Line ||
                category == QChar::Separator_Paragraph || category == QChar::Other_Format || QChar::isSpace(char32_t(c)))
                return QStringLiteral("недопустимый знак U+%1").arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
            return QStringLiteral("недопустимый знак «%1»").arg(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
        }
        afterLetter = letter || (mark && afterLetter);
    }
    return {};
}
