#!/usr/bin/env python3
"""The scene script's walls close their rectangle: above the openings, every
point of the ring they stand on, outer corners included, lies inside a solid,
and no two of them overlap."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import make_greybox_scenes as greybox  # noqa: E402


def solids(objects):
    """(centre, size) of every box collider whose object's scale is its size."""
    for o in objects:
        types = [c["type"] for c in o.get("components", [])]
        if "BoxCollider" in types and "ModelRenderer" not in types:
            yield o["position"], o["scale"]
        yield from solids(o.get("children", []))


def inside(point, box):
    (cx, cy, cz), (sx, sy, sz) = box
    x, y, z = point
    eps = 1e-6
    return abs(x - cx) <= sx / 2 + eps and abs(y - cy) <= sy / 2 + eps and abs(z - cz) <= sz / 2 + eps


def overlap(a, b):
    """The volume two boxes share."""
    v = 1.0
    for (ca, sa), (cb, sb) in zip(zip(*a), zip(*b)):
        v *= max(0.0, min(ca + sa / 2, cb + sb / 2) - max(ca - sa / 2, cb - sb / 2))
    return v


def ring(center, width, depth, thickness, y, step=0.05):
    """Points on the wall ring's outer and inner outlines and its centre line."""
    cx, _, cz = center
    for offset in (thickness / 2, 0.0, -thickness / 2):
        hw, hd = width / 2 + offset, depth / 2 + offset
        n = int(2 * (hw + hd) / step) + 1
        for i in range(n + 1):
            t = -hw + 2 * hw * i / n
            yield (cx + t, y, cz + hd)
            yield (cx + t, y, cz - hd)
            s = -hd + 2 * hd * i / n
            yield (cx + hw, y, cz + s)
            yield (cx - hw, y, cz + s)


class WallsCloseTheirRing(unittest.TestCase):
    CASES = [
        ("greybox room", dict(center=(0, 0, 0), width=8, depth=6)),
        ("kit pieces with a door and a window", dict(center=(-1, 0, -13.5), width=6, depth=6, height=2.8,
                                                     model="wall_brick",
                                                     gaps={"N": (-1.4, 0.9, 2.1, 0.0), "E": (1.0, 1.0, 2.0, 0.9)})),
        ("thick walls", dict(center=(2, 0, 3), width=7.6, depth=7.6, thickness=0.4, model="wall_plaster")),
    ]

    def test_no_point_of_the_ring_is_left_open(self):
        for label, args in self.CASES:
            with self.subTest(label):
                boxes = list(solids(greybox.walls("W", **args)))
                height = args.get("height", 3.0)
                thickness = args.get("thickness", 0.2)
                top = height - 0.05  # above every opening
                open_points = [p for p in ring(args["center"], args["width"], args["depth"], thickness, top)
                               if not any(inside(p, b) for b in boxes)]
                self.assertEqual(open_points[:3], [], f"{label}: {len(open_points)} points outside every wall")
                # Walls that overlap lay their faces one on the other at the corners, and those flicker.
                shared = [(i, j) for i in range(len(boxes)) for j in range(i) if overlap(boxes[i], boxes[j]) > 1e-9]
                self.assertEqual(shared, [], f"{label}: walls overlap")


if __name__ == "__main__":
    unittest.main()
