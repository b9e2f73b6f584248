// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record file: its three lines read and written, in one place or several, and the
// files it must leave alone.
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

#include <QtTest>
#include <csignal>

#include "quiz/recordfile.h"
#include "quiz/rules.h"
#include "support/fixtures.h"

// Each slot fixes one rule of readRecordFile, readRecordFiles or writeRecordFile. The rules cover
// the three lines of caption, tag and set; what a missing, odd or linked file yields; and which
// files a write may replace or remove.
class TestRecordFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void nothingToRead_data();
    void nothingToRead();
    void writeReadsBackByteForByte_data();
    void writeReadsBackByteForByte();
    void longNameStoredWithSixteen();
    void writeFails_data();
    void writeFails();
#ifdef Q_OS_UNIX
    void failedWriteMidwayKeepsOldBytes();
    void readOnlyFolderRefusesWrite();
    void unreadableFileReadsNothing();
#endif
    void linkIsNeverFollowed_data();
    void linkIsNeverFollowed();
    void hugeFileKeepsItsRecord();
#ifdef Q_OS_UNIX
    void newFileKeepsTheUsualPermissions();
#endif
    void bothCopiesRead_data();
    void bothCopiesRead();
#ifdef Q_OS_WIN
    void staleTemporaryFilesRemovedOnWindows();
#endif
#ifdef Q_OS_UNIX
    void anotherUsersRecordIsLeftAlone_data();
    void anotherUsersRecordIsLeftAlone();
    void staleTemporaryFilesRemoved_data();
    void staleTemporaryFilesRemoved();
#endif
};

void TestRecordFile::read_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("caption");  // "<none>" when not read
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("set");  // -1 when not read
    QTest::addColumn<QString>("scoreText");
    // A fresh record: the tag line is empty and the set has blanks around it, so the set parse
    // must trim.
    QTest::addRow("freshly created") << QByteArray("Record: 0\r\n\r\n 1 \r\n") << "Record: 0"
                                     << "" << 1 << "";
    // After a record, the tag holds the score, and scoreText equals the tag.
    QTest::addRow("after a record")
        << QByteArray("Record: 700 Giovanni\r\n700\r\n 3 \r\n") << "Record: 700 Giovanni"
        << "700" << 3 << "700";
    QTest::addRow("caption with commas and quotes")
        << QByteArray("Record: 700 Rossi, \"Gio\"\r\n700\r\n 2 \r\n")
        << "Record: 700 Rossi, \"Gio\""
        << "700" << 2 << "700";
    // With only a caption line, tag and set stay unset and scoreText falls back to the caption.
    // With a tag line present, as in the next row, scoreText is the tag.
    QTest::addRow("one line") << QByteArray("Record: 900 Anna\r\n") << "Record: 900 Anna"
                              << "<none>" << -1 << "Record: 900 Anna";
    QTest::addRow("two lines") << QByteArray("Record: 900 Anna\r\n900\r\n") << "Record: 900 Anna"
                               << "900" << -1 << "900";
    // An empty file sets nothing, and scoreText is an empty string.
    QTest::addRow("empty file") << QByteArray() << "<none>"
                                << "<none>" << -1 << "";
    // Quotes around the tag are stripped, while quotes inside a caption are kept, as the row
    // before shows.
    QTest::addRow("quoted tag") << QByteArray("R\r\n\"800\"\r\n 4 \r\n") << "R"
                                << "800" << 4 << "800";
    // A set line that is not a number leaves only the set unset; the caption and tag read before
    // it remain.
    QTest::addRow("bad set number") << QByteArray("R\r\n700\r\ndue\r\n") << "R"
                                    << "700" << -1 << "700";
    // A lone CR and a lone LF each end a line, and a last line without any ending still counts.
    QTest::addRow("lone cr and lf") << QByteArray("R\r700\n 2 ") << "R"
                                    << "700" << 2 << "700";
}

void TestRecordFile::read() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, caption);
    QFETCH(QString, tag);
    QFETCH(int, set);
    QFETCH(QString, scoreText);
    fixtures::ProgramFolder folder;
    folder.write("Record.dat", bytes);
    const RecordContents r = readRecordFile(folder.file("Record.dat"));
    QCOMPARE(r.caption.value_or("<none>"), caption);
    QCOMPARE(r.tag.value_or("<none>"), tag);
    // An unset optional is compared as the sentinel written in the data rows.
    QCOMPARE(int(r.set.value_or(-1)), set);
    QCOMPARE(r.scoreText, scoreText);
}

void TestRecordFile::nothingToRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("missing") << "missing";
    QTest::addRow("a folder named Record.dat") << "folder";
    QTest::addRow("dangling link") << "dangling";
#ifdef Q_OS_WIN
    // The lookup that tells whether there is a record file finds ordinary files only.
    QTest::addRow("marked hidden") << "hidden";
    QTest::addRow("marked system") << "system";
#endif
}

#ifdef Q_OS_WIN
namespace {
// ORs the attribute into the file's current ones, so marking a file hidden or system keeps its
// other attributes.
void markFile(const QString& path, DWORD attribute) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    SetFileAttributesW(name.c_str(), GetFileAttributesW(name.c_str()) | attribute);
}
}  // namespace
#endif

void TestRecordFile::nothingToRead() {
    QFETCH(QString, kind);
    fixtures::ProgramFolder folder;
    const QString path = folder.file("Record.dat");
    // Record.dat is created as a directory at the full path.
    if (kind == "folder") QVERIFY(QDir().mkpath(path));
    // A link pointing at a file that is never created, placed where Record.dat would be.
    if (kind == "dangling" && !fixtures::makeLink(folder.file("gone.dat"), path))
        QSKIP("this system makes no symbolic links (Wine)");
#ifdef Q_OS_WIN
    if (kind == "hidden" || kind == "system") {
        folder.write("Record.dat", "Record: 700 Giovanni\r\n700\r\n 3 \r\n");
        markFile(path, kind == "hidden" ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_SYSTEM);
    }
#endif
    const RecordContents r = readRecordFile(path);
    // Every field is unset and scoreText is empty. recordLabelVisible rejects an empty score, so
    // no label is shown.
    QVERIFY(!r.caption && !r.tag && !r.set);
    QCOMPARE(r.scoreText, QString());
    QVERIFY(!recordLabelVisible(r.scoreText));
}

void TestRecordFile::writeReadsBackByteForByte_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("set");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("fresh") << "Record: 0"
                           << "" << 1 << QByteArray("Record: 0\r\n\r\n 1 \r\n");
    QTest::addRow("record") << "Record: 700 Giovanni"
                            << "700" << 3 << QByteArray("Record: 700 Giovanni\r\n700\r\n 3 \r\n");
    QTest::addRow("commas and quotes")
        << "Record: 700 Rossi, \"Gio\", e \"Lu\""
        << "700" << 4 << QByteArray("Record: 700 Rossi, \"Gio\", e \"Lu\"\r\n700\r\n 4 \r\n");
    // Each accented or other non-ASCII character is written as a single byte, as the expected
    // bytes show.
    QTest::addRow("accents") << QString::fromUtf8("Record: 1000 Niccolò €") << "1000" << 2
                             << QByteArray("Record: 1000 Niccol\xF2 \x80\r\n1000\r\n 2 \r\n");
    // A negative set is written without the leading blank, so that blank stands where the sign
    // goes: " 1 " for 1, "-5 " for -5.
    QTest::addRow("negative set") << "R"
                                  << "5" << -5 << QByteArray("R\r\n5\r\n-5 \r\n");
}

void TestRecordFile::writeReadsBackByteForByte() {
    QFETCH(QString, caption);
    QFETCH(QString, tag);
    QFETCH(int, set);
    QFETCH(QByteArray, bytes);
    fixtures::ProgramFolder folder;
    const QString path = folder.file("Record.dat");
    // This old file is longer than any row's bytes, so the check after the write proves no old
    // tail survives.
    folder.write("Record.dat", "an older and much longer record file\r\n\r\n\r\n\r\n");
    QVERIFY(writeRecordFile(path, caption, tag, qint16(set)));
    QCOMPARE(folder.read("Record.dat"), bytes);

    const RecordContents r = readRecordFile(path);
    QCOMPARE(r.caption.value_or("<none>"), caption);
    QCOMPARE(r.tag.value_or("<none>"), tag);
    QCOMPARE(int(r.set.value_or(-1)), set);
    // What was read, written again, gives the same bytes.
    QVERIFY(writeRecordFile(path, *r.caption, *r.tag, *r.set));
    QCOMPARE(folder.read("Record.dat"), bytes);
    // Hidden entries are listed too, so a leftover dot-named temporary file would show up beside
    // Record.dat.
    QCOMPARE(QDir(folder.path() + "/Files").entryList(QDir::Files | QDir::Hidden),
             QStringList{"Record.dat"});
}

void TestRecordFile::longNameStoredWithSixteen() {
    fixtures::ProgramFolder folder;
    const QString path = folder.file("Record.dat");
    // newRecordCaption keeps sixteen characters of the name: "Bartolomeo Zebedeo" (18 characters)
    // becomes "Bartolomeo Zebed".
    const QString caption = ::newRecordCaption(700, "Bartolomeo Zebedeo");  // 18 characters
    QCOMPARE(caption, QString("Record: 700 Bartolomeo Zebed"));
    // "GiovanniBattista1234" (20 characters) cut to sixteen gives "GiovanniBattista". The writer
    // stores the caption as given, and the reader returns it unchanged.
    QVERIFY(writeRecordFile(path, ::newRecordCaption(700, "GiovanniBattista1234"), "700", 2));
    QCOMPARE(folder.read("Record.dat"),
             QByteArray("Record: 700 GiovanniBattista\r\n700\r\n 2 \r\n"));
    QCOMPARE(readRecordFile(path).caption.value_or(""), QString("Record: 700 GiovanniBattista"));
}

void TestRecordFile::writeFails_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("missing folder") << "missing folder";
    QTest::addRow("a folder named Record.dat") << "folder";
    QTest::addRow("a file where the folder should be") << "file as folder";
    QTest::addRow("read-only file") << "read-only";
#ifdef Q_OS_WIN
    // A record the game does not read is not replaced with one it never saw.
    QTest::addRow("hidden file") << "hidden";
    QTest::addRow("system file") << "system";
#endif
}

void TestRecordFile::writeFails() {
    QFETCH(QString, kind);
    fixtures::ProgramFolder folder;
    const QByteArray old = "Record: 700 Giovanni\r\n700\r\n 3 \r\n";
    QString path = folder.file("Record.dat");
    // The parent folder does not exist, and the write must not create it, as checked after the
    // call.
    if (kind == "missing folder") path = folder.path() + "/Nothing/Record.dat";
    if (kind == "folder") QVERIFY(QDir().mkpath(path));
    if (kind == "file as folder") {
        // A plain file named Sub in Files, so Sub/Record.dat has a file where its folder should
        // be.
        folder.write("Sub", "a file");
        path = folder.file("Sub/Record.dat");
    }
    if (kind == "read-only") {
        folder.write("Record.dat", old);
        // Only read bits are left. The folder stays writable, yet the write must fail and keep the
        // old bytes.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
#ifdef Q_OS_WIN
    if (kind == "hidden" || kind == "system") {
        folder.write("Record.dat", old);
        markFile(path, kind == "hidden" ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_SYSTEM);
    }
#endif
    // In these rows an old record exists and must come through the failed write unchanged.
    const bool keepsOld = kind == "read-only" || kind == "hidden" || kind == "system";

    // Every row must make the write report failure.
    QVERIFY(!writeRecordFile(path, "Record: 900 Anna", "900", 4));

    if (keepsOld) QCOMPARE(folder.read("Record.dat"), old);
    if (kind == "folder") QVERIFY(QFileInfo(path).isDir());
    if (kind == "missing folder") QVERIFY(!QFileInfo::exists(folder.path() + "/Nothing"));
    // No temporary file is left behind.
    QCOMPARE(
        QDir(folder.path() + "/Files").entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
        keepsOld || kind == "file as folder" ? 1 : 0);
}

#ifdef Q_OS_UNIX
void TestRecordFile::failedWriteMidwayKeepsOldBytes() {
    // A full disk while saving: the file size limit makes the write fail part way,
    // also for root. The old record must survive whole.
    fixtures::ProgramFolder folder;
    const QString path = folder.file("Record.dat");
    const QByteArray old = "Record: 700 Giovanni\r\n700\r\n 3 \r\n";
    folder.write("Record.dat", old);

    // The current file size limits are saved so they can be put back after the write.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    // A soft limit of 64 bytes sits below the 200-character caption, so the write fails part way
    // through.
    small.rlim_cur = 64;
    // SIGXFSZ is ignored so that going over the limit makes the write return an error instead of
    // ending the test process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const bool written = writeRecordFile(path, "Record: 900 " + QString(200, 'x'), "900", 4);
    // The limit and the handler are restored before any check, because a failing QVERIFY returns
    // from the function at once.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QCOMPARE(folder.read("Record.dat"), old);
    // The partly written temporary file is gone too.
    QCOMPARE(QDir(folder.path() + "/Files").entryList(QDir::Files | QDir::Hidden),
             QStringList{"Record.dat"});
}
#endif

#ifdef Q_OS_UNIX
void TestRecordFile::readOnlyFolderRefusesWrite() {
    if (geteuid() == 0) QSKIP("root may write into a read-only folder");
    fixtures::ProgramFolder folder;
    const QString files = folder.path() + "/Files";
    const QByteArray old = "Record: 700 Giovanni\r\n700\r\n 3 \r\n";
    folder.write("Record.dat", old);
    // Read and search only: nothing new can be created in the folder, so no replacement file can
    // be made there.
    QVERIFY(QFile::setPermissions(files, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool written = writeRecordFile(folder.file("Record.dat"), "Record: 900 A", "900", 4);
    // Write permission is given back before the checks, which return early on failure.
    QFile::setPermissions(files,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(folder.read("Record.dat"), old);
}
#endif

#ifdef Q_OS_UNIX
void TestRecordFile::unreadableFileReadsNothing() {
    if (geteuid() == 0) QSKIP("root may read a file without read permission");
    fixtures::ProgramFolder folder;
    folder.write("Record.dat", "Record: 700 Giovanni\r\n700\r\n 3 \r\n");
    // No permission bits at all: the file exists but cannot be opened for reading.
    QVERIFY(QFile::setPermissions(folder.file("Record.dat"), QFileDevice::Permissions()));
    const RecordContents r = readRecordFile(folder.file("Record.dat"));
    QVERIFY(!r.caption && !r.tag && !r.set);
}
#endif

void TestRecordFile::linkIsNeverFollowed_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::addRow("link to a file of the player's") << true;
    QTest::addRow("link to where a new file would be made") << false;
}

void TestRecordFile::linkIsNeverFollowed() {
    // Whoever may write the Files folder must not make the game read another file in
    // the record's place, write through to it, or create a file elsewhere.
    QFETCH(bool, targetExists);
    fixtures::ProgramFolder folder;
    QTemporaryDir elsewhere;
    // A dot-file in another folder. Its content must not be read as the record, and it must be
    // neither written nor created.
    const QString target = elsewhere.filePath(".profile");
    // The content is shaped like a record, so a read that followed the link would yield a full
    // caption, tag and set.
    const QByteArray secret = "Record: 1000 private line\r\n1000\r\n 3 \r\n";
    if (targetExists) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(secret);
    }
    const QString path = folder.file("Record.dat");
    if (!fixtures::makeLink(target, path)) QSKIP("this system makes no symbolic links (Wine)");

    const RecordContents r = readRecordFile(path);
    // Nothing is read through the link, even though the target would parse.
    QVERIFY(!r.caption && !r.tag && !r.set);

    // The write succeeds by putting a regular file in place of the link itself.
    QVERIFY(writeRecordFile(path, "Record: 700 Anna", "700", 2));
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(folder.read("Record.dat"), QByteArray("Record: 700 Anna\r\n700\r\n 2 \r\n"));
    if (targetExists) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), secret);
    } else {
        QVERIFY(!QFileInfo::exists(target));
    }
    // Apart from a target that already existed, nothing appears in the other folder.
    QCOMPARE(QDir(elsewhere.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 .size(),
             targetExists ? 1 : 0);
}

void TestRecordFile::hugeFileKeepsItsRecord() {
    // Only the first lines count: what follows them, however large, does not cost the record.
    fixtures::ProgramFolder folder;
    // Appends 3 << 20 = 3145728 blanks after the three lines. The reader takes only the first
    // lines, so the file's size does not make it give up.
    folder.write("Record.dat", "Record: 700 X\r\n700\r\n 2 \r\n" + QByteArray(3 << 20, ' '));
    const RecordContents r = readRecordFile(folder.file("Record.dat"));
    QCOMPARE(r.caption.value_or("<none>"), QString("Record: 700 X"));
    QCOMPARE(r.tag.value_or("<none>"), QString("700"));
    QCOMPARE(int(r.set.value_or(-1)), 2);
    // scoreText is "700" here, which recordLabelVisible accepts.
    QVERIFY(recordLabelVisible(r.scoreText));
}

#ifdef Q_OS_UNIX
void TestRecordFile::newFileKeepsTheUsualPermissions() {
    // A new record file is made as any file of the user's (the umask decides); a
    // replaced one keeps the permissions it had.
    fixtures::ProgramFolder folder;
    const QString path = folder.file("Record.dat");
    // With umask 022, a newly made file gets read and write for its owner and read for group and
    // others.
    const mode_t saved = ::umask(022);
    QVERIFY(writeRecordFile(path, "Record: 0", "", 1));
    ::umask(saved);
    // The mask 0x7077 keeps the owner, group and other bits of QFileDevice::Permissions. It drops
    // the 0x0700 bits, which describe the current user.
    QCOMPARE(QFileInfo(path).permissions() & 0x7077 /* owner, group, others */,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                 QFileDevice::ReadOther);
    // The file is narrowed to owner-only. Replacing it must carry these bits over rather than take
    // the umask's.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(writeRecordFile(path, "Record: 0", "", 2));
    QCOMPARE(QFileInfo(path).permissions() & 0x7077,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
#endif

void TestRecordFile::bothCopiesRead_data() {
    // The record beside the program and the user's own copy; a missing one is empty.
    QTest::addColumn<QByteArray>("beside");
    QTest::addColumn<QByteArray>("own");
    QTest::addColumn<bool>("ownLater");  // the user's copy was written after the other
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("set");
    // Two records that differ in score, name and set, so each row shows where each field comes
    // from.
    const QByteArray anna700 = "Record: 700 Anna\r\n700\r\n 1 \r\n";
    const QByteArray bruno900 = "Record: 900 Bruno\r\n900\r\n 3 \r\n";
    QTest::addRow("beside alone") << anna700 << QByteArray() << false << "Record: 700 Anna"
                                  << "700" << 1;
    QTest::addRow("own alone") << QByteArray() << bruno900 << true << "Record: 900 Bruno"
                               << "900" << 3;
    QTest::addRow("own better and later") << anna700 << bruno900 << true << "Record: 900 Bruno"
                                          << "900" << 3;
    // The own copy is later but lower. Caption and tag come from the higher record beside the
    // program; the set, 1, comes from the copy written later.
    QTest::addRow("beside better, own later") << bruno900 << anna700 << true << "Record: 900 Bruno"
                                              << "900" << 1;
    // Beside is both higher and later, so all three fields come from it, including set 3.
    QTest::addRow("beside better and later") << bruno900 << anna700 << false << "Record: 900 Bruno"
                                             << "900" << 3;
    // Equal scores: caption and tag come from the copy beside the program, and the set, 4, from
    // the own copy written later.
    QTest::addRow("equal records: the one beside")
        << anna700 << QByteArray("Record: 700 Carla\r\n700\r\n 4 \r\n") << true
        << "Record: 700 Anna"
        << "700" << 4;
    // An own copy with only a caption line has no tag and no set. It is passed over entirely, even
    // its later set, and the higher score in its caption does not count.
    QTest::addRow("own of one line")
        << anna700 << QByteArray("Record: 900 Bruno\r\n") << true << "Record: 700 Anna"
        << "700" << 1;
    // An own copy with no bytes is passed over in the same way.
    QTest::addRow("own empty") << anna700 << QByteArray("") << true << "Record: 700 Anna"
                               << "700" << 1;
}

void TestRecordFile::bothCopiesRead() {
    // A record kept in the user's copy while the one beside the program could not be
    // written is not forgotten: the better record counts, with the set played last.
    QFETCH(QByteArray, beside);
    QFETCH(QByteArray, own);
    QFETCH(bool, ownLater);
    QFETCH(QString, caption);
    QFETCH(QString, tag);
    QFETCH(int, set);
    fixtures::ProgramFolder folder;
    QTemporaryDir user;
    const QString besidePath = folder.file("Record.dat");
    const QString ownPath = user.filePath("Record.dat");
    // Both times lie an hour back and a minute apart, so the order of the two copies is set
    // explicitly and does not depend on when the writes happen.
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QDateTime later = earlier.addSecs(60);
    auto put = [](const QString& path, const QByteArray& bytes, const QDateTime& when) {
        // A null array means that copy's file is never created.
        if (bytes.isNull()) return;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        QVERIFY(f.flush());  // a later flush would set the time again
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    put(besidePath, beside, ownLater ? earlier : later);
    put(ownPath, own, ownLater ? later : earlier);

    // The copy beside the program is passed first and the own copy second. On equal scores the
    // first copy gives caption and tag, as the equal-records row shows.
    const RecordContents r = readRecordFiles({besidePath, ownPath});
    QCOMPARE(r.caption.value_or("<none>"), caption);
    QCOMPARE(r.tag.value_or("<none>"), tag);
    QCOMPARE(int(r.set.value_or(-1)), set);
    // In every row, scoreText follows the chosen tag.
    QCOMPARE(r.scoreText, tag);
}

#ifdef Q_OS_UNIX
void TestRecordFile::anotherUsersRecordIsLeftAlone_data() {
    QTest::addColumn<uint>("owner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("replaced");
    // Owner 0 is root, a user other than the one the write runs as. The file's group is set to
    // kOtherUser below, so mode 0664 lets that user's group write it.
    QTest::addRow("another user's record") << 0u << 0644 << false;
    QTest::addRow("another user's record the player's group may write") << 0u << 0664 << true;
    QTest::addRow("the player's own record") << uint(fixtures::kOtherUser) << 0644 << true;
}
#endif

#ifdef Q_OS_UNIX
void TestRecordFile::anotherUsersRecordIsLeftAlone() {
    // A shared copy in a folder the player may write: another user's record file, which
    // the player may not write, stays as it is, the same user's and owner's.
    if (geteuid() != 0) QSKIP("only root can give the record to another user");
    QFETCH(uint, owner);
    QFETCH(int, mode);
    QFETCH(bool, replaced);
    fixtures::ProgramFolder folder;
    // Files is given to kOtherUser, who may therefore create entries there. The outcome then
    // depends only on the record's own owner and mode.
    fixtures::openToOthers(folder.path());
    const QString files = folder.path() + "/Files";
    QCOMPARE(::chown(QFile::encodeName(files).constData(), fixtures::kOtherUser, 0), 0);
    const QByteArray old = "Record: 1000 Anna\r\n1000\r\n 3 \r\n";
    folder.write("Record.dat", old);
    const QByteArray record = QFile::encodeName(folder.file("Record.dat"));
    QCOMPARE(::chown(record.constData(), owner, fixtures::kOtherUser), 0);
    QCOMPARE(::chmod(record.constData(), mode_t(mode)), 0);

    // writeRecordFile runs as kOtherUser, and its bool comes back as 1 or 0.
    const int written = fixtures::runAsOtherUser(
        [&] { return writeRecordFile(folder.file("Record.dat"), "Record: 500 Bruno", "500", 4); });
    QCOMPARE(written, replaced ? 1 : 0);
    struct stat st {};
    QCOMPARE(::stat(record.constData(), &st), 0);
    if (!replaced) {
        QCOMPARE(folder.read("Record.dat"), old);
        // The file left alone keeps its original owner.
        QCOMPARE(uint(st.st_uid), owner);
    } else {
        QCOMPARE(folder.read("Record.dat"), QByteArray("Record: 500 Bruno\r\n500\r\n 4 \r\n"));
    }
    // In either case, no temporary file is left next to the record.
    QCOMPARE(QDir(files).entryList(QDir::Files | QDir::Hidden), QStringList{"Record.dat"});
}
#endif

#ifdef Q_OS_UNIX
void TestRecordFile::staleTemporaryFilesRemoved_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");  // file, link, folder, another user's
    QTest::addColumn<bool>("old");      // last written two minutes ago
    QTest::addColumn<bool>("removed");
    // A leftover is removed only if all of these hold: it is hidden, it is named ".Record.dat."
    // plus exactly six ASCII letters or digits, it is a regular file of the writer's own, and it
    // has been untouched for two minutes. Five or seven characters, no leading dot, "-" or "_", an
    // accented letter, a link, a folder or another owner's file each keep it.
    QTest::addRow("left by a killed save") << ".Record.dat.a1B2c3"
                                           << "file" << true << true;
    // The same name, but just written: it may belong to a save still running, so it stays.
    QTest::addRow("of a save going on") << ".Record.dat.a1B2c3"
                                        << "file" << false << false;
    QTest::addRow("five letters") << ".Record.dat.a1B2c"
                                  << "file" << true << false;
    QTest::addRow("seven letters") << ".Record.dat.a1B2c3d"
                                   << "file" << true << false;
    QTest::addRow("not hidden") << "Record.dat.a1B2c3"
                                << "file" << true << false;
    QTest::addRow("not letters or digits") << ".Record.dat.a1-2_3"
                                           << "file" << true << false;
    QTest::addRow("not ASCII letters")
        << QString::fromUtf8(".Record.dat.a1B2cà") << "file" << true << false;
    QTest::addRow("a link") << ".Record.dat.a1B2c3"
                            << "link" << true << false;
    QTest::addRow("a folder") << ".Record.dat.a1B2c3"
                              << "folder" << true << false;
    QTest::addRow("another user's") << ".Record.dat.a1B2c3"
                                    << "another user's" << true << false;
}
#endif

#ifdef Q_OS_UNIX
void TestRecordFile::staleTemporaryFilesRemoved() {
    // A save killed part way leaves its temporary file beside the record; the next save
    // removes such files of its own, and nothing else.
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, old);
    QFETCH(bool, removed);
    if (kind == "another user's" && geteuid() != 0)
        QSKIP("only root can give a file to another user");
    fixtures::ProgramFolder folder;
    QTemporaryDir elsewhere;
    // A file outside Files that the link row points to. It must stay as it is whichever row runs.
    const QString target = elsewhere.filePath("photo.jpg");
    const QByteArray photo = "a photo of the player's";
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(photo);
    }
    const QString left = folder.file(name);
    const QByteArray leftName = QFile::encodeName(left);
    if (kind == "link") QVERIFY(QFile::link(target, left));
    if (kind == "folder") QVERIFY(QDir().mkpath(left));
    // Contents of a cut-short record, as a save killed part way would leave it.
    if (kind == "file" || kind == "another user's") folder.write(name, "Record: 700 A\r\n7");
    if (kind == "another user's")
        QCOMPARE(::chown(leftName.constData(), fixtures::kOtherUser, 0), 0);
    // Access and modification times are both set two minutes back. AT_SYMLINK_NOFOLLOW ages the
    // link itself, not photo.jpg.
    const timespec twoMinutesAgo{::time(nullptr) - 120, 0};
    const timespec times[2] = {twoMinutesAgo, twoMinutesAgo};
    if (old) QCOMPARE(::utimensat(AT_FDCWD, leftName.constData(), times, AT_SYMLINK_NOFOLLOW), 0);

    QVERIFY(writeRecordFile(folder.file("Record.dat"), "Record: 900 Anna", "900", 2));
    QCOMPARE(folder.read("Record.dat"), QByteArray("Record: 900 Anna\r\n900\r\n 2 \r\n"));
    struct stat st {};
    // lstat is used so that a removed link counts as gone even though its target still exists.
    QCOMPARE(::lstat(leftName.constData(), &st) != 0, removed);
    // Files must hold exactly Record.dat, plus the leftover when it was kept, both sides sorted by
    // name.
    QStringList expected{"Record.dat"};
    if (!removed) expected << name;
    expected.sort();
    QCOMPARE(QDir(folder.path() + "/Files")
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             expected);
    // The file the link pointed to is unchanged in every row.
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), photo);
}
#endif

#ifdef Q_OS_WIN
void TestRecordFile::staleTemporaryFilesRemovedOnWindows() {
    // A save killed part way leaves its temporary file beside the record; the next save
    // removes those of the exact pattern untouched for a minute, and nothing else.
    fixtures::ProgramFolder folder;
    // Two minutes back, beyond the minute the cleanup waits.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-120);
    // Writes a small record-shaped file and, when aged, moves its modification time back.
    const auto make = [&](const QString& name, bool aged) {
        folder.write(name, "Record: 1\r\n");
        if (aged) {
            QFile f(folder.file(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    make(".Record.dat.a1B2c3", true);   // stale: removed
    make(".Record.dat.d4E5f6", false);  // another save's, still running
    make(".Record.dat.ab", true);       // not the pattern
    make(".Record.dat.abc1234", true);  // not the pattern
    make("Record.dat.x1y2z3", true);    // not the pattern
    // A folder with a name of the pattern is not removed.
    QVERIFY(QDir().mkpath(folder.file(".Record.dat.g7h8i9")));
    QVERIFY(writeRecordFile(folder.file("Record.dat"), "Record: 0", "", 1));
    QDir files(folder.path() + "/Files");
    // Only the aged .Record.dat.a1B2c3 is gone; the running save's file, the other names and the
    // folder all remain.
    QCOMPARE(files.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({".Record.dat.ab", ".Record.dat.abc1234", ".Record.dat.d4E5f6",
                          ".Record.dat.g7h8i9", "Record.dat", "Record.dat.x1y2z3"}));
}
#endif

QTEST_GUILESS_MAIN(TestRecordFile)
#include "test_recordfile.moc"
