// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The system's audio output, one sound at a time, for the sound player.
#pragma once

#include <atomic>

struct WavSound;

enum class OutputResult {
    Played,    // to its end
    Refused,   // the output does not take this format, rate or channel count
    NoOutput,  // no sound device or server to play on
    Failed,    // the output went away or stopped answering, or the play was given up
};

// Plays the sound to its end and returns. Runs on a thread of its own: it may block on
// the output for as long as the output makes it. Once given up is set it stops as soon
// as the output lets it.
OutputResult playOnOutput(const WavSound& sound, const std::atomic<bool>& givenUp);
