// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Windows without a taskbar entry of their own.
#pragma once

class QWidget;

// Asks the window manager, every time the top-level window is shown, to leave it out of
// the taskbar. On X11 this is the window's _NET_WM_STATE; elsewhere (Windows, Wayland)
// a window that has an owner gets no entry of its own anyway.
void keepOutOfTaskbar(QWidget* window);
