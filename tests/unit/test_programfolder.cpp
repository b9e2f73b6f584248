// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the data and the record file are looked for: beside the executable for a
// portable copy, the user's data folder for the record of an installed one, and never
// a folder that a bad setting would put relative to wherever the program was started.
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <QtTest>

#include "base/filename.h"
#include "platform/programfolder.h"
#include "platform/services.h"
#include "support/fixtures.h"

// Each slot is one test; the data slots feed the slot of the same name without _data. Tests that
// set permissions, owners or the environment exist only on Unix, and the roaming-folder check only
// on Windows.
class TestProgramFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordPathsChoice_data();
    void recordPathsChoice();
    void layoutIsFound();
    void dataHome_data();
    void dataHome();
    void dataFilesLieInFiles_data();
    void dataFilesLieInFiles();
#ifdef Q_OS_WIN
    void userDataFolderIsTheRoamingApplicationData();
#endif
#ifdef Q_OS_UNIX
    void userDataFolderFollowsTheEnvironment();
    void readOnlyPortableRecordSeedsTheUsersCopy();
    void anotherUsersRecordIsNotTheOneToWrite();
#endif
};

// With program folder "/opt/game" and user folder `user`, `beside` and `own` below are the two
// possible record paths. The rows pin the rule. Read holds beside, plus own whenever a user folder
// is named, even one that cannot be made. Write holds beside only for a writable portable copy,
// and own only when the user's folder exists or could be made. So "portable, writable, no user's
// folder" reads both but writes beside alone.
void TestProgramFolder::recordPathsChoice_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("writable");  // the record beside the program may be replaced
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("userFolder");  // the user's folder exists or could be made
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QStringList>("write");
    const QString beside = "/opt/game/Files/Record.dat";
    const QString own = "/home/p/.local/share/stellaro/Record.dat";
    const QString user = "/home/p/.local/share/stellaro";
    const QStringList both{beside, own};
    QTest::addRow("portable, writable") << false << true << user << true << both << both;
    QTest::addRow("portable, writable, no user's folder")
        << false << true << user << false << both << QStringList{beside};
    QTest::addRow("portable, read-only medium or another user's record")
        << false << false << user << true << both << QStringList{own};
    QTest::addRow("portable, read-only, no user's folder")
        << false << false << user << false << both << QStringList();
    // An installed copy never writes beside the program, writable or not; the next row shows that.
    QTest::addRow("installed") << true << false << user << true << both << QStringList{own};
    // Run as root an installed folder can be written: still never written.
    QTest::addRow("installed, writable")
        << true << true << user << true << both << QStringList{own};
    // An empty user folder drops own from both lists, leaving the installed record read-only.
    QTest::addRow("installed, no user folder")
        << true << false << "" << false << QStringList{beside} << QStringList();
}

void TestProgramFolder::recordPathsChoice() {
    QFETCH(bool, installed);
    QFETCH(bool, writable);
    QFETCH(QString, user);
    QFETCH(bool, userFolder);
    QFETCH(QStringList, read);
    QFETCH(QStringList, write);
    // The decisions are passed in as plain values, so each row is tested without touching any
    // folder.
    const RecordPaths paths = chooseRecordPaths("/opt/game", installed, writable, user, userFolder);
    QCOMPARE(paths.read, read);
    QCOMPARE(paths.write, write);
}

// Three layouts are built in a temporary tree. A folder with Files is portable and is its own
// program folder. A bin folder with a sibling share/stellaro/Files is installed, and its program
// folder is that share folder. A folder with neither stays portable and is its own folder.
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
#ifdef Q_OS_WIN
    // The installer leaves its uninstaller beside the program and its Files.
    r.mkpath("Programs/Stellaro/Files");
    QFile uninstaller(r.filePath("Programs/Stellaro/uninstall.exe"));
    QVERIFY(uninstaller.open(QIODevice::WriteOnly));
    uninstaller.close();
    QCOMPARE(findProgramLayout(r.filePath("Programs/Stellaro")).folder,
             r.filePath("Programs/Stellaro"));
    QVERIFY(findProgramLayout(r.filePath("Programs/Stellaro")).installed);
    // For the installed layout, only the user's data folder is written, never the program folder.
    const RecordPaths installed = recordPathsFor(findProgramLayout(r.filePath("Programs/Stellaro")),
                                                 r.filePath("data/Stellaro"));
    QCOMPARE(installed.write, QStringList({r.filePath("data/Stellaro/Record.dat")}));
#endif
    // The temporary Files folder is writable, so the portable record goes beside the program first
    // and into the user's copy second.
    const RecordPaths paths =
        recordPathsFor(findProgramLayout(r.filePath("portable")), r.filePath("data/stellaro"));
    QCOMPARE(paths.write, QStringList({r.filePath("portable/Files/Record.dat"),
                                       r.filePath("data/stellaro/Record.dat")}));
    // Nothing in this test makes data/stellaro except recordPathsFor, so the call must create the
    // user's folder.
    QVERIFY(QFileInfo(r.filePath("data/stellaro")).isDir());
}

// A data home is taken from the first absolute value: XDG_DATA_HOME as given, then HOME plus
// /.local/share, then the account's home plus /.local/share. Relative values such as "share", "."
// or "h" are skipped. With nothing absolute, the result is empty, as in the last two rows.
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
    // The three sources are passed in, so the rows run without changing the process environment.
    QCOMPARE(xdgDataHome(xdg, home, account), expected);
}

#ifdef Q_OS_WIN
void TestProgramFolder::userDataFolderIsTheRoamingApplicationData() {
    // The user's roaming application data, which the system also names %APPDATA%.
    const QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    QVERIFY(!appData.isEmpty());
    QCOMPARE(userDataFolder().toLower(), QDir::cleanPath(appData + "/Stellaro").toLower());
}
#endif

#ifdef Q_OS_UNIX
// The real environment is changed here, so it is saved first and put back at the end.
void TestProgramFolder::userDataFolderFollowsTheEnvironment() {
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", "relative/share");
    // The relative XDG_DATA_HOME is ignored, so the folder falls back to HOME.
    QCOMPARE(userDataFolder(), home.path() + "/.local/share/stellaro");
    qunsetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    const QString fallback = userDataFolder();
    // With HOME and XDG_DATA_HOME both unset, the folder may come from the account or be empty. It
    // must never be "/.local/share/stellaro", which is what an empty HOME pasted in front would
    // give.
    QVERIFY2(fallback.isEmpty() ||
                 (QDir::isAbsolutePath(fallback) && fallback != "/.local/share/stellaro"),
             qPrintable(fallback));
    qputenv("HOME", savedHome);
    if (savedXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedXdg);
}
#endif

#ifdef Q_OS_UNIX
void TestProgramFolder::readOnlyPortableRecordSeedsTheUsersCopy() {
    // A portable copy on a medium that cannot be written: both copies are read, the
    // user's own is written; once the medium can be written again, the record goes back
    // beside the program.
    if (::geteuid() == 0) QSKIP("root may write into a read-only folder");
    // The user folder lies inside a fresh temporary folder and does not exist before
    // recordPathsFor runs.
    QTemporaryDir data;
    const QString user = data.filePath("stellaro");
    fixtures::ProgramFolder folder;
    folder.write("Record.dat", "Record: 700 Anna\r\n700\r\n 2 \r\n");
    const QString files = folder.path() + "/Files";
    const QString own = user + "/Record.dat";
    // Files loses its write bit, leaving only read and search for the owner, so the record beside
    // the program cannot be replaced. Root ignores these bits, hence the skip above.
    QVERIFY(QFile::setPermissions(files, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const ProgramLayout portable{folder.path(), false};
    const RecordPaths readOnly = recordPathsFor(portable, user);
    // Permissions are restored before any comparison. A failing QCOMPARE returns from the slot,
    // and this way the folder is still left writable.
    QFile::setPermissions(files,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(readOnly.read, QStringList({folder.file("Record.dat"), own}));
    QCOMPARE(readOnly.write, QStringList{own});
    QVERIFY(QFileInfo(user).isDir());
    // With Files writable again, the same call writes beside the program first and the user's copy
    // second.
    QCOMPARE(recordPathsFor(portable, user).write, QStringList({folder.file("Record.dat"), own}));
}
#endif

#ifdef Q_OS_UNIX
void TestProgramFolder::anotherUsersRecordIsNotTheOneToWrite() {
    // A shared copy whose Files folder the player may write, with another user's record
    // that he may not: his record is kept in his own copy, and the other one is still read.
    if (::geteuid() != 0) QSKIP("only root can give the record to another user");
    // A root-only test: the program folder is opened to others, and Files is given to the other
    // user so that user may create files in it.
    fixtures::ProgramFolder folder;
    fixtures::openToOthers(folder.path());
    const QString files = folder.path() + "/Files";
    QCOMPARE(::chown(QFile::encodeName(files).constData(), fixtures::kOtherUser, 0), 0);
    // The record is written after the chown, by root. It therefore belongs to root, and the other
    // user may not replace it.
    folder.write("Record.dat", "Record: 700 Anna\r\n700\r\n 2 \r\n");
    QTemporaryDir home;
    fixtures::openToOthers(home.path());
    // The home folder is handed to the other user so recordPathsFor, run as that user, can create
    // the stellaro folder inside it.
    QCOMPARE(::chown(QFile::encodeName(home.path()).constData(), fixtures::kOtherUser, 0), 0);
    const QString user = home.filePath("stellaro");
    const QString beside = folder.file("Record.dat");
    const QString own = user + "/Record.dat";
    const ProgramLayout portable{folder.path(), false};

    // The lambda turns the outcome into a number so a failure shows which case occurred. 1 means a
    // wrong read list, 10 means only own is written, 20 means both are written, and 2 means any
    // other write list.
    auto choice = [&] {
        const RecordPaths paths = recordPathsFor(portable, user);
        if (paths.read != QStringList({beside, own})) return 1;
        if (paths.write == QStringList{own}) return 10;
        if (paths.write == QStringList({beside, own})) return 20;
        return 2;
    };
    QCOMPARE(fixtures::runAsOtherUser(choice), 10);
    // Once the record is his, the place beside the program is his to write again.
    QCOMPARE(::chown(QFile::encodeName(beside).constData(), fixtures::kOtherUser, 0), 0);
    // After the chown above, the record beside the program is the other user's, so it is written
    // again, together with his own copy.
    QCOMPARE(fixtures::runAsOtherUser(choice), 20);
}
#endif

// Paths are compared as raw bytes. The Latin-1 byte 0xE0 in the folder name must survive the round
// trip through fileNameFromBytes and fileNameBytes.
void TestProgramFolder::dataFilesLieInFiles_data() {
    QTest::addColumn<QByteArray>("programFolder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("installed") << QByteArray("/opt/stellaro") << "splash.png"
                               << QByteArray("/opt/stellaro/Files/splash.png");
    // A folder named in Latin-1 on an old stick keeps its bytes.
    QTest::newRow("latin-1") << QByteArray("/media/Citt\xE0") << "D1.dat"
                             << QByteArray("/media/Citt\xE0/Files/D1.dat");
    QTest::newRow("spaces") << QByteArray("C:/Program Files/Stellaro") << "Click1.wav"
                            << QByteArray("C:/Program Files/Stellaro/Files/Click1.wav");
}

void TestProgramFolder::dataFilesLieInFiles() {
    QFETCH(QByteArray, programFolder);
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    // Each expected value is built from programFolder alone plus "/Files".
    const ProgramFolders folders(ProgramLayout{basic::fileNameFromBytes(programFolder), false},
                                 "/nowhere");
    QCOMPARE(basic::fileNameBytes(folders.dataFile(name)), expected);
    QCOMPARE(basic::fileNameBytes(folders.dataFolder()), programFolder + "/Files");
}

QTEST_MAIN(TestProgramFolder)
#include "test_programfolder.moc"
