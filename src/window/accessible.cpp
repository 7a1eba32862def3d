// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessible.h"

#include <QAccessibleWidget>
#include <QRadioButton>

namespace {

// An option button whose accessible action is a click: a screen reader that
// selects an option through the action runs the option's handler, exactly
// as a click or the keyboard would. (Qt's own interface only toggles the
// check mark, which would select a level without showing it.)
class AccessibleOption : public QAccessibleWidget {
public:
    explicit AccessibleOption(QRadioButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QRadioButton* option() const { return static_cast<QRadioButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && option()->accessibleName().isEmpty())
            return option()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = option()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (option()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == toggleAction() || action == pressAction())
            option()->click(); // does nothing while the option is disabled
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* accessibleControl(const QString& className, QObject* object)
{
    if (className == QLatin1String("PictureControl"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (className == QLatin1String("QRadioButton"))
        return new AccessibleOption(static_cast<QRadioButton*>(object));
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = (QAccessible::installFactory(accessibleControl), true);
    Q_UNUSED(installed);
}
