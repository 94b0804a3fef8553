"""Props of the shed, cafeteria, warehouse and park: the machines and
objects the player acts on (lockers, card readers, the petrol pump, the
coin machine, the cash register, levers, hatches) and the clutter around
them (crates, barrels, pallets, benches).

    blender -b --factory-startup --python tools/models/make_props.py [-- NAME_GLOB ...]
"""

import math
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kitlib as k  # noqa: E402
from kitlib import Part, empty, material, model  # noqa: E402


def steel():
    return material("steel", "#A8ACB2", rough=0.4, metal=0.9)


def dark():
    return material("dark_plastic", "#2A2C30", rough=0.6)


def red_button():
    return material("button_red", "#D0382C", rough=0.4, emit="#401008")


def green_led():
    return material("led_green", "#40D060", rough=0.3, emit="#20C040")


@model("locker")
def locker(name):
    """A grey-blue staff locker, 0.5 x 0.5 x 1.9 m; Door hinged on its left
    edge (x = -0.24), a vent and a name slot."""
    root = empty(name)
    m = material("locker_paint", tex=k.tex_metal("#6E8496", 64, 301), rough=0.45, metal=0.4)
    inside = material("locker_inside", "#3A4048", rough=0.7)
    w, d, h, t = 0.5, 0.5, 1.9, 0.02
    b = Part("Body")
    b.box((t, d, h), (-w / 2 + t / 2, 0, h / 2), m)
    b.box((t, d, h), (w / 2 - t / 2, 0, h / 2), m)
    b.box((w, d, t), (0, 0, h - t / 2), m, bevel=0.004)
    b.box((w, d, 0.08), (0, 0, 0.04), dark())
    b.box((w - 2 * t, t, h - 0.1), (0, d / 2 - t / 2, h / 2 + 0.04), inside)
    b.box((w - 2 * t, d - 0.04, 0.015), (0, 0.01, 1.55), inside)
    b.box((0.015, d - 0.06, 0.015), (0, 0.02, 1.45), steel())
    b.finish(root)
    dp = Part("Door", pivot=(-w / 2 + t, -d / 2, 0))
    dw, dh = w - 2 * t - 0.004, h - 0.1 - t
    x0 = -w / 2 + t
    dp.box((dw, 0.018, dh), (x0 + dw / 2, -d / 2 - 0.009, 0.08 + dh / 2), m, bevel=0.004)
    for i in range(5):
        dp.box((dw - 0.16, 0.006, 0.012), (x0 + dw / 2, -d / 2 - 0.02, 1.6 + i * 0.035), dark())
        dp.box((dw - 0.16, 0.006, 0.012), (x0 + dw / 2, -d / 2 - 0.02, 0.25 + i * 0.035), dark())
    dp.box((0.1, 0.006, 0.04), (x0 + dw / 2, -d / 2 - 0.02, 1.4), material("name_card", "#E8E4DA", rough=0.6))
    dp.box((0.03, 0.03, 0.12), (x0 + dw - 0.05, -d / 2 - 0.03, 1.0), steel(), bevel=0.008)
    dp.finish(root)


@model("card_reader")
def card_reader(name):
    """A wall-mounted card reader beside a door: slot, keypad, a red LED.
    Origin at its bottom centre on the wall; it sticks out along +Z."""
    p = Part(name)
    body = material("reader_body", "#3A3E44", rough=0.5, metal=0.3)
    p.box((0.1, 0.04, 0.16), (0, -0.02, 0.08), body, bevel=0.008)
    p.box((0.07, 0.01, 0.04), (0, -0.043, 0.125), material("reader_screen", "#1A2A30", rough=0.2, emit="#103038"))
    p.box((0.075, 0.012, 0.006), (0, -0.044, 0.09), material("reader_slot", "#101012", rough=0.8))
    for r in range(3):
        for c in range(3):
            p.box((0.016, 0.008, 0.012), (-0.022 + c * 0.022, -0.043, 0.02 + r * 0.018), steel(), bevel=0.002)
    p.sphere(0.006, (0.035, -0.042, 0.148), red_button(), seg=6, rings=4)
    return p


@model("petrol_pump")
def petrol_pump(name):
    """An old petrol pump, 1.9 m, red with a white face, a hose and a nozzle
    hung on its side. Nozzle is the node to take."""
    root = empty(name)
    red = material("pump_red", "#B8302A", rough=0.45, metal=0.2)
    white = material("pump_face", "#E0DACA", rough=0.5)
    b = Part("Body")
    b.box((0.6, 0.45, 1.5), (0, 0, 0.75), red, bevel=0.04, segments=2)
    b.box((0.64, 0.5, 0.12), (0, 0, 0.06), dark(), bevel=0.01)
    b.cyl(0.26, 0.12, (0, 0, 1.7), white, seg=16, rot=(90, 0, 0), bevel=0.01)
    b.cyl(0.28, 0.1, (0, 0, 1.7), red, seg=16, rot=(90, 0, 0))
    b.box((0.1, 0.1, 0.1), (0, 0, 1.5), red)
    b.box((0.4, 0.02, 0.35), (0, -0.23, 1.15), white, bevel=0.01)
    b.box((0.3, 0.01, 0.08), (0, -0.245, 1.22), material("pump_digits", "#202820", rough=0.3, emit="#305030"))
    b.box((0.3, 0.01, 0.08), (0, -0.245, 1.08), material("pump_digits", "#202820", rough=0.3, emit="#305030"))
    hose = [(0.3, 0.0, 1.0), (0.36, 0.0, 0.8), (0.38, -0.05, 0.4), (0.36, -0.1, 0.25), (0.33, -0.1, 0.5),
            (0.33, -0.08, 0.85)]
    b.sweep(hose, 0.02, dark(), seg=6)
    b.box((0.06, 0.12, 0.14), (0.33, 0.0, 0.95), steel(), bevel=0.01)
    b.finish(root)
    n = Part("Nozzle", pivot=(0.34, -0.08, 0.9))
    n.box((0.05, 0.06, 0.14), (0.34, -0.08, 0.92), dark(), bevel=0.012)
    n.cyl(0.012, 0.16, (0.34, -0.14, 1.0), steel(), seg=8, rot=(60, 0, 0))
    n.finish(root)


@model("guard_jacket")
def guard_jacket(name):
    """A guard's navy jacket hanging from a wall hook, a badge on the chest.
    Origin at the hook on the wall."""
    p = Part(name)
    cloth = material("jacket_cloth", tex=k.tex_fabric("#2E3A52", 64, 311), rough=0.95)
    p.box((0.04, 0.05, 0.04), (0, -0.02, 0.0), steel(), bevel=0.01)
    p.box((0.46, 0.14, 0.62), (0, -0.08, -0.36), cloth, bevel=0.05, segments=2)
    p.box((0.3, 0.12, 0.12), (0, -0.07, -0.03), cloth, bevel=0.04, rot=(0, 0, 0))
    for side in (-1, 1):
        p.box((0.12, 0.12, 0.58), (side * 0.27, -0.08, -0.36), cloth, bevel=0.04, rot=(0, side * 8, 0))
        p.box((0.12, 0.01, 0.1), (side * 0.12, -0.155, -0.5), material("pocket", "#263044", rough=0.95),
              bevel=0.004)
    p.box((0.02, 0.01, 0.55), (0, -0.155, -0.36), material("zip", "#A8ACB2", rough=0.4, metal=0.8))
    p.box((0.06, 0.01, 0.07), (0.12, -0.156, -0.2), material("badge", "#D2A64A", rough=0.35, metal=0.9),
          bevel=0.004)
    return p


@model("briefcase")
def briefcase(name):
    """A brown leather briefcase lying flat; Lid hinged along its back edge."""
    root = empty(name)
    leather = material("leather", tex=k.tex_fabric("#5A3424", 32, 321), rough=0.6)
    gold = material("clasp", "#D2A64A", rough=0.35, metal=0.9)
    w, d, h = 0.45, 0.33, 0.1
    b = Part("Body")
    b.box((w, d, h * 0.55), (0, 0, h * 0.275), leather, bevel=0.012)
    b.box((w - 0.03, d - 0.03, 0.004), (0, 0, h * 0.55), material("lining", "#7A2A2A", rough=0.9))
    b.finish(root)
    lid = Part("Lid", pivot=(0, d / 2, h * 0.55))
    lid.box((w, d, h * 0.45), (0, 0, h * 0.55 + h * 0.225), leather, bevel=0.012)
    lid.sweep([(-0.08, -d / 2 - 0.0, h * 0.75), (-0.06, -d / 2 - 0.03, h * 0.78), (0.06, -d / 2 - 0.03, h * 0.78),
               (0.08, -d / 2 - 0.0, h * 0.75)], 0.01, leather, seg=6)
    for x in (-0.15, 0.15):
        lid.box((0.03, 0.01, 0.03), (x, -d / 2 - 0.004, h * 0.55), gold, bevel=0.003)
    lid.finish(root)


@model("diary")
def diary(name):
    """Rod's diary: a thick worn notebook with an elastic band."""
    p = Part(name)
    cover = material("diary_cover", tex=k.tex_fabric("#6A2E24", 32, 331), rough=0.7)
    pages = material("diary_pages", "#E2D6B8", rough=0.9)
    w, d, t = 0.15, 0.21, 0.035
    p.box((w, d, 0.004), (0, 0, 0.002), cover, bevel=0.0015)
    p.box((w, d, 0.004), (0, 0, t - 0.002), cover, bevel=0.0015)
    p.box((w - 0.008, d - 0.008, t - 0.008), (0.004, 0, t / 2), pages)
    p.box((0.006, d, t), (-w / 2 + 0.003, 0, t / 2), cover, bevel=0.002)
    p.box((0.008, d + 0.002, t + 0.002), (w / 2 - 0.03, 0, t / 2), material("elastic", "#1E1E22", rough=0.7))
    return p


@model("waste_bin")
def waste_bin(name):
    """A cafeteria waste bin with a swing lid; crumpled paper shows inside."""
    p = Part(name)
    m = material("bin_metal", tex=k.tex_metal("#5E7A6A", 64, 341), rough=0.45, metal=0.5)
    p.lathe([(0.0, 0.0), (0.17, 0.0), (0.19, 0.02), (0.2, 0.7), (0.185, 0.7), (0.175, 0.03), (0.0, 0.03)], m, seg=16)
    p.lathe([(0.205, 0.68), (0.215, 0.72), (0.0, 0.8)], m, seg=16, smooth=False)
    p.box((0.2, 0.03, 0.06), (0, -0.2, 0.73), dark(), bevel=0.01)
    paper = material("paper_ball", "#E2DCC8", rough=0.9)
    for i, (x, y) in enumerate(((-0.05, 0.03), (0.06, -0.02), (0.0, 0.08))):
        p.ico(0.05, (x, y, 0.62 + i * 0.01), paper, subdiv=1, jitter=0.3, seed=i)
    return p


@model("wall_button")
def wall_button(name):
    """A big red press button in a yellow wall box. Button is the node that
    moves in (along -Z) when pressed."""
    root = empty(name)
    b = Part("Body")
    b.box((0.16, 0.08, 0.16), (0, -0.04, 0.08), material("button_box", "#D8B030", rough=0.5), bevel=0.012)
    b.torus(0.045, 0.008, (0, -0.082, 0.08), dark(), seg=12, minor=4, rot=(90, 0, 0))
    b.finish(root)
    bt = Part("Button", pivot=(0, -0.08, 0.08))
    bt.cyl(0.038, 0.035, (0, -0.095, 0.08), red_button(), seg=14, rot=(90, 0, 0), bevel=0.008)
    bt.finish(root)


@model("coin_machine")
def coin_machine(name):
    """A prize machine that takes a coin: a glass case showing the paint gun
    prize, a coin slot and a tray. CoinSlot and Tray are nodes."""
    root = empty(name)
    body = material("machine_body", "#2E6A9A", rough=0.4, metal=0.3)
    trim = material("machine_trim", "#E8C040", rough=0.4, metal=0.5)
    glass = material("machine_glass", "#A0C0D0", rough=0.05, alpha=0.28, double_sided=True)
    b = Part("Body")
    b.box((0.7, 0.6, 0.9), (0, 0, 0.45), body, bevel=0.03)
    b.box((0.72, 0.62, 0.06), (0, 0, 0.93), trim, bevel=0.015)
    for x in (-0.33, 0.33):
        for y in (-0.28, 0.28):
            b.box((0.04, 0.04, 0.7), (x, y, 1.31), trim)
    b.box((0.72, 0.62, 0.14), (0, 0, 1.72), body, bevel=0.03)
    b.box((0.6, 0.01, 0.12), (0, -0.315, 1.72), material("machine_sign", "#F0D060", rough=0.4, emit="#806010"))
    b.box((0.62, 0.004, 0.7), (0, -0.29, 1.31), glass)
    b.box((0.62, 0.004, 0.7), (0, 0.29, 1.31), glass)
    b.box((0.004, 0.56, 0.7), (-0.31, 0, 1.31), glass)
    b.box((0.004, 0.56, 0.7), (0.31, 0, 1.31), glass)
    # the prize on a little stand
    b.box((0.25, 0.18, 0.04), (0, 0, 1.0), material("stand", "#C43A2E", rough=0.5))
    b.box((0.05, 0.2, 0.07), (0, 0, 1.1), material("gun_body", "#3E5A74", rough=0.4, metal=0.5), bevel=0.01)
    b.cyl(0.013, 0.22, (0, -0.18, 1.12), material("gun_body", "#3E5A74", rough=0.4, metal=0.5), seg=8,
          rot=(90, 0, 0))
    b.sphere(0.045, (0, -0.02, 1.2), material("paint_ball", "#E8C020", rough=0.3, emit="#3A3000"), seg=10, rings=6)
    b.finish(root)
    slot = Part("CoinSlot", pivot=(0.2, -0.31, 0.7))
    slot.box((0.1, 0.02, 0.16), (0.2, -0.31, 0.7), steel(), bevel=0.006)
    slot.box((0.008, 0.01, 0.05), (0.2, -0.322, 0.72), dark())
    slot.finish(root)
    tray = Part("Tray", pivot=(0, -0.3, 0.25))
    tray.box((0.34, 0.06, 0.2), (0, -0.29, 0.25), dark(), bevel=0.01)
    tray.box((0.3, 0.02, 0.16), (0, -0.325, 0.25), steel())
    tray.finish(root)


@model("hatch")
def hatch(name):
    """A square pipe hatch in a wall, 0.6 m; Lid hinged along its left edge
    (x = -0.3), four bolts, a handle."""
    root = empty(name)
    m = material("hatch_metal", tex=k.tex_metal("#6A7278", 64, 351), rough=0.45, metal=0.6)
    fr = Part("Frame")
    for x in (-0.33, 0.33):
        fr.box((0.06, 0.06, 0.72), (x, -0.03, 0.36), m, bevel=0.008)
    for z in (0.0, 0.72):
        fr.box((0.6, 0.06, 0.06), (0, -0.03, z), m, bevel=0.008)
    fr.box((0.6, 0.02, 0.66), (0, 0.02, 0.36), material("pipe_dark", "#1A1A1C", rough=1.0))
    fr.finish(root)
    lid = Part("Lid", pivot=(-0.3, -0.06, 0.36))
    lid.box((0.6, 0.03, 0.66), (0, -0.075, 0.36), m, bevel=0.01)
    for x in (-0.25, 0.25):
        for z in (0.08, 0.64):
            lid.cyl(0.015, 0.02, (x, -0.095, z), steel(), seg=6, rot=(90, 0, 0))
    lid.box((0.04, 0.04, 0.16), (0.22, -0.11, 0.36), material("hatch_handle", "#C8B030", rough=0.4, metal=0.6),
            bevel=0.01)
    lid.finish(root)


@model("cash_register")
def cash_register(name):
    """An old cash register; its Drawer slides out along +Z at the bottom."""
    root = empty(name)
    body = material("register_body", "#8A8478", rough=0.45, metal=0.4)
    keys = material("register_keys", "#E8E4DA", rough=0.5)
    b = Part("Body")
    b.box((0.4, 0.42, 0.1), (0, 0, 0.05), body, bevel=0.01)
    b.box((0.38, 0.3, 0.14), (0, 0.04, 0.17), body, bevel=0.02, rot=(-15, 0, 0))
    for r in range(4):
        for c in range(5):
            b.box((0.04, 0.04, 0.02), (-0.12 + c * 0.06, -0.06 + r * 0.055, 0.2 + r * 0.015), keys, bevel=0.005,
                  rot=(-15, 0, 0))
    b.box((0.2, 0.12, 0.1), (0, 0.15, 0.3), body, bevel=0.01)
    b.box((0.16, 0.01, 0.06), (0, 0.088, 0.3), material("register_display", "#203020", rough=0.2, emit="#40A050"))
    b.finish(root)
    dr = Part("Drawer", pivot=(0, -0.21, 0.05))
    dr.box((0.38, 0.02, 0.08), (0, -0.21, 0.05), body, bevel=0.006)
    dr.box((0.36, 0.38, 0.01), (0, -0.02, 0.015), dark())
    for x in (-0.12, 0.0, 0.12):
        dr.box((0.005, 0.36, 0.06), (x, -0.02, 0.04), dark())
    dr.box((0.08, 0.02, 0.015), (0, -0.225, 0.05), steel())
    dr.finish(root)


@model("lever")
def lever(name):
    """A crane control lever in a floor box; Handle pivots about X at the
    box top (forward/back)."""
    root = empty(name)
    b = Part("Body")
    b.box((0.25, 0.3, 0.7), (0, 0, 0.35), material("lever_box", "#D8B030", rough=0.5), bevel=0.02)
    b.box((0.06, 0.2, 0.02), (0, 0, 0.71), dark())
    b.finish(root)
    h = Part("Handle", pivot=(0, 0, 0.7))
    h.cyl(0.015, 0.45, (0, 0, 0.92), steel(), seg=8)
    h.sphere(0.045, (0, 0, 1.16), material("knob_black", "#1E1E22", rough=0.4), seg=10, rings=6)
    h.finish(root)


@model("cable_box")
def cable_box(name):
    """A wall junction box with cut cables hanging out; origin at its bottom
    centre on the wall."""
    p = Part(name)
    p.box((0.3, 0.1, 0.4), (0, -0.05, 0.2), material("junction_grey", "#8A8E90", rough=0.5), bevel=0.015)
    for i, (col, x) in enumerate((("#C43A2E", -0.08), ("#2E6AC4", 0.0), ("#D8B030", 0.08))):
        c = material("cable_%d" % i, col, rough=0.6)
        p.sweep([(x, -0.06, 0.0), (x + 0.02, -0.1, -0.12), (x - 0.01, -0.12, -0.25)], 0.008, c, seg=5)
    return p


@model("crate")
def crate(name):
    """A 0.6 m wooden crate."""
    p = Part(name)
    m = material("crate_wood", tex=k.tex_wood("#9A7448", 64, 361, planks=4), rough=0.85)
    s = 0.6
    p.box((s - 0.04, s - 0.04, s - 0.04), (0, 0, s / 2), m, uvscale=1.6)
    for axis in range(3):
        for a in (-1, 1):
            for b in (-1, 1):
                size = [0.06, 0.06, 0.06]
                size[axis] = s - 0.006 * axis
                c = [a * (s / 2 - 0.03), b * (s / 2 - 0.03)]
                c.insert(axis, 0)
                c[2] += s / 2
                p.box(tuple(size), tuple(c), m, bevel=0.006, uvscale=1.6)
    # steel corner caps cover where three battens meet
    cap = material("crate_corner", "#4A4C50", rough=0.5, metal=0.6)
    for x in (-1, 1):
        for y in (-1, 1):
            for z in (0, 1):
                p.box((0.075, 0.075, 0.075), (x * (s / 2 - 0.03), y * (s / 2 - 0.03), 0.03 + z * (s - 0.06)), cap,
                      bevel=0.01)
    return p


@model("barrel")
def barrel(name):
    """A 200 l steel drum, 0.9 m high, painted blue, with rolling hoops."""
    p = Part(name)
    m = material("drum_blue", tex=k.tex_metal("#2E5A8A", 64, 371), rough=0.4, metal=0.5)
    r, h = 0.29, 0.88
    p.cyl(r, h, (0, 0, h / 2), m, seg=16, bevel=0.01)
    for z in (0.3, 0.58):
        p.torus(r + 0.004, 0.012, (0, 0, z), m, seg=16, minor=4)
    p.cyl(0.03, 0.015, (0.15, 0, h + 0.006), steel(), seg=8)
    return p


@model("pallet")
def pallet(name):
    """A 1.2 x 0.8 m wooden pallet."""
    p = Part(name)
    m = material("pallet_wood", tex=k.tex_wood("#A88A5E", 64, 381, planks=1), rough=0.9)
    for x in (-0.5, 0.0, 0.5):
        p.box((0.1, 0.8, 0.08), (x, 0, 0.04 + 0.02), m, uvscale=2)
    for y in (-0.36, 0.0, 0.36):
        p.box((1.2, 0.1, 0.02), (0, y, 0.01), m, uvscale=2)
    for i in range(6):
        p.box((1.2, 0.1, 0.02), (0, -0.35 + i * 0.14, 0.13), m, uvscale=2)
    return p


@model("bench")
def bench(name):
    """A park bench, 1.8 m, wooden slats on cast iron ends; faces +Z."""
    p = Part(name)
    wood = material("bench_wood", tex=k.tex_wood("#8A5A34", 64, 391, planks=1), rough=0.8)
    iron = material("bench_iron", "#2A302E", rough=0.5, metal=0.7)
    for x in (-0.75, 0.75):
        p.box((0.05, 0.5, 0.05), (x, 0, 0.42), iron)
        p.box((0.05, 0.05, 0.44), (x, -0.2, 0.22), iron)
        p.box((0.05, 0.05, 0.88), (x, 0.22, 0.44), iron, rot=(-10, 0, 0))
        p.box((0.05, 0.4, 0.04), (x, 0.0, 0.64), iron, rot=(0, 0, 0))
    for i in range(4):
        p.box((1.8, 0.09, 0.035), (0, -0.2 + i * 0.11, 0.46), wood, bevel=0.008, uvscale=2)
    for i in range(3):
        p.box((1.8, 0.03, 0.09), (0, 0.26 + i * 0.016, 0.6 + i * 0.12), wood, bevel=0.008, rot=(-10, 0, 0), uvscale=2)
    return p


@model("rack")
def rack(name):
    """A warehouse pallet rack, 2.7 m wide, 1.1 m deep, 4 m high, three
    levels with loaded pallets."""
    p = Part(name)
    blue = material("rack_blue", "#2E5A9A", rough=0.5, metal=0.5)
    orange = material("rack_orange", "#D06A24", rough=0.5, metal=0.5)
    wood = material("pallet_wood", tex=k.tex_wood("#A88A5E", 64, 381, planks=1), rough=0.9)
    card = material("carton", tex=k.tex_fabric("#9A7A50", 32, 401), rough=0.95)
    w, d, h = 2.7, 1.1, 4.0
    for x in (-w / 2, w / 2):
        for y in (-d / 2, d / 2):
            p.box((0.08, 0.08, h), (x, y, h / 2), blue)
        for z in (0.6, 1.8, 3.0):
            p.box((0.04, d, 0.04), (x, 0, z), blue, rot=(35, 0, 0))
    for z in (0.15, 1.45, 2.75):
        for y in (-d / 2, d / 2):
            p.box((w, 0.06, 0.12), (0, y, z), orange)
        for i, x in enumerate((-0.67, 0.67)):
            p.box((1.2, 1.0, 0.14), (x, 0, z + 0.13), wood, uvscale=2)
            if (i + int(z)) % 3 != 2:
                p.box((1.1, 0.9, 0.8), (x, 0, z + 0.6), card, bevel=0.02, uvscale=2)
    return p


@model("counter")
def counter(name):
    """A cafeteria counter, 2.4 m long, 1.05 m high; the customer's side
    faces +Z, shelves on the staff's side."""
    p = Part(name)
    front = material("counter_front", tex=k.tex_wood("#6A4A33", 128, 411, planks=6), rough=0.7)
    top = material("counter_top", "#B8B2A4", rough=0.3)
    l, d, h = 2.4, 0.65, 1.05
    p.box((l, 0.04, h - 0.05), (0, -d / 2 + 0.02, (h - 0.05) / 2), front, uvscale=1.5)
    for x in (-l / 2 + 0.02, l / 2 - 0.02):
        p.box((0.04, d, h - 0.05), (x, 0, (h - 0.05) / 2), front, uvscale=1.5)
    p.box((l + 0.06, d + 0.1, 0.05), (0, -0.03, h - 0.025), top, bevel=0.01)
    p.box((l - 0.08, d - 0.1, 0.03), (0, 0.02, 0.45), front, uvscale=1.5)
    p.box((l - 0.08, d - 0.1, 0.03), (0, 0.02, 0.05), front, uvscale=1.5)
    p.box((l, 0.05, 0.1), (0, -d / 2 - 0.005, 0.05), dark())
    return p


@model("stool")
def stool(name):
    """A bar stool, 0.75 m, chrome with a red seat."""
    p = Part(name)
    chrome = material("chrome", "#C0C4CA", rough=0.2, metal=1.0)
    p.cyl(0.2, 0.025, (0, 0, 0.0125), chrome, seg=14)
    p.cyl(0.025, 0.68, (0, 0, 0.36), chrome, seg=8)
    p.torus(0.16, 0.012, (0, 0, 0.3), chrome, seg=14, minor=4)
    p.cyl(0.19, 0.08, (0, 0, 0.73), material("stool_seat", "#B8302A", rough=0.5), seg=16, bevel=0.02)
    return p


@model("swing_set")
def swing_set(name):
    """A park swing set, 3 m wide, 2.3 m high, two seats on chains."""
    p = Part(name)
    frame = material("swing_frame", "#3E7A4A", rough=0.5, metal=0.5)
    seat = material("swing_seat", "#D8B030", rough=0.6)
    chain = material("chain", "#A8ACB2", rough=0.4, metal=0.9)
    w, h = 3.0, 2.3
    p.cyl(0.05, w + 0.2, (0, 0, h), frame, seg=10, rot=(0, 90, 0))
    for x in (-w / 2, w / 2):
        for side in (-1, 1):
            p.cyl(0.045, h / math.cos(math.radians(18)), (x, side * h * math.tan(math.radians(18)) / 2, h / 2),
                  frame, seg=8, rot=(side * 18, 0, 0))
    for x in (-0.7, 0.7):
        for dx in (-0.2, 0.2):
            p.cyl(0.008, h - 0.5, (x + dx, 0, 0.45 + (h - 0.5) / 2), chain, seg=4)
        p.box((0.5, 0.18, 0.04), (x, 0, 0.45), seat, bevel=0.012)
    return p


if __name__ == "__main__":
    k.main()
