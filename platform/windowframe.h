// SPDX-License-Identifier: GPL-3.0-or-later
// The size a top-level window takes on the screen, its frame included, as the system
// counts it, and the largest the system lets it be.
#pragma once

#include <QSize>

class QWidget;

// The window's outer size in device-independent pixels: its size and its frame's.
// Windows 10 and later count the invisible borders by which a window is resized as part
// of the window (its window rectangle), while Qt leaves them out of its frame: there the
// system's frame is taken. Elsewhere, and before the window exists, it is Qt's frame.
QSize systemFrameSize(const QWidget* window);

// The largest outer size the system gives a window, in device-independent pixels: on
// Windows about the screen's size (a larger size asked for is cut to it); elsewhere no
// limit.
QSize largestWindowSize(const QWidget* window);
