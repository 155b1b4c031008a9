#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/sounds/ (16-bit mono PCM WAV, 22050 Hz).

Every clip is additive synthesis with soft envelopes, normalised to a peak well below full scale so
that a few overlapping clips still mix without clipping. Run again after changing a recipe:

    python3 tools/make_sounds.py [OUTPUT_DIR]
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
# Short fades at both ends of every clip so none starts or stops with a step.
EDGE_IN = 0.003
EDGE_OUT = 0.010


def samples(duration):
    return int(round(duration * RATE))


def silence(duration):
    return [0.0] * samples(duration)


def mix_into(out, clip, at):
    """Adds `clip` into `out` starting at `at` seconds, growing `out` when needed."""
    start = samples(at)
    if len(out) < start + len(clip):
        out.extend([0.0] * (start + len(clip) - len(out)))
    for i, x in enumerate(clip):
        out[start + i] += x


def harmonic_tone(freq, duration, partials, vibrato=(0.0, 0.0)):
    """A tone of `freq` (a number or a function of time) with partials [(multiple, amplitude)].
    Partials above the Nyquist limit are left out so nothing aliases."""
    depth, rate = vibrato
    out = []
    phase = 0.0
    for i in range(samples(duration)):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        f *= 1.0 + depth * math.sin(2 * math.pi * rate * t)
        phase += 2 * math.pi * f / RATE
        x = 0.0
        for multiple, amplitude in partials:
            if f * multiple < RATE / 2 * 0.9:
                x += amplitude * math.sin(phase * multiple)
        out.append(x)
    return out


def envelope(clip, attack, release, decay=None):
    """Linear attack, optional exponential decay (time constant `decay`), cosine release."""
    n = len(clip)
    a = max(1, samples(attack))
    r = max(1, samples(release))
    out = []
    for i, x in enumerate(clip):
        g = min(1.0, i / a)
        if decay:
            g *= math.exp(-(i / RATE) / decay)
        if i >= n - r:
            g *= 0.5 * (1 + math.cos(math.pi * (i - (n - r)) / r))
        out.append(x * g)
    return out


def low_noise(duration, smoothing, seed):
    """Noise through a one-pole low-pass: a soft rumble rather than a hiss."""
    rng = random.Random(seed)
    out = []
    y = 0.0
    for _ in range(samples(duration)):
        y += smoothing * (rng.uniform(-1, 1) - y)
        out.append(y)
    peak = max(abs(x) for x in out) or 1.0
    return [x / peak for x in out]


def saw_partials(count, rolloff):
    return [(k, 1.0 / k**rolloff) for k in range(1, count + 1)]


def square_partials(count, rolloff):
    return [(k, 1.0 / k**rolloff) for k in range(1, count + 1, 2)]


SOFT_BEEP = [(1, 1.0), (2, 0.12), (3, 0.2)]
BELL = [(1, 1.0), (2, 0.3), (3, 0.1)]


def beep(freq, duration):
    return envelope(harmonic_tone(freq, duration, SOFT_BEEP), 0.008, 0.04)


def bell(freq, duration, decay, partials=BELL):
    return envelope(harmonic_tone(freq, duration, partials), 0.003, 0.05, decay)


def click():
    tone = harmonic_tone(1900, 0.05, [(1, 1.0), (2.1, 0.3)])
    return envelope(tone, 0.001, 0.01, 0.008)


def engine_start():
    duration = 0.9
    # The firing rate climbs as the engine catches; its harmonics carry the rumble.
    def firing(t):
        return 28 + 42 * (t / duration) ** 0.7
    rumble = harmonic_tone(firing, duration, saw_partials(12, 1.1))
    noise = low_noise(duration, 0.05, seed=7)
    out = []
    for i, (r, n) in enumerate(zip(rumble, noise)):
        t = i / RATE
        swell = 0.35 + 0.65 * min(1.0, t / 0.6)
        out.append(swell * (r + 0.35 * n))
    return envelope(out, 0.04, 0.18)


def two_tone_horn(low, high, duration, partials):
    a = harmonic_tone(low, duration, partials, vibrato=(0.004, 5.5))
    b = harmonic_tone(high, duration, partials, vibrato=(0.004, 6.1))
    return envelope([x + y for x, y in zip(a, b)], 0.02, 0.06)


def bus_horn():
    return two_tone_horn(185.0, 233.1, 0.5, saw_partials(14, 1.3))


def traffic_horn():
    return two_tone_horn(400.0, 500.0, 0.4, saw_partials(8, 1.6))


def good_job():
    out = silence(0.8)
    for n, freq in enumerate([523.25, 659.25, 783.99, 1046.5]):
        # The last note rings longer so the phrase ends rather than stops.
        mix_into(out, bell(freq, 0.5, 0.16 if n < 3 else 0.22), 0.1 * n)
    return out


def traffic_violation():
    out = silence(0.5)
    for at in (0.0, 0.27):
        buzz = harmonic_tone(130.0, 0.22, square_partials(15, 1.3))
        mix_into(out, envelope(buzz, 0.006, 0.02), at)
    return out


def checkpoint():
    return bell(1318.5, 0.7, 0.2, [(1, 1.0), (2, 0.35), (3, 0.15), (4.2, 0.08)])


def announcement():
    out = silence(1.2)
    mix_into(out, bell(783.99, 0.7, 0.3), 0.0)
    mix_into(out, bell(622.25, 0.75, 0.3), 0.45)
    return envelope(out, 0.001, 0.1)


def reverse():
    out = silence(0.3)
    mix_into(out, envelope(harmonic_tone(1000.0, 0.18, SOFT_BEEP), 0.005, 0.02), 0.0)
    return out


# File name (as the gameplay scene's sound service names them), recipe, target peak (fraction of
# full scale), set so that the clips sound about equally loud.
CLIPS = [
    ("click.wav", click, 0.5),
    ("enginstart.wav", engine_start, 0.7),
    ("three.wav", lambda: beep(440.0, 0.22), 0.45),
    ("two.wav", lambda: beep(554.37, 0.22), 0.45),
    ("one.wav", lambda: beep(659.25, 0.22), 0.45),
    ("start.wav", lambda: beep(880.0, 0.6), 0.45),
    ("bushorn.wav", bus_horn, 0.7),
    ("goodJob.wav", good_job, 0.65),
    ("trafficViolation.wav", traffic_violation, 0.45),
    ("trafichorn.wav", traffic_horn, 0.55),
    ("checkpoints.wav", checkpoint, 0.6),
    ("announcemeent.wav", announcement, 0.6),
    ("busreverse.wav", reverse, 0.4),
]


def finish(clip, peak):
    clip = envelope(clip, EDGE_IN, EDGE_OUT)
    top = max(abs(x) for x in clip)
    return [x * peak / top for x in clip]


def write_wav(path, clip):
    frames = b"".join(struct.pack("<h", int(round(x * 32767))) for x in clip)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    out_dir = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds"
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, recipe, peak in CLIPS:
        clip = finish(recipe(), peak)
        write_wav(out_dir / name, clip)
        print(f"{name}: {len(clip) / RATE:.2f} s")


if __name__ == "__main__":
    main()
