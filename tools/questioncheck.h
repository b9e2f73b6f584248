// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a question set file the way the game will read and show it, so that an
// author learns of a fault before a player does.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "gui/form1geometry.h"
#include "quiz/questionset.h"

namespace questioncheck {

enum class Kind {
    Unreadable,    // the file cannot be opened or is far too large
    MissingLine,   // the file ends before the sixtieth line
    BadSolution,   // a solution that is not 1, 2 or 3
    NotCp1252,     // bytes that are not Windows-1252 text (undefined, control, UTF-8)
    LineEnd,       // a line end that is not CR LF
    EmptyText,     // an empty question, answer or explanation
    TooLong,       // a text that does not fit its box at the size the game gives it
    Duplicate,     // a question asked twice, or two equal answers to one question
    TrailingText,  // text after the tenth explanation, which the game ignores
};

struct Problem {
    QString file;
    int line = 0;  // 1-based; 0 for the file as a whole
    Kind kind;
    QString message;  // Italian, like the game
    // "file:line: message"
    QString text() const;
};

// One text of the set as the game reads it, with the line it starts on.
struct Entry {
    bool present = false;  // false: the file ended before it
    QString text;
    int line = 0;  // where it starts, or where it is missing
};

// The sixty items of a set in the game's reading order.
struct Layout {
    std::array<Entry, kQuestionsPerGame> questions;
    std::array<std::array<Entry, kQuestionsPerGame>, kAnswers> answers;  // [answer][question]
    std::array<Entry, kQuestionsPerGame> solutions;                      // the fields as written
    std::array<Entry, kQuestionsPerGame> explanations;
    int lineCount = 0;
    int trailingLine = 0;  // first line of ignored text after the explanations, 0 if none
};

// Boxes in twips, as the main window gives them: the answer label on its button,
// the explanation label inside the panel, and the question label once the layout
// has spread it over the content column.
struct Box {
    int widthTwips;
    int heightTwips;
};
constexpr Box kAnswerBox{int(form1geometry::kAnswerText.width),
                         int(form1geometry::kAnswerText.height)};
constexpr Box kExplanationBox{int(form1geometry::kExplanation.width),
                              int(form1geometry::kExplanation.height)};
constexpr Box kQuestionBox{int(form1geometry::kQuestionWidth),
                           int(form1geometry::kQuestion.height)};
constexpr int kQuestionPointSize = form1geometry::kQuestionPointSize;

// The game's font for questions, answers and explanations.
constexpr const char* kFontFamily = form1geometry::kTextFont;

// How a text lays out in a word-wrapped box at a point size, in pixels.
struct Fit {
    int width = 0;  // widest line (a word wider than the box makes it overflow)
    int height = 0;
    int lines = 0;
    bool fits = false;
};
// Needs a QGuiApplication (fonts), with installFontSubstitutes() called.
Fit measure(const QString& text, int pointSize, Box box);

Layout readLayout(const QByteArray& bytes);

// Problems of one file's bytes and texts: encoding, line ends, layout, solutions,
// sizes, equal answers. Line numbers are the game's (CR LF, CR or LF end a line).
QList<Problem> checkSet(const QString& file, const QByteArray& bytes);

// Every file on its own, then questions repeated in any of them.
QList<Problem> checkFiles(const QStringList& paths);

}  // namespace questioncheck
