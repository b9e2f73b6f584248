// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the labels lay out their text: lines broken at word boundaries, and inside a
// word that is longer than the line, so every character can be read. The game's
// labels draw with it and the question set checker measures with it.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QTextOption>

QTextOption labelTextOption(Qt::Alignment alignment);
// The size the text needs when laid out in a box width pixels wide.
QSize labelTextSize(const QFont& font, int width, const QString& text, Qt::Alignment alignment);
