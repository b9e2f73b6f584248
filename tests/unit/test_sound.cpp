// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Without an audio server, play() returns at once and survives any file; the alert is a real sound.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "platform/sound.h"
#include "platform/soundoutput.h"
#include "platform/wavfile.h"

namespace {

// A 16-bit mono tone of the given length, as a WAV file's bytes.
QByteArray toneWav(double seconds) {
    const quint32 rate = 8000;
    const quint32 frames = quint32(rate * seconds);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + frames * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate * 2 << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << frames * 2;
    for (quint32 i = 0; i < frames; ++i) out << qint16(10000 * std::sin(2 * M_PI * 440 * i / rate));
    return bytes;
}

}  // namespace

class TestSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void noDeviceReturnsAtOnce_data();
    void noDeviceReturnsAtOnce();
    void alertIsShortAndAudible();

private:
    QTemporaryDir dir_;
};

void TestSound::initTestCase() {
    QFile tone(dir_.filePath("tone.wav"));
    QVERIFY(tone.open(QIODevice::WriteOnly));
    tone.write(toneWav(3.0));
    tone.close();
    const std::optional<WavSound> sound = readWavFile(tone.fileName());
    QCOMPARE(sound->durationUSecs(), qint64(3000000));
    // The claim below is about a machine without sound: make sure this is one.
    const std::atomic<bool> givenUp{false};
#ifdef Q_OS_WIN
    // The system's WAV call tells only that it did not play.
    QCOMPARE(playOnOutput(*sound, givenUp), OutputResult::Refused);
#else
    QCOMPARE(playOnOutput(*sound, givenUp), OutputResult::NoOutput);
#endif
    QFile garbage(dir_.filePath("garbage.wav"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("RIFF\xff\xff\xff\xffWAVEfmt \x02\x00\x00\x00");
}

void TestSound::noDeviceReturnsAtOnce_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("a 3 s sound") << "tone.wav";
    QTest::addRow("a missing file") << "missing.wav";
    QTest::addRow("an unreadable file") << "garbage.wav";
    QTest::addRow("a folder") << "";
}

void TestSound::noDeviceReturnsAtOnce() {
    QFETCH(QString, name);
    SystemSoundPlayer player;
    QElapsedTimer clock;
    clock.start();
    player.play(dir_.filePath(name));
    player.play(dir_.filePath(name));
    // Waiting for the sound would take 3 s per call.
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed()) + " ms"));
}

void TestSound::alertIsShortAndAudible() {
    const WavSound& alert = alertSound();
    QCOMPARE(alert.sampleFormat, SampleFormat::Int16);
    QVERIFY(alert.durationUSecs() >= 100000 && alert.durationUSecs() <= 1000000);
    const auto* s = reinterpret_cast<const qint16*>(alert.pcm.constData());
    const qint64 n = alert.frameCount() * alert.channels;
    int peak = 0;
    for (qint64 i = 0; i < n; ++i) peak = std::max(peak, std::abs(int(s[i])));
    QVERIFY2(peak > 32767 / 4, qPrintable(QString::number(peak)));
    // It starts and ends at rest, so the speaker does not click.
    QVERIFY(std::abs(s[0]) < 100 && std::abs(s[n - 1]) < 100);
}

int main(int argc, char** argv) {
    // No server can answer there: the situation of a machine without sound. (Under Wine
    // the sound server is Wine's to find, outside the program: the test's environment
    // names the same place.)
    qputenv("PULSE_SERVER", "unix:/nonexistent/stellaro-test/native");
    QApplication app(argc, argv);
    TestSound test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sound.moc"
