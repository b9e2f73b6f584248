// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/textlayout.h"

#include <QImage>
#include <QPainter>
#include <climits>

QTextOption labelTextOption(Qt::Alignment alignment) {
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QSize labelTextSize(const QFont& font, int width, const QString& text, Qt::Alignment alignment) {
    // Measured by the same painter routine that draws the labels, so the two agree.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.setFont(font);
    const QRectF needed =
        painter.boundingRect(QRectF(0, 0, width, INT_MAX / 4), text, labelTextOption(alignment));
    return needed.toAlignedRect().size();
}
