// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The question set checker finds each fault of a set at the right line, reads a set as the game
// does, and measures text as the game's labels lay it out.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "gui/fonts.h"
#include "quiz/questionset.h"
#include "quiz/rules.h"
#include "support/fakes.h"
#include "support/form1play.h"
#include "support/quizfixtures.h"
#include "tools/questioncheck.h"
#include "ui/main/form1.h"

using questioncheck::Kind;

namespace {

// One problem reduced to what the tests compare, its kind and its line without the message, so an
// expected list can be written as pairs and matched with QList's ==.
struct Found {
    Kind kind;
    int line;
    bool operator==(const Found& o) const { return kind == o.kind && line == o.line; }
};
using FoundList = QList<Found>;

// The fixture set as lines without their line ends. It expects every fixture line, the last
// included, to end in CR LF, since it drops the empty piece after the final LF and then one byte
// from each line.
QList<QByteArray> baseLines(const QString& tag = "T") {
    QList<QByteArray> lines = fixtures::questionSet(tag).split('\n');
    lines.removeLast();                     // after the last line end
    for (QByteArray& l : lines) l.chop(1);  // the CR
    return lines;
}

// Every line, the last too, gets CR LF, so joined(baseLines()) is a well-formed set again; an
// empty list gives empty bytes.
QByteArray joined(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& l : lines) out += l + "\r\n";
    return out;
}

// The base set with some lines (1-based) replaced.
QByteArray withLines(const QMap<int, QByteArray>& changes) {
    QList<QByteArray> lines = baseLines();
    // Keys must lie between 1 and the number of base lines, as QList's operator[] requires; an
    // empty map leaves the set unchanged.
    for (auto it = changes.begin(); it != changes.end(); ++it) lines[it.key() - 1] = it.value();
    return joined(lines);
}

// The word repeated with single blanks between, then cut to exactly length bytes: words("WWW", 10)
// grows to "WWW WWW WWW" (11 bytes) and is cut to "WWW WWW WW". A length of 0 or less gives empty
// bytes.
QByteArray words(const char* word, int length) {
    QByteArray out;
    while (out.size() < length) out += (out.isEmpty() ? "" : " ") + QByteArray(word);
    return out.left(length);
}

// Drops the messages so the result can be compared with an expected FoundList, order included.
FoundList found(const QList<questioncheck::Problem>& problems) {
    FoundList out;
    for (const auto& p : problems) out.append({p.kind, p.line});
    return out;
}

// The full messages, one per line, printed when a comparison fails.
QString describe(const QList<questioncheck::Problem>& problems) {
    QStringList lines;
    for (const auto& p : problems) lines << p.text();
    return lines.join('\n');
}

// The checker executable's path comes from the STELLARO_CHECK macro, which the build must define
// for this file to compile.
QString checkerProgram() { return QStringLiteral(STELLARO_CHECK); }

}  // namespace

// QTest::addColumn and QFETCH need FoundList known to Qt's meta-type system.
Q_DECLARE_METATYPE(FoundList)

class TestChecker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test function, so every layout below uses the font substitutes it
    // installs.
    void initTestCase() { installFontSubstitutes(); }

    void findsEachProblemAtItsLine_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FoundList>("expected");

        const QByteArray good = joined(baseLines());
        QTest::addRow("well-formed") << good << FoundList{};
        QTest::addRow("solutions on one line, with commas")
            << joined(baseLines().mid(0, 40) + QList<QByteArray>{"1, 2,3 ,1,2,3,1,2,3,1"} +
                      baseLines().mid(50))
            << FoundList{};
        QTest::addRow("blank lines after the last explanation") << good + "\r\n  \r\n"
                                                                << FoundList{};
        QTest::addRow("Windows-1252 accents and a tab")
            << withLines({{3, "Ges\xF9 e Maria\tdi Magdala?"}}) << FoundList{};

        QTest::addRow("59 lines") << joined(baseLines().mid(0, 59))
                                  << FoundList{{Kind::MissingLine, 60}};
        QTest::addRow("ends inside the answers")
            << joined(baseLines().mid(0, 25)) << FoundList{{Kind::MissingLine, 26}};
        QTest::addRow("last line without a line end is still read")
            << good.chopped(2) << FoundList{};
        QTest::addRow("empty file") << QByteArray() << FoundList{{Kind::MissingLine, 1}};

        // Solutions must be whole numbers from 1 to 3; blanks around one are allowed, so " 4 "
        // fails only for its value.
        QTest::addRow("solution 4 and 0")
            << withLines({{43, " 4 "}, {48, "0"}})
            << FoundList{{Kind::BadSolution, 43}, {Kind::BadSolution, 48}};
        QTest::addRow("solution not a whole number")
            << withLines({{45, "due"}, {46, "2.0"}})
            << FoundList{{Kind::BadSolution, 45}, {Kind::BadSolution, 46}};
        QTest::addRow("bad solution among commas")
            << joined(baseLines().mid(0, 40) + QList<QByteArray>{"1,2,3", "1,5,3,1,2,3,1"} +
                      baseLines().mid(50))
            << FoundList{{Kind::BadSolution, 42}};

        QTest::addRow("bytes undefined in Windows-1252")
            << withLines({{2, "a\x81"}, {4, "\x8D"}, {6, "b\x8F"}, {8, "\x90"}, {10, "c\x9D\x81"}})
            << FoundList{{Kind::NotCp1252, 2},
                         {Kind::NotCp1252, 4},
                         {Kind::NotCp1252, 6},
                         {Kind::NotCp1252, 8},
                         {Kind::NotCp1252, 10}};
        // The explicit length 4 keeps the NUL byte, at which the const char* constructor would
        // stop.
        QTest::addRow("control characters")
            << withLines({{12, "a\x01z"}, {13, "del\x7F"}, {52, QByteArray("nul\0", 4)}})
            << FoundList{{Kind::NotCp1252, 12}, {Kind::NotCp1252, 13}, {Kind::NotCp1252, 52}};
        // Each byte of these UTF-8 sequences is defined in Windows-1252 on its own, yet the rows
        // expect NotCp1252 for the whole line.
        QTest::addRow("text saved as UTF-8")
            << withLines({{3, "Ges\xC3\xB9?"}, {55, "Perch\xC3\xA9"}})
            << FoundList{{Kind::NotCp1252, 3}, {Kind::NotCp1252, 55}};
        QTest::addRow("byte-order mark")
            << "\xEF\xBB\xBF" + good << FoundList{{Kind::NotCp1252, 1}};

        QByteArray loneEnds = good;
        loneEnds.replace("T domanda 7\r\n", "T domanda 7\n")
            .replace("T domanda 8\r\n", "T domanda 8\r");
        QTest::addRow("a LF and a CR alone")
            << loneEnds << FoundList{{Kind::LineEnd, 7}, {Kind::LineEnd, 8}};
        QTest::addRow("Unix line ends throughout")
            << QByteArray(good).replace("\r\n", "\n") << FoundList{{Kind::LineEnd, 1}};

        QTest::addRow("empty answer and explanation")
            << withLines({{22, ""}, {60, "   "}})
            << FoundList{{Kind::EmptyText, 22}, {Kind::EmptyText, 60}};
        QTest::addRow("two equal answers")
            << withLines({{21, "t RISPOSTA  1.1"}}) << FoundList{{Kind::Duplicate, 21}};
        QTest::addRow("text after the last explanation") << good + "\r\nT domanda 11\r\n"
                                                         << FoundList{{Kind::TrailingText, 62}};

        // At their sizes (14, 20, 16 and 18 points) these do not fit their boxes.
        QTest::addRow("answer of 79 wide characters")
            << withLines({{15, words("WWWWWW", 79)}}) << FoundList{{Kind::TooLong, 15}};
        // A word wider than its button is broken inside, as the game shows it.
        QTest::addRow("one word wider than its button, on two lines")
            << withLines({{33, QByteArray(27, 'W')}}) << FoundList{};
        // At 120 characters answerStyle falls through to its 13-point default, and this single
        // word still does not fit.
        QTest::addRow("one word too long for its button")
            << withLines({{33, QByteArray(120, 'W')}}) << FoundList{{Kind::TooLong, 33}};
        // Questions are measured at the fixed questioncheck::kQuestionPointSize, so only the
        // length of the text matters here.
        QTest::addRow("question of six lines")
            << withLines({{9, words("WWWW", 200)}}) << FoundList{{Kind::TooLong, 9}};
        // explanationPointSize(499) gives 16 points, since 499 is below 500.
        QTest::addRow("explanation too long for the panel")
            << withLines({{53, words("WWW", 499)}}) << FoundList{{Kind::TooLong, 53}};
        // At 2000 characters explanationPointSize gives nothing and the game keeps the label's
        // size; the text is still reported as too long.
        QTest::addRow("explanation of 2000 characters")
            << withLines({{58, words("ab", 2000)}}) << FoundList{{Kind::TooLong, 58}};
    }

    // Besides matching kinds and lines in order, every message must start with the name passed to
    // checkSet, the line and ": ".
    void findsEachProblemAtItsLine() {
        QFETCH(QByteArray, bytes);
        QFETCH(FoundList, expected);
        const auto problems = questioncheck::checkSet("D9.dat", bytes);
        QVERIFY2(found(problems) == expected, qPrintable(describe(problems)));
        for (const auto& p : problems)
            QVERIFY(p.text().startsWith(QString("D9.dat:%1: ").arg(p.line)));
    }

    // The checker's line walker must read exactly what the game's reader reads.
    void readsTheSetAsTheGameDoes_data() {
        // Each row is a set both readers must agree on, well-formed or not.
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = joined(baseLines());
        QTest::addRow("normal") << good;
        QTest::addRow("commas") << joined(baseLines().mid(0, 40) +
                                          QList<QByteArray>{"1,2,3,1,2", " 3 , 1", "2,3,1"} +
                                          baseLines().mid(50));
        QTest::addRow("tenth number ended by a comma")
            << joined(baseLines().mid(0, 40) + QList<QByteArray>{"1,2,3,1,2,3,1,2,3,1,extra"} +
                      baseLines().mid(50));
        QTest::addRow("blank lines between numbers") << withLines({{42, "\r\n\r\n 2"}});
        QTest::addRow("bad number consumed") << withLines({{44, "x"}});
        QTest::addRow("lone CR and LF") << QByteArray(good)
                                               .replace("T risposta 1.3\r\n", "T risposta 1.3\r")
                                               .replace("T spiegazione 2\r\n", "T spiegazione 2\n");
        QTest::addRow("short in the numbers") << joined(baseLines().mid(0, 44));
        QTest::addRow("only blanks after the answers")
            << joined(baseLines().mid(0, 40)) + "\r\n\r\n  \r\n";
    }

    void readsTheSetAsTheGameDoes() {
        QFETCH(QByteArray, bytes);
        fixtures::ProgramFolder folder;
        folder.write("D1.dat", bytes);
        QuestionSet game;
        // readQuestionSet must succeed for every row, the short ones included.
        QVERIFY(readQuestionSet(folder.file("D1.dat"), game));
        const questioncheck::Layout layout = questioncheck::readLayout(bytes);
        // An item the checker's layout lacks must be an empty string in the game's arrays.
        for (int q = 0; q < 10; ++q) {
            QCOMPARE(layout.questions[q].present ? layout.questions[q].text : QString(),
                     game.Domande[q]);
            for (int a = 0; a < 3; ++a)
                QCOMPARE(layout.answers[a][q].present ? layout.answers[a][q].text : QString(),
                         game.Risposte[a][q]);
            QCOMPARE(layout.explanations[q].present ? layout.explanations[q].text : QString(),
                     game.Spiegazioni[q]);
            // A solution the game could not read stays 0 in its array.
            if (layout.solutions[q].present && game.Soluzioni[q] != 0)
                QCOMPARE(layout.solutions[q].text.toInt(), int(game.Soluzioni[q]));
        }
    }

    // Measured heights are those the game's own labels need, in boxes the window really has.
    void measuresLikeTheGameLabels() {
        // This first form checks only that the boxes the checker measures in have the sizes its
        // laid-out labels get, in twips.
        TestServices env;
        Form1 form(env.services());
        const Form1Controls c = fixtures::controlsOf(form);
        fixtures::layOut(form);
        QCOMPARE(c.Label1[0]->Width(), float(questioncheck::kAnswerBox.widthTwips));
        QCOMPARE(c.Label1[0]->Height(), float(questioncheck::kAnswerBox.heightTwips));
        QCOMPARE(c.Label3->Width(), float(questioncheck::kExplanationBox.widthTwips));
        QCOMPARE(c.Label3->Height(), float(questioncheck::kExplanationBox.heightTwips));
        QCOMPARE(c.lblDomanda->Width(), float(questioncheck::kQuestionBox.widthTwips));
        QCOMPARE(c.lblDomanda->Height(), float(questioncheck::kQuestionBox.heightTwips));

        const QStringList texts = {"Pietro",
                                   words("Giovanni", 44),
                                   words("Maddalena", 59),
                                   words("WWWWWW", 79),
                                   words("Gerusalemme", 120),
                                   words("Betlemme di Giudea", 450),
                                   words("WW", 1290),
                                   QString(40, 'W'),
                                   "Gesù " + QString(60, 'a') + " Maria"};
        for (const QString& text : texts) {
            // The text as question 1, its second answer and its explanation, in a game of
            // its own.
            const QByteArray line = text.toLatin1();
            // toLatin1 gives 0xF9 for "ù", which Windows-1252 reads back as "ù", so the caption
            // can equal the text. Each pass writes fresh files for the new Form1 built below.
            env.folder.write("D1.dat", withLines({{1, line}, {21, line}, {51, line}}));
            // The third line names set 4 as played last, and nextSet wraps 4 to 1, so Form_Load
            // reads D1.dat.
            env.folder.write("Record.dat", "Record: 0\r\n\r\n 4 \r\n");  // set 1 next
            Form1 game(env.services());
            const Form1Controls gc = fixtures::controlsOf(game);
            fixtures::layOut(game);
            game.Form_Load();
            QCOMPARE(gc.lblDomanda->Caption(), text);
            // By answerStyle, "Pietro" (6 characters) gets 20 points, the 44-character text 18, 59
            // characters 16, 79 characters 14 and 120 characters 13.
            const int answerPoints = answerStyle(text.size()).pointSize;
            QCOMPARE(gc.Label1[1]->FontSize(), float(answerPoints));
            QCOMPARE(questioncheck::measure(text, answerPoints, questioncheck::kAnswerBox).height,
                     gc.Label1[1]->heightForWidth(357));
            QCOMPARE(questioncheck::measure(text, questioncheck::kQuestionPointSize,
                                            questioncheck::kQuestionBox)
                         .height,
                     gc.lblDomanda->heightForWidth(483));
            // Answering question 1 brings up its explanation, whose font size is compared next.
            fixtures::click(gc.Label1[0]);
            // Every text here is under 2000 characters, so the optional holds a value; the
            // longest, 1290 characters, gets 10 points.
            const int explanationPoints = *explanationPointSize(text.size());
            QCOMPARE(gc.Label3->FontSize(), float(explanationPoints));
            QCOMPARE(questioncheck::measure(text, explanationPoints, questioncheck::kExplanationBox)
                         .height,
                     gc.Label3->heightForWidth(493));
        }
    }

    void findsAQuestionAskedTwiceAcrossSets() {
        fixtures::ProgramFolder folder;
        folder.write("D1.dat", withLines({{5, "Chi era il padre di Giovanni Battista?"}}));
        QList<QByteArray> second = baseLines("U");
        second[2] = "chi era il padre di  Giovanni Battista?";  // case and blanks differ
        second[7] = "U domanda 2";                              // again within the set
        folder.write("D2.dat", joined(second));
        const auto problems =
            questioncheck::checkFiles({folder.file("D1.dat"), folder.file("D2.dat")});
        QCOMPARE(problems.size(), 2);
        QCOMPARE(problems[0].text(), folder.file("D2.dat") + ":3: la stessa domanda è già in " +
                                         folder.file("D1.dat") + ":5");
        QCOMPARE(problems[1].text(),
                 folder.file("D2.dat") + ":8: la stessa domanda è già alla riga 2");
    }

    // The shipped sets are checked by their own ctest test, which needs no fixture.
    void commandLineListsProblemsAndSetsTheExitCode() {
        fixtures::ProgramFolder folder;
        folder.write(
            "bad.dat",
            withLines({{12, "a\x81"}, {44, "7"}}).replace("T domanda 2\r\n", "T domanda 2\n"));
        QProcess bad;
        bad.start(checkerProgram(), {folder.file("bad.dat"), folder.file("missing.dat")});
        QVERIFY(bad.waitForFinished(60000));
        QCOMPARE(bad.exitCode(), 1);
        const QStringList lines =
            QString::fromUtf8(bad.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith(folder.file("bad.dat") + ":2: "));
        QVERIFY(lines[1].startsWith(folder.file("bad.dat") + ":12: "));
        QVERIFY(lines[2].startsWith(folder.file("bad.dat") + ":44: "));
        QVERIFY(lines[3].startsWith(folder.file("missing.dat") + ": "));
    }

    void commandLineOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");
        const QString usage = "stellaro-check [--] FILE";
        // Exit code 2 is a command-line error reported on stderr, 0 is help or a clean check, and
        // 1 means problems were found.
        QTest::addRow("nothing") << QStringList{} << 2 << "" << usage;
        QTest::addRow("--help alone") << QStringList{"--help"} << 0 << usage << "";
        QTest::addRow("-h alone") << QStringList{"-h"} << 0 << usage << "";
        // A file and an option: the file must not go unchecked behind the usage.
        QTest::addRow("file then --help") << QStringList{"@bad"} + QStringList{"--help"} << 2 << ""
                                          << "fuori posto: --help";
        QTest::addRow("unknown option") << QStringList{"--strict", "@good"} << 2 << ""
                                        << "fuori posto: --strict";
        QTest::addRow("good file") << QStringList{"@good"} << 0 << ""
                                   << "Nessun problema in 1 file.";
        QTest::addRow("bad file") << QStringList{"@bad"} << 1 << ":44: "
                                  << "1 problema.";
        // After "--", an argument starting with a dash is taken as a file name.
        QTest::addRow("a file named like an option, after --")
            << QStringList{"--", "@-dash"} << 1 << "-dash.dat:44: "
            << "1 problema.";
        QTest::addRow("-- alone") << QStringList{"--"} << 2 << "" << usage;
    }

    void commandLineOptions() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);
        fixtures::ProgramFolder folder;
        folder.write("good.dat", withLines({}));
        folder.write("bad.dat", withLines({{44, "7"}}));
        folder.write("-dash.dat", withLines({{44, "7"}}));
        // "@name" stands for name.dat in this test's folder, since the data rows are built before
        // the folder exists.
        for (QString& a : args)
            if (a.startsWith('@')) a = folder.file(a.mid(1) + ".dat");
        QProcess run;
        run.start(checkerProgram(), args);
        QVERIFY(run.waitForFinished(60000));
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        const QString err = QString::fromUtf8(run.readAllStandardError());
        QCOMPARE(run.exitCode(), exitCode);
        QVERIFY2(out.contains(stdoutHas), qPrintable(out));
        QVERIFY2(err.contains(stderrHas), qPrintable(err));
        // A command-line error must leave every file unchecked, so no file name may reach stdout.
        if (exitCode == 2) QVERIFY2(!out.contains(".dat"), qPrintable(out));
    }
};

// Generates main, which runs each private slot as a test, once per data row where a _data slot
// provides rows.
QTEST_MAIN(TestChecker)
#include "test_checker.moc"
