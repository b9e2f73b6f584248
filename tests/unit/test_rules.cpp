// SPDX-License-Identifier: GPL-3.0-or-later
// The game's rules: answer and explanation font sizes, verdicts, record comparison, captions.
#include <QtTest>

#include "quiz/rules.h"

class TestRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answerStyle_data();
    void answerStyle();
    void explanationPointSize_data();
    void explanationPointSize();
    void verdict_data();
    void verdict();
    void isNewRecord_data();
    void isNewRecord();
    void captions();
};

void TestRules::answerStyle_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("topOffset");
    QTest::addRow("empty") << 0 << 20 << 530;
    QTest::addRow("27") << 27 << 20 << 530;
    QTest::addRow("28") << 28 << 18 << 390;
    QTest::addRow("44") << 44 << 18 << 390;
    QTest::addRow("45") << 45 << 16 << 390;
    QTest::addRow("59") << 59 << 16 << 390;
    QTest::addRow("60") << 60 << 14 << 390;
    QTest::addRow("79") << 79 << 14 << 390;
    QTest::addRow("80") << 80 << 13 << 350;
    QTest::addRow("500") << 500 << 13 << 350;
}

void TestRules::answerStyle() {
    QFETCH(int, length);
    QFETCH(int, pointSize);
    QFETCH(int, topOffset);
    const AnswerStyle style = ::answerStyle(length);
    QCOMPARE(style.pointSize, pointSize);
    QCOMPARE(style.topOffset, topOffset);
}

void TestRules::explanationPointSize_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pointSize");  // 0: the size is left as it was
    QTest::addRow("empty") << 0 << 18;
    const int bounds[] = {300, 400, 500, 600, 700, 800, 1000, 1300, 1500, 2000};
    const int sizes[] = {18, 17, 16, 14, 13, 12, 11, 10, 9, 8, 0};
    for (int i = 0; i < 10; ++i) {
        QTest::addRow("%d", bounds[i] - 1) << bounds[i] - 1 << sizes[i];
        QTest::addRow("%d", bounds[i]) << bounds[i] << sizes[i + 1];
    }
    QTest::addRow("32767") << 32767 << 0;
}

void TestRules::explanationPointSize() {
    QFETCH(int, length);
    QFETCH(int, pointSize);
    QCOMPARE(::explanationPointSize(length).value_or(0), pointSize);
}

void TestRules::verdict_data() {
    const QString cr(QChar(13));
    const QString good = cr + "Complimenti!!!" + cr + cr + "Hai una buona conoscenza del Vangelo!";
    const QString middle =
        "Hai risposto ad alcune domande ma alcuni argomenti ancora non li conosci affatto!" + cr +
        cr + "Prova ad approfondire maggiormente il Vangelo...";
    const QString poor = cr + "Non conosci affatto il Vangelo!" + cr + cr +
                         "Non credi che sia il momento di dargli una \"sbirciatina\"?";
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");
    QTest::addRow("0") << 0 << poor;
    QTest::addRow("400") << 400 << poor;
    QTest::addRow("500") << 500 << middle;
    QTest::addRow("700") << 700 << middle;
    QTest::addRow("800") << 800 << good;
    QTest::addRow("1000") << 1000 << good;
}

void TestRules::verdict() {
    QFETCH(int, score);
    QFETCH(QString, text);
    QCOMPARE(::verdict(score), text);
}

void TestRules::isNewRecord_data() {
    QTest::addColumn<QString>("recordScoreText");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("newRecord");
    QTest::addRow("equal score") << "700" << 700 << false;
    QTest::addRow("100 more") << "700" << 800 << true;
    QTest::addRow("less") << "700" << 600 << false;
    QTest::addRow("no record, 100") << "" << 100 << true;
    QTest::addRow("no record, 0") << "" << 0 << false;
    QTest::addRow("caption as score text") << "Record: 900 Anna" << 100 << true;
    QTest::addRow("blanks and name after") << " 900 Anna" << 900 << false;
}

void TestRules::isNewRecord() {
    QFETCH(QString, recordScoreText);
    QFETCH(int, score);
    QFETCH(bool, newRecord);
    QCOMPARE(::isNewRecord(recordScoreText, score), newRecord);
}

void TestRules::captions() {
    QCOMPARE(newRecordMessage(700),
             QString("Hai fatto un nuovo record!") + QChar(13) + "700 PUNTI!!!");
    QCOMPARE(newRecordMessage(0), QString("Hai fatto un nuovo record!") + QChar(13) + "0 PUNTI!!!");
    QCOMPARE(questionTitle(1), QString("Domanda 1"));
    QCOMPARE(questionTitle(10), QString("Domanda 10"));
    QCOMPARE(scoreCaption(0), QString("Punti: 0"));
    QCOMPARE(scoreCaption(700), QString("Punti: 700"));
}

QTEST_GUILESS_MAIN(TestRules)
#include "test_rules.moc"
