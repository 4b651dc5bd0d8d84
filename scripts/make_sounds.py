#!/usr/bin/env python3
"""Writes the game's sound set into assets/sounds/: two music loops and the effects.

Everything is synthesised here from sine tables and seeded noise (no recording or sample from
anywhere), then ffmpeg measures the loudness and encodes: about -16 LUFS integrated for music and
effects alike, true peak at most -1 dBFS. Music and the longer effects become Ogg Vorbis, short
effects and the hoof loops plain 16-bit PCM WAV, so the game can keep those whole in memory.

    scripts/make_sounds.py                     # writes assets/sounds/*.ogg, *.wav
    scripts/make_sounds.py --pictures DIR      # also a waveform and a spectrogram PNG of each
    scripts/make_sounds.py --only coin,click   # just these (names without extension)

The same seed gives the same files byte for byte from the WAV side; Vorbis output depends on the
encoder build. Needs python3 and ffmpeg (with libvorbis), both installed by scripts/deps.sh.
"""

import argparse
import array
import json
import math
import os
import random
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds")
SR = 44100
TABLE = 4096
TARGET_LUFS = -16.0
PEAK_CEILING_DB = -1.0

# ---------------------------------------------------------------------------------------------
# Wavetables: one cycle each, looked up with a phase accumulator (far cheaper than summing sines
# per sample in Python).


def table(harmonics):
    t = array.array("f", [0.0] * TABLE)
    for n, amp in harmonics:
        for i in range(TABLE):
            t[i] += amp * math.sin(2 * math.pi * n * i / TABLE)
    peak = max(abs(v) for v in t) or 1.0
    for i in range(TABLE):
        t[i] /= peak
    return t


SINE = table([(1, 1.0)])
SOFT_SAW = table([(n, 1.0 / n**1.4) for n in range(1, 13)])
WARM = table([(1, 1.0), (2, 0.45), (3, 0.25), (4, 0.12), (5, 0.06)])
BRASS = table([(n, 1.0 / n) for n in range(1, 11)])
BELL = table([(1, 1.0), (2.0, 0.5), (3, 0.3), (4, 0.2), (6, 0.1)])
HOLLOW = table([(1, 1.0), (3, 0.35), (5, 0.18), (7, 0.08)])


def osc(tab, freq, n, phase=0.0, vibrato=0.0, vib_rate=5.5, glide=None):
    """n samples of a wavetable at freq (Hz); glide(t) may return a frequency factor."""
    out = array.array("f", [0.0] * n)
    p = phase * TABLE
    step0 = freq * TABLE / SR
    for i in range(n):
        t = i / SR
        step = step0
        if vibrato:
            step *= 1.0 + vibrato * math.sin(2 * math.pi * vib_rate * t)
        if glide:
            step *= glide(t)
        out[i] = tab[int(p) % TABLE]
        p += step
    return out


def envelope(n, attack, decay_rate=0.0, release=0.01, sustain=1.0):
    """Attack ramp, exponential decay towards sustain, and a release ramp to exactly zero."""
    env = array.array("f", [0.0] * n)
    a = max(1, int(attack * SR))
    r = max(1, int(release * SR))
    for i in range(n):
        t = i / SR
        level = sustain + (1.0 - sustain) * math.exp(-decay_rate * t) if decay_rate else 1.0
        if i < a:
            level *= i / a
        if i >= n - r:
            level *= (n - 1 - i) / r
        env[i] = level
    return env


def mul(x, y, gain=1.0):
    return array.array("f", (a * b * gain for a, b in zip(x, y)))


def noise(n, rng):
    return array.array("f", (rng.uniform(-1.0, 1.0) for _ in range(n)))


def lowpass(x, cutoff):
    alpha = 1.0 - math.exp(-2 * math.pi * cutoff / SR)
    out = array.array("f", [0.0] * len(x))
    y = 0.0
    for i, v in enumerate(x):
        y += alpha * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return array.array("f", (a - b for a, b in zip(x, low)))


def mix_into(buf, start, part, gain=1.0, wrap=False):
    """Adds part into buf at sample start; a loop wraps what runs past its end to its start."""
    n = len(buf)
    for i, v in enumerate(part):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def silence(seconds):
    return array.array("f", [0.0] * int(seconds * SR))


# ---------------------------------------------------------------------------------------------
# Instruments


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def pluck(note, dur, tab=WARM):
    n = int(dur * SR)
    return mul(osc(tab, midi(note), n), envelope(n, 0.004, decay_rate=4.0, release=0.03, sustain=0.0))


def lead(note, dur):
    n = int(dur * SR)
    body = osc(HOLLOW, midi(note), n, vibrato=0.004, vib_rate=5.0)
    return mul(body, envelope(n, 0.015, decay_rate=2.5, release=0.05, sustain=0.35))


def pad(notes, dur):
    n = int(dur * SR)
    out = array.array("f", [0.0] * n)
    for k, note in enumerate(notes):
        for detune in (0.997, 1.003):
            mix_into(out, 0, osc(SOFT_SAW, midi(note) * detune, n, phase=0.13 * k + detune), 1.0 / len(notes))
    out = lowpass(out, 1800)
    return mul(out, envelope(n, 0.25, release=0.4))


def bass(note, dur):
    n = int(dur * SR)
    return mul(osc(WARM, midi(note), n), envelope(n, 0.005, decay_rate=3.0, release=0.04, sustain=0.4))


def kick(rng):
    n = int(0.32 * SR)
    body = osc(SINE, 48.0, n, glide=lambda t: 1.0 + 1.6 * math.exp(-t * 30))
    return mul(body, envelope(n, 0.002, decay_rate=14.0, release=0.05, sustain=0.0))


def snare(rng):
    n = int(0.22 * SR)
    rattle = lowpass(highpass(noise(n, rng), 900), 6000)
    tone_part = osc(SINE, 185.0, n)
    out = array.array("f", (0.8 * a + 0.4 * b for a, b in zip(rattle, tone_part)))
    return mul(out, envelope(n, 0.001, decay_rate=22.0, release=0.03, sustain=0.0))


def hat(rng, length=0.06):
    n = int(length * SR)
    return mul(highpass(noise(n, rng), 7000), envelope(n, 0.001, decay_rate=70.0, release=0.01, sustain=0.0))


def brass(note, dur):
    n = int(dur * SR)
    body = osc(BRASS, midi(note), n, vibrato=0.005, vib_rate=5.5)
    body = lowpass(body, 2600)
    return mul(body, envelope(n, 0.04, decay_rate=1.5, release=0.12, sustain=0.6))


def bell(note, dur):
    n = int(dur * SR)
    return mul(osc(BELL, midi(note), n), envelope(n, 0.002, decay_rate=5.0, release=0.05, sustain=0.0))


# ---------------------------------------------------------------------------------------------
# Music: one key each, chords under a melody and a beat, a loop whose tails wrap round to its
# start so the seam is as smooth as any other bar.

# Scale degrees of D major as MIDI notes from D4.
D_MAJOR = [62, 64, 66, 67, 69, 71, 73, 74, 76, 78, 79, 81]


def chord(root_degree, octave_shift=0):
    return [D_MAJOR[(root_degree + k) % 7] + 12 * ((root_degree + k) // 7) - 12 + octave_shift for k in (0, 2, 4)]


def song(bpm, bars, progression, melody, beat, bass_pattern, rng, melody_tone=lead):
    beat_s = 60.0 / bpm
    total = int(bars * 4 * beat_s * SR)
    buf = array.array("f", [0.0] * total)
    for bar in range(bars):
        degree = progression[bar % len(progression)]
        bar_start = int(bar * 4 * beat_s * SR)
        mix_into(buf, bar_start, pad(chord(degree), 4 * beat_s + 0.3), 0.22, wrap=True)
        root = D_MAJOR[degree % 7] - 24
        for offset, length in bass_pattern:
            mix_into(buf, bar_start + int(offset * beat_s * SR), bass(root, length * beat_s), 0.5, wrap=True)
        for offset, kind in beat:
            part = {"k": kick, "s": snare, "h": hat}[kind](rng)
            mix_into(buf, bar_start + int(offset * beat_s * SR), part, {"k": 0.9, "s": 0.45, "h": 0.18}[kind],
                     wrap=True)
    position = 0.0
    for degree, beats in melody:
        if degree is not None:
            note = D_MAJOR[degree] if degree >= 0 else D_MAJOR[degree % 7] - 12
            mix_into(buf, int(position * beat_s * SR), melody_tone(note, beats * beat_s * 1.1), 0.32, wrap=True)
        position += beats
    assert abs(position - bars * 4) < 1e-6, f"melody is {position} beats, the loop {bars * 4}"
    return buf


def menu_theme(rng):
    # 92 bpm, 16 bars (about 42 s): I V vi IV, twice, then vi IV I V, twice.
    progression = [0, 4, 5, 3, 0, 4, 5, 3, 5, 3, 0, 4, 5, 3, 0, 4]
    phrase_a = [(4, 1), (5, 0.5), (4, 0.5), (2, 1), (0, 1), (1, 1), (2, 1), (4, 2),
                (5, 1), (4, 1), (2, 1.5), (1, 0.5), (0, 1), (2, 1), (1, 2)]
    phrase_b = [(4, 1), (5, 0.5), (4, 0.5), (7, 1), (6, 1), (5, 1), (4, 1), (2, 2),
                (3, 1), (4, 1), (5, 1), (4, 1), (2, 1), (1, 1), (0, 2)]
    phrase_c = [(5, 1.5), (6, 0.5), (7, 1), (5, 1), (3, 2), (4, 2), (2, 1.5), (3, 0.5), (4, 1), (2, 1),
                (1, 2), (None, 2)]
    phrase_d = [(5, 1), (7, 1), (9, 1), (8, 1), (7, 2), (4, 2), (2, 1), (4, 1), (5, 1), (4, 1), (0, 3),
                (None, 1)]
    melody = phrase_a + phrase_b + phrase_c + phrase_d
    beat = [(0, "k"), (2, "s"), (2.5, "k"), (3, "h"), (1, "h")]
    bass_pattern = [(0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)]
    return song(92, 16, progression, melody, beat, bass_pattern, rng, melody_tone=lead)


def ride_theme(rng):
    # 140 bpm, 24 bars (about 41 s), driving eighths and a galloping bass: I IV V vi, I IV V V,
    # vi IV I V, ...
    progression = [0, 3, 4, 5, 0, 3, 4, 4, 5, 3, 0, 4, 5, 3, 0, 4, 0, 3, 4, 5, 0, 3, 4, 0]
    riff = [(4, 0.5), (4, 0.5), (5, 0.5), (4, 0.5), (2, 1), (0, 1)]
    riff_up = [(4, 0.5), (5, 0.5), (7, 0.5), (5, 0.5), (4, 1), (2, 1)]
    answer = [(3, 0.5), (2, 0.5), (1, 0.5), (2, 0.5), (4, 1.5), (None, 0.5)]
    close = [(2, 0.5), (1, 0.5), (0, 1), (-3, 1), (0, 1)]
    high = [(7, 1), (9, 0.5), (7, 0.5), (5, 1), (4, 1)]
    section_a = riff + riff_up + answer + close
    section_b = high + [(8, 1), (7, 0.5), (5, 0.5), (4, 2)] + high + [(5, 1), (4, 1), (2, 1), (1, 1)]
    melody = section_a * 2 + section_b + section_a + section_b + section_a
    beat = [(0, "k"), (1, "s"), (1.5, "k"), (2, "k"), (3, "s")] + [(x / 2, "h") for x in range(8)]
    bass_pattern = [(0, 0.75), (0.75, 0.25), (1, 0.75), (1.75, 0.25), (2, 0.75), (2.75, 0.25), (3, 0.75),
                    (3.75, 0.25)]
    return song(140, 24, progression, melody, beat, bass_pattern, rng, melody_tone=pluck)


# ---------------------------------------------------------------------------------------------
# Effects: short, each starting and ending at zero.


def click(rng):
    n = int(0.045 * SR)
    body = osc(SINE, 1700.0, n, glide=lambda t: 1.0 - 4 * t)
    tick = highpass(noise(n, rng), 3000)
    out = array.array("f", (0.8 * a + 0.25 * b for a, b in zip(body, tick)))
    return mul(out, envelope(n, 0.001, decay_rate=110.0, release=0.005, sustain=0.0))


def coin(rng):
    out = silence(0.42)
    mix_into(out, 0, bell(83, 0.09))
    mix_into(out, int(0.07 * SR), bell(88, 0.35))
    return out


def checkpoint(rng):
    out = silence(0.75)
    for k, note in enumerate((74, 78, 81, 86)):
        mix_into(out, int(k * 0.08 * SR), bell(note, 0.75 - k * 0.08), 0.7)
    return out


def hit(rng):
    n = int(0.5 * SR)
    thud = osc(SINE, 70.0, n, glide=lambda t: 1.0 + 1.2 * math.exp(-t * 20))
    crunch = lowpass(noise(n, rng), 1500)
    out = array.array("f", (0.9 * a + 0.6 * b for a, b in zip(thud, crunch)))
    return mul(out, envelope(n, 0.002, decay_rate=9.0, release=0.05, sustain=0.0))


def fail(rng):
    out = silence(2.1)
    for k, (note, length) in enumerate(((69, 0.4), (68, 0.4), (67, 0.4), (66, 0.9))):
        start = int(k * 0.36 * SR)
        n = int(length * SR)
        body = osc(BRASS, midi(note - 12), n, vibrato=0.012 if k == 3 else 0.004, vib_rate=6.0)
        mix_into(out, start, mul(lowpass(body, 1400), envelope(n, 0.02, decay_rate=2.0, release=0.1, sustain=0.5)),
                 0.6)
    return out


def fanfare(rng):
    out = silence(2.8)
    steps = [(62, 0.0, 0.22), (66, 0.18, 0.22), (69, 0.36, 0.22), (74, 0.54, 0.5), (71, 0.98, 0.2),
             (74, 1.16, 1.5)]
    for note, at, length in steps:
        mix_into(out, int(at * SR), brass(note, length), 0.5)
        mix_into(out, int(at * SR), brass(note - 12, length), 0.25)
    for note in (62, 66, 69):
        mix_into(out, int(1.16 * SR), brass(note - 12, 1.5), 0.2)
    for at in (0.0, 0.54, 1.16):
        mix_into(out, int(at * SR), snare(rng), 0.3)
    mix_into(out, int(1.16 * SR), kick(rng), 0.6)
    return out


def hoof(rng, weight=1.0):
    """One hoof on packed dirt: a low knock and a short scatter of grit."""
    n = int(0.11 * SR)
    knock = osc(SINE, 110.0 * (1.1 - 0.1 * weight), n, glide=lambda t: 1.0 + 0.8 * math.exp(-t * 60))
    grit = lowpass(highpass(noise(n, rng), 400), 3500)
    out = array.array("f", (0.9 * a + 0.5 * b for a, b in zip(knock, grit)))
    return mul(out, envelope(n, 0.001, decay_rate=45.0, release=0.01, sustain=0.0), weight)


# Footfalls per stride as fractions of the stride, the order a horse sets its feet down in:
# walk left hind, left fore, right hind, right fore (four even beats); trot diagonal pairs (two
# beats); canter outside hind, the inside-hind/outside-fore pair, leading fore, then the moment of
# suspension (three beats); gallop four quick beats and a longer suspension.
GAITS = {
    "walk": (1.10, [0.0, 0.25, 0.5, 0.75]),
    "trot": (0.70, [0.0, 0.012, 0.5, 0.512]),
    "canter": (0.60, [0.0, 0.22, 0.40]),
    "gallop": (0.44, [0.0, 0.10, 0.22, 0.32]),
}


def hooves(gait):
    def make(rng):
        stride, beats = GAITS[gait]
        strides = 2 if stride > 0.65 else 4  # a loop of a second or two
        buf = array.array("f", [0.0] * int(stride * strides * SR))
        for s in range(strides):
            for k, at in enumerate(beats):
                weight = 0.75 + 0.25 * rng.random() if gait != "trot" or k % 2 == 0 else 0.55
                mix_into(buf, int((s + at) * stride * SR), hoof(rng, weight), wrap=True)
        return buf
    return make


def jump(rng):
    n = int(0.45 * SR)
    air = noise(n, rng)
    # A whoosh: band of noise sweeping up as the horse leaves the ground.
    out = array.array("f", [0.0] * n)
    low = 0.0
    band = 0.0
    for i, v in enumerate(air):
        t = i / SR
        cutoff = 400 + 2600 * (t / 0.45)
        alpha = 1.0 - math.exp(-2 * math.pi * cutoff / SR)
        low += alpha * (v - low)
        band += 0.3 * (low - band)
        out[i] = low - band
    return mul(out, envelope(n, 0.12, decay_rate=0.0, release=0.2), 1.5)


def land(rng):
    out = silence(0.35)
    mix_into(out, 0, hoof(rng, 1.0), 1.0)
    mix_into(out, int(0.05 * SR), hoof(rng, 0.9), 0.9)
    n = int(0.3 * SR)
    dust = mul(lowpass(noise(n, rng), 900), envelope(n, 0.005, decay_rate=12.0, release=0.05, sustain=0.0))
    mix_into(out, 0, dust, 0.5)
    return out


def neigh(rng):
    """A whinny: a bright voice that leaps up, then shakes its way down, through horse-like formants."""
    dur = 1.45
    n = int(dur * SR)
    out = array.array("f", [0.0] * n)

    def pitch(t):
        if t < 0.12:
            return 650 + 500 * (t / 0.12)
        return 1150 - 600 * ((t - 0.12) / (dur - 0.12)) ** 0.8

    formants = [(900, 1.0, 300), (1700, 0.6, 400), (2800, 0.3, 500)]
    phases = [0.0] * 12
    for i in range(n):
        t = i / SR
        trill = 1.0 + 0.06 * math.sin(2 * math.pi * 11.0 * t) * min(1.0, t / 0.2)
        f0 = pitch(t) * trill
        s = 0.0
        for h in range(1, 12):
            fh = f0 * h
            if fh > 9000:
                break
            gain = sum(a * math.exp(-((fh - fc) / bw) ** 2) for fc, a, bw in formants) + 0.05 / h
            phases[h] += fh / SR
            s += gain * SINE[int(phases[h] * TABLE) % TABLE]
        tremolo = 0.75 + 0.25 * math.sin(2 * math.pi * 11.0 * t)
        out[i] = s * tremolo
    breath = lowpass(highpass(noise(n, rng), 1500), 5000)
    mix_into(out, 0, breath, 0.12)
    return mul(out, envelope(n, 0.03, release=0.35))


# name: (maker, format, seamless loop, drive). Drive rounds off the peaks (a soft limiter) so
# percussive sounds reach the loudness target before their peaks reach the ceiling; 0 leaves the
# sound as made.
SOUNDS = {
    "music_menu": (menu_theme, "ogg", True, 1.5),
    "music_ride": (ride_theme, "ogg", True, 1.8),
    "click": (click, "wav", False, 2.0),
    "coin": (coin, "wav", False, 0),
    "checkpoint": (checkpoint, "wav", False, 0),
    "hit": (hit, "wav", False, 2.0),
    "fail": (fail, "ogg", False, 0),
    "complete": (fanfare, "ogg", False, 1.0),
    "hooves_walk": (hooves("walk"), "wav", True, 3.0),
    "hooves_trot": (hooves("trot"), "wav", True, 3.0),
    "hooves_canter": (hooves("canter"), "wav", True, 3.0),
    "hooves_gallop": (hooves("gallop"), "wav", True, 3.0),
    "jump": (jump, "wav", False, 0),
    "land": (land, "wav", False, 2.5),
    "neigh": (neigh, "ogg", False, 0),
}

# ---------------------------------------------------------------------------------------------
# Loudness and files


def write_wav(path, samples, gain=1.0):
    with open(path, "wb") as f:
        data = b"".join(struct.pack("<h", max(-32767, min(32767, int(v * gain * 32767)))) for v in samples)
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt ")
        f.write(struct.pack("<IHHIIHH", 16, 1, 1, SR, SR * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def measure(path):
    """Integrated loudness (LUFS) and true peak (dBTP) as ffmpeg's loudnorm filter reports them."""
    run = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af",
                          "apad=pad_dur=3,loudnorm=print_format=json", "-f", "null", "-"],
                         capture_output=True, text=True, check=True)
    text = run.stderr[run.stderr.rindex("{"):]
    figures = json.loads(text[:text.index("}") + 1])
    return float(figures["input_i"]), float(figures["input_tp"])


def make(name, rng, pictures):
    maker, fmt, loop, drive = SOUNDS[name]
    samples = maker(rng)
    peak = max(abs(v) for v in samples) or 1.0
    if drive:
        samples = [math.tanh(drive * v / peak) for v in samples]
        peak = math.tanh(drive)
    scaled = [v / peak * 0.5 for v in samples]
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, name + ".wav")
        write_wav(raw, scaled)
        lufs, true_peak = measure(raw)  # the short ones are padded with silence, which the gate drops
        # Vorbis overshoots the source's peaks a little: leave it a decibel more room.
        ceiling = PEAK_CEILING_DB - (1.0 if fmt == "ogg" else 0.0)
        gain_db = min(TARGET_LUFS - lufs, ceiling - true_peak)
        gain = 10 ** (gain_db / 20)
        out = os.path.join(OUT, f"{name}.{fmt}")
        if fmt == "wav":
            write_wav(out, scaled, gain)
        else:
            levelled = os.path.join(tmp, name + "_levelled.wav")
            write_wav(levelled, scaled, gain)
            subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", levelled, "-c:a", "libvorbis",
                            "-q:a", "3", "-map_metadata", "-1", "-fflags", "+bitexact", out], check=True)
        final_lufs, final_peak = measure(out)
        if pictures:
            os.makedirs(pictures, exist_ok=True)
            subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", out, "-filter_complex",
                            "showwavespic=s=1200x240:split_channels=0:colors=0x2a7fff", "-frames:v", "1",
                            os.path.join(pictures, name + "_wave.png")], check=True)
            subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", out, "-lavfi",
                            "showspectrumpic=s=1200x400:legend=1", os.path.join(pictures, name + "_spectrum.png")],
                           check=True)
    seconds = len(samples) / SR
    print(f"{name + '.' + fmt:22} {seconds:6.2f} s  {os.path.getsize(out) / 1024:7.1f} KiB  "
          f"{final_lufs:6.1f} LUFS  peak {final_peak:5.1f} dBTP{'  loop' if loop else ''}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pictures", help="also write a waveform and a spectrogram PNG of each sound here")
    parser.add_argument("--only", help="comma-separated names to make (default: all)")
    args = parser.parse_args()
    names = args.only.split(",") if args.only else list(SOUNDS)
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        sys.exit(f"make_sounds: no sound named {', '.join(unknown)}; known: {', '.join(SOUNDS)}")
    os.makedirs(OUT, exist_ok=True)
    for name in names:
        make(name, random.Random(f"gallop-{name}"), args.pictures)
    total = sum(os.path.getsize(os.path.join(OUT, f)) for f in os.listdir(OUT))
    print(f"assets/sounds: {total / 1024:.0f} KiB in all")


if __name__ == "__main__":
    main()
