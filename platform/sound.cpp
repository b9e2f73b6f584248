// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <QtMath>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/inputhold.h"
#include "platform/soundoutput.h"
#include "platform/wavfile.h"

// QT_LOGGING_RULES="stellaro.sound.debug=true" shows the course of each sound.
Q_LOGGING_CATEGORY(lcSound, "stellaro.sound", QtWarningMsg)

namespace {

// How long past its own length a sound may take before play() gives up on an output
// that has stopped answering.
constexpr qint64 kStallAllowanceMs = 1500;

bool soundPlaying = false;

struct PlayingFlag {
    PlayingFlag() { soundPlaying = true; }
    ~PlayingFlag() { soundPlaying = false; }
};

WavSound makeAlertSound() {
    // A short two-tone chime with a soft start and a decay that ends in silence.
    constexpr int kRate = 44100;
    constexpr double kSeconds = 0.3;
    constexpr int kFrames = int(kRate * kSeconds);
    WavSound sound;
    sound.sampleRate = kRate;
    sound.channels = 1;
    sound.sampleFormat = SampleFormat::Int16;
    sound.pcm.resize(kFrames * 2);
    auto* out = reinterpret_cast<qint16*>(sound.pcm.data());
    for (int i = 0; i < kFrames; ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, (kSeconds - t) / 0.03);
        const double envelope = attack * release * std::exp(-t * 6.0);
        const double wave =
            0.6 * std::sin(2 * M_PI * 880 * t) + 0.4 * std::sin(2 * M_PI * 1320 * t);
        out[i] = qint16(std::lround(wave * envelope * 0.7 * 32767));
    }
    return sound;
}

// One sound on its way through the output, shared by the caller and the thread that
// plays it: the caller may stop waiting before the thread is done.
struct Playback {
    explicit Playback(const WavSound& s) : sound(s) {}
    const WavSound sound;
    std::atomic<bool> givenUp{false};

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;  // the rest is guarded by the mutex
    OutputResult result = OutputResult::Failed;
    QAbstractEventDispatcher* waiting = nullptr;  // woken up when done
};

OutputResult playToEnd(const WavSound& sound) {
    if (sound.pcm.isEmpty()) return OutputResult::Played;
    auto playback = std::make_shared<Playback>(sound);
    playback->waiting = QAbstractEventDispatcher::instance();
    QElapsedTimer clock;
    clock.start();
    std::thread([playback] {
        const OutputResult result = playOnOutput(playback->sound, playback->givenUp);
        std::lock_guard<std::mutex> lock(playback->mutex);
        playback->done = true;
        playback->result = result;
        if (playback->waiting) playback->waiting->wakeUp();
        playback->finished.notify_all();
    }).detach();

    // The sound plays on its thread; here the program waits for its end. Events other
    // than input still run (timers, painting, a window's close request); input is held
    // (see play) and handled after the sound.
    const qint64 giveUpMs = sound.durationUSecs() / 1000 + kStallAllowanceMs;
    // Wakes the wait up when it is time to give up; restarted when it came early.
    QTimer wakeAtGiveUp;
    wakeAtGiveUp.setSingleShot(true);
    wakeAtGiveUp.setTimerType(Qt::PreciseTimer);
    std::unique_lock<std::mutex> lock(playback->mutex);
    for (qint64 left; !playback->done && (left = giveUpMs - clock.elapsed()) > 0;) {
        if (playback->waiting) {
            if (!wakeAtGiveUp.isActive()) wakeAtGiveUp.start(int(left) + 1);
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            lock.lock();
        } else {
            playback->finished.wait_for(lock, std::chrono::milliseconds(left));
        }
    }
    playback->waiting = nullptr;
    if (!playback->done) {
        // The output stopped answering: its thread is left to end when it can.
        playback->givenUp = true;
        qCDebug(lcSound) << clock.elapsed() << "ms: given up";
        return OutputResult::Failed;
    }
    qCDebug(lcSound) << clock.elapsed() << "ms: done," << int(playback->result);
    return playback->result;
}

}  // namespace

const WavSound& alertSound() {
    static const WavSound sound = makeAlertSound();
    return sound;
}

void SystemSoundPlayer::play(const QString& path) {
    if (soundPlaying) return;
    PlayingFlag flag;
    // The player's clicks and keys wait for the sound and come after it, once the
    // handler that plays it has returned; closing the window does not wait. (Qt's own
    // way of leaving input out, which holds the close request as input too, would keep
    // the program from closing for the whole sound.)
    InputHold hold;
    const std::optional<WavSound> sound = readWavFile(path);
    // The alert stands in for a file that cannot be read and for a sound the output
    // does not take.
    if (!sound || playToEnd(*sound) == OutputResult::Refused) playToEnd(alertSound());
}
