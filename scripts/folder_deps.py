#!/usr/bin/env python3
"""Checks that the folders of game/ depend one way.

A folder depends on another when one of its files includes a header of the
other. core/ (types, the game manager, the event hub) and util/ are the
base: every folder may use them, and they use no feature folder. Between
feature folders a dependency must not lie on a circle (the other folder
depends back on it, directly or through others). Today's exceptions are
listed in game/folder-circles.txt, the knots still to untangle; a new one
fails the check, and so does a listed one that has gone, so the list only
shrinks. The files at the top of game/ are the game's wiring and tables.

    folder_deps.py [GAME_DIR]           check (exit 1 on a fault)
    folder_deps.py --list [GAME_DIR]    print today's faulty dependencies
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"', re.M)


def folder_graph(game_dir):
    edges = {}
    for root, _, files in os.walk(game_dir):
        rel = os.path.relpath(root, game_dir)
        if rel == ".":
            continue
        source = rel.split(os.sep)[0]
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                parts = included.split("/")
                if len(parts) < 2 or parts[0] == source:
                    continue
                edges.setdefault((source, parts[0]), []).append(
                    os.path.relpath(path, game_dir) + " includes " + included)
    return edges


BASE = {"core", "util"}


def faulty(edges):
    """Base folders using a feature folder, and feature dependencies on a circle."""
    found = {e for e in edges if e[0] in BASE and e[1] not in BASE}
    succ = {}
    for a, b in edges:
        if a not in BASE and b not in BASE:
            succ.setdefault(a, set()).add(b)

    def reaches(start, goal):
        seen, todo = set(), [start]
        while todo:
            n = todo.pop()
            if n == goal:
                return True
            if n in seen:
                continue
            seen.add(n)
            todo.extend(succ.get(n, ()))
        return False

    return found | {e for e in edges if e[0] in succ and e[1] not in BASE and reaches(e[1], e[0])}


def read_allowed(path):
    allowed = set()
    if not os.path.exists(path):
        return allowed
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                a, b = (s.strip() for s in line.split("->"))
                allowed.add((a, b))
    return allowed


def main(argv):
    listing = "--list" in argv
    args = [a for a in argv if a != "--list"]
    game_dir = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "game")
    edges = folder_graph(game_dir)
    found = faulty(edges)
    if listing:
        for a, b in sorted(found):
            print(f"{a} -> {b}")
        return 0
    allowed = read_allowed(os.path.join(game_dir, "folder-circles.txt"))
    faults = 0
    for a, b in sorted(found - allowed):
        faults += 1
        why = "a base folder using a feature" if a in BASE else "closes a circle of includes"
        print(f"game/{a} -> game/{b}: {why}:")
        for why in edges[(a, b)][:5]:
            print(f"  {why}")
    for a, b in sorted(allowed - found):
        faults += 1
        print(f"{a} -> {b} is no longer a fault: remove it from game/folder-circles.txt")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
