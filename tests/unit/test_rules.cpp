// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's rules: answer and explanation font sizes, verdicts, record comparison, captions,
// the rotation of the sets, the record label and the name a record keeps.
#include <QtTest>

#include "quiz/recordfile.h"
#include "quiz/rules.h"
#include "support/fixtures.h"

// Data-driven tests of the free functions from quiz/rules.h: each pair of slots fills a table in
// the _data slot, and QtTest runs the matching slot once per row, fetching that row's columns.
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
    void nextSet_data();
    void nextSet();
    void labelVisible_data();
    void labelVisible();
    void recordName_data();
    void recordName();
    void newRecordCaption_data();
    void newRecordCaption();
};

// Rows sit on both sides of each length threshold. Lengths 0 to 27 give 20 points at offset 530,
// 28 to 44 give 18, 45 to 59 give 16, 60 to 79 give 14, all at offset 390, and 80 or more give 13
// points at offset 350.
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
    // The global qualifier is needed because this slot has the same name as the free function;
    // unqualified, the call would resolve to the member slot.
    const AnswerStyle style = ::answerStyle(length);
    QCOMPARE(style.pointSize, pointSize);
    QCOMPARE(style.topOffset, topOffset);
}

void TestRules::explanationPointSize_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pointSize");  // 0: the size is left as it was
    QTest::addRow("empty") << 0 << 18;
    // For each bound, two rows are added: one for the length just below it and one for the bound
    // itself. For example, 299 gives 18 and 300 gives 17, while 1999 gives 8 and 2000 gives 0.
    const int bounds[] = {300, 400, 500, 600, 700, 800, 1000, 1300, 1500, 2000};
    // This array has one more entry than the bounds, because bound i reads sizes[i + 1]. The final
    // 0 stands for lengths of 2000 and above, which return no size.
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
    // value_or(0) turns an empty optional into 0, so the table can express "size left unchanged"
    // as a plain int.
    QCOMPARE(::explanationPointSize(length).value_or(0), pointSize);
}

void TestRules::verdict_data() {
    // Carriage return alone separates the lines of every verdict text, and a leading one adds a
    // blank first line.
    const QString cr(QChar(13));
    const QString good = cr + "Complimenti!!!" + cr + cr + "Hai una buona conoscenza del Vangelo!";
    const QString middle =
        "Hai risposto ad alcune domande ma alcuni argomenti ancora non li conosci affatto!" + cr +
        cr + "Prova ad approfondire maggiormente il Vangelo...";
    const QString poor = cr + "Non conosci affatto il Vangelo!" + cr + cr +
                         "Non credi che sia il momento di dargli una \"sbirciatina\"?";
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");
    // Only these points are pinned: 400 and below are poor, 500 to 700 are middle, and 800 and
    // above are good. Scores strictly between 400 and 500, or between 700 and 800, are not
    // checked.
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

// The record arrives as text. An empty text counts as no record, so any score above 0 beats it. A
// text not starting with a number behaves the same way, while leading blanks and a trailing name
// still compare as the number.
void TestRules::isNewRecord_data() {
    QTest::addColumn<QString>("recordScore");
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
    QFETCH(QString, recordScore);
    QFETCH(int, score);
    QFETCH(bool, newRecord);
    QCOMPARE(::isNewRecord(recordScore, score), newRecord);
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

// Sets 1 to 4 rotate in a cycle. Zero, 5 and 32767 restart at 1, but a negative value is only
// raised by one.
void TestRules::nextSet_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("next");
    QTest::addRow("1") << 1 << 2;
    QTest::addRow("2") << 2 << 3;
    QTest::addRow("3") << 3 << 4;
    QTest::addRow("4") << 4 << 1;
    QTest::addRow("0 at first start") << 0 << 1;
    QTest::addRow("5 edited") << 5 << 1;
    QTest::addRow("largest") << 32767 << 1;
    QTest::addRow("negative raised") << -3 << -2;
}

void TestRules::nextSet() {
    QFETCH(int, stored);
    QFETCH(int, next);
    // The stored set is a 16-bit value, so 32767 is the largest row the file can hold.
    QCOMPARE(int(::nextSet(qint16(stored))), next);
}

// The label shows only when the score text is a number above 1. Empty text, 0, 1 and a text not
// starting with a number all hide it.
void TestRules::labelVisible_data() {
    QTest::addColumn<QString>("scoreText");
    QTest::addColumn<bool>("visible");
    QTest::addRow("700") << "700" << true;
    QTest::addRow("1") << "1" << false;
    QTest::addRow("0") << "0" << false;
    QTest::addRow("empty") << "" << false;
    QTest::addRow("2") << "2" << true;
    QTest::addRow("caption as score text") << "Record: 700 Giovanni" << false;
}

void TestRules::labelVisible() {
    QFETCH(QString, scoreText);
    QFETCH(bool, visible);
    QCOMPARE(recordLabelVisible(scoreText), visible);
}

// The typed name is normalised to composed form, cut to 16 characters, and stored one byte per
// character. A character with no single-byte form becomes '?', and line breaks, separators and
// tabs each become a blank, because the file is line-based.
void TestRules::recordName_data() {
    const QString eDecomposed = QString("e") + QChar(0x0301);
    const QString qAcute = QString("q") + QChar(0x0301);  // has no composed form
    const QString emoji = QString::fromUtf8("😀");
    const QString family =
        QString::fromUtf8("👨‍👩‍👧");  // three people joined: five code points
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addRow("shorter kept") << "Anna" << QByteArray("Anna");
    QTest::addRow("exactly 16") << "ABCDEFGHIJKLMNOP" << QByteArray("ABCDEFGHIJKLMNOP");
    QTest::addRow("20 cut to 16") << "ABCDEFGHIJKLMNOPQRST" << QByteArray("ABCDEFGHIJKLMNOP");
    QTest::addRow("empty") << "" << QByteArray();
    QTest::addRow("accents kept") << QString::fromUtf8("Niccolò €")
                                  << QByteArray("Niccol\xF2 \x80");
    QTest::addRow("composed after normalising")
        << eDecomposed.repeated(20) << QByteArray(16, '\xE9');
    // The accent has no composed form with q, so each pair stays two characters: 10 pairs make 20
    // characters, and the cut to 16 keeps 8 pairs.
    QTest::addRow("a mark with no composed form")
        << qAcute.repeated(10) << QByteArray("q?").repeated(8);
    // Five characters of "Anna " plus 11 emoji fill the 16. Each emoji becomes a single '?' even
    // though it takes two UTF-16 units.
    QTest::addRow("emoji") << "Anna " + emoji.repeated(20)
                           << QByteArray("Anna ") + QByteArray(11, '?');
    QTest::addRow("joined emoji") << family + "Bo" << QByteArray("?????Bo");
    QTest::addRow("line breaks and separators")
        << QString("A") + QChar(13) + QChar(10) + "B" + QChar(0x2028) + "C" + QChar(0x2029) + "D" +
               QChar(0x85) + "E" + QChar(9) + "F"
        << QByteArray("A  B C D E F");
}

void TestRules::recordName() {
    // The label shows what the file stores, so the next start shows the same name.
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    // The name shown must already be the form the file stores, so the caption read back on the
    // next start matches what the label displayed.
    const QString name = ::recordName(typed, 16);
    QVERIFY(name.size() <= 16);
    fixtures::ProgramFolder folder;
    const QString path = folder.file("Record.dat");
    const QString caption = ::newRecordCaption(700, typed);
    QCOMPARE(caption, "Record: 700 " + name);
    QVERIFY(writeRecordFile(path, caption, "700", 2));
    // The file layout is the caption, the score, then the set with a blank on each side, with
    // every line ending in CR LF.
    QCOMPARE(folder.read("Record.dat"), "Record: 700 " + stored + "\r\n700\r\n 2 \r\n");
    QCOMPARE(readRecordFile(path).caption.value_or("<none>"), caption);
}

// The name is placed after the score as given. An empty name leaves a trailing blank, and commas
// and quotes are not escaped.
void TestRules::newRecordCaption_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addRow("name") << 700 << "Giovanni"
                          << "Record: 700 Giovanni";
    QTest::addRow("empty name") << 700 << ""
                                << "Record: 700 ";
    QTest::addRow("commas kept") << 1000 << "Rossi, \"Gio\""
                                 << "Record: 1000 Rossi, \"Gio\"";
}

void TestRules::newRecordCaption() {
    QFETCH(int, score);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QCOMPARE(::newRecordCaption(score, name), caption);
}

QTEST_GUILESS_MAIN(TestRules)
#include "test_rules.moc"
