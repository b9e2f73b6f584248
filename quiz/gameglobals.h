// The program-wide state of a game that lives as long as the program.
#pragma once

#include <QtGlobal>

namespace game {
inline qint16 Punteggio = 0;      // score of the game, 0 to 1000 in steps of 100
inline qint16 SerieCorrente = 0;  // question set in use, 1 to 4 (0 before the first load)
inline bool SplashChiuso = false; // set by the splash when it closes
}  // namespace game
