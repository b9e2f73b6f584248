// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/quizplay.h"

namespace fixtures {

NextStep playUpTo(QuizEngine& engine, int n) {
    NextStep step;
    while (engine.DomandaCorrente() < n) {
        const int open = engine.DomandaCorrente();
        // Before the first question there is nothing to answer.
        if (open >= 1) {
            const int right = engine.set().Soluzioni[open - 1];
            if (!engine.answer(right % kAnswers)) qFatal("question %d could not be answered", open);
        }
        if (engine.proceed() != Proceed::NextQuestion) qFatal("the game ended before %d", n);
        step = engine.nextQuestion();
    }
    return step;
}

}  // namespace fixtures
