// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wavfile.h"

#include <cstring>

#include "base/boundedread.h"

// Samples are little-endian in the file and native in memory.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the samples would need byte swapping");

namespace {

// The format chunk opens with one of these tags; readFormatChunk replaces the extensible one with
// the tag from its sub-format, so later code sees only PCM or float.
constexpr quint16 kTagPcm = 0x0001;
constexpr quint16 kTagFloat = 0x0003;
constexpr quint16 kTagExtensible = 0xFFFE;
// The extensible format's sub-format GUID is xxxx0000-0000-0010-8000-00AA00389B71, its
// first two bytes being the plain format tag.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Assembles the value byte by byte from little-endian storage, so the pointer needs no alignment;
// the caller must have two bytes there.
quint16 u16At(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint16(b[0] | (b[1] << 8));
}

quint32 u32At(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

struct FormatChunk {
    quint16 tag = 0;  // PCM or float, the extensible wrapper already taken off
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;  // bits per sample as stored
};

// Reads the tag at offset 0, channels at 2, rate at 4 and bits at 14; the minimum of 16 bytes
// keeps these reads inside the chunk, and the extensible case needs 40 so that offsets 24 and 26
// to 39 are inside too.
std::optional<FormatChunk> readFormatChunk(const char* body, qint64 size) {
    if (size < 16) return std::nullopt;
    FormatChunk f;
    f.tag = u16At(body);
    f.channels = u16At(body + 2);
    const quint32 rate = u32At(body + 4);
    f.bits = u16At(body + 14);
    if (f.tag == kTagExtensible) {
        if (size < 40 || std::memcmp(body + 26, kGuidTail, sizeof kGuidTail) != 0)
            return std::nullopt;
        f.tag = u16At(body + 24);
    }
    if (f.channels < 1 || f.channels > kMaxWavChannels) return std::nullopt;
    // The rate is checked while still unsigned, so a huge stored value cannot turn negative on the
    // way to int.
    if (rate < quint32(kMinWavSampleRate) || rate > quint32(kMaxWavSampleRate)) return std::nullopt;
    f.sampleRate = int(rate);
    const bool pcm =
        f.tag == kTagPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.tag == kTagFloat && (f.bits == 32 || f.bits == 64);
    if (!pcm && !flt) return std::nullopt;
    return f;
}

// 24-bit samples go into the top three bytes of 32-bit ones, so the scale stays the same.
QByteArray widen24To32(const char* src, qint64 samples) {
    // Each three stored bytes go above a zero low byte: 12 34 56 becomes 00 12 34 56, the same
    // value times 256.
    QByteArray out(samples * 4, Qt::Uninitialized);
    char* dst = out.data();
    for (qint64 i = 0; i < samples; ++i) {
        dst[4 * i] = 0;
        std::memcpy(dst + 4 * i + 1, src + 3 * i, 3);
    }
    return out;
}

QByteArray narrowDoubleToFloat(const char* src, qint64 samples) {
    QByteArray out(samples * 4, Qt::Uninitialized);
    for (qint64 i = 0; i < samples; ++i) {
        quint64 bits = 0;
        // Byte 7 ends up most significant, which rebuilds the little-endian double in a native
        // integer; memcpy then reinterprets it without relying on the alignment of src.
        for (int b = 7; b >= 0; --b) bits = (bits << 8) | quint8(src[8 * i + b]);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const float f = float(d);
        std::memcpy(out.data() + 4 * i, &f, sizeof f);
    }
    return out;
}

}  // namespace

int bytesPerSample(SampleFormat format) {
    switch (format) {
        case SampleFormat::UInt8:
            return 1;
        case SampleFormat::Int16:
            return 2;
        case SampleFormat::Int32:
        case SampleFormat::Float:
            return 4;
    }
    // Reached only by a value outside the enumerators; the 0 then makes frameCount and
    // durationUSecs report 0.
    return 0;
}

int WavSound::bytesPerFrame() const { return bytesPerSample(sampleFormat) * channels; }

qint64 WavSound::frameCount() const {
    const int frameBytes = bytesPerFrame();
    // A default WavSound has 0 channels, so this gives 0 frames instead of dividing by zero.
    return frameBytes > 0 ? pcm.size() / frameBytes : 0;
}

qint64 WavSound::durationUSecs() const {
    // Multiplying before dividing keeps precision: 13230 frames at 44100 Hz give 300000
    // microseconds.
    return sampleRate > 0 ? frameCount() * 1000000 / sampleRate : 0;
}

std::optional<WavSound> parseWav(const QByteArray& bytes) {
    const qint64 size = bytes.size();
    const char* p = bytes.constData();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return std::nullopt;

    std::optional<FormatChunk> fmt;
    bool fmtSeen = false;
    qint64 dataStart = -1;
    qint64 dataSize = 0;
    // The RIFF size is not trusted: chunks are read to the end of what is there.
    for (qint64 pos = 12; pos + 8 <= size;) {
        const char* id = p + pos;
        const qint64 claimed = u32At(p + pos + 4);
        const qint64 body = pos + 8;
        const qint64 available = std::min(claimed, size - body);
        // Only the first fmt and first data chunks count; because fmtSeen is set even when that
        // chunk is rejected, a later fmt chunk cannot stand in for it.
        if (!fmtSeen && std::memcmp(id, "fmt ", 4) == 0) {
            fmtSeen = true;
            fmt = readFormatChunk(p + body, available);
        } else if (dataStart < 0 && std::memcmp(id, "data", 4) == 0) {
            dataStart = body;
            dataSize = available;
        }
        pos = body + claimed + (claimed & 1);  // chunks of odd size carry a pad byte
    }
    if (!fmt || dataStart < 0 || dataSize > kMaxWavFileBytes) return std::nullopt;

    const int storedBytes = fmt->bits / 8;
    // Trailing bytes short of a frame are dropped: 16-bit stereo with 1003 data bytes gives 250
    // frames, and only 1000 bytes are kept.
    const qint64 frames = dataSize / (qint64(storedBytes) * fmt->channels);
    // At 44100 Hz this allows at most 441000 frames.
    if (frames > qint64(kMaxWavSeconds) * fmt->sampleRate) return std::nullopt;
    const qint64 samples = frames * fmt->channels;
    const char* data = p + dataStart;

    WavSound sound;
    sound.sampleRate = fmt->sampleRate;
    sound.channels = fmt->channels;
    if (fmt->tag == kTagFloat) {
        sound.sampleFormat = SampleFormat::Float;
        sound.pcm = fmt->bits == 64 ? narrowDoubleToFloat(data, samples)
                                    : QByteArray(data, samples * storedBytes);
    } else if (fmt->bits == 24) {
        sound.sampleFormat = SampleFormat::Int32;
        sound.pcm = widen24To32(data, samples);
    } else {
        // Plain 32-bit PCM keeps its layout as Int32; only 24-bit samples needed widening above.
        sound.sampleFormat = fmt->bits == 8    ? SampleFormat::UInt8
                             : fmt->bits == 16 ? SampleFormat::Int16
                                               : SampleFormat::Int32;
        sound.pcm = QByteArray(data, samples * storedBytes);
    }
    return sound;
}

std::optional<WavSound> readWavFile(const QString& path) {
    const std::optional<QByteArray> bytes = basic::readSmallFile(path, kMaxWavFileBytes);
    std::optional<WavSound> sound = bytes ? parseWav(*bytes) : std::nullopt;
    // The file name is set only on success; the Windows output plays the sound by this name.
    if (sound) sound->file = path;
    return sound;
}

QByteArray wavFileBytes(const WavSound& sound) {
    const int sampleBytes = bytesPerSample(sound.sampleFormat);
    const int bits = sampleBytes * 8;
    const quint16 tag = sound.sampleFormat == SampleFormat::Float ? kTagFloat : kTagPcm;
    // Int32 is the only PCM format here above 16 bits, so extensible is written for it and for any
    // sound with more than two channels.
    const bool extensible = sound.channels > 2 || (tag == kTagPcm && bits > 16);
    const quint32 dataBytes = quint32(sound.pcm.size());
    QByteArray fmt;
    auto put16 = [](QByteArray& out, quint16 v) {
        out.append(char(v & 0xFF)).append(char(v >> 8));
    };
    auto put32 = [&](QByteArray& out, quint32 v) {
        put16(out, quint16(v & 0xFFFF));
        put16(out, quint16(v >> 16));
    };
    put16(fmt, extensible ? kTagExtensible : tag);
    put16(fmt, quint16(sound.channels));
    put32(fmt, quint32(sound.sampleRate));
    // The byte rate is sampleRate times bytesPerFrame, for example 44100 times 4 is 176400 for
    // 16-bit stereo.
    put32(fmt, quint32(sound.sampleRate) * quint32(sound.bytesPerFrame()));
    put16(fmt, quint16(sound.bytesPerFrame()));
    put16(fmt, quint16(bits));
    if (extensible) {
        // With 22 extension bytes the chunk is 40 bytes long, which is exactly what
        // readFormatChunk requires for the extensible format.
        put16(fmt, 22);             // size of the extension
        put16(fmt, quint16(bits));  // valid bits
        put32(fmt, 0);              // no speaker positions
        put16(fmt, tag);            // the sub-format GUID
        fmt.append(reinterpret_cast<const char*>(kGuidTail), sizeof kGuidTail);
    }
    QByteArray out("RIFF");
    // Counts WAVE, the fmt header, the fmt body, the data header, the samples and any pad byte;
    // 100 bytes of mono 16-bit give 4+8+16+8+100, which is 136.
    put32(out, quint32(4 + 8 + fmt.size() + 8 + dataBytes + (dataBytes & 1)));
    out.append("WAVEfmt ");
    put32(out, quint32(fmt.size()));
    out.append(fmt);
    out.append("data");
    put32(out, dataBytes);
    out.append(sound.pcm);
    // The pad keeps the chunk even-sized, which matches the pad byte the parser skips.
    if (dataBytes & 1) out.append('\0');
    return out;
}
