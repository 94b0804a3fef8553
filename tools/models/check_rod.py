#!/usr/bin/env python3
"""Checks assets/models/rod.glb without Blender: the skeleton, the eye
point and every clip the animator plays. Prints what it found; exits 1 on
a missing bone, node or clip, a skeleton over the bone limit, or vertex
colours that do not sit on the body parts they paint.

    python3 tools/models/check_rod.py [path/to/rod.glb]
"""

import json
import math
import os
import struct
import sys

BONES = ["Hips", "Spine", "Chest", "Neck", "Head",
         "Shoulder.L", "UpperArm.L", "Forearm.L", "Hand.L",
         "Shoulder.R", "UpperArm.R", "Forearm.R", "Hand.R",
         "Thigh.L", "Shin.L", "Foot.L", "Thigh.R", "Shin.R", "Foot.R"]
CLIPS = ["idle_normal", "idle_crouch", "walk_slow", "walk_fast", "run", "walk_crouch", "attack",
         "attack_crouch", "open_single_door", "open_doubledoor", "idle_look", "scare", "start_sleep",
         "sleep", "end_sleep", "start_hit", "hit", "end_hit", "stairs_up", "stairs_down"]
LOOPING = ["idle_normal", "idle_crouch", "walk_slow", "walk_fast", "run", "walk_crouch", "idle_look",
           "sleep", "hit", "stairs_up", "stairs_down"]
MAX_BONES = 64
# Height bands of the bind pose (y, metres; |x| limit keeps the arms out of
# the vest) and the sRGB paint their mean colour must be near.
BANDS = [("boots", 0.0, 0.15, 1.0, (0x4A, 0x36, 0x28)),
         ("trousers", 0.15, 0.95, 1.0, (0x3E, 0x4C, 0x5E)),
         ("vest", 1.0, 1.5, 0.15, (0xB4, 0xAA, 0x90)),
         ("head", 1.7, 1.97, 1.0, (0xC4, 0x95, 0x7A))]
# Stubble, brows and stains pull a band off its main paint by up to ~0.1.
BAND_TOLERANCE = 0.15
COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
FORMATS = {5126: "f", 5125: "I", 5123: "H", 5121: "B"}


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2 or length != len(data):
        raise ValueError("not a glTF 2.0 binary file")
    off, doc, blob = 12, None, b""
    while off < length:
        size, kind = struct.unpack_from("<II", data, off)
        chunk = data[off + 8:off + 8 + size]
        if kind == 0x4E4F534A:
            doc = json.loads(chunk)
        elif kind == 0x004E4942:
            blob = chunk
        off += 8 + size
    return doc, blob


def accessor(doc, blob, index):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    n = COMPONENTS[acc["type"]]
    fmt = FORMATS[acc["componentType"]]
    size = struct.calcsize(fmt)
    stride = view.get("byteStride", size * n)
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    return [struct.unpack_from("<" + fmt * n, blob, start + i * stride) for i in range(acc["count"])]


def linear_to_srgb(x):
    return 12.92 * x if x <= 0.0031308 else 1.055 * x ** (1 / 2.4) - 0.055


def band_colours(doc, blob, prim):
    """Mean sRGB colour (0..1) and vertex count of each band in BANDS."""
    pos = accessor(doc, blob, prim["attributes"]["POSITION"])
    acc = doc["accessors"][prim["attributes"]["COLOR_0"]]
    scale = {5126: 1.0, 5123: 65535.0, 5121: 255.0}[acc["componentType"]]
    col = accessor(doc, blob, prim["attributes"]["COLOR_0"])
    out = []
    for name, lo, hi, max_x, want in BANDS:
        inside = [c for p, c in zip(pos, col) if lo <= p[1] < hi and abs(p[0]) < max_x]
        mean = [linear_to_srgb(sum(c[i] for c in inside) / scale / max(len(inside), 1)) for i in range(3)]
        out.append((name, mean, len(inside), [w / 255.0 for w in want]))
    return out


def quat_mat(q):
    x, y, z, w = q
    return [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
            [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
            [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]


def world(doc, parents, i):
    """Rest rotation (3x3) and position of node i in model space."""
    node = doc["nodes"][i]
    r = quat_mat(node.get("rotation", (0, 0, 0, 1)))
    t = node.get("translation", (0, 0, 0))
    s = node.get("scale", (1, 1, 1))
    r = [[r[a][b] * s[b] for b in range(3)] for a in range(3)]
    if i not in parents:
        return r, list(t)
    pr, pt = world(doc, parents, parents[i])
    rot = [[sum(pr[a][k] * r[k][b] for k in range(3)) for b in range(3)] for a in range(3)]
    pos = [pt[a] + sum(pr[a][k] * t[k] for k in range(3)) for a in range(3)]
    return rot, pos


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models", "rod.glb")
    doc, blob = read_glb(path)
    faults = []
    names = {n.get("name"): i for i, n in enumerate(doc["nodes"])}
    parents = {c: i for i, n in enumerate(doc["nodes"]) for c in n.get("children", [])}
    skins = doc.get("skins", [])
    if len(skins) != 1:
        faults.append("expected one skin, found %d" % len(skins))
    joints = [doc["nodes"][j]["name"] for j in skins[0]["joints"]] if skins else []
    print("bones (%d): %s" % (len(joints), ", ".join(joints)))
    if len(joints) > MAX_BONES:
        faults.append("%d bones, over the limit of %d" % (len(joints), MAX_BONES))
    for b in BONES:
        if b not in joints:
            faults.append("missing bone " + b)

    tris = 0
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            tris += doc["accessors"][prim["indices"]]["count"] // 3
            attrs = sorted(prim["attributes"])
            print("mesh %s: %s" % (mesh.get("name"), ", ".join(attrs)))
    print("triangles: %d" % tris)

    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if "COLOR_0" not in prim["attributes"]:
                faults.append("mesh %s has no vertex colours" % mesh.get("name"))
                continue
            for name, mean, count, want in band_colours(doc, blob, prim):
                off = math.dist(mean, want)
                print("colour %-8s %4d vertices  mean #%02X%02X%02X  want #%02X%02X%02X  off %.3f" % (
                    name, count, *(round(v * 255) for v in mean), *(round(v * 255) for v in want), off))
                if count == 0 or off > BAND_TOLERANCE:
                    faults.append("%s band is not %s-coloured: vertex colours do not match the vertices"
                                  % (name, name))

    if "Eye" not in names:
        faults.append("missing node Eye")
    else:
        eye = names["Eye"]
        parent = doc["nodes"][parents[eye]].get("name") if eye in parents else None
        rot, pos = world(doc, parents, eye)
        fwd = [rot[a][2] for a in range(3)]
        print("Eye: parent %s, at (%.3f, %.3f, %.3f), forward (%.2f, %.2f, %.2f)" % (parent, *pos, *fwd))
        if parent != "Head":
            faults.append("Eye is not a child of Head")
        if fwd[2] < 0.99:
            faults.append("Eye does not face +Z")
        if not 1.6 < pos[1] < 2.0:
            faults.append("Eye is not at eye height")

    # Height and facing from the bind pose of the skinned mesh.
    lo = hi = None
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            acc = doc["accessors"][prim["attributes"]["POSITION"]]
            lo = acc["min"] if lo is None else [min(a, b) for a, b in zip(lo, acc["min"])]
            hi = acc["max"] if hi is None else [max(a, b) for a, b in zip(hi, acc["max"])]
    if lo:
        print("bounds: x %.2f..%.2f  y %.2f..%.2f  z %.2f..%.2f" % (lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]))
        if abs(lo[1]) > 0.02:
            faults.append("the model does not stand on y = 0")

    found = {}
    for anim in doc.get("animations", []):
        length = 0.0
        for s in anim["samplers"]:
            length = max(length, doc["accessors"][s["input"]]["max"][0])
        found[anim.get("name")] = (length, len(anim["channels"]))
        if anim.get("name") in LOOPING:
            # A loop must end on the pose it starts with, or it jumps once a cycle.
            worst = 0.0
            for ch in anim["channels"]:
                out = accessor(doc, blob, anim["samplers"][ch["sampler"]]["output"])
                first, last = out[0], out[-1]
                if ch["target"]["path"] == "rotation" and sum(a * b for a, b in zip(first, last)) < 0:
                    last = [-v for v in last]
                worst = max(worst, max(abs(a - b) for a, b in zip(first, last)))
            if worst > 1e-3:
                faults.append("looping clip %s ends %.4f away from its first pose" % (anim["name"], worst))
    print("clips (%d):" % len(found))
    for name in sorted(found):
        print("  %-18s %6.3f s  %3d channels" % (name, *found[name]))
    for c in CLIPS:
        if c not in found:
            faults.append("missing clip " + c)
        elif found[c][0] <= 0:
            faults.append("clip %s has no length" % c)
    for name in found:
        if name not in CLIPS:
            faults.append("clip %s is not one the animator plays" % name)

    for f in faults:
        print("FAULT: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
