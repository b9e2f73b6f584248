// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/quizfixtures.h"

namespace fixtures {

QByteArray questionSet(const QString& tag, const std::array<int, 10>& solutions) {
    QByteArray out;
    // Every line is Latin-1 and ends in CR LF.
    auto line = [&out](const QString& s) { out += s.toLatin1() + "\r\n"; };
    for (int q = 1; q <= 10; ++q) line(QString("%1 domanda %2").arg(tag).arg(q));
    // The answers are grouped by answer number, all ten first answers and then the second and
    // third. The set has 60 lines in all.
    for (int a = 1; a <= 3; ++a)
        for (int q = 1; q <= 10; ++q) line(QString("%1 risposta %2.%3").arg(tag).arg(a).arg(q));
    for (int s : solutions) line(QString::number(s));
    for (int q = 1; q <= 10; ++q) line(QString("%1 spiegazione %2").arg(tag).arg(q));
    return out;
}

QByteArray questionSet(const QString& tag) {
    // Every solution is 1.
    return questionSet(tag, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
}

}  // namespace fixtures
