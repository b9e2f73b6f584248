// SPDX-License-Identifier: GPL-3.0-or-later
// The guarded read of the files the program relies on: ordinary files of bounded size
// only, links refused where asked, pipes and devices refused without waiting.
#include <sys/stat.h>

#include <QtTest>

#include "base/boundedread.h"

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
    const QString link = dir.filePath("link.dat");
    QVERIFY(QFile::link(path, link));
    QCOMPARE(basic::readSmallFile(link).value_or(""), QByteArray("contents"));
    QVERIFY(!basic::readSmallFile(link, basic::kMaxDataFileSize, basic::Links::Refuse));
    QVERIFY(!basic::readFileStart(link, basic::kMaxDataFileSize, basic::Links::Refuse));
    QCOMPARE(basic::readSmallFile(path, 100, basic::Links::Refuse).value_or(""),
             QByteArray("contents"));
    // A pipe is refused at once: no writer ever comes, and a read must not wait for one.
    const QString pipe = dir.filePath("pipe.dat");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(!basic::readSmallFile(pipe));
    QVERIFY(!basic::readFileStart(pipe));
}

QTEST_GUILESS_MAIN(TestBoundedRead)
#include "test_boundedread.moc"
