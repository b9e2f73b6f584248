# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The sound tests' judge of a recording: a sound stretched under load is heard whole, a
# sound with 5 ms left out at its start, its end or inside, or silent inside, is not,
# unless the other recorder has those 5 ms; with PipeWire, whole periods of its silence
# inside the sound are the server's, nothing else is. A tone (the game's Si.wav) and noise, whose parts can be
# told apart, are both tried.
#   test_hearing.py SOURCE_FOLDER
import array
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hearing  # noqa: E402

RATE = hearing.RATE
MS = RATE // 1000


def noise(seconds):
    rng = random.Random(7)
    return array.array("h", (int(rng.gauss(0, 6000)) for _ in range(int(seconds * RATE))))


def silence(ms):
    return array.array("h", [0] * (ms * MS))


def recorded(sound, s0, s1, change=None):
    """The sound as a recorder would hold it, between silences, with a change made to its
    audible part [s0, s1] at ("start", "end" or so many ms into it): (kind, at, ms) where
    "cut" leaves ms out, "stretch" puts ms of silence in, "hole" puts ms of silence in the
    place of ms of the sound; ("swap", at, (silence, left out)) puts silence in the place
    of another length of the sound."""
    body = array.array("h", sound)
    if change:
        kind, at, ms = change
        cut, put = ms[::-1] if kind == "swap" else {"cut": (ms, 0), "stretch": (0, ms), "hole": (ms, ms)}[kind]
        cut, put = round(cut * RATE / 1000), round(put * RATE / 1000)
        at = {"start": s0, "end": s1 + 1 - cut}.get(at, s0 + at * MS if isinstance(at, int) else 0)
        del body[at:at + cut]
        body[at:at] = array.array("h", [0] * put)
    return silence(200) + body + silence(200)


PERIOD_MS = 1024 / 48  # PipeWire's period in the tests, 21.3 ms
PIPEWIRE = hearing.PIPEWIRE_PERIOD

CASES = [
    # name, change in the first recording, change in the second, server period, heard whole
    ("as it is", None, None, None, True),
    ("stretched by 21 ms inside, in both", ("stretch", 300, 21), ("stretch", 300, 21), None, True),
    ("stretched by 85 ms inside", ("stretch", 300, 85), ("stretch", 300, 85), None, True),
    ("stretched past the margin", ("stretch", 300, 150), ("stretch", 300, 150), None, False),
    ("5 ms left out at the start", ("cut", "start", 5), ("cut", "start", 5), None, False),
    ("5 ms left out at the end", ("cut", "end", 5), ("cut", "end", 5), None, False),
    ("5 ms left out inside", ("cut", 300, 5), ("cut", 300, 5), None, False),
    ("5 ms silent inside", ("hole", 300, 5), ("hole", 300, 5), None, False),
    ("5 ms missed by one recorder only", ("cut", 300, 5), None, None, True),
    ("missed by each recorder in another place", ("cut", 200, 5), ("cut", 500, 5), None, False),
    # PipeWire's silences are whole periods of it, inside the sound.
    ("a server period silent inside", ("hole", 300, PERIOD_MS), ("hole", 300, PERIOD_MS), None, False),
    ("a server period silent inside, PipeWire", ("hole", 300, PERIOD_MS), ("hole", 300, PERIOD_MS),
     PIPEWIRE, True),
    ("two server periods silent inside, PipeWire", ("hole", 300, 2 * PERIOD_MS),
     ("hole", 300, 2 * PERIOD_MS), PIPEWIRE, True),
    ("a server period silent inside for 15 ms of the sound, PipeWire", ("swap", 300, (PERIOD_MS, 15)),
     ("swap", 300, (PERIOD_MS, 15)), PIPEWIRE, True),
    ("a server period silent inside for 40 ms of the sound, PipeWire", ("swap", 300, (PERIOD_MS, 40)),
     ("swap", 300, (PERIOD_MS, 40)), PIPEWIRE, False),
    ("5 ms silent inside, PipeWire", ("hole", 300, 5), ("hole", 300, 5), PIPEWIRE, False),
    ("5 ms left out inside, PipeWire", ("cut", 300, 5), ("cut", 300, 5), PIPEWIRE, False),
    ("a server period left out at the end, PipeWire", ("cut", "end", PERIOD_MS), ("cut", "end", PERIOD_MS),
     PIPEWIRE, False),
]


def main(argv):
    src_folder = argv[1]
    sounds = {"Si.wav": hearing.read_mono(os.path.join(src_folder, "Files", "Si.wav")), "noise": noise(0.8)}
    failed = 0
    for sound_name, sound in sounds.items():
        s0, s1 = hearing.audible(sound)
        for name, first, second, period, expected in CASES:
            recordings = [recorded(sound, s0, s1, first), recorded(sound, s0, s1, second)]
            whole, hearings = hearing.judge(sound, recordings, server_period=period)
            verdict = "ok" if whole == expected else "WRONG"
            failed += whole != expected
            print(f"{verdict:5} {sound_name}, {name}: {'whole' if whole else 'not whole'} "
                  f"({'; '.join(map(str, hearings))})")
    print("PASS" if not failed else f"FAIL: {failed} wrong")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
