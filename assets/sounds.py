#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises the game's four sounds into Files/: Si.wav (right answer), No.wav (wrong
answer), Click1.wav (an answer button lights up) and Click2.wav (the continue arrow lights up).

Standard library only. The output is the same on every run: the only noise comes from a
generator with a fixed seed. Each file is 16-bit PCM, 44100 Hz, mono, with the plain
44-byte RIFF header (RIFF, fmt, data and nothing else).
"""

import math
import os
import random
import struct

RATE = 44100


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(buffer, sound, start_seconds):
    """Adds sound into buffer from start_seconds on, growing nothing: the tail is cut."""
    start = int(round(start_seconds * RATE))
    for i, value in enumerate(sound):
        if start + i >= len(buffer):
            break
        buffer[start + i] += value


def fade(buffer, in_seconds, out_seconds):
    """Raised-cosine fades at both ends, so the first and last samples are exactly 0."""
    n_in = max(1, int(round(in_seconds * RATE)))
    n_out = max(1, int(round(out_seconds * RATE)))
    for i in range(n_in):
        buffer[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    last = len(buffer) - 1
    for i in range(n_out):
        buffer[last - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return buffer


def normalise(buffer, peak):
    top = max(abs(v) for v in buffer)
    return [v * peak / top for v in buffer]


def lowpass(buffer, cutoff):
    """One-pole low-pass filter."""
    a = math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for v in buffer:
        y = (1.0 - a) * v + a * y
        out.append(y)
    return out


def highpass(buffer, cutoff):
    """One-pole high-pass filter (the input less its low-passed self)."""
    return [v - w for v, w in zip(buffer, lowpass(buffer, cutoff))]


def bell(frequency, seconds, decay):
    """A bell-like note: a few partials, the higher ones dying away sooner."""
    partials = ((1.0, 1.0, 1.0), (2.0, 0.32, 0.55), (3.01, 0.12, 0.35), (4.17, 0.05, 0.25))
    n = int(round(seconds * RATE))
    attack = int(0.004 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for ratio, amplitude, decay_share in partials:
            v += amplitude * math.exp(-t / (decay * decay_share)) * math.sin(2 * math.pi * frequency * ratio * t)
        if i < attack:
            v *= i / attack
        out.append(v)
    return out


def square_tone(frequency, seconds, highest=3000.0):
    """A band-limited square wave (odd harmonics up to `highest` Hz) with soft ends."""
    n = int(round(seconds * RATE))
    harmonics = [k for k in range(1, 200, 2) if k * frequency <= highest]
    attack, release = int(0.012 * RATE), int(0.06 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(2 * math.pi * k * frequency * t) / k for k in harmonics)
        if i < attack:
            v *= i / attack
        elif i >= n - release:
            v *= (n - i) / release
        out.append(v)
    return out


def damped(frequency, seconds, decay, amplitude=1.0):
    n = int(round(seconds * RATE))
    return [amplitude * math.exp(-(i / RATE) / decay) * math.sin(2 * math.pi * frequency * i / RATE) for i in range(n)]


def noise_burst(seconds, decay, rng):
    n = int(round(seconds * RATE))
    return [math.exp(-(i / RATE) / decay) * (rng.random() * 2.0 - 1.0) for i in range(n)]


def si():
    """Right answer: three bells rising C6, E6, G6, the last one ringing out."""
    out = silence(0.8)
    for start, frequency in ((0.0, 1046.50), (0.085, 1318.51), (0.17, 1567.98)):
        mix_into(out, bell(frequency, 0.8 - start, 0.22 if start < 0.17 else 0.30), start)
    return fade(normalise(out, 0.7), 0.002, 0.08)


def no():
    """Wrong answer: two low, soft square tones falling G3 to D3."""
    out = silence(0.7)
    mix_into(out, square_tone(196.00, 0.31), 0.0)
    mix_into(out, square_tone(146.83, 0.37), 0.33)
    out = lowpass(lowpass(out, 900.0), 1400.0)
    return fade(normalise(out, 0.38), 0.003, 0.02)


def click1(rng):
    """Answer button: a short crisp click, a noise tick over a quick ping."""
    out = silence(0.040)
    mix_into(out, highpass(noise_burst(0.040, 0.0025, rng), 1500.0), 0.0)
    mix_into(out, damped(1500.0, 0.040, 0.005, 0.6), 0.0)
    return fade(normalise(out, 0.6), 0.0005, 0.008)


def click2(rng):
    """Continue arrow: a higher, wooden knock, two damped tones with a touch of noise."""
    out = silence(0.050)
    mix_into(out, damped(2250.0, 0.050, 0.009, 1.0), 0.0)
    mix_into(out, damped(3480.0, 0.050, 0.005, 0.45), 0.0)
    mix_into(out, damped(5300.0, 0.050, 0.002, 0.2), 0.0)
    mix_into(out, highpass(noise_burst(0.050, 0.0015, rng), 2500.0), 0.0)
    return fade(normalise(out, 0.6), 0.0005, 0.010)


def write_wav(path, samples):
    """16-bit mono PCM behind the plain 44-byte header."""
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def main():
    files = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "Files")
    os.makedirs(files, exist_ok=True)
    rng = random.Random(20240515)
    for name, samples in (("Si.wav", si()), ("No.wav", no()), ("Click1.wav", click1(rng)), ("Click2.wav", click2(rng))):
        write_wav(os.path.join(files, name), samples)
        print("%s: %.3f s" % (name, len(samples) / RATE))


if __name__ == "__main__":
    main()
