// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the screen blends a window's half-transparent pixels with what lies beneath.
#pragma once

class QWidget;

// On X11 only a compositing manager does that: the owner of the selection _NET_WM_CM_Sn
// for the window's screen n. Without one, a window's pixels reach the screen as they
// are, and half-transparent ones come out dark. Windows, Wayland and the others always
// blend. The window must have been created (winId()).
bool screenBlendsTranslucentWindows(const QWidget* window);
