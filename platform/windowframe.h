// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The frame round a top-level window: known before the window is first shown, and the
// size the window takes with it, as the system counts it.
#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

// The frame the window manager will put round the window when it is shown, so that the
// window can be placed by its outer size: on X11 the window manager is asked for it
// (_NET_REQUEST_FRAME_EXTENTS) and the answer waited for a moment; elsewhere it is the
// frame the system gives such a window. The window is created (winId()) if it was not.
// Empty when it cannot be known beforehand (no window manager, or one that does not
// answer).
QMargins expectedFrame(QWidget* window);

// The window's outer size in device-independent pixels: its size and its frame's.
// Windows 10 and later count the invisible borders by which a window is resized as part
// of the window (its window rectangle), while Qt leaves them out of its frame: there the
// system's frame is taken. Elsewhere, and before the window exists, it is Qt's frame.
QSize systemFrameSize(const QWidget* window);

// The largest outer size the system gives a window, in device-independent pixels: on
// Windows about the screen's size (a larger size asked for is cut to it); elsewhere no
// limit.
QSize largestWindowSize(const QWidget* window);
