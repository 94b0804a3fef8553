#!/usr/bin/env python3
"""Checks exported models without Blender: lists each GLB's nodes, triangles,
materials and textures, and fails on a node that docs/art-direction.md
names and the file lacks, a texture over 256x256, a model over its triangle
budget, or a file that does not parse.

    tools/models/check_glb.py assets/models            all models, one line each
    tools/models/check_glb.py -v assets/models/van.glb  nodes and materials too
"""

import fnmatch
import json
import os
import re
import struct
import sys

MAX_TEXTURE = 256

# Triangle budgets by file name (first match wins); see docs/art-direction.md.
BUDGETS = [
    ("rod", 8000),
    ("house_*", 4000),
    ("van", 5000),
    ("item_kart", 3000),
    ("item_*", 1500),
    ("tree_*", 1500),
    ("wall_plaster*", 200),
    ("wall_brick*", 200),
    ("wall_wood*", 200),
    ("*", 2000),
]

ART_DIRECTION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "art-direction.md")


def required_nodes(path=ART_DIRECTION):
    """The nodes code finds by name, read from the model tables of the art
    direction (the column headed "Nodes"), so the document and the check
    cannot drift apart. `Nail.1` ... `Nail.4` stands for the whole run."""
    required = {}
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError:
        return required
    column = None
    for line in lines:
        if not line.startswith("|"):
            column = None
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if column is None:
            column = cells.index("Nodes") if "Nodes" in cells else -1
            continue
        if column < 0 or column >= len(cells) or set(cells[0]) <= set("-: "):
            continue
        files = re.findall(r"`([a-z0-9_]+)\.glb`", cells[0])
        nodes = re.findall(r"`([A-Za-z][A-Za-z0-9_.]*)`", cells[column])
        ranged = re.findall(r"`([A-Za-z]+)\.(\d+)` \.\.\. `\1\.(\d+)`", cells[column])
        for stem, lo, hi in ranged:
            nodes += ["%s.%d" % (stem, i) for i in range(int(lo), int(hi) + 1)]
        nodes = list(dict.fromkeys(nodes))
        for name in files:
            required.setdefault(name, [])
            required[name] += [n for n in nodes if n not in required[name]]
    return required


class GlbError(Exception):
    pass


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 20:
        raise GlbError("too short")
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2:
        raise GlbError("not a glTF 2 binary")
    if length != len(data):
        raise GlbError("length %d, file %d" % (length, len(data)))
    off, doc, binary = 12, None, b""
    while off + 8 <= len(data):
        clen, ctype = struct.unpack_from("<I4s", data, off)
        chunk = data[off + 8:off + 8 + clen]
        if ctype == b"JSON":
            doc = json.loads(chunk.decode("utf-8"))
        elif ctype == b"BIN\x00":
            binary = chunk
        off += 8 + clen
    if doc is None:
        raise GlbError("no JSON chunk")
    return doc, binary


def image_size(doc, binary, image):
    if "bufferView" not in image:
        raise GlbError("image %r is not packed in the file" % image.get("name", image.get("uri")))
    view = doc["bufferViews"][image["bufferView"]]
    raw = binary[view.get("byteOffset", 0):view.get("byteOffset", 0) + view["byteLength"]]
    if raw[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", raw[16:24])
    if raw[:2] == b"\xff\xd8":
        i = 2
        while i < len(raw):
            marker, seglen = raw[i + 1], struct.unpack(">H", raw[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", raw[i + 5:i + 9])
                return w, h
            i += 2 + seglen
    raise GlbError("image of unknown format")


def triangles(doc):
    total = 0
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            if prim.get("mode", 4) != 4:
                continue
            acc = prim.get("indices", prim["attributes"]["POSITION"])
            total += doc["accessors"][acc]["count"] // 3
    return total


def budget(name):
    for pattern, limit in BUDGETS:
        if fnmatch.fnmatch(name, pattern):
            return limit
    return None


def check(path, required, verbose=False):
    """Returns (summary line, list of faults)."""
    name = os.path.basename(path)[:-4]
    faults = []
    try:
        doc, binary = read_glb(path)
    except (GlbError, ValueError, struct.error) as e:
        return name, ["does not parse: %s" % e]
    nodes = [n.get("name", "") for n in doc.get("nodes", [])]
    tris = triangles(doc)
    limit = budget(name)
    if limit and tris > limit:
        faults.append("%d triangles, budget %d" % (tris, limit))
    for need in required.get(name, []):
        if need not in nodes:
            faults.append("missing node %s" % need)
    sizes = []
    for img in doc.get("images", []):
        try:
            w, h = image_size(doc, binary, img)
        except (GlbError, struct.error, IndexError) as e:
            faults.append(str(e))
            continue
        sizes.append("%dx%d" % (w, h))
        if w > MAX_TEXTURE or h > MAX_TEXTURE:
            faults.append("texture %s is %dx%d, over %d" % (img.get("name", "?"), w, h, MAX_TEXTURE))
    mats = doc.get("materials", [])
    line = "%-28s %6d tris  %2d nodes  %2d materials  textures %s" % (
        name, tris, len(nodes), len(mats), " ".join(sizes) or "-")
    if verbose:
        line += "\n    nodes: " + ", ".join(nodes)
        for m in mats:
            pbr = m.get("pbrMetallicRoughness", {})
            line += "\n    material %s: %s%s%s%s" % (
                m.get("name"), "texture " if "baseColorTexture" in pbr else "",
                "factor %s " % [round(c, 3) for c in pbr["baseColorFactor"]] if "baseColorFactor" in pbr else "",
                "alpha %s " % m["alphaMode"] if "alphaMode" in m else "",
                "double-sided" if m.get("doubleSided") else "")
    return line, faults


def main(argv):
    verbose = "-v" in argv
    paths = []
    for a in (x for x in argv if x != "-v"):
        if os.path.isdir(a):
            paths += sorted(os.path.join(a, f) for f in os.listdir(a) if f.endswith(".glb"))
        else:
            paths.append(a)
    failed = 0
    required = required_nodes()
    for p in paths:
        line, faults = check(p, required, verbose)
        print(line)
        for f in faults:
            print("  FAULT %s: %s" % (os.path.basename(p), f))
        failed += bool(faults)
    print("%d models, %d with faults" % (len(paths), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
