"""Rooms and their furniture: wall pieces, windows, doors, beds, wardrobes,
drawers, tables, chairs, shelves, ladders and planks.

    blender -b --factory-startup --python tools/models/make_kit.py [-- NAME_GLOB ...]

Walls follow one module (docs/art-direction.md): 2.0 m wide, 2.7 m high,
0.15 m thick; door hole 0.9 x 2.1 m, window hole 1.0 x 1.1 m from 0.9 m up.
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kitlib as k  # noqa: E402
from kitlib import Part, empty, material, model  # noqa: E402

WALL_W, WALL_H, WALL_T = 2.0, 2.7, 0.15
DOOR_W, DOOR_H = 0.9, 2.1
WIN_W, WIN_H, SILL = 1.0, 1.1, 0.9


# ---------------------------------------------------------------- materials

def plaster():
    return material("plaster", tex=k.tex_plaster("#C4B296", 128, 1), rough=0.95)


def brick():
    return material("brick", tex=k.tex_brick("#8A4E3A", size=256, cols=3), rough=0.95)


def concrete():
    return material("concrete", tex=k.tex_plaster("#8C8882", 64, 5), rough=0.95)


def wood_light():
    return material("wood_light", tex=k.tex_wood("#A27A52", 128, 3), rough=0.7)


def wood_dark():
    return material("wood_dark", tex=k.tex_wood("#6A4A33", 128, 13), rough=0.7)


def wood_painted():
    return material("wood_painted", tex=k.tex_wood("#5E6E6A", 128, 23, planks=2), rough=0.75)


def frame_paint():
    return material("frame_paint", "#D4CCBA", rough=0.6)


def brass():
    return material("brass", "#D2A64A", rough=0.35, metal=0.9)


def metal_painted():
    return material("metal_painted", tex=k.tex_metal("#7C8A94", 64, 8), rough=0.5, metal=0.3)


def dark():
    return material("shadow_inside", "#2A2622", rough=1.0)


def glass():
    return material("glass", "#9FB8C8", rough=0.05, alpha=0.32, double_sided=True)


# ---------------------------------------------------------------- walls

def wall_boxes(p, mat, hole, width=WALL_W):
    """Fills the wall module around a hole (x0, x1, z0, z1) or none."""
    t = WALL_T
    if hole is None:
        p.box((width, t, WALL_H), (0, 0, WALL_H / 2), mat, uvscale=1.0)
        return
    x0, x1, z0, z1 = hole
    lw = x0 + WALL_W / 2
    p.box((lw, t, WALL_H), (-WALL_W / 2 + lw / 2, 0, WALL_H / 2), mat)
    rw = WALL_W / 2 - x1
    p.box((rw, t, WALL_H), (x1 + rw / 2, 0, WALL_H / 2), mat)
    p.box((x1 - x0, t, WALL_H - z1), ((x0 + x1) / 2, 0, (z1 + WALL_H) / 2), mat)
    if z0 > 0:
        p.box((x1 - x0, t, z0), ((x0 + x1) / 2, 0, z0 / 2), mat)


def make_wall(name, mat_fn, hole, uvscale, width=WALL_W):
    p = Part(name)
    m = mat_fn()
    wall_boxes(p, m, hole, width)
    # the UVs of a box follow world position, so pieces tile seamlessly
    if uvscale != 1.0:
        uvl = p.bm.loops.layers.uv.active
        for f in p.bm.faces:
            for lp in f.loops:
                lp[uvl].uv *= uvscale
    # a plinth on both faces grounds the wall
    c = concrete()
    segs = [(-width / 2, width / 2)] if not hole or hole[2] > 0 else [(-WALL_W / 2, hole[0]), (hole[1], WALL_W / 2)]
    for a, b in segs:
        for side in (-1, 1):
            p.box((b - a, 0.02, 0.12), ((a + b) / 2, side * (WALL_T / 2 + 0.01), 0.06), c)
    return p


DOOR_HOLE = (-DOOR_W / 2, DOOR_W / 2, 0.0, DOOR_H)
WIN_HOLE = (-WIN_W / 2, WIN_W / 2, SILL, SILL + WIN_H)
BRICK_UV = 1.0 / 0.6

def planks():
    return material("wall_planks", tex=k.tex_wood("#7A5A3C", 128, 93, planks=5, along_v=True), rough=0.9)


for _kind, _fn, _uv in (("plaster", plaster, 1.0), ("brick", brick, BRICK_UV), ("wood", planks, 1.0)):
    for _suffix, _hole in (("", None), ("_door", DOOR_HOLE), ("_window", WIN_HOLE)):
        model("wall_%s%s" % (_kind, _suffix))(
            lambda name, f=_fn, h=_hole, u=_uv: make_wall(name, f, h, u))
    # A plain wall three modules long, for long runs: one draw where three
    # would be, the texture repeating along it.
    model("wall_%s_long" % _kind)(lambda name, f=_fn, u=_uv: make_wall(name, f, None, u, 3 * WALL_W))


# ---------------------------------------------------------------- floors

def floor_wood(name, size=2.0):
    """A 2 x 2 m piece of plank floor, its top at 0, origin at its centre."""
    p = Part(name)
    m = material("floorboards", tex=k.tex_wood("#8A6442", 128, 63, planks=4), rough=0.75)
    p.box((size, size, 0.05), (0, 0, -0.025), m, uvscale=0.5)
    return p


def tile_texture():
    s = 64
    img = k.tint(0.5 + 0.2 * k.value_noise(s, 4, 73, 2), "#B8B2A4", 0.1)
    cells = (np.arange(s)[:, None] // 32 + np.arange(s)[None, :] // 32) % 2
    img[cells == 1] *= 0.82
    img[::32, :] *= 0.6
    img[:, ::32] *= 0.6
    return img


@model("floor_tiles")
def floor_tiles(name):
    """A 2 x 2 m piece of worn chequered tiles (cafeteria, warehouse office)."""
    p = Part(name)
    p.box((2.0, 2.0, 0.05), (0, 0, -0.025), material("tiles", tex=tile_texture(), rough=0.5), uvscale=1.0)
    return p


def ceiling(name, size=2.0):
    """A 2 x 2 m ceiling panel seen from below; origin at its underside."""
    p = Part(name)
    p.box((size, size, 0.05), (0, 0, 0.025), material("ceiling", tex=k.tex_plaster("#D0C4AE", 64, 83), rough=0.95))
    return p


# Each tile also comes 4 x 4 m (NAME_wide) for large rooms: a quarter of the
# draws, the texture repeating across it.
for _name, _fn in (("floor_wood", floor_wood), ("ceiling", ceiling)):
    model(_name)(_fn)
    model(_name + "_wide")(lambda name, f=_fn: f(name, 4.0))


# ---------------------------------------------------------------- window

@model("window", levels=(0.5, 0.25))
def window(name):
    """Fits the window hole; origin at its bottom centre. Pane is the glass
    that breaks."""
    root = empty(name)
    fr = Part("Frame")
    m = frame_paint()
    w, h, b, d = WIN_W, WIN_H, 0.07, 0.17
    fr.box((w, d, b), (0, 0, b / 2), m, bevel=0.01)
    fr.box((w, d, b), (0, 0, h - b / 2), m, bevel=0.01)
    fr.box((b, d, h), (-w / 2 + b / 2, 0, h / 2), m, bevel=0.01)
    fr.box((b, d, h), (w / 2 - b / 2, 0, h / 2), m, bevel=0.01)
    # sash: a second, thinner frame with a transom bar
    s = 0.045
    iw, ih = w - 2 * b, h - 2 * b
    fr.box((iw, 0.05, s), (0, 0, b + s / 2), m, bevel=0.008)
    fr.box((iw, 0.05, s), (0, 0, h - b - s / 2), m, bevel=0.008)
    fr.box((s, 0.05, ih), (-iw / 2 + s / 2, 0, h / 2), m, bevel=0.008)
    fr.box((s, 0.05, ih), (iw / 2 - s / 2, 0, h / 2), m, bevel=0.008)
    fr.box((iw, 0.05, s), (0, 0, h * 0.68), m, bevel=0.008)
    # sills: stone outside (front), painted board inside
    fr.box((w + 0.16, 0.2, 0.05), (0, -0.1, -0.01), concrete(), bevel=0.01)
    fr.box((w + 0.08, 0.12, 0.03), (0, 0.1, 0.0), m, bevel=0.008)
    fr.finish(root)
    pane = Part("Pane", pivot=(0, 0, h / 2))
    pane.box((iw - 2 * s + 0.01, 0.008, ih - 2 * s + 0.01), (0, 0, h / 2), glass())
    pane.finish(root)


@model("window_nailed")
def window_nailed(name):
    """The shed's window: the same frame and pane with two boards nailed
    across outside. Board.1 and Board.2 come off once their nails (Nail.1 to
    Nail.4, two per board) are pulled."""
    window(name)
    import bpy
    root = bpy.data.objects[name]
    wood = material("board_wood", tex=k.tex_wood("#8A6A44", 64, 97, planks=1), rough=0.9)
    nail = material("nail", "#B0B4BA", rough=0.3, metal=1.0)
    n = 1
    for i, (z, ang) in enumerate(((0.35, 12), (0.78, -10))):
        b = Part("Board.%d" % (i + 1), pivot=(0, -0.11, z))
        b.box((1.2, 0.025, 0.14), (0, -0.11, z), wood, rot=(0, ang, 0), bevel=0.004, uvscale=2)
        b.finish(root)
        for side in (-1, 1):
            x = side * 0.52
            zz = z + math.tan(math.radians(-ang)) * x
            nl = Part("Nail.%d" % n, pivot=(x, -0.125, zz))
            nl.cyl(0.009, 0.006, (x, -0.127, zz), nail, seg=8, rot=(90, 0, 0))
            nl.cyl(0.003, 0.03, (x, -0.11, zz), nail, seg=5, rot=(90, 0, 0))
            nl.finish(root)
            n += 1


@model("stairs")
def stairs(name):
    """A straight flight of 13 steps, 1.0 m wide, from the floor up 2.7 m
    towards -Z (the bottom step faces +Z), with a rail on the right."""
    p = Part(name)
    m = wood_dark()
    n, rise, run, w = 13, 2.7 / 13, 0.27, 1.0
    for i in range(n):
        z = (i + 1) * rise
        y = i * run + run / 2
        p.box((w, run + 0.03, 0.05), (0, y, z - 0.025), m, bevel=0.008, uvscale=2)
        p.box((w - 0.04, 0.02, rise), (0, y - run / 2 + 0.01, z - rise / 2), wood_light(), uvscale=2)
    total = n * run
    slope = math.degrees(math.atan2(2.7, total))
    length = math.hypot(2.7, total)
    for x in (-w / 2 - 0.02, w / 2 + 0.02):
        p.box((0.05, length, 0.3), (x, total / 2, 2.7 / 2 - 0.05), m, rot=(slope, 0, 0), uvscale=2)
    for i in range(0, n, 3):
        p.box((0.04, 0.04, 0.9), (w / 2 + 0.02, i * run + run / 2, (i + 1) * rise + 0.45), m, uvscale=2)
    p.box((0.06, length, 0.06), (w / 2 + 0.02, total / 2, 2.7 / 2 + 0.95), m, rot=(slope, 0, 0), bevel=0.015,
          uvscale=2)
    return p


# ---------------------------------------------------------------- doors

def door_wing(p, w, h, t, paint, handle_x, both_sides=True, panels=True):
    """A panelled wing whose hinge side is at x=0 and free side at x=w."""
    p.box((w, t, h), (w / 2, 0, h / 2), paint, bevel=0.008, uvscale=2.0)
    if panels:
        for side in (-1, 1):
            for z0, z1 in ((0.15, 0.95), (1.1, h - 0.15)):
                p.box((w - 0.22, 0.012, z1 - z0), (w / 2, side * (t / 2 + 0.004), (z0 + z1) / 2), paint,
                      bevel=0.01, uvscale=2.0)
    b = brass()
    for side in ((-1, 1) if both_sides else (-1,)):
        y = side * (t / 2 + 0.03)
        p.cyl(0.028, 0.01, (handle_x, side * (t / 2 + 0.005), 1.0), b, seg=10, rot=(90, 0, 0))
        p.cyl(0.011, 0.05, (handle_x, side * (t / 2 + 0.025), 1.0), b, seg=8, rot=(90, 0, 0))
        p.box((0.13, 0.022, 0.022), (handle_x - 0.055 * (1 if handle_x > w / 2 else -1) * -1, y, 1.0), b, bevel=0.008)
    # hinges
    for z in (0.25, h - 0.25):
        p.cyl(0.012, 0.1, (0.0, 0, z), b, seg=8)


def door_frame(p, w, h, d, m):
    f = 0.07
    p.box((f, d, h + f), (-f / 2, 0, (h + f) / 2), m, bevel=0.01)
    p.box((f, d, h + f), (w + f / 2, 0, (h + f) / 2), m, bevel=0.01)
    p.box((w + 2 * f, d, f), (w / 2, 0, h + f / 2), m, bevel=0.01)
    # architrave on both faces
    for side in (-1, 1):
        y = side * (d / 2 + 0.008)
        p.box((0.08, 0.016, h + 0.08), (-0.04 - f, y, (h + 0.08) / 2), m, bevel=0.005)
        p.box((0.08, 0.016, h + 0.08), (w + f + 0.04, y, (h + 0.08) / 2), m, bevel=0.005)
        p.box((w + 2 * f + 0.16, 0.016, 0.08), (w / 2, y, h + f + 0.04), m, bevel=0.005)


@model("door_hinged", levels=(0.5, 0.25))
def door_hinged(name):
    """Origin on the hinge line at the floor; the opening spans x 0..0.9 m
    (in a wall piece, place it 0.45 m left of the hole's centre)."""
    root = empty(name)
    # the frame's jambs sit inside the hole: the clear width is w
    w, h = DOOR_W - 0.08, DOOR_H - 0.04
    fr = Part("Frame", pivot=(0, 0, 0))
    door_frame(fr, w + 0.0, h + 0.005, 0.17, frame_paint())
    fr.bm.verts.ensure_lookup_table()
    import bmesh
    bmesh.ops.translate(fr.bm, vec=(0.04, 0, 0), verts=fr.bm.verts)
    fr.finish(root)
    wing = Part("Wing", pivot=(0.04, 0, 0))
    door_wing(wing, w, h, 0.04, wood_painted(), w - 0.08)
    bmesh.ops.translate(wing.bm, vec=(0.04, 0, 0.003), verts=wing.bm.verts)
    wing.finish(root)


@model("door_oneway")
def door_oneway(name):
    """A metal service door that opens only from the front: a push bar on
    the front face, a plain plate behind, a closer at the top."""
    import bmesh
    root = empty(name)
    w, h = DOOR_W - 0.08, DOOR_H - 0.04
    fr = Part("Frame")
    door_frame(fr, w, h + 0.005, 0.17, metal_painted())
    bmesh.ops.translate(fr.bm, vec=(0.04, 0, 0), verts=fr.bm.verts)
    fr.finish(root)
    wing = Part("Wing", pivot=(0.04, 0, 0))
    mp = material("door_metal", tex=k.tex_metal("#6E7C70", 64, 18), rough=0.5, metal=0.3)
    wing.box((w, 0.05, h), (w / 2, 0, h / 2), mp, bevel=0.006, uvscale=2)
    bar = material("push_bar", "#C8B030", rough=0.4, metal=0.6)
    wing.box((w - 0.16, 0.035, 0.06), (w / 2, -0.065, 1.0), bar, bevel=0.012)
    for x in (0.1, w - 0.1):
        wing.box((0.05, 0.06, 0.09), (x, -0.05, 1.0), bar, bevel=0.01)
    wing.box((0.3, 0.01, 0.16), (w - 0.25, 0.03, 1.0), material("steel", "#A8ACB2", rough=0.4, metal=0.9), bevel=0.005)
    # closer arm on the back, under the head of the frame
    wing.box((0.32, 0.06, 0.06), (0.3, 0.06, h - 0.08), metal_painted(), bevel=0.01)
    wing.box((0.3, 0.02, 0.02), (0.45, 0.11, h - 0.03), metal_painted())
    wing.box((0.25, 0.01, 0.25), (w / 2, -0.03, 1.55), material("sign_green", "#3E8A52", rough=0.5), bevel=0.004)
    for z in (0.25, h - 0.25):
        wing.cyl(0.014, 0.1, (0.0, 0, z), material("steel", "#A8ACB2", rough=0.4, metal=0.9), seg=8)
    bmesh.ops.translate(wing.bm, vec=(0.04, 0, 0.003), verts=wing.bm.verts)
    wing.finish(root)


@model("door_double")
def door_double(name):
    """Two wings on a 1.6 x 2.1 m opening; origin at the floor centre, each
    wing's origin on its hinge (Wing.L at x=-0.8, Wing.R at x=+0.8)."""
    import bmesh
    root = empty(name)
    half, h = 0.8, DOOR_H
    fr = Part("Frame")
    door_frame(fr, 2 * half, h, 0.17, frame_paint())
    bmesh.ops.translate(fr.bm, vec=(-half, 0, 0), verts=fr.bm.verts)
    fr.finish(root)
    paint = material("door_double_paint", tex=k.tex_wood("#7A4E3A", 128, 33, planks=2), rough=0.7)
    for nm, hinge, sign in (("Wing.L", -half, 1), ("Wing.R", half, -1)):
        wing = Part(nm, pivot=(hinge, 0, 0))
        door_wing(wing, half - 0.005, h - 0.01, 0.045, paint, half - 0.09)
        if sign < 0:
            bmesh.ops.scale(wing.bm, vec=(-1, 1, 1), verts=wing.bm.verts)
            bmesh.ops.reverse_faces(wing.bm, faces=wing.bm.faces)
        bmesh.ops.translate(wing.bm, vec=(hinge, 0, 0.005), verts=wing.bm.verts)
        # glass lights in the upper panels
        wing.finish(root)


@model("door_sliding_vertical")
def door_sliding_vertical(name):
    """A roller shutter for a 2.6 x 2.4 m garage opening. Origin at the floor
    centre; Wing's origin is its bottom edge when closed, and it slides up."""
    root = empty(name)
    w, h = 2.6, 2.4
    fr = Part("Frame")
    m = metal_painted()
    for x in (-w / 2 - 0.05, w / 2 + 0.05):
        fr.box((0.1, 0.14, h + 0.1), (x, 0, (h + 0.1) / 2), m, bevel=0.01)
    fr.cyl(0.22, w + 0.2, (0, 0.05, h + 0.22), m, seg=12, rot=(0, 90, 0))
    fr.box((w + 0.2, 0.3, 0.06), (0, 0.05, h + 0.03), m)
    fr.finish(root)
    wing = Part("Wing", pivot=(0, 0, 0))
    sm = material("shutter", tex=k.tex_shutter("#8C8A7E", 128, 9, slats=16), rough=0.55, metal=0.4)
    wing.box((w, 0.04, h), (0, 0, h / 2), sm, uv="fit")
    wing.box((w, 0.07, 0.07), (0, 0, 0.035), m, bevel=0.01)
    handle = material("shutter_handle", "#C8B030", rough=0.4, metal=0.6)
    for side in (-1, 1):
        wing.box((0.35, 0.035, 0.04), (0, side * 0.05, 0.25), handle, bevel=0.01)
    wing.box((0.1, 0.03, 0.1), (0.5, -0.035, 0.6), material("steel", "#A8ACB2", rough=0.4, metal=0.9), bevel=0.01)
    wing.finish(root)


# ---------------------------------------------------------------- furniture

@model("bed", levels=(0.5, 0.25))
def bed(name):
    p = Part(name)
    wd = wood_dark()
    w, l = 0.98, 2.02
    for x in (-w / 2 + 0.03, w / 2 - 0.03):
        for y, hgt in ((-l / 2 + 0.03, 0.6), (l / 2 - 0.03, 1.0)):
            p.box((0.07, 0.07, hgt), (x, y, hgt / 2), wd, bevel=0.012, uvscale=2)
        p.box((0.04, l - 0.06, 0.18), (x, 0, 0.3), wd, bevel=0.008, uvscale=2)
    p.box((w - 0.06, 0.04, 0.5), (0, l / 2 - 0.03, 0.62), wd, bevel=0.01, uvscale=2)
    p.box((w - 0.06, 0.04, 0.22), (0, -l / 2 + 0.03, 0.42), wd, bevel=0.01, uvscale=2)
    p.box((w - 0.06, 0.035, 0.06), (0, l / 2 - 0.03, 0.98), wd, bevel=0.01, uvscale=2)
    mattress = material("mattress", tex=k.tex_fabric("#B8B0A0", 64, 7), rough=0.95)
    p.box((w - 0.1, l - 0.1, 0.18), (0, 0, 0.45), mattress, bevel=0.04, segments=2, uvscale=4)
    blanket = material("blanket", tex=k.tex_fabric("#8A5A4A", 64, 17), rough=0.95)
    p.box((w - 0.04, l * 0.62, 0.06), (0, -l * 0.17, 0.56), blanket, bevel=0.025, segments=2, uvscale=4)
    # the blanket hangs over the sides
    for x in (-w / 2 + 0.005, w / 2 - 0.005):
        p.box((0.03, l * 0.62, 0.22), (x, -l * 0.17, 0.47), blanket, bevel=0.01, uvscale=4)
    p.box((w - 0.02, 0.2, 0.08), (0, 0.08, 0.56), blanket, bevel=0.035, segments=2, uvscale=4)
    pillow = material("pillow", tex=k.tex_fabric("#7A8CA0", 64, 27), rough=0.95)
    p.box((0.62, 0.36, 0.12), (0, l / 2 - 0.3, 0.6), pillow, bevel=0.05, segments=2, uvscale=4)
    return p


@model("wardrobe", levels=(0.5, 0.25))
def wardrobe(name):
    """A hiding place: hollow inside for a crouching player (1.0 x 0.55 x
    1.8 m), louvred doors with open slats to look out through. CamPoint is a crouching eye
    inside looking out; ExitPoint stands in front."""
    import bmesh
    root = empty(name)
    w, d, h, t = 1.16, 0.68, 2.05, 0.03
    wd = wood_dark()
    body = Part("Body")
    body.box((t, d, h), (-w / 2 + t / 2, 0, h / 2), wd, bevel=0.006, uvscale=2)
    body.box((t, d, h), (w / 2 - t / 2, 0, h / 2), wd, bevel=0.006, uvscale=2)
    body.box((w, d, t), (0, 0, 0.1 + t / 2), wd, uvscale=2)
    body.box((w - 2 * t, t, h - 0.1), (0, d / 2 - t / 2, 0.1 + (h - 0.1) / 2), dark(), uvscale=2)
    body.box((w, 0.01, h - 0.1), (0, d / 2 + 0.005, 0.1 + (h - 0.1) / 2), wd, uvscale=2)
    body.box((w + 0.06, d + 0.05, 0.05), (0, -0.01, h + 0.025), wd, bevel=0.012, uvscale=2)
    body.box((w, d - 0.04, 0.1), (0, 0.0, 0.05), wd, uvscale=2)
    body.box((w - 2 * t, 0.02, 0.02), (0, 0.05, h - 0.25), material("steel", "#A8ACB2", rough=0.4, metal=0.9))
    # a few clothes on the rail
    cloth = [material("cloth_a", tex=k.tex_fabric("#3E4C5E", 32, 37)),
             material("cloth_b", tex=k.tex_fabric("#7E6440", 32, 47))]
    for i, x in enumerate((-0.42, -0.34, 0.36, 0.43)):
        body.box((0.04, 0.42, 0.85), (x, 0.06, h - 0.72), cloth[i % 2], bevel=0.015, uvscale=4)
    body.finish(root)
    dw, dh = (w - 2 * t) / 2 - 0.004, h - 0.1 - t - 0.01
    front = -d / 2 + 0.012
    for nm, hinge, sign in (("Door.L", -w / 2 + t, 1), ("Door.R", w / 2 - t, -1)):
        p = Part(nm, pivot=(hinge, front, 0))
        z0 = 0.1 + t + 0.005
        zs, ze = z0 + dh * 0.32, z0 + dh - 0.12
        # a solid lower third; the upper half is an open frame of louvres,
        # so a player hidden inside sees the room between the slats
        p.box((dw, 0.022, zs - z0), (dw / 2, 0, (z0 + zs) / 2), wd, bevel=0.006, uvscale=2)
        p.box((dw, 0.022, z0 + dh - ze), (dw / 2, 0, (ze + z0 + dh) / 2), wd, bevel=0.006, uvscale=2)
        for xx in (0.035, dw - 0.035):
            p.box((0.07, 0.022, ze - zs + 0.02), (xx, 0, (zs + ze) / 2), wd, uvscale=2)
        # raised frame on the front
        for zz in (z0 + 0.06, z0 + dh - 0.06, zs - 0.03):
            p.box((dw - 0.04, 0.02, 0.08), (dw / 2, -0.016, zz), wd, bevel=0.006, uvscale=2)
        for xx in (0.04, dw - 0.04):
            p.box((0.07, 0.02, dh - 0.04), (xx, -0.016, z0 + dh / 2), wd, bevel=0.006, uvscale=2)
        louvre = material("louvre", tex=k.tex_wood("#7A563A", 64, 43), rough=0.7)
        n = 16
        for i in range(n):
            zz = zs + (ze - zs) * (i + 0.5) / n
            p.box((dw - 0.13, 0.01, 0.045), (dw / 2, -0.004, zz), louvre, rot=(40, 0, 0), uvscale=2)
        p.cyl(0.016, 0.03, (dw - 0.04, -0.035, 1.0), brass(), seg=10, rot=(90, 0, 0))
        p.sphere(0.022, (dw - 0.04, -0.055, 1.0), brass(), seg=10, rings=6)
        if sign < 0:
            bmesh.ops.scale(p.bm, vec=(-1, 1, 1), verts=p.bm.verts)
            bmesh.ops.reverse_faces(p.bm, faces=p.bm.faces)
        bmesh.ops.translate(p.bm, vec=(hinge, front, 0), verts=p.bm.verts)
        p.finish(root)
    empty("CamPoint", (0, 0.0, 1.05), root)
    empty("ExitPoint", (0, -0.9, 0), root)


def carcass(p, w, d, h, m, legs=0.08):
    t = 0.025
    p.box((t, d, h - legs), (-w / 2 + t / 2, 0, legs + (h - legs) / 2), m, bevel=0.005, uvscale=2)
    p.box((t, d, h - legs), (w / 2 - t / 2, 0, legs + (h - legs) / 2), m, bevel=0.005, uvscale=2)
    p.box((w + 0.02, d + 0.02, t), (0, -0.005, h - t / 2), m, bevel=0.008, uvscale=2)
    p.box((w - 2 * t, d, t), (0, 0, legs + t / 2), m, uvscale=2)
    p.box((w - 2 * t, t, h - legs), (0, d / 2 - t / 2, legs + (h - legs) / 2), m, uvscale=2)
    for x in (-w / 2 + 0.04, w / 2 - 0.04):
        for y in (-d / 2 + 0.04, d / 2 - 0.04):
            p.box((0.05, 0.05, legs), (x, y, legs / 2), m, bevel=0.008, uvscale=2)


def drawer(name, root, w, d, h, zc, front_y, m, knob):
    """A drawer box whose node origin is its front face centre when closed:
    open it by moving the node along its local forward axis."""
    p = Part(name, pivot=(0, front_y, zc))
    t = 0.015
    p.box((w, 0.022, h), (0, front_y - 0.011, zc), m, bevel=0.006, uvscale=2)
    inner = d - 0.05
    yc = front_y + inner / 2
    p.box((t, inner, h * 0.75), (-w / 2 + 0.02, yc, zc - h * 0.1), m, uvscale=2)
    p.box((t, inner, h * 0.75), (w / 2 - 0.02, yc, zc - h * 0.1), m, uvscale=2)
    p.box((w - 0.04, t, h * 0.75), (0, front_y + inner, zc - h * 0.1), m, uvscale=2)
    p.box((w - 0.04, inner, t), (0, yc, zc - h * 0.45), m, uvscale=2)
    p.box((0.14, 0.025, 0.025), (0, front_y - 0.045, zc + h * 0.1), knob, bevel=0.01)
    for x in (-0.06, 0.06):
        p.box((0.02, 0.03, 0.02), (x, front_y - 0.03, zc + h * 0.1), knob)
    p.finish(root)


def drawer_unit(name, w, d, h, count, wood):
    root = empty(name)
    body = Part("Body")
    legs = 0.08
    carcass(body, w, d, h, wood, legs)
    t = 0.025
    inner_h = h - legs - 2 * t
    dh = inner_h / count
    for i in range(1, count):
        body.box((w - 2 * t, d - 0.03, 0.018), (0, 0.015, legs + t + dh * i), wood, uvscale=2)
    body.finish(root)
    for i in range(count):
        zc = h - t - dh * (i + 0.5)
        nm = "Drawer" if count == 1 else "Drawer.%d" % (i + 1)
        drawer(nm, root, w - 2 * t - 0.006, d, dh - 0.008, zc, -d / 2 + 0.002, wood, brass())
    return root


@model("chest_of_drawers")
def chest_of_drawers(name):
    drawer_unit(name, 0.9, 0.48, 0.95, 3, wood_light())


@model("nightstand")
def nightstand(name):
    root = drawer_unit(name, 0.46, 0.4, 0.58, 1, wood_dark())
    return root


@model("desk")
def desk(name):
    """A work desk: a top on legs with one drawer under the right side."""
    root = empty(name)
    m = wood_light()
    body = Part("Body")
    w, d, h = 1.3, 0.65, 0.76
    body.box((w, d, 0.04), (0, 0, h - 0.02), m, bevel=0.01, uvscale=2)
    for x in (-w / 2 + 0.05, w / 2 - 0.05):
        for y in (-d / 2 + 0.05, d / 2 - 0.05):
            body.box((0.05, 0.05, h - 0.04), (x, y, (h - 0.04) / 2), m, bevel=0.01, uvscale=2)
    body.box((w - 0.1, 0.02, 0.1), (0, d / 2 - 0.05, h - 0.09), m, uvscale=2)
    # the drawer's housing
    body.box((0.02, d - 0.1, 0.16), (0.1, 0, h - 0.12), m, uvscale=2)
    body.box((0.5, d - 0.1, 0.015), (0.35, 0, h - 0.2), m, uvscale=2)
    body.finish(root)
    drawer("Drawer", root, 0.46, d - 0.12, 0.13, h - 0.115, -d / 2 + 0.06, m, brass())


@model("table")
def table(name):
    p = Part(name)
    m = wood_light()
    w, d, h = 1.2, 0.75, 0.76
    p.box((w, d, 0.045), (0, 0, h - 0.0225), m, bevel=0.012, uvscale=2)
    for x in (-w / 2 + 0.07, w / 2 - 0.07):
        for y in (-d / 2 + 0.07, d / 2 - 0.07):
            p.box((0.06, 0.06, h - 0.045), (x, y, (h - 0.045) / 2), m, bevel=0.01, uvscale=2)
    for y in (-d / 2 + 0.07, d / 2 - 0.07):
        p.box((w - 0.2, 0.025, 0.09), (0, y, h - 0.09), m, uvscale=2)
    for x in (-w / 2 + 0.07, w / 2 - 0.07):
        p.box((0.025, d - 0.2, 0.09), (x, 0, h - 0.09), m, uvscale=2)
    return p


@model("table_small")
def table_small(name):
    p = Part(name)
    m = wood_dark()
    p.cyl(0.35, 0.04, (0, 0, 0.72), m, seg=16, bevel=0.01, smooth=False, uvscale=2)
    p.cyl(0.04, 0.7, (0, 0, 0.35), m, seg=8, uvscale=2)
    for a in (0, 120, 240):
        p.box((0.32, 0.05, 0.04), (0, 0, 0.03), m, rot=(0, 0, a), bevel=0.01, uvscale=2)
    return p


@model("chair", levels=(0.5, 0.25))
def chair(name):
    p = Part(name)
    m = wood_light()
    s, h = 0.44, 0.46
    p.box((s, s, 0.04), (0, 0, h - 0.02), m, bevel=0.01, uvscale=2)
    for x in (-s / 2 + 0.03, s / 2 - 0.03):
        p.box((0.04, 0.04, h - 0.04), (x, -s / 2 + 0.03, (h - 0.04) / 2), m, bevel=0.008, uvscale=2)
        p.box((0.04, 0.04, 0.95), (x, s / 2 - 0.03, 0.475), m, bevel=0.008, uvscale=2)
        p.box((0.025, s - 0.08, 0.03), (x, 0, 0.15), m, uvscale=2)
    for z in (0.68, 0.8, 0.9):
        p.box((s - 0.08, 0.025, 0.06), (0, s / 2 - 0.03, z), m, bevel=0.006, uvscale=2)
    cushion = material("cushion", tex=k.tex_fabric("#8A5A4A", 32, 57), rough=0.95)
    p.box((s - 0.05, s - 0.05, 0.04), (0, -0.01, h + 0.02), cushion, bevel=0.015, segments=2, uvscale=4)
    return p


@model("shelf")
def shelf(name):
    """A standing shelf unit, 1.0 x 0.35 x 1.8 m, four boards."""
    p = Part(name)
    m = wood_light()
    w, d, h = 1.0, 0.35, 1.8
    for x in (-w / 2 + 0.015, w / 2 - 0.015):
        p.box((0.03, d, h), (x, 0, h / 2), m, bevel=0.006, uvscale=2)
    for z in (0.08, 0.5, 0.92, 1.34, h - 0.015):
        p.box((w - 0.03, d, 0.025), (0, 0, z), m, bevel=0.004, uvscale=2)
    p.box((w - 0.03, 0.012, h - 0.06), (0, d / 2 - 0.006, h / 2), wood_dark(), uvscale=2)
    # a few boxes and tins so it does not read as empty
    props = [material("box_card", tex=k.tex_fabric("#9A7A50", 32, 67)), material("tin", "#5E7A8A", rough=0.4, metal=0.6)]
    p.box((0.3, 0.25, 0.22), (-0.25, 0, 0.61), props[0], bevel=0.01)
    p.box((0.22, 0.22, 0.16), (0.3, 0.01, 1.01), props[0], bevel=0.01)
    for i, x in enumerate((-0.3, -0.18)):
        p.cyl(0.05, 0.14, (x, 0, 1.42), props[1], seg=10)
    return p


@model("ladder")
def ladder(name):
    """A 3 m wooden ladder standing upright; lean it by turning about X."""
    p = Part(name)
    m = wood_light()
    h, w = 3.0, 0.46
    for x in (-w / 2, w / 2):
        p.box((0.05, 0.07, h), (x, 0, h / 2), m, bevel=0.01, uvscale=2)
    for i in range(10):
        p.cyl(0.018, w, (0, 0, 0.25 + i * 0.28), m, seg=8, rot=(0, 90, 0), uvscale=2)
    return p


@model("plank")
def plank(name):
    """A 2.4 m scaffold board, 0.25 m wide, lying flat, long side along Z."""
    p = Part(name)
    m = material("plank_wood", tex=k.tex_wood("#9A7448", 128, 53, planks=1), rough=0.8)
    p.box((0.25, 2.4, 0.04), (0, 0, 0.02), m, bevel=0.006, uvscale=1.5)
    steel = material("steel", "#A8ACB2", rough=0.4, metal=0.9)
    for y in (-1.19, 1.19):
        p.box((0.255, 0.02, 0.045), (0, y, 0.0225), steel)
    return p


if __name__ == "__main__":
    k.main()
