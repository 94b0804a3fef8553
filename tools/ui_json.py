"""Building blocks of the interface files the tools write (the start-up and
menu scenes, the HUD template): objects with a rect transform, component
entries, file-local ids, and writing a document the way the scene files are
kept (two-space JSON, UTF-8, a final newline)."""

import json
import os


class Ids:
    """Hands out the file-local ids objects and components refer to each other by."""

    def __init__(self):
        self.next = 1

    def __call__(self):
        i = self.next
        self.next += 1
        return i


def comp(type_name, fields=None, cid=None):
    c = {"type": type_name}
    if cid is not None:
        c["id"] = cid
    if fields:
        c["fields"] = fields
    return c


def obj(name, rect, components=(), children=(), active=True, oid=None):
    o = {"name": name}
    if oid is not None:
        o["id"] = oid
    if not active:
        o["active"] = False
    o["components"] = [rect] + list(components)
    if children:
        o["children"] = list(children)
    return o


def write_json(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(path))
