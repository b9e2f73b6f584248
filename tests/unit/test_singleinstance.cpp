// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lock against a second instance lives only in a folder of the user's own: another
// user can neither plant a lock that keeps the player out nor turn the check off, and
// when no such folder exists the check is skipped knowingly.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLockFile>
#include <QtTest>

#include "platform/singleinstance.h"

namespace {
bool runningAsRoot() { return ::geteuid() == 0; }

// Sets environment variables for one test case and puts them back after it.
class Environment {
public:
    void set(const char* name, const QByteArray& value) {
        if (!saved_.contains(name))
            saved_.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment() {
        for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }

private:
    QHash<QByteArray, QByteArray> saved_;
};
}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lockOnlyInAPrivateFolder_data();
    void lockOnlyInAPrivateFolder();
    void noPrivateFolderSkipsTheCheck();
    void staleLocksAreTakenOver_data();
    void staleLocksAreTakenOver();
    void liveLockHoldsWhateverItsAge();
};

void TestSingleInstance::lockOnlyInAPrivateFolder_data() {
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("runtimeUsed");
    QTest::addRow("private runtime folder") << "private" << true;
    QTest::addRow("runtime folder others may write") << "shared" << false;
    QTest::addRow("runtime folder of another user") << "foreign" << false;
    QTest::addRow("read-only runtime folder") << "read-only" << false;
    QTest::addRow("runtime folder missing") << "unset" << false;
    QTest::addRow("runtime folder a link to a private one") << "link" << false;
}

void TestSingleInstance::lockOnlyInAPrivateFolder() {
    QFETCH(QString, runtime);
    QFETCH(bool, runtimeUsed);
    if (runtime == "foreign" && !runningAsRoot())
        QSKIP("only root can give a folder to another user");
    if (runtime == "read-only" && runningAsRoot()) QSKIP("root writes into a read-only folder");

    QTemporaryDir root;
    QDir r(root.path());
    Environment env;
    // A lock planted in the shared temporary folder by someone else, held by a live process.
    QVERIFY(r.mkpath("tmp"));
    QVERIFY(QFile::setPermissions(r.filePath("tmp"), QFileDevice::Permissions(0x7777)));
    env.set("TMPDIR", r.filePath("tmp").toLocal8Bit());
    QLockFile planted(r.filePath("tmp/stellaro.lock"));
    QVERIFY(planted.tryLock(0));
    // The runtime folder Qt would fall back to, taken by someone else first.
    const passwd* pw = ::getpwuid(::geteuid());
    QVERIFY(pw);
    const QString qtFallback = r.filePath(QString("tmp/runtime-") + pw->pw_name);
    QVERIFY(QDir().mkpath(qtFallback));
    if (runningAsRoot())
        QCOMPARE(::chown(QFile::encodeName(qtFallback).constData(), 65534, 65534), 0);

    QVERIFY(r.mkpath("home"));
    env.set("HOME", r.filePath("home").toLocal8Bit());
    env.set("XDG_DATA_HOME", QByteArray());
    const QString run = r.filePath("run");
    QVERIFY(r.mkpath("run"));
    QVERIFY(QFile::setPermissions(
        run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (runtime == "shared") QVERIFY(QFile::setPermissions(run, QFileDevice::Permissions(0x7777)));
    if (runtime == "foreign")
        QCOMPARE(::chown(QFile::encodeName(run).constData(), 65534, 65534), 0);
    if (runtime == "read-only")
        QVERIFY(QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString runtimeVar = run;
    if (runtime == "link") {
        QVERIFY(QFile::link(run, r.filePath("run-link")));
        runtimeVar = r.filePath("run-link");
    }
    env.set("XDG_RUNTIME_DIR", runtime == "unset" ? QByteArray() : runtimeVar.toLocal8Bit());

    SingleInstance first;
    QVERIFY(!first.otherInstanceRunning());
    QVERIFY(!first.checkSkipped());
    const QString expected = runtimeUsed ? run : r.filePath("home/.local/share/stellaro");
    QCOMPARE(QFileInfo(first.lockPath()).path(), expected);
    SingleInstance second;
    QVERIFY(second.otherInstanceRunning());
    first.release();
    QVERIFY(!second.otherInstanceRunning());

    QFile::setPermissions(run,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestSingleInstance::noPrivateFolderSkipsTheCheck() {
    QTemporaryDir root;
    const QString shared = root.filePath("shared");
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QFile::setPermissions(shared, QFileDevice::Permissions(0x7777)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("check is skipped"));
    SingleInstance instance(QStringList{shared});
    QVERIFY(!instance.otherInstanceRunning());
    QVERIFY(instance.checkSkipped());
    QVERIFY(!QFileInfo::exists(shared + "/stellaro.lock"));
}

namespace {
QByteArray lockOfAnotherMachine() {
    // Process id, program, host, host id, boot id, as the lock records them; the process
    // id is one that runs here, which says nothing about the other machine.
    return QByteArray::number(QCoreApplication::applicationPid()) +
           "\nstellaro\nanother-pc.example\n0123456789abcdef0123456789abcdef\n"
           "fedcba98-7654-3210-fedc-ba9876543210\n";
}

bool setAge(const QString& path, qint64 seconds) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                            QFileDevice::FileModificationTime);
}
}  // namespace

// A lock that nothing holds any more must not keep the player out for ever: one that
// cannot be read is nobody's (once past the moment a lock takes to be written), one of
// another machine sharing the home folder is stale after a day.
void TestSingleInstance::staleLocksAreTakenOver_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<qint64>("ageSeconds");
    QTest::addColumn<bool>("running");
    const qint64 hour = 3600;
    QTest::addRow("empty, left by a power cut") << QByteArray() << hour << false;
    QTest::addRow("NUL bytes, left by a power cut") << QByteArray(64, '\0') << hour << false;
    QTest::addRow("not a lock") << QByteArray("stellaro\n") << hour << false;
    QTest::addRow("empty, being written now") << QByteArray() << qint64(0) << true;
    QTest::addRow("another machine's, two days old")
        << lockOfAnotherMachine() << 48 * hour << false;
    QTest::addRow("another machine's, an hour old") << lockOfAnotherMachine() << hour << true;
}

void TestSingleInstance::staleLocksAreTakenOver() {
    QFETCH(QByteArray, contents);
    QFETCH(qint64, ageSeconds);
    QFETCH(bool, running);
    QTemporaryDir dir;
    const QString path = dir.filePath("stellaro.lock");
    QFile lock(path);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QCOMPARE(lock.write(contents), qint64(contents.size()));
    lock.close();
    QVERIFY(setAge(path, ageSeconds));

    SingleInstance instance(dir.path());
    QCOMPARE(instance.otherInstanceRunning(), running);
    if (!running) {
        // Taken over: the lock is ours now, and a second start is refused.
        QCOMPARE(instance.lockPath(), path);
        QVERIFY(SingleInstance(dir.path()).otherInstanceRunning());
    }
}

void TestSingleInstance::liveLockHoldsWhateverItsAge() {
    // A game left running for days keeps its lock: age makes only another machine's
    // lock stale.
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(!first.otherInstanceRunning());
    QVERIFY(setAge(first.lockPath(), 3 * 24 * 3600));
    QVERIFY(SingleInstance(dir.path()).otherInstanceRunning());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
