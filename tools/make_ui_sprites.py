#!/usr/bin/env python3
"""Draws every icon and sprite of the interface and writes them as PNG files
under assets/ui/, with sprites.json giving the nine-slice borders of the
stretchable ones. Shapes are signed distance functions, so edges are smooth
at any size. White on transparent: the UI tints them.

Run from anywhere: python3 tools/make_ui_sprites.py
Needs only Python's standard library; the output is the same on every run.
"""

import json
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")


# --- PNG -------------------------------------------------------------------

def write_png(path, width, height, rgba):
    """rgba: bytes of width*height*4, rows top to bottom."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)  # no filter
        raw.extend(rgba[y * stride:(y + 1) * stride])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- Signed distances (negative inside), in pixels ---------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return d


def polygon(points):
    """Convex or not; distance with sign by the even-odd rule."""
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def outline(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


def render(size, shape, soft=1.0):
    """White with coverage in alpha. `soft` widens the edge (pixels) for glows."""
    w, h = size
    out = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            d = shape(x + 0.5, y + 0.5)
            a = max(0.0, min(1.0, 0.5 - d / soft))
            i = (y * w + x) * 4
            out[i:i + 4] = bytes((255, 255, 255, int(round(a * 255))))
    return out


# --- The sprites -----------------------------------------------------------

S = 128  # icon size
C = S / 2


def person(crouched):
    if crouched:
        return union(circle(C - 6, 44, 12), segment(C - 4, 60, C + 14, 80, 18), segment(C + 14, 80, C - 10, 96, 16),
                     segment(C - 10, 96, C + 22, 104, 14))
    return union(circle(C, 24, 12), segment(C, 44, C, 80, 18), segment(C, 80, C - 14, 110, 14),
                 segment(C, 80, C + 14, 110, 14), segment(C, 50, C - 22, 72, 12), segment(C, 50, C + 22, 72, 12))


def eye(open_):
    almond = lambda x, y: max(circle(C, C + 34, 52)(x, y), circle(C, C - 34, 52)(x, y))
    shape = union(outline(almond, 8), circle(C, C, 13))
    if not open_:
        shape = union(minus(shape, segment(24, 24, 104, 104, 22)), segment(26, 26, 102, 102, 9))
    return shape


def gear():
    teeth = []
    for k in range(8):
        a = k * math.pi / 4
        teeth.append(segment(C + math.cos(a) * 34, C + math.sin(a) * 34, C + math.cos(a) * 50, C + math.sin(a) * 50, 18))
    return minus(union(circle(C, C, 38), *teeth), circle(C, C, 16))


def letter(ch):
    """A capital as strokes 12 pixels wide, about 64 pixels high around the middle."""
    w = 12
    if ch == "A":
        return union(segment(42, 96, C, 32, w), segment(C, 32, 86, 96, w), segment(52, 74, 76, 74, w))
    if ch == "B":
        bowl = lambda cy, r: lambda x, y: max(ring(58, cy, r, w)(x, y), 58 - x)
        return union(segment(46, 32, 46, 96, w), segment(46, 32, 58, 32, w), segment(46, 64, 58, 64, w),
                     segment(46, 96, 58, 96, w), bowl(48, 16), bowl(80, 16))
    if ch == "X":
        return union(segment(44, 32, 84, 96, w), segment(84, 32, 44, 96, w))
    if ch == "Y":
        return union(segment(42, 32, C, 62, w), segment(86, 32, C, 62, w), segment(C, 62, C, 96, w))
    raise ValueError(ch)


def pad_trigger():
    """The right trigger: a tab rounded on top, with R and T cut out."""
    tab = box(C, 70, 54, 44, 24)
    r_bowl = lambda x, y: max(ring(46, 58, 11, 9)(x, y), 46 - x)
    letters = union(segment(34, 46, 34, 96, 9), segment(34, 47, 46, 47, 9), segment(34, 69, 46, 69, 9), r_bowl,
                    segment(44, 70, 56, 96, 9), segment(70, 47, 98, 47, 9), segment(84, 47, 84, 96, 9))
    return minus(tab, letters)


ICONS = {
    "icon_interact": union(ring(C, C, 40, 9), circle(C, C, 14)),
    "icon_look": union(ring(54, 54, 30, 11), segment(76, 76, 106, 106, 16)),
    "icon_hide": eye(True),
    "icon_unhide": eye(False),
    "icon_standup": person(False),
    "icon_crouch": person(True),
    "icon_drop": union(segment(C, 16, C, 74, 14), polygon([(C - 28, 60), (C + 28, 60), (C, 90)]),
                       segment(22, 104, 106, 104, 12)),
    "icon_skip": union(polygon([(22, 30), (62, C), (22, 98)]), polygon([(60, 30), (100, C), (60, 98)]),
                       box(106, C, 5, 34, 2)),
    "icon_leave_car": union(outline(box(48, C, 30, 44, 6), 9), segment(62, C, 112, C, 12),
                            polygon([(96, 44), (120, C), (96, 84)])),
    "icon_shoot_gun": union(box(66, 44, 44, 14, 6), polygon([(36, 50), (62, 50), (52, 108), (26, 108)]),
                            segment(60, 64, 76, 72, 8), circle(104, 44, 8)),
    "icon_shoot_slingshot": union(segment(C, 70, C, 116, 16), segment(C, 72, 34, 26, 14), segment(C, 72, 94, 26, 14),
                                  segment(34, 26, C, 52, 4), segment(94, 26, C, 52, 4), circle(C, 52, 8)),
    "icon_hints": union(minus(circle(C, 52, 34), circle(C, 52, 22)), box(C, 92, 16, 6, 3), box(C, 106, 12, 5, 3),
                        segment(C - 8, 60, C, 70, 5), segment(C, 70, C + 8, 60, 5)),
    "icon_recharge_video": minus(box(C, C, 50, 38, 12), polygon([(52, 42), (86, C), (52, 86)])),
    "icon_radar": union(ring(C, C, 48, 6), ring(C, C, 28, 6), circle(C, C, 7),
                        segment(C, C, C + 40, C - 28, 6)),
    "icon_alert": minus(circle(C, C, 52), union(segment(C, 32, C, 74, 14), circle(C, 94, 8))),
    "icon_pause": union(box(44, C, 12, 40, 4), box(84, C, 12, 40, 4)),
    "icon_close": union(segment(30, 30, 98, 98, 16), segment(98, 30, 30, 98, 16)),
    "icon_arrow_left": union(segment(80, 24, 40, C, 16), segment(40, C, 80, 104, 16)),
    "icon_arrow_right": union(segment(48, 24, 88, C, 16), segment(88, C, 48, 104, 16)),
    "icon_heart": union(circle(44, 50, 26), circle(84, 50, 26), polygon([(20, 60), (108, 60), (C, 112)])),
    "icon_lock": union(outline(lambda x, y: max(ring(C, 50, 24, 0)(x, y), y - 58), 10),
                       minus(box(C, 82, 38, 30, 8), union(circle(C, 76, 8), box(C, 90, 4, 12)))),
    "icon_map_pin": minus(union(circle(C, 50, 34), polygon([(C - 30, 62), (C + 30, 62), (C, 118)])),
                          circle(C, 50, 14)),
    "icon_settings": gear(),
    "icon_check": union(segment(26, 66, 52, 92, 16), segment(52, 92, 104, 36, 16)),
    "icon_play": polygon([(40, 24), (104, C), (40, 104)]),
    "icon_star": polygon([(C + 52 * math.sin(k * math.pi / 5) * (1 if k % 2 == 0 else 0.42),
                           C + 4 - 52 * math.cos(k * math.pi / 5) * (1 if k % 2 == 0 else 0.42)) for k in range(10)]),
    "crosshair": union(ring(C, C, 10, 4), circle(C, C, 3)),
    "joystick_knob": circle(C, C, 40),
    # The pad's buttons, shown on the HUD's buttons while a pad is in use.
    "pad_a": minus(circle(C, C, 60), letter("A")),
    "pad_b": minus(circle(C, C, 60), letter("B")),
    "pad_x": minus(circle(C, C, 60), letter("X")),
    "pad_y": minus(circle(C, C, 60), letter("Y")),
    "pad_start": minus(box(C, C, 60, 42, 42), union(*(segment(40, y, 88, y, 9) for y in (48, C, 80)))),
    "pad_back": minus(box(C, C, 60, 42, 42), union(outline(box(56, 58, 14, 12, 3), 7), outline(box(72, 72, 14, 12, 3), 7))),
    "pad_righttrigger": pad_trigger(),
    # The keycap behind a key's name on the desktop.
    "prompt_key": box(C, C, 60, 54, 20),
    "loader_ring": ring(C, C, 48, 16),
}

# Stretchable sprites: (size, shape, border left/top/right/bottom)
PANELS = {
    "panel_rounded": ((64, 64), box(32, 32, 32, 32, 18), [20, 20, 20, 20]),
    "panel_outline": ((64, 64), outline(box(32, 32, 29, 29, 16), 5), [20, 20, 20, 20]),
    "button_rounded": ((48, 48), box(24, 24, 24, 24, 12), [14, 14, 14, 14]),
    "checkbox_box": ((64, 64), outline(box(32, 32, 28, 28, 10), 6), [16, 16, 16, 16]),
    "slider_track": ((64, 32), box(32, 16, 32, 16, 16), [16, 16, 16, 16]),
    "slider_handle": ((48, 48), circle(24, 24, 22), [0, 0, 0, 0]),
    "white": ((4, 4), box(2, 2, 4, 4), [0, 0, 0, 0]),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    borders = {}
    for name, shape in ICONS.items():
        write_png(os.path.join(OUT, name + ".png"), S, S, render((S, S), shape))
    # The joystick base: a faint disc inside its ring.
    base = render((S, S), ring(C, C, 56, 6))
    disc = render((S, S), circle(C, C, 54))
    for i in range(3, len(base), 4):
        base[i] = max(base[i], disc[i] * 35 // 100)
    write_png(os.path.join(OUT, "joystick_base.png"), S, S, base)
    # A soft round glow for shadows and highlights.
    write_png(os.path.join(OUT, "glow_soft.png"), 64, 64, render((64, 64), circle(32, 32, 16), soft=28.0))
    for name, (size, shape, border) in PANELS.items():
        write_png(os.path.join(OUT, name + ".png"), size[0], size[1], render(size, shape))
        if any(border):
            borders[name + ".png"] = {"border": border}
    with open(os.path.join(OUT, "sprites.json"), "w") as f:
        json.dump(borders, f, indent=2, sort_keys=True)
        f.write("\n")
    print("wrote", len(ICONS) + len(PANELS) + 2, "sprites to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
