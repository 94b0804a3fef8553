"""Synthesised music: songs are composed here as notes on a sixteenth-note
grid (chord progressions in a key, bass lines, arpeggios, drums, and melodies
made of a two-bar motif and its answer), then rendered with sox one track at
a time and mixed in stereo.

Every note of a track becomes a segment exactly as long as the gap to the
next note, counted in samples, so the tracks stay in step to the sample."""

import math

from . import soxtools as sx

MINOR = [0, 2, 3, 5, 7, 8, 10]
MAJOR = [0, 2, 4, 5, 7, 9, 11]


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


# ---------------------------------------------------------------- instruments
# Each returns (sounding seconds, synth voices, weights, effects) for a note.


def _instrument(name, freqs, seconds, vel):
    n = max(1, len(freqs))
    if name == "pluck":
        return seconds, [["pluck", f] for f in freqs], [0.45 * vel / n] * n, [
            "lowpass", 3500, "fade", "q", 0.002, seconds, min(0.08, seconds * 0.4)]
    if name == "pizz":
        s = min(seconds, 0.35)
        return s, [["pluck", f] for f in freqs], [0.6 * vel / n] * n, ["lowpass", 1500, "fade", "q", 0.002, s, s * 0.7]
    if name == "pad":
        voices = [v for f in freqs for v in (["sine", f], ["triangle", f * 1.004])]
        attack, release = min(0.5, seconds * 0.3), min(0.8, seconds * 0.4)
        return seconds, voices, [0.22 * vel / n, 0.12 * vel / n] * n, [
            "lowpass", 2200, "tremolo", 4, 12, "fade", "h", attack, seconds, release]
    if name == "bell":
        f = freqs[0]
        return seconds, [["sine", f], ["sine", f * 2.01], ["sine", f * 3.98]], [0.4 * vel, 0.13 * vel, 0.05 * vel], [
            "fade", "l", 0.002, seconds, seconds * 0.95]
    if name == "vibes":
        f = freqs[0]
        s = max(seconds, 0.5)
        return s, [["sine", f], ["sine", f * 4]], [0.4 * vel, 0.05 * vel], [
            "tremolo", 6, 30, "fade", "l", 0.003, s, s * 0.9]
    if name == "bass":
        f = freqs[0]
        return seconds, [["sine", f], ["triangle", f * 2]], [0.6 * vel, 0.12 * vel], [
            "fade", "q", 0.01, seconds, min(0.12, seconds * 0.3)]
    if name == "saw":
        f = freqs[0]
        return seconds, [["sawtooth", f], ["sawtooth", f * 1.006]], [0.3 * vel, 0.3 * vel], [
            "lowpass", 700, "fade", "q", 0.004, seconds, min(0.04, seconds * 0.3)]
    if name == "stab":
        return seconds, [["square", f] for f in freqs], [0.18 * vel / n] * n, [
            "lowpass", 1600, "fade", "q", 0.004, seconds, seconds * 0.6]
    if name == "lead":
        f = freqs[0]
        return seconds, [["square", f], ["triangle", f * 2]], [0.22 * vel, 0.1 * vel], [
            "lowpass", 2600, "fade", "q", 0.008, seconds, min(0.06, seconds * 0.3)]
    if name == "organ":
        voices = [v for f in freqs for v in (["sine", f], ["sine", f * 2], ["sine", f * 3])]
        return seconds, voices, [0.25 * vel / n, 0.12 * vel / n, 0.06 * vel / n] * n, [
            "tremolo", 6, 20, "fade", "q", 0.01, seconds, min(0.1, seconds * 0.3)]
    if name == "kick":
        return 0.25, [["sine", "120:42"]], [0.9 * vel], ["fade", "q", 0.002, 0.25, 0.22]
    if name == "snare":
        return 0.17, [["whitenoise"], ["sine", 185]], [0.45 * vel, 0.3 * vel], [
            "highpass", 180, "lowpass", 7500, "fade", "q", 0.001, 0.17, 0.15]
    if name == "hat":
        return 0.045, [["whitenoise"]], [0.3 * vel], ["highpass", 7000, "fade", "q", 0.001, 0.045, 0.04]
    if name == "openhat":
        return 0.2, [["whitenoise"]], [0.25 * vel], ["highpass", 6500, "fade", "q", 0.001, 0.2, 0.18]
    if name == "shaker":
        return 0.07, [["pinknoise"]], [0.2 * vel], ["highpass", 5000, "fade", "h", 0.02, 0.07, 0.04]
    if name == "rim":
        return 0.03, [["square", 820], ["whitenoise"]], [0.25 * vel, 0.2 * vel], [
            "bandpass", 1800, "1q", "fade", "q", 0.001, 0.03, 0.025]
    raise ValueError("unknown instrument " + name)


# ---------------------------------------------------------------- tracks and songs


class Track:
    def __init__(self, instrument, volume=1.0, pan=0.0, effects=()):
        self.instrument = instrument
        self.volume = volume
        self.pan = pan  # -1 left .. 1 right
        self.effects = list(effects)
        self.notes = []  # (step, midi list, gate steps, velocity)

    def add(self, step, midi, gate, vel=1.0):
        self.notes.append((step, midi if isinstance(midi, list) else [midi], gate, vel))


class Song:
    def __init__(self, bpm, bars):
        self.bpm = bpm
        self.bars = bars
        self.steps = bars * 16
        self.step_samples = int(round(sx.RATE * 60.0 / bpm / 4))
        self.tracks = []

    def track(self, instrument, volume=1.0, pan=0.0, effects=()):
        t = Track(instrument, volume, pan, effects)
        self.tracks.append(t)
        return t

    @property
    def seconds(self):
        return self.steps * self.step_samples / sx.RATE


def _segment(w, cache, instrument, midi, gate_seconds, samples, vel):
    key = (instrument, tuple(midi), round(gate_seconds, 3), samples, round(vel, 2))
    if key in cache:
        return cache[key]
    seconds, voices, weights, effects = _instrument(instrument, [hz(m) for m in midi], gate_seconds, vel)
    out = w.path()
    sx.synth(out, seconds, voices, effects + ["pad", 0, samples / sx.RATE + 0.1, "trim", 0, "%ds" % samples],
             weights=weights)
    cache[key] = out
    return out


def _render_track(w, song, track, cache):
    notes = sorted(track.notes, key=lambda n: n[0])
    notes = [n for n in notes if n[0] < song.steps]
    if not notes:
        return None
    files = []
    if notes[0][0] > 0:
        files.append(_silence_samples(w, cache, notes[0][0] * song.step_samples))
    step_seconds = song.step_samples / sx.RATE
    for i, (step, midi, gate, vel) in enumerate(notes):
        end = notes[i + 1][0] if i + 1 < len(notes) else song.steps
        if end <= step:
            continue  # two notes on one step in a monophonic track: the later wins
        samples = (end - step) * song.step_samples
        files.append(_segment(w, cache, track.instrument, midi, gate * step_seconds, samples, vel))
    # sox takes a few hundred inputs at once; join in batches to stay well clear of limits.
    while len(files) > 200:
        files = [w.concat(files[i:i + 200]) for i in range(0, len(files), 200)]
    return w.concat(files) if len(files) > 1 else files[0]


def _silence_samples(w, cache, samples):
    key = ("silence", samples)
    if key not in cache:
        out = w.path()
        sx.sox("-r", sx.RATE, "-c", 1, "-n", out, "trim", 0, "%ds" % samples)
        cache[key] = out
    return cache[key]


def render(w, song, master_effects=(), stereo=True, headroom=0.45):
    """Renders every track and mixes them; returns the WAV."""
    cache = {}
    parts = []
    for track in song.tracks:
        mono = _render_track(w, song, track, cache)
        if mono is None:
            continue
        if track.effects:
            mono = w.fx(mono, *track.effects)
        if stereo:
            angle = (track.pan + 1) * math.pi / 4
            placed = w.path()
            sx.sox(mono, "-c", 2, placed, "remix", "1v%.3f" % math.cos(angle), "1v%.3f" % math.sin(angle))
        else:
            placed = mono
        parts.append((placed, track.volume * headroom, 0))
    return w.mix(parts, *master_effects)


# ---------------------------------------------------------------- harmony and melody


class Key:
    def __init__(self, root, scale):
        self.root = root  # midi of the tonic
        self.scale = scale

    def note(self, degree, raise7=False):
        octave, d = divmod(degree, 7)
        semis = self.scale[d] + (1 if raise7 and d == 6 and self.scale is MINOR else 0)
        return self.root + semis + 12 * octave

    def chord(self, degree, raise7=False, size=3):
        return [self.note(degree + 2 * i, raise7) for i in range(size)]


def chord_tones(degree):
    return [degree, degree + 2, degree + 4]


def motif(rng, rhythm_bars, chords, low, high, start):
    """Scale degrees for the onsets of `rhythm_bars` (one rhythm per bar):
    chord tones on strong steps, stepwise motion between, starting near
    `start`. Returns a list of (bar, step, length, degree)."""
    out = []
    current = start
    for b, rhythm in enumerate(rhythm_bars):
        chord = chords[b]
        for step, length in rhythm:
            strong = step % 4 == 0
            if strong or rng.random() < 0.4:
                candidates = [t + 7 * o for t in chord_tones(chord) for o in range(-2, 3)]
                candidates = [c for c in candidates if low <= c <= high]
                candidates.sort(key=lambda c: (abs(c - current), rng.random()))
                current = candidates[0] if rng.random() < 0.7 or len(candidates) < 2 else candidates[1]
            else:
                current = max(low, min(high, current + rng.choice([-1, 1, 1, -2, 2])))
            out.append((b, step, length, current))
    return out


def answer(rng, question, shift, chord_last, low, high):
    """The motif again, moved by `shift` degrees, ending on the root of the last chord."""
    notes = [(b, s, l, max(low, min(high, d + shift))) for b, s, l, d in question]
    if notes:
        b, s, l, d = notes[-1]
        roots = [chord_last + 7 * o for o in range(-2, 3) if low <= chord_last + 7 * o <= high]
        notes[-1] = (b, s, l, min(roots, key=lambda r: abs(r - d)) if roots else d)
    return notes


def place_melody(track, key, notes, first_bar, chords_raise7, gate_scale=1.0, vel=1.0):
    for b, step, length, degree in notes:
        bar = first_bar + b
        raise7 = chords_raise7[bar] if bar < len(chords_raise7) else False
        track.add(bar * 16 + step, key.note(degree, raise7), max(1, length * gate_scale), vel)
