"""Recipes for the synthesised effects. Each takes a Work, a seeded random
source and the variant number, and returns the finished (unnormalised) WAV.
Levels are kept low inside a recipe; the encoder normalises the peak."""


def _click(w, hz, seconds=0.012, level=0.5):
    attack = min(0.001, seconds * 0.15)
    return w.synth(seconds, [["square", hz], ["whitenoise"]], "highpass", 800, "fade", "q", attack, seconds,
                   seconds - attack, weights=[level * 0.6, level * 0.4])


def _thud(w, hz_from, hz_to, seconds, level=0.6, noise_cut=400):
    tone = w.synth(seconds, [["sine", "%g:%g" % (hz_from, hz_to)]], "fade", "q", 0.002, seconds, seconds * 0.9)
    noise = w.synth(seconds * 0.5, [["brownnoise"]], "lowpass", noise_cut, "fade", "q", 0.001, seconds * 0.5,
                    seconds * 0.45)
    # A sine and noise both at full level add up past full scale: keep the pair below it.
    return w.mix([(tone, level * 0.62, 0), (noise, level * 0.37, 0)])


def _ring(w, partials, seconds, level=0.3):
    """A struck metal or glass body: inharmonic partials that die away."""
    voices = [["sine", f] for f in partials]
    weights = [level / (i + 1) ** 0.7 for i in range(len(partials))]
    return w.synth(seconds, voices, "fade", "l", 0.001, seconds, seconds * 0.97, weights=weights)


def _noise(w, kind, seconds, *effects, level=0.5):
    return w.synth(seconds, [[kind]], *effects, weights=[level])


def _grains(w, rng, count, span, lo, hi, grain=0.012, level=0.4):
    """Many tiny noise bursts at random times and pitches: gravel, glass, debris."""
    parts = []
    for _ in range(count):
        f = rng.uniform(lo, hi)
        g = grain * rng.uniform(0.6, 1.6)
        burst = w.synth(g, [["whitenoise"]], "bandpass", "%.0f" % f, "1.2q", "fade", "q", 0.0005, g, g * 0.8)
        parts.append((burst, level * rng.uniform(0.4, 1.0), rng.uniform(0, span)))
    return w.mix(parts)


# ---------------------------------------------------------------- interface


def click_button(w, rng, v):
    return w.synth(0.045, [["sine", 1750], ["sine", 880]], "fade", "q", 0.001, 0.045, 0.04, weights=[0.4, 0.3])


def click_switch(w, rng, v):
    a = _click(w, 2300, 0.02)
    b = _click(w, 1500, 0.02)
    return w.mix([(a, 1, 0), (b, 0.8, 0.055)])


def hints_notification(w, rng, v):
    notes = [1046.5, 1318.5, 1568.0, 2093.0]
    parts = []
    for i, f in enumerate(notes):
        bell = w.synth(0.9, [["sine", f], ["sine", f * 2.01], ["sine", f * 3.0]], "fade", "l", 0.002, 0.9, 0.85,
                       weights=[0.35, 0.12, 0.05])
        parts.append((bell, 1.0, i * 0.085))
    return w.mix(parts, "pad", 0, 0.6, "reverb", 40, 50, 60)


# ---------------------------------------------------------------- footsteps


def hard_step(w, rng, v):
    heel = _thud(w, rng.uniform(95, 130), 55, 0.09, level=0.5, noise_cut=rng.uniform(900, 1600))
    tick = _click(w, rng.uniform(1800, 2600), 0.008, 0.35)
    toe = _noise(w, "brownnoise", 0.05, "lowpass", rng.uniform(1500, 2500), "fade", "q", 0.001, 0.05, 0.045,
                 level=0.3)
    return w.mix([(heel, 1, 0), (tick, 0.7, 0.002), (toe, 0.8, rng.uniform(0.05, 0.07))], "pad", 0, 0.05)


def stones_step(w, rng, v):
    crunch = _grains(w, rng, 14, 0.16, 900, 4200, level=0.5)
    body = _thud(w, 90, 50, 0.12, level=0.35, noise_cut=700)
    return w.mix([(body, 1, 0), (crunch, 1, 0.01)], "pad", 0, 0.05)


def grass_step(w, rng, v):
    swish = _noise(w, "pinknoise", 0.2, "bandpass", rng.uniform(2200, 3400), "1.5q", "tremolo",
                   rng.uniform(28, 45), 60, "fade", "q", 0.04, 0.2, 0.14, level=0.5)
    soft = _thud(w, 80, 45, 0.1, level=0.25, noise_cut=300)
    return w.mix([(soft, 1, 0), (swish, 1, 0.005)], "pad", 0, 0.05)


# ---------------------------------------------------------------- doors and drawers


def _creak(w, rng, seconds, lo, hi, level=0.4):
    return w.synth(seconds, [["sawtooth", "%g:%g" % (lo, hi)]], "tremolo", rng.uniform(16, 24), 85, "bandpass",
                   rng.uniform(800, 1300), "0.9q", "fade", "h", seconds * 0.15, seconds, seconds * 0.35,
                   weights=[level])


def door_open(w, rng, v):
    latch = w.mix([(_click(w, 650, 0.03), 1, 0), (_click(w, 900, 0.02), 0.7, 0.05)])
    creak = _creak(w, rng, 1.0, rng.uniform(85, 100), rng.uniform(130, 160))
    return w.mix([(latch, 1, 0), (creak, 0.9, 0.08)], "pad", 0, 0.3, "reverb", 25, 50, 40)


def door_close(w, rng, v):
    creak = _creak(w, rng, 0.45, 140, 100, level=0.25)
    slam = _thud(w, 75, 42, 0.4, level=0.7, noise_cut=500)
    latch = _click(w, 700, 0.025, 0.5)
    return w.mix([(creak, 0.6, 0), (slam, 1, 0.4), (latch, 0.8, 0.42)], "pad", 0, 0.4, "reverb", 30, 50, 50)


def door_locked(w, rng, v):
    parts = []
    for i, t in enumerate([0, 0.09, 0.17, 0.26]):
        knock = w.mix([(_click(w, rng.uniform(450, 650), 0.03, 0.5), 1, 0),
                       (_thud(w, 160, 110, 0.06, level=0.3, noise_cut=1200), 1, 0)])
        parts.append((knock, 1.0 - i * 0.12, t))
    return w.mix(parts, "pad", 0, 0.2, "reverb", 20)


def _slide(w, rng, seconds, centre, level=0.5):
    return w.synth(seconds, [["brownnoise"], ["pinknoise"]], "bandpass", centre, "1q", "tremolo",
                   rng.uniform(9, 14), 50, "fade", "h", seconds * 0.2, seconds, seconds * 0.3,
                   weights=[level, level * 0.3])


def drawer_open(w, rng, v):
    slide = _slide(w, rng, 0.55, rng.uniform(500, 700))
    bump = _thud(w, 180, 120, 0.08, level=0.35, noise_cut=1500)
    return w.mix([(slide, 1, 0), (bump, 1, 0.5)], "pad", 0, 0.1)


def drawer_close(w, rng, v):
    slide = _slide(w, rng, 0.35, rng.uniform(550, 750))
    bump = _thud(w, 150, 90, 0.14, level=0.6, noise_cut=1200)
    return w.mix([(slide, 1, 0), (bump, 1, 0.32)], "pad", 0, 0.15)


def garage_open(w, rng, v):
    seconds = 2.6
    roll = w.synth(seconds, [["brownnoise"], ["square", 52]], "bandpass", 420, "1.2q", "tremolo", 31, 60, "fade",
                   "h", 0.3, seconds, 0.6, weights=[0.5, 0.15])
    rattle = _grains(w, rng, 40, seconds - 0.4, 1500, 4000, grain=0.02, level=0.25)
    stop = _thud(w, 70, 40, 0.35, level=0.6)
    return w.mix([(roll, 1, 0), (rattle, 0.8, 0.1), (stop, 1, seconds - 0.2)], "pad", 0, 0.3, "reverb", 40)


def garage_close(w, rng, v):
    seconds = 2.2
    roll = w.synth(seconds, [["brownnoise"], ["square", 48]], "bandpass", 380, "1.2q", "tremolo", 29, 60, "fade",
                   "h", 0.2, seconds, 0.3, weights=[0.5, 0.15])
    slam = _thud(w, 65, 35, 0.5, level=0.9, noise_cut=600)
    return w.mix([(roll, 0.9, 0), (slam, 1, seconds - 0.15)], "pad", 0, 0.4, "reverb", 45)


# ---------------------------------------------------------------- impacts of carried items


def impact_metal(w, rng, v):
    base = rng.uniform(700, 1000)
    ring = _ring(w, [base, base * 2.76, base * 5.40, base * 8.93], 0.5)
    return w.mix([(_click(w, 3000, 0.006, 0.6), 1, 0), (ring, 1, 0)])


def impact_wood(w, rng, v):
    body = w.synth(0.18, [["sine", rng.uniform(170, 220)], ["sine", rng.uniform(410, 480)]], "fade", "l", 0.001,
                   0.18, 0.17, weights=[0.5, 0.3])
    knock = _noise(w, "whitenoise", 0.03, "lowpass", 2500, "fade", "q", 0.0005, 0.03, 0.025, level=0.4)
    return w.mix([(body, 1, 0), (knock, 1, 0)], "pad", 0, 0.05)


def impact_plastic(w, rng, v):
    tap = _noise(w, "whitenoise", 0.05, "bandpass", rng.uniform(1500, 2200), "2q", "fade", "q", 0.0005, 0.05, 0.045,
                 level=0.6)
    tone = w.synth(0.07, [["sine", rng.uniform(550, 700)]], "fade", "l", 0.001, 0.07, 0.065, weights=[0.3])
    return w.mix([(tap, 1, 0), (tone, 1, 0)], "pad", 0, 0.03)


def impact_soft(w, rng, v):
    return w.fx(_thud(w, 90, 50, 0.12, level=0.5, noise_cut=rng.uniform(500, 800)), "pad", 0, 0.03)


def impact_glass(w, rng, v):
    base = rng.uniform(2200, 2800)
    ring = _ring(w, [base, base * 1.71, base * 2.53, base * 3.2], 0.35, level=0.25)
    return w.mix([(_click(w, 5000, 0.004, 0.5), 1, 0), (ring, 1, 0)])


def impact_ball(w, rng, v):
    boing = w.synth(0.22, [["sine", "190:130"]], "fade", "q", 0.002, 0.22, 0.18, weights=[0.6])
    slap = _noise(w, "pinknoise", 0.03, "lowpass", 1800, "fade", "q", 0.0005, 0.03, 0.025, level=0.5)
    return w.mix([(slap, 1, 0), (boing, 1, 0)])


def impact_stone(w, rng, v):
    clack = _noise(w, "whitenoise", 0.025, "bandpass", rng.uniform(2000, 3000), "1.5q", "fade", "q", 0.0003, 0.025,
                   0.02, level=0.7)
    tone = w.synth(0.06, [["sine", rng.uniform(1900, 2400)]], "fade", "l", 0.001, 0.06, 0.055, weights=[0.25])
    return w.mix([(clack, 1, 0), (tone, 1, 0), (clack, 0.4, 0.07)], "pad", 0, 0.03)


# ---------------------------------------------------------------- puzzle objects


def open_window(w, rng, v):
    latch = w.mix([(_click(w, 800, 0.03), 1, 0), (_click(w, 1100, 0.02), 0.8, 0.07)])
    slide = _slide(w, rng, 0.9, 900, level=0.4)
    squeak = _creak(w, rng, 0.5, 300, 420, level=0.2)
    return w.mix([(latch, 1, 0), (slide, 1, 0.2), (squeak, 0.7, 0.35)], "pad", 0, 0.2)


def put_map(w, rng, v):
    parts = []
    for i in range(6):
        g = rng.uniform(0.05, 0.12)
        rustle = _noise(w, "whitenoise", g, "highpass", rng.uniform(1500, 3000), "fade", "q", 0.005, g, g * 0.7,
                        level=0.4)
        parts.append((rustle, rng.uniform(0.5, 1.0), i * 0.08 + rng.uniform(0, 0.03)))
    return w.mix(parts, "pad", 0, 0.1)


def put_rope(w, rng, v):
    swish = _noise(w, "pinknoise", 0.3, "bandpass", 1200, "1q", "fade", "h", 0.1, 0.3, 0.15, level=0.4)
    thump = _thud(w, 110, 60, 0.2, level=0.5, noise_cut=600)
    return w.mix([(swish, 1, 0), (thump, 1, 0.25)], "pad", 0, 0.1)


def machine_gun(w, rng, v):
    motor = w.synth(1.3, [["sawtooth", 58], ["sawtooth", 117]], "lowpass", 500, "tremolo", 12, 30, "fade", "h",
                    0.1, 1.3, 0.2, weights=[0.3, 0.15])
    clunk = w.mix([(_thud(w, 120, 60, 0.3, level=0.7), 1, 0), (impact_metal(w, rng, v), 0.4, 0.01)])
    return w.mix([(motor, 1, 0), (clunk, 1, 1.25)], "pad", 0, 0.3, "reverb", 30)


def machine_coin(w, rng, v):
    parts = []
    for i, (t, f) in enumerate([(0, 3200), (0.14, 3350), (0.23, 3100), (0.29, 3300)]):
        parts.append((_ring(w, [f, f * 1.58, f * 2.3], 0.25, level=0.25), 1.0 - i * 0.2, t))
    rattle = _grains(w, rng, 8, 0.2, 2500, 6000, level=0.25)
    return w.mix(parts + [(rattle, 1, 0.35)], "pad", 0, 0.15)


def machine_button(w, rng, v):
    press = w.mix([(_click(w, 1200, 0.015, 0.6), 1, 0), (_thud(w, 300, 200, 0.03, level=0.3), 1, 0)])
    return w.mix([(press, 1, 0), (_click(w, 1600, 0.01, 0.4), 1, 0.09)], "pad", 0, 0.05)


def use_lever(w, rng, v):
    parts = [(_click(w, 1400 + 60 * i, 0.012, 0.45), 1, i * 0.045) for i in range(7)]
    parts.append((_thud(w, 140, 70, 0.25, level=0.7), 1, 0.34))
    return w.mix(parts, "pad", 0, 0.2, "reverb", 20)


def use_oil(w, rng, v):
    parts = []
    for i in range(3):
        pff = _noise(w, "whitenoise", 0.08, "bandpass", 2600, "1q", "fade", "q", 0.005, 0.08, 0.05, level=0.4)
        plip = w.synth(0.05, [["sine", "700:1500"]], "fade", "q", 0.002, 0.05, 0.03, weights=[0.25])
        parts += [(pff, 1, i * 0.22), (plip, 1, i * 0.22 + 0.07)]
    return w.mix(parts, "pad", 0, 0.1)


def use_insulating_tape(w, rng, v):
    def pull(seconds):
        return w.synth(seconds, [["whitenoise"]], "bandpass", 3000, "1.5q", "tremolo", 70, 80, "fade", "h", 0.03,
                       seconds, 0.08, weights=[0.5])

    tear = _noise(w, "whitenoise", 0.05, "highpass", 2000, "fade", "q", 0.001, 0.05, 0.04, level=0.5)
    return w.mix([(pull(0.55), 1, 0), (pull(0.35), 0.8, 0.7), (tear, 1, 1.05)], "pad", 0, 0.1)


def break_cristal(w, rng, v):
    crash = _noise(w, "whitenoise", 0.5, "highpass", 1800, "fade", "l", 0.001, 0.5, 0.48, level=0.6)
    parts = [(crash, 1, 0)]
    for _ in range(26):
        f = rng.uniform(2200, 7000)
        parts.append((_ring(w, [f, f * 1.63], rng.uniform(0.08, 0.3), level=0.2), rng.uniform(0.3, 1), rng.uniform(0, 0.9)))
    return w.mix(parts, "pad", 0, 0.3, "reverb", 30)


def cut_wire(w, rng, v):
    snip = w.mix([(_click(w, 4000, 0.01, 0.7), 1, 0), (impact_metal(w, rng, v), 0.3, 0)])
    buzz = w.synth(0.6, [["square", 100], ["whitenoise"]], "lowpass", 3000, "tremolo", 23, 90, "fade", "l", 0.005,
                   0.6, 0.55, weights=[0.15, 0.15])
    sparks = _grains(w, rng, 18, 0.5, 3000, 8000, grain=0.006, level=0.6)
    return w.mix([(snip, 1, 0), (buzz, 1, 0.03), (sparks, 1, 0.03)], "pad", 0, 0.1)


def break_floor(w, rng, v):
    rumble = _noise(w, "brownnoise", 1.6, "lowpass", 300, "fade", "l", 0.005, 1.6, 1.5, level=0.8)
    cracks = []
    for _ in range(10):
        crack = w.mix([(impact_wood(w, rng, v), 1, 0), (_click(w, rng.uniform(800, 2000), 0.02, 0.5), 1, 0)])
        cracks.append((crack, rng.uniform(0.4, 1), rng.uniform(0, 0.8)))
    debris = _grains(w, rng, 40, 1.4, 600, 3500, grain=0.02, level=0.3)
    return w.mix([(rumble, 1, 0)] + cracks + [(debris, 1, 0.2)], "pad", 0, 0.4, "reverb", 50)


def grant_access(w, rng, v):
    a = w.synth(0.12, [["sine", 880], ["sine", 1760]], "fade", "q", 0.005, 0.12, 0.03, weights=[0.4, 0.1])
    b = w.synth(0.2, [["sine", 1318.5], ["sine", 2637]], "fade", "q", 0.005, 0.2, 0.06, weights=[0.4, 0.1])
    return w.mix([(a, 1, 0), (b, 1, 0.13)], "pad", 0, 0.05)


def deny_access(w, rng, v):
    buzz = w.synth(0.2, [["square", 220], ["square", 233]], "lowpass", 2500, "fade", "q", 0.005, 0.2, 0.03,
                   weights=[0.25, 0.25])
    return w.mix([(buzz, 1, 0), (buzz, 1, 0.28)], "pad", 0, 0.05)


def torque_compuerta(w, rng, v):
    strain = w.synth(0.7, [["sawtooth", "62:44"]], "tremolo", 33, 80, "bandpass", 650, "1q", "fade", "h", 0.08, 0.7,
                     0.2, weights=[0.4])
    screech = w.synth(0.5, [["sine", "1500:1280"], ["sine", "3010:2570"]], "tremolo", 9, 40, "fade", "h", 0.05, 0.5,
                      0.2, weights=[0.15, 0.05])
    return w.mix([(strain, 1, 0), (screech, 1, 0.1)], "pad", 0, 0.2, "reverb", 30)


def hit_compuerta(w, rng, v):
    clang = _ring(w, [215, 563, 1127, 1788, 2650], 1.4, level=0.35)
    thud = _thud(w, 90, 45, 0.4, level=0.8)
    return w.mix([(thud, 0.7, 0), (clang, 0.7, 0)], "pad", 0, 0.5, "reverb", 45)


def remove_nail(w, rng, v):
    squeak = w.synth(0.35, [["sine", "900:1900"], ["sawtooth", "450:950"]], "tremolo", 30, 50, "fade", "h", 0.03,
                     0.35, 0.05, weights=[0.25, 0.08])
    pop = w.mix([(_click(w, 2500, 0.01, 0.6), 1, 0), (_ring(w, [3100, 5200], 0.2, 0.15), 1, 0)])
    return w.mix([(squeak, 1, 0), (pop, 1, 0.34)], "pad", 0, 0.1)


def fall_wood(w, rng, v):
    first = impact_wood(w, rng, v)
    slap = _thud(w, 120, 70, 0.2, level=0.6, noise_cut=1500)
    second = impact_wood(w, rng, v)
    return w.mix([(slap, 1, 0), (first, 1, 0), (second, 0.45, rng.uniform(0.1, 0.16))], "pad", 0, 0.2, "reverb", 25)


def drag_wood(w, rng, v):
    scrape = w.synth(3.0, [["brownnoise"], ["pinknoise"]], "bandpass", 520, "0.8q", "tremolo", 7, 60, "fade", "h",
                     0.3, 3.0, 0.5, weights=[0.5, 0.25])
    judder = _grains(w, rng, 30, 2.6, 300, 900, grain=0.03, level=0.3)
    return w.mix([(scrape, 1, 0), (judder, 1, 0.1)], "pad", 0, 0.1)


def fill_combustible(w, rng, v):
    seconds = 6.0
    pour = w.synth(seconds, [["pinknoise"]], "bandpass", 1100, "1q", "tremolo", 5, 45, "fade", "h", 0.3, seconds,
                   0.8, weights=[0.5])
    glugs = []
    t = 0.2
    while t < seconds - 0.8:
        glug = w.synth(0.09, [["sine", "%g:%g" % (rng.uniform(180, 260), rng.uniform(320, 420))]], "fade", "q", 0.01,
                       0.09, 0.05, weights=[0.3])
        glugs.append((glug, rng.uniform(0.5, 1), t))
        t += rng.uniform(0.25, 0.5)
    return w.mix([(pour, 1, 0)] + glugs)


def check_bin(w, rng, v):
    seconds = 6.0
    parts = []
    t = 0.0
    while t < seconds - 0.4:
        g = rng.uniform(0.06, 0.3)
        rustle = _noise(w, "whitenoise", g, "bandpass", rng.uniform(1200, 5000), "1q", "fade", "h", g * 0.2, g, g * 0.5,
                        level=0.4)
        parts.append((rustle, rng.uniform(0.3, 1), t))
        if rng.random() < 0.15:
            parts.append((impact_metal(w, rng, v), 0.3, t + 0.05))
        t += rng.uniform(0.06, 0.22)
    return w.mix(parts, "pad", 0, 0.2)


def kart_break_wood(w, rng, v):
    parts = [(_thud(w, 100, 45, 0.4, level=0.8), 1, 0)]
    for _ in range(8):
        parts.append((impact_wood(w, rng, v), rng.uniform(0.5, 1), rng.uniform(0, 0.5)))
    parts.append((_grains(w, rng, 30, 0.8, 700, 3500, grain=0.015, level=0.35), 1, 0.05))
    return w.mix(parts, "pad", 0, 0.3, "reverb", 35)


def kart_engine(w, rng, v):
    # 48 and 96 Hz and a 24 Hz throb: whole cycles in the 2 s loop.
    return w.synth(2.0, [["sawtooth", 48], ["square", 96], ["brownnoise"]], "lowpass", 900, "tremolo", 24, 40,
                   weights=[0.35, 0.12, 0.1])


def grab_item(w, rng, v):
    whoosh = _noise(w, "pinknoise", 0.16, "bandpass", 1800, "1q", "fade", "h", 0.06, 0.16, 0.08, level=0.5)
    return w.mix([(whoosh, 1, 0), (_click(w, 1300, 0.012, 0.3), 1, 0.14)], "pad", 0, 0.05)


# ---------------------------------------------------------------- weapons and hits


def slingshot(w, rng, v):
    twang = w.synth(0.3, [["pluck", 98], ["sine", "320:110"]], "fade", "q", 0.002, 0.3, 0.2, weights=[0.5, 0.3])
    whoosh = _noise(w, "pinknoise", 0.25, "bandpass", 2500, "1q", "fade", "h", 0.02, 0.25, 0.2, level=0.35)
    return w.mix([(twang, 1, 0), (whoosh, 1, 0.04)], "pad", 0, 0.05)


def paintshoot(w, rng, v):
    pff = _noise(w, "whitenoise", 0.14, "bandpass", 1500, "0.8q", "fade", "l", 0.001, 0.14, 0.13, level=0.6)
    return w.mix([(_click(w, 900, 0.012, 0.6), 1, 0), (pff, 1, 0.005)], "pad", 0, 0.05)


def painthit(w, rng, v):
    splat = _noise(w, "brownnoise", 0.16, "lowpass", 900, "fade", "q", 0.001, 0.16, 0.14, level=0.7)
    wet = w.synth(0.08, [["sine", "320:120"]], "fade", "q", 0.002, 0.08, 0.06, weights=[0.35])
    drops = _grains(w, rng, 6, 0.2, 800, 2000, level=0.2)
    return w.mix([(splat, 1, 0), (wet, 1, 0.01), (drops, 1, 0.05)], "pad", 0, 0.05)


def hit_strong(w, rng, v):
    punch = _thud(w, 95, 38, 0.35, level=0.9, noise_cut=1500)
    return w.fx(punch, "overdrive", 8, "pad", 0, 0.2, "reverb", 30)


def attack(w, rng, v):
    seconds = 1.6
    shimmer = w.synth(seconds, [["sine", "2100:3300"], ["sine", "3150:4950"], ["sine", "4410:6930"]], "tremolo", 13,
                      70, "fade", "h", 0.4, seconds, 0.6, weights=[0.2, 0.12, 0.08])
    whoosh = _noise(w, "whitenoise", seconds, "bandpass", 4000, "1q", "fade", "h", 0.8, seconds, 0.6, level=0.3)
    crack = _grains(w, rng, 20, 0.4, 5000, 9000, grain=0.005, level=0.5)
    return w.mix([(shimmer, 1, 0), (whoosh, 1, 0), (crack, 1, seconds - 0.5)], "pad", 0, 0.5, "reverb", 60)


# ---------------------------------------------------------------- Rod's sleep


def rod_snore(w, rng, v):
    inhale = w.synth(1.3, [["pinknoise"], ["sawtooth", 38 + 4 * v]], "lowpass", 700, "tremolo", 31, 70, "fade", "h",
                     0.6, 1.3, 0.2, weights=[0.4, 0.3])
    exhale = w.synth(1.1, [["brownnoise"], ["sine", 115 + 10 * v]], "lowpass", 900, "fade", "h", 0.1, 1.1, 0.7,
                     weights=[0.4, 0.1])
    return w.mix([(inhale, 1, 0), (exhale, 0.7, 1.45)], "pad", 0, 0.2)
