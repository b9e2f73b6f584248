// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up order (instance check, hourglass, splash, hidden load, wait, show) and
// the refusal of a second instance.
#include <QtTest>

#include "app/startup.h"
#include "platform/singleinstance.h"

namespace {
struct Recorder {
    QStringList calls;
    bool other = false;
    int passesUntilSplashCloses = 3;
    bool splashExists = true;
    bool splashClosed = false;

    StartupSteps steps() {
        StartupSteps s;
        s.otherInstanceRunning = [this] {
            calls << "check";
            return other;
        };
        s.warnAlreadyRunning = [this] { calls << "warn"; };
        s.setPointer = [this](bool hourglass) { calls << (hourglass ? "hourglass" : "default"); };
        s.showSplash = [this] { calls << "splash"; };
        s.splashClosed = [this] { return splashClosed; };
        s.splashRunning = [this] { return splashExists && !splashClosed; };
        s.loadMainWindow = [this] { calls << "load"; };
        s.waitForEvents = [this] {
            calls << "events";
            if (splashExists && --passesUntilSplashCloses == 0) splashClosed = true;
        };
        s.unloadSplash = [this] { calls << "unload"; };
        s.showMainWindow = [this] { calls << "show"; };
        return s;
    }
};
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void orderWithSplash();
    void noSplashStillShowsTheWindow();
    void secondInstanceIsRefusedAndLeavesNoTrace();
    void instanceLockIsFreedAndStaleLockTakenOver();
};

void TestStartup::orderWithSplash() {
    Recorder r;
    QVERIFY(runStartup(r.steps()));
    QCOMPARE(r.calls, QStringList({"check", "hourglass", "splash", "load", "events", "events",
                                   "events", "unload", "show", "default"}));
}

void TestStartup::noSplashStillShowsTheWindow() {
    Recorder r;
    r.splashExists = false;
    QVERIFY(runStartup(r.steps()));
    // One pass of events always happens, then the start-up goes on.
    QCOMPARE(r.calls, QStringList({"check", "hourglass", "splash", "load", "events", "unload",
                                   "show", "default"}));
}

void TestStartup::secondInstanceIsRefusedAndLeavesNoTrace() {
    Recorder r;
    r.other = true;
    QVERIFY(!runStartup(r.steps()));
    QCOMPARE(r.calls, QStringList({"check", "warn"}));
}

void TestStartup::instanceLockIsFreedAndStaleLockTakenOver() {
    QTemporaryDir dir;
    {
        SingleInstance first(dir.path());
        QVERIFY(!first.otherInstanceRunning());
        SingleInstance second(dir.path());
        QVERIFY(second.otherInstanceRunning());
        first.release();
        QVERIFY(!second.otherInstanceRunning());
    }
#ifdef Q_OS_UNIX
    // A lock left by a process that no longer exists does not stop the game (on Windows
    // the system frees the lock with the process: see test_singleinstance_windows).
    QFile stale(dir.path() + "/stellaro.lock");
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("999999\nstellaro\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    SingleInstance third(dir.path());
    QVERIFY(!third.otherInstanceRunning());
#endif
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
