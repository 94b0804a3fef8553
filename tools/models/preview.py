"""Contact sheet of models: each GLB rendered from the front-left, three
quarters above, under an evening light (warm key, cold blue sky), tiled into
one PNG with the file names stamped in.

    blender -b --factory-startup --python tools/models/preview.py -- OUT.png GLB [GLB ...]
    options after --: --size 256 (cell), --cols 6, --samples 16, --back (view from behind),
    --hand (an item as carried: 0.4 m from the eye, 60 degree field of view)
"""

import math
import os
import sys
import tempfile

import bpy
import numpy as np

# Blender 3.4's glTF add-on still uses numpy aliases removed in numpy 1.24.
for _alias, _type in (("bool", bool), ("int", int), ("float", float), ("object", object)):
    if _alias not in np.__dict__:
        setattr(np, _alias, _type)
from mathutils import Vector


def args():
    a = sys.argv[sys.argv.index("--") + 1:]
    opts = {"size": 256, "cols": 6, "samples": 16, "back": False, "hand": False}
    files = []
    i = 0
    while i < len(a):
        if a[i] in ("--size", "--cols", "--samples"):
            opts[a[i][2:]] = int(a[i + 1])
            i += 2
        elif a[i] in ("--back", "--hand"):
            opts[a[i][2:]] = True
            i += 1
        else:
            files.append(a[i])
            i += 1
    return opts, files[0], files[1:]


def setup(size, samples):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    sc = bpy.context.scene
    sc.render.engine = "CYCLES"
    sc.cycles.device = "CPU"
    sc.cycles.samples = samples
    sc.cycles.use_denoising = False
    sc.render.resolution_x = size
    sc.render.resolution_y = size
    sc.render.film_transparent = False
    sc.view_settings.view_transform = "Standard"
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.05, 0.08, 0.16, 1)
    world.node_tree.nodes["Background"].inputs[1].default_value = 1.4
    sc.world = world
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 3.5
    sun.data.color = (1.0, 0.82, 0.62)
    sun.rotation_euler = (math.radians(50), 0, math.radians(-35))
    sc.collection.objects.link(sun)
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    cam.data.lens = 50
    sc.collection.objects.link(cam)
    sc.camera = cam
    sc.render.use_stamp = True
    for f in ("date", "time", "render_time", "frame", "camera", "lens", "scene", "filename",
              "memory", "hostname", "frame_range", "marker", "sequencer_strip", "peak_memory"):
        if hasattr(sc.render, "use_stamp_" + f):
            setattr(sc.render, "use_stamp_" + f, False)
    sc.render.use_stamp_note = True
    sc.render.stamp_font_size = max(10, size // 18)
    return sc, cam


def render_one(sc, cam, path, out, back, hand=False):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    new = [o for o in bpy.data.objects if o not in before]
    pts = []
    for o in new:
        if o.type == "MESH":
            pts += [o.matrix_world @ Vector(c) for c in o.bound_box]
    if not pts:
        pts = [Vector((0, 0, 0)), Vector((0.1, 0.1, 0.1))]
    lo = Vector((min(p.x for p in pts), min(p.y for p in pts), min(p.z for p in pts)))
    hi = Vector((max(p.x for p in pts), max(p.y for p in pts), max(p.z for p in pts)))
    centre = (lo + hi) / 2
    radius = max((hi - lo).length / 2, 0.02)
    # glTF +Z forward is Blender -Y: look at the front from the front-left
    d = Vector((-0.55, -1.0, 0.55)) if not back else Vector((0.55, 1.0, 0.55))
    d.normalize()
    if hand:
        # as the player sees a carried item: 0.4 m away, 60 degrees of view
        cam.data.angle = math.radians(60)
        cam.location = centre + Vector((-0.12, -0.35, 0.15))
    else:
        cam.data.lens = 50
        cam.location = centre + d * radius * 2.9
    cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
    cam.data.clip_start = min(radius * 0.05, 0.01)
    cam.data.clip_end = max(radius * 20, 10)
    # a floor in cold blue-grey so contact and scale read
    bpy.ops.mesh.primitive_plane_add(size=radius * 20, location=(centre.x, centre.y, lo.z - radius * 0.01))
    floor = bpy.context.active_object
    fm = bpy.data.materials.new("floor")
    fm.use_nodes = True
    fm.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.09, 0.1, 0.13, 1)
    floor.data.materials.append(fm)
    tris = sum(sum(len(p.vertices) - 2 for p in o.data.polygons) for o in new if o.type == "MESH")
    nodes = ",".join(sorted(o.name for o in new if o.parent is not None))
    sc.render.stamp_note_text = "%s  %d tris  %s" % (os.path.basename(path)[:-4], tris, nodes)
    sc.render.filepath = out
    bpy.ops.render.render(write_still=True)
    for o in new + [floor]:
        bpy.data.objects.remove(o, do_unlink=True)


def main():
    opts, out, files = args()
    sc, cam = setup(opts["size"], opts["samples"])
    tmp = tempfile.mkdtemp()
    cells = []
    for i, f in enumerate(files):
        p = os.path.join(tmp, "%03d.png" % i)
        render_one(sc, cam, f, p, opts["back"], opts["hand"])
        img = bpy.data.images.load(p)
        a = np.array(img.pixels[:]).reshape(img.size[1], img.size[0], 4)
        cells.append(a)
        bpy.data.images.remove(img)
    s, cols = opts["size"], min(opts["cols"], len(cells))
    rows = (len(cells) + cols - 1) // cols
    sheet = np.zeros((rows * s, cols * s, 4), dtype=np.float32)
    sheet[..., 3] = 1
    for i, c in enumerate(cells):
        r, col = divmod(i, cols)
        y0 = (rows - 1 - r) * s
        sheet[y0:y0 + s, col * s:(col + 1) * s] = c
    img = bpy.data.images.new("sheet", cols * s, rows * s)
    img.pixels.foreach_set(sheet.ravel())
    img.filepath_raw = out
    img.file_format = "PNG"
    img.save()
    print("wrote", out)


main()
