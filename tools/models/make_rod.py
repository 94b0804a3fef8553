"""Builds Rod (assets/models/rod.glb): a fused low-poly body painted with
face colours, skinned to a humanoid armature, with every clip the
antagonist's animator plays.

    blender -b --factory-startup --python tools/models/make_rod.py
    blender -b --factory-startup --python tools/models/make_rod.py -- --preview DIR

--preview also renders PNG sheets of the rest pose and of chosen clip
frames; --sheets a,b limits them; --clips a,b builds only those clips and
does not write the model.
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import rod_body  # noqa: E402
import rod_clips  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(REPO, "assets", "models", "rod.glb")
TARGET_TRIANGLES = 6800
# The coarser bodies drawn far away and at Low (Rod_LOD1, Rod_LOD2).
LEVEL_TRIANGLES = (2400, 1000)
FPS = 30


def clear_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.render.fps_base = 1.0


def add_part(bm, kind, params):
    if kind == "ell":
        c, r, rot_x, rot_y = params
        geom = bmesh.ops.create_uvsphere(bm, u_segments=24, v_segments=14, radius=1.0)
        m = (Matrix.Translation(c) @ Matrix.Rotation(math.radians(rot_y), 4, "Y")
             @ Matrix.Rotation(math.radians(rot_x), 4, "X") @ Matrix.Diagonal((r[0], r[1], r[2], 1.0)))
        bmesh.ops.transform(bm, matrix=m, verts=geom["verts"])
    elif kind == "cap":
        a, b, ra, rb = (Vector(params[0]), Vector(params[1]), params[2], params[3])
        geom = bmesh.ops.create_uvsphere(bm, u_segments=20, v_segments=12, radius=1.0)
        length = (b - a).length
        for v in geom["verts"]:
            top = v.co.z >= 0.0
            r = rb if top else ra
            v.co = Vector((v.co.x * r, v.co.y * r, v.co.z * r + (length if top else 0.0)))
        rot = Vector((0, 0, 1)).rotation_difference((b - a).normalized()).to_matrix().to_4x4()
        bmesh.ops.transform(bm, matrix=Matrix.Translation(a) @ rot, verts=geom["verts"])
    elif kind == "box":
        lo, hi = Vector(params[0]), Vector(params[1])
        geom = bmesh.ops.create_cube(bm, size=1.0)
        m = Matrix.Translation((lo + hi) / 2) @ Matrix.Diagonal((*(hi - lo), 1.0))
        bmesh.ops.transform(bm, matrix=m, verts=geom["verts"])
    return geom["verts"]


def build_body():
    """Fuses the primitives into one closed surface, cuts it down to a low
    triangle count and paints each face."""
    bm = bmesh.new()
    labelled = []  # (label, BVH of that primitive)
    for kind, label, params in rod_body.PARTS:
        part = bmesh.new()
        add_part(part, kind, params)
        labelled.append((label, BVHTree.FromBMesh(part)))
        add_part(bm, kind, params)
        part.free()
    mesh = bpy.data.meshes.new("Rod")
    bm.to_mesh(mesh)
    bm.free()
    obj = bpy.data.objects.new("Rod", mesh)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)

    rem = obj.modifiers.new("fuse", "REMESH")
    rem.mode = "VOXEL"
    rem.voxel_size = 0.0085
    rem.adaptivity = 0.0
    bpy.ops.object.modifier_apply(modifier=rem.name)
    sm = obj.modifiers.new("soften", "SMOOTH")
    sm.factor = 0.5
    sm.iterations = 2
    bpy.ops.object.modifier_apply(modifier=sm.name)

    # Deep-set eyes under the heavy brow.
    for v in obj.data.vertices:
        for e in rod_body.EYE_CENTRES:
            d = (v.co - Vector(e)).length
            if d < 0.03:
                v.co.y += 0.012 * (1 - d / 0.03) ** 2
    # Quadric collapse keeps the brow, nose and knuckles where the curvature is.
    dec = obj.modifiers.new("lowpoly", "DECIMATE")
    dec.decimate_type = "COLLAPSE"
    tris_now = sum(len(p.vertices) - 2 for p in obj.data.polygons)
    dec.ratio = TARGET_TRIANGLES / tris_now
    dec.use_collapse_triangulate = True
    bpy.ops.object.modifier_apply(modifier=dec.name)

    paint(obj, labelled)
    for p in obj.data.polygons:
        p.use_smooth = True
    obj.data.use_auto_smooth = True
    obj.data.auto_smooth_angle = math.radians(50)
    return obj


def srgb_to_linear(c):
    return tuple(x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c)


def paint(obj, labelled):
    mesh = obj.data
    attr = mesh.color_attributes.new(name="Col", type="BYTE_COLOR", domain="CORNER")
    colours = {k: (*v, 1.0) for k, v in rod_body.PALETTE.items()}
    names = []
    for poly in mesh.polygons:
        c = poly.center
        best, best_d = "torso", 1e9
        for label, tree in labelled:
            hit = tree.find_nearest(c, 0.2)
            if hit[0] is not None and hit[3] < best_d:
                best, best_d = label, hit[3]
        names.append(rod_body.colour_for(best, tuple(c), tuple(poly.normal)))
    # Stains soak into the cloth: within the vest, corners take the mean of
    # the vest faces around them; every other border stays a hard seam.
    soft = {"vest", "stain", "grease"}
    sums = {}
    for poly, name in zip(mesh.polygons, names):
        if name in soft:
            for vi in poly.vertices:
                acc = sums.setdefault(vi, [0.0, 0.0, 0.0, 0])
                for i in range(3):
                    acc[i] += colours[name][i]
                acc[3] += 1
    for poly, name in zip(mesh.polygons, names):
        for vi, li in zip(poly.vertices, poly.loop_indices):
            if name in soft:
                acc = sums[vi]
                attr.data[li].color_srgb = (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], 1.0)
            else:
                attr.data[li].color_srgb = colours[name]
    mesh.color_attributes.active_color = attr

    mat = bpy.data.materials.new("Rod")
    # A closed body: the back faces are never seen.
    mat.use_backface_culling = True
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    bsdf = nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = 0.85
    vc = nodes.new("ShaderNodeVertexColor")
    vc.layer_name = "Col"
    mat.node_tree.links.new(vc.outputs["Color"], bsdf.inputs["Base Color"])
    mesh.materials.append(mat)


def build_armature():
    arm_data = bpy.data.armatures.new("RodArmature")
    arm = bpy.data.objects.new("RodArmature", arm_data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.mode_set(mode="EDIT")
    for name, head, tail, parent, connected in rod_body.BONES:
        eb = arm_data.edit_bones.new(name)
        eb.head = head
        eb.tail = tail
        # Hinges bend about the side axis: roll so local X is Rod's left.
        eb.align_roll(Vector((0.0, -1.0, 0.0)) if abs(tail[2] - head[2]) > abs(tail[1] - head[1])
                      else Vector((0.0, 0.0, 1.0)))
        if parent:
            eb.parent = arm_data.edit_bones[parent]
            eb.use_connect = connected
    bpy.ops.object.mode_set(mode="OBJECT")
    return arm


def skin(body, arm):
    bpy.ops.object.select_all(action="DESELECT")
    body.select_set(True)
    arm.select_set(True)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.parent_set(type="ARMATURE_AUTO")
    # Any vertex bone heat left without weight goes to its nearest bone.
    bones = [(b.name, Vector(b.head_local), Vector(b.tail_local)) for b in arm.data.bones]
    groups = {g.name: g for g in body.vertex_groups}
    fixed = 0
    for v in body.data.vertices:
        if sum(g.weight for g in v.groups) > 1e-4:
            continue
        best, best_d = None, 1e9
        for name, h, t in bones:
            d = (geometry_closest(v.co, h, t) - v.co).length
            if d < best_d:
                best, best_d = name, d
        groups[best].add([v.index], 1.0, "REPLACE")
        fixed += 1
    print("rod: %d vertices had no weight and went to their nearest bone" % fixed)


def add_levels(body):
    """Coarser copies of the skinned body: the same armature and vertex
    groups, the weights carried through the Decimate, which runs before the
    armature in each copy's stack."""
    full = sum(len(p.vertices) - 2 for p in body.data.polygons)
    levels = []
    for k, target in enumerate(LEVEL_TRIANGLES, 1):
        lod = body.copy()
        lod.data = body.data.copy()
        lod.name = "Rod_LOD%d" % k
        for c in body.users_collection:
            c.objects.link(lod)
        bpy.ops.object.select_all(action="DESELECT")
        bpy.context.view_layer.objects.active = lod
        lod.select_set(True)
        dec = lod.modifiers.new("level", "DECIMATE")
        dec.decimate_type = "COLLAPSE"
        dec.ratio = target / full
        dec.use_collapse_triangulate = True
        bpy.ops.object.modifier_move_to_index(modifier=dec.name, index=0)
        bpy.ops.object.modifier_apply(modifier=dec.name)
        print("rod: level %d, %d triangles" % (k, sum(len(p.vertices) - 2 for p in lod.data.polygons)))
        levels.append(lod)
    return levels


def geometry_closest(p, a, b):
    ab = b - a
    t = max(0.0, min(1.0, (p - a).dot(ab) / max(ab.length_squared, 1e-9)))
    return a + ab * t


def add_eye(arm):
    eye = bpy.data.objects.new("Eye", None)
    eye.empty_display_type = "SINGLE_ARROW"
    eye.empty_display_size = 0.1
    bpy.context.scene.collection.objects.link(eye)
    eye.parent = arm
    eye.parent_type = "BONE"
    eye.parent_bone = "Head"
    bpy.context.view_layer.update()
    # The eye looks where Rod faces: no rotation against the model.
    eye.matrix_world = Matrix.Translation(rod_body.EYE_POINT)
    return eye


def colours_to_points(obj):
    """Moves the face-corner paint onto the vertices. This exporter reads a
    corner colour layer by vertex index, not by corner, which smears it;
    a point layer it reads right. Edges between faces whose corners differ
    are split first so every hard seam survives on its own vertices."""
    mesh = obj.data
    bm = bmesh.new()
    bm.from_mesh(mesh)
    corner = bm.loops.layers.color["Col"]

    def at(face, vert):
        return next(tuple(loop[corner]) for loop in face.loops if loop.vert is vert)

    seams = []
    for e in bm.edges:
        a, b = e.link_faces
        if any(max(abs(x - y) for x, y in zip(at(a, v), at(b, v))) > 1e-4 for v in e.verts):
            seams.append(e)
    # The split keeps each corner's colour on its loop and gives every seam
    # vertex one copy per side.
    bmesh.ops.split_edges(bm, edges=seams)
    point = bm.verts.layers.color.new("ColPoint")
    for f in bm.faces:
        for loop in f.loops:
            loop.vert[point] = loop[corner]
    bm.loops.layers.color.remove(corner)
    bm.to_mesh(mesh)
    bm.free()
    attr = mesh.color_attributes["ColPoint"]
    attr.name = "Col"
    mesh.color_attributes.active_color = attr
    mesh.color_attributes.render_color_index = mesh.color_attributes.find("Col")
    print("rod: split %d colour seams, %d vertices" % (len(seams), len(mesh.vertices)))


def export(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=False, export_yup=True,
        export_apply=False, export_colors=True, export_normals=True, export_texcoords=False,
        export_materials="EXPORT", export_skins=True, export_all_influences=False,
        export_animations=True, export_nla_strips=True, export_frame_range=False,
        export_force_sampling=True, export_def_bones=False, export_reset_pose_bones=True,
        export_anim_single_armature=True, export_optimize_animation_size=True,
        export_cameras=False, export_lights=False, export_extras=False)


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    preview = argv[argv.index("--preview") + 1] if "--preview" in argv else None
    only = argv[argv.index("--clips") + 1].split(",") if "--clips" in argv else None
    sheets = argv[argv.index("--sheets") + 1].split(",") if "--sheets" in argv else None
    clear_scene()
    body = build_body()
    arm = build_armature()
    skin(body, arm)
    levels = add_levels(body)
    # After skinning, so the weights come from the unbroken surface as before.
    for mesh in [body] + levels:
        colours_to_points(mesh)
    add_eye(arm)
    tris = sum(len(p.vertices) - 2 for p in body.data.polygons)
    print("rod: %d triangles, %d bones" % (tris, len(arm.data.bones)))
    clips = rod_clips.make_all(arm, FPS, only)
    if only is None:
        export(OUT)
        print("rod: wrote " + OUT)
    if preview:
        import rod_preview
        rod_preview.render_all(arm, body, clips, preview, sheets)


main()
