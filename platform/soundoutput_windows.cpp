// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through the system's own synchronous WAV call.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <QDir>

#include "platform/soundoutput.h"
#include "platform/wavfile.h"

OutputResult playOnOutput(const WavSound& sound, const std::atomic<bool>& givenUp) {
    (void)givenUp;  // the call cannot be left before it returns
    if (sound.file.isEmpty()) {
        // The sound that stands in for a missing or refused file is the system's own
        // default sound, as the user has set it.
        const BOOL played = PlaySoundW(reinterpret_cast<LPCWSTR>(SND_ALIAS_SYSTEMDEFAULT), nullptr,
                                       SND_ALIAS_ID | SND_SYNC | SND_NODEFAULT);
        return played ? OutputResult::Played : OutputResult::Refused;
    }
    // The file by its name, played to its end. Only files our own reader accepted get
    // here; one the system cannot play after all is said so, and the caller then plays
    // the default sound once (the system's own fallback would play it as well).
    const std::wstring name = QDir::toNativeSeparators(sound.file).toStdWString();
    const BOOL played = PlaySoundW(name.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT);
    return played ? OutputResult::Played : OutputResult::Refused;
}
