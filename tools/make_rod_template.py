#!/usr/bin/env python3
"""Writes Rod's object template, assets/templates/Rod.json: his model and his
animator, one state per clip of rod.glb, with the footstep events of the
walking clips and the attack's two events at the times the model was made
with (docs/art-direction.md, "Rod"); his standing capsule moved by his
path-following mind (RodBehaviour), the capture camera poses and the freeze
effect. His eye is the model's "Eye" node, found when he wakes.

Locomotion states play at the speed Rod moves: each one's speed is 1 over the
pace its cycle was made for, times the animator parameter "moveSpeed" (m/s),
so at any pace his planted boot stays planted.

Run from the repository root:  python3 tools/make_rod_template.py
"""

import json
import os

MODEL = "models/rod.glb"
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "templates", "Rod.json")

# clip: (loops, the pace in m/s its cycle was made for or None, foot contacts in s)
CLIPS = {
    "idle_normal": (True, None, []),
    "idle_crouch": (True, None, []),
    "walk_slow": (True, 0.7, [0.0, 0.65]),
    "walk_fast": (True, 1.5, [0.0, 0.433]),
    "run": (True, 2.8, [0.0, 0.35]),
    "walk_crouch": (True, 0.8, [0.0, 0.65]),
    "attack": (False, None, []),
    "attack_crouch": (False, None, []),
    "open_single_door": (False, None, []),
    "open_doubledoor": (False, None, []),
    "idle_look": (True, None, []),
    "scare": (False, None, []),
    "start_sleep": (False, None, []),
    "sleep": (True, None, []),
    "end_sleep": (False, None, []),
    "start_hit": (False, None, []),
    "hit": (True, None, []),
    "end_hit": (False, None, []),
    "stairs_up": (True, 0.94, [0.0, 0.4]),
    "stairs_down": (True, 0.94, [0.0, 0.4]),
}
ATTACK_EVENTS = [(0.9, "StartFreezeParticles"), (2.0, "FinishedFreezingPlayer")]


def state(name):
    loops, pace, steps = CLIPS[name]
    clip = {"name": name, "model": MODEL}
    if loops:
        clip["loop"] = True
    events = [{"time": t, "function": "PlayStepSound"} for t in steps]
    if name.startswith("attack"):
        events += [{"time": t, "function": f} for t, f in ATTACK_EVENTS]
    if events:
        clip["events"] = events
    s = {"name": name, "clip": clip}
    if pace:
        s["speed"] = round(1.0 / pace, 4)
        s["speedParameter"] = "moveSpeed"
    return s


# Ids of the template's own objects, for the references between them.
ROOT_ID, CATCH_ID, CATCH_CROUCH_ID, FREEZE_ID = 1, 2, 3, 4
# The capture views, in Rod's frame: his hands close round the edges of the view.
CATCH_POSE = (0.0, 1.5, 1.05)
CATCH_POSE_CROUCH = (0.0, 0.95, 1.05)
SIGHT_LAYERS = ["Default", "Player", "Interactable"]
DOOR_LAYERS = ["Default", "Interactable"]


def capture_pose(name, oid, position):
    # Facing back at him (his eye is 1.82 m up, 0.125 m ahead).
    return {"name": name, "id": oid, "position": list(position), "rotation": [0.0, 180.0, 0.0]}


def freeze_effect():
    # Between his hands, short of the capture view.
    return {"name": "FreezeParticles", "id": FREEZE_ID, "active": False, "position": [0.0, 1.45, 0.55],
            "components": [{"type": "ParticleEmitter", "fields": {
                "playOnAwake": False, "looping": False, "duration": 1.0, "rate": 120.0, "coneAngle": 180.0,
                "radius": 0.3, "speedMin": 0.2, "speedMax": 0.8, "startSize": 0.03, "endSize": 0.005,
                "startColor": "#cfe8ff", "endColor": "#cfe8ff00"}}]}


def template():
    animator = {"controller": {
        "defaultState": "idle_normal",
        "states": [state(n) for n in CLIPS],
        "parameters": [{"name": "moveSpeed", "type": "Float", "defaultFloat": 0.7}],
    }}
    return {"kind": "template", "version": 1, "root": {
        "name": "Rod",
        "id": ROOT_ID,
        "tag": "Rod",
        "components": [
            {"type": "ModelRenderer", "fields": {"model": MODEL}},
            {"type": "Animator", "fields": animator},
            {"type": "CharacterController", "fields": {
                "height": 1.55, "radius": 0.3, "center": [0.0, 0.75, 0.0], "stepOffset": 0.3}},
            {"type": "RodBehaviour", "fields": {
                "maxSpeed": 0.7, "slowdownDistance": 0.4, "rotationSpeed": 240.0,
                "cameraPositionCatchPlayer": CATCH_ID,
                "cameraPositionCatchPlayerCrouch": CATCH_CROUCH_ID,
                "freezeParticles": FREEZE_ID,
                "layersToCheckifSeePlayer": SIGHT_LAYERS,
                "layersToCheckDoors": DOOR_LAYERS}},
        ],
        "children": [
            capture_pose("CatchCamera", CATCH_ID, CATCH_POSE),
            capture_pose("CatchCameraCrouch", CATCH_CROUCH_ID, CATCH_POSE_CROUCH),
            freeze_effect(),
        ],
    }}


def main():
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(template(), f, indent=2)
        f.write("\n")
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
