# SPDX-License-Identifier: GPL-3.0-or-later
# The sound tests' judge of a recording: a sound stretched under load is heard whole, a
# sound with 5 ms left out at its start, its end or inside, or silent inside, is not,
# unless the other recorder has those 5 ms. A tone (the game's Si.wav) and noise, whose parts can be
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
    audible part [s0, s1] at ("start", "end" or so many ms into it): ("cut", at, ms)
    leaves ms out, ("stretch", at, ms) puts ms of silence in, ("hole", at, ms) puts ms of
    silence in the place of ms of the sound."""
    body = array.array("h", sound)
    if change:
        kind, at, ms = change
        at = {"start": s0, "end": s1 + 1 - ms * MS}.get(at, s0 + at * MS if isinstance(at, int) else 0)
        if kind in ("cut", "hole"):
            del body[at:at + ms * MS]
        if kind in ("stretch", "hole"):
            body[at:at] = silence(ms)
    return silence(200) + body + silence(200)


CASES = [
    # name, change in the first recording, change in the second, heard whole
    ("as it is", None, None, True),
    ("a quantum of silence inside, in both", ("stretch", 300, 21), ("stretch", 300, 21), True),
    ("four quanta of silence inside", ("stretch", 300, 85), ("stretch", 300, 85), True),
    ("stretched past the margin", ("stretch", 300, 150), ("stretch", 300, 150), False),
    ("5 ms left out at the start", ("cut", "start", 5), ("cut", "start", 5), False),
    ("5 ms left out at the end", ("cut", "end", 5), ("cut", "end", 5), False),
    ("5 ms left out inside", ("cut", 300, 5), ("cut", 300, 5), False),
    ("5 ms silent inside", ("hole", 300, 5), ("hole", 300, 5), False),
    ("5 ms missed by one recorder only", ("cut", 300, 5), None, True),
    ("missed by each recorder in another place", ("cut", 200, 5), ("cut", 500, 5), False),
]


def main(argv):
    src_folder = argv[1]
    sounds = {"Si.wav": hearing.read_mono(os.path.join(src_folder, "Files", "Si.wav")), "noise": noise(0.8)}
    failed = 0
    for sound_name, sound in sounds.items():
        s0, s1 = hearing.audible(sound)
        for name, first, second, expected in CASES:
            recordings = [recorded(sound, s0, s1, first), recorded(sound, s0, s1, second)]
            whole, hearings = hearing.judge(sound, recordings)
            verdict = "ok" if whole == expected else "WRONG"
            failed += whole != expected
            print(f"{verdict:5} {sound_name}, {name}: {'whole' if whole else 'not whole'} "
                  f"({'; '.join(map(str, hearings))})")
    print("PASS" if not failed else f"FAIL: {failed} wrong")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
