// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Question set and record file contents for tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace fixtures {
// A well-formed set: questions "<tag> domanda N", answers "<tag> risposta A.N",
// explanations "<tag> spiegazione N", with the given right answers.
QByteArray questionSet(const QString& tag, const std::array<int, 10>& solutions);
// The same set with every right answer first.
QByteArray questionSet(const QString& tag);
}  // namespace fixtures
