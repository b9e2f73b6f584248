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

QuizFiles filesOf(const ProgramLayout& layout) {
    return {layout.folder + "/Files", [layout] { return recordPathsFor(layout).read; },
            [layout] { return recordPathsFor(layout).write; }};
}
}  // namespace

class TestFatStick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordWrittenOnFat_data();
    void recordWrittenOnFat();
    void startsAndRecordsKeptOnFat();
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
    const ProgramLayout layout = findProgramLayout(stick.root());
    QCOMPARE(layout.folder, stick.root());
    QVERIFY(!layout.installed);
    const QString beside = stick.root() + "/Files/Record.dat";
    QCOMPARE(recordPathsFor(layout).write, beside);

    for (int start = 1; start <= 3; ++start) {
        QuizEngine engine(filesOf(layout));
        engine.load();
        QCOMPARE(int(engine.SerieCorrente()), start);
        QCOMPARE(std::get<QuestionShown>(engine.NuovaDomanda()).text,
                 QString("set%1 domanda 1").arg(start));
        if (start == 2) {
            for (int q = 0; q < 10; ++q) {
                QVERIFY(engine.answer(0));  // every first answer is right
                engine.NuovaDomanda();
            }
            QVERIFY(engine.saveRecord("Anna"));
        }
    }
    QCOMPARE(contents(beside), QByteArray("Record: 1000 Anna\r\n1000\r\n 3 \r\n"));
}

QTEST_GUILESS_MAIN(TestFatStick)
#include "test_fatstick.moc"
