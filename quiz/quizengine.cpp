// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/quizengine.h"

#include "quiz/recordfile.h"

namespace {
// The entry of the loaded set that question n uses; nothing when n is not one of the
// game's questions (before the first, once the game is over).
std::optional<int> entryOf(int n) {
    if (n < 1 || n > kQuestionsPerGame) return std::nullopt;
    return n - 1;
}
}  // namespace

QuizEngine::QuizEngine(QuizFiles files) : files_(std::move(files)) {}

void QuizEngine::load() {
    const RecordContents stored = readRecordFiles(recordsToRead());
    if (stored.caption) record_.caption = *stored.caption;
    if (stored.tag) record_.tag = *stored.tag;
    if (stored.set) serieCorrente_ = *stored.set;

    serieCorrente_ = nextSet(serieCorrente_);
    // A record file that cannot be written is passed over; the game goes on.
    keepRecord(recordsToWrite(), record_.caption, record_.tag, serieCorrente_);

    readQuestionSet(questionSetPath(files_.dataFolder, serieCorrente_), set_);
    record_.visible = recordLabelVisible(stored.scoreText);
}

NextStep QuizEngine::nextQuestion() {
    const qint16 n = ++domandaCorrente_;
    if (n == kGameOverQuestion) {
        GameOver over{verdict(punteggio_), isNewRecord(record_.tag, punteggio_),
                      newRecordMessage(punteggio_)};
        // Another player on the same copy may have set a record since this game began.
        if (over.newRecord && keptRecordStands(readRecordFiles(recordsToRead()))) {
            over.newRecord = false;
            over.recordBeatenMeanwhile = true;
        }
        return over;
    }
    QuestionShown shown;
    shown.n = n;
    shown.title = questionTitle(n);
    // Outside the game's questions the texts are empty, as the set's unused entries are.
    const std::optional<int> q = entryOf(n);
    if (q) shown.text = set_.Domande[*q];
    for (int i = 0; i < kAnswers; ++i) {
        if (q) shown.answers[i] = set_.Risposte[i][*q];
        shown.styles[i] = answerStyle(static_cast<int>(shown.answers[i].length()));
    }
    return shown;
}

std::optional<AnswerJudged> QuizEngine::answer(int index) {
    const std::optional<int> q = entryOf(domandaCorrente_);
    if (!q) return std::nullopt;
    AnswerJudged judged;
    judged.right = set_.Soluzioni[*q] == index + 1;
    judged.sound = judged.right ? QStringLiteral("Si.wav") : QStringLiteral("No.wav");
    if (judged.right) punteggio_ = static_cast<qint16>(punteggio_ + kPointsPerRightAnswer);
    judged.score = punteggio_;
    judged.scoreCaption = scoreCaption(punteggio_);
    judged.explanation = set_.Spiegazioni[*q];
    judged.explanationPoints = explanationPointSize(static_cast<int>(judged.explanation.length()));
    return judged;
}

Proceed QuizEngine::proceed() {
    if (domandaCorrente_ != kGameOverQuestion) return Proceed::NextQuestion;
    domandaCorrente_ = 0;
    return Proceed::AskToContinue;
}

bool QuizEngine::continueGame() {
    punteggio_ = 0;
    if (serieCorrente_ < 1 || serieCorrente_ > kQuestionSets) return false;
    serieCorrente_ = nextSet(serieCorrente_);
    return true;
}

RecordSave QuizEngine::saveRecord(const QString& typedName) {
    // Read again: another player may have set a record while the name was typed.
    const RecordContents kept = readRecordFiles(recordsToRead());
    if (keptRecordStands(kept)) return RecordSave::BeatenMeanwhile;
    record_.caption = newRecordCaption(punteggio_, typedName);
    record_.visible = true;
    // The tag keeps the old score: the next load reads the new one from the file. The set
    // number on file stays: another start may have moved it on meanwhile.
    return keepRecord(recordsToWrite(), record_.caption, QString::number(punteggio_),
                      kept.set.value_or(serieCorrente_))
               ? RecordSave::Saved
               : RecordSave::NotKept;
}

bool QuizEngine::keptRecordStands(const RecordContents& kept) {
    if (!kept.tag || isNewRecord(*kept.tag, punteggio_)) return false;
    if (kept.caption) record_.caption = *kept.caption;
    record_.tag = *kept.tag;
    record_.visible = recordLabelVisible(kept.scoreText);
    return true;
}

QStringList QuizEngine::recordsToRead() const {
    return files_.recordsToRead ? files_.recordsToRead() : QStringList();
}

QStringList QuizEngine::recordsToWrite() const {
    return files_.recordsToWrite ? files_.recordsToWrite() : QStringList();
}
