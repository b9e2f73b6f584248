// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a WAV file synchronously: the call returns when the sound has ended.
#pragma once

#include <QString>
#include <QStringList>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays the file to its end before returning. While it plays no user input of
    // the program is handled (it waits, it is not lost), but a window may be closed. A
    // missing or unreadable file plays a short alert instead; no audio device returns
    // at once.
    virtual void play(const QString& path) = 0;
};

// The real player: our own WAV parser feeding the system's audio output.
class SystemSoundPlayer : public SoundPlayer {
public:
    void play(const QString& path) override;
};

struct WavSound;
// The short chime played in place of a missing or unreadable file.
const WavSound& alertSound();
