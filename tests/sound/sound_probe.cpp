// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drives SystemSoundPlayer::play as the game does, for run_null_sink.sh to time and record.
//   sound_probe play FILE     play once, print how long play() took
//   sound_probe reentry FILE  a timer calls play() again while the first call plays
//   sound_probe input FILE    a real click (xdotool) is sent to a window during play()
//   sound_probe serve         plays each file named on a line of stdin with one player,
//                             printing play_ms for each, until stdin ends
// Lines of the form name=value go to stdout; a failed check prints FAIL and exits 1.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/sound.h"

namespace {

int fail(const char* why) {
    std::printf("FAIL: %s\n", why);
    return 1;
}

double msSince(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }

int playOnce(const QString& file) {
    SystemSoundPlayer player;
    QElapsedTimer clock;
    clock.start();
    player.play(file);
    std::printf("play_ms=%.1f\n", msSince(clock));
    return 0;
}

int playReentered(const QString& file) {
    SystemSoundPlayer player;
    double innerMs = -1;
    QTimer::singleShot(100, [&] {
        QElapsedTimer inner;
        inner.start();
        player.play(file);
        innerMs = msSince(inner);
    });
    QElapsedTimer clock;
    clock.start();
    player.play(file);
    std::printf("outer_ms=%.1f\ninner_ms=%.1f\n", msSince(clock), innerMs);
    if (innerMs < 0) return fail("the timer did not run while the sound played");
    return innerMs < 20 ? 0 : fail("the nested play() did not return at once");
}

// One player for the whole run, as in the game, so the test can change the sound server
// between sounds.
int serve() {
    SystemSoundPlayer player;
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        const QString file = QString::fromLocal8Bit(line).trimmed();
        QElapsedTimer clock;
        clock.start();
        player.play(file);
        std::printf("play_ms=%.1f\n", msSince(clock));
        std::fflush(stdout);
    }
    return 0;
}

class ClickTarget : public QWidget {
public:
    explicit ClickTarget(const QElapsedTimer& clock) : clock_(clock) { setMouseTracking(true); }
    double firstInputMs = -1;
    int presses = 0;
    int releases = 0;

protected:
    bool event(QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::MouseMove || t == QEvent::MouseButtonPress ||
            t == QEvent::MouseButtonRelease) {
            if (firstInputMs < 0) firstInputMs = msSince(clock_);
            presses += t == QEvent::MouseButtonPress;
            releases += t == QEvent::MouseButtonRelease;
        }
        return QWidget::event(e);
    }

private:
    const QElapsedTimer& clock_;
};

int inputWaitsForSound(const QString& file) {
    QElapsedTimer clock;
    clock.start();
    ClickTarget target(clock);
    target.setGeometry(0, 0, 200, 200);
    target.show();
    if (!QTest::qWaitForWindowExposed(&target)) return fail("the window was not shown");

    // The click leaves xdotool 150 ms into the sound; its exit is seen while play() runs.
    double clickSentMs = -1;
    QProcess xdotool;
    QObject::connect(&xdotool, &QProcess::finished, [&] { clickSentMs = msSince(clock); });
    xdotool.start("xdotool", {"sleep", "0.15", "mousemove", "--window",
                              QString::number(target.winId()), "50", "50", "click", "1"});
    if (!xdotool.waitForStarted()) return fail("xdotool did not start");

    SystemSoundPlayer player;
    const double playStartMs = msSince(clock);
    player.play(file);
    const double playReturnedMs = msSince(clock);

    // Back in an event loop the waiting click must arrive.
    QEventLoop afterwards;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (target.releases > 0 || msSince(clock) > playReturnedMs + 3000) afterwards.quit();
    });
    poll.start(10);
    afterwards.exec();
    xdotool.waitForFinished(3000);

    std::printf(
        "play_start_ms=%.1f\nclick_sent_ms=%.1f\nplay_returned_ms=%.1f\n"
        "first_input_ms=%.1f\npresses=%d\nreleases=%d\n",
        playStartMs, clickSentMs, playReturnedMs, target.firstInputMs, target.presses,
        target.releases);
    if (clickSentMs < 0 || clickSentMs > playReturnedMs)
        return fail("the click was not sent while the sound played");
    if (target.presses != 1 || target.releases != 1) return fail("the click was lost");
    if (target.firstInputMs < playReturnedMs)
        return fail("input was handled before play() returned");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && args[1] == "serve") return serve();
    if (args.size() != 3) return fail("usage: sound_probe play|reentry|input FILE | serve");
    const QString& mode = args[1];
    const QString& file = args[2];
    // The game plays its sounds from event handlers, so the probe does too.
    int result = -1;
    QTimer::singleShot(0, [&] {
        if (mode == "play") result = playOnce(file);
        if (mode == "reentry") result = playReentered(file);
        if (mode == "input") result = inputWaitsForSound(file);
        QCoreApplication::quit();
    });
    app.exec();
    return result >= 0 ? result : fail("unknown mode");
}
