// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up procedure: one instance only, the hourglass, the splash, the main
// window loaded hidden, the wait for the splash, then the main window.
#pragma once

#include <functional>

struct StartupSteps {
    std::function<bool()> otherInstanceRunning;
    std::function<void()> warnAlreadyRunning;
    std::function<void(bool hourglass)> setPointer;
    std::function<void()> showSplash;      // may fail to make a splash at all
    std::function<bool()> splashClosed;    // true once the splash has said it closed
    std::function<bool()> splashRunning;   // false once the splash closed or if there is none
    std::function<void()> loadMainWindow;  // creates and loads it without showing it
    std::function<void()> waitForEvents;   // processes pending events, waiting for some
    std::function<void()> unloadSplash;
    std::function<void()> showMainWindow;
};

// Returns false when another instance is running (nothing else was done then).
bool runStartup(const StartupSteps& steps);

// The real steps for this program; the main window and splash live until the program ends.
int runProgram(int argc, char** argv);
