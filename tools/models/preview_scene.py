"""Puts kit models together the way a location would and renders it from a
player's eye (1.6 m, 70 degree view) under evening light, to judge scale and
readability together rather than one model at a time.

    blender -b --factory-startup --python tools/models/preview_scene.py -- OUT.png room|hide|street [--size 640]

Positions are in glTF terms (x, y up, z towards the viewer), yaw in degrees.
"""

import math
import os
import sys

import bpy
import numpy as np
from mathutils import Vector

for _alias, _type in (("bool", bool), ("int", int), ("float", float), ("object", object)):
    if _alias not in np.__dict__:
        setattr(np, _alias, _type)

MODELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models")

# a 4 x 4 m bedroom: the window is the way out
ROOM = {
    "eye": ((0.6, 1.6, 1.8), (-0.2, 0.9, -1.0)),
    "light": "room",
    "place": [
        *[("floor_wood", (x, 0, z), 0) for x in (-1, 1) for z in (-1, 1)],
        *[("ceiling", (x, 2.7, z), 0) for x in (-1, 1) for z in (-1, 1)],
        ("wall_plaster", (-1, 0, -2.075), 0), ("wall_plaster_window", (1, 0, -2.075), 0),
        ("window", (1, 0.9, -2.075), 0),
        ("wall_plaster", (-2.075, 0, -1), 90), ("wall_plaster", (-2.075, 0, 1), 90),
        ("wall_plaster", (2.075, 0, -1), 90), ("wall_plaster_door", (2.075, 0, 1), 90),
        ("door_hinged", (2.075, 0, 1.45), 90),
        ("wall_plaster", (-1, 0, 2.075), 0), ("wall_plaster", (1, 0, 2.075), 0),
        ("bed", (-1.45, 0, -1.0), 0),
        ("nightstand", (-1.75, 0, -1.85 + 0.2), 0),
        ("wardrobe", (-1.9 + 0.34, 0, 1.2), 90),
        ("table", (1.2, 0, -0.4), 90), ("chair", (0.75, 0, -0.4), 90),
        ("item_rope", (1.2, 0.76, -0.7), 20), ("item_map", (1.25, 0.76, -0.1), -10),
        ("chest_of_drawers", (1.7, 0, -1.75), 0),
    ],
}

# the same room from inside the closed wardrobe, at its CamPoint
HIDE = dict(ROOM, eye=((-1.56 + 0.05, 1.05, 1.2), (0.5, 0.9, 0.9)))

STREET = {
    "eye": ((0.0, 1.6, 6.0), (1.5, 2.0, -6.0)),
    "light": "street",
    "place": [
        *[("road", (x, 0, 0), 0) for x in (-8, -4, 0, 4, 8)],
        ("house_a", (-6, 0.06, -5.6), 0), ("house_c", (3.5, 0.06, -5.6), 0), ("house_b", (11, 0.06, -5.6), 0),
        *[("fence_wood", (x, 0.07, -5.1 + 0.0), 0) for x in (-1.0, -3.0 + 0.0)],
        ("street_lamp", (-1.5, 0.07, -3.6), 0), ("street_lamp", (8, 0.07, -3.6), 0),
        ("tree_a", (-1.5, 0.07, -7.5), 0), ("tree_b", (8.4, 0.07, -8.0), 0), ("bush", (-3.6, 0.07, -4.6), 0),
        ("van", (2.0, 0, -1.5), 90),
        ("house_b", (-5, 0.06, 5.6), 180), ("street_lamp", (3, 0.07, 3.6), 180),
    ],
}


def place(name, pos, yaw):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(MODELS, name + ".glb"))
    new = [o for o in bpy.data.objects if o not in before]
    for o in new:
        if o.parent is None:
            x, y, z = pos
            o.location = (x, -z, y)
            o.rotation_mode = "XYZ"
            o.rotation_euler = (0, 0, math.radians(yaw))
            o.rotation_quaternion = (1, 0, 0, 0)


def to_blender(p):
    return Vector((p[0], -p[2], p[1]))


def main():
    a = sys.argv[sys.argv.index("--") + 1:]
    out, which = a[0], a[1]
    size = int(a[a.index("--size") + 1]) if "--size" in a else 640
    layout = {"room": ROOM, "hide": HIDE, "street": STREET}[which]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    sc = bpy.context.scene
    for name, pos, yaw in layout["place"]:
        place(name, pos, yaw)
    sc.render.engine = "CYCLES"
    sc.cycles.samples = 64
    sc.cycles.use_denoising = False
    sc.render.resolution_x = size
    sc.render.resolution_y = size * 9 // 16
    sc.view_settings.view_transform = "Standard"
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs[0].default_value = (0.03, 0.05, 0.12, 1)
    bg.inputs[1].default_value = 1.0
    sc.world = world
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    cam.data.angle = math.radians(70)
    sc.collection.objects.link(cam)
    sc.camera = cam
    eye, target = layout["eye"]
    cam.location = to_blender(eye)
    cam.rotation_euler = (to_blender(target) - cam.location).to_track_quat("-Z", "Y").to_euler()
    if layout["light"] == "room":
        lamp = bpy.data.objects.new("bulb", bpy.data.lights.new("bulb", "POINT"))
        lamp.data.energy = 160
        lamp.data.color = (1.0, 0.78, 0.5)
        lamp.location = to_blender((0.0, 2.45, 0.0))
        sc.collection.objects.link(lamp)
        moon = bpy.data.objects.new("moon", bpy.data.lights.new("moon", "SPOT"))
        moon.data.energy = 300
        moon.data.color = (0.5, 0.6, 1.0)
        moon.location = to_blender((1.0, 2.4, -3.5))
        moon.rotation_euler = (math.radians(60), 0, 0)
        sc.collection.objects.link(moon)
    else:
        sun = bpy.data.objects.new("dusk", bpy.data.lights.new("dusk", "SUN"))
        sun.data.energy = 0.6
        sun.data.color = (1.0, 0.7, 0.5)
        sun.rotation_euler = (math.radians(75), 0, math.radians(-50))
        sc.collection.objects.link(sun)
        for o in list(bpy.data.objects):
            if o.name.startswith("Lamp"):
                l = bpy.data.objects.new("sodium", bpy.data.lights.new("sodium", "POINT"))
                l.data.energy = 900
                l.data.color = (1.0, 0.72, 0.4)
                l.location = o.matrix_world.translation - Vector((0, 0, 0.3))
                sc.collection.objects.link(l)
    sc.render.filepath = out
    bpy.ops.render.render(write_still=True)
    print("wrote", out)


main()
