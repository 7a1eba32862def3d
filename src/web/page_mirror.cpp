// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/page_mirror.h"

#include "web/mirror.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace {

QPointer<QWidget> mirrored;

void sendSnapshot()
{
    if (!mirrored)
        return;
    // The page makes its mirror before the program starts; a page without
    // one gets nothing.
    const emscripten::val mirror = emscripten::val::module_property("emtestMirror");
    if (mirror.isUndefined() || mirror.isNull())
        return;
    mirror.call<void>("update", mirrorJson(mirrorSnapshot(*mirrored)).toStdString());
}

// Starts the copy once the window has been drawn: a screen reader has
// nothing to read before that, and the walk of the whole tree (some 80 ms in
// the browser) would otherwise hold back the window's first frame.
class AfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the frame that paint belongs to.
            QTimer::singleShot(0, this, [this] {
                watchAccessibility(sendSnapshot);
                sendSnapshot();
                deleteLater();
            });
        }
        return false;
    }
};

// Called by the page when a screen reader presses an element of its copy.
bool activate(const std::string& id)
{
    return mirrored && mirrorActivate(*mirrored, QString::fromStdString(id));
}

} // namespace

EMSCRIPTEN_BINDINGS(emtest_page_mirror)
{
    emscripten::function("emtestActivate", &activate);
}

void mirrorIntoPage(QWidget& window)
{
    mirrored = &window;
    window.installEventFilter(new AfterFirstPaint(&window));
}
