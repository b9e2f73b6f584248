// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Window geometry is kept in twips (15 per pixel at 96 dpi), as single-precision
// numbers; it is turned into Qt's device-independent pixels only where a widget is placed.
#pragma once

#include <QtGlobal>
#include <cmath>

constexpr float kTwipsPerPixel = 15.0f;

inline int twipsToPixels(float twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}
inline float pixelsToTwips(int pixels) { return static_cast<float>(pixels) * kTwipsPerPixel; }

// Font sizes are points at 96 dpi; the pixel size keeps the look the same on every screen.
inline int pointsToPixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}
