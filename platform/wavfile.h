// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the sound out of a RIFF/WAVE file into plain interleaved samples that an audio
// output takes as they are.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Bigger files are refused, so that a hostile file cannot exhaust memory.
constexpr qint64 kMaxWavFileBytes = 64 * 1024 * 1024;
// Below 1000 frames a second a file holds nothing above 500 Hz; audio outputs divide by
// such rates (Qt's crashed below 50), so lower rates are refused, as are rates above
// what sound servers take.
constexpr int kMinWavSampleRate = 1000;
constexpr int kMaxWavSampleRate = 384000;
constexpr int kMaxWavChannels = 8;
// A sound holds the game while it plays, so longer ones are refused; the longest the
// game ships lasts 0.8 s.
constexpr int kMaxWavSeconds = 10;

// Samples as they lie in memory, in the machine's byte order.
enum class SampleFormat { UInt8, Int16, Int32, Float };

int bytesPerSample(SampleFormat format);

struct WavSound {
    SampleFormat sampleFormat = SampleFormat::Int16;
    int channels = 0;
    int sampleRate = 0;
    QByteArray pcm;  // whole frames only, channels interleaved
    QString file;    // the file it was read from; empty for a sound made in memory

    int bytesPerFrame() const;
    qint64 frameCount() const;
    qint64 durationUSecs() const;
};

// Integer PCM of 8, 16, 24 or 32 bits and float PCM of 32 or 64 bits, plain or in the
// extensible format, 1 to kMaxWavChannels channels at kMinWavSampleRate to
// kMaxWavSampleRate frames a second, at most kMaxWavSeconds long. 24-bit samples become
// 32-bit and 64-bit floats become 32-bit floats. A data chunk that claims more than the
// file holds keeps what is there. Anything else, a file without its format or data chunk
// included, is nullopt.
std::optional<WavSound> parseWav(const QByteArray& bytes);

// nullopt also when the file cannot be read or is bigger than kMaxWavFileBytes.
std::optional<WavSound> readWavFile(const QString& path);

// The sound as a WAV file of its own: PCM or float, in the extensible format where
// plain WAV readers expect it (more than two channels, 32-bit integers). parseWav reads
// it back as it is.
QByteArray wavFileBytes(const WavSound& sound);
