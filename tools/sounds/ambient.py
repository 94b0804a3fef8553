"""Looping ambient beds for the areas of each location. Each is rendered a
little longer than its loop and folded into a seamless 20 s loop (the end
crossfaded over the start); slow modulations use whole cycles per loop."""

from . import effects as fx

LOOP = 20.0
FADE = 3.0
TOTAL = LOOP + FADE


def _events(w, rng, make, every, jitter):
    parts, t = [], rng.uniform(0.3, every)
    while t < TOTAL - 2.0:
        parts.append((make(), rng.uniform(0.5, 1.0), t))
        t += every + rng.uniform(-jitter, jitter)
    return parts


def street(w, rng):
    traffic = w.synth(TOTAL, [["brownnoise"]], "lowpass", 350, "tremolo", 0.1, 40, weights=[0.5])
    leaves = w.synth(TOTAL, [["pinknoise"]], "highpass", 3000, "tremolo", 0.25, 50, weights=[0.06])

    def cricket():
        return w.synth(0.25, [["sine", 4400]], "tremolo", 32, 100, "fade", "h", 0.03, 0.25, 0.05, weights=[0.05])

    def car():
        return w.synth(4.0, [["brownnoise"]], "bandpass", 500, "1q", "fade", "h", 2.0, 4.0, 2.0, weights=[0.4])

    parts = [(traffic, 1, 0), (leaves, 1, 0)] + _events(w, rng, cricket, 1.1, 0.2) + _events(w, rng, car, 7.0, 2.0)
    return w.loop(w.mix(parts), LOOP, FADE)


def park(w, rng):
    wind = w.synth(TOTAL, [["pinknoise"]], "bandpass", 1500, "0.7q", "tremolo", 0.2, 60, weights=[0.25])

    def birdsong():
        notes = []
        base = rng.uniform(2600, 3600)
        for i in range(rng.randint(2, 4)):
            f0 = base * rng.uniform(0.9, 1.1)
            chirp = w.synth(0.08, [["sine", "%g:%g" % (f0, f0 * rng.uniform(1.2, 1.6))]], "fade", "h", 0.01, 0.08,
                            0.04, weights=[0.12])
            notes.append((chirp, 1, i * rng.uniform(0.1, 0.16)))
        return w.mix(notes)

    parts = [(wind, 1, 0)] + _events(w, rng, birdsong, 2.3, 1.0)
    return w.loop(w.mix(parts, "reverb", 30), LOOP, FADE)


def warehouse(w, rng):
    hum = w.synth(TOTAL, [["sine", 50], ["sine", 100], ["sine", 150], ["brownnoise"]], "lowpass", 400,
                  weights=[0.12, 0.08, 0.04, 0.2])

    def drip():
        return w.synth(0.06, [["sine", "%g:%g" % (rng.uniform(1200, 1600), 700)]], "fade", "q", 0.001, 0.06, 0.05,
                       weights=[0.15])

    def creak():
        return fx._creak(w, rng, 1.2, 60, 75, level=0.08)

    parts = [(hum, 1, 0)] + _events(w, rng, drip, 1.7, 0.8) + _events(w, rng, creak, 8.0, 2.0)
    return w.loop(w.mix(parts, "reverb", 80, 50, 100), LOOP, FADE)


def cafeteria(w, rng):
    fridge = w.synth(TOTAL, [["sine", 60], ["sine", 120], ["sine", 180], ["pinknoise"]], "lowpass", 1200,
                     "tremolo", 0.05, 20, weights=[0.12, 0.1, 0.04, 0.04])
    tubes = w.synth(TOTAL, [["square", 100]], "bandpass", 3000, "2q", weights=[0.015])
    return w.loop(w.mix([(fridge, 1, 0), (tubes, 1, 0)]), LOOP, FADE)


def shed(w, rng):
    gusts = w.synth(TOTAL, [["brownnoise"], ["pinknoise"]], "bandpass", 550, "0.6q", "tremolo", 0.15, 80,
                    weights=[0.45, 0.15])

    def creak():
        return fx._creak(w, rng, rng.uniform(0.6, 1.2), rng.uniform(70, 90), rng.uniform(95, 120), level=0.12)

    parts = [(gusts, 1, 0)] + _events(w, rng, creak, 5.0, 2.0)
    return w.loop(w.mix(parts), LOOP, FADE)


def room(w, rng):
    tone = w.synth(TOTAL, [["pinknoise"]], "lowpass", 500, weights=[0.05])
    tick = fx._click(w, 3200, 0.01, 0.25)
    tock = fx._click(w, 2400, 0.01, 0.22)
    parts = [(tone, 1, 0)] + [((tick if s % 2 == 0 else tock), 1, s + 0.05) for s in range(int(TOTAL) - 1)]
    return w.loop(w.mix(parts, "reverb", 20), LOOP, FADE)
