"""The songs of the playlists, composed with music.py.

- Menu: slow and a little mysterious. Minor key, pad chords, a plucked
  arpeggio in eighths, a sine bass and a bell melody (a motif and its answer).
- Game: sneaking. Minor key, a pizzicato walking bass with a chromatic
  approach to each chord, off-beat hats and rim clicks, muted off-beat chord
  stabs and a sparse vibraphone melody with rests.
- Chase: running. Fast minor key, four-on-the-floor kick, snare on two and
  four, eighth hats, a driving sawtooth bass in octaves, syncopated stabs
  and a sixteenth-note lead ostinato.
- Van radio: a cheerful major-key loop heard through a small speaker.
"""

from . import music as m
from .music import MAJOR, MINOR, Key, Song

MENU_RHYTHMS = [[(0, 6), (6, 2), (8, 8)], [(0, 4), (4, 4), (8, 4), (12, 4)], [(0, 8), (8, 6), (14, 2)],
                [(2, 6), (8, 8)], [(0, 12), (12, 4)]]
GAME_RHYTHMS = [[(0, 1), (3, 1), (6, 2), (10, 1), (12, 2)], [(0, 2), (4, 1), (5, 1), (8, 3), (14, 1)],
                [(2, 1), (4, 1), (6, 1), (8, 4)], [(0, 3), (6, 1), (7, 1), (8, 2)], []]
CHASE_RHYTHMS = [[(0, 2), (2, 1), (3, 1), (4, 2), (6, 2), (8, 2), (10, 1), (11, 1), (12, 2), (14, 2)],
                 [(0, 3), (3, 3), (6, 2), (8, 3), (11, 3), (14, 2)],
                 [(0, 1), (1, 1), (2, 1), (3, 1), (4, 4), (8, 2), (10, 2), (12, 4)],
                 [(0, 2), (2, 2), (4, 2), (6, 1), (7, 1), (8, 4), (12, 2), (14, 2)]]


def _progression(prog, bars, outro=2):
    """Chords per bar: the progression repeated, then the tonic for the outro."""
    chords = [prog[b % len(prog)] for b in range(bars - outro)] + [(0, False)] * outro
    return [d for d, _ in chords], [r for _, r in chords]


def _melody(rng, track, key, degrees, raise7, sections, rhythms, gate_scale, vel):
    """sections: (first bar, low, high, start degree) of four-bar question/answer pairs."""
    for first, low, high, start in sections:
        q_rhythm = [rng.choice(rhythms[:-1]), rng.choice(rhythms)]
        question = m.motif(rng, q_rhythm, degrees[first:first + 2], low, high, start)
        shift = degrees[first + 2] - degrees[first]
        reply = m.answer(rng, question, shift, degrees[first + 3], low, high)
        m.place_melody(track, key, question, first, raise7, gate_scale, vel)
        m.place_melody(track, key, [(b + 2, s, l, d) for b, s, l, d in reply], first, raise7, gate_scale, vel)


def menu(rng, v):
    key = [Key(57, MINOR), Key(50, MINOR), Key(52, MINOR)][v]
    prog = [[(0, False), (5, False), (2, False), (6, False)], [(0, False), (3, False), (5, False), (4, True)],
            [(0, False), (5, False), (3, False), (4, True)]][v]
    song = Song([76, 70, 80][v], 16)
    degrees, raise7 = _progression(prog, song.bars)
    pad = song.track("pad", 0.8, -0.3, ["reverb", 70])
    arp = song.track("pluck", 0.55, 0.4, ["reverb", 50])
    bass = song.track("bass", 0.9)
    bell = song.track("bell", 0.6, 0.1, ["reverb", 60])
    for bar in range(song.bars):
        chord = key.chord(degrees[bar], raise7[bar])
        pad.add(bar * 16, chord, 16, 0.9)
        if bar >= 2:
            bass.add(bar * 16, chord[0] - 12, 15)
        if bar < song.bars - 1:
            tones = chord + [chord[0] + 12]
            for i, t in enumerate([0, 1, 2, 3, 2, 1, 0, 1]):
                arp.add(bar * 16 + 2 * i, tones[t] + 12, 3, 1.0 if i % 2 == 0 else 0.7)
    _melody(rng, bell, key, degrees, raise7, [(2, 7, 14, 9), (6, 9, 16, 11), (10, 7, 14, 9)], MENU_RHYTHMS, 1.0, 0.9)
    bell.add((song.bars - 2) * 16, key.note(7), 24, 0.8)
    return song, ["fade", "q", 1.5, song.seconds, 3.5]


def game(rng, v):
    key = [Key(50, MINOR), Key(52, MINOR), Key(48, MINOR)][v]
    prog = [[(0, False), (0, False), (3, False), (4, True)], [(0, False), (5, False), (3, False), (4, True)],
            [(0, False), (3, False), (0, False), (4, True)]][v]
    song = Song([100, 94, 106][v], 16)
    degrees, raise7 = _progression(prog, song.bars)
    bass = song.track("pizz", 1.0, -0.1)
    hat = song.track("hat", 0.5, 0.35)
    rim = song.track("rim", 0.45, -0.25)
    stab = song.track("stab", 0.5, -0.4, ["reverb", 30])
    kick = song.track("kick", 0.6)
    vibes = song.track("vibes", 0.7, 0.25, ["reverb", 45])
    for bar in range(song.bars):
        d = degrees[bar]
        nxt = key.note(degrees[bar + 1] if bar + 1 < song.bars else 0) - 12
        walk = [key.note(d, raise7[bar]) - 12, key.note(d + 4, raise7[bar]) - 12, key.note(d + 2, raise7[bar]) - 12,
                nxt - 1]
        last = bar == song.bars - 1
        for beat, note in enumerate(walk[:1] if last else walk):
            bass.add(bar * 16 + beat * 4, note, 2, 1.0 if beat % 2 == 0 else 0.8)
        if 1 <= bar < song.bars - 1:
            for s in (2, 6, 10, 14):
                hat.add(bar * 16 + s, 60, 1, 0.6 if s % 4 == 2 else 0.4)
        if 2 <= bar < song.bars - 1:
            rim.add(bar * 16 + 12, 60, 1, 0.7)
            if bar % 2:
                rim.add(bar * 16 + 15, 60, 1, 0.4)
        if 4 <= bar < song.bars - 2:
            chord = key.chord(d, raise7[bar])
            stab.add(bar * 16 + 6, chord, 1, 0.6)
            stab.add(bar * 16 + 14, chord, 1, 0.5)
        if 8 <= bar < 12:
            kick.add(bar * 16, 36, 2, 0.6)
            kick.add(bar * 16 + 8, 36, 2, 0.4)
    _melody(rng, vibes, key, degrees, raise7, [(4, 7, 13, 9), (8, 9, 15, 11)], GAME_RHYTHMS, 1.0, 0.9)
    m.place_melody(vibes, key, m.motif(rng, [GAME_RHYTHMS[0], GAME_RHYTHMS[2]], degrees[12:14], 7, 13, 9), 12,
                   raise7)
    vibes.add((song.bars - 1) * 16, key.note(7), 12, 0.7)
    return song, ["fade", "q", 1.0, song.seconds, 3.0]


def chase(rng, v):
    key = [Key(52, MINOR), Key(57, MINOR), Key(50, MINOR)][v]
    prog = [[(0, False), (5, False), (6, False), (0, False)], [(0, False), (0, False), (5, False), (6, False)],
            [(0, False), (6, False), (5, False), (4, True)]][v]
    song = Song([156, 162, 150][v], 24)
    degrees, raise7 = _progression(prog, song.bars, outro=1)
    kick = song.track("kick", 1.0)
    snare = song.track("snare", 0.7, 0.1)
    hat = song.track("hat", 0.45, 0.35)
    openhat = song.track("openhat", 0.35, 0.35)
    bass = song.track("saw", 0.8)
    stab = song.track("stab", 0.55, -0.35, ["reverb", 30])
    lead = song.track("lead", 0.5, 0.2, ["reverb", 25])
    final = song.bars - 1
    for bar in range(song.bars):
        base = bar * 16
        chord = key.chord(degrees[bar], raise7[bar])
        if bar == final:
            kick.add(base, 36, 2)
            stab.add(base, chord, 8, 1.0)
            bass.add(base, chord[0] - 24, 8)
            continue
        for s in (0, 4, 8, 12):
            kick.add(base + s, 36, 2)
        root = chord[0] - 24
        for i in range(8):
            bass.add(base + 2 * i, root + (12 if i % 2 else 0), 1.6, 1.0 if i % 2 == 0 else 0.75)
        if bar >= 2:
            fill = bar % 8 == 7
            for s in ((4, 12, 13, 14, 15) if fill else (4, 12)):
                snare.add(base + s, 60, 1, 1.0 if s in (4, 12) else 0.6)
            for s in range(0, 16, 2):
                if not (bar % 2 and s == 14):
                    hat.add(base + s, 60, 1, 0.8 if s % 4 == 0 else 0.5)
            if bar % 2:
                openhat.add(base + 14, 60, 2, 0.7)
        if bar >= 4:
            for s in (0, 6, 12):
                stab.add(base + s, chord, 2, 0.9 if s == 0 else 0.7)
    _melody(rng, lead, key, degrees, raise7, [(4, 7, 14, 9), (8, 7, 14, 9), (12, 9, 16, 11), (16, 9, 16, 11),
                                              (19, 7, 14, 9)], CHASE_RHYTHMS, 0.9, 0.9)
    return song, ["fade", "q", 0.3, song.seconds, 2.0]


def radio(rng, v):
    """Twelve bars and a thirteenth that repeats the first, for a seamless loop."""
    key = Key(48, MAJOR)
    prog = [(0, False), (4, False), (5, False), (3, False)]
    song = Song(118, 13)
    degrees = [prog[b % 4][0] for b in range(song.bars)]
    raise7 = [False] * song.bars
    bass = song.track("bass", 0.9)
    organ = song.track("organ", 0.5, -0.2)
    kick = song.track("kick", 0.7)
    snare = song.track("snare", 0.5)
    hat = song.track("hat", 0.4, 0.2)
    bell = song.track("bell", 0.6, 0.2)
    for bar in range(song.bars):
        base = bar * 16
        chord = key.chord(degrees[bar])
        for i, s in enumerate((0, 4, 8, 12)):
            bass.add(base + s, chord[0] - 12 + (7 if i % 2 else 0), 3)
            organ.add(base + s + 2, [c + 12 for c in chord], 1, 0.8)
        kick.add(base, 36, 2)
        kick.add(base + 8, 36, 2)
        snare.add(base + 4, 60, 1)
        snare.add(base + 12, 60, 1)
        for s in range(0, 16, 2):
            hat.add(base + s, 60, 1, 0.7 if s % 4 == 0 else 0.45)
    melody = m.motif(rng, [MENU_RHYTHMS[1], MENU_RHYTHMS[0]], degrees[0:2], 7, 14, 9)
    reply = m.answer(rng, melody, degrees[2] - degrees[0], degrees[3], 7, 14)
    # Bar 12 repeats bar 0, so the loop's crossfade joins like with like.
    for first, notes in ((0, melody), (2, reply), (4, melody), (6, reply), (8, melody), (10, reply), (12, melody)):
        m.place_melody(bell, key, notes, first, raise7)
    return song


def render_radio(w, rng):
    song = radio(rng, 0)
    bar_seconds = 16 * song.step_samples / m.sx.RATE
    full = m.render(w, song, stereo=False)
    loop = w.loop(full, 12 * bar_seconds, bar_seconds * 0.5)
    # A small speaker in a van: narrow band, a little crunch.
    return w.fx(loop, "highpass", 320, "lowpass", 3400, "overdrive", 6, "gain", -6)
