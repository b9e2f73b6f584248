// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the system's bytes: any name, UTF-8 or not, comes back byte for byte,
// and a UTF-8 name reads as Qt reads it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <QtTest>

#include "base/boundedread.h"
#include "base/filename.h"

class TestFileName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bytesComeBack_data();
    void bytesComeBack();
    void everyShortNameComesBack();
    void fileInAFolderNamedInLatin1IsRead();
};

void TestFileName::bytesComeBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");  // as a QString; the invalid bytes as U+DC80..U+DCFF
    const auto escaped = [](char16_t byte) { return QString(QChar(char16_t(0xDC00 + byte))); };
    QTest::addRow("ASCII") << QByteArray("/home/anna/Files") << "/home/anna/Files";
    QTest::addRow("UTF-8") << QByteArray("Citt\xC3\xA0 \xE2\x82\xAC")
                           << QString::fromUtf8("Città €");
    QTest::addRow("beyond the 16-bit range")
        << QByteArray("\xF0\x9F\x98\x80!") << QString::fromUtf8("\xF0\x9F\x98\x80!");
    QTest::addRow("Latin-1") << QByteArray("/media/Citt\xE0/Files")
                             << "/media/Citt" + escaped(0xE0) + "/Files";
    QTest::addRow("a lone continuation byte") << QByteArray("a\x80z") << "a" + escaped(0x80) + "z";
    QTest::addRow("a cut sequence at the end")
        << QByteArray("a\xE2\x82") << "a" + escaped(0xE2) + escaped(0x82);
    QTest::addRow("a cut sequence before ASCII")
        << QByteArray("\xE2\x82/x") << escaped(0xE2) + escaped(0x82) + "/x";
    QTest::addRow("an overlong slash") << QByteArray("\xC0\xAF") << escaped(0xC0) + escaped(0xAF);
    QTest::addRow("an encoded surrogate")
        << QByteArray("\xED\xA0\x80") << escaped(0xED) + escaped(0xA0) + escaped(0x80);
    QTest::addRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80")
        << escaped(0xF4) + escaped(0x90) + escaped(0x80) + escaped(0x80);
    QTest::addRow("a character then a stray byte")
        << QByteArray("\xF0\x9F\x98\x80\xE0")
        << QString::fromUtf8("\xF0\x9F\x98\x80") + escaped(0xE0);
    QTest::addRow("0xFF") << QByteArray("\xFF\xFE") << escaped(0xFF) + escaped(0xFE);
}

void TestFileName::bytesComeBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QCOMPARE(basic::fileNameFromBytes(bytes), name);
    QCOMPARE(basic::fileNameBytes(name), bytes);
}

void TestFileName::everyShortNameComesBack() {
    // Every name of one and two bytes, and random longer ones, valid or not.
    auto check = [](const QByteArray& bytes) {
        const QString name = basic::fileNameFromBytes(bytes);
        if (basic::fileNameBytes(name) != bytes)
            QFAIL(qPrintable("lost: " + QString::fromLatin1(bytes.toHex())));
        // A valid name reads as Qt reads it.
        if (QUtf8StringView(bytes).isValidUtf8() && name != QString::fromUtf8(bytes))
            QFAIL(qPrintable("read otherwise than Qt: " + QString::fromLatin1(bytes.toHex())));
    };
    for (int a = 1; a < 256; ++a) {
        check(QByteArray(1, char(a)));
        for (int b = 1; b < 256; ++b) check(QByteArray{char(a), char(b)});
    }
    QRandomGenerator random(20240611);
    for (int i = 0; i < 200000; ++i) {
        QByteArray bytes(1 + random.bounded(6), Qt::Uninitialized);
        for (char& c : bytes) c = char(1 + random.bounded(255));
        check(bytes);
    }
}

void TestFileName::fileInAFolderNamedInLatin1IsRead() {
    // The guarded read opens the file the name names, not one named with U+FFFD.
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/Citt\xE0";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    const QByteArray file = folder + "/D1.dat";
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "domanda\r\n", 9), ssize_t(9));
    ::close(fd);
    QCOMPARE(basic::readSmallFile(basic::fileNameFromBytes(file)).value_or("<nothing>"),
             QByteArray("domanda\r\n"));
}

QTEST_GUILESS_MAIN(TestFileName)
#include "test_filename.moc"
