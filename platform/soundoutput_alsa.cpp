// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through ALSA's default device. On a desktop that device is the sound server
// (PulseAudio or PipeWire, through their ALSA plugins), which loads its client library
// only when the first sound opens it; on a bare system it is the sound card.
#include <alsa/asoundlib.h>

#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/soundoutput.h"
#include "platform/wavfile.h"

Q_DECLARE_LOGGING_CATEGORY(lcSound)

namespace {

using Clock = std::chrono::steady_clock;

// The device's buffer. A sound starts at once however long it is, and play waits for
// the device to finish it, so a long buffer costs no time; at 100 ms a busy machine
// (two cores, five jobs) starved it now and then.
constexpr unsigned kBufferUSecs = 200000;
constexpr int kTrailingSilenceFrames = 64;

// ALSA prints its errors on stderr by default; here they are for the debug log only.
void logAlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    qCDebug(lcSound) << "ALSA" << file << line << function << text
                     << (err ? snd_strerror(err) : "");
}

snd_pcm_format_t alsaFormat(SampleFormat format) {
    switch (format) {
        case SampleFormat::UInt8:
            return SND_PCM_FORMAT_U8;
        case SampleFormat::Int16:
            return SND_PCM_FORMAT_S16_LE;
        case SampleFormat::Int32:
            return SND_PCM_FORMAT_S32_LE;
        case SampleFormat::Float:
            return SND_PCM_FORMAT_FLOAT_LE;
    }
    return SND_PCM_FORMAT_UNKNOWN;
}

class OpenPcm {
public:
    explicit OpenPcm(snd_pcm_t* pcm) : pcm_(pcm) {}
    ~OpenPcm() { snd_pcm_close(pcm_); }
    OpenPcm(const OpenPcm&) = delete;
    OpenPcm& operator=(const OpenPcm&) = delete;

private:
    snd_pcm_t* pcm_;
};

}  // namespace

OutputResult playOnOutput(const WavSound& sound, const std::atomic<bool>& givenUp) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(logAlsaError); });

    const Clock::time_point opening = Clock::now();
    const auto msSinceOpening = [&opening] {
        return std::chrono::duration<double, std::milli>(Clock::now() - opening).count();
    };
    snd_pcm_t* pcm = nullptr;
    int err = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (err < 0) {
        qCDebug(lcSound) << "no output:" << snd_strerror(err);
        // ALSA keeps its configuration, and with it whether a sound server was running
        // when it was read: read it afresh next time, so a server started since is found.
        snd_config_update_free_global();
        return OutputResult::NoOutput;
    }
    OpenPcm closer(pcm);
    // Resampling allowed, the rate exact: a device that cannot take the sound as it is
    // refuses it rather than play it at another speed.
    err = snd_pcm_set_params(pcm, alsaFormat(sound.sampleFormat), SND_PCM_ACCESS_RW_INTERLEAVED,
                             unsigned(sound.channels), unsigned(sound.sampleRate), 1, kBufferUSecs);
    if (err < 0) {
        qCDebug(lcSound) << "format refused:" << snd_strerror(err);
        return err == -EINVAL ? OutputResult::Refused : OutputResult::Failed;
    }
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    if (snd_pcm_get_params(pcm, &bufferFrames, &periodFrames) < 0 || periodFrames == 0)
        return OutputResult::Failed;
    qCDebug(lcSound) << "playing" << sound.frameCount() << "frames of" << sound.channels << "x"
                     << sound.sampleRate << "Hz, buffer" << bufferFrames << "period" << periodFrames
                     << "; open after" << msSinceOpening() << "ms";

    // A little silence after the sound pushes its last frames through the resampler of
    // a sound server, which holds back a few frames of a sound at another rate (8 ms of
    // one at 1000 Hz) and drops what it holds when the stream ends.
    const int frameBytes = sound.bytesPerFrame();
    const QByteArray samples =
        sound.pcm + QByteArray(kTrailingSilenceFrames * frameBytes,
                               sound.sampleFormat == SampleFormat::UInt8 ? char(0x80) : 0);
    const qint64 frames = samples.size() / frameBytes;
    const char* data = samples.constData();
    qint64 written = 0;
    const Clock::time_point started = Clock::now();
    while (written < frames && !givenUp) {
        const auto n = snd_pcm_uframes_t(std::min<qint64>(periodFrames, frames - written));
        snd_pcm_sframes_t done = snd_pcm_writei(pcm, data + written * frameBytes, n);
        if (done < 0) {
            qCDebug(lcSound) << "output error" << snd_strerror(int(done)) << "after" << written
                             << "of" << frames << "frames";
            done = snd_pcm_recover(pcm, int(done), 1);
        }
        if (done < 0) {
            qCDebug(lcSound) << "output failed:" << snd_strerror(int(done));
            return OutputResult::Failed;
        }
        written += done;
    }
    if (givenUp) return OutputResult::Failed;
    qCDebug(lcSound) << "all written after" << msSinceOpening() << "ms";
    // Waits until the device has played all it was given.
    err = snd_pcm_drain(pcm);
    if (err < 0) {
        qCDebug(lcSound) << "output failed at the end:" << snd_strerror(err);
        return OutputResult::Failed;
    }
    qCDebug(lcSound) << "drained after" << msSinceOpening() << "ms";
    // Never less than the sound's own length: a device may say it is done when it has
    // only taken the last of the sound, not yet played it.
    const auto rest = std::chrono::microseconds(sound.durationUSecs()) - (Clock::now() - started);
    if (rest.count() > 0) std::this_thread::sleep_for(rest);
    return OutputResult::Played;
}
