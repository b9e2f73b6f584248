// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/rules.h"

#include <limits>

#include "quiz/basictext.h"

qint16 nextSet(qint16 set) {
    if (set == std::numeric_limits<qint16>::max()) return 1;
    const qint16 next = set + 1;
    return next > kQuestionSets ? 1 : next;
}

AnswerStyle answerStyle(int length) {
    // Each rule that holds overrides the one before; the first two cover every length.
    AnswerStyle style{13, 350};
    if (length < 80) style = {14, 390};
    if (length < 60) style = {16, 390};
    if (length < 45) style = {18, 390};
    if (length < 28) style = {20, 530};
    return style;
}

std::optional<int> explanationPointSize(int length) {
    std::optional<int> size;
    if (length < 2000) size = 8;
    if (length < 1500) size = 9;
    if (length < 1300) size = 10;
    if (length < 1000) size = 11;
    if (length < 800) size = 12;
    if (length < 700) size = 13;
    if (length < 600) size = 14;
    if (length < 500) size = 16;
    if (length < 400) size = 17;
    if (length < 300) size = 18;
    return size;
}

QString verdict(int score) {
    const QChar cr(13);
    QString text;
    if (score > 700) {
        text = cr + QStringLiteral("Complimenti!!!") + cr + cr +
               QStringLiteral("Hai una buona conoscenza del Vangelo!");
    }
    if (score < 800) {
        text = QStringLiteral(
                   "Hai risposto ad alcune domande ma alcuni argomenti ancora non li conosci "
                   "affatto!") +
               cr + cr + QStringLiteral("Prova ad approfondire maggiormente il Vangelo...");
    }
    if (score < 500) {
        text = cr + QStringLiteral("Non conosci affatto il Vangelo!") + cr + cr +
               QStringLiteral("Non credi che sia il momento di dargli una \"sbirciatina\"?");
    }
    return text;
}

bool isNewRecord(const QString& recordScore, int score) {
    return basic::leadingNumber(recordScore) < score;
}

QString newRecordMessage(int score) {
    return QStringLiteral("Hai fatto un nuovo record!") + QChar(13) + QString::number(score) +
           QStringLiteral(" PUNTI!!!");
}

QString questionTitle(int n) { return QStringLiteral("Domanda") + basic::str(n); }

QString scoreCaption(int score) { return QStringLiteral("Punti:") + basic::str(score); }

bool recordLabelVisible(const QString& scoreText) { return basic::leadingNumber(scoreText) > 1; }

QString recordName(const QString& typed, int n) {
    // What the record file can hold, so that the label shows what the next start reads:
    // line breaks of any kind and control characters become blanks (they would split
    // the file's first line), characters outside Windows-1252 become "?", and the cut
    // comes last, so it counts the characters that are stored.
    QString name = typed.normalized(QString::NormalizationForm_C);
    for (QChar& c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QChar(u' ');
    }
    return basic::decode1252(basic::encode1252(name)).left(n);
}

QString newRecordCaption(int score, const QString& name) {
    return QStringLiteral("Record: ") + QString::number(score) + QLatin1Char(' ') +
           recordName(name, kRecordNameLength);
}
