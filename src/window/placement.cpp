// SPDX-FileCopyrightText: 2026 the emtest project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement.h"

#include "layout.h"
#include "pupil_fields.h"
#include "text.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef EMTEST_HAVE_XCB
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#endif

// Why the layout is scaled and not the display's scale factor: Qt 6.4
// scales a whole program only by QT_SCALE_FACTOR (or the rounding policy),
// read once while the application object is made, when neither the screen
// nor the frame the window will get can be asked yet; changing it later
// takes Qt's private QHighDpiScaling, which promises nothing from one
// version to the next. Scaling the layout keeps the display's own factor:
// text is set in fonts of the new size and pictures are decoded at the
// control's new size times the device pixel ratio, so everything is drawn
// at the screen's own resolution, as crisp as at full size. The option
// buttons' marks and the focus ring shrink too (the style reads the
// scale); only the style's fixed insets (borders, frame margins) keep
// their size, which leaves every control whole.

double fittingScale(QSize client, QMargins frame, QSize available)
{
    const int roomWidth = available.width() - frame.left() - frame.right();
    const int roomHeight = available.height() - frame.top() - frame.bottom();
    // The rounded size is no larger than the room: client × scale is at most
    // a whole number of pixels.
    const double scale = std::min({1.0, double(roomWidth) / client.width(), double(roomHeight) / client.height()});
    return std::max(scale, kSmallestLayoutScale);
}

QPoint centredFramePosition(const QRect& available, QSize frame)
{
    return available.topLeft() + QPoint(std::max(0, (available.width() - frame.width()) / 2),
                                        std::max(0, (available.height() - frame.height()) / 2));
}

QRect scaledRect(int left, int top, int width, int height, double scale)
{
    const auto pixels = [scale](int twips) { return int(std::lround(twips * scale / kTwipsPerPixel)); };
    const int x = pixels(left);
    const int y = pixels(top);
    return {x, y, pixels(left + width) - x, pixels(top + height) - y};
}

void scaleLayout(QWidget& window, double scale)
{
    window.setProperty(kLayoutScaleProperty, scale);
    window.resize(scaledRect(0, 0, kFormWidthTwips, kFormHeightTwips, scale).size());
    const auto place = [&](const QString& name, const ControlSpec& spec) {
        if (auto* control = window.findChild<QWidget*>(name))
            control->setGeometry(scaledRect(spec.left, spec.top, spec.width, spec.height, scale));
    };
    for (const ControlSpec& spec : kControls)
        place(toQString(spec.name), spec);
    for (int n = 1; n <= kPictureCount; ++n)
        place(QStringLiteral("Image%1").arg(n), kPictureControl);
    // The pupil's name and class, where the school keeps results.
    for (const PupilControlSpec& spec : kPupilControls)
        if (auto* control = window.findChild<QWidget*>(toQString(spec.name)))
            control->setGeometry(scaledRect(spec.left, spec.top, spec.width, spec.height, scale));

    // Every font set on a control (the others inherit theirs). The layout
    // gives them in pixels; a scaled size is fractional, which only a size
    // in points carries.
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        QFont font = widget->font();
        if (font.pixelSize() > 0)
            font.setPointSizeF(font.pixelSize() * scale * 72.0 / widget->logicalDpiY());
        else
            font.setPointSizeF(font.pointSizeF() * scale);
        widget->setFont(font);
    }
}

namespace {

#ifdef EMTEST_HAVE_XCB
// The frame an X window manager will put round the window, in device
// pixels, asked for before the window is mapped (the window manager
// otherwise tells only once it has framed the window, too late to size it).
// Nothing where no window manager offers it.
std::optional<QMargins> frameFromWindowManager(QWidget& window)
{
    // (The offscreen platform offers the interface too, with no connection.)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto id = xcb_window_t(window.winId());
    const auto reply = [](auto* r) { return std::unique_ptr<std::remove_pointer_t<decltype(r)>, decltype(&std::free)>(r, &std::free); };
    // The window's root and the three atoms are asked for together and the
    // answers read after: one wait for the X server before the window can
    // be shown, not four.
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(connection, id);
    const char* const names[] = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t atomsAsked[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        atomsAsked[i] = xcb_intern_atom(connection, 0, uint16_t(qstrlen(names[i])), names[i]);
    xcb_atom_t atom[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const auto r = reply(xcb_intern_atom_reply(connection, atomsAsked[i], nullptr));
        atom[i] = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    const auto geometry = reply(xcb_get_geometry_reply(connection, geometryAsked, nullptr));
    if (!geometry)
        return std::nullopt;
    const xcb_window_t root = geometry->root;
    const xcb_atom_t request = atom[1];
    const xcb_atom_t extents = atom[2];

    const auto supported = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom[0], XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!supported)
        return std::nullopt;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const auto* end = atoms + xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
    if (std::find(atoms, end, request) == end)
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager answers by setting the property, at once in
    // practice, but later on a machine under load; one that offers the
    // request and does not answer costs two seconds.
    for (QDeadlineTimer deadline(2000); !deadline.hasExpired(); QThread::msleep(5)) {
        const auto value = reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (value && value->format == 32 && xcb_get_property_value_length(value.get()) == 16) {
            const auto* edge = static_cast<const quint32*>(xcb_get_property_value(value.get()));
            // The property runs left, right, top, bottom.
            return QMargins(int(edge[0]), int(edge[2]), int(edge[1]), int(edge[3]));
        }
    }
    return std::nullopt;
}
#endif

// The room a Wayland compositor gives a window's client area, in logical
// pixels: the work area (the screen less the compositor's panels) less the
// window's decorations, as it gives them to a maximised window. Wayland
// tells a client neither its panels nor (Qt 6.4 binds xdg-shell version 2,
// without configure_bounds) a size to keep within, and a window's
// decorations (Qt's own, or the compositor's) only once it is shown. So a
// window of the same kind is asked for maximised and its size read from the
// compositor's answer; it never draws, so it is never mapped, and it is
// gone before the program's window shows. Nothing where the compositor does
// not answer with a size.
std::optional<QSize> roomFromCompositor(QWidget& window)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::nullopt;
    QWindow probe(window.screen());
    probe.setFlags(window.windowHandle() ? window.windowHandle()->flags() : Qt::Window);
    const QSize asked(1, 1);
    probe.resize(asked);
    probe.showMaximized();
    // About one round trip to the compositor (30-60 ms measured under
    // weston); a compositor that ignores the request costs the deadline.
    for (QDeadlineTimer deadline(500); probe.size() == asked && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents,
                                        int(std::max<qint64>(1, deadline.remainingTime())));
    const QSize room = probe.size();
    probe.destroy();
    if (room == asked || room.isEmpty())
        return std::nullopt;
    return room;
}

// At a scale factor of Qt's own, Qt's Wayland window grows by a logical pixel
// each way once the compositor has configured it (its decoration's edges are
// fractions of a logical pixel there), after the compositor has placed it
// by its first size: the window then reaches past the room it was fitted
// to. The size it was given is put back once, while it is first shown.
class KeepFittedSize : public QObject {
public:
    KeepFittedSize(QWidget& window) : QObject(&window), size(window.size()) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        // Long after the first configure, the window's size is the pupil's
        // to change.
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            QTimer::singleShot(2000, this, &QObject::deleteLater);
        }
        if (event->type() == QEvent::Resize && window->size() != size &&
            !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            deleteLater();
            QTimer::singleShot(0, window, [window = QPointer(window), size = size] {
                if (window)
                    window->resize(size);
            });
        }
        return false;
    }

private:
    QSize size;
    bool shown = false;
};

// The frame round the window in its logical pixels. Windows knows it once
// the native window exists (the caption and the visible edges: Windows 10
// and later draw the resize borders invisible, and they may reach past the
// screen's edge); an X window manager is asked for it.
QMargins frameOf(QWidget& window)
{
#ifdef EMTEST_HAVE_XCB
    if (const std::optional<QMargins> frame = frameFromWindowManager(window)) {
        const double ratio = window.devicePixelRatioF();
        const auto logical = [ratio](int pixels) { return int(std::ceil(pixels / ratio)); };
        return {logical(frame->left()), logical(frame->top()), logical(frame->right()), logical(frame->bottom())};
    }
#endif
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}

} // namespace

void placeOnScreen(QWidget& window)
{
    window.winId(); // the native window, and with it the frame where the platform knows it
    const QSize client = scaledRect(0, 0, kFormWidthTwips, kFormHeightTwips, 1).size();
    if (const std::optional<QSize> room = roomFromCompositor(window)) {
        // The compositor places the window, decorations and all, where it
        // likes within its work area; a client cannot move itself. At a
        // scale factor of Qt's own, Qt rounds to whole logical pixels both
        // the room it reports and its decoration's edges (3 pixels, 1.5 at
        // 200 %): a logical pixel is kept in hand.
        const QMargins rounding = window.devicePixelRatioF() == 1 ? QMargins() : QMargins(0, 0, 1, 1);
        if (const double scale = fittingScale(client, rounding, *room); scale < 1)
            scaleLayout(window, scale);
        if (window.devicePixelRatioF() != 1)
            new KeepFittedSize(window);
        return;
    }
    const QRect available = window.screen()->availableGeometry();
    const QMargins frame = frameOf(window);
    const double scale = fittingScale(client, frame, available.size());
    if (scale < 1)
        scaleLayout(window, scale);
    // The client area's place: Qt takes a move() for the frame's place only
    // where it knows the frame already, which under X it does not yet.
    const QPoint corner = centredFramePosition(available, window.size().grownBy(frame));
    window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window.size()));
}
