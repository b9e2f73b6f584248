// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/fonts.h"

#include <QFont>

// On Windows nothing is added, because the original fonts are there. Elsewhere each classic family
// name gets one substitute for Qt's font lookup.
void installFontSubstitutes() {
#ifndef Q_OS_WIN
    QFont::insertSubstitution("Comic Sans MS", "Comic Neue");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Arial Black", "Lato Black");
    QFont::insertSubstitution("Verdana", "DejaVu Sans");
#endif
}
