// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a question set file into the four arrays: order, layouts, short and bad files.
#include <QtTest>

#include "base/boundedread.h"
#include "quiz/basictext.h"
#include "quiz/questionset.h"
#include "support/fixtures.h"

namespace {

// Expected solutions in game order, one per question; each is an answer number from 1 to 3, so the
// sentinel 9 that prefilled() writes can never be confused with a value read from a file.
const int kSolutions[kQuestionsPerGame] = {1, 2, 3, 3, 2, 1, 1, 3, 2, 2};

// The forty text lines before the solutions: questions, then first, second and
// third answers. Line 3 and line 12 carry commas and quotation marks.
QList<QByteArray> textLines() {
    QList<QByteArray> lines;
    // The ten question lines come first, so lines[q - 1] holds question q.
    for (int q = 1; q <= 10; ++q) lines << "Domanda " + QByteArray::number(q) + " testo";
    // The third question gets quotation marks, commas and one byte above ASCII. The whole line
    // must come back as a single text, compared against the accented string further down.
    lines[2] = "Chi disse: \"Io sono la via, la verit\xE0 e la vita\"?";
    // The answer blocks follow answer number by answer number, ten questions each. Answer a of
    // question q therefore sits at index 10 + (a - 1) * 10 + (q - 1). For example, answer 2 of
    // question 1 is at index 20, the file's 21st line.
    for (int a = 1; a <= 3; ++a) {
        for (int q = 1; q <= 10; ++q) {
            lines << "Risposta " + QByteArray::number(a) + " di " + QByteArray::number(q);
        }
    }
    // Index 11 is answer 1 of question 2. Its leading and trailing blanks, its quotes and its
    // commas must all survive, because the check expects the exact string.
    lines[11] = "  \"Pietro\", Giacomo, Giovanni  ";
    return lines;
}

QList<QByteArray> explanationLines() {
    QList<QByteArray> lines;
    // Each explanation carries a comma inside parentheses, so the reader must not split
    // explanation lines at commas the way it does for solutions.
    for (int q = 1; q <= 10; ++q) lines << "Spiegazione " + QByteArray::number(q) + " (Lc 2,7)";
    return lines;
}

// Every line is terminated, including the last, with CRLF unless another ending is given. A caller
// that wants no final line end has to chop it off afterwards.
QByteArray joined(const QList<QByteArray>& lines, const QByteArray& end = "\r\n") {
    QByteArray out;
    for (const QByteArray& l : lines) out += l + end;
    return out;
}

QList<QByteArray> solutionLines() {
    QList<QByteArray> lines;
    // Each solution goes on its own line with a blank on either side, so the reader has to trim
    // before parsing the number.
    for (int s : kSolutions) lines << " " + QByteArray::number(s) + " ";
    return lines;
}

// The normal 60-line layout.
QByteArray wellFormed() { return joined(textLines() + solutionLines() + explanationLines()); }

// Every slot up to kArraySize, including those past the ten questions, holds a sentinel. Tests
// compare against it to see exactly which slots a read left untouched.
QuestionSet prefilled() {
    QuestionSet set;
    for (int q = 0; q < kArraySize; ++q) {
        set.Domande[q] = "old question";
        for (int a = 0; a < 3; ++a) set.Risposte[a][q] = "old answer";
        set.Soluzioni[q] = 9;
        set.Spiegazioni[q] = "old explanation";
    }
    return set;
}

// Compares all four arrays whole, including the slots beyond the ten questions of a game.
bool sameSet(const QuestionSet& a, const QuestionSet& b) {
    return a.Domande == b.Domande && a.Risposte == b.Risposte && a.Soluzioni == b.Soluzioni &&
           a.Spiegazioni == b.Spiegazioni;
}

}  // namespace

class TestQuestionSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void path();
    void wellFormedFileFillsEntriesInOrder();
    void layoutsReadAlike_data();
    void layoutsReadAlike();
    void shortFileKeepsTheRest();
    void badSolutionSkipsOnlyThatOne_data();
    void badSolutionSkipsOnlyThatOne();
    void unreadableFileReadsNothing_data();
    void unreadableFileReadsNothing();
    void missingSetKeepsThePreviousSet();
};

void TestQuestionSet::path() {
    // Joins the folder and "D<n>.dat" with a slash; for example, set 3 gives D3.dat.
    QCOMPARE(questionSetPath("/prog/Files", 3), QString("/prog/Files/D3.dat"));
}

void TestQuestionSet::wellFormedFileFillsEntriesInOrder() {
    fixtures::ProgramFolder folder;
    // Bytes after the sixty lines must be ignored, and must not make the read fail.
    folder.write("D1.dat", wellFormed() + "anything after is ignored\r\n");
    QuestionSet set;
    QVERIFY(readQuestionSet(folder.file("D1.dat"), set));

    QCOMPARE(set.Domande[0], QString("Domanda 1 testo"));
    QCOMPARE(set.Domande[2],
             QString::fromUtf8("Chi disse: \"Io sono la via, la verità e la vita\"?"));
    QCOMPARE(set.Domande[9], QString("Domanda 10 testo"));
    QCOMPARE(set.Risposte[0][0], QString("Risposta 1 di 1"));                    // line 11
    QCOMPARE(set.Risposte[0][1], QString("  \"Pietro\", Giacomo, Giovanni  "));  // line 12
    QCOMPARE(set.Risposte[1][0], QString("Risposta 2 di 1"));                    // line 21
    QCOMPARE(set.Risposte[2][9], QString("Risposta 3 di 10"));                   // line 40
    for (int q = 0; q < kQuestionsPerGame; ++q) QCOMPARE(set.Soluzioni[q], qint16(kSolutions[q]));
    QCOMPARE(set.Spiegazioni[0], QString("Spiegazione 1 (Lc 2,7)"));   // line 51
    QCOMPARE(set.Spiegazioni[9], QString("Spiegazione 10 (Lc 2,7)"));  // line 60
    // Slot 10 lies past the game's ten questions, so it keeps its default: an empty text and a
    // zero solution.
    QVERIFY(set.Domande[10].isEmpty());
    QCOMPARE(set.Soluzioni[10], qint16(0));
}

void TestQuestionSet::layoutsReadAlike_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The same ten numbers as kSolutions, separated by commas on one line. The reader keeps
    // collecting numbers across commas and lines until it has ten.
    const QByteArray oneLine = "1,2,3,3,2,1,1,3,2,2";
    QTest::addRow("ten numbers on one line")
        << joined(textLines() + QList<QByteArray>{oneLine} + explanationLines());
    QTest::addRow("blanks around the commas") << joined(
        textLines() + QList<QByteArray>{" 1 , 2,3 ,3,2 ,1,1,3,2, 2 "} + explanationLines());
    // The numbers are split over several lines with an empty line in between. Empty lines count
    // for nothing, and the explanations still begin right after the tenth number.
    QTest::addRow("numbers spread with empty lines") << joined(
        textLines() + QList<QByteArray>{"1,2,3", "", "3,2,1,1", "3", "2,2"} + explanationLines());
    QTest::addRow("lf line ends") << joined(textLines() + solutionLines() + explanationLines(),
                                            "\n");
    QTest::addRow("cr line ends") << joined(textLines() + solutionLines() + explanationLines(),
                                            "\r");
    QByteArray noLastEnd = wellFormed();
    // Drops the final CRLF, so the last explanation ends at end of file.
    noLastEnd.chop(2);
    QTest::addRow("last line without line end") << noLastEnd;
}

void TestQuestionSet::layoutsReadAlike() {
    QFETCH(QByteArray, bytes);
    fixtures::ProgramFolder folder;
    folder.write("ref.dat", wellFormed());
    folder.write("D1.dat", bytes);
    QuestionSet reference, set;
    QVERIFY(readQuestionSet(folder.file("ref.dat"), reference));
    QVERIFY(readQuestionSet(folder.file("D1.dat"), set));
    QCOMPARE(set.Spiegazioni[0], reference.Spiegazioni[0]);
    QCOMPARE(set.Soluzioni, reference.Soluzioni);
    QVERIFY(sameSet(set, reference));
}

void TestQuestionSet::shortFileKeepsTheRest() {
    // The file ends inside the second answer block, after line 25.
    fixtures::ProgramFolder folder;
    // Only the first 25 lines are kept: ten questions, ten first answers and five second answers.
    // Second answers 1 to 5 are read; every later slot keeps its prefilled value.
    folder.write("D1.dat", joined(textLines().mid(0, 25)));
    QuestionSet set = prefilled();
    // A short file still counts as read. Whatever it lacks is left as it was, not cleared.
    QVERIFY(readQuestionSet(folder.file("D1.dat"), set));
    QCOMPARE(set.Domande[9], QString("Domanda 10 testo"));
    QCOMPARE(set.Risposte[0][9], QString("Risposta 1 di 10"));
    QCOMPARE(set.Risposte[1][4], QString("Risposta 2 di 5"));
    QCOMPARE(set.Risposte[1][5], QString("old answer"));
    QCOMPARE(set.Risposte[2][0], QString("old answer"));
    for (int q = 0; q < kQuestionsPerGame; ++q) {
        QCOMPARE(set.Soluzioni[q], qint16(9));
        QCOMPARE(set.Spiegazioni[q], QString("old explanation"));
    }
}

void TestQuestionSet::badSolutionSkipsOnlyThatOne_data() {
    QTest::addColumn<QByteArray>("bad");
    // Each row replaces the third solution. "40000" exceeds qint16, "2.5" is not an integer, and
    // blanks before a comma make an empty field.
    QTest::addRow("word") << QByteArray("tre");
    QTest::addRow("out of range") << QByteArray("40000");
    QTest::addRow("fraction") << QByteArray("2.5");
    QTest::addRow("blank line of spaces") << QByteArray("   ,");
}

void TestQuestionSet::badSolutionSkipsOnlyThatOne() {
    QFETCH(QByteArray, bad);
    QList<QByteArray> solutions = solutionLines();
    solutions[2] = bad;  // line 43
    fixtures::ProgramFolder folder;
    folder.write("D1.dat", joined(textLines() + solutions + explanationLines()));
    QuestionSet set = prefilled();
    QVERIFY(readQuestionSet(folder.file("D1.dat"), set));
    for (int q = 0; q < kQuestionsPerGame; ++q) {
        // Only the bad slot keeps its 9, and the following numbers still land in their own slots.
        // The bad token therefore takes up exactly one position, and the explanations stay
        // aligned.
        QCOMPARE(set.Soluzioni[q], qint16(q == 2 ? 9 : kSolutions[q]));
    }
    QCOMPARE(set.Spiegazioni[0], QString("Spiegazione 1 (Lc 2,7)"));
    QCOMPARE(set.Spiegazioni[9], QString("Spiegazione 10 (Lc 2,7)"));
}

void TestQuestionSet::unreadableFileReadsNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("missing") << "D2.dat";
    QTest::addRow("a folder") << "Dir.dat";
    QTest::addRow("larger than 1 MiB") << "Big.dat";
}

void TestQuestionSet::unreadableFileReadsNothing() {
    QFETCH(QString, name);
    fixtures::ProgramFolder folder;
    // Files/Dir.dat is created as a directory for the "a folder" row. It is made in every row, and
    // the other rows open other names.
    QVERIFY(QDir(folder.path()).mkpath("Files/Dir.dat"));
    QByteArray big = wellFormed();
    // Pads a valid set to one byte over basic::kMaxDataFileSize, so the size alone makes the file
    // unreadable.
    big += QByteArray(basic::kMaxDataFileSize + 1 - big.size(), 'x');
    folder.write("Big.dat", big);
    QuestionSet set = prefilled();
    QVERIFY(!readQuestionSet(folder.file(name), set));
    // A failed read changes nothing, not even the slots it could have parsed before giving up.
    QVERIFY(sameSet(set, prefilled()));
}

void TestQuestionSet::missingSetKeepsThePreviousSet() {
    // Set 2 is missing: playing on from set 1 shows set 1's questions again; a file
    // just within the size limit still reads.
    fixtures::ProgramFolder folder;
    QByteArray atLimit = wellFormed();
    // Pads to exactly basic::kMaxDataFileSize bytes. The limit is inclusive, since this read must
    // succeed.
    atLimit += QByteArray(basic::kMaxDataFileSize - atLimit.size(), 'x');
    folder.write("D1.dat", atLimit);
    QuestionSet set;
    QVERIFY(readQuestionSet(questionSetPath(folder.path() + "/Files", 1), set));
    // A copy taken so that the failed read of set 2 can be compared with it.
    const QuestionSet afterSet1 = set;
    QVERIFY(!readQuestionSet(questionSetPath(folder.path() + "/Files", 2), set));
    QVERIFY(sameSet(set, afterSet1));
    QCOMPARE(set.Domande[0], QString("Domanda 1 testo"));
}

QTEST_GUILESS_MAIN(TestQuestionSet)
#include "test_questionset.moc"
