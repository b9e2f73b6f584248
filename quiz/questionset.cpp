// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/questionset.h"

#include "base/boundedread.h"
#include "base/filename.h"
#include "quiz/basictext.h"

// Set 3 gives "D3.dat" in the data folder.
QString questionSetPath(const QString& dataFolder, qint16 set) {
    return basic::pathIn(dataFolder,
                         QStringLiteral("D") + QString::number(set) + QStringLiteral(".dat"));
}

bool readQuestionSet(const QString& path, QuestionSet& set) {
    const std::optional<QByteArray> bytes = basic::readSmallFile(path);
    // The set is left untouched when the file is not read.
    if (!bytes) return false;
    parseQuestionSet(*bytes, set);
    return true;
}

void parseQuestionSet(const QByteArray& bytes, QuestionSet& set) {
    basic::TextReader in(bytes);

    // Each read that fails leaves its entry as it was and the reading goes on.
    auto readLineInto = [&in](QString& entry) {
        if (auto line = in.readLine()) entry = *line;
    };
    // The reads follow the file's order. Each section starts where the previous one stopped, so a
    // short file fills only the first entries.
    for (int q = 0; q < kQuestionsPerGame; ++q) readLineInto(set.Domande[q]);
    for (int a = 0; a < kAnswers; ++a) {
        for (int q = 0; q < kQuestionsPerGame; ++q) readLineInto(set.Risposte[a][q]);
    }
    for (int q = 0; q < kQuestionsPerGame; ++q) {
        // A solution that is not a number is still consumed. The next number and the explanations
        // are then read from the right place.
        if (auto number = in.readNumber()) set.Soluzioni[q] = *number;
    }
    for (int q = 0; q < kQuestionsPerGame; ++q) readLineInto(set.Spiegazioni[q]);
}
