"""The van, the kart, the slingshot and the paint gun: the models with
moving or found parts that the player drives or shoots.

    blender -b --factory-startup --python tools/models/make_vehicles.py [-- NAME_GLOB ...]

Vehicles face +Z in glTF (Blender -Y). `.L` is the vehicle's own left
(+X in glTF), `.R` its right; wheels' origins sit on their axles.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kitlib as k  # noqa: E402
from kitlib import Part, empty, material, model  # noqa: E402


def tyre():
    return material("tyre", "#232326", rough=0.9)


def hub():
    return material("hub", "#A8ACB2", rough=0.4, metal=0.9)


def wheel(name, root, at, r, w, seg=14, hub_r=None, hub_col=None):
    """A wheel node spinning about its local X axis; origin on the axle."""
    p = Part(name, pivot=at)
    x, y, z = at
    p.lathe([(r * 0.62, -w / 2), (r * 0.92, -w / 2), (r, -w / 2 + w * 0.18), (r, w / 2 - w * 0.18),
             (r * 0.92, w / 2), (r * 0.62, w / 2)], tyre(), seg=seg, at=at, rot=(0, 90, 0), smooth=True)
    hr = hub_r or r * 0.62
    hm = hub_col or hub()
    p.cyl(hr, w * 0.8, at, hm, seg=seg, rot=(0, 90, 0), smooth=False)
    for side in (-1, 1):
        p.cyl(hr * 0.35, w * 0.1, (x + side * w * 0.42, y, z), material("hub_cap", "#6A6E74", rough=0.4, metal=0.8),
              seg=8, rot=(0, 90, 0))
    p.finish(root)


# ---------------------------------------------------------------- van

@model("van", levels=(0.5, 0.2))
def van(name):
    """A boxy off-white delivery van, 5 m long, with a high roof over the
    load space so a player can stand in it; the rear doors open on their
    outer hinges onto a cargo floor at 0.6 m, over boxed-in wheel arches."""
    root = empty(name)
    body_col = material("van_paint", "#D8D2C0", rough=0.35, metal=0.2)
    trim = material("van_trim", "#34363A", rough=0.7)
    inside = material("van_inside", tex=k.tex_metal("#5A5C60", 64, 202), rough=0.8)
    glass = material("van_glass", "#1E2836", rough=0.05, metal=0.5)
    light_f = material("headlight", "#F4ECD0", rough=0.2, emit="#C8B890")
    light_r = material("taillight", "#A8201A", rough=0.3, emit="#601010")
    W, L = 1.96, 5.0
    front, back = -L / 2, L / 2
    cab_l = 1.35
    floor_z, roof_z = 0.6, 2.3
    # the load space stands 2.3 m high inside: room for a player's eyes
    cargo_roof = 2.9
    b = Part("Body")
    # cab: bonnet and a sloping windscreen
    b.box((W, 0.7, 0.75), (0, front + 0.35, 0.72), body_col, bevel=0.08, segments=2)
    b.box((W, cab_l - 0.55, roof_z - 0.35), (0, front + 0.55 + (cab_l - 0.55) / 2, 0.35 + (roof_z - 0.35) / 2),
          body_col, bevel=0.08, segments=2)
    b.box((W - 0.12, 0.04, 0.78), (0, front + 0.56, 1.62), glass, rot=(-8, 0, 0))
    b.box((W - 0.05, 0.08, 0.05), (0, front + 0.5, 1.2), trim)
    for side in (-1, 1):
        b.box((0.05, 0.12, 0.12), (side * 0.3, front + 0.52, 1.28), trim, rot=(0, side * 30, 0))
    for side in (-1, 1):
        b.box((0.03, 0.7, 0.6), (side * (W / 2 + 0.005), front + 0.95, 1.6), glass)
        b.box((0.06, 0.12, 0.12), (side * (W / 2 + 0.08), front + 0.7, 1.6), trim)
    # cargo box: floor, roof, sides, bulkhead, so it is hollow behind the doors
    cl = L - cab_l
    cy = front + cab_l + cl / 2
    b.box((W, cl, 0.1), (0, cy, floor_z - 0.05), inside)
    b.box((W, cl, 0.08), (0, cy, cargo_roof - 0.04), body_col, bevel=0.03)
    b.box((W - 0.1, cl - 0.1, 0.01), (0, cy, cargo_roof - 0.085), inside)
    # the raised roof's front, over the cab
    b.box((W, 0.06, cargo_roof - roof_z + 0.02), (0, front + cab_l - 0.01, (roof_z + cargo_roof) / 2 - 0.01), body_col,
          bevel=0.02)
    for side in (-1, 1):
        b.box((0.05, cl, cargo_roof - 0.35), (side * (W / 2 - 0.025), cy, 0.35 + (cargo_roof - 0.35) / 2), body_col,
              bevel=0.02)
        b.box((0.01, cl - 0.1, cargo_roof - floor_z - 0.1), (side * (W / 2 - 0.055), cy, (floor_z + cargo_roof) / 2),
              inside)
        # the rear wheel's arch, boxed in over the load floor
        b.box((0.3, 0.9, 0.2), (side * (W / 2 - 0.21), back - 0.8, floor_z + 0.1), inside, bevel=0.02)
        # a sliding door's seams and handle, and a painted sign on the panel
        for y in (front + cab_l + 0.05, front + cab_l + 1.15):
            b.box((0.012, 0.025, roof_z - 0.5), (side * (W / 2 + 0.002), y, 0.3 + (roof_z - 0.5) / 2), trim)
        b.box((0.03, 0.16, 0.04), (side * (W / 2 + 0.012), front + cab_l + 1.0, 1.25), trim, bevel=0.01)
        b.box((0.01, 1.3, 0.42), (side * (W / 2 + 0.004), back - 1.1, 1.55), material("van_sign", "#3E5A74", rough=0.5))
        b.box((0.012, 1.1, 0.08), (side * (W / 2 + 0.006), back - 1.1, 1.55), material("van_sign_text", "#E8C070",
                                                                                         rough=0.5))
        # a stripe in the game's warm accent
        b.box((0.01, L - 0.4, 0.14), (side * (W / 2 + 0.003), 0.1, 1.05), material("van_stripe", "#C07A3A", rough=0.5))
    b.box((W - 0.1, 0.04, cargo_roof - floor_z), (0, front + cab_l, (floor_z + cargo_roof) / 2), inside)
    b.box((W, 0.6, 0.3), (0, cy, 0.45), trim)
    # bumpers, lights, grille
    b.box((W + 0.06, 0.16, 0.22), (0, front - 0.02, 0.42), trim, bevel=0.04)
    b.box((W + 0.06, 0.16, 0.2), (0, back + 0.04, 0.42), trim, bevel=0.04)
    b.box((1.0, 0.04, 0.3), (0, front - 0.005, 0.8), trim, bevel=0.02)
    for side in (-1, 1):
        b.box((0.3, 0.04, 0.16), (side * 0.7, front - 0.005, 0.82), light_f, bevel=0.02)
        b.box((0.1, 0.04, 0.3), (side * (W / 2 - 0.08), back + 0.005, 1.0), light_r)
    # arches over the wheels
    for y in (front + 0.75, back - 0.8):
        for side in (-1, 1):
            b.box((0.06, 0.95, 0.5), (side * (W / 2 + 0.01), y, 0.62), trim, bevel=0.03)
    b.finish(root)
    door_h = cargo_roof - floor_z - 0.06
    dw = W / 2 - 0.012  # the wings meet in the middle: no slit of daylight between them
    for nm, side in (("RearDoor.L", 1), ("RearDoor.R", -1)):
        hinge_x = side * (W / 2 - 0.01)
        p = Part(nm, pivot=(hinge_x, back, floor_z))
        xc = hinge_x - side * dw / 2
        p.box((dw, 0.05, door_h), (xc, back - 0.01, floor_z + 0.03 + door_h / 2), body_col, bevel=0.02)
        p.box((dw - 0.16, 0.02, 0.5), (xc, back + 0.02, floor_z + door_h - 0.4), glass)
        p.box((0.04, 0.05, 0.18), (hinge_x - side * (dw - 0.1), back + 0.04, floor_z + door_h * 0.45), trim,
              bevel=0.01)
        p.box((dw - 0.1, 0.01, door_h - 0.1), (xc, back - 0.04, floor_z + 0.03 + door_h / 2), inside)
        p.finish(root)
    for nm, x, y in (("Wheel.FL", 1, front + 0.75), ("Wheel.FR", -1, front + 0.75),
                     ("Wheel.RL", 1, back - 0.8), ("Wheel.RR", -1, back - 0.8)):
        wheel(nm, root, (x * (W / 2 - 0.12), y, 0.36), 0.36, 0.24, seg=16)


@model("car", levels=(0.5, 0.2))
def car(name):
    """A parked family car, 4.2 m, faded red: street cover, not driven."""
    p = Part(name)
    paint = material("car_paint", "#8A3A34", rough=0.35, metal=0.3)
    trim = material("van_trim", "#34363A", rough=0.7)
    glass = material("van_glass", "#1E2836", rough=0.05, metal=0.5)
    W, L = 1.75, 4.2
    p.box((W, L, 0.55), (0, 0, 0.7), paint, bevel=0.1, segments=2)
    p.box((W - 0.2, 2.1, 0.55), (0, 0.25, 1.22), paint, bevel=0.12, segments=2)
    p.box((W - 0.26, 0.04, 0.42), (0, -0.83, 1.21), glass, rot=(-35, 0, 0))
    p.box((W - 0.26, 0.04, 0.4), (0, 1.33, 1.21), glass, rot=(35, 0, 0))
    for side in (-1, 1):
        p.box((0.03, 1.8, 0.38), (side * (W / 2 - 0.09), 0.25, 1.25), glass)
        p.box((0.03, 0.04, 0.42), (side * (W / 2 - 0.085), 0.25, 1.24), paint)
        p.box((0.02, L - 0.5, 0.08), (side * (W / 2 + 0.005), 0, 0.5), trim)
        for y in (-1.3, 1.3):
            p.box((0.02, 0.78, 0.36), (side * (W / 2 + 0.002), y, 0.58), trim)
            x = side * (W / 2 - 0.09)
            p.lathe([(0.2, -0.1), (0.3, -0.1), (0.32, -0.07), (0.32, 0.07), (0.3, 0.1), (0.2, 0.1)], tyre(), seg=14,
                    at=(x, y, 0.32), rot=(0, 90, 0))
            p.cyl(0.2, 0.16, (x, y, 0.32), hub(), seg=12, rot=(0, 90, 0), smooth=False)
    p.box((W + 0.04, 0.14, 0.18), (0, -L / 2, 0.45), trim, bevel=0.04)
    p.box((W + 0.04, 0.14, 0.18), (0, L / 2, 0.45), trim, bevel=0.04)
    for side in (-1, 1):
        p.box((0.3, 0.04, 0.14), (side * 0.6, -L / 2 - 0.005, 0.72), material("headlight", "#F4ECD0", rough=0.2,
                                                                             emit="#C8B890"), bevel=0.02)
        p.box((0.3, 0.04, 0.12), (side * 0.6, L / 2 + 0.005, 0.72), material("taillight", "#A8201A", rough=0.3,
                                                                            emit="#601010"), bevel=0.02)
    return p


# ---------------------------------------------------------------- kart

@model("item_kart")
def kart(name):
    """A go-kart, 1.7 m long: tube frame, orange nose and pods, a seat, a
    steering wheel that turns about its column, and four wheels."""
    root = empty(name)
    orange = material("kart_orange", "#D06A24", rough=0.4, metal=0.2)
    frame = material("kart_frame", "#2E3036", rough=0.5, metal=0.6)
    seat_m = material("kart_seat", tex=k.tex_fabric("#2A2C30", 32, 211), rough=0.8)
    body = Part("Body")
    L, W = 1.7, 1.1
    f, r = -L / 2, L / 2
    # main rails and cross tubes
    for x in (-0.3, 0.3):
        body.sweep([(x * 0.6, f + 0.1, 0.12), (x, f + 0.45, 0.1), (x, r - 0.2, 0.1), (x * 0.9, r - 0.05, 0.14)],
                   0.018, frame, seg=6)
    for y in (f + 0.45, -0.05, r - 0.25):
        body.cyl(0.016, 0.62, (0, y, 0.1), frame, seg=6, rot=(0, 90, 0))
    body.cyl(0.016, W - 0.1, (0, f + 0.28, 0.12), frame, seg=6, rot=(0, 90, 0))
    body.cyl(0.016, W - 0.1, (0, r - 0.18, 0.12), frame, seg=6, rot=(0, 90, 0))
    body.box((0.6, 1.1, 0.01), (0, 0.0, 0.085), material("kart_floor", "#4A4C50", rough=0.6, metal=0.5))
    # nose, side pods and rear bumper
    body.box((0.95, 0.26, 0.18), (0, f + 0.06, 0.18), orange, bevel=0.06, segments=2, rot=(-8, 0, 0))
    body.box((0.55, 0.42, 0.22), (0, f + 0.38, 0.28), orange, bevel=0.06, segments=2, rot=(-18, 0, 0))
    body.box((0.2, 0.02, 0.12), (0, f - 0.065, 0.2), material("kart_number", "#E8E4DA", rough=0.5), bevel=0.01)
    for side in (-1, 1):
        body.box((0.14, 0.6, 0.14), (side * 0.44, 0.0, 0.16), orange, bevel=0.04, segments=2)
    body.box((W - 0.05, 0.12, 0.1), (0, r - 0.02, 0.2), orange, bevel=0.03)
    body.box((0.12, 0.1, 0.1), (0, f + 0.7, 0.18), frame)
    # engine behind the seat, to the left
    eng = material("engine", "#6A6E74", rough=0.5, metal=0.7)
    body.box((0.26, 0.24, 0.24), (0.25, r - 0.42, 0.26), eng, bevel=0.03)
    for i in range(4):
        body.box((0.28, 0.02, 0.2), (0.25, r - 0.52 + i * 0.06, 0.28), eng)
    body.cyl(0.05, 0.2, (0.25, r - 0.28, 0.36), material("exhaust", "#8A6A4A", rough=0.4, metal=0.8), seg=8,
             rot=(90, 0, 0))
    body.box((0.08, 0.1, 0.08), (0.25, r - 0.42, 0.42), material("fuel_tank", "#C43A2E", rough=0.4))
    # steering column
    body.cyl(0.014, 0.5, (0, f + 0.62, 0.36), frame, seg=6, rot=(-60, 0, 0))
    for x in (-0.08, 0.08):
        body.box((0.04, 0.16, 0.05), (x, f + 0.3, 0.16), material("pedal", "#A8ACB2", rough=0.4, metal=0.8))
    body.finish(root)
    seat = Part("Seat")
    seat.box((0.42, 0.42, 0.06), (0, 0.12, 0.14), seat_m, bevel=0.03, segments=2)
    seat.box((0.42, 0.08, 0.45), (0, 0.34, 0.36), seat_m, rot=(-15, 0, 0), bevel=0.03, segments=2)
    for side in (-1, 1):
        seat.box((0.06, 0.4, 0.2), (side * 0.21, 0.18, 0.22), seat_m, bevel=0.02)
    seat.finish(root)
    col_top = (0, f + 0.5, 0.56)
    sw = Part("SteeringWheel", pivot=col_top)
    sw.torus(0.15, 0.018, col_top, material("grip", "#1E1E22", rough=0.7), seg=14, minor=5, rot=(-60, 0, 0))
    sw.cyl(0.035, 0.05, col_top, orange, seg=8, rot=(-60, 0, 0))
    for a in (0, 120, 240):
        ra = math.radians(a)
        sw.box((0.015, 0.14, 0.012), (0.07 * math.sin(ra), f + 0.5 + 0.07 * math.cos(ra) * 0.5,
                                      0.56 + 0.07 * math.cos(ra) * 0.87), frame, rot=(-60, 0, -a))
    sw.finish(root)
    for nm, x, y, rr, ww in (("Wheel.FL", 1, f + 0.28, 0.13, 0.13), ("Wheel.FR", -1, f + 0.28, 0.13, 0.13),
                             ("Wheel.RL", 1, r - 0.18, 0.14, 0.2), ("Wheel.RR", -1, r - 0.18, 0.14, 0.2)):
        wheel(nm, root, (x * (W / 2 - ww / 2), y, rr), rr, ww, seg=14, hub_col=orange)


# ---------------------------------------------------------------- weapons

@model("item_slingshot")
def slingshot(name):
    """A forked-branch slingshot with a red rubber band and a leather pouch,
    fork up, the band towards the player (-Z in glTF)."""
    p = Part(name)
    wood = material("sling_wood", tex=k.tex_wood("#8A6238", 64, 221, planks=1), rough=0.7)
    band = material("sling_band", "#C43A2E", rough=0.6)
    pouch = material("sling_pouch", "#6A3E24", rough=0.8)
    p.sweep([(0, 0, 0.0), (0, 0, 0.06), (0, 0, 0.1)], 0.014, wood, seg=8, radii=[0.015, 0.014, 0.016])
    for side in (-1, 1):
        p.sweep([(0, 0, 0.1), (side * 0.025, 0, 0.13), (side * 0.045, 0, 0.17), (side * 0.048, 0, 0.2)], 0.011,
                wood, seg=7, radii=[0.015, 0.012, 0.011, 0.011])
        p.box((0.014, 0.016, 0.016), (side * 0.048, 0, 0.19), material("sling_wrap", "#2A2A2E", rough=0.7))
    tips = [(-0.048, 0.006, 0.19), (0.048, 0.006, 0.19)]
    pc = (0, 0.09, 0.17)
    for t in tips:
        p.sweep([t, ((t[0] + pc[0] * 2) / 3, (t[1] + pc[1] * 2) / 3, 0.178), (t[0] * 0.3, pc[1] - 0.004, pc[2])],
                0.0035, band, seg=5)
    p.box((0.036, 0.012, 0.026), pc, pouch, bevel=0.005)
    # a grip wrap on the handle
    p.cyl(0.0165, 0.05, (0, 0, 0.04), material("sling_grip", "#3E4C5E", rough=0.8), seg=8)
    return p


@model("item_paint_gun")
def paint_gun(name):
    """A paintball marker: body, grip, trigger, a long barrel to the front
    (+Z in glTF) and a hopper of yellow balls. Muzzle sits at the barrel's
    end, pointing forward, for the shot's spawn point."""
    root = empty(name)
    p = Part("Gun")
    body = material("gun_body", "#3E5A74", rough=0.4, metal=0.5)
    black = material("gun_black", "#222226", rough=0.6)
    hopper = material("hopper", "#9AB0A0", rough=0.3, alpha=0.6, double_sided=True)
    ball = material("paint_ball", "#E8C020", rough=0.3, emit="#3A3000")
    p.box((0.05, 0.22, 0.07), (0, 0.02, 0.13), body, bevel=0.012)
    p.box((0.04, 0.06, 0.12), (0, 0.09, 0.06), black, rot=(-15, 0, 0), bevel=0.01)
    p.sweep([(0, 0.025, 0.095), (0, 0.02, 0.06), (0, 0.045, 0.05), (0, 0.07, 0.06)], 0.005, black, seg=5)
    p.box((0.008, 0.012, 0.03), (0, 0.03, 0.08), material("trigger", "#A8ACB2", rough=0.4, metal=0.8))
    p.cyl(0.015, 0.26, (0, -0.21, 0.14), body, seg=10, rot=(90, 0, 0))
    p.cyl(0.018, 0.03, (0, -0.34, 0.14), black, seg=10, rot=(90, 0, 0))
    p.cyl(0.025, 0.16, (0, 0.18, 0.11), material("gas_tank", "#C43A2E", rough=0.35, metal=0.6), seg=10,
          rot=(90, 0, 0))
    p.cyl(0.012, 0.04, (0, -0.02, 0.18), black, seg=8)
    p.sphere(0.05, (0, -0.02, 0.24), hopper, seg=12, rings=8, scale=(1, 1.3, 0.9))
    for i, (x, y, z) in enumerate(((0, -0.03, 0.225), (0.02, 0.0, 0.23), (-0.02, -0.05, 0.23), (0.0, 0.02, 0.25),
                                   (-0.015, -0.01, 0.26))):
        p.sphere(0.012, (x, y, z), ball, seg=6, rings=4)
    p.finish(root)
    empty("Muzzle", (0, -0.355, 0.14), root)


if __name__ == "__main__":
    k.main()
