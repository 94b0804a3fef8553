"""The street: houses, street lamps, trees, bushes, fences, road and grass.

    blender -b --factory-startup --python tools/models/make_outdoor.py [-- NAME_GLOB ...]

Houses are facade blocks that line a street: the front door faces +Z in
glTF (Blender -Y), origin at the middle of the front wall's foot.
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kitlib as k  # noqa: E402
from kitlib import Part, empty, material, model  # noqa: E402


def lit_glass():
    return material("window_lit", "#3A2A1A", rough=0.2, emit="#F0B060")


def dark_glass():
    return material("window_dark", "#2A3448", rough=0.1, metal=0.3)


def concrete():
    return material("concrete", tex=k.tex_plaster("#8C8882", 64, 5), rough=0.95)


def trim():
    return material("trim", "#D4CCBA", rough=0.6)


# ---------------------------------------------------------------- houses

def house_window(p, x, z, w, h, lit, shutter_mat=None, front=-0.0, facing=-1):
    """A window set on the front wall plane y=front: frame, glass, sill,
    optional shutters. z is the sill height; facing -1 is the street side."""
    t = trim()
    y = front
    p.box((w + 0.12, 0.08, 0.08), (x, y + facing * 0.04, z + h + 0.04), t)
    p.box((0.08, 0.08, h), (x - w / 2 - 0.02, y + facing * 0.04, z + h / 2), t)
    p.box((0.08, 0.08, h), (x + w / 2 + 0.02, y + facing * 0.04, z + h / 2), t)
    p.box((w + 0.2, 0.16, 0.06), (x, y + facing * 0.08, z - 0.03), concrete())
    p.box((w - 0.02, 0.02, h - 0.02), (x, y + facing * 0.01, z + h / 2), lit_glass() if lit else dark_glass())
    p.box((0.05, 0.05, h - 0.02), (x, y + facing * 0.04, z + h / 2), t)
    p.box((w - 0.02, 0.05, 0.05), (x, y + facing * 0.04, z + h * 0.62), t)
    if shutter_mat is not None:
        for side in (-1, 1):
            p.box((w * 0.5, 0.04, h + 0.06), (x + side * (w * 0.75 + 0.08), y + facing * 0.03, z + h / 2), shutter_mat,
                  uvscale=2.0)


def house_door(p, x, w, h, paint, front):
    t = trim()
    p.box((w + 0.2, 0.1, 0.1), (x, front - 0.05, h + 0.05), t)
    for side in (-1, 1):
        p.box((0.1, 0.1, h), (x + side * (w / 2 + 0.05), front - 0.05, h / 2), t)
    p.box((w, 0.04, h), (x, front - 0.02, h / 2), paint, uvscale=2.0)
    for z0, z1 in ((0.2, 0.95), (1.1, h - 0.45)):
        p.box((w - 0.24, 0.02, z1 - z0), (x, front - 0.045, (z0 + z1) / 2), paint, uvscale=2.0)
    p.box((w - 0.24, 0.02, 0.25), (x, front - 0.045, h - 0.27), lit_glass())
    p.sphere(0.035, (x + w / 2 - 0.1, front - 0.08, 1.0), material("brass", "#D2A64A", rough=0.35, metal=0.9),
             seg=8, rings=5)
    p.box((w + 0.5, 0.45, 0.16), (x, front - 0.22, 0.08), concrete(), bevel=0.02)
    # a lamp over the door
    p.box((0.14, 0.12, 0.2), (x, front - 0.09, h + 0.32), lit_glass())
    p.box((0.18, 0.16, 0.04), (x, front - 0.09, h + 0.44), material("lamp_metal", "#3A3A3E", rough=0.5))


def gable_roof(p, w, d, z, rise, over, roof_mat, wall_mat):
    """Ridge along X; two sloping slabs with an overhang and the gable
    triangles in the wall material."""
    run = d / 2 + over
    drop = rise * over / (d / 2)
    ang = math.degrees(math.atan2(rise, d / 2))
    slope = math.hypot(run, rise + drop)
    for side in (-1, 1):
        cy = side * run / 2
        cz = (z + rise + z - drop) / 2 + 0.07
        p.box((w + 2 * over, slope, 0.14), (0, cy, cz), roof_mat, rot=(-side * ang, 0, 0), uvscale=1.2)
    # the wall's gable triangles, under the slabs
    tri = [(-d / 2, 0.0), (d / 2, 0.0), (0.0, rise)]
    for side in (-1, 1):
        p.prism(tri, 0.2, wall_mat, at=(side * (w / 2 - 0.1), 0, z), rot=(0, 0, 90))
    # ridge cap
    p.box((w + 2 * over, 0.2, 0.12), (0, 0, z + rise + 0.04), roof_mat, rot=(45, 0, 0))


def house(name, wall_col, seed, floors, roof_col, door_col, shutter_col, lit, width=8.0, depth=7.0, porch=False,
          garage=False):
    p = Part(name)
    wall = material("wall_" + name, tex=k.tex_plaster(wall_col, 128, seed), rough=0.95)
    roof = material("roof_" + name, tex=k.tex_roof(roof_col, 128, seed + 1), rough=0.85)
    shutter = material("shutter_" + name, tex=k.tex_wood(shutter_col, 64, seed + 2, planks=4), rough=0.75)
    door = material("door_" + name, tex=k.tex_wood(door_col, 64, seed + 3, planks=2), rough=0.7)
    fh = 2.9
    h = floors * fh + 0.3
    # body from the front wall (y=0) back to y=depth: Blender -Y is the street
    p.box((width, depth, h), (0, depth / 2, h / 2), wall, bevel=0.03, uvscale=1.0)
    p.box((width + 0.06, depth + 0.06, 0.5), (0, depth / 2, 0.25), concrete(), bevel=0.02)
    # a band between the floors
    for f in range(1, floors):
        p.box((width + 0.04, depth + 0.04, 0.12), (0, depth / 2, f * fh + 0.1), trim())
    roof_z = h
    p2 = (0, depth / 2, 0)
    gable_roof_at(p, width, depth, roof_z, 2.2 if floors > 1 else 1.8, 0.35, roof, wall, p2)
    # chimney
    p.box((0.6, 0.6, 2.6), (width * 0.28, depth * 0.62, roof_z + 1.9), material("brick", tex=k.tex_brick("#8A4E3A", size=128, rows=8, cols=3), rough=0.95), uvscale=1.6)
    # the front: a door and windows on a regular grid
    cols = [-width * 0.32, 0.0, width * 0.32]
    door_x = cols[1] if not garage else cols[0]
    house_door(p, door_x, 1.0, 2.2, door, 0.0)
    li = 0
    for f in range(floors):
        for c in cols:
            if f == 0 and (c == door_x or (garage and c == cols[2])):
                continue
            if garage and f == 0 and c == cols[1]:
                continue
            house_window(p, c, f * fh + 0.95, 1.1, 1.3, lit[li % len(lit)], shutter)
            li += 1
    # the back: windows on every floor, so the house reads from a garden too
    for f in range(floors):
        for c in cols[::2]:
            house_window(p, c, f * fh + 0.95, 1.1, 1.3, (f + int(c > 0)) % 2 == 0, None, front=depth, facing=1)
    if garage:
        gx = width * 0.2
        p.box((2.6, 0.06, 2.3), (gx, -0.03, 1.15), material("garage", tex=k.tex_shutter("#8C8A7E", 64, 9, slats=12),
                                                                 rough=0.55, metal=0.3), uv="fit")
        p.box((2.8, 0.1, 0.12), (gx, -0.05, 2.36), trim())
    # windows on the sides too, so corners read from down the street
    for side in (-1, 1):
        for f in range(floors):
            x = side * (width / 2)
            p.box((0.02, 1.0, 1.2), (x + side * 0.01, depth * 0.5, f * fh + 1.0 + 0.6),
                  lit_glass() if (f + side) % 3 == 0 else dark_glass())
            p.box((0.08, 1.16, 0.06), (x + side * 0.04, depth * 0.5, f * fh + 0.97), concrete())
    if porch:
        wd = material("porch_wood", tex=k.tex_wood("#6A4A33", 64, seed + 4), rough=0.7)
        p.box((3.2, 1.6, 0.12), (door_x, -0.8, 2.75), roof, bevel=0.02)
        for sx in (-1.5, 1.5):
            p.box((0.12, 0.12, 2.7), (door_x + sx, -1.5, 1.35), wd, bevel=0.015)
        p.box((3.3, 1.7, 0.18), (door_x, -0.85, 0.09), wd, bevel=0.01)
    return p


def gable_roof_at(p, w, d, z, rise, over, roof_mat, wall_mat, centre):
    """gable_roof with the ridge over the middle of the depth."""
    import bmesh
    before = set(p.bm.verts)
    gable_roof(p, w, d, z, rise, over, roof_mat, wall_mat)
    moved = [v for v in p.bm.verts if v not in before]
    bmesh.ops.translate(p.bm, vec=centre, verts=moved)


@model("house_a", levels=(0.7, 0.25))
def house_a(name):
    """Two storeys, warm plaster, terracotta roof, green-grey shutters."""
    return house(name, "#C4B296", 71, 2, "#7E4534", "#6A4A33", "#5E6E6A", [True, False, False, True, False])


@model("house_b", levels=(0.7, 0.25))
def house_b(name):
    """One storey with a porch, dusty rose, slate roof."""
    return house(name, "#B48A78", 81, 1, "#4A4750", "#5E6E6A", "#D4CCBA", [False, True], width=7.0, depth=6.5,
                 porch=True)


@model("house_c", levels=(0.7, 0.25))
def house_c(name):
    """Two storeys with a garage door, sage plaster, brown roof."""
    return house(name, "#9AA084", 91, 2, "#6A4434", "#7A4E3A", "#6A4A33", [False, True, False], width=9.0,
                 garage=True)



@model("roof_gable")
def roof_gable(name):
    """A terracotta gable roof for a house built from wall pieces: 7.8 x 7.8 m
    at the eaves, ridge along X 2.0 m up, plaster gables, origin at the
    middle of the eaves' level (it stands on the walls' tops)."""
    p = Part(name)
    wall = material("wall_roof_gable", tex=k.tex_plaster("#C4B296", 128, 73), rough=0.95)
    roof = material("roof_gable", tex=k.tex_roof("#7E4534", 128, 74), rough=0.85)
    gable_roof(p, 7.8, 7.8, 0.0, 2.0, 0.35, roof, wall)
    p.box((0.6, 0.6, 2.2), (2.2, 1.0, 1.9), material("brick", tex=k.tex_brick("#8A4E3A", size=128, rows=8, cols=3),
                                                     rough=0.95), uvscale=1.6)
    return p


def roof_flat(name, size=2.0):
    """A 2 x 2 m piece of flat tarred roof, 0.2 m thick, for the garage and
    the shed; origin at the middle of its top, so pieces laid side by side
    make a roof that can be walked on."""
    p = Part(name)
    felt = material("roof_felt", tex=k.tex_plaster("#4A4750", 64, 161), rough=0.95)
    p.box((size, size, 0.2), (0, 0, -0.1), felt, bevel=0.02, uvscale=0.5)
    return p


model("roof_flat")(roof_flat)
model("roof_flat_wide")(lambda name: roof_flat(name, 4.0))

# ---------------------------------------------------------------- lamps

@model("street_lamp", levels=(0.5, 0.2))
def street_lamp(name):
    """A 5 m street lamp whose arm reaches over the road (+Z). Lamp holds the
    emissive glass; its origin is where a light belongs."""
    root = empty(name)
    pole = Part("Pole")
    m = material("lamp_paint", "#3C4A48", rough=0.5, metal=0.5)
    pole.cyl(0.16, 0.5, (0, 0, 0.25), m, seg=10, r2=0.1)
    pole.cyl(0.085, 4.6, (0, 0, 2.8), m, seg=10, r2=0.06)
    pole.torus(0.1, 0.02, (0, 0, 0.55), m, seg=10, minor=4)
    arm = [(0, 0, 4.9)] + [(0, -0.9 * math.sin(a), 4.9 + 0.35 * math.sin(a * 2) * 0.5 + 0.25 * (1 - math.cos(a)))
                           for a in [i * math.pi / 12 for i in range(1, 7)]]
    pole.sweep(arm, 0.045, m, seg=8)
    pole.sphere(0.08, (0, 0, 5.1), m, seg=8, rings=5)
    pole.finish(root)
    end = arm[-1]
    lamp = Part("Lamp", pivot=(end[0], end[1], end[2] - 0.22))
    head = material("lamp_head", "#2E3434", rough=0.5, metal=0.5)
    lamp.cyl(0.3, 0.16, (end[0], end[1], end[2] - 0.04), head, seg=12, r2=0.08)
    lamp.cyl(0.26, 0.1, (end[0], end[1], end[2] - 0.16), material("lamp_glow", "#FFE0A0", rough=0.3, emit="#FFC06A"),
             seg=12, r2=0.29)
    lamp.finish(root)


# ---------------------------------------------------------------- trees

def leaves_mat(col, seed):
    return material("leaves_%s" % col.strip("#"), tex=k.tex_leaves(col, 64, seed), rough=0.9)


@model("tree_a", levels=(0.5, 0.2))
def tree_a(name):
    """A broad street tree, about 6 m, a clumped low-poly crown."""
    p = Part(name, smooth_angle=20)
    bark = material("bark", tex=k.tex_wood("#4E3C2E", 64, 101, planks=1), rough=0.95)
    p.cyl(0.2, 3.0, (0, 0, 1.5), bark, seg=8, r2=0.13)
    for a, tilt, l in ((20, 35, 1.6), (150, 40, 1.4), (260, 30, 1.5)):
        ra = math.radians(a)
        d = (math.cos(ra) * math.sin(math.radians(tilt)), math.sin(ra) * math.sin(math.radians(tilt)),
             math.cos(math.radians(tilt)))
        p.sweep([(0, 0, 2.6), (d[0] * l, d[1] * l, 2.6 + d[2] * l)], 0.08, bark, seg=6, radii=[0.09, 0.05])
    rng = np.random.default_rng(7)
    cols = ["#4A5E36", "#56683C", "#3F5030"]
    for i, (x, y, z, r) in enumerate(((0, 0, 4.6, 1.6), (1.1, 0.3, 4.0, 1.1), (-1.0, -0.4, 4.1, 1.2),
                                      (0.3, -1.0, 4.3, 1.0), (-0.3, 1.0, 4.4, 1.1), (0.2, 0.1, 5.5, 1.0))):
        p.ico(r, (x, y, z), leaves_mat(cols[i % 3], 110 + i), subdiv=2, scale=(1, 1, 0.85), jitter=0.18,
              seed=int(rng.integers(1000)))
    return p


@model("tree_b", levels=(0.5, 0.2))
def tree_b(name):
    """A dark conifer, about 7 m, in three stacked tiers."""
    p = Part(name, smooth_angle=20)
    bark = material("bark", tex=k.tex_wood("#4E3C2E", 64, 101, planks=1), rough=0.95)
    p.cyl(0.16, 2.0, (0, 0, 1.0), bark, seg=7, r2=0.12)
    m = leaves_mat("#3A4C34", 120)
    for i, (z, r, h) in enumerate(((1.6, 2.0, 2.6), (3.2, 1.6, 2.4), (4.7, 1.1, 2.3))):
        p.cyl(r, h, (0, 0, z + h / 2), m, seg=9, r2=0.05, smooth=False)
    return p


@model("bush")
def bush(name):
    """A garden bush, about 1.2 m wide."""
    p = Part(name, smooth_angle=20)
    for i, (x, y, z, r) in enumerate(((0, 0, 0.5, 0.6), (0.45, 0.15, 0.4, 0.45), (-0.4, -0.1, 0.38, 0.45),
                                      (0.1, -0.35, 0.35, 0.4))):
        p.ico(r, (x, y, z), leaves_mat(["#4A5E36", "#56683C"][i % 2], 130 + i), subdiv=2,
              scale=(1, 1, 0.8), jitter=0.2, seed=40 + i)
    return p


@model("hedge", levels=(0.5, 0.2))
def hedge(name):
    """A 2 m length of clipped garden hedge, 1.3 m high, along X."""
    p = Part(name)
    m = material("hedge_leaves", tex=k.tex_leaves("#44582F", 128, 135), rough=0.95)
    p.box((2.0, 0.7, 1.25), (0, 0, 0.625), m, bevel=0.12, segments=2, uvscale=1.5)
    for i, x in enumerate((-0.6, 0.1, 0.7)):
        p.ico(0.32, (x, 0.05 * (i - 1), 1.2), m, subdiv=1, scale=(1.3, 1.0, 0.5), jitter=0.15, seed=60 + i)
    return p


@model("wheelie_bin")
def wheelie_bin(name):
    """A green wheelie bin on the pavement, lid hinged at the back (Lid)."""
    root = empty(name)
    m = material("wheelie_green", "#3E6A44", rough=0.5)
    b = Part("Body")
    b.box((0.58, 0.72, 0.95), (0, 0, 0.5), m, bevel=0.03, segments=1)
    for x in (-0.22, 0.22):
        b.cyl(0.1, 0.06, (x, 0.36, 0.1), material("tyre", "#232326", rough=0.9), seg=10, rot=(0, 90, 0))
    b.box((0.5, 0.06, 0.05), (0, 0.39, 0.92), material("bin_handle", "#2E4A32", rough=0.5))
    b.finish(root)
    lid = Part("Lid", pivot=(0, 0.36, 0.98))
    lid.box((0.62, 0.78, 0.05), (0, -0.01, 1.0), m, bevel=0.015)
    lid.finish(root)


# ---------------------------------------------------------------- fences

FENCE_PICKS = 11
FENCE_PICK = [(-0.04, 0.05), (0.04, 0.05), (0.04, 0.98), (0.0, 1.06), (-0.04, 0.98)]


def fence_paint():
    return material("fence_paint", tex=k.tex_wood("#C8BEA8", 64, 141, planks=1), rough=0.8)


def fence_frame(name, bevel):
    """The fence's two posts and two rails, and its paint."""
    p = Part(name)
    m = fence_paint()
    for x in (-0.97, 0.97):
        p.box((0.09, 0.09, 1.2), (x, 0, 0.6), m, bevel=bevel, uvscale=2)
    for z in (0.3, 0.85):
        p.box((2.0, 0.03, 0.08), (0, 0.04, z), m, uvscale=2)
    return p, m


def fence_picks():
    return [-0.85 + 1.7 * i / (FENCE_PICKS - 1) for i in range(FENCE_PICKS)]


def fence_wood_far(name):
    """The fence for far away: unbevelled posts and each picket only its
    front and back face (its 2 cm sides do not show from there)."""
    p, m = fence_frame(name, bevel=0.0)
    for x in fence_picks():
        for y, outline in ((-0.01, FENCE_PICK), (0.01, FENCE_PICK[::-1])):
            p.mesh([(x + px, y, pz) for px, pz in outline], [list(range(5))], m)
    return p


@model("fence_wood", far=fence_wood_far)
def fence_wood(name):
    """A 2 m picket fence piece, 1.1 m high, along X."""
    p, m = fence_frame(name, bevel=0.01)
    for x in fence_picks():
        p.prism(FENCE_PICK, 0.02, m, at=(x, 0.0, 0.0), uvscale=2)
    return p


def wire_texture():
    s = 64
    img = np.zeros((s, s, 4))
    img[..., :3] = k.hex_rgb("#9AA0A4")
    y = np.arange(s)[:, None]
    x = np.arange(s)[None, :]
    diag = ((x + y) % 16 < 2) | ((x - y) % 16 < 2)
    img[..., 3] = diag.astype(float)
    return img


@model("fence_wire")
def fence_wire(name):
    """A 2 m chain-link fence piece, 2 m high, along X; the mesh is a cut-out."""
    p = Part(name)
    post = material("fence_post", "#6E767C", rough=0.45, metal=0.7)
    for x in (-1.0, 1.0):
        p.cyl(0.03, 2.05, (x, 0, 1.025), post, seg=8)
    p.cyl(0.02, 2.0, (0, 0, 2.0), post, seg=6, rot=(0, 90, 0))
    wire = material("chain_link", tex=wire_texture(), rough=0.5, metal=0.6, double_sided=True, cutout=True)
    p.box((2.0, 0.004, 1.95), (0, 0, 1.0), wire, uvscale=4.0)
    return p


# ---------------------------------------------------------------- ground

def road(name, length=4.0):
    """A 4 m length of street, 10 m across (Z): a 6 m carriageway with a
    dashed centre line (a 2 m dash every 4 m), kerbs and 2 m pavements.
    Origin at the centre."""
    p = Part(name)
    asphalt = material("asphalt", tex=k.tex_asphalt("#3A3B40", 128, 5), rough=0.95)
    paving = material("paving", tex=k.tex_brick("#8E8A84", "#6A6864", size=128, seed=151, rows=4, cols=4), rough=0.95)
    line = material("road_line", "#B8B2A0", rough=0.8)
    p.box((length, 6.0, 0.05), (0, 0, -0.025), asphalt, uvscale=0.5)
    for i in range(int(length / 4.0)):
        p.box((2.0, 0.12, 0.005), (-length / 2 + 4.0 * i + 1.0, 0, 0.0015), line)
    for side in (-1, 1):
        p.box((length, 0.2, 0.16), (0, side * 3.1, 0.03), concrete(), bevel=0.02)
        p.box((length, 1.8, 0.12), (0, side * 4.1, 0.01), paving, uvscale=1.0)
    return p


model("road")(road)
# 20 m in one piece for long streets: a fifth of the pieces and draws.
model("road_long")(lambda name: road(name, 20.0))


@model("grass_patch")
def grass_patch(name):
    """A 4 x 4 m patch of lawn with a low kerb, for gardens and the park."""
    p = Part(name)
    grass = material("grass", tex=k.tex_grass("#56683C", 128, 6), rough=1.0)
    p.box((4.0, 4.0, 0.06), (0, 0, 0.0), grass, uvscale=0.5)
    return p


if __name__ == "__main__":
    k.main()
