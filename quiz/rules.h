// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's rules as plain functions of plain values.
#pragma once

#include <QString>
#include <optional>

constexpr int kPointsPerRightAnswer = 100;
// DomandaCorrente once the tenth question is over and the verdict is on show.
constexpr int kGameOverQuestion = 11;
// The question sets D1.dat .. D4.dat, played in turn.
constexpr int kQuestionSets = 4;

// The next question set: 1, 2, 3, 4, then 1 again; any value above 4 (or that cannot
// be raised) gives 1, and values of 4 or less are raised by one.
qint16 nextSet(qint16 set);

struct AnswerStyle {
    int pointSize;
    int topOffset;  // twips below the top of the answer's button
};

// Font size and offset of an answer text by its length in characters.
AnswerStyle answerStyle(int length);

// Font size of an explanation by its length; nothing (keep the size) at 2000 or more.
std::optional<int> explanationPointSize(int length);

// The verdict shown at the end of a game.
QString verdict(int score);

// A game sets a new record when the record score text's leading number is below it.
bool isNewRecord(const QString& recordScore, int score);

// "Hai fatto un nuovo record!", CR, the score, " PUNTI!!!"
QString newRecordMessage(int score);

// "Domanda 3"
QString questionTitle(int n);

// "Punti: 700"
QString scoreCaption(int score);

// The record label shows when the leading number of the score text is above 1.
bool recordLabelVisible(const QString& scoreText);

// The name as the record keeps it: the characters the record file can hold (line
// breaks and control characters as blanks, others outside Windows-1252 as "?"), then
// the first n of them.
constexpr int kRecordNameLength = 16;
QString recordName(const QString& typed, int n = kRecordNameLength);

// "Record: 700 " followed by the first 16 characters of the name as the record keeps it.
QString newRecordCaption(int score, const QString& name);
