// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

// The bridge below is a plugin compiled into the program.
#define QT_STATICPLUGIN

#include "web/mirror.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleBridge>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWidget>

#include <array>
#include <string_view>

namespace {

// The controls whose news a pupil would see happen: the question text, the
// number labels (their verdicts) and the pictures the handlers show. The
// answer texts change with the question too, but are read on demand with
// their options rather than all four at every step.
struct NameRun {
    std::string_view prefix;
    int first, last;
};
constexpr std::array<NameRun, 3> kAnnounced = {{{"Label", 1, 1}, {"Label", 6, 15}, {"Image", 2, 39}}};

bool announced(const QString& id)
{
    for (const NameRun& run : kAnnounced) {
        const QString prefix = QString::fromLatin1(run.prefix.data(), qsizetype(run.prefix.size()));
        bool ok = false;
        const int n = id.startsWith(prefix) ? id.mid(prefix.size()).toInt(&ok) : 0;
        if (ok && n >= run.first && n <= run.last)
            return true;
    }
    return false;
}

QString idOf(QAccessibleInterface* iface)
{
    const QObject* object = iface->object();
    if (object && !object->objectName().isEmpty())
        return object->objectName();
    return QStringLiteral("a%1").arg(QAccessible::uniqueId(iface));
}

QString ariaRole(QAccessibleInterface* iface)
{
    switch (iface->role()) {
    case QAccessible::Client:
    case QAccessible::Window:
        return QStringLiteral("region");
    case QAccessible::Grouping:
        for (int i = 0; i < iface->childCount(); ++i)
            if (iface->child(i)->role() == QAccessible::RadioButton)
                return QStringLiteral("radiogroup");
        return QStringLiteral("group");
    case QAccessible::RadioButton:
        return QStringLiteral("radio");
    case QAccessible::PushButton:
        return QStringLiteral("button");
    case QAccessible::Graphic:
        return QStringLiteral("img");
    case QAccessible::StaticText:
        return QStringLiteral("text");
    default:
        return QStringLiteral("group");
    }
}

struct Found {
    MirrorNode node;
    QAccessibleInterface* iface;
};

// Walks the tree below `iface` in its order, each control after its
// container. `origin` is the window's top-left corner on the screen.
void walk(QAccessibleInterface* iface, const MirrorNode* parent, bool covered, QPoint origin, QList<Found>& out)
{
    const QAccessible::State state = iface->state();
    MirrorNode node;
    node.id = idOf(iface);
    node.role = ariaRole(iface);
    node.name = iface->text(QAccessible::Name);
    node.description = iface->text(QAccessible::Description);
    for (const auto& [label, relation] : iface->relations(QAccessible::Label))
        if (label->role() == QAccessible::StaticText)
            node.describedBy << idOf(label);
    if (state.checkable)
        node.checked = bool(state.checked);
    node.disabled = state.disabled;
    node.focused = state.focused;
    node.hidden = state.invisible || covered || (parent && parent->hidden);
    node.geometry = state.invisible ? QRect() : iface->rect().translated(-origin);
    if (parent) {
        node.parent = parent->id;
        // A label with no text of its own reads as its frame's title, which
        // is nothing new to say.
        node.announce = announced(node.id) && node.name != parent->name;
    }
    out.append({node, iface});

    QList<QAccessibleInterface*> children;
    for (int i = 0; i < iface->childCount(); ++i)
        children << iface->child(i);
    // Children come bottom-up: one covered whole by a later sibling in view
    // is not on screen (the pictures share one square, the newest on top).
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QRect r = children[i]->rect();
        bool childCovered = false;
        for (qsizetype j = i + 1; j < children.size() && !childCovered; ++j)
            childCovered = !r.isEmpty() && !children[j]->state().invisible && children[j]->rect().contains(r);
        walk(children[i], &node, childCovered, origin, out);
    }
}

QList<Found> walkWindow(const QWidget& window)
{
    QList<Found> found;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&window));
    if (root)
        walk(root, nullptr, false, root->rect().topLeft(), found);
    return found;
}

std::function<void()> watcher;
bool scheduled = false;

// Qt's own platforms hear accessibility events through a bridge; where the
// platform has none (the browser), they still reach the bridges that
// plugins make, without the platform having to turn accessibility on.
class MirrorBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent*) override
    {
        // One call for the whole burst: a handler changes many controls.
        if (!watcher || scheduled)
            return;
        scheduled = true;
        QTimer::singleShot(0, [] {
            scheduled = false;
            if (watcher)
                watcher();
        });
    }
};

} // namespace

class MirrorBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "mirror_bridge.json")
public:
    // Qt asks once and keeps the bridge until the process ends without
    // deleting it: one that lives as long as the program needs no freeing.
    QAccessibleBridge* create(const QString&) override
    {
        static MirrorBridge bridge;
        return &bridge;
    }
};

// Linked in with the rest of this file, wherever the mirror is used.
Q_IMPORT_PLUGIN(MirrorBridgePlugin)

void watchAccessibility(std::function<void()> changed)
{
    watcher = std::move(changed);
}

QList<MirrorNode> mirrorSnapshot(const QWidget& window)
{
    QList<MirrorNode> nodes;
    for (const Found& f : walkWindow(window))
        nodes << f.node;
    return nodes;
}

QByteArray mirrorJson(const QList<MirrorNode>& nodes)
{
    QJsonArray array;
    for (const MirrorNode& n : nodes) {
        QJsonObject o{{QStringLiteral("id"), n.id}, {QStringLiteral("role"), n.role}};
        auto text = [&o](const char* key, const QString& value) {
            if (!value.isEmpty())
                o.insert(QLatin1String(key), value);
        };
        auto flag = [&o](const char* key, bool value) {
            if (value)
                o.insert(QLatin1String(key), true);
        };
        text("parent", n.parent);
        text("name", n.name);
        text("description", n.description);
        if (!n.describedBy.isEmpty())
            o.insert(QStringLiteral("describedBy"), QJsonArray::fromStringList(n.describedBy));
        if (n.checked)
            o.insert(QStringLiteral("checked"), *n.checked);
        flag("disabled", n.disabled);
        flag("hidden", n.hidden);
        flag("focused", n.focused);
        flag("announce", n.announce);
        if (!n.geometry.isEmpty()) {
            o.insert(QStringLiteral("x"), n.geometry.x());
            o.insert(QStringLiteral("y"), n.geometry.y());
            o.insert(QStringLiteral("w"), n.geometry.width());
            o.insert(QStringLiteral("h"), n.geometry.height());
        }
        array.append(o);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("nodes"), array}}).toJson(QJsonDocument::Compact);
}

bool mirrorActivate(QWidget& window, const QString& id)
{
    for (const Found& f : walkWindow(window)) {
        if (f.node.id != id)
            continue;
        QAccessibleActionInterface* actions = f.iface->actionInterface();
        if (f.node.hidden || !actions)
            return false;
        const QStringList names = actions->actionNames();
        for (const QString& action : {QAccessibleActionInterface::pressAction(),
                                      QAccessibleActionInterface::toggleAction()})
            if (names.contains(action)) {
                actions->doAction(action);
                return true;
            }
        return false;
    }
    return false;
}

#include "mirror.moc"
