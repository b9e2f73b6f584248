// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz engine: the game's state (the loaded question set, the question on show,
// the score, the question set in use and the record) and its flow, from the load
// sequence to the end of a game and the saving of a record. It reads and writes the
// data files but never touches a window, a message box or a sound device: every
// operation returns plain values that the main window shows.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <variant>

#include "base/filename.h"
#include "quiz/questionset.h"
#include "quiz/rules.h"

struct RecordContents;

// Where the engine finds its files. The record's places are asked for at each use: the
// user's own copy of the record may come into being, or a medium turn read-only, while
// the program runs.
struct QuizFiles {
    QString dataFolder;  // the Files folder with D1.dat .. D4.dat and the sounds
    // Every place a record may be kept: the better record among them counts.
    std::function<QStringList()> recordsToRead;
    // Tried in turn: the first place that takes the record keeps it. None: it cannot be kept.
    std::function<QStringList()> recordsToWrite;
};

// The record as the main window's record label carries it.
struct RecordShown {
    QString caption = QStringLiteral("Record: 0");  // the record as shown
    QString tag;                                    // the score text a game must beat
    bool visible = false;
};

// A question to show.
struct QuestionShown {
    qint16 n = 0;
    QString title;  // "Domanda 3"
    QString text;
    std::array<QString, kAnswers> answers;
    std::array<AnswerStyle, kAnswers> styles;
};

// The end of a game: the verdict, and whether the score beat the record.
struct GameOver {
    QString verdict;
    bool newRecord = false;
    QString recordMessage;  // for the new record dialog
    // The score beat the record this game began with, but not the one kept now: another
    // player set a record meanwhile. The record label now shows that one.
    bool recordBeatenMeanwhile = false;
};

// What became of a record the player confirmed.
enum class RecordSave {
    Saved,
    NotKept,          // the record file could not be written anywhere
    BeatenMeanwhile,  // another player's record, kept meanwhile, is at least as high
};

// What the next step of the game shows.
using NextStep = std::variant<QuestionShown, GameOver>;

// An answer judged.
struct AnswerJudged {
    bool right = false;
    QString sound;  // the file of the Files folder to play: "Si.wav" or "No.wav"
    qint16 score = 0;
    QString scoreCaption;  // "Punti: 700"
    QString explanation;
    std::optional<int> explanationPoints;  // nothing: the panel keeps its size
};

// What the continue arrow does.
enum class Proceed { NextQuestion, AskToContinue };

class QuizEngine {
public:
    explicit QuizEngine(QuizFiles files);

    // The load sequence's work on the files: reads the record file, moves on to the next
    // question set, writes the record file back and reads the set. Run before the first
    // game and before every new one; nextQuestion then shows question 1.
    void load();

    // Moves on to the next question, or, after the tenth, ends the game.
    NextStep nextQuestion();

    // Judges answer index (0 to 2) of the question on show; nothing when no question is
    // open (before the first, or once the game is over).
    std::optional<AnswerJudged> answer(int index);

    // The continue arrow: the next question, or, once the game is over, the question
    // whether to go on (the game is then closed: no question is on show).
    Proceed proceed();
    // The player goes on after a game: the score starts again and the next set is
    // chosen. True when the load sequence is to run again (it is not when the set in
    // use is outside 1 to 4: then nothing changes).
    bool continueGame();

    // Saves a record with the typed name, unless the record kept now is at least as
    // high: then the record label shows that one and nothing is written. A record saved
    // shows at once, even when the record file could not be written.
    RecordSave saveRecord(const QString& typedName);

    const QuestionSet& set() const { return set_; }
    qint16 DomandaCorrente() const { return domandaCorrente_; }
    qint16 Punteggio() const { return punteggio_; }
    qint16 SerieCorrente() const { return serieCorrente_; }
    const RecordShown& record() const { return record_; }
    QString dataFile(const QString& name) const { return basic::pathIn(files_.dataFolder, name); }

private:
    QStringList recordsToRead() const;
    QStringList recordsToWrite() const;
    // True when the record kept now is one the score does not beat; the label then shows it.
    bool keptRecordStands(const RecordContents& kept);

    QuizFiles files_;
    QuestionSet set_;
    qint16 domandaCorrente_ = 0;
    qint16 punteggio_ = 0;
    qint16 serieCorrente_ = 0;
    RecordShown record_;
};
