// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The guarded read of the files the program relies on: ordinary files of bounded size
// only, links refused where asked, pipes and devices refused without waiting.
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

#include <QtTest>

#include "base/boundedread.h"
#include "support/fixtures.h"

class TestBoundedRead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void smallFileGuard();
    void guardedReadOfLinksAndPipes();
};

void TestBoundedRead::smallFileGuard() {
    QTemporaryDir dir;
    const QString path = dir.filePath("data.dat");
    auto writeSize = [&](qint64 size) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(f.resize(size));
    };
    QVERIFY(!basic::readSmallFile(dir.filePath("missing.dat")));
    QVERIFY(!basic::readSmallFile(dir.path()));
    writeSize(100);
    QCOMPARE(basic::readSmallFile(path, 100).value_or("").size(), 100);
    writeSize(101);
    QVERIFY(!basic::readSmallFile(path, 100));
    // A device that claims no size but never ends must not be read whole.
    if (QFile::exists("/dev/zero")) QVERIFY(!basic::readSmallFile("/dev/zero", 100));
    // A large file read for its start gives exactly its first bytes.
    QCOMPARE(basic::readFileStart(path, 40).value_or("").size(), 40);
    QVERIFY(!basic::readFileStart(dir.path(), 40));
}

void TestBoundedRead::guardedReadOfLinksAndPipes() {
    QTemporaryDir dir;
    const QString path = dir.filePath("data.dat");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("contents");
    f.close();
    QCOMPARE(basic::readSmallFile(path, 100, basic::Links::Refuse).value_or(""),
             QByteArray("contents"));
#ifdef Q_OS_UNIX
    // A pipe is refused at once: no writer ever comes, and a read must not wait for one.
    const QString pipe = dir.filePath("pipe.dat");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(!basic::readSmallFile(pipe));
    QVERIFY(!basic::readFileStart(pipe));
#elif defined(Q_OS_WIN)
    // Devices by their reserved names, anywhere in a folder and with an extension too,
    // and a named pipe with nobody writing into it: refused, never waited on.
    const HANDLE server = CreateNamedPipeW(L"\\\\.\\pipe\\stellaro-boundedread", PIPE_ACCESS_DUPLEX,
                                           0, 1, 512, 512, 0, nullptr);
    QVERIFY(server != INVALID_HANDLE_VALUE);
    for (const QString& name : {dir.filePath("NUL"), dir.filePath("nul.dat"), dir.filePath("COM1"),
                                QStringLiteral("//./pipe/stellaro-boundedread")}) {
        QVERIFY2(!basic::readSmallFile(name), qPrintable(name));
        QVERIFY2(!basic::readFileStart(name), qPrintable(name));
    }
    CloseHandle(server);
#endif
    const QString link = dir.filePath("link.dat");
    if (!fixtures::makeLink(path, link)) QSKIP("this system makes no symbolic links (Wine)");
    QCOMPARE(basic::readSmallFile(link).value_or(""), QByteArray("contents"));
    QVERIFY(!basic::readSmallFile(link, basic::kMaxDataFileSize, basic::Links::Refuse));
    QVERIFY(!basic::readFileStart(link, basic::kMaxDataFileSize, basic::Links::Refuse));
}

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "test_boundedread.moc"
