// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/rules.h"

#include "quiz/basictext.h"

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

QString verdict(int punteggio) {
    const QChar cr(13);
    QString text;
    if (punteggio > 700) {
        text = cr + QStringLiteral("Complimenti!!!") + cr + cr +
               QStringLiteral("Hai una buona conoscenza del Vangelo!");
    }
    if (punteggio < 800) {
        text = QStringLiteral(
                   "Hai risposto ad alcune domande ma alcuni argomenti ancora non li conosci "
                   "affatto!") +
               cr + cr + QStringLiteral("Prova ad approfondire maggiormente il Vangelo...");
    }
    if (punteggio < 500) {
        text = cr + QStringLiteral("Non conosci affatto il Vangelo!") + cr + cr +
               QStringLiteral("Non credi che sia il momento di dargli una \"sbirciatina\"?");
    }
    return text;
}

bool isNewRecord(const QString& recordScoreText, int punteggio) {
    return basic::leadingNumber(recordScoreText) < punteggio;
}

QString newRecordMessage(int punteggio) {
    return QStringLiteral("Hai fatto un nuovo record!") + QChar(13) + QString::number(punteggio) +
           QStringLiteral(" PUNTI!!!");
}

QString questionTitle(int n) { return QStringLiteral("Domanda") + basic::str(n); }

QString scoreCaption(int punteggio) { return QStringLiteral("Punti:") + basic::str(punteggio); }
