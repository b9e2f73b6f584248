// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz engine with no window at all: whole games, right and wrong answers, the end
// of a game with and without a record, going on or not, the rotation of the sets and a
// record that cannot be saved.
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QtTest>

#include "quiz/quizengine.h"
#include "support/fixtures.h"
#include "support/quizfixtures.h"
#include "support/quizplay.h"

namespace {
const std::array<int, 10> kSolutions = {2, 1, 3, 3, 2, 1, 1, 2, 3, 2};

struct Engine {
    fixtures::ProgramFolder folder;
    QString recordPath = folder.file("Record.dat");
    QuizEngine engine{QuizFiles{folder.path() + "/Files", [this] { return places(); },
                                [this] { return places(); }}};
    QString ownPath;  // the user's own copy, when there is one
    QStringList places() const {
        QStringList p;
        if (!recordPath.isEmpty()) p << recordPath;
        if (!ownPath.isEmpty()) p << ownPath;
        return p;
    }
    Engine() {
        for (int s = 1; s <= 4; ++s)
            folder.write(QString("D%1.dat").arg(s),
                         fixtures::questionSet(QString("set%1").arg(s), kSolutions));
    }
    QuestionShown start() { return start(engine); }
    GameOver play(const QString& right) { return play(engine, right); }
    // Another player's game on the same copy of the program.
    QuizEngine anotherPlayer() {
        return QuizEngine{QuizFiles{folder.path() + "/Files", [this] { return places(); },
                                    [this] { return places(); }}};
    }
    static QuestionShown start(QuizEngine& engine) {
        engine.load();
        return std::get<QuestionShown>(engine.nextQuestion());
    }
    // Answers the ten questions, right where `right` has a 1; returns the end of the game.
    static GameOver play(QuizEngine& engine, const QString& right) {
        for (int q = 0; q < 10; ++q) {
            const int choice = right[q] == '1' ? kSolutions[q] - 1 : kSolutions[q] % 3;
            const std::optional<AnswerJudged> judged = engine.answer(choice);
            if (!judged || judged->right != (right[q] == '1'))
                qFatal("question %d judged wrongly", q + 1);
            if (engine.proceed() != Proceed::NextQuestion) qFatal("the game ended early");
            const NextStep next = engine.nextQuestion();
            if (q < 9 && !std::holds_alternative<QuestionShown>(next))
                qFatal("no question %d", q + 2);
            if (q == 9) return std::get<GameOver>(next);
        }
        return {};
    }
};
}  // namespace
Q_DECLARE_METATYPE(RecordSave)

class TestQuizEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartShowsTheFirstQuestionOfSetOne();
    void answersAreJudged_data();
    void answersAreJudged();
    void noAnswerOutsideAGame();
    void endOfGame_data();
    void endOfGame();
    void savedRecordIsReadBack();
    void continueOrNot();
    void setsRotateAcrossStartsAndGames();
    void setOutsideTheRotationStaysOnYes();
    void recordThatCannotBeSaved();
    void withoutARecordFileEveryNewGameSkipsASet();
#ifdef Q_OS_UNIX
    void anotherUsersRecordStaysAndOursIsKeptAside();
#endif
    void twoPlayersOnOneCopy_data();
    void twoPlayersOnOneCopy();
    void playingUpToAQuestion();
};

void TestQuizEngine::firstStartShowsTheFirstQuestionOfSetOne() {
    Engine e;
    const QuestionShown q = e.start();
    QCOMPARE(e.engine.SerieCorrente(), 1);
    QCOMPARE(q.n, 1);
    QCOMPARE(q.title, QString("Domanda 1"));
    QCOMPARE(q.text, QString("set1 domanda 1"));
    QCOMPARE(q.answers[2], QString("set1 risposta 3.1"));
    QCOMPARE(q.styles[0].pointSize, 20);  // 17 characters
    QCOMPARE(q.styles[0].topOffset, 530);
    QCOMPARE(e.folder.read("Record.dat"), QByteArray("Record: 0\r\n\r\n 1 \r\n"));
    QVERIFY(!e.engine.record().visible);
    QCOMPARE(e.engine.record().caption, QString("Record: 0"));
}

void TestQuizEngine::answersAreJudged_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<int>("score");
    // Question 1: the right answer is the second.
    QTest::addRow("right") << 1 << true << "Si.wav" << 100;
    QTest::addRow("wrong first") << 0 << false << "No.wav" << 0;
    QTest::addRow("wrong third") << 2 << false << "No.wav" << 0;
}

void TestQuizEngine::answersAreJudged() {
    QFETCH(int, choice);
    QFETCH(bool, right);
    QFETCH(QString, sound);
    QFETCH(int, score);
    Engine e;
    e.start();
    const std::optional<AnswerJudged> judged = e.engine.answer(choice);
    QVERIFY(judged);
    QCOMPARE(judged->right, right);
    QCOMPARE(judged->sound, sound);
    QCOMPARE(int(judged->score), score);
    QCOMPARE(int(e.engine.Punteggio()), score);
    QCOMPARE(judged->scoreCaption, QString("Punti: %1").arg(score));
    QCOMPARE(judged->explanation, QString("set1 spiegazione 1"));
    QCOMPARE(judged->explanationPoints, std::optional<int>(18));
}

void TestQuizEngine::noAnswerOutsideAGame() {
    Engine e;
    e.engine.load();
    QVERIFY(!e.engine.answer(0));  // before the first question
    e.engine.nextQuestion();
    e.play("1111111111");
    QCOMPARE(e.engine.DomandaCorrente(), 11);
    QVERIFY(!e.engine.answer(0));  // the verdict is on show
    QCOMPARE(int(e.engine.Punteggio()), 1000);
}

void TestQuizEngine::endOfGame_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<bool>("newRecord");
    QTest::addColumn<QString>("verdictStart");
    QTest::addRow("no record yet, 700") << QByteArray() << "1111111000" << true << "Hai risposto";
    QTest::addRow("beats 700 with 800") << QByteArray("Record: 700 A\r\n700\r\n 4 \r\n")
                                        << "1111111100" << true << "\rComplimenti!!!";
    QTest::addRow("equals 700") << QByteArray("Record: 700 A\r\n700\r\n 4 \r\n") << "1111111000"
                                << false << "Hai risposto";
    QTest::addRow("zero is no record") << QByteArray() << "0000000000" << false << "\rNon conosci";
}

void TestQuizEngine::endOfGame() {
    QFETCH(QByteArray, record);
    QFETCH(QString, answers);
    QFETCH(bool, newRecord);
    QFETCH(QString, verdictStart);
    Engine e;
    if (!record.isEmpty()) e.folder.write("Record.dat", record);
    e.start();
    const GameOver over = e.play(answers);
    QCOMPARE(over.newRecord, newRecord);
    QVERIFY2(over.verdict.startsWith(verdictStart), qPrintable(over.verdict));
    QCOMPARE(over.recordMessage,
             QString("Hai fatto un nuovo record!\r%1 PUNTI!!!").arg(answers.count('1') * 100));
}

void TestQuizEngine::savedRecordIsReadBack() {
    Engine e;
    e.start();
    e.play("1111111111");
    QCOMPARE(e.engine.saveRecord("Giovanni Battista da Nazaret"), RecordSave::Saved);
    QCOMPARE(e.engine.record().caption, QString("Record: 1000 Giovanni Battist"));
    QVERIFY(e.engine.record().visible);
    QCOMPARE(e.engine.record().tag, QString());  // the file gives the new score at the next load
    QCOMPARE(e.folder.read("Record.dat"),
             QByteArray("Record: 1000 Giovanni Battist\r\n1000\r\n 1 \r\n"));
    QCOMPARE(e.engine.proceed(), Proceed::AskToContinue);
    QVERIFY(e.engine.continueGame());
    e.engine.load();
    QCOMPARE(e.engine.record().tag, QString("1000"));
    QVERIFY(e.engine.record().visible);
    QCOMPARE(e.engine.SerieCorrente(), 2);
    QCOMPARE(e.folder.read("Record.dat"),
             QByteArray("Record: 1000 Giovanni Battist\r\n1000\r\n 2 \r\n"));
}

void TestQuizEngine::continueOrNot() {
    Engine e;
    e.start();
    e.play("1100000000");
    QCOMPARE(e.engine.DomandaCorrente(), 11);
    QCOMPARE(e.engine.proceed(), Proceed::AskToContinue);
    QCOMPARE(e.engine.DomandaCorrente(), 0);  // closed before the question is asked
    // "No": the program ends, nothing of the engine changes.
    QCOMPARE(int(e.engine.Punteggio()), 200);
    // "Yes": a new game with the next set.
    QVERIFY(e.engine.continueGame());
    QCOMPARE(int(e.engine.Punteggio()), 0);
    QCOMPARE(e.engine.SerieCorrente(), 2);
}

void TestQuizEngine::setsRotateAcrossStartsAndGames() {
    // Each start and each new game moves on: a stored 1, 2, 3, 4 plays 2, 3, 4, 1.
    for (int stored = 1; stored <= 4; ++stored) {
        Engine e;
        e.folder.write("Record.dat", QString("Record: 0\r\n\r\n %1 \r\n").arg(stored).toLatin1());
        const QuestionShown q = e.start();
        const int expected = stored % 4 + 1;
        QCOMPARE(int(e.engine.SerieCorrente()), expected);
        QCOMPARE(q.text, QString("set%1 domanda 1").arg(expected));
        // A whole game and "Yes": the set after it, read back from the record file.
        e.play("0000000000");
        e.engine.proceed();
        QVERIFY(e.engine.continueGame());
        e.engine.load();
        QCOMPARE(int(e.engine.SerieCorrente()), expected % 4 + 1);
    }
}

void TestQuizEngine::setOutsideTheRotationStaysOnYes() {
    Engine e;
    e.folder.write("Record.dat", "Record: 0\r\n\r\n-5 \r\n");
    e.start();
    QCOMPARE(int(e.engine.SerieCorrente()), -4);
    e.play("0000000000");
    e.engine.proceed();
    QVERIFY(!e.engine.continueGame());
    QCOMPARE(int(e.engine.Punteggio()), 0);
    QCOMPARE(int(e.engine.SerieCorrente()), -4);
}

void TestQuizEngine::recordThatCannotBeSaved() {
    Engine e;
    e.start();
    e.play("1111111111");
    e.recordPath.clear();  // nowhere to keep it
    QCOMPARE(e.engine.saveRecord("Maria"), RecordSave::NotKept);
    // Shown all the same for this run.
    QCOMPARE(e.engine.record().caption, QString("Record: 1000 Maria"));
    QVERIFY(e.engine.record().visible);
    QCOMPARE(e.folder.read("Record.dat"), QByteArray("Record: 0\r\n\r\n 1 \r\n"));
}

void TestQuizEngine::withoutARecordFileEveryNewGameSkipsASet() {
    // Nothing keeps the set in use: the continue handler and the load sequence each
    // move on by one.
    Engine e;
    e.recordPath.clear();
    e.start();
    QCOMPARE(int(e.engine.SerieCorrente()), 1);
    e.play("0000000000");
    e.engine.proceed();
    QVERIFY(e.engine.continueGame());
    e.engine.load();
    QCOMPARE(int(e.engine.SerieCorrente()), 3);
    QCOMPARE(std::get<QuestionShown>(e.engine.nextQuestion()).text, QString("set3 domanda 1"));
}

#ifdef Q_OS_UNIX
void TestQuizEngine::anotherUsersRecordStaysAndOursIsKeptAside() {
    // A shared copy: Anna's record beside the program may not be written by Bruno, in a
    // folder he may write. His record goes to his own copy, and his next start shows it.
    if (::geteuid() != 0) QSKIP("only root can give the record to another user");
    Engine e;
    fixtures::openToOthers(e.folder.path());
    const QString files = e.folder.path() + "/Files";
    QCOMPARE(::chown(QFile::encodeName(files).constData(), fixtures::kOtherUser, 0), 0);
    const QByteArray anna = "Record: 700 Anna\r\n700\r\n 1 \r\n";
    e.folder.write("Record.dat", anna);
    QTemporaryDir home;
    fixtures::openToOthers(home.path());
    const QString own = home.filePath("stellaro");
    QVERIFY(QDir().mkpath(own));
    QCOMPARE(::chown(QFile::encodeName(own).constData(), fixtures::kOtherUser, 0), 0);
    e.ownPath = own + "/Record.dat";

    const int played = fixtures::runAsOtherUser([&e] {
        const QuestionShown q = e.start();
        if (q.text != "set2 domanda 1") return 1;
        e.play("1111111111");
        return e.engine.saveRecord("Bruno") == RecordSave::Saved ? 0 : 2;
    });
    QCOMPARE(played, 0);
    QCOMPARE(e.folder.read("Record.dat"), anna);
    QFile kept(e.ownPath);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("Record: 1000 Bruno\r\n1000\r\n 2 \r\n"));

    const int next = fixtures::runAsOtherUser([&e] {
        const QuestionShown q = e.start();
        return q.text == "set3 domanda 1" && e.engine.record().caption == "Record: 1000 Bruno" &&
                       e.engine.record().visible
                   ? 0
                   : 1;
    });
    QCOMPARE(next, 0);
    QCOMPARE(e.folder.read("Record.dat"), anna);
}
#endif

void TestQuizEngine::twoPlayersOnOneCopy_data() {
    // Anna and Bruno play on one copy, both games begun with no record; Anna ends first
    // and saves, before Bruno's game ends or while he types his name. A third start in
    // between has moved the set number on to 3.
    QTest::addColumn<QString>("anna");
    QTest::addColumn<bool>("whileBrunoTypes");
    QTest::addColumn<QString>("bruno");
    QTest::addColumn<bool>("brunoAsked");  // the record dialog opens for Bruno
    QTest::addColumn<RecordSave>("brunoSaved");
    QTest::addColumn<QByteArray>("kept");
    QTest::addRow("Anna's 1000 before Bruno's 500 ends")
        << "1111111111" << false << "1111100000" << false << RecordSave::BeatenMeanwhile
        << QByteArray("Record: 1000 Anna\r\n1000\r\n 3 \r\n");
    QTest::addRow("Anna's 1000 while Bruno types his name")
        << "1111111111" << true << "1111100000" << true << RecordSave::BeatenMeanwhile
        << QByteArray("Record: 1000 Anna\r\n1000\r\n 3 \r\n");
    QTest::addRow("Anna's 500 equals Bruno's")
        << "0000011111" << true << "1111100000" << true << RecordSave::BeatenMeanwhile
        << QByteArray("Record: 500 Anna\r\n500\r\n 3 \r\n");
    QTest::addRow("Anna's 300 below Bruno's 500")
        << "1110000000" << false << "1111100000" << true << RecordSave::Saved
        << QByteArray("Record: 500 Bruno\r\n500\r\n 3 \r\n");
    QTest::addRow("Anna's 300 while Bruno types his 500")
        << "1110000000" << true << "1111100000" << true << RecordSave::Saved
        << QByteArray("Record: 500 Bruno\r\n500\r\n 3 \r\n");
}

void TestQuizEngine::twoPlayersOnOneCopy() {
    // The higher record is never overwritten by a lower one, and the set number on file
    // never goes back.
    QFETCH(QString, anna);
    QFETCH(bool, whileBrunoTypes);
    QFETCH(QString, bruno);
    QFETCH(bool, brunoAsked);
    QFETCH(RecordSave, brunoSaved);
    QFETCH(QByteArray, kept);
    Engine e;
    QuizEngine brunos = e.anotherPlayer();
    QCOMPARE(e.start().text, QString("set1 domanda 1"));
    QCOMPARE(Engine::start(brunos).text, QString("set2 domanda 1"));
    QuizEngine third = e.anotherPlayer();
    QCOMPARE(Engine::start(third).text, QString("set3 domanda 1"));

    auto annaPlaysAndSaves = [&] {
        QVERIFY(e.play(anna).newRecord);
        QCOMPARE(e.engine.saveRecord("Anna"), RecordSave::Saved);
    };
    if (!whileBrunoTypes) annaPlaysAndSaves();
    const GameOver over = Engine::play(brunos, bruno);
    QCOMPARE(over.newRecord, brunoAsked);
    QCOMPARE(over.recordBeatenMeanwhile, !brunoAsked);
    if (whileBrunoTypes) annaPlaysAndSaves();
    if (brunoAsked) QCOMPARE(brunos.saveRecord("Bruno"), brunoSaved);
    QCOMPARE(e.folder.read("Record.dat"), kept);
    // Bruno's record label shows the record kept.
    QCOMPARE(brunos.record().caption, QString::fromLatin1(kept.left(kept.indexOf('\r'))));
    QVERIFY(brunos.record().visible);
}

void TestQuizEngine::playingUpToAQuestion() {
    // The tests' way to a point of a game: every question on the way answered wrong.
    Engine e;
    e.engine.load();
    QCOMPARE(std::get<QuestionShown>(fixtures::playUpTo(e.engine, 1)).text,
             QString("set1 domanda 1"));
    QCOMPARE(std::get<QuestionShown>(fixtures::playUpTo(e.engine, 10)).text,
             QString("set1 domanda 10"));
    QCOMPARE(e.engine.DomandaCorrente(), 10);
    QCOMPARE(int(e.engine.Punteggio()), 0);
    const GameOver over = std::get<GameOver>(fixtures::playUpTo(e.engine, 11));
    QCOMPARE(over.verdict, verdict(0));
    QCOMPARE(int(e.engine.Punteggio()), 0);
}

QTEST_GUILESS_MAIN(TestQuizEngine)
#include "test_quizengine.moc"
