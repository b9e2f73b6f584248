// Reads the sound out of a RIFF/WAVE file into a form the audio output takes as it is.
#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>
#include <optional>

// Bigger files are refused, so that a hostile file cannot exhaust memory.
constexpr qint64 kMaxWavFileBytes = 64 * 1024 * 1024;

struct WavSound {
    QAudioFormat format;  // UInt8, Int16, Int32 or Float samples, channels interleaved
    QByteArray pcm;       // whole frames only

    qint64 frameCount() const;
    qint64 durationUSecs() const;
};

// Integer PCM of 8, 16, 24 or 32 bits and float PCM of 32 or 64 bits, plain or in the
// extensible format, 1 to 8 channels. 24-bit samples become 32-bit and 64-bit floats
// become 32-bit floats. A data chunk that claims more than the file holds keeps what is
// there. Anything else, a file without its format or data chunk included, is nullopt.
std::optional<WavSound> parseWav(const QByteArray& bytes);

// nullopt also when the file cannot be read or is bigger than kMaxWavFileBytes.
std::optional<WavSound> readWavFile(const QString& path);
