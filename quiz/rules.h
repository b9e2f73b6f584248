// SPDX-License-Identifier: GPL-3.0-or-later
// The game's rules as plain functions of plain values.
#pragma once

#include <QString>
#include <optional>

constexpr int kPointsPerRightAnswer = 100;
// DomandaCorrente once the tenth question is over and the verdict is on show.
constexpr int kGameOverQuestion = 11;

struct AnswerStyle {
    int pointSize;
    int topOffset;  // twips below the top of the answer's button
};

// Font size and offset of an answer text by its length in characters.
AnswerStyle answerStyle(int length);

// Font size of an explanation by its length; nothing (keep the size) at 2000 or more.
std::optional<int> explanationPointSize(int length);

// The verdict shown at the end of a game.
QString verdict(int punteggio);

// A game sets a new record when the record score text's leading number is below it.
bool isNewRecord(const QString& recordScoreText, int punteggio);

// "Hai fatto un nuovo record!", CR, the score, " PUNTI!!!"
QString newRecordMessage(int punteggio);

// "Domanda 3"
QString questionTitle(int n);

// "Punti: 700"
QString scoreCaption(int punteggio);
