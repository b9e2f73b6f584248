// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded question set and the reader of the question set files D1.dat .. D4.dat.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

constexpr int kArraySize = 101;  // declared size; entries 0 to 9 are used
constexpr int kQuestionsPerGame = 10;
constexpr int kAnswers = 3;  // answers to each question

struct QuestionSet {
    std::array<QString, kArraySize> Domande;
    std::array<std::array<QString, kArraySize>, kAnswers> Risposte;  // [answer][question]
    std::array<qint16, kArraySize> Soluzioni{};
    std::array<QString, kArraySize> Spiegazioni;
};

// "<data folder>/D<set>.dat"
QString questionSetPath(const QString& dataFolder, qint16 set);

// Reads the file into the set: ten question lines, ten lines each of the first,
// second and third answers, ten numeric fields of solutions, ten explanation lines.
// Every read that fails is skipped; entries the reading does not reach keep their
// previous contents. Returns false when the file could not be opened.
bool readQuestionSet(const QString& path, QuestionSet& set);
// The same reading over the bytes of a file already loaded.
void parseQuestionSet(const QByteArray& bytes, QuestionSet& set);
