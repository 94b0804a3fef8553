"""Shared helpers for the kit and item model scripts (run inside Blender 3.4).

Geometry is written in Blender's frame: Z up, the model's front facing -Y
(the glTF exporter turns that into Y up, +Z forward), metres. A model is a
root node named after the file with its parts as children; each part's
origin sits on its pivot so code can open a door by turning the node.

Textures are generated here with numpy, at most 256x256, and packed into the
GLB by the exporter.
"""

import math
import os
import sys

import bmesh
import bpy
import numpy as np

# Blender 3.4's glTF add-on still uses numpy aliases removed in numpy 1.24.
for _alias, _type in (("bool", bool), ("int", int), ("float", float), ("object", object)):
    if _alias not in np.__dict__:
        setattr(np, _alias, _type)
from mathutils import Euler, Matrix, Vector

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT_DIR = os.path.join(REPO, "assets", "models")


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def srgb_to_linear(c):
    return tuple(x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c)


# ---------------------------------------------------------------- textures

def _rng(seed):
    return np.random.default_rng(seed)


def value_noise(size, cells, seed, octaves=3):
    """Tileable fractal value noise in [0, 1], shape (size, size)."""
    rng = _rng(seed)
    out = np.zeros((size, size))
    amp, total = 1.0, 0.0
    for o in range(octaves):
        n = max(2, cells * (2 ** o))
        grid = rng.random((n, n))
        t = np.arange(size) * n / size
        i0 = np.floor(t).astype(int) % n
        i1 = (i0 + 1) % n
        f = t - np.floor(t)
        f = f * f * (3 - 2 * f)
        a = grid[i0][:, i0] * (1 - f)[None, :] + grid[i0][:, i1] * f[None, :]
        b = grid[i1][:, i0] * (1 - f)[None, :] + grid[i1][:, i1] * f[None, :]
        out += amp * (a * (1 - f)[:, None] + b * f[:, None])
        total += amp
        amp *= 0.5
    return out / total


def tint(shade, color, spread=0.16):
    """shade in [0,1] around 0.5 -> RGB array of color varied by +-spread."""
    c = np.array(hex_rgb(color))
    k = 1.0 + (shade - 0.5) * 2 * spread
    return np.clip(c[None, None, :] * k[..., None], 0, 1)


def tex_plaster(color, size=128, seed=1):
    n = value_noise(size, 4, seed, 4)
    speck = (_rng(seed + 7).random((size, size)) > 0.97) * -0.25
    return tint(n * 0.8 + 0.1 + speck * 0.5 + 0.1, color, 0.12)


def tex_brick(color, mortar="#A8998A", size=256, seed=2, rows=8, cols=4):
    rng = _rng(seed)
    img = np.zeros((size, size, 3))
    n = value_noise(size, 8, seed, 3)
    bh = size // rows
    bw = size // cols
    m = np.array(hex_rgb(mortar))
    for r in range(rows):
        off = (bw // 2) * (r % 2)
        for c in range(cols + 1):
            k = 0.85 + rng.random() * 0.3
            x0 = c * bw - off
            xs = np.arange(x0 + 2, x0 + bw - 2) % size
            ys = np.arange(r * bh + 2, r * bh + bh - 2)
            base = np.array(hex_rgb(color)) * k
            img[np.ix_(ys, xs)] = base
    mask = img.sum(axis=2) == 0
    img[mask] = m
    img *= (0.85 + 0.3 * n)[..., None]
    return np.clip(img, 0, 1)


def tex_wood(color, size=128, seed=3, planks=4, along_v=True):
    rng = _rng(seed)
    y = np.arange(size)[:, None] / size
    x = np.arange(size)[None, :] / size
    n = value_noise(size, 6, seed, 3)
    grain = 0.5 + 0.5 * np.sin((x * 40 + n * 6) * math.pi)
    shade = 0.45 + 0.25 * grain + 0.2 * n
    pw = size // planks
    for p in range(planks):
        shade[:, p * pw:(p + 1) * pw] += (rng.random() - 0.5) * 0.18
        shade[:, p * pw] -= 0.35
    if along_v:
        shade = shade.T
    return tint(np.clip(shade, 0, 1), color, 0.22)


def tex_roof(color, size=128, seed=4, rows=8):
    n = value_noise(size, 8, seed, 3)
    y = (np.arange(size)[:, None] % (size // rows)) / (size / rows)
    x = np.arange(size)[None, :] / size
    scallop = np.abs(np.sin(x * math.pi * 8 + (np.arange(size)[:, None] // (size // rows)) * 1.57))
    shade = 0.3 + 0.6 * y - 0.15 * scallop * (y < 0.25) + 0.2 * n
    return tint(np.clip(shade, 0, 1), color, 0.3)


def tex_asphalt(color, size=128, seed=5):
    n = value_noise(size, 8, seed, 4)
    g = _rng(seed).random((size, size))
    return tint(0.35 + 0.3 * n + 0.3 * g, color, 0.16)


def tex_grass(color, size=128, seed=6):
    n = value_noise(size, 6, seed, 4)
    g = _rng(seed).random((size, size))
    blades = np.roll(g, 1, axis=0) * 0.5 + g * 0.5
    return tint(0.25 + 0.4 * n + 0.35 * blades, color, 0.3)


def tex_fabric(color, size=64, seed=7):
    y = np.arange(size)[:, None]
    x = np.arange(size)[None, :]
    weave = ((x // 2 + y // 2) % 2) * 0.2 + 0.4
    n = value_noise(size, 4, seed, 2)
    return tint(weave + 0.3 * n, color, 0.2)


def tex_metal(color, size=64, seed=8):
    n = value_noise(size, 4, seed, 3)
    streak = _rng(seed).random((1, size)) * 0.3
    return tint(0.35 + 0.4 * n + streak, color, 0.12)


def tex_shutter(color, size=128, seed=9, slats=16):
    n = value_noise(size, 4, seed, 3)
    y = (np.arange(size)[:, None] % (size // slats)) / (size / slats)
    shade = 0.55 + 0.35 * np.sin(y * math.pi) - 0.3 * (y < 0.12) + 0.1 * n
    return tint(np.clip(shade, 0, 1), color, 0.3)


def tex_leaves(color, size=128, seed=10):
    n = value_noise(size, 8, seed, 4)
    g = _rng(seed).random((size, size))
    return tint(0.2 + 0.5 * n + 0.3 * (g > 0.6), color, 0.35)


# A 3x5 pixel font for digits and a few capitals printed on cards and notes.
_GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001010010010", "8": "111101111101111",
    "9": "111101111001111", "-": "000000111000000", "#": "101111101111101",
    "I": "111010010010111", "D": "110101101101110", "A": "010101111101101",
    "C": "111100100100111", "O": "111101101101111", "E": "111100110100111",
}


def draw_text(img, text, x, y, scale, color):
    """Draws text into img (rows from the top) at pixel x, y."""
    c = np.array(hex_rgb(color))
    for ch in text:
        g = _GLYPHS.get(ch)
        if g:
            for i, bit in enumerate(g):
                if bit == "1":
                    r, col = divmod(i, 3)
                    img[y + r * scale:y + (r + 1) * scale, x + col * scale:x + (col + 1) * scale] = c
        x += 4 * scale
    return img


def fill_rect(img, x0, y0, x1, y1, color):
    img[y0:y1, x0:x1] = np.array(hex_rgb(color))
    return img


def make_image(name, rgb):
    """Blender image from an RGB array whose first row is the top."""
    h, w, ch = rgb.shape
    assert w <= 256 and h <= 256, name
    img = bpy.data.images.new(name, w, h, alpha=ch == 4)
    rgba = np.ones((h, w, 4), dtype=np.float32)
    rgba[..., :ch] = rgb[::-1]
    img.pixels.foreach_set(rgba.ravel())
    img.pack()
    return img


# ---------------------------------------------------------------- materials

_materials = {}


def material(name, color="#FFFFFF", rough=0.8, metal=0.0, tex=None, emit=None,
             alpha=None, double_sided=False, cutout=False):
    """A Principled material the glTF exporter maps 1:1. tex is an RGB array
    (already tinted) or None; alpha < 1 gives BLEND."""
    if name in _materials and _materials[name].name in bpy.data.materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.use_backface_culling = not double_sided
    nt = m.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    if tex is not None:
        node = nt.nodes.new("ShaderNodeTexImage")
        node.image = make_image(name, tex)
        node.interpolation = "Linear"
        nt.links.new(node.outputs["Color"], bsdf.inputs["Base Color"])
        if cutout:
            # alpha from the texture, cut at 0.5: glTF MASK
            nt.links.new(node.outputs["Alpha"], bsdf.inputs["Alpha"])
            m.blend_method = "CLIP"
            m.alpha_threshold = 0.5
    else:
        bsdf.inputs["Base Color"].default_value = (*srgb_to_linear(hex_rgb(color)), 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emit is not None:
        bsdf.inputs["Emission"].default_value = (*srgb_to_linear(hex_rgb(emit)), 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if alpha is not None and alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    m.diffuse_color = (*srgb_to_linear(hex_rgb(color)), 1.0)
    _materials[name] = m
    return m


# ---------------------------------------------------------------- geometry

def _matrix(at=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    r = Euler(tuple(math.radians(a) for a in rot), "XYZ").to_matrix().to_4x4()
    s = Matrix.Diagonal((*scale, 1.0))
    return Matrix.Translation(Vector(at)) @ r @ s


class Part:
    """One node of a model: primitives added in model coordinates, each with
    its material; finish() moves the origin to the pivot."""

    def __init__(self, name, pivot=(0, 0, 0), smooth_angle=40):
        self.name = name
        self.pivot = Vector(pivot)
        self.mats = []
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.smooth_angle = smooth_angle
        self.count = 0

    def _mat_index(self, mat):
        if mat not in self.mats:
            self.mats.append(mat)
        return self.mats.index(mat)

    def _take(self, t, mat, uv="box", uvscale=1.0, smooth=False, flip_u=False):
        """Moves the temporary bmesh t into the part with UVs and material."""
        t.normal_update()
        uvl = t.loops.layers.uv.verify()
        xs = [v.co for v in t.verts]
        lo = Vector((min(c.x for c in xs), min(c.y for c in xs), min(c.z for c in xs)))
        hi = Vector((max(c.x for c in xs), max(c.y for c in xs), max(c.z for c in xs)))
        ext = hi - lo
        for f in t.faces:
            n = f.normal
            ax = max(range(3), key=lambda i: abs(n[i]))
            a, b = {0: (1, 2), 1: (0, 2), 2: (0, 1)}[ax]
            for lp in f.loops:
                co = lp.vert.co
                if uv == "keep":
                    break
                if uv == "fit":
                    u = (co[a] - lo[a]) / (ext[a] or 1)
                    v = (co[b] - lo[b]) / (ext[b] or 1)
                    if (ax == 0 and n[0] < 0) or (ax == 1 and n[1] > 0):
                        u = 1 - u
                else:
                    u, v = co[a] * uvscale, co[b] * uvscale
                if flip_u:
                    u = 1 - u
                lp[uvl].uv = (u, v)
            f.material_index = self._mat_index(mat)
            f.smooth = True if smooth else f.smooth
        # copied by hand: appending through a temporary mesh gave normals
        # that changed from run to run
        vmap = {v: self.bm.verts.new(v.co) for v in t.verts}
        for f in t.faces:
            nf = self.bm.faces.new([vmap[v] for v in f.verts])
            nf.material_index = f.material_index
            nf.smooth = f.smooth
            for lp, nl in zip(f.loops, nf.loops):
                nl[self.uv].uv = lp[uvl].uv
        t.free()
        return self

    def box(self, size, at, mat, bevel=0.0, rot=(0, 0, 0), uv="box", uvscale=1.0, segments=1):
        t = bmesh.new()
        bmesh.ops.create_cube(t, size=1.0)
        # boxes that touch or overlap would share faces and flicker; grow
        # each by a different fraction of a millimetre
        self.count += 1
        eps = 0.0003 * (1 + self.count % 7)
        bmesh.ops.scale(t, vec=Vector(size) + Vector((eps, eps, eps)), verts=t.verts)
        if bevel > 0:
            bmesh.ops.bevel(t, geom=list(t.edges), offset=min(bevel, min(size) * 0.45),
                            segments=segments, affect="EDGES", profile=0.5, clamp_overlap=True)
            bmesh.ops.recalc_face_normals(t, faces=t.faces)
        bmesh.ops.transform(t, matrix=_matrix(at, rot), verts=t.verts)
        return self._take(t, mat, uv, uvscale, smooth=segments > 1)

    def cyl(self, r, h, at, mat, seg=12, rot=(0, 0, 0), r2=None, bevel=0.0, caps=True, uvscale=1.0,
            uv="box", smooth=True):
        """Cylinder (or cone with top radius r2) along local Z, centred at at."""
        t = bmesh.new()
        bmesh.ops.create_cone(t, cap_ends=caps, cap_tris=False, segments=seg, radius1=r,
                              radius2=r if r2 is None else r2, depth=h)
        if bevel > 0:
            edges = [e for e in t.edges if abs(e.verts[0].co.z - e.verts[1].co.z) < 1e-6]
            bmesh.ops.bevel(t, geom=edges, offset=bevel, segments=1, affect="EDGES")
        bmesh.ops.transform(t, matrix=_matrix(at, rot), verts=t.verts)
        return self._take(t, mat, uv, uvscale, smooth=smooth)

    def sphere(self, r, at, mat, seg=12, rings=8, scale=(1, 1, 1), rot=(0, 0, 0), uvscale=1.0):
        t = bmesh.new()
        bmesh.ops.create_uvsphere(t, u_segments=seg, v_segments=rings, radius=r)
        bmesh.ops.transform(t, matrix=_matrix(at, rot, scale), verts=t.verts)
        return self._take(t, mat, "box", uvscale, smooth=True)

    def ico(self, r, at, mat, subdiv=1, scale=(1, 1, 1), rot=(0, 0, 0), jitter=0.0, seed=0, smooth=False):
        t = bmesh.new()
        bmesh.ops.create_icosphere(t, subdivisions=subdiv, radius=r)
        if jitter:
            rng = _rng(seed)
            for v in t.verts:
                v.co *= 1.0 + (rng.random() - 0.5) * 2 * jitter
        bmesh.ops.transform(t, matrix=_matrix(at, rot, scale), verts=t.verts)
        return self._take(t, mat, "box", 1.0, smooth=smooth)

    def sweep(self, points, radius, mat, seg=6, closed=False, smooth=True, radii=None, u_per_m=10.0):
        """A tube of circular section along a polyline (rope, wire, handles)."""
        t = bmesh.new()
        pts = [Vector(p) for p in points]
        n = len(pts)
        rings = []
        prev_side = None
        for i, p in enumerate(pts):
            if closed:
                d = pts[(i + 1) % n] - pts[i - 1]
            else:
                d = pts[min(i + 1, n - 1)] - pts[max(i - 1, 0)]
            d.normalize()
            if prev_side is None:
                ref = Vector((0, 0, 1)) if abs(d.z) < 0.9 else Vector((1, 0, 0))
                side = d.cross(ref).normalized()
            else:
                side = (prev_side - d * prev_side.dot(d)).normalized()
            prev_side = side
            up = side.cross(d).normalized()
            rr = radii[i] if radii else radius
            ring = []
            for k in range(seg):
                a = 2 * math.pi * k / seg
                ring.append(t.verts.new(p + (side * math.cos(a) + up * math.sin(a)) * rr))
            rings.append(ring)
        count = n if closed else n - 1
        uvl = t.loops.layers.uv.verify()
        length = 0.0
        for i in range(count):
            a, b = rings[i], rings[(i + 1) % n]
            seg_len = (pts[(i + 1) % n] - pts[i]).length
            u0, u1 = length * u_per_m, (length + seg_len) * u_per_m
            length += seg_len
            for k in range(seg):
                f = t.faces.new((a[k], a[(k + 1) % seg], b[(k + 1) % seg], b[k]))
                for lp, (u, v) in zip(f.loops, ((u0, k / seg), (u0, (k + 1) / seg), (u1, (k + 1) / seg), (u1, k / seg))):
                    lp[uvl].uv = (u, v)
        if not closed:
            for f in (t.faces.new(list(reversed(rings[0]))), t.faces.new(rings[-1])):
                for lp in f.loops:
                    lp[uvl].uv = (0.0, 0.0)
        t.normal_update()
        return self._take(t, mat, "keep", smooth=smooth)

    def prism(self, outline, depth, mat, at=(0, 0, 0), rot=(0, 0, 0), uv="box", uvscale=1.0, bevel=0.0):
        """Extrudes a 2D outline in the XZ plane by depth along Y (centred)."""
        t = bmesh.new()
        front = [t.verts.new((x, -depth / 2, z)) for x, z in outline]
        back = [t.verts.new((x, depth / 2, z)) for x, z in outline]
        t.faces.new(front)
        t.faces.new(list(reversed(back)))
        m = len(outline)
        for i in range(m):
            j = (i + 1) % m
            t.faces.new((front[i], back[i], back[j], front[j]))
        bmesh.ops.recalc_face_normals(t, faces=t.faces)
        if bevel > 0:
            bmesh.ops.bevel(t, geom=list(t.edges), offset=bevel, segments=1, affect="EDGES", clamp_overlap=True)
        bmesh.ops.transform(t, matrix=_matrix(at, rot), verts=t.verts)
        return self._take(t, mat, uv, uvscale)

    def lathe(self, profile, mat, seg=16, at=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), smooth=True,
              close_top=False, close_bottom=False):
        """Revolves a profile of (radius, z) points about local Z; u runs
        round, v along the profile."""
        t = bmesh.new()
        uvl = t.loops.layers.uv.verify()
        rings = []
        for r, z in profile:
            rings.append([t.verts.new((r * math.cos(2 * math.pi * i / seg), r * math.sin(2 * math.pi * i / seg), z))
                          for i in range(seg)])
        n = len(profile)
        for j in range(n - 1):
            for i in range(seg):
                a, b = rings[j], rings[j + 1]
                f = t.faces.new((a[i], a[(i + 1) % seg], b[(i + 1) % seg], b[i]))
                for lp, uv in zip(f.loops, ((i / seg, j / (n - 1)), ((i + 1) / seg, j / (n - 1)),
                                            ((i + 1) / seg, (j + 1) / (n - 1)), (i / seg, (j + 1) / (n - 1)))):
                    lp[uvl].uv = uv
        if close_bottom and profile[0][0] > 0:
            t.faces.new(list(reversed(rings[0])))
        if close_top and profile[-1][0] > 0:
            t.faces.new(rings[-1])
        bmesh.ops.remove_doubles(t, verts=t.verts, dist=1e-6)
        bmesh.ops.recalc_face_normals(t, faces=t.faces)
        bmesh.ops.transform(t, matrix=_matrix(at, rot, scale), verts=t.verts)
        return self._take(t, mat, "keep", smooth=smooth)

    def torus(self, R, r, at, mat, seg=16, minor=6, rot=(0, 0, 0)):
        pts = [(R * math.cos(2 * math.pi * i / seg), R * math.sin(2 * math.pi * i / seg), 0) for i in range(seg)]
        m = _matrix(at, rot)
        return self.sweep([tuple(m @ Vector(p)) for p in pts], r, mat, seg=minor, closed=True)

    def mesh(self, verts, faces, mat, uvs=None, smooth=False):
        """Free-form faces; uvs maps a face index to one (u, v) per corner."""
        t = bmesh.new()
        vs = [t.verts.new(v) for v in verts]
        uvl = t.loops.layers.uv.verify()
        for i, f in enumerate(faces):
            face = t.faces.new([vs[j] for j in f])
            if uvs:
                for lp, uv in zip(face.loops, uvs[i]):
                    lp[uvl].uv = uv
        return self._take(t, mat, "keep" if uvs else "box", smooth=smooth)

    def quad(self, corners, mat, uv="fit"):
        t = bmesh.new()
        vs = [t.verts.new(c) for c in corners]
        t.faces.new(vs)
        return self._take(t, mat, uv)

    def finish(self, parent=None):
        me = bpy.data.meshes.new(self.name)
        bmesh.ops.translate(self.bm, vec=-self.pivot, verts=self.bm.verts)
        self.bm.normal_update()
        self.bm.to_mesh(me)
        self.bm.free()
        for m in self.mats:
            me.materials.append(m)
        me.use_auto_smooth = True
        me.auto_smooth_angle = math.radians(self.smooth_angle)
        ob = bpy.data.objects.new(self.name, me)
        bpy.context.scene.collection.objects.link(ob)
        ob.location = self.pivot
        if parent is not None:
            ob.parent = parent
            ob.location = self.pivot - parent.matrix_world.translation
        return ob


def empty(name, at=(0, 0, 0), parent=None, rot=(0, 0, 0)):
    ob = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(ob)
    ob.location = at
    ob.rotation_euler = tuple(math.radians(a) for a in rot)
    if parent is not None:
        ob.parent = parent
    return ob


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()


def triangles(objs):
    n = 0
    for ob in objs:
        if ob.type == "MESH" and "_LOD" not in ob.name:
            for p in ob.data.polygons:
                n += len(p.vertices) - 2
    return n


def export(name):
    os.makedirs(OUT_DIR, exist_ok=True)
    path = os.path.join(OUT_DIR, name + ".glb")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=False,
                              export_apply=True, export_yup=True, export_cameras=False,
                              export_lights=False, export_animations=False, export_skins=False,
                              export_morph=False, export_extras=False)
    print("wrote %s (%d triangles)" % (os.path.relpath(path, REPO), triangles(bpy.data.objects)))


def add_levels(ratios):
    """Coarser copies of every mesh part for far away: NAME_LOD1, NAME_LOD2,
    ... beside NAME, the levels of detail the game picks by size on screen.
    Each is the part under a Decimate modifier (the exporter applies it),
    which keeps its materials, UVs and pose. A copy that would lose a
    material or not get smaller is left out, with the coarser ones after it."""
    depsgraph = bpy.context.evaluated_depsgraph_get()
    for ob in [o for o in bpy.data.objects if o.type == "MESH"]:
        materials = {p.material_index for p in ob.data.polygons}
        finer = triangles([ob])
        if finer < 100:  # too few to be worth a second mesh
            continue
        for k, ratio in enumerate(ratios, 1):
            lod = ob.copy()
            lod.data = ob.data.copy()
            lod.name = "%s_LOD%d" % (ob.name, k)
            for c in ob.users_collection:
                c.objects.link(lod)
            dec = lod.modifiers.new("level", "DECIMATE")
            dec.decimate_type = "COLLAPSE"
            dec.ratio = ratio
            dec.use_collapse_triangulate = True
            depsgraph.update()
            evaluated = lod.evaluated_get(depsgraph)
            me = evaluated.to_mesh()
            tris = sum(len(p.vertices) - 2 for p in me.polygons)
            kept = {p.material_index for p in me.polygons} == materials
            evaluated.to_mesh_clear()
            if not kept or tris >= finer:
                print("  %s: no level %d (%s)" % (ob.name, k, "a material would go" if not kept else "no smaller"))
                bpy.data.objects.remove(lod)
                break
            print("  %s level %d: %d -> %d triangles" % (ob.name, k, finer, tris))
            finer = tris


# ---------------------------------------------------------------- registry

_models = {}
_levels = {}
_far = {}


def model(name, levels=(), far=None):
    """Registers a model builder; `levels` are the Decimate ratios of its
    coarser copies for far away (see add_levels), finest first. `far`
    builds a simpler single-part model by hand instead, where decimation
    looks wrong (thin parts vanish): it becomes NAME_LOD1."""
    def deco(fn):
        _models[name] = fn
        _levels[name] = levels
        _far[name] = far
        return fn
    return deco


def build(name, fn):
    """Single-part models build one Part named like the file; several parts
    go under a root empty with that name."""
    reset()
    result = fn(name)
    if isinstance(result, Part):
        result.finish()
    if _levels.get(name):
        add_levels(_levels[name])
    if _far.get(name):
        _far[name](name + "_LOD1").finish()
    export(name)


def main():
    """Runs every registered model, or those named after '--' (shell globs)."""
    import fnmatch
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for name, fn in _models.items():
        if argv and not any(fnmatch.fnmatch(name, a) for a in argv):
            continue
        build(name, fn)
