// SPDX-License-Identifier: GPL-3.0-or-later
// The frame round a top-level window, known before the window is first shown.
#pragma once

#include <QMargins>

class QWidget;

// The frame the window manager will put round the window when it is shown, so that the
// window can be placed by its outer size: on X11 the window manager is asked for it
// (_NET_REQUEST_FRAME_EXTENTS) and the answer waited for a moment; elsewhere it is the
// frame the system gives such a window. The window is created (winId()) if it was not.
// Empty when it cannot be known beforehand (no window manager, or one that does not
// answer).
QMargins expectedFrame(QWidget* window);
