// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes read as a question set fill only entries 0 to 9, with line
// texts free of line ends, and never crash, hang, leak or grow without bound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "quiz/questionset.h"

namespace {
void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "question set: %s\n", what);
    std::abort();
}

bool hasLineEnd(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// Entries outside 0 to 9 carry this mark before the read and must still carry it after.
const QString kUntouched = QStringLiteral("untouched");
constexpr qint16 kUntouchedNumber = -12345;

QuestionSet& markedSet() {
    static QuestionSet set = [] {
        QuestionSet s;
        s.Domande.fill(kUntouched);
        for (auto& answers : s.Risposte) answers.fill(kUntouched);
        s.Soluzioni.fill(kUntouchedNumber);
        s.Spiegazioni.fill(kUntouched);
        return s;
    }();
    return set;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuestionSet set = markedSet();
    parseQuestionSet(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                     set);

    for (int q = 0; q < kArraySize; ++q) {
        const bool used = q < kQuestionsPerGame;
        const QString* texts[] = {&set.Domande[q], &set.Risposte[0][q], &set.Risposte[1][q],
                                  &set.Risposte[2][q], &set.Spiegazioni[q]};
        for (const QString* t : texts) {
            if (used)
                check(*t == kUntouched || !hasLineEnd(*t), "a text holds a line end");
            else
                check(*t == kUntouched, "an entry past the tenth was written");
        }
        if (!used)
            check(set.Soluzioni[q] == kUntouchedNumber, "a solution past the tenth was written");
    }
    return 0;
}
