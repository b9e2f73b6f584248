// Where the data and the record file are looked for: beside the executable for a
// portable copy, the user's data folder for the record of an installed one.
#include <QtTest>

#include "platform/programfolder.h"

class TestProgramFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordFileChoice_data();
    void recordFileChoice();
    void installedLayoutIsFound();
};

void TestProgramFolder::recordFileChoice_data() {
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("expected");
    QTest::addRow("portable copy") << true << "/home/p/.local/share/stellaro" << "/opt/game/Files/Record.dat";
    QTest::addRow("installed copy") << false << "/home/p/.local/share/stellaro" << "/home/p/.local/share/stellaro/Record.dat";
    QTest::addRow("no user folder") << false << "" << "/opt/game/Files/Record.dat";
}

void TestProgramFolder::recordFileChoice() {
    QFETCH(bool, writable);
    QFETCH(QString, data);
    QFETCH(QString, expected);
    QCOMPARE(chooseRecordFile("/opt/game", writable, data), expected);
}

void TestProgramFolder::installedLayoutIsFound() {
    QTemporaryDir root;
    QDir r(root.path());
    r.mkpath("portable/Files");
    r.mkpath("usr/bin");
    r.mkpath("usr/share/stellaro/Files");
    r.mkpath("bare");
    QCOMPARE(findProgramFolder(r.filePath("portable")), r.filePath("portable"));
    QCOMPARE(findProgramFolder(r.filePath("usr/bin")), r.filePath("usr/share/stellaro"));
    QCOMPARE(findProgramFolder(r.filePath("bare")), r.filePath("bare"));
    setProgramFolderForTesting(r.filePath("portable"));
    QCOMPARE(programFolder(), r.filePath("portable"));
    QCOMPARE(recordFile(), r.filePath("portable/Files/Record.dat"));
}

QTEST_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
