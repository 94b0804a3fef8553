"""Preview sheets of Rod: the rest pose from three sides and chosen clip
frames, rendered in background mode and stitched into one PNG per sheet."""

import math
import os

import bpy
import numpy as np
from mathutils import Vector

W, H = 300, 420

VIEWS = {
    "front": (0.0, -1.0),
    "side": (1.0, 0.0),
    "threequarter": (0.75, -0.75),
    "back": (0.0, 1.0),
}


def setup(body):
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 24
    scene.cycles.use_denoising = False
    scene.render.resolution_x = W
    scene.render.resolution_y = H
    scene.render.film_transparent = False
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.32, 0.36, 0.45, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.6
    scene.world = world
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 3.5
    sun.data.color = (1.0, 0.85, 0.7)
    sun.rotation_euler = (math.radians(55), 0, math.radians(-35))
    scene.collection.objects.link(sun)
    floor_mesh = bpy.data.meshes.new("floor")
    floor_mesh.from_pydata([(-3, -3, 0), (3, -3, 0), (3, 3, 0), (-3, 3, 0)], [], [(0, 1, 2, 3)])
    floor = bpy.data.objects.new("floor", floor_mesh)
    mat = bpy.data.materials.new("floor")
    mat.use_nodes = True
    mat.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.25, 0.24, 0.22, 1)
    floor_mesh.materials.append(mat)
    scene.collection.objects.link(floor)
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    cam.data.lens = 50
    scene.collection.objects.link(cam)
    scene.camera = cam
    return cam


def aim(cam, view, target=(0, 0, 0.95), dist=4.3, height=1.1):
    dx, dy = VIEWS[view]
    n = math.hypot(dx, dy)
    cam.location = Vector((dx / n * dist + target[0], dy / n * dist + target[1], height))
    d = Vector(target) - cam.location
    cam.rotation_euler = d.to_track_quat("-Z", "Y").to_euler()


def render_to(path):
    bpy.context.scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def stitch(paths, cols, out):
    imgs = []
    for p in paths:
        img = bpy.data.images.load(p)
        a = np.array(img.pixels[:], dtype=np.float32).reshape(img.size[1], img.size[0], 4)
        imgs.append(a)
        bpy.data.images.remove(img)
    rows = (len(imgs) + cols - 1) // cols
    h, w = imgs[0].shape[:2]
    sheet = np.zeros((rows * h, cols * w, 4), dtype=np.float32)
    sheet[..., 3] = 1
    for i, a in enumerate(imgs):
        r, c = divmod(i, cols)
        # Blender's pixel rows run bottom to top.
        sheet[(rows - 1 - r) * h:(rows - r) * h, c * w:(c + 1) * w] = a
    img = bpy.data.images.new("sheet", cols * w, rows * h)
    img.pixels = sheet.ravel()
    img.filepath_raw = out
    img.file_format = "PNG"
    img.save()
    for p in paths:
        os.remove(p)


SHOTS = {
    "rest": [(None, 0, v) for v in ("front", "side", "threequarter", "back")] + [("idle_normal", 0, v) for v in ("front", "side", "threequarter", "back")],
    "walk": [("walk_slow", f, "side") for f in (0, 10, 20, 30)] + [("walk_fast", f, "threequarter") for f in (0, 6, 13, 19)],
    "run": [("run", f, "side") for f in (0, 5, 10, 16)] + [("walk_crouch", f, "side") for f in (0, 10, 20, 29)],
    "attack": [("attack", f, "side") for f in (0, 11, 21, 27, 45)] + [("attack", 30, "front"), ("attack_crouch", 27, "side"), ("attack_crouch", 45, "threequarter")],
    "sleep": [("start_sleep", f, "side") for f in (27, 48, 70)] + [("sleep", 0, "threequarter"), ("end_sleep", 27, "side"), ("end_sleep", 51, "side"), ("end_sleep", 72, "side"), ("end_sleep", 90, "side")],
    "misc": [("start_hit", 27, "threequarter"), ("hit", 30, "front"), ("end_hit", 20, "side"), ("idle_look", 30, "front"), ("scare", 25, "threequarter"), ("open_single_door", 28, "side"), ("open_doubledoor", 30, "side"), ("idle_crouch", 0, "threequarter")],
    "close": [(None, 0, "front", (0, 0, 1.8), 1.3, 1.82), (None, 0, "threequarter", (0, 0, 1.8), 1.3, 1.82),
              ("sleep", 0, "side", (0, 0.1, 0.3), 3.0, 1.0), ("sleep", 60, "threequarter", (0, 0.1, 0.3), 3.0, 1.6)],
    "scare": [("scare", f, "front") for f in (8, 25, 40, 58)] + [("open_single_door", 28, "front"), ("idle_look", 30, "threequarter"), ("end_hit", 20, "front"), ("start_hit", 5, "side")],
    "capture": [("attack", f, "front", (0, -0.45, 1.7), 0.6, 1.5) for f in (0, 15, 24, 30, 45, 60)]
               + [("attack_crouch", f, "front", (0, -0.5, 1.05), 0.55, 0.95) for f in (30, 60)],
    "evening": [(c, f, v, (0, 0, 1.0), 20.0, 1.5) for c, f, v in (
        (None, 0, "front"), ("walk_slow", 10, "side"), ("run", 5, "threequarter"), ("attack", 30, "front"),
        ("walk_crouch", 10, "side"), ("idle_look", 30, "threequarter"), ("sleep", 0, "side"), ("scare", 25, "front"))],
    "stairs": [("stairs_up", f, "side") for f in (0, 6, 12, 18)] + [("stairs_down", f, "side") for f in (0, 6, 12, 18)],
}


def evening(cam):
    """Rod 20 m away in evening light through a phone-like 60 degree view,
    cropped around him: does his silhouette read?"""
    scene = bpy.context.scene
    scene.world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.035, 0.05, 0.10, 1)
    scene.world.node_tree.nodes["Background"].inputs["Strength"].default_value = 1.0
    sun = bpy.data.objects["sun"]
    sun.data.energy = 0.25
    sun.data.color = (1.0, 0.6, 0.4)
    sun.rotation_euler = (math.radians(80), 0, math.radians(-60))
    lamp = bpy.data.objects.new("lamp", bpy.data.lights.new("lamp", "POINT"))
    lamp.data.energy = 600
    lamp.data.color = (1.0, 0.75, 0.42)
    lamp.location = (3.0, 2.0, 4.5)
    scene.collection.objects.link(lamp)
    scene.render.resolution_x, scene.render.resolution_y = 1280, 720
    cam.data.lens = 17.5
    r = scene.render
    r.use_border = True
    r.use_crop_to_border = True
    r.border_min_x, r.border_max_x = 0.5 - 150 / 1280, 0.5 + 150 / 1280
    r.border_min_y, r.border_max_y = 0.5 - 210 / 720, 0.5 + 210 / 720
    return lamp


def flight_of_steps(clip, rig_foot):
    """Treads under the planted boots of a stairs clip, for Rod carried up
    (or down) the flight at the clip's speed."""
    going, rise, duty = clip["flight"]
    v = clip["speed"]
    period = clip["length"]
    vz = v * rise / going
    t_mid = duty / 2 * period
    y0, z0 = rig_foot.y - v * t_mid, vz * t_mid
    mesh = bpy.data.meshes.new("steps")
    verts, faces = [], []
    for k in range(-4, 9):
        yc, top = y0 - k * going - 0.05, z0 + k * rise
        a, b = yc + going / 2, yc - going / 2
        i = len(verts)
        verts += [(-0.6, a, top), (0.6, a, top), (0.6, b, top), (-0.6, b, top),
                  (-0.6, b, top - 3), (0.6, b, top - 3)]
        faces += [(i, i + 1, i + 2, i + 3), (i + 3, i + 2, i + 5, i + 4)]
    mesh.from_pydata(verts, [], faces)
    obj = bpy.data.objects.new("steps", mesh)
    mat = bpy.data.materials.new("steps")
    mat.use_nodes = True
    mat.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.35, 0.25, 0.18, 1)
    mesh.materials.append(mat)
    bpy.context.scene.collection.objects.link(obj)
    return obj, v, vz


def render_all(arm, body, clips, out_dir, sheets=None):
    os.makedirs(out_dir, exist_ok=True)
    cam = setup(body)
    scene = bpy.context.scene
    # The evening sheet changes the lights, so it goes last.
    for sheet in sorted(SHOTS, key=lambda s: s == "evening"):
        shots = SHOTS[sheet]
        if sheets and sheet not in sheets:
            continue
        if sheet == "evening":
            evening(cam)
        # What the caught player sees: a wide lens from the capture camera.
        cam.data.lens = 18 if sheet == "capture" else (17.5 if sheet == "evening" else 50)
        paths = []
        for i, shot in enumerate(shots):
            clip, frame, view = shot[:3]
            if clip is not None and clip not in clips:
                continue
            arm.animation_data.action = clips[clip]["action"] if clip else None
            if clip is None:
                for pb in arm.pose.bones:
                    pb.matrix_basis.identity()
            steps = None
            arm.location = (0, 0, 0)
            if clip and "flight" in clips[clip]:
                foot = arm.data.bones["Foot.L"].head_local
                steps, v, vz = flight_of_steps(clips[clip], foot)
                t = frame / scene.render.fps
                arm.location = (0, -v * t, vz * t)
                bpy.data.objects["floor"].hide_render = True
            scene.frame_set(frame)
            target = shot[3] if len(shot) > 3 else (0, 0, 0.95)
            dist = shot[4] if len(shot) > 4 else 4.3
            height = (shot[5] if len(shot) > 5 else 1.1) + arm.location.z
            aim(cam, view, tuple(a + b for a, b in zip(target, arm.location)), dist, height)
            p = os.path.join(out_dir, "_%s_%02d.png" % (sheet, i))
            render_to(p)
            if steps:
                bpy.data.objects.remove(steps)
                bpy.data.objects["floor"].hide_render = False
                arm.location = (0, 0, 0)
            paths.append(p)
        if paths:
            stitch(paths, 4, os.path.join(out_dir, "rod_%s.png" % sheet))
    arm.animation_data.action = None
