"""Rod's body: skeleton layout, the primitives his mesh is fused from, and
the colour rules that paint the fused mesh (vest, braces, belt, trousers,
boots, skin).

Blender axes: Z up, -Y forward, +X is Rod's left. Metres, origin between
the feet on the floor.
"""

import math

# name: (head, tail, parent, connected)
BONES = [
    ("Hips", (0.0, 0.0, 1.00), (0.0, 0.0, 1.12), None, False),
    ("Spine", (0.0, 0.0, 1.12), (0.0, 0.005, 1.30), "Hips", True),
    ("Chest", (0.0, 0.005, 1.30), (0.0, 0.01, 1.56), "Spine", True),
    ("Neck", (0.0, 0.01, 1.56), (0.0, 0.0, 1.68), "Chest", True),
    ("Head", (0.0, 0.0, 1.68), (0.0, 0.0, 1.95), "Neck", True),
]

SHOULDER = (0.24, 0.015, 1.50)
ELBOW = (0.475, 0.035, 1.275)
WRIST = (0.685, 0.02, 1.075)
HAND_END = (0.815, 0.0, 0.95)
HIP = (0.12, 0.0, 0.97)
KNEE = (0.14, -0.015, 0.53)
ANKLE = (0.155, 0.02, 0.105)
BALL = (0.16, -0.125, 0.035)
TOE_END = (0.16, -0.225, 0.035)


def _mirror(p, side):
    return (p[0] * side, p[1], p[2])


for _suffix, _s in (("L", 1.0), ("R", -1.0)):
    BONES += [
        ("Shoulder." + _suffix, _mirror((0.05, 0.0, 1.50), _s), _mirror(SHOULDER, _s), "Chest", False),
        ("UpperArm." + _suffix, _mirror(SHOULDER, _s), _mirror(ELBOW, _s), "Shoulder." + _suffix, True),
        ("Forearm." + _suffix, _mirror(ELBOW, _s), _mirror(WRIST, _s), "UpperArm." + _suffix, True),
        ("Hand." + _suffix, _mirror(WRIST, _s), _mirror(HAND_END, _s), "Forearm." + _suffix, True),
        ("Thigh." + _suffix, _mirror(HIP, _s), _mirror(KNEE, _s), "Hips", False),
        ("Shin." + _suffix, _mirror(KNEE, _s), _mirror(ANKLE, _s), "Thigh." + _suffix, True),
        ("Foot." + _suffix, _mirror(ANKLE, _s), _mirror(BALL, _s), "Shin." + _suffix, True),
        ("Toe." + _suffix, _mirror(BALL, _s), _mirror(TOE_END, _s), "Foot." + _suffix, True),
    ]

EYE_POINT = (0.0, -0.125, 1.822)
# Where the eye sockets are pressed into the fused head.
EYE_CENTRES = [(0.04, -0.108, 1.822), (-0.04, -0.108, 1.822)]

# Primitives: (kind, label, params). Kinds: "ell" ellipsoid (centre, radii,
# optional rotation about X in degrees), "cap" tapered capsule (a, b, ra, rb),
# "box" (min, max).
PARTS = []


def ell(label, c, r, rot_x=0.0, rot_y=0.0):
    PARTS.append(("ell", label, (c, r, rot_x, rot_y)))


def cap(label, a, b, ra, rb):
    PARTS.append(("cap", label, (a, b, ra, rb)))


def box(label, lo, hi):
    PARTS.append(("box", label, (lo, hi)))


def _lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# Torso: a heavy belly hung low over the belt, a thick chest, wide traps.
ell("torso", (0.0, 0.01, 0.99), (0.215, 0.16, 0.14))
ell("torso", (0.0, -0.06, 1.12), (0.23, 0.235, 0.20))
ell("torso", (0.0, -0.03, 1.04), (0.19, 0.20, 0.11))
ell("torso", (0.0, 0.0, 1.29), (0.25, 0.18, 0.17))
ell("torso", (0.0, 0.005, 1.41), (0.28, 0.175, 0.15))
ell("torso", (0.0, 0.02, 1.50), (0.29, 0.145, 0.09))
ell("torso", (0.0, 0.035, 1.555), (0.20, 0.11, 0.075))
cap("skin", (0.0, 0.015, 1.53), (0.0, 0.0, 1.69), 0.092, 0.08)

# Head: broad skull, heavy brow, wide jaw, small ears, a blunt nose.
_head_start = len(PARTS)
ell("head", (0.0, 0.005, 1.838), (0.094, 0.108, 0.112))
ell("head", (0.0, -0.028, 1.745), (0.088, 0.082, 0.062))
# The brow in two halves, low over the nose: a permanent scowl.
for s in (1.0, -1.0):
    ell("head", (0.042 * s, -0.083, 1.838), (0.05, 0.036, 0.022), rot_y=-14.0 * s)
ell("head", (0.0, -0.088, 1.83), (0.02, 0.03, 0.018))
ell("head", (0.0, -0.108, 1.79), (0.02, 0.03, 0.034), rot_x=-12.0)
ell("head", (0.0, -0.09, 1.713), (0.042, 0.03, 0.028))
for s in (1.0, -1.0):
    ell("head", (0.096 * s, 0.012, 1.81), (0.016, 0.03, 0.036))
    ell("head", (0.056 * s, -0.055, 1.765), (0.036, 0.035, 0.036))

# A big man's head: scaled up a little about the neck.
for _i in range(_head_start, len(PARTS)):
    _k, _l, (_c, _r, _rx, _ry) = PARTS[_i]
    _c = (_c[0] * 1.07, _c[1] * 1.07, 1.70 + (_c[2] - 1.70) * 1.07)
    PARTS[_i] = (_k, _l, (_c, tuple(v * 1.07 for v in _r), _rx, _ry))

# Arms: thick upper arms, heavy forearms and big mitt hands.
for s in (1.0, -1.0):
    sh, el, wr, he = (_mirror(p, s) for p in (SHOULDER, ELBOW, WRIST, HAND_END))
    ell("skin", _mirror((0.25, 0.012, 1.48), s), (0.10, 0.10, 0.105))
    cap("skin", sh, el, 0.088, 0.068)
    cap("skin", _lerp(sh, el, 0.3), _lerp(sh, el, 0.75), 0.093, 0.078)
    cap("skin", el, wr, 0.07, 0.052)
    cap("skin", _lerp(el, wr, 0.05), _lerp(el, wr, 0.45), 0.078, 0.066)
    # The palm faces the thigh: flat across the body's side axis.
    dx, dz = he[0] - wr[0], he[2] - wr[2]
    ang = math.degrees(math.atan2(-dx, -dz))
    ell("hand", _lerp(wr, he, 0.42), (0.042, 0.066, 0.105), rot_y=ang)
    ell("hand", _lerp(wr, he, 0.30), (0.035, 0.035, 0.055), rot_y=ang)
    # Thumb, forward of the palm.
    t0 = _lerp(wr, he, 0.25)
    ell("hand", (t0[0] - 0.012 * s, t0[1] - 0.05, t0[2] - 0.01), (0.022, 0.024, 0.045), rot_y=ang)

# Legs: loose work trousers over thick legs, heavy boots with thick soles.
for s in (1.0, -1.0):
    hp, kn, an = (_mirror(p, s) for p in (HIP, KNEE, ANKLE))
    cap("legs", (0.1 * s, 0.005, 0.98), kn, 0.14, 0.095)
    cap("legs", kn, (an[0], an[1], an[2] + 0.07), 0.093, 0.078)
    ell("legs", _lerp(hp, kn, 0.35), (0.135, 0.14, 0.18))
    ell("boot", (an[0], an[1] - 0.005, 0.13), (0.075, 0.085, 0.09))
    ell("boot", (an[0] + 0.003 * s, -0.06, 0.075), (0.076, 0.15, 0.065))
    ell("boot", (an[0] + 0.005 * s, -0.17, 0.058), (0.068, 0.07, 0.048))
    box("sole", (an[0] - 0.078, -0.25, 0.0), (an[0] + 0.078, 0.095, 0.042))

# Palette (linear-light values are derived by the caller).
def _hex(h):
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


# sRGB; skin and trousers from the game's palette, the rest kept in its
# muted warm range (nothing pure black or white).
PALETTE = {
    "skin": _hex("#C4957A"),
    "skin_shadow": _hex("#9A6E58"),
    "stubble": _hex("#A8806A"),
    "eye": _hex("#2A1C18"),
    "lip": _hex("#5E3430"),
    "brow": _hex("#5A4034"),
    "vest": _hex("#B4AA90"),
    "stain": _hex("#9A8A66"),
    "grease": _hex("#6A5E4A"),
    "belt": _hex("#3E2E22"),
    "buckle": _hex("#A08850"),
    "trousers": _hex("#3E4C5E"),
    "trousers_worn": _hex("#4A5868"),
    "boot": _hex("#4A3628"),
    "sole": _hex("#2A2420"),
    "dirt": _hex("#8A6A54"),
}


def _hash(x, y, z):
    h = math.sin(x * 127.1 + y * 311.7 + z * 74.7) * 43758.5453
    return h - math.floor(h)


def _noise(x, y, z):
    # Smooth value noise from a few sines: enough for stains and blotches.
    return (math.sin(x * 9.1 + 1.3) * math.sin(y * 7.3 + 0.7) * math.sin(z * 8.7 + 2.1)
            + 0.5 * math.sin(x * 17.9 + z * 13.1) * math.sin(y * 19.3 - z * 5.3))


def colour_for(label, p, n):
    """Colour name of a face of the fused mesh with centre p and normal n,
    given the primitive it lies closest to."""
    x, y, z = p
    ax = abs(x)
    if label == "sole":
        return "sole"
    if label == "boot":
        return "sole" if z < 0.03 else "boot"
    if label == "legs":
        if z < 0.16:
            return "boot"
        if 0.45 < z < 0.62 and y < -0.03 and _noise(x * 3, y * 3, z * 3) > -0.2:
            return "trousers_worn"
        return "trousers"
    if label == "head":
        if min((x - e[0]) ** 2 + (y - e[1]) ** 2 + (z - e[2]) ** 2 for e in EYE_CENTRES) < 0.017 ** 2:
            return "eye"
        if y < -0.1 and abs(z - (1.853 - (0.07 - ax) * 0.25)) < 0.012 and 0.008 < ax < 0.08 and n[2] > -0.3:
            return "brow"
        if n[1] < -0.3 and y < -0.07 and 1.822 <= z < 1.834 and ax < 0.07:
            return "skin_shadow"
        if y < -0.085 and 1.737 < z < 1.755 and ax < 0.036:
            return "lip"
        if z < 1.76 and (y < -0.02 or z < 1.70) and not (ax < 0.025 and z > 1.75):
            return "stubble"
        if z > 1.86 and y > -0.06:
            return "stubble"
        return "skin"
    if label == "hand":
        return "dirt" if _noise(x * 4, y * 4, z * 4) > 0.6 else "skin"
    if label == "skin":
        return "skin"
    # Torso: tank vest tucked into the belt, braces over it.
    if z < 0.945:
        return "trousers"
    if z < 1.0:
        if y < -0.1 and ax < 0.035 and z > 0.955:
            return "buckle"
        return "belt"
    neck_open = (y < -0.05 and z > 1.44 and ax < 0.12) or (y >= -0.05 and z > 1.53 and ax < 0.11)
    armhole = ax > 0.19 and z > 1.38
    if neck_open or armhole or z > 1.585:
        return "skin"
    if ax > 0.16 and z > 1.50:
        return "skin"
    s = _noise(x * 2.2, y * 2.5, z * 2.0)
    if y < -0.12 and 1.02 < z < 1.2 and s > 0.55:
        return "grease"
    if s > 0.8 or _noise(z * 3.1, x * 2.7, y * 1.9) > 1.05:
        return "stain"
    return "vest"
