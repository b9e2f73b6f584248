// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a WAV file of any bytes is refused or read into whole frames of a format
// an audio output can take, at a rate it can play, and written back as a plain WAV image
// that reads as the same sound; no crash, hang or leak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/wavfile.h"

namespace {
void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "WAV file: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<WavSound> sound = parseWav(bytes);
    if (!sound) return 0;
    check(sound->channels >= 1 && sound->channels <= kMaxWavChannels, "channels out of range");
    check(sound->sampleRate >= kMinWavSampleRate && sound->sampleRate <= kMaxWavSampleRate,
          "rate out of range");
    check(sound->bytesPerFrame() > 0, "no frame size");
    check(sound->pcm.size() % sound->bytesPerFrame() == 0, "a partial frame");
    // 24-bit samples widen by a third; nothing else grows.
    check(sound->pcm.size() <= qsizetype(size) * 4 / 3, "more samples than the file holds");
    check(sound->durationUSecs() == sound->frameCount() * 1000000 / sound->sampleRate,
          "the length does not follow from the frames");
    check(sound->durationUSecs() <= qint64(kMaxWavSeconds) * 1000000, "longer than taken");

    const std::optional<WavSound> back = parseWav(wavFileBytes(*sound));
    check(back.has_value(), "the written image is refused");
    check(back->sampleFormat == sound->sampleFormat && back->channels == sound->channels &&
              back->sampleRate == sound->sampleRate && back->pcm == sound->pcm,
          "the written image reads as another sound");
    return 0;
}
