# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Whether a sound was heard whole: every part of it, in order, none left out.

A sound server under load may stretch a sound (silence where the stream came late, or a
few milliseconds heard twice), and a recorder under load may itself miss or repeat a few
milliseconds of what was played. Neither is the program's doing. What the program must
not do is leave a part out. So a sound is recorded by two recorders that do not share a
path from the server (a late one loses its own part), and it counts as heard whole when
at least one recording holds it from its start to its end, each part at or after the
place of the part before, none missing, and stretched by no more than a margin.

The parts are placed by their normalised correlation with the recording, 10 ms at a
time; a part that straddles a stretch is placed in halves. A steady tone cannot tell one
period from the next, so for a tone a missing piece shows only as a sound shorter than
its file: that is checked too, to a millisecond.

PipeWire, loaded past what the machine has, now and then runs one of its periods
without the stream and plays a period of silence in the sound's place, for every player
alike, its own included. Given that period, whole periods of silence inside the sound
(not at its start or end) are taken as the server's and listed; nothing else is.

    hearing.py [--margin-ms=N] [--pipewire] SOURCE.wav RECORDING.wav...

prints what each recording holds and exits with 0 when the sound was heard whole.
"""
import array
import math
import operator
import os
import subprocess
import sys
import tempfile
import wave

RATE = 44100
PIPEWIRE_PERIOD = 1024 * RATE / 48000  # the tests' PipeWire runs in 1024 frames at 48 kHz
AUDIBLE = 328  # 1 % of full scale
QUIET = 1000  # a part this faint is not placed: there is too little of it to tell
MATCH = 0.9  # the correlation at which a part of the recording is that part of the sound
BLOCK = RATE // 100  # 10 ms
SMALLEST = BLOCK // 4  # the smallest part that is split no further
CUT_TOLERANCE = RATE // 1000  # 1 ms: where the 1 % threshold falls in a resampled sound
MARGIN_MS = 100  # the most a sound may be stretched


def read_mono(path):
    """The first channel of a 16-bit WAV file at RATE; other files are converted with sox."""
    try:
        with wave.open(path) as w:
            if w.getsampwidth() == 2 and w.getframerate() == RATE:
                return array.array("h", w.readframes(w.getnframes()))[0::w.getnchannels()]
    except (wave.Error, EOFError):
        pass
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "mono.wav")
        subprocess.run(["sox", path, "-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed-integer", out,
                        "remix", "-"], check=True)
        with wave.open(out) as w:
            return array.array("h", w.readframes(w.getnframes()))


def audible(samples):
    loud = [i for i, v in enumerate(samples) if abs(v) >= AUDIBLE]
    return (loud[0], loud[-1]) if loud else None


def _silent_spans(samples, first, last, shortest=2 * CUT_TOLERANCE):
    """The silent stretches inside [first, last], as (start, end) sample indices."""
    found, start = [], None
    for i in range(first, last + 1):
        if abs(samples[i]) < AUDIBLE:
            start = i if start is None else start
        else:
            if start is not None and i - start >= shortest:
                found.append((start, i))
            start = None
    return found


def _ms(samples):
    return round(samples * 1000 / RATE, 1)


def _correlation(a, b):
    ab = sum(map(operator.mul, a, b))
    aa = sum(map(operator.mul, a, a))
    bb = sum(map(operator.mul, b, b))
    return ab / math.sqrt(aa * bb) if aa and bb else 0.0


def _place(src, rec, lo, hi, earliest, latest):
    """Where src[lo:hi] lies in rec, as an offset from earliest to latest, or None."""
    piece = src[lo:hi]
    latest = min(latest, len(rec) - hi)
    if latest < earliest:
        return None

    def at(offset, step=1):
        return _correlation(piece[::step], rec[lo + offset:hi + offset:step])

    def best_near(offset):
        return max((at(o), o) for o in range(max(earliest, offset - 3), min(latest, offset + 3) + 1))
    # Most parts follow the one before at once. Otherwise the first place after it: a
    # stretch only delays what follows, and a tone matches itself again a period later.
    best = best_near(earliest + 3)
    if best[0] >= MATCH:
        return best[1]
    for o in range(earliest, latest + 1):
        if at(o, 2) >= MATCH:
            best = best_near(o)
            if best[0] >= MATCH:
                return best[1]
    return None


class Hearing:
    """What one recording holds of the sound."""

    def __init__(self, src, rec, margin, server_period=None):
        self.whole = False
        self.stretches = []  # (ms into the sound, ms of stretch)
        self.silences = []  # (ms into what was heard, ms of silence) where the sound is not silent
        self.server_silences = []  # those of them the server's: whole periods of it
        self.heard_ms = 0.0
        s0, s1 = audible(src)
        self.file_ms = (s1 - s0) * 1000 / RATE
        span = audible(rec)
        if span is None:
            self.why = "nothing heard"
            return
        r0, r1 = span
        self.heard_ms = (r1 - r0) * 1000 / RATE
        own = [(b - s0, e - b) for b, e in _silent_spans(src, s0, s1)]
        silent = [(b, e) for b, e in _silent_spans(rec, r0, r1)
                  if not any(abs(b - r0 - ob) <= CUT_TOLERANCE and abs(e - b - ol) <= CUT_TOLERANCE for ob, ol in own)]
        self.silences = [(_ms(b - r0), _ms(e - b)) for b, e in silent]
        # A server that runs a period without the stream plays a period of silence in its
        # place, or before it: whole periods of silence inside the sound are its doing.
        holes = []
        if server_period:
            for b, e in silent:
                periods = round((e - b) / server_period)
                if periods >= 1 and abs(e - b - periods * server_period) <= CUT_TOLERANCE:
                    holes.append((b, e))
                    self.server_silences.append((_ms(b - r0), _ms(e - b)))
        head = min(BLOCK, s1 - s0 + 1)
        # Where the sound became audible places its start; a tone would match a period on.
        offset = _place(src, rec, s0, s0 + head, r0 - s0 - 3, r0 - s0 + 3)
        if offset is None:
            self.why = "its start was not heard"
            return
        margin_samples = margin * RATE // 1000
        first = offset
        unplaced = None
        pieces = [(lo, min(lo + BLOCK, s1 + 1)) for lo in range(s0 + head, s1 + 1, BLOCK)]
        while pieces:
            lo, hi = pieces.pop(0)
            if max(map(abs, src[lo:hi])) < QUIET:
                continue
            if any(lo + offset < e and hi + offset > b for b, e in holes):
                continue  # it sounds, if at all, after the server's silence
            found = _place(src, rec, lo, hi, offset - 3, first + margin_samples)
            if found is not None:
                if found - offset > 3:
                    self.stretches.append(((lo - s0) * 1000 / RATE, (found - offset) * 1000 / RATE))
                offset, unplaced = found, None
            elif hi - lo > SMALLEST:
                mid = (lo + hi) // 2
                pieces[0:0] = [(lo, mid), (mid, hi)]
            elif unplaced is None:
                unplaced = lo  # straddles a stretch, unless the next part is missing too
            else:
                break
        if unplaced is not None:
            self.why = f"the part {(unplaced - s0) * 1000 / RATE:.1f} ms into it is missing or out of order"
            return
        # Its parts were found so much later than where they began; unless the sound
        # grew by as much, as much of it is missing (for a tone, which matches itself a
        # period on, a part left out looks like a stretch, and only this tells). Where the
        # server played its silence, what it left out of the stream is its own doing, up
        # to as much as that silence.
        missing = (offset - first) - ((r1 - r0) - (s1 - s0))
        if missing > CUT_TOLERANCE + sum(e - b for b, e in holes):
            self.why = f"{missing * 1000 / RATE:.1f} ms of it are missing"
            return
        if self.heard_ms - self.file_ms > margin:
            self.why = f"stretched by {self.heard_ms - self.file_ms:.1f} ms, more than {margin} ms"
            return
        self.whole = True
        self.why = "whole, in order" if not self.server_silences else "whole but for the server's silences, in order"

    def __str__(self):
        stretched = "".join(f", +{ms:.1f} ms at {at:.0f} ms" for at, ms in self.stretches)
        silent = "".join(f", silent {ms:.1f} ms at {at:.0f} ms" +
                         (" (whole server periods)" if (at, ms) in self.server_silences else "")
                         for at, ms in self.silences)
        return f"heard {self.heard_ms:.1f} ms of {self.file_ms:.1f} ms: {self.why}{stretched}{silent}"


def judge(src, recordings, margin=MARGIN_MS, server_period=None):
    """(heard whole, one Hearing per recording): whole when one of the recordings is.
    server_period, in frames at RATE: the period of a server that may run one without
    the stream (see Hearing)."""
    hearings = [Hearing(src, rec, margin, server_period) for rec in recordings]
    return any(h.whole for h in hearings), hearings


def main(argv):
    margin, period = MARGIN_MS, None
    while len(argv) > 1 and argv[1].startswith("--"):
        if argv[1].startswith("--margin-ms="):
            margin = int(argv[1].split("=", 1)[1])
        elif argv[1] == "--pipewire":
            period = PIPEWIRE_PERIOD
        argv = argv[:1] + argv[2:]
    if len(argv) < 3:
        print("usage: hearing.py [--margin-ms=N] [--pipewire] SOURCE.wav RECORDING.wav...", file=sys.stderr)
        return 2
    whole, hearings = judge(read_mono(argv[1]), [read_mono(p) for p in argv[2:]], margin, period)
    for path, hearing in zip(argv[2:], hearings):
        print(f"{os.path.basename(path)}: {hearing}")
    return 0 if whole else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
