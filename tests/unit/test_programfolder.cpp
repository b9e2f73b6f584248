// SPDX-License-Identifier: GPL-3.0-or-later
// Where the data and the record file are looked for: beside the executable for a
// portable copy, the user's data folder for the record of an installed one, and never
// a folder that a bad setting would put relative to wherever the program was started.
#include <unistd.h>

#include <QtTest>

#include "platform/programfolder.h"
#include "support/fixtures.h"

class TestProgramFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordPathsChoice_data();
    void recordPathsChoice();
    void layoutIsFound();
    void dataHome_data();
    void dataHome();
    void userDataFolderFollowsTheEnvironment();
    void readOnlyPortableRecordSeedsTheUsersCopy();
};

void TestProgramFolder::recordPathsChoice_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("userCopy");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("write");
    const QString beside = "/opt/game/Files/Record.dat";
    const QString own = "/home/p/.local/share/stellaro/Record.dat";
    const QString user = "/home/p/.local/share/stellaro";
    QTest::addRow("portable, writable") << false << true << user << true << beside << beside;
    QTest::addRow("installed, first start") << true << false << user << false << beside << own;
    QTest::addRow("installed, user's copy") << true << false << user << true << own << own;
    // Run as root an installed folder can be written: still never written.
    QTest::addRow("installed, writable") << true << true << user << true << own << own;
    QTest::addRow("portable, read-only medium") << false << false << user << false << beside << own;
    QTest::addRow("portable, read-only, user's copy")
        << false << false << user << true << own << own;
    QTest::addRow("installed, no user folder") << true << false << "" << false << beside << "";
}

void TestProgramFolder::recordPathsChoice() {
    QFETCH(bool, installed);
    QFETCH(bool, writable);
    QFETCH(QString, user);
    QFETCH(bool, userCopy);
    QFETCH(QString, read);
    QFETCH(QString, write);
    const RecordPaths paths = chooseRecordPaths("/opt/game", installed, writable, user, userCopy);
    QCOMPARE(paths.read, read);
    QCOMPARE(paths.write, write);
}

void TestProgramFolder::layoutIsFound() {
    QTemporaryDir root;
    QDir r(root.path());
    r.mkpath("portable/Files");
    r.mkpath("usr/bin");
    r.mkpath("usr/share/stellaro/Files");
    r.mkpath("bare");
    QCOMPARE(findProgramLayout(r.filePath("portable")).folder, r.filePath("portable"));
    QVERIFY(!findProgramLayout(r.filePath("portable")).installed);
    QCOMPARE(findProgramLayout(r.filePath("usr/bin")).folder, r.filePath("usr/share/stellaro"));
    QVERIFY(findProgramLayout(r.filePath("usr/bin")).installed);
    QCOMPARE(findProgramLayout(r.filePath("bare")).folder, r.filePath("bare"));
    QVERIFY(!findProgramLayout(r.filePath("bare")).installed);
    QCOMPARE(recordPathsFor(findProgramLayout(r.filePath("portable"))).write,
             r.filePath("portable/Files/Record.dat"));
}

void TestProgramFolder::dataHome_data() {
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("expected");
    QTest::addRow("XDG_DATA_HOME") << QByteArray("/d/share") << QByteArray("/h") << "/a"
                                   << "/d/share";
    QTest::addRow("no XDG_DATA_HOME") << QByteArray() << QByteArray("/h") << "/a"
                                      << "/h/.local/share";
    QTest::addRow("relative XDG_DATA_HOME ignored")
        << QByteArray("share") << QByteArray("/h") << "/a"
        << "/h/.local/share";
    QTest::addRow("dot XDG_DATA_HOME ignored") << QByteArray(".") << QByteArray("/h") << "/a"
                                               << "/h/.local/share";
    QTest::addRow("no HOME: the account's") << QByteArray() << QByteArray() << "/a"
                                            << "/a/.local/share";
    QTest::addRow("relative HOME ignored") << QByteArray() << QByteArray("h") << "/a"
                                           << "/a/.local/share";
    QTest::addRow("nothing absolute") << QByteArray("x") << QByteArray() << ""
                                      << "";
    QTest::addRow("relative account home") << QByteArray() << QByteArray() << "a"
                                           << "";
}

void TestProgramFolder::dataHome() {
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QString, account);
    QFETCH(QString, expected);
    QCOMPARE(xdgDataHome(xdg, home, account), expected);
}

void TestProgramFolder::userDataFolderFollowsTheEnvironment() {
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", "relative/share");
    QCOMPARE(userDataFolder(), home.path() + "/.local/share/stellaro");
    qunsetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    const QString fallback = userDataFolder();
    QVERIFY2(fallback.isEmpty() ||
                 (QDir::isAbsolutePath(fallback) && fallback != "/.local/share/stellaro"),
             qPrintable(fallback));
    qputenv("HOME", savedHome);
    if (savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedXdg);
}

void TestProgramFolder::readOnlyPortableRecordSeedsTheUsersCopy() {
    // A portable copy on a medium that cannot be written: its record is read and the
    // user's own copy is written, then read from the next time.
    if (::geteuid() == 0) QSKIP("root may write into a read-only folder");
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    fixtures::ProgramFolder folder;
    folder.write("Record.dat", "Record: 700 Anna\r\n700\r\n 2 \r\n");
    const QString files = folder.path() + "/Files";
    QVERIFY(QFile::setPermissions(files, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const ProgramLayout portable{folder.path(), false};
    const RecordPaths first = recordPathsFor(portable);
    QCOMPARE(first.read, folder.file("Record.dat"));
    QCOMPARE(first.write, data.path() + "/stellaro/Record.dat");
    QFile own(first.write);
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.close();
    QCOMPARE(recordPathsFor(portable).read, first.write);
    QFile::setPermissions(files,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_DATA_HOME", savedXdg);
}

QTEST_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
