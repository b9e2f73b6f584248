// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through the system's own synchronous WAV call. Written for Windows and built
// only there.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include "platform/soundoutput.h"
#include "platform/wavfile.h"

OutputResult playOnOutput(const WavSound& sound, const std::atomic<bool>& givenUp) {
    (void)givenUp;  // the call cannot be left before it returns
    // The system is handed a plain WAV image of the samples already read, never the
    // file itself, so it only ever sees what our reader accepted.
    const QByteArray image = wavFileBytes(sound);
    // No default sound: the program plays its own alert in place of a refused one. The
    // call fails both for a format the output does not take and for no output at all;
    // without an output the alert fails at once as well.
    const BOOL played =
        PlaySoundA(image.constData(), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT);
    return played ? OutputResult::Played : OutputResult::Refused;
}
