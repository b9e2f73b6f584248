// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the quiz engine on, as a player would, to reach a point of a game.
#pragma once

#include "quiz/quizengine.h"

namespace fixtures {
// Plays on from the question on show until question n is on show (11: the game is over):
// each question on the way is answered wrong, so the score stays as it is, and left by
// the continue arrow. Returns the last step shown.
NextStep playUpTo(QuizEngine& engine, int n);
}  // namespace fixtures
