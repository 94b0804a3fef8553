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
        p.cyl(0.03, 0.016, (cx, cy, 0.035), tie, seg=8, rot=(0, 90, math.degrees(ang) + 90))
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


if __name__ == "__main__":
    k.main()
