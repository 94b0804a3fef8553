"""Puzzle items, each readable at 0.4 m in the hand: one GLB per item.

    blender -b --factory-startup --python tools/models/make_items.py [-- NAME_GLOB ...]
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kitlib as k  # noqa: E402
from kitlib import Part, material, model  # noqa: E402

BRASS = "#D2A64A"
STEEL = "#A8ACB2"


def brass():
    return material("brass", BRASS, rough=0.35, metal=0.9)


def steel():
    return material("steel", STEEL, rough=0.4, metal=0.9)


# ---------------------------------------------------------------- rope

def rope_texture():
    size = 64
    y = np.arange(size)[:, None]
    x = np.arange(size)[None, :]
    strands = ((x + y * 2) % 21) / 21.0
    shade = 0.35 + 0.5 * np.sin(strands * math.pi) + 0.1 * k.value_noise(size, 4, 11, 2)
    return k.tint(shade, "#C8964A", 0.35)


@model("item_rope")
def rope(name):
    p = Part(name)
    m = material("rope", tex=rope_texture(), rough=0.9)
    pts = []
    turns, per = 4, 20
    rng = np.random.default_rng(4)
    for i in range(turns * per + 1):
        a = 2 * math.pi * i / per
        r = 0.085 + 0.012 * math.sin(i * 0.7) + (i / (turns * per)) * 0.012
        z = 0.012 + 0.022 * (i / (turns * per)) + 0.004 * math.sin(a * 2)
        pts.append((r * math.cos(a), r * math.sin(a) * 0.92, z))
    # the free end hangs out of the coil
    last = pts[-1]
    for j in range(1, 6):
        pts.append((last[0] + 0.03 * j, last[1] - 0.012 * j, max(0.012, last[2] - 0.004 * j)))
    p.sweep(pts, 0.0115, m, seg=6, u_per_m=18)
    # two bindings hold the coil together
    tie = material("rope_tie", "#8A5A34", rough=0.9)
    for ang in (0.6, 3.6):
        cx, cy = 0.095 * math.cos(ang), 0.095 * math.sin(ang) * 0.92
        for off in (-0.008, 0.008):
            p.torus(0.026, 0.0045, (cx - math.sin(ang) * off, cy + math.cos(ang) * off, 0.024), tie, seg=10, minor=4,
                    rot=(90, 0, math.degrees(ang) + 180))
    return p


# ---------------------------------------------------------------- map

def map_texture():
    s = 256
    n = k.value_noise(s, 6, 21, 3)
    img = k.tint(0.45 + 0.2 * n, "#E2D4AE", 0.15)
    # town blocks between streets
    for bx in range(8):
        for by in range(8):
            x0, y0 = bx * 32 + 5, by * 32 + 5
            col = "#CDBB92" if (bx * 7 + by * 3) % 5 else "#8FA86A"
            k.fill_rect(img, x0, y0, x0 + 24, y0 + 24, col)
    # river
    for x in range(s):
        yc = int(150 + 30 * math.sin(x / 40.0))
        img[yc - 7:yc + 7, x] = k.hex_rgb("#4A78A8")
    # main roads in red
    img[60:66, :] = k.hex_rgb("#B0443A")
    img[:, 100:106] = k.hex_rgb("#B0443A")
    img[:, 200:205] = k.hex_rgb("#C06A3A")
    # marked places
    for cx, cy in ((40, 40), (180, 90), (220, 210), (70, 215)):
        yy, xx = np.ogrid[:s, :s]
        ring = np.abs(np.hypot(xx - cx, yy - cy) - 9) < 2.2
        img[ring] = k.hex_rgb("#A02A24")
    # fold lines
    for fx in (64, 128, 192):
        img[:, fx - 1:fx + 1] *= 0.8
    img[127:129, :] *= 0.85
    return img


@model("item_map")
def town_map(name):
    """A town map folded in an accordion of four panels, half open."""
    p = Part(name)
    m = material("map", tex=map_texture(), rough=0.85, double_sided=True)
    w, h, panels = 0.26, 0.19, 4
    pw = w / panels
    fold = math.radians(28)
    verts, faces, uvs = [], [], []
    x, y = -w * math.cos(fold) / 2, 0.0
    for i in range(panels + 1):
        verts.append((x, y, 0.0))
        verts.append((x, y, h))
        if i < panels:
            ang = fold if i % 2 == 0 else -fold
            x += pw * math.cos(ang)
            y += pw * math.sin(ang)
    for i in range(panels):
        a, b, c, d = 2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1
        faces.append((a, b, c, d))
        uvs.append(((i / panels, 0), ((i + 1) / panels, 0), ((i + 1) / panels, 1), (i / panels, 1)))
    # lie it down, folded edges up, centred
    off_y = y / 2
    verts = [(vx, vz - h / 2, vy - off_y + 0.02) for vx, vy, vz in verts]
    p.mesh(verts, faces, m, uvs)
    return p


# ---------------------------------------------------------------- hand tools

@model("item_pliers")
def pliers(name):
    """Combination pliers lying flat, jaws to the front, red dipped grips."""
    p = Part(name)
    st = material("tool_steel", "#9EA4AC", rough=0.35, metal=0.9)
    grip = material("grip_red", "#C43A2E", rough=0.6)
    t = 0.011
    # two crossing halves: jaw on one side, handle on the other
    for side in (-1, 1):
        jaw = [(0.0, 0.0), (side * 0.012, 0.012), (side * 0.011, 0.05), (side * 0.004, 0.07), (0.0, 0.068)]
        p.prism([(x, -z) for x, z in jaw], t, st, at=(0, side * 0.0, 0.006 + (side > 0) * t), rot=(90, 0, 0))
        pts = [(side * 0.006, 0.0, 0.0), (side * 0.018, 0.04, 0.0), (side * 0.03, 0.09, 0.0),
               (side * 0.034, 0.13, 0.0), (side * 0.03, 0.15, 0.0)]
        shaped = [(x, y, 0.006 + (side > 0) * t) for x, y, _ in pts]
        p.sweep(shaped[:2], 0.0065, st, seg=6)
        p.sweep(shaped[1:], 0.0085, grip, seg=8, radii=[0.0085, 0.0095, 0.0095, 0.008])
    p.cyl(0.009, 0.026, (0, 0, 0.012), st, seg=10)
    return p


@model("item_crowbar")
def crowbar(name):
    """A 60 cm crowbar: a hooked claw at one end, a flat chisel at the other."""
    p = Part(name)
    m = material("crowbar_paint", "#B04030", rough=0.45, metal=0.5)
    bare = material("tool_steel", "#9EA4AC", rough=0.35, metal=0.9)
    pts = [(0, -0.28, 0.012), (0, 0.2, 0.012)]
    for i in range(1, 8):
        a = math.pi * i / 8
        pts.append((0, 0.2 + 0.05 * math.sin(a), 0.012 + 0.05 * (1 - math.cos(a))))
    p.sweep(pts, 0.0125, m, seg=6, smooth=False)
    # the claw: a split, flattened tip at the end of the hook
    end = pts[-1]
    for x in (-0.006, 0.006):
        p.box((0.01, 0.03, 0.008), (x, end[1] - 0.018, end[2] + 0.006), bare, rot=(20, 0, 0), bevel=0.002)
    p.box((0.026, 0.05, 0.008), (0, -0.3, 0.01), bare, rot=(-8, 0, 0), bevel=0.002)
    return p


# ---------------------------------------------------------------- keys

def key_into(p, at, metal, tag=None, size=1.0, bit="big", turn=0.0):
    """A key lying flat with its bow at `at`, pointing along -Y (forward)."""
    import mathutils
    x0, y0, z0 = at
    rot = mathutils.Matrix.Rotation(turn, 3, "Z")
    def tr(x, y, z=0.0):
        v = rot @ mathutils.Vector((x * size, y * size, z))
        return (x0 + v.x, y0 + v.y, z0 + v.z)
    if bit == "big":
        p.torus(0.016 * size, 0.0045 * size, tr(0, 0), metal, seg=14, minor=6)
        p.cyl(0.0045 * size, 0.06 * size, tr(0, -0.045), metal, seg=8, rot=(90, 0, math.degrees(turn)))
        p.box((0.014 * size, 0.012 * size, 0.004 * size), tr(0.008, -0.067), metal, rot=(0, 0, math.degrees(turn)), bevel=0.001)
        p.box((0.008 * size, 0.006 * size, 0.004 * size), tr(0.01, -0.056), metal, rot=(0, 0, math.degrees(turn)), bevel=0.001)
        p.torus(0.006 * size, 0.0022 * size, tr(0, -0.02), metal, seg=8, minor=4, rot=(90, 0, math.degrees(turn)))
    else:
        head = [(math.cos(a) * 0.014, math.sin(a) * 0.013) for a in [i * math.pi / 8 for i in range(16)]]
        p.prism([(x * size, z * size) for x, z in head], 0.003 * size, metal, at=tr(0, 0), rot=(90, 0, math.degrees(turn)))
        blade = [(-0.005, -0.012), (0.005, -0.012), (0.005, -0.03), (0.008, -0.034), (0.005, -0.038),
                 (0.008, -0.043), (0.005, -0.048), (0.006, -0.052), (-0.001, -0.058), (-0.005, -0.055)]
        # the prism's second coordinate ends up along -Y: the blade points away from the bow
        p.prism([(x * size, -y * size) for x, y in reversed(blade)], 0.0025 * size, metal, at=tr(0, 0),
                rot=(90, 0, math.degrees(turn)))
    if tag:
        p.torus(0.011 * size, 0.0015 * size, tr(0, 0.022), material("steel", STEEL, rough=0.4, metal=0.9),
                seg=12, minor=4, rot=(90, 0, math.degrees(turn)))
        p.box((0.026 * size, 0.045 * size, 0.004 * size), tr(0, 0.052), tag, rot=(0, 0, math.degrees(turn)), bevel=0.002)


@model("item_guard_key")
def guard_key(name):
    """The guard's old brass key, big and chunky, on a blue plastic tag."""
    p = Part(name)
    key_into(p, (0, 0.02, 0.005), brass(), material("tag_blue", "#3A64A8", rough=0.5), size=1.4)
    return p


@model("item_garage_key")
def garage_key(name):
    """A steel cylinder key on a red tag: the cafeteria's garage."""
    p = Part(name)
    key_into(p, (0, 0.01, 0.003), steel(), material("tag_red", "#B8302A", rough=0.5), size=1.9, bit="yale")
    return p


@model("item_spare_keys")
def spare_keys(name):
    """Three keys and a leather fob on one ring: the way home."""
    p = Part(name)
    ring = material("ring_steel", "#C0C4CA", rough=0.3, metal=1.0)
    p.torus(0.026, 0.0028, (0, 0, 0.005), ring, seg=18, minor=5)
    key_into(p, (0.0, -0.042, 0.005), brass(), size=1.7, bit="yale", turn=0.0)
    key_into(p, (-0.029, -0.029, 0.009), steel(), size=1.7, bit="yale", turn=0.7)
    key_into(p, (0.029, -0.031, 0.013), material("key_nickel", "#8EA0B4", rough=0.3, metal=0.9), size=1.7,
             bit="yale", turn=-0.6)
    fob = material("fob_leather", "#7A3A22", rough=0.7)
    p.box((0.04, 0.065, 0.008), (0.0, 0.058, 0.005), fob, bevel=0.005)
    p.box((0.026, 0.016, 0.01), (0.0, 0.028, 0.005), material("fob_metal", BRASS, rough=0.3, metal=0.9), bevel=0.002)
    return p


# ---------------------------------------------------------------- cards and papers

CARD_COLOURS = ["#C8402E", "#2E7AC8", "#3E9A4E", "#D8A02A", "#8A4AB0", "#2AA0A0", "#D05A8A"]


def card_texture(number, band):
    w = 128
    img = k.tint(0.5 + 0.1 * k.value_noise(w, 4, 30 + number, 2), "#E8E4DA", 0.1)
    k.fill_rect(img, 0, 0, w, 26, band)
    k.draw_text(img, "ID", 8, 6, 3, "#F4F0E8")
    k.draw_text(img, str(number), 100, 4, 4, "#F4F0E8")
    # the photo square: a head and shoulders on pale blue
    k.fill_rect(img, 8, 36, 52, 92, "#9AB4CC")
    yy, xx = np.ogrid[:w, :w]
    img[(np.hypot(xx - 30, yy - 56) < 10)] = k.hex_rgb("#C4957A")
    img[(np.hypot(xx - 30, (yy - 92) * 1.4) < 20) & (yy < 92)] = k.hex_rgb(band)
    img[(np.hypot(xx - 30, yy - 50) < 10.5) & (yy < 50)] = k.hex_rgb("#4A3426")
    for i, y in enumerate((42, 54, 66, 78)):
        k.fill_rect(img, 60, y, 60 + (56 if i % 2 == 0 else 40), y + 5, "#5A5A60")
    k.fill_rect(img, 8, 104, 120, 118, "#2A2A30")
    for x in range(10, 118, 5):
        k.fill_rect(img, x, 106, x + 2 + (x % 3), 116, "#E8E4DA")
    return img


def make_card(name, number):
    p = Part(name)
    band = CARD_COLOURS[number - 1]
    face = material("card_%d" % number, tex=card_texture(number, band), rough=0.4)
    edge = material("card_edge_%d" % number, band, rough=0.5)
    # chunky: 9 x 5.8 cm and 3 mm thick so it reads edge-on in the hand
    w, h, t = 0.09, 0.058, 0.003
    p.box((w, h, t), (0, 0, t / 2), edge, bevel=0.001)
    p.quad([(-w / 2 + 0.001, -h / 2 + 0.001, t + 0.0009), (w / 2 - 0.001, -h / 2 + 0.001, t + 0.0009),
            (w / 2 - 0.001, h / 2 - 0.001, t + 0.0009), (-w / 2 + 0.001, h / 2 - 0.001, t + 0.0009)], face)
    # clip hole strap
    p.box((0.014, 0.02, 0.002), (0, h / 2 + 0.008, 0.0015), material("strap", "#2A2A30", rough=0.7), bevel=0.0008)
    return p


for _n in range(1, 8):
    model("item_id_card_%d" % _n)(lambda name, n=_n: make_card(name, n))


def note_texture():
    s = 128
    img = k.tint(0.5 + 0.15 * k.value_noise(s, 4, 41, 3), "#E6DCC0", 0.12)
    for y in range(14, s, 14):
        img[y, :] = k.hex_rgb("#A8B8D0")
    img[:, 14] = k.hex_rgb("#D09090")
    k.draw_text(img, "3815", 22, 40, 6, "#2A3A8A")
    k.draw_text(img, "#", 24, 86, 4, "#2A3A8A")
    k.fill_rect(img, 44, 96, 110, 99, "#2A3A8A")
    return img


@model("item_register_code")
def register_code(name):
    """A torn note folded once and half open, the code written in blue pen."""
    p = Part(name)
    m = material("note", tex=note_texture(), rough=0.9, double_sided=True)
    w, h = 0.1, 0.1
    a = math.radians(25)
    hx = h / 2
    verts = [(-w / 2, 0, 0.002), (w / 2, 0, 0.002),
             (w / 2, hx * math.cos(a), hx * math.sin(a) + 0.002), (-w / 2, hx * math.cos(a), hx * math.sin(a) + 0.002),
             (w / 2, -hx, 0.002), (-w / 2, -hx, 0.002)]
    faces = [(0, 1, 2, 3), (5, 4, 1, 0)]
    uvs = [((0, 0.5), (1, 0.5), (1, 1), (0, 1)), ((0, 0), (1, 0), (1, 0.5), (0, 0.5))]
    p.mesh(verts, faces, m, uvs)
    return p


@model("item_coin")
def coin(name):
    """A big two-metal coin (3.8 cm, so it is seen in the hand)."""
    p = Part(name)
    outer = material("coin_silver", "#C0C2C4", rough=0.3, metal=1.0)
    inner = material("coin_gold", "#D2A64A", rough=0.3, metal=1.0)
    r, t, ri = 0.019, 0.004, 0.0135
    p.lathe([(ri, t), (r - 0.001, t), (r, t - 0.0007), (r, 0.0007), (r - 0.001, 0), (ri, 0)], outer, seg=24,
            smooth=False)
    p.lathe([(0, t + 0.0003), (ri, t + 0.0003), (ri, -0.0003), (0, -0.0003)], inner, seg=24, smooth=False)
    # a raised "1" on the face
    p.box((0.0035, 0.014, 0.001), (0, 0, t + 0.0008), inner)
    return p


# ---------------------------------------------------------------- containers and ball

@model("item_petrol_can")
def petrol_can(name):
    """A red 10 l jerry can: pressed X on the sides, three handles, a cap."""
    p = Part(name)
    red = material("can_red", "#B8302A", rough=0.45, metal=0.2)
    w, d, h = 0.17, 0.3, 0.34
    p.box((w, d, h), (0, 0, h / 2), red, bevel=0.02, segments=2)
    for side in (-1, 1):
        for a in (32, -32):
            p.box((0.012, 0.3, 0.035), (side * (w / 2), 0, h / 2 - 0.01), red, rot=(a, 0, 0), bevel=0.006)
    for y in (-0.06, 0.0, 0.06):
        p.box((0.022, 0.03, 0.06), (0, y, h + 0.03), red, bevel=0.008)
    p.box((0.026, 0.17, 0.022), (0, 0, h + 0.065), red, bevel=0.009)
    cap = material("can_cap", "#2E2E32", rough=0.5)
    p.cyl(0.026, 0.04, (0, -d / 2 + 0.04, h + 0.01), red, seg=10, rot=(-40, 0, 0))
    p.cyl(0.03, 0.03, (0, -d / 2 + 0.025, h + 0.028), cap, seg=10, rot=(-40, 0, 0))
    return p


@model("item_oil_can")
def oil_can(name):
    """A green pump oiler with a long brass spout and a side handle."""
    p = Part(name)
    green = material("oiler_green", "#3E7A4A", rough=0.45, metal=0.4)
    b = brass()
    p.lathe([(0, 0), (0.055, 0), (0.06, 0.006), (0.06, 0.03), (0.05, 0.05), (0.025, 0.075), (0.018, 0.085),
             (0.012, 0.09), (0, 0.09)], green, seg=16)
    p.cyl(0.007, 0.2, (0, -0.084, 0.088 + 0.054), b, seg=8, r2=0.0025, rot=(57, 0, 0))
    p.cyl(0.014, 0.02, (0, -0.006, 0.092), b, seg=10)
    p.sweep([(0.0, 0.05, 0.03), (0.0, 0.085, 0.04), (0.0, 0.09, 0.07), (0.0, 0.06, 0.082), (0.0, 0.02, 0.084)],
            0.006, green, seg=6)
    p.box((0.02, 0.02, 0.006), (0, 0.005, 0.1), b, bevel=0.002)
    return p


@model("item_insulating_tape")
def insulating_tape(name):
    """A roll of black insulating tape on a cardboard core, a tail peeled back."""
    p = Part(name)
    tape = material("tape_black", "#2A2C30", rough=0.35)
    core = material("tape_core", "#B89A6A", rough=0.9)
    ro, ri, w = 0.05, 0.032, 0.02
    p.lathe([(ri, 0), (ro, 0), (ro, w), (ri, w)], tape, seg=20, smooth=False)
    p.lathe([(ri - 0.004, -0.0005), (ri + 0.0005, -0.0005), (ri + 0.0005, w + 0.0005), (ri - 0.004, w + 0.0005),
             (ri - 0.004, -0.0005)], core, seg=20, smooth=False)
    p.box((0.0012, 0.045, w), (ro - 0.001, -0.022, w / 2), tape, rot=(0, 0, 8))
    p.box((0.03, 0.012, 0.004), (0.0, -ro + 0.004, w + 0.001), material("tape_label", "#3A64A8"))
    return p


@model("item_rugby_ball")
def rugby_ball(name):
    """A rugby ball: white with a red band and dark seams, laces on top."""
    p = Part(name)
    size = 64
    img = k.tint(0.55 + 0.1 * k.value_noise(size, 4, 51, 2), "#E8E2D4", 0.1)
    for v0 in (20, 40):
        img[v0:v0 + 4, :] = k.hex_rgb("#B8302A")
    for u0 in (0, 16, 32, 48):
        img[:, u0:u0 + 1] = k.hex_rgb("#5A4A3A")
    m = material("ball_leather", tex=img, rough=0.6)
    prof = [(0.0005, -0.15)] + [(0.095 * math.sin(math.pi * i / 12) ** 0.9, -0.15 * math.cos(math.pi * i / 12))
                                for i in range(1, 12)] + [(0.0005, 0.15)]
    p.lathe(prof, m, seg=16, at=(0, 0, 0.095), rot=(90, 0, 0), close_top=True, close_bottom=True)
    lace = material("lace", "#F4F0E8", rough=0.7)
    for i in range(5):
        p.box((0.018, 0.006, 0.004), (0, -0.03 + i * 0.015, 0.19), lace, bevel=0.001)
    return p


@model("item_stone")
def stone(name):
    """A fist-sized stone for the slingshot."""
    p = Part(name)
    m = material("stone", tex=k.tex_plaster("#8A8680", 64, 61), rough=0.9)
    p.ico(0.035, (0, 0, 0.026), m, subdiv=2, scale=(1.1, 0.95, 0.75), jitter=0.14, seed=5)
    return p


if __name__ == "__main__":
    k.main()
