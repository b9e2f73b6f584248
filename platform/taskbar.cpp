// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/taskbar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QVarLengthArray>
#include <QWidget>

#if defined(STELLARO_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>

namespace {
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Adds _NET_WM_STATE_SKIP_TASKBAR to the window's states. The window is not mapped yet:
// Qt adds its own states to those it finds when it maps the window, and the window
// manager reads them all then.
void askToSkipTaskbar(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skip = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window->winId());

    QVarLengthArray<xcb_atom_t, 8> states;
    const auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            states.append(atoms, xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    if (states.contains(skip)) return;
    states.append(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.constData());
    xcb_flush(c);
}
}  // namespace
#else
namespace {
void askToSkipTaskbar(QWidget*) {}
}  // namespace
#endif

namespace {
// The show event comes before the window is handed to the windowing system.
class SkipTaskbarOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) askToSkipTaskbar(w);
        }
        return false;
    }
};
}  // namespace

void keepOutOfTaskbar(QWidget* window) {
    if (window) window->installEventFilter(new SkipTaskbarOnShow(window));
}
