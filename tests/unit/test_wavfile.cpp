// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV reader: which files it accepts, and the format, length and samples it gives back.
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>

#include "platform/wavfile.h"

namespace {

// Two bytes, low byte first: 0x1234 gives 0x34 then 0x12, the order every size and field in a WAV
// file uses.
QByteArray le16(quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); }

// Low half first, each half low byte first: 0x00012345 gives 45 23 01 00.
QByteArray le32(quint32 v) { return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16)); }

// A chunk as it lies in the file: id, size, body and the pad byte after an odd body.
// claimed replaces the size field when the file is to lie about it.
QByteArray chunk(const char* id, const QByteArray& body, qint64 claimed = -1) {
    // The size field is the body's length unless claimed is 0 or more; claimed is a qint64 so that
    // 0xFFFFFFFF can be passed and still fit the 32-bit field. The size never counts the pad byte.
    QByteArray out = QByteArray(id, 4) + le32(quint32(claimed < 0 ? body.size() : claimed)) + body;
    // An odd body gets one zero byte after it: chunk("LIST", "abc") is 4 + 4 + 3 + 1 = 12 bytes,
    // with a size field of 3.
    if (body.size() % 2) out += '\0';
    return out;
}

// The 16-byte PCM fmt body: tag, channels, rate, bytes a second, bytes a frame, bits. align uses
// integer division, so 12-bit mono gets 1 and 24-bit stereo gets 6, which at 48000 Hz makes 288000
// bytes a second.
QByteArray fmtBody(quint16 tag, int channels, int rate, int bits) {
    const int align = channels * bits / 8;
    return le16(tag) + le16(quint16(channels)) + le32(quint32(rate)) + le32(quint32(rate * align)) +
           le16(quint16(align)) + le16(quint16(bits));
}

// The body is always 16 bytes, so the chunk is 24 bytes with no pad.
QByteArray fmtChunk(quint16 tag, int channels, int rate, int bits) {
    return chunk("fmt ", fmtBody(tag, channels, rate, bits));
}

// The 14 bytes that follow the two-byte sub-format tag in an extensible fmt; a row that passes
// other bytes here gets a foreign sub-format.
const QByteArray kGuidTail = QByteArray::fromHex("000000001000800000aa00389b71");

// Tag 0xFFFE, then an extension of 22 bytes: valid bits equal to bits, a channel mask picked by
// mono or not, the sub-format tag and the 14-byte tail. The body is 16 + 2 + 22 = 40 bytes.
QByteArray extensibleChunk(quint16 subTag, int channels, int rate, int bits,
                           const QByteArray& guidTail = kGuidTail) {
    return chunk("fmt ", fmtBody(0xFFFE, channels, rate, bits) + le16(22) + le16(quint16(bits)) +
                             le32(channels == 1 ? 0x4 : 0x3) + le16(subTag) + guidTail);
}

// A body of the given length filled with 0x11; claimed lets the size field say more than the body
// holds, such as 100000 over 1000 bytes.
QByteArray dataChunk(qint64 bytes, qint64 claimed = -1) {
    return chunk("data", QByteArray(bytes, '\x11'), claimed);
}

// The RIFF size counts "WAVE" and the chunks, not the first 8 bytes: riff of nothing gives a size
// of 4.
QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks;
}

}  // namespace

// Each _data slot fills rows that QtTest runs through the slot of the same name without the
// suffix, once per row.
class TestWavFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void samplesConverted_data();
    void samplesConverted();
    void fileSizeCap();
    void unreadableFiles();
    void writtenBack_data();
    void writtenBack();
};

// Each row gives a file's bytes and what the reader must report; the duration in microseconds is
// frames × 1000000 / rate.
void TestWavFile::accepted_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SampleFormat>("sampleFormat");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<qint64>("durationUSecs");

    const auto Int16 = SampleFormat::Int16;
    // 16000 bytes at 2 bytes a frame are 8000 frames, one second at 8000 Hz.
    QTest::addRow("16-bit mono") << riff(fmtChunk(1, 1, 8000, 16) + dataChunk(16000)) << Int16 << 1
                                 << 8000 << qint64(8000) << qint64(1000000);
    // A stereo 16-bit frame is 4 bytes: 4410 frames at 44100 Hz are 100000 µs.
    QTest::addRow("16-bit stereo") << riff(fmtChunk(1, 2, 44100, 16) + dataChunk(4410 * 4)) << Int16
                                   << 2 << 44100 << qint64(4410) << qint64(100000);
    QTest::addRow("8-bit") << riff(fmtChunk(1, 1, 22050, 8) + dataChunk(2205))
                           << SampleFormat::UInt8 << 1 << 22050 << qint64(2205) << qint64(100000);
    QTest::addRow("32-bit integer")
        << riff(fmtChunk(1, 2, 48000, 32) + dataChunk(480 * 8)) << SampleFormat::Int32 << 2 << 48000
        << qint64(480) << qint64(10000);
    // The file holds 480 frames of 6 bytes; they come back as 480 frames of 8, because accepted()
    // checks the size against the output format's frame.
    QTest::addRow("24-bit becomes 32")
        << riff(fmtChunk(1, 2, 48000, 24) + dataChunk(480 * 6)) << SampleFormat::Int32 << 2 << 48000
        << qint64(480) << qint64(10000);
    QTest::addRow("32-bit float") << riff(fmtChunk(3, 2, 48000, 32) + dataChunk(4800 * 8))
                                  << SampleFormat::Float << 2 << 48000 << qint64(4800)
                                  << qint64(100000);
    // 6400 bytes in the file are 800 frames; the kept samples take 3200 bytes.
    QTest::addRow("64-bit float becomes 32")
        << riff(fmtChunk(3, 1, 8000, 64) + dataChunk(800 * 8)) << SampleFormat::Float << 1 << 8000
        << qint64(800) << qint64(100000);
    QTest::addRow("extensible 16-bit")
        << riff(extensibleChunk(1, 2, 44100, 16) + dataChunk(441 * 4)) << Int16 << 2 << 44100
        << qint64(441) << qint64(10000);
    QTest::addRow("extensible float")
        << riff(extensibleChunk(3, 1, 48000, 32) + dataChunk(480 * 4)) << SampleFormat::Float << 1
        << 48000 << qint64(480) << qint64(10000);
    QTest::addRow("six channels") << riff(fmtChunk(1, 6, 48000, 16) + dataChunk(48 * 12)) << Int16
                                  << 6 << 48000 << qint64(48) << qint64(1000);
    // "abc" is padded to 4 bytes, so the reader must step over the pad to find fmt. 800 bytes are
    // 400 frames, 50000 µs.
    QTest::addRow("odd chunk before fmt")
        << riff(chunk("LIST", "abc") + fmtChunk(1, 1, 8000, 16) + dataChunk(800)) << Int16 << 1
        << 8000 << qint64(400) << qint64(50000);
    QTest::addRow("odd chunk between fmt and data")
        << riff(fmtChunk(1, 1, 8000, 16) + chunk("junk", "12345") + dataChunk(800)) << Int16 << 1
        << 8000 << qint64(400) << qint64(50000);
    // The reader needs both chunks but not in this order.
    QTest::addRow("data before fmt") << riff(dataChunk(800) + fmtChunk(1, 1, 8000, 16)) << Int16
                                     << 1 << 8000 << qint64(400) << qint64(50000);
    // The reader keeps only the bytes the file holds: 1000 bytes are 500 frames, 500 / 8000 s =
    // 62500 µs.
    QTest::addRow("data claims more than the file holds")
        << riff(fmtChunk(1, 1, 8000, 16) + dataChunk(1000, 100000)) << Int16 << 1 << 8000
        << qint64(500) << qint64(62500);
    QTest::addRow("data claims 4 GiB")
        << riff(fmtChunk(1, 1, 8000, 16) + dataChunk(1000, 0xFFFFFFFF)) << Int16 << 1 << 8000
        << qint64(500) << qint64(62500);
    // 11 bytes at 4 bytes a frame are 2 whole frames; the 3 left over are dropped, and 2 / 8000 s
    // is 250 µs.
    QTest::addRow("partial last frame dropped") << riff(fmtChunk(1, 2, 8000, 16) + dataChunk(11))
                                                << Int16 << 2 << 8000 << qint64(2) << qint64(250);
    // A RIFF size of 0 does not stop the reader from walking the chunks that follow.
    QTest::addRow("wrong RIFF size")
        << QByteArray("RIFF" + le32(0) + "WAVE" + fmtChunk(1, 1, 8000, 16) + dataChunk(80)) << Int16
        << 1 << 8000 << qint64(40) << qint64(5000);
    // An 18-byte fmt, ending in an extension size of 0, is taken like the plain 16 bytes.
    QTest::addRow("fmt with extra bytes")
        << riff(chunk("fmt ", fmtBody(1, 1, 8000, 16) + le16(0)) + dataChunk(80)) << Int16 << 1
        << 8000 << qint64(40) << qint64(5000);
    QTest::addRow("empty data") << riff(fmtChunk(1, 1, 8000, 16) + dataChunk(0)) << Int16 << 1
                                << 8000 << qint64(0) << qint64(0);
    // 1000 Hz is taken while 999 is refused below: this is the lowest rate.
    QTest::addRow("lowest rate") << riff(fmtChunk(1, 1, 1000, 16) + dataChunk(2000)) << Int16 << 1
                                 << 1000 << qint64(1000) << qint64(1000000);
    // 8 channels of 4-byte floats make 32 bytes a frame; 3840 frames at 384000 Hz are 10000 µs.
    // Rate and channel count are both at their highest taken here.
    QTest::addRow("384 kHz, 8 channels, float")
        << riff(extensibleChunk(3, 8, 384000, 32) + dataChunk(3840 * 32)) << SampleFormat::Float
        << 8 << 384000 << qint64(3840) << qint64(10000);
    // 10000 frames at 1000 Hz are ten seconds; the refused row with 10001 bytes is one frame more.
    QTest::addRow("the longest sound taken")
        << riff(fmtChunk(1, 1, 1000, 8) + dataChunk(10000)) << SampleFormat::UInt8 << 1 << 1000
        << qint64(10000) << qint64(10000000);
}

void TestWavFile::accepted() {
    QFETCH(QByteArray, bytes);
    QFETCH(SampleFormat, sampleFormat);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(qint64, frames);
    QFETCH(qint64, durationUSecs);

    const std::optional<WavSound> sound = parseWav(bytes);
    QVERIFY(sound.has_value());
    QCOMPARE(sound->sampleFormat, sampleFormat);
    QCOMPARE(sound->channels, channels);
    QCOMPARE(sound->sampleRate, rate);
    QCOMPARE(sound->frameCount(), frames);
    // The kept bytes are whole frames of the output format, so a widened format is checked at its
    // new width.
    QCOMPARE(sound->pcm.size(), frames * sound->bytesPerFrame());
    QCOMPARE(sound->durationUSecs(), durationUSecs);
}

// Every row must make parseWav give no value.
void TestWavFile::refused_data() {
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray fmt = fmtChunk(1, 1, 8000, 16);
    const QByteArray data = dataChunk(800);
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("garbage") << QByteArray("this is not a sound file at all, only words");
    QTest::addRow("header only") << QByteArray("RIFF" + le32(4) + "WAVE");
    QTest::addRow("not WAVE") << QByteArray("RIFF" + le32(4 + fmt.size() + data.size()) + "AVI " +
                                            fmt + data);
    QTest::addRow("no fmt") << riff(data);
    QTest::addRow("no data") << riff(fmt);
    // 14 of the 16 body bytes, so the bits field is missing.
    QTest::addRow("fmt cut short") << riff(chunk("fmt ", fmtBody(1, 1, 8000, 16).left(14)) + data);
    // The 8-byte header and 12 body bytes, while the size field still says 16.
    QTest::addRow("file ends inside fmt") << riff(fmt.left(20));
    QTest::addRow("ADPCM") << riff(fmtChunk(2, 1, 8000, 4) + data);
    QTest::addRow("12-bit") << riff(fmtChunk(1, 1, 8000, 12) + data);
    QTest::addRow("16-bit float") << riff(fmtChunk(3, 1, 8000, 16) + data);
    QTest::addRow("no channels") << riff(fmtChunk(1, 0, 8000, 16) + data);
    // One channel more than the 8 taken in accepted_data.
    QTest::addRow("nine channels") << riff(fmtChunk(1, 9, 8000, 16) + data);
    // Audio outputs divide by the rate: the lowest ones killed the program.
    QTest::addRow("rate 0") << riff(fmtChunk(1, 1, 0, 16) + data);
    QTest::addRow("rate 1") << riff(fmtChunk(1, 1, 1, 16) + data);
    QTest::addRow("rate 40") << riff(fmtChunk(1, 1, 40, 16) + data);
    QTest::addRow("rate 40, 8 channels") << riff(fmtChunk(1, 8, 40, 16) + data);
    QTest::addRow("rate 999") << riff(fmtChunk(1, 1, 999, 16) + data);
    QTest::addRow("rate above 384 kHz") << riff(fmtChunk(1, 1, 384001, 16) + data);
    // -1 becomes 0xFFFFFFFF in the 32-bit rate field.
    QTest::addRow("rate 4 GHz") << riff(fmtChunk(1, 1, -1, 16) + data);
    QTest::addRow("extensible, foreign sub-format")
        << riff(extensibleChunk(1, 1, 8000, 16, QByteArray(14, '\x42')) + data);
    // Tag 0xFFFE with only the 16-byte body, so no sub-format follows.
    QTest::addRow("extensible without its extension")
        << riff(chunk("fmt ", fmtBody(0xFFFE, 1, 8000, 16)) + data);
    // A sound holds the game while it plays: longer ones are refused.
    QTest::addRow("a frame longer than the longest sound")
        << riff(fmtChunk(1, 1, 1000, 8) + dataChunk(10001));
    // 960000 one-byte frames at 8000 Hz are 120 seconds, well past the ten taken.
    QTest::addRow("two minutes") << riff(fmtChunk(1, 1, 8000, 8) + dataChunk(120 * 8000));
}

void TestWavFile::refused() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!parseWav(bytes).has_value());
}

// Each row gives a fmt chunk, the data body as it lies in the file and the samples parseWav must
// keep.
void TestWavFile::samplesConverted_data() {
    QTest::addColumn<QByteArray>("fmt");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("expected");  // native (little-endian) samples

    // The lowest value, 0x8000, and the highest, 0x7fff, pass unchanged.
    QTest::addRow("16-bit kept as it is")
        << fmtChunk(1, 1, 8000, 16) << QByteArray::fromHex("0180ff7f")
        << QByteArray::fromHex("0180ff7f");
    // 0x123456, -1 and the lowest value keep their scale in the top three bytes.
    QTest::addRow("24-bit into the top of 32")
        << fmtChunk(1, 1, 8000, 24) << QByteArray::fromHex("563412ffffff000080")
        << QByteArray::fromHex(
               "00563412"
               "00ffffff"
               "00000080");
    // 0.5 and -1.0 are exact in both widths, so the float bytes can be compared exactly.
    double d[2] = {0.5, -1.0};
    float f[2] = {0.5f, -1.0f};
    QTest::addRow("64-bit float to 32")
        << fmtChunk(3, 1, 8000, 64) << QByteArray(reinterpret_cast<const char*>(d), sizeof d)
        << QByteArray(reinterpret_cast<const char*>(f), sizeof f);
}

void TestWavFile::samplesConverted() {
    QFETCH(QByteArray, fmt);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, expected);
    // The 9-byte 24-bit body gets a pad byte from chunk(), which the reader must not take as a
    // sample.
    const std::optional<WavSound> sound = parseWav(riff(fmt + chunk("data", stored)));
    QVERIFY(sound.has_value());
    QCOMPARE(sound->pcm.toHex(), expected.toHex());
}

void TestWavFile::fileSizeCap() {
    // A header that claims all the data the file holds, then silence up to the size: of
    // the format that holds the most bytes a second, so the cap is reached within the
    // longest sound taken.
    QTemporaryDir dir;
    const QString path = dir.filePath("big.wav");
    auto writeOfSize = [&](qint64 size) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The fmt is the widest the reader takes: 64-bit float at the highest rate and channel
        // count. The data size field says 0xFFFFFFFF, so its length comes from the file's size.
        const QByteArray head = riff(extensibleChunk(3, kMaxWavChannels, kMaxWavSampleRate, 64)) +
                                "data" + le32(0xFFFFFFFF);
        f.write(head);
        // Extending the file adds zero bytes after the header.
        QVERIFY(f.resize(size));
    };
    writeOfSize(kMaxWavFileBytes);
    QVERIFY(readWavFile(path).has_value());
    // One byte over the cap is refused though its header is the same.
    writeOfSize(kMaxWavFileBytes + 1);
    QVERIFY(!readWavFile(path).has_value());
}

void TestWavFile::unreadableFiles() {
    QTemporaryDir dir;
    QVERIFY(!readWavFile(dir.filePath("missing.wav")).has_value());
    // A missing file and a folder both give no value rather than an empty sound.
    QVERIFY(!readWavFile(dir.path()).has_value());  // a folder
}

void TestWavFile::writtenBack_data() {
    QTest::addColumn<SampleFormat>("sampleFormat");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("frames");
    // The tag is read at byte 20 of the written file.
    QTest::addColumn<quint16>("tag");  // the format tag a plain WAV reader sees

    // Three one-byte frames make an odd data body, so the writer must add a pad byte.
    QTest::addRow("8-bit mono, odd data") << SampleFormat::UInt8 << 1 << 8000 << 3 << quint16(1);
    QTest::addRow("16-bit stereo") << SampleFormat::Int16 << 2 << 44100 << 10 << quint16(1);
    QTest::addRow("32-bit integer") << SampleFormat::Int32 << 1 << 48000 << 4 << quint16(0xFFFE);
    QTest::addRow("float stereo") << SampleFormat::Float << 2 << 48000 << 4 << quint16(3);
    QTest::addRow("16-bit, six channels")
        << SampleFormat::Int16 << 6 << 48000 << 2 << quint16(0xFFFE);
    QTest::addRow("float, 8 channels, 384 kHz")
        << SampleFormat::Float << 8 << 384000 << 2 << quint16(0xFFFE);
}

void TestWavFile::writtenBack() {
    // The image handed to the system's WAV call must be a file our reader and others read
    // back as the same sound.
    QFETCH(SampleFormat, sampleFormat);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, frames);
    QFETCH(quint16, tag);
    WavSound sound;
    sound.sampleFormat = sampleFormat;
    sound.channels = channels;
    sound.sampleRate = rate;
    // i * 37 + 5, cut to a byte, makes neighbouring bytes differ, so a swapped or shifted sample
    // shows up in the round trip.
    for (int i = 0; i < frames * sound.bytesPerFrame(); ++i) sound.pcm.append(char(i * 37 + 5));

    const QByteArray bytes = wavFileBytes(sound);
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    // The RIFF size is the file's length less the 8 bytes of "RIFF" and the size field.
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
    // An even total shows that an odd data body was padded.
    QCOMPARE(bytes.size() % 2, 0);
    // Byte 20 follows the 12-byte RIFF header and the fmt chunk's 8-byte header.
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 20), tag);
    const std::optional<WavSound> back = parseWav(bytes);
    QVERIFY(back.has_value());
    QCOMPARE(back->sampleFormat, sampleFormat);
    QCOMPARE(back->channels, channels);
    QCOMPARE(back->sampleRate, rate);
    // The samples come back byte for byte, not just in the same format.
    QCOMPARE(back->pcm.toHex(), sound.pcm.toHex());
}

// No window or screen is needed to read and write WAV bytes.
QTEST_GUILESS_MAIN(TestWavFile)
#include "test_wavfile.moc"
