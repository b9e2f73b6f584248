// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts the windows are drawn with.
#pragma once

// Font names of the windows are the classic Windows ones; on systems without them
// the look is kept by metric-compatible or similar substitutes.
void installFontSubstitutes();
