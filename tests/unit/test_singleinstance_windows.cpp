// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The check against a second instance on Windows, a named mutex of the user's session:
// a second instance is kept out while the first runs, each data folder has its own, and
// a first instance that is killed leaves nothing that keeps the next one out.
#include <QProcess>
#include <QThread>
#include <QtTest>

#include "platform/singleinstance.h"

namespace {
// Run as a child of the test: holds the lock for the folder until it is killed.
int holdLock(const QString& folder) {
    SingleInstance instance(folder);
    if (instance.otherInstanceRunning()) return 2;
    std::printf("held\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}
}  // namespace

class TestSingleInstanceWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondInstanceIsKeptOut();
    void eachFolderHasItsOwn();
    void killedInstanceLeavesNoLock();
};

void TestSingleInstanceWindows::secondInstanceIsKeptOut() {
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(!first.otherInstanceRunning());
    QVERIFY(!first.checkSkipped());
    SingleInstance second(dir.path());
    QVERIFY(second.otherInstanceRunning());
    QVERIFY(second.otherInstanceRunning());  // asked again, still kept out
    first.release();
    QVERIFY(!second.otherInstanceRunning());
    SingleInstance third(dir.path());
    QVERIFY(third.otherInstanceRunning());
}

void TestSingleInstanceWindows::eachFolderHasItsOwn() {
    QTemporaryDir one, two;
    SingleInstance a(one.path());
    SingleInstance b(two.path());
    QVERIFY(!a.otherInstanceRunning());
    QVERIFY(!b.otherInstanceRunning());
    // The same folder spelt otherwise is the same folder.
    SingleInstance c(one.path().toUpper() + "/");
    QVERIFY(c.otherInstanceRunning());
}

void TestSingleInstanceWindows::killedInstanceLeavesNoLock() {
    QTemporaryDir dir;
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {"--hold-lock", dir.path()});
    QVERIFY(holder.waitForStarted());
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
    SingleInstance second(dir.path());
    QVERIFY(second.otherInstanceRunning());
    holder.kill();  // as a crash would end it
    QVERIFY(holder.waitForFinished(30000));
    QVERIFY(!second.otherInstanceRunning());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]));
    TestSingleInstanceWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_singleinstance_windows.moc"
