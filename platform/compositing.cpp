// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/compositing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#if defined(STELLARO_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>

// Asks the X server three things in turn: the window's root, which screen has that root, and who
// owns that screen's compositing selection. A missing connection, a null window, a failed reply or
// an unknown root answers true.
bool screenBlendsTranslucentWindows(const QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !window) return true;
    xcb_connection_t* c = x11->connection();

    // The screen is the one whose root window the window lies on.
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry) return true;
    const xcb_window_t root = geometry->root;
    // Each xcb reply is heap memory the caller frees; the needed field is copied out first.
    std::free(geometry);
    // Screens are numbered by their place in the setup's list of roots, so the second root gives
    // 1.
    int screen = 0;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    while (it.rem && it.data->root != root) {
        xcb_screen_next(&it);
        ++screen;
    }
    // rem reaches zero only when no root matched.
    if (!it.rem) return true;

    // Screen 0 gives _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom) return true;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!owner) return true;
    // XCB_NONE means no client owns the selection, so no compositing manager is running.
    const bool composited = owner->owner != XCB_NONE;
    std::free(owner);
    return composited;
}
#else
// Without XCB support, every screen is taken to blend.
bool screenBlendsTranslucentWindows(const QWidget*) { return true; }
#endif
