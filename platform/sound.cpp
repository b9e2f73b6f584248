#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QTimer>
#include <QtMath>
#include <cmath>

#include "platform/wavfile.h"

// QT_LOGGING_RULES="stellaro.sound.debug=true" shows the course of each sound.
Q_LOGGING_CATEGORY(lcSound, "stellaro.sound", QtWarningMsg)

namespace {

bool soundPlaying = false;

// Qt's PulseAudio sink, when its source is at its end as the stream runs dry, asks the
// server to drain and hands it a pointer to itself for the answer; that answer can come
// after the sink is gone (a crash, seen here about once in 40 plays). A source that never
// says it is at its end keeps the sink off that path; the end is known from the time
// played instead.
class EndlessBuffer : public QBuffer {
  public:
    using QBuffer::QBuffer;
    bool atEnd() const override { return false; }
};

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

QAudioFormat audioFormat(const WavSound& sound) {
    QAudioFormat format;
    format.setSampleRate(sound.sampleRate);
    format.setChannelCount(sound.channels);
    switch (sound.sampleFormat) {
        case SampleFormat::UInt8:
            format.setSampleFormat(QAudioFormat::UInt8);
            break;
        case SampleFormat::Int16:
            format.setSampleFormat(QAudioFormat::Int16);
            break;
        case SampleFormat::Int32:
            format.setSampleFormat(QAudioFormat::Int32);
            break;
        case SampleFormat::Float:
            format.setSampleFormat(QAudioFormat::Float);
            break;
    }
    return format;
}

void playToEnd(const WavSound& sound) {
    if (sound.pcm.isEmpty()) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;

    // Qt's PulseAudio sink runs every pending event, input included, in its destructor.
    // So the sink is never destroyed in here: it goes with deleteLater once the event
    // handler that called us has returned, and the wait below is a plain processEvents
    // loop, which, unlike a nested QEventLoop, runs no deferred deletes of this level.
    const QAudioFormat format = audioFormat(sound);
    auto* sink = new QAudioSink(device, format);
    auto* source = new EndlessBuffer(sink);  // the sink's child, so it outlives the stream
    source->setData(sound.pcm);
    source->open(QIODevice::ReadOnly);
    const qint64 duration = sound.durationUSecs();
    QElapsedTimer clock;
    clock.start();
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [clock, sink](QAudio::State state) {
        qCDebug(lcSound) << clock.elapsed() << "ms: state" << state << "error" << sink->error()
                         << "played" << sink->processedUSecs() << "us";
    });
    qCDebug(lcSound) << "playing" << duration << "us of" << format;
    sink->start(source);
    const qint64 giveUpMs = duration / 1000 + 1500;
    // The tick wakes the wait up while the sound plays.
    QTimer tick;
    tick.start(5);
    // Idle comes when the source is used up; processedUSecs reaches the duration once the
    // stream has played it all. Qt's PulseAudio sink now and then reports the whole
    // duration some 20 ms early, so the sound's own length must also have passed since
    // it started: playing can never take less.
    auto ended = [&] {
        return sink->state() == QAudio::IdleState && sink->processedUSecs() >= duration &&
               clock.nsecsElapsed() >= duration * 1000;
    };
    while (sink->state() != QAudio::StoppedState && clock.elapsed() < giveUpMs && !ended()) {
        // Input waits in the window system's queue and is handled after the sound.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    qCDebug(lcSound) << clock.elapsed() << "ms: done, state" << sink->state() << "played"
                     << sink->processedUSecs() << "us";
    sink->stop();
    sink->deleteLater();
}

}  // namespace

const WavSound& alertSound() {
    static const WavSound sound = makeAlertSound();
    return sound;
}

void SystemSoundPlayer::play(const QString& path) {
    if (soundPlaying) return;
    PlayingFlag flag;
    const std::optional<WavSound> sound = readWavFile(path);
    playToEnd(sound ? *sound : alertSound());
}
