// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowframe.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

#if defined(STELLARO_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {
// A window manager answers at once; one that does not is not waited for longer.
constexpr int kLongestWaitMs = 100;

// With only_if_exists 0 the server creates the atom if it has none by that name. A failed request
// gives a null reply and so XCB_ATOM_NONE, which every caller tests before use.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom), when it has them.
std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents) {
    // The length is in 32-bit units: four units, one for each side. A window without the property
    // gets a reply whose type is not CARDINAL, so the optional stays empty.
    const auto cookie = xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<QMargins> margins;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
        xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The property lists left, right, top, bottom, while QMargins takes left, top, right,
        // bottom. Extents 4, 4, 30, 4 thus become QMargins(4, 30, 4, 4), with 30 at the top.
        margins = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                           static_cast<int>(v[3]));
    }
    std::free(reply);
    return margins;
}

// Whether the window manager of the root window says it answers the request.
bool supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t list = internAtom(c, "_NET_SUPPORTED");
    if (list == XCB_ATOM_NONE) return false;
    // Reads at most 4096 atoms. A request listed beyond them counts as unsupported.
    const auto cookie = xcb_get_property(c, 0, root, list, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    bool found = false;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes. Format 32 gives four bytes for each atom, so 64 bytes make
        // 16 atoms.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i) found = atoms[i] == request;
    }
    std::free(reply);
    return found;
}
}  // namespace

QMargins expectedFrame(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without an X11 connection (another platform plugin, such as Wayland), the frame cannot be
    // asked for.
    if (!x11 || !x11->connection() || !window) return {};
    xcb_connection_t* c = x11->connection();
    // winId() creates the native window if it did not exist yet, so the request names a real
    // window.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
    const xcb_atom_t request = internAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry) return {};
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    // A window manager that does not list the request is not asked, and no time is spent waiting
    // on it.
    if (extents == XCB_ATOM_NONE || request == XCB_ATOM_NONE || !supported(c, root, request))
        return {};

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Client messages meant for the window manager go to the root window with these masks, so that
    // the manager, which redirects the root's substructure, receives them.
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    const QDeadlineTimer deadline(kLongestWaitMs);
    for (;;) {
        // Each try is a blocking round trip. A window manager that already set the extents answers
        // on the first pass.
        if (const std::optional<QMargins> frame = frameExtents(c, id, extents)) return *frame;
        if (deadline.hasExpired()) return {};
        // Polls every 2 ms, which gives about 50 tries before the 100 ms deadline yields empty
        // margins.
        QThread::msleep(2);
    }
}
#else
QMargins expectedFrame(QWidget* window) {
    if (!window) return {};
    // Creates the native window so that windowHandle() is not null.
    window->winId();
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}
#endif

#ifdef Q_OS_WIN
#include <windows.h>

#include <cmath>

namespace {
// Rounds physical pixels to the nearest logical one: 1503 pixels at ratio 1.5 give 1002.
int toLogical(int pixels, qreal ratio) { return int(std::lround(pixels / ratio)); }
}  // namespace

QSize systemFrameSize(const QWidget* window) {
    const QSize qtFrame = window->frameGeometry().size();
    // An uncreated window is not created here: winId() would do it.
    if (!window->testAttribute(Qt::WA_WState_Created)) return qtFrame;
    const HWND hwnd = reinterpret_cast<HWND>(window->winId());
    RECT outer{}, client{};
    if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client)) return qtFrame;
    const qreal ratio = window->devicePixelRatioF();
    const QSize system(toLogical(outer.right - outer.left, ratio),
                       toLogical(outer.bottom - outer.top, ratio));
    // A window on show has the size the system gave it (which may be less than asked,
    // the system keeping windows within the screen); a hidden one takes the size asked
    // for only when shown: its frame as the system has it, round that size.
    if (window->isVisible()) return system;
    // Border = window rectangle minus client area. At ratio 1, 816×639 against 800×600 gives
    // 16×39, so an asked size of 1000×700 becomes 1016×739.
    return window->size() + system -
           QSize(toLogical(client.right - client.left, ratio),
                 toLogical(client.bottom - client.top, ratio));
}

// The maximum tracking size is in physical pixels, hence the conversion.
QSize largestWindowSize(const QWidget* window) {
    const qreal ratio = window->devicePixelRatioF();
    return QSize(toLogical(GetSystemMetrics(SM_CXMAXTRACK), ratio),
                 toLogical(GetSystemMetrics(SM_CYMAXTRACK), ratio));
}
#else
QSize systemFrameSize(const QWidget* window) { return window->frameGeometry().size(); }

QSize largestWindowSize(const QWidget*) { return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }
#endif
