// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A record save killed at any moment leaves Record.dat holding the old or the new record, whole.
#include <signal.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
// The two records the writer saves in turn, as the file must hold them.
const QByteArray kEven = "Record: 700 Anna\r\n700\r\n 1 \r\n";
const QByteArray kOdd = "Record: 1000 Bartolomeo Zebed\xE8o\r\n1000\r\n 4 \r\n";
const QByteArray& saved(long n) { return n % 2 == 0 ? kEven : kOdd; }

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot be read>");
}

// The temporary files of saves in the folder.
QStringList temporaryFiles(const QString& folder) {
    return QDir(folder).entryList({".Record.dat.*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// The last "begin N" or "end N" the writer printed.
struct Progress {
    bool inSave = false;
    long n = -1;
};
Progress lastStep(const QByteArray& out) {
    Progress p;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2) continue;
        p.inSave = words[0] == "begin";
        p.n = words[1].toLong();
    }
    return p;
}
}  // namespace

class TestRecordCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedWriterLeavesAWholeRecord();
};

void TestRecordCrash::killedWriterLeavesAWholeRecord() {
    const int kills = qEnvironmentVariableIntValue("RECORD_CRASH_KILLS") > 0
                          ? qEnvironmentVariableIntValue("RECORD_CRASH_KILLS")
                          : 1000;
    const quint32 seed = qEnvironmentVariableIsSet("RECORD_CRASH_SEED")
                             ? quint32(qEnvironmentVariableIntValue("RECORD_CRASH_SEED"))
                             : QRandomGenerator::global()->generate() & 0x7fffffff;
    qInfo("seed %u (RECORD_CRASH_SEED=%u repeats this run)", seed, seed);
    QRandomGenerator random(seed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Record.dat");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kOdd);
    }

    int killedInSave = 0, even = 0, odd = 0;
    for (int k = 0; k < kills; ++k) {
        const QByteArray before = contents(path);
        QProcess writer;
        writer.start(RECORD_WRITER, {path});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        // Kill only once the save loop runs, at a random moment up to a few saves later.
        QByteArray out;
        while (!out.contains("end 0") && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(5000);
            out += writer.readAllStandardOutput();
        }
        QVERIFY2(out.contains("end 0"), out + writer.readAllStandardError());
        QThread::usleep(random.bounded(4000));
        ::kill(writer.processId(), SIGKILL);
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        out += writer.readAllStandardOutput();

        const Progress at = lastStep(out);
        const QByteArray now = contents(path);
        // Killed inside save N: the record before it or the one it saves. Between saves: save N's.
        const QByteArray older = at.n == 0 ? before : saved(at.n - 1);
        const bool whole = now == saved(at.n) || (at.inSave && now == older);
        QVERIFY2(whole, qPrintable(QString("kill %1, %2 save %3: the file holds \"%4\"")
                                       .arg(k)
                                       .arg(at.inSave ? "inside" : "after")
                                       .arg(at.n)
                                       .arg(QString::fromLatin1(now.toPercentEncoding(" ")))));
        killedInSave += at.inSave;
        (now == kEven ? even : odd)++;
    }
    qInfo("%d kills, %d inside a save; the file held the first record %d times, the second %d",
          kills, killedInSave, even, odd);
    // A run whose kills all fell between saves would prove nothing.
    QVERIFY(killedInSave > 0);
    QVERIFY(even > 0 && odd > 0);

    // The temporary files of the killed saves do not pile up: once they are stale, the
    // next save removes them.
    const QStringList left = temporaryFiles(dir.path());
    qInfo("%lld temporary files left by the kills", qlonglong(left.size()));
    QVERIFY(!left.isEmpty());
    for (const QString& name : left) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-120),
                              QFileDevice::FileModificationTime));
    }
    QProcess writer;
    writer.start(RECORD_WRITER, {path, "1"});
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitCode(), 0);
    QCOMPARE(temporaryFiles(dir.path()), QStringList());
    QCOMPARE(contents(path), kEven);
}

QTEST_GUILESS_MAIN(TestRecordCrash)
#include "test_record_crash.moc"
