// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A portable copy on a FAT stick: FAT keeps no permissions, and the record must be kept
// there all the same, from the first start's set number to a new record.
#include <QtTest>

#include "platform/programfolder.h"
#include "quiz/quizengine.h"
#include "quiz/recordfile.h"
#include "support/fatimage.h"
#include "support/quizfixtures.h"

namespace {
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The files in a folder, hidden ones too.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A portable copy of the game in the stick's root: Files with the four sets.
void copyTheGameTo(const QString& root) {
    QVERIFY(QDir(root).mkpath("Files"));
    for (int s = 1; s <= 4; ++s)
        put(root + QString("/Files/D%1.dat").arg(s),
            fixtures::questionSet(QString("set%1").arg(s)));
}

// A start of the game: the load sequence, then the first question.
QString startGame(QuizEngine& engine) {
    engine.load();
    return std::get<QuestionShown>(engine.nextQuestion()).text;
}

// Plays the ten questions with every answer right (the fixture sets' first answers).
void playPerfectGame(QuizEngine& engine) {
    for (int q = 0; q < 10; ++q) {
        QVERIFY(engine.answer(0));
        engine.nextQuestion();
    }
    QCOMPARE(int(engine.Punteggio()), 1000);
}

QuizFiles filesOf(const ProgramLayout& layout, const QString& userFolder) {
    return {layout.folder + "/Files", [=] { return recordPathsFor(layout, userFolder).read; },
            [=] { return recordPathsFor(layout, userFolder).write; }};
}
}  // namespace

class TestFatStick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordWrittenOnFat_data();
    void recordWrittenOnFat();
    void startsAndRecordsKeptOnFat();
    void recordKeptAsideWhileReadOnlyComesBack();
    void fullStickKeepsTheRecordInTheUsersCopy();
};

void TestFatStick::recordWrittenOnFat_data() {
    QTest::addColumn<QByteArray>("before");  // empty: no record file yet
    QTest::addRow("first record file") << QByteArray();
    QTest::addRow("replacing a record") << QByteArray("Record: 700 Anna\r\n700\r\n 3 \r\n");
}

void TestFatStick::recordWrittenOnFat() {
    QFETCH(QByteArray, before);
    fixtures::FatImage stick;
    FAT_IMAGE_OR_SKIP(stick, fixtures::FatImage::Mode::ReadWrite);
    const QString path = stick.root() + "/Record.dat";
    if (!before.isEmpty()) put(path, before);

    QVERIFY(writeRecordFile(path, QString::fromUtf8("Record: 900 Niccolò"), "900", 4));
    QCOMPARE(contents(path), QByteArray("Record: 900 Niccol\xF2\r\n900\r\n 4 \r\n"));
    QCOMPARE(filesIn(stick.root()), QStringList{"Record.dat"});
    // Still there once the stick has been taken out and put back.
    stick.unmount();
    FAT_IMAGE_OR_SKIP(stick, fixtures::FatImage::Mode::ReadWrite);
    QCOMPARE(contents(path), QByteArray("Record: 900 Niccol\xF2\r\n900\r\n 4 \r\n"));
}

void TestFatStick::startsAndRecordsKeptOnFat() {
    // Each start moves on to the next set, and a record is kept beside the program.
    fixtures::FatImage stick;
    FAT_IMAGE_OR_SKIP(stick, fixtures::FatImage::Mode::ReadWrite);
    copyTheGameTo(stick.root());
    QTemporaryDir home;
    const QString user = home.filePath("stellaro");
    const ProgramLayout layout = findProgramLayout(stick.root());
    QCOMPARE(layout.folder, stick.root());
    QVERIFY(!layout.installed);
    const QString beside = stick.root() + "/Files/Record.dat";
    QCOMPARE(recordPathsFor(layout, user).write.value(0), beside);

    for (int start = 1; start <= 3; ++start) {
        QuizEngine engine(filesOf(layout, user));
        QCOMPARE(startGame(engine), QString("set%1 domanda 1").arg(start));
        if (start == 2) {
            playPerfectGame(engine);
            QCOMPARE(engine.saveRecord("Anna"), RecordSave::Saved);
        }
    }
    QCOMPARE(contents(beside), QByteArray("Record: 1000 Anna\r\n1000\r\n 3 \r\n"));
    QVERIFY(!QFile::exists(user + "/Record.dat"));
}

void TestFatStick::recordKeptAsideWhileReadOnlyComesBack() {
    // The stick is remounted read-only after an error: the record goes to the user's
    // own copy. Once the stick can be written again that record comes back beside the
    // program, with the set played last.
    fixtures::FatImage stick;
    FAT_IMAGE_OR_SKIP(stick, fixtures::FatImage::Mode::ReadWrite);
    copyTheGameTo(stick.root());
    QTemporaryDir home;
    const QString user = home.filePath("stellaro");
    const ProgramLayout layout{stick.root(), false};
    const QString beside = stick.root() + "/Files/Record.dat";
    const QString own = user + "/Record.dat";
    {
        QuizEngine engine(filesOf(layout, user));
        QCOMPARE(startGame(engine), QString("set1 domanda 1"));
    }
    stick.unmount();
    FAT_IMAGE_OR_SKIP(stick, fixtures::FatImage::Mode::ReadOnly);
    {
        QuizEngine engine(filesOf(layout, user));
        QCOMPARE(startGame(engine), QString("set2 domanda 1"));
        playPerfectGame(engine);
        QCOMPARE(engine.saveRecord("Anna"), RecordSave::Saved);
    }
    QCOMPARE(contents(beside), QByteArray("Record: 0\r\n\r\n 1 \r\n"));
    QCOMPARE(contents(own), QByteArray("Record: 1000 Anna\r\n1000\r\n 2 \r\n"));

    stick.unmount();
    FAT_IMAGE_OR_SKIP(stick, fixtures::FatImage::Mode::ReadWrite);
    QuizEngine engine(filesOf(layout, user));
    QCOMPARE(startGame(engine), QString("set3 domanda 1"));
    QCOMPARE(engine.record().caption, QString("Record: 1000 Anna"));
    QCOMPARE(engine.record().tag, QString("1000"));
    QVERIFY(engine.record().visible);
    QCOMPARE(contents(beside), QByteArray("Record: 1000 Anna\r\n1000\r\n 3 \r\n"));
}

void TestFatStick::fullStickKeepsTheRecordInTheUsersCopy() {
    // The record cannot be written beside the program though the stick lets files be
    // made there: the user's own copy keeps it, and the next start finds it.
    fixtures::FatImage stick;
    FAT_IMAGE_OR_SKIP(stick, fixtures::FatImage::Mode::ReadWrite);
    copyTheGameTo(stick.root());
    QTemporaryDir home;
    const QString user = home.filePath("stellaro");
    const ProgramLayout layout{stick.root(), false};
    QuizEngine engine(filesOf(layout, user));
    QCOMPARE(startGame(engine), QString("set1 domanda 1"));
    playPerfectGame(engine);
    {
        // Photos fill the stick to its last byte.
        QFile photos(stick.root() + "/Foto.jpg");
        QVERIFY(photos.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (photos.write(block) == block.size() && photos.flush()) {
        }
    }
    QCOMPARE(engine.saveRecord("Anna"), RecordSave::Saved);
    QCOMPARE(contents(stick.root() + "/Files/Record.dat"), QByteArray("Record: 0\r\n\r\n 1 \r\n"));
    QCOMPARE(contents(user + "/Record.dat"), QByteArray("Record: 1000 Anna\r\n1000\r\n 1 \r\n"));
    QCOMPARE(filesIn(stick.root() + "/Files").filter("Record"), QStringList{"Record.dat"});

    QFile::remove(stick.root() + "/Foto.jpg");
    QuizEngine next(filesOf(layout, user));
    QCOMPARE(startGame(next), QString("set2 domanda 1"));
    QCOMPARE(next.record().caption, QString("Record: 1000 Anna"));
    QCOMPARE(contents(stick.root() + "/Files/Record.dat"),
             QByteArray("Record: 1000 Anna\r\n1000\r\n 2 \r\n"));
}

QTEST_GUILESS_MAIN(TestFatStick)
#include "test_fatstick.moc"
