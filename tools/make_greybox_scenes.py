#!/usr/bin/env python3
"""Writes the first greybox layout of the gameplay scenes (build indices 3 to 8).

Every solid piece is a box: an object whose scale is its size, with a
navigation geometry box of unit size, so Rod's navigation mesh sees it; the
renderer and physics give the same objects a cube mesh and a box collider.
Each location gets its gameplay controller, a van, start points, an arrival
and a departure cut-scene (timelines of the van driving in and out, watched
by a cut-scene camera) and a navigation surface. The game-over scene gets
its cut-scene and its controller.

Run from the repository root:  python3 tools/make_greybox_scenes.py
The output is meant to be edited by hand afterwards; rerunning overwrites it.
"""

import json
import math
import os

import make_menu_scenes as ui

SCENES_DIR = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")


class Scene:
    def __init__(self):
        self.next_id = 1

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i


def obj(name, position=None, children=None, components=None, tag=None, active=True, scale=None, rotation=None,
        oid=None, layer=None):
    o = {"name": name}
    if oid is not None:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [float(v) for v in position]
    if rotation is not None:
        o["rotation"] = [float(v) for v in rotation]
    if scale is not None:
        o["scale"] = [float(v) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


# Greybox colours by surface: what the footsteps hear is what the eye sees.
SURFACE_COLOURS = {"HardSurface": "#8d8a96", "Grass": "#5f7d4b", "StonesFloor": "#8e7c66", None: "#cbc3b6"}


def solid(name, center, size, tag=None, oid=None, drawn=False):
    """A solid box: the object's scale is its size. Its collider is what the
    player stands on and bumps into; its tag is the surface of the footsteps.
    Undrawn, it is the invisible body under a model of the kit."""
    components = [{"type": "NavGeometrySource", "fields": {"boxes": [{}]}}, {"type": "BoxCollider"}]
    if drawn:
        colour = SURFACE_COLOURS.get(tag, SURFACE_COLOURS[None])
        components += [{"type": "MeshFilter", "fields": {"primitive": "Box"}},
                       {"type": "MeshRenderer", "fields": {"material": {"color": colour}}}]
    return obj(name, center, tag=tag, scale=size, oid=oid, components=components)


def box(name, center, size, tag=None, oid=None):
    """A greybox solid: its unit cube mesh is drawn in the surface's colour."""
    return solid(name, center, size, tag=tag, oid=oid, drawn=True)


# The dark of a room seen through a window from outside.
INSIDE_DARK = "#2A2622"


def occluder(name, center, size, inset):
    """A drawn box `inset` inside a solid that kit pieces cover: the renderer
    hides what lies wholly behind drawn boxes, and a model is no such box.
    No collider: the solid is what one bumps into."""
    return obj(name + "_Occluder", center, scale=[max(0.01, v - 2 * inset) for v in size], components=[
        {"type": "MeshFilter", "fields": {"primitive": "Box"}},
        {"type": "MeshRenderer", "fields": {"material": {"color": INSIDE_DARK}}}])


def furniture(name, model, position, yaw=0, collider=None, scale=None):
    """A piece of the model kit: the model drawn at the floor contact, and a
    box collider (centre and size in the piece's own space) that the player
    bumps into and the navigation mesh is baked round."""
    components = [{"type": "ModelRenderer", "fields": {"model": "models/" + model + ".glb"}}]
    if collider:
        centre, size = collider
        components.append({"type": "BoxCollider", "fields": {"center": [float(v) for v in centre],
                                                             "size": [float(v) for v in size]}})
    return obj(name, position, rotation=(0, yaw, 0) if yaw else None, scale=scale, components=components)


def lighting(sun_rotation=(40, -50, 0), intensity=1.2, sky=("#2b3360", "#c98b73", "#3a3046")):
    """A low evening sun and the sky and ambient light of a location."""
    top, horizon, bottom = sky
    return [
        obj("Sun", rotation=sun_rotation, components=[{"type": "Light", "fields": {
            "type": "Directional", "color": "#ffd2a8", "intensity": float(intensity), "shadows": True,
            "shadowStrength": 0.7}}]),
        obj("Sky", components=[{"type": "SceneRenderSettings", "fields": {
            "ambientMode": "Gradient", "ambientSkyColor": "#7c83a8", "ambientEquatorColor": "#8d7a78",
            "ambientGroundColor": "#3d3a36", "skyTopColor": top, "skyHorizonColor": horizon,
            "skyBottomColor": bottom}}]),
    ]


def cut_camera(name, position, rotation, oid):
    """A camera a cut-scene's shot switches to; the look rig is off while it plays."""
    return obj(name, position, rotation=rotation, oid=oid,
               components=[{"type": "Camera", "fields": {"nearClipPlane": 0.05, "farClipPlane": 300}}])


def marker(name, position, label, rotation=None, oid=None):
    return obj(name, position, rotation=rotation, oid=oid,
               components=[{"type": "Marker", "fields": {"label": label}}])


# The player's start point is where the middle of the player's capsule goes:
# this high above the floor it stands clear of it.
PLAYER_STANDING_CENTRE = 0.65
PLAYER_START_ID = 900


def hiding_place(name, trigger_center, trigger_size, cam_position, cam_yaw, exit_position, first_id):
    """A hiding place: the trigger the player stands in to be offered the hide
    button, the view from inside, and the point outside where he steps out."""
    cam_id, exit_id = first_id, first_id + 1
    return obj(name, trigger_center, layer="Ignore Raycast", components=[
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [float(v) for v in trigger_size]}},
        {"type": "HiddingPlaceBehaviour", "fields": {"camPosition": cam_id, "enemiePositionToDiscover": exit_id}},
    ], children=[
        marker("CamPosition", [c - t for c, t in zip(cam_position, trigger_center)], "the view while hidden",
               rotation=(0, cam_yaw, 0), oid=cam_id),
        marker("ExitPoint", [e - t for e, t in zip(exit_position, trigger_center)],
               "where the player steps out, and where Rod looks for him", oid=exit_id),
    ])


def player_start_marker(position, floor_y):
    x, _, z = position
    return marker("PlayerStart", (x, floor_y + PLAYER_STANDING_CENTRE, z), "where the player starts",
                  oid=PLAYER_START_ID)


def walls(prefix, center, width, depth, height=3.0, thickness=0.2, tag=None, gaps=None, model=None):
    """Four walls around a rectangle; gaps: {side: (offset, gap width, gap top, gap bottom)} leaves an
    opening. With a kit wall model each box is an invisible solid drawn by the model's plain pieces.
    The walls stand on the rectangle's edges; the north and south ones run over the corners and
    the east and west ones stop at them, so the corners are whole and no two faces lie one on
    the other."""
    cx, cy, cz = center
    out = []
    sides = {
        "N": ((cx, cz + depth / 2), width + thickness, True),
        "S": ((cx, cz - depth / 2), width + thickness, True),
        "E": ((cx + width / 2, cz), depth - thickness, False),
        "W": ((cx - width / 2, cz), depth - thickness, False),
    }
    gaps = gaps or {}
    for side, ((x, z), length, along_x) in sides.items():
        def piece(suffix, a, b, y0, y1):
            mid = round((a + b) / 2, 6)
            size_len = round(b - a, 6)
            if size_len <= 0.01 or y1 - y0 <= 0.01:
                return None
            pos = (x + mid, cy + (y0 + y1) / 2, z) if along_x else (x, cy + (y0 + y1) / 2, z + mid)
            size = (size_len, y1 - y0, thickness) if along_x else (thickness, y1 - y0, size_len)
            name = f"{prefix}_{side}{suffix}"
            if model is None:
                return [box(name, pos, size, tag=tag)]
            return [solid(name, pos, size, tag=tag), occluder(name, pos, size, 0.02)] + wall_pieces(
                name, [model], pos, size_len, y1 - y0, thickness, 0 if along_x else 90)

        half = length / 2
        if side not in gaps:
            out += piece("", -half, half, 0, height) or []
            continue
        offset, gap, top, bottom = gaps[side]
        a, b = offset - gap / 2, offset + gap / 2
        for p in (piece("_A", -half, a, 0, height), piece("_B", b, half, 0, height),
                  piece("_Top", a, b, top, height), piece("_Sill", a, b, 0, bottom)):
            out += p or []
    return out


# The kit's wall module: 2 m wide, 2.7 m high, 0.15 m thick, origin at its bottom centre.
WALL_PIECE = (2.0, 2.7, 0.15)


# Its plain walls also come three modules long (NAME_long).
LONG_WALL = 3 * WALL_PIECE[0]
LONG_WALL_MODELS = ("wall_brick", "wall_plaster", "wall_wood")


def fits(width, piece):
    """Whether a piece stretched to `width` keeps its texture's look."""
    return 0.85 <= width / piece <= 1.15


def rotate_yaw(v, yaw):
    a = math.radians(yaw)
    x, y, z = v
    return (x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a))


def wall_pieces(name, models, centre, length, height, thickness, yaw):
    """A wall box (centre, its length along the yawed X axis) drawn by kit wall
    pieces laid side by side, each stretched a little so they fill it.
    `models` names them along the axis; a shorter list repeats its last.
    Window pieces get the kit's window, door pieces a closed door."""
    n = max(1, round(length / WALL_PIECE[0]), len(models))
    module = WALL_PIECE[0]
    long_n = round(length / LONG_WALL)
    if len(models) == 1 and models[0] in LONG_WALL_MODELS and long_n and fits(length / long_n, LONG_WALL):
        # A plain run in the kit's long pieces: a third of the draws.
        models, n, module = [models[0] + "_long"], long_n, LONG_WALL
    width = length / n
    sx, sy, sz = width / module, height / WALL_PIECE[1], thickness / WALL_PIECE[2]
    bottom = centre[1] - height / 2
    out = []
    for i in range(n):
        model = models[min(i, len(models) - 1)]
        dx, _, dz = rotate_yaw((-length / 2 + width * (i + 0.5), 0, 0), yaw)
        x, z = centre[0] + dx, centre[2] + dz
        piece = f"{name}_Model{i + 1}" if n > 1 else name + "_Model"
        out.append(furniture(piece, model, (x, bottom, z), yaw=yaw, scale=(sx, sy, sz)))
        if model.endswith("_window"):
            out.append(furniture(piece + "_Window", "window", (x, bottom + 0.9 * sy, z), yaw=yaw, scale=(sx, sy, 1)))
        elif model.endswith("_door"):
            hx, _, hz = rotate_yaw((0.45 * sx, 0, 0), yaw)
            out.append(furniture(piece + "_Door", "door_hinged", (x + hx, bottom, z + hz), yaw=yaw,
                                 scale=(sx, sy, 1)))
    return out


def clad(name, centre, size, faces, default="wall_plaster"):
    """A solid block's four sides faced with kit wall pieces flush with its
    faces (the pieces' thickness inside the block); faces: {side: [models
    along it]} for the sides that are not plain."""
    x, y, z = centre
    sx, _, sz = size
    t = WALL_PIECE[2] / 2
    # Behind the pieces (and their windows), a dark block.
    out = [occluder(name, centre, size, 2 * t + 0.02)]
    sides = {"N": ((x, z + sz / 2 - t), sx, 0), "S": ((x, z - sz / 2 + t), sx, 180),
             "E": ((x + sx / 2 - t, z), sz, 90), "W": ((x - sx / 2 + t, z), sz, -90)}
    for side, ((px, pz), length, yaw) in sides.items():
        out += wall_pieces(f"{name}_{side}", faces.get(side, [default]), (px, y, pz), length, size[1],
                           WALL_PIECE[2], yaw)
    return out


def curve(*keys):
    return {"keys": [[float(t), float(v)] for t, v in keys]}


# The van's seat, rear doors and their double-door behaviours.
VAN_IDS = {"seat": 930, "doorL": 931, "doorR": 932, "doubleL": 933, "doubleR": 934}


def van(scene, position, yaw, oid):
    """The kit's van standing in the location (5 m long, its rear towards
    -z): a hollow load space 2.3 m high whose floor is 0.6 m up, with a step
    under the rear doors, the seat where a player arriving by van finds himself, the
    rear double door and the map inside. Invisible solids give it its walls."""
    ids = VAN_IDS

    def wing(node, oid_, cid, sign):
        double = container("DoubleDoor", "CLOSED", ("door_open", "door_close"), cid=cid, door1=ids["doorL"],
                           door2=ids["doorR"], rotationOpenedDoor1=(0, 110, 0), rotationOpenedDoor2=(0, -110, 0),
                           openTime=0.7, closeTime=0.7)
        return moving_part(node, double, ((0.485 * sign, 1.15, 0.01), (0.97, 2.24, 0.06)), oid=oid_)

    load_z, load_len = -0.675, 3.65
    return obj("Van", position, rotation=(0, yaw, 0), oid=oid, components=[
        {"type": "ModelRenderer", "fields": {"model": "models/van.glb"}},
        {"type": "VanSceneBehaviour", "fields": {"playerStartPosition": ids["seat"], "door": ids["doubleL"]}},
    ], children=[
        obj("van", children=[wing("RearDoor.L", ids["doorL"], ids["doubleL"], 1),
                             wing("RearDoor.R", ids["doorR"], ids["doubleR"], -1)]),
        solid("VanCab", (0, 1.15, 1.825), (1.96, 2.3, 1.35)),
        solid("VanLoadFloor", (0, 0.3, load_z), (1.96, 0.6, load_len), tag="HardSurface"),
        solid("VanSide_L", (-0.93, 1.75, load_z), (0.1, 2.3, load_len)),
        solid("VanSide_R", (0.93, 1.75, load_z), (0.1, 2.3, load_len)),
        solid("VanRoof", (0, 2.85, load_z), (1.96, 0.1, load_len)),
        solid("VanWheelArch_L", (-0.77, 0.7, -1.7), (0.3, 0.2, 0.9)),
        solid("VanWheelArch_R", (0.77, 0.7, -1.7), (0.3, 0.2, 0.9)),
        solid("VanStep", (0, 0.15, -2.65), (1.6, 0.3, 0.3), tag="HardSurface"),
        # The step and the load floor are low enough to walk onto: cut out of
        # Rod's mesh, as the van is in none of his zones. From 0.25 m up, so
        # the ground round the van keeps its mesh. Lifted while the van drives,
        # so its way is not re-made tile by tile; it cuts where the van parks.
        obj("VanLoadSpaceCut", components=[{"type": "NavMeshCut", "fields": {
            "center": vec((0, 0.8, -0.825)), "size": vec((1.96, 1.1, 3.95)),
            "carveOnlyStationary": True}}]),
        # the load space's roof lamp: shut in, the sun does not reach
        lamp_light("VanLamp", (0, 2.6, -0.6), "#F0D8A8", 0.9, 4),
        marker("VanSeat", (0, 0.6 + PLAYER_STANDING_CENTRE, 0.5), "the seat: a player arriving by van starts here",
               rotation=(0, 180, 0), oid=ids["seat"]),
        marker("VanMap", (0, 1.4, 1.1), "the van's map: reading it chooses the next destination"),
        marker("VanExit", (0, 0.05, -3.4), "where the player stands after getting out of the van"),
    ])


def travel_cutscenes(scene, van_id, van_pos, yaw, camera_pos, camera_rot, arrive_ids, leave_ids,
                     arrival_extra=None):
    """The van drives in (arrival) and out (departure), seen from a fixed camera."""
    import math
    fwd = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
    vx, _, vz = van_pos

    def along(d):
        return (vx + fwd[0] * d, vz + fwd[1] * d)

    far_in, far_out = along(-25), along(30)
    arrive_timeline = {
        "animationTracks": [{"target": van_id, "clips": [{"clip": {"name": "VanArrives", "curves": [
            {"path": "", "property": "PositionX", "curve": curve((0, far_in[0]), (4.0, vx))},
            {"path": "", "property": "PositionZ", "curve": curve((0, far_in[1]), (4.0, vz))},
        ]}}]}],
        "cameraTracks": [{"shots": [{"start": 0, "end": 5.0, "camera": arrive_ids["camera"]}]}],
        "audioTracks": [{"cues": [{"time": 0.2, "group": "kart_engine", "at": van_id}]}],
    }
    if arrival_extra:
        arrival_extra(arrive_timeline, arrive_ids)
    leave_timeline = {
        "animationTracks": [{"target": van_id, "clips": [{"clip": {"name": "VanLeaves", "curves": [
            {"path": "", "property": "PositionX", "curve": curve((0.5, vx), (5.0, far_out[0]))},
            {"path": "", "property": "PositionZ", "curve": curve((0.5, vz), (5.0, far_out[1]))},
        ]}}]}],
        "cameraTracks": [{"shots": [{"start": 0, "end": 5.0, "camera": leave_ids["camera"]}]}],
        "audioTracks": [{"cues": [{"time": 0.3, "group": "kart_engine", "at": van_id}]}],
    }
    arrive_children = [cut_camera("ArrivalCamera", camera_pos, camera_rot, arrive_ids["camera"])]
    if arrival_extra:
        arrive_children += arrive_ids.get("extraChildren", [])
    arrival = obj("ArrivalCutScene", active=False, oid=arrive_ids["object"], children=arrive_children,
                  components=[{"type": "TimelinePlayer", "id": arrive_ids["player"],
                               "fields": {"timeline": arrive_timeline}}])
    departure = obj("DepartureCutScene", active=False, oid=leave_ids["object"],
                    children=[cut_camera("DepartureCamera", camera_pos, camera_rot, leave_ids["camera"])],
                    components=[{"type": "TimelinePlayer", "id": leave_ids["player"],
                                 "fields": {"timeline": leave_timeline}}])
    return arrival, departure


def ui_ids(scene):
    """Object and component ids for the interface, drawn from the scene's own counter."""
    return scene.new_id


def pause_window(scene):
    """The pause window of a location; the HUD's pause button opens it."""
    new_id = ui_ids(scene)
    window, lives_text = new_id(), new_id()
    panel = ui.obj("Panel", ui.place([0.5, 0.5], [0.5, 0.5], [0, 0], [900, 640]), [
        ui.image(ui.PANEL, "panel_rounded.png", sliced=True, raycast=True),
    ], [
        ui.obj("Outline", ui.stretch(), [ui.image("#f2b45a59", "panel_outline.png", sliced=True)]),
        ui.label("Title", ui.place([0.5, 0], [0.5, 0], [0, 56], [800, 96]), "pause_title", 64, ui.CREAM,
                 bold=True),
        ui.obj("Lives", ui.place([0.5, 0], [0.5, 0], [0, 190], [440, 110]), [
            ui.image("#251e4dd9", "panel_rounded.png", sliced=True),
        ], [
            ui.obj("Heart", ui.place([0, 0.5], [0.5, 0.5], [64, 0], [64, 64]), [ui.image(ui.ROSE, "icon_heart.png")]),
            ui.label("Caption", ui.place([0, 0.5], [0, 0.5], [112, 0], [220, 80]), "lives_left", 32, ui.CREAM,
                     "MiddleLeft"),
            ui.obj("LifeAmount", ui.place([1, 0.5], [1, 0.5], [-32, 0], [80, 96]),
                   [ui.text(60, ui.AMBER, "MiddleRight", "3", bold=True, cid=lives_text)]),
        ]),
        ui.button("ContinueButton", ui.place([0.5, 1], [0.5, 1], [0, -184], [560, 120]), "pause_continue",
                  "pause_continue", ui.AMBER, ui.INK, font=48, icon="icon_play.png"),
        ui.button("BackToMenuButton", ui.place([0.5, 1], [0.5, 1], [0, -48], [560, 120]), "pause_backtomenu",
                  "pause_backtomenu", ui.SECONDARY, ui.CREAM, font=42, icon="icon_arrow_left.png"),
    ])
    shade = ui.obj("PauseWindow", ui.stretch(), [ui.image("#0b0a1ab3", raycast=True)], [panel], active=False,
                   oid=window)
    return ui.obj("PauseInterface", ui.stretch(), [
        ui.canvas(50),
        ui.comp("GameplayPauseController", {"window": window, "lifeAmountText": lives_text}),
    ], [shade])


def gameover_window(scene):
    """The window shown after the game-over cut-scene; its one button goes back to the menu."""
    window = scene.new_id()
    panel = ui.obj("Panel", ui.place([0.5, 1], [0.5, 1], [0, -80], [900, 360]), [
        ui.image(ui.PANEL, "panel_rounded.png", sliced=True, raycast=True),
    ], [
        ui.obj("Outline", ui.stretch(), [ui.image("#c25a6780", "panel_outline.png", sliced=True)]),
        ui.label("Title", ui.place([0.5, 0], [0.5, 0], [0, 48], [800, 110]), "gameover_title", 76, ui.CREAM,
                 bold=True, shadow="#000000b3"),
        ui.button("BackToMenuButton", ui.place([0.5, 1], [0.5, 1], [0, -48], [560, 120]), "gameover_backtomenu",
                  "pause_backtomenu", ui.AMBER, ui.INK, font=46, icon="icon_arrow_left.png"),
    ])
    return ui.obj("GameOverWindowController", ui.stretch(), [
        ui.canvas(50),
        ui.comp("GameOverWindowController", {"window": window}),
    ], [ui.obj("GameOverWindow", ui.stretch(), [], [panel], active=False, oid=window)])


def location(scene_name, game_scene, floor, content, van_pos, van_yaw, camera_pos, camera_rot, player_start,
             rod_start, controller_type="GamePlayController", arrival_extra=None, extra_ids=None, rod_yaw=0,
             player_zone=None, rod_zones=None):
    """player_start: (x, floor height, z), or None when the content holds its own player_start_marker.
    rod_start: one start point of Rod's, or a list of them. rod_zones: (zone objects, Rod's start zone id)
    from rod_zones(); without them the whole floor is one zone with a few waypoints.
    player_zone: the id of the zone the player starts in."""
    s = Scene()
    van_id = s.new_id()
    arrive = {"object": s.new_id(), "player": s.new_id(), "camera": s.new_id()}
    leave = {"object": s.new_id(), "player": s.new_id(), "camera": s.new_id()}
    if extra_ids:
        extra_ids(s, arrive)
    arrival, departure = travel_cutscenes(s, van_id, van_pos, van_yaw, camera_pos, camera_rot, arrive, leave,
                                          arrival_extra)
    controller = obj("GameplayController", components=[{"type": controller_type, "fields": {
        "scene": game_scene,
        "enterAnimation": arrive["player"],
        "leaveAnimation": leave["player"],
        "van_gameplay": van_id,
    }}])
    starts = rod_start if isinstance(rod_start, list) else [rod_start]
    start_ids = [ROD_START_ID + i for i in range(len(starts))]
    if rod_zones is None:
        rod_zones = whole_floor_zone(floor, starts[0])
    zones, rod_zone = rod_zones
    player_placement = {"startPosition": PLAYER_START_ID}
    if player_zone is not None:
        player_placement["startZone"] = player_zone
    root = obj(scene_name, children=[
        controller,
        obj("Navigation", components=[{"type": "NavMeshSurface"}]),
        obj("PlayerPlacement", components=[{"type": "PlayerSceneController", "fields": player_placement}]),
        obj("ItemHolders", components=[{"type": "ItemHolderSceneController"}]),
        obj("RodPlacement", components=[{"type": "RodSceneController", "fields": {
            "startPositions": start_ids, "startZone": rod_zone}}]),
        floor,
    ] + ([player_start_marker(player_start, player_start[1])] if player_start else []) + [
        marker(f"RodStart_{i + 1}", p, "where Rod starts", rotation=(0, rod_yaw, 0) if rod_yaw else None, oid=oid)
        for i, (p, oid) in enumerate(zip(starts, start_ids))
    ] + zones + [
        van(s, van_pos, van_yaw, van_id),
        arrival,
        departure,
        pause_window(s),
    ] + lighting() + content)
    return {"kind": "scene", "version": 1, "objects": [root]}

# --- World objects from the kit -------------------------------------------------------------

# What the interaction ray and Rod's eyes pass through: trigger volumes.
NO_RAYS = "Ignore Raycast"
# A moving part's body: it keeps its collider out of the navigation mesh
# (the part's cut stands for it there) and lets physics see it move.
KINEMATIC = {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}


def vec(v):
    return [float(x) for x in v]


def box_collider(centre, size, trigger=False, cid=None):
    c = {"type": "BoxCollider", "fields": {"center": vec(centre), "size": vec(size)}}
    if trigger:
        c["fields"]["isTrigger"] = True
    if cid is not None:
        c["id"] = cid
    return c


def container(kind, start, sounds, cid=None, **fields):
    """A door, drawer or other container: its kind, starting state, open and
    close sound groups and eases, and whatever the kind adds."""
    open_sound, close_sound = sounds
    f = {"startingState": start, "useDefaultCurve": True, "openDefaultCurve": "OutQuad",
         "closeDefaultCurve": "InOutSine", "openSoundClip": open_sound}
    if close_sound:
        f["closeSoundClip"] = close_sound
    for k, v in fields.items():
        f[k] = vec(v) if isinstance(v, tuple) else v
    c = {"type": kind, "fields": f}
    if cid is not None:
        c["id"] = cid
    return c


def moving_part(node, component, collider, cut=None, tag=None, oid=None):
    """A kit model's node that moves: its container, the collider the
    interaction ray hits, a kinematic body and the navigation cut that
    stands for it (turning with it)."""
    components = [component, box_collider(*collider), KINEMATIC]
    if cut:
        components.append({"type": "NavMeshCut", "fields": {"center": vec(cut[0]), "size": vec(cut[1])}})
    return obj(node, components=components, tag=tag, oid=oid)


def kit_model(name, model, position, yaw=0, parts=(), collider=None, extra=None, oid=None):
    """A kit model whose nodes carry components: `parts` are objects named
    after nodes under the model's root node, which the model adopts (with
    their rest poses) instead of making new ones."""
    components = [{"type": "ModelRenderer", "fields": {"model": "models/" + model + ".glb"}}]
    if collider:
        components.append(box_collider(*collider))
    return obj(name, position, rotation=(0, yaw, 0) if yaw else None, components=components, oid=oid,
               children=[obj(model, children=list(parts))] + list(extra or []))


# The kit's files are right-handed and load mirrored in x: a hinged wing
# (door_hinged, door_oneway) spans x 0..-0.86 from its hinge, and the hole
# from the model's origin towards -x. A wing's cut is its footprint: in the
# doorway when shut, beside it when open.
WING_COLLIDER = ((-0.43, 1.05, 0), (0.86, 2.06, 0.08))
WING_CUT = ((-0.43, 1.0, 0), (0.86, 2.0, 0.16))


def hinged_door(name, position, yaw, start, opened_yaw, model="door_hinged", kind="Door", cid=None, **fields):
    """A door of the kit in a 0.9 m hole: `position` is the hole's edge on
    the model's +x side, the wing turns to `opened_yaw` (local; negative
    swings it behind the model's front)."""
    door = container(kind, start, ("door_open", "door_close"), cid=cid, rotationOpened=(0, opened_yaw, 0),
                     **fields)
    return kit_model(name, model, position, yaw, parts=[
        moving_part("Wing", door, WING_COLLIDER, WING_CUT, tag="Door")])


def drawers(nodes, closed_z, travel, collider):
    """The sliding drawers of a piece of furniture (nodes and their closed z)."""
    return [moving_part(node, container("Drawer", "CLOSED", ("drawer_open", "drawer_close"), axisType="FORWARD",
                                        closedPosition=float(z), openedPosition=float(z + travel)), collider)
            for node, z in zip(nodes, closed_z)]


def wardrobe(name, position, yaw, first_id, collider=True):
    """The kit's wardrobe: its louvred doors open outwards together (a
    double door; mirrored like every kit model, Door.L is hinged at +x) and
    its CamPoint node is the view of whoever hides inside (first_id:
    CamPoint; +1, +2: the doors)."""
    left, right = first_id + 1, first_id + 2

    def leaf(node, oid, sign):
        double = container("DoubleDoor", "CLOSED", ("door_open", "door_close"), door1=left, door2=right,
                           rotationOpenedDoor1=(0, 95, 0), rotationOpenedDoor2=(0, -95, 0), openTime=0.6,
                           closeTime=0.6)
        return moving_part(node, double, ((0.27 * sign, 1.09, 0.03), (0.55, 1.91, 0.09)), oid=oid)

    return kit_model(name, "wardrobe", position, yaw, parts=[
        obj("CamPoint", oid=first_id), leaf("Door.L", left, -1), leaf("Door.R", right, 1),
    ], collider=((0, 1.05, -0.035), (1.22, 2.1, 0.67)) if collider else None)


def trigger(name, centre, size, components, collider_id=None):
    """A trigger volume the rays pass through."""
    return obj(name, centre, layer=NO_RAYS,
               components=[box_collider((0, 0, 0), size, trigger=True, cid=collider_id)] + components)


def start_room_furniture():
    """The start room's furniture with parts that move (room coordinates):
    the door to the landing, locked, which is why the window is the way
    out; the nightstand's and the desk's drawers; the wardrobe's doors."""
    return [
        hinged_door("LandingDoor", (3.8, 0, -2.55), -90, "CLOSED_WITH_KEY", 95, containerKey="LLAVES_REPUESTO",
                    tryOpenSoundClip="door_locked", lockedMessageKey="message_door_locked"),
        # The nightstand by the bed's head faces the room.
        # Colliders: the body's stops short of the drawer's front, which is
        # what the interaction ray finds.
        kit_model("Nightstand", "nightstand", (-3.35, 0, 0.95), 90, collider=((0, 0.29, -0.065), (0.48, 0.58, 0.33)),
                  parts=drawers(["Drawer"], [0.198], 0.22, ((0, 0, -0.02), (0.4, 0.44, 0.16)))),
        marker("NightstandFront", (-2.85, PLAYER_STANDING_CENTRE, 0.95), "before the nightstand's drawer",
               rotation=(0, -90, 0)),
        kit_model("Desk", "desk", (2.6, 0, -1.6), collider=((0, 0.38, -0.12), (1.3, 0.76, 0.74)),
                  parts=drawers(["Drawer"], [0.265], 0.3, ((0, 0, -0.03), (0.46, 0.13, 0.12)))),
        wardrobe("Wardrobe", (3.33, 0, 2.6), -90, first_id=1010),
    ]


# The garage across the street: 6 x 6 m, walls 2.8 m, a flat roof at 3 m.
GARAGE_CENTRE = (-1.0, 0.0, -13.5)
SIDE_DOOR_SHIFT = 0.075


def barrio_doors():
    """The garage: a hinged side door from the street, a one-way back door
    to the yard (pushed open from inside only), a chest of drawers."""
    cx, _, cz = GARAGE_CENTRE
    # The side door's hole sits on the navigation mesh's cell grid: 0.9 m
    # between walls that each cover a partly filled cell leaves Rod's
    # capsule no cell to pass through, and his way in went round the back.
    side = -1.5 + SIDE_DOOR_SHIFT
    one_way, doorway = 1020, 1021
    back_door = container("OneDirectionDoor", "CLOSED", ("door_open", "door_close"), cid=one_way,
                          rotationOpened=(0, -90, 0), openDirection=-1.0, automaticCloseTrigger=doorway)
    return walls("Garage", GARAGE_CENTRE, 6, 6, height=2.8, tag="HardSurface", model="wall_brick", gaps={
        "N": (side, 0.9, 2.1, 0.0),
        "E": (1.0, 0.9, 2.1, 0.0),
    }) + [
        box("GarageFloor", (cx, 0.01, cz), (5.8, 0.02, 5.8), tag="HardSurface"),
        solid("GarageRoof", (cx, 2.9, cz), (6.2, 0.2, 6.2), tag="HardSurface"),
        occluder("GarageRoof", (cx, 2.9, cz), (6.2, 0.2, 6.2), 0.02),
    ] + tiles("GarageRoof", "roof_flat", (cx, 3.0, cz), (6.2, 6.2)) + [
        hinged_door("GarageSideDoor", (cx + side + 0.45, 0, cz + 3), 0, "CLOSED", -95),
        kit_model("GarageBackDoor", "door_oneway", (cx + 3, 0, cz + 1.45), -90, parts=[
            moving_part("Wing", back_door, WING_COLLIDER, WING_CUT, tag="Door")]),
        trigger("GarageBackDoorway", (cx + 3, 1.0, cz + 1.0), (1.4, 2.0, 0.9), [
            {"type": "DoorwayTrigger", "fields": {"door": one_way}}], collider_id=doorway),
        kit_model("GarageDrawers", "chest_of_drawers", (cx - 1.4, 0, cz - 2.6),
                  collider=((0, 0.475, -0.02), (0.92, 0.95, 0.45)),
                  parts=drawers(["Drawer.1", "Drawer.2", "Drawer.3"], [0.238] * 3, 0.35,
                                ((0, 0, -0.03), (0.84, 0.26, 0.18)))),
        marker("GarageDrawersFront", (cx - 1.4, PLAYER_STANDING_CENTRE, cz - 1.7), "before the chest of drawers",
               rotation=(0, 180, 0)),
        marker("GarageInside", (cx + side, PLAYER_STANDING_CENTRE, cz + 2.0), "just inside the side door"),
        marker("GarageFront", (cx + side, PLAYER_STANDING_CENTRE, cz + 3.9), "in the street before the side door",
               rotation=(0, 180, 0)),
    ]


def barrio_hiding_places():
    """A wardrobe in the garage against its west wall, facing in."""
    cx, _, cz = GARAGE_CENTRE
    x, z = cx - 2.54, cz + 1.5
    return [
        wardrobe("GarageWardrobe", (x, 0, z), 90, first_id=1030),
        trigger("GarageWardrobeHidingPlace", (x + 0.8, 1.0, z), (0.9, 2.0, 1.2), [
            {"type": "HiddingPlaceBehaviour", "fields": {"camPosition": 1030, "enemiePositionToDiscover": 1033}}]),
        marker("GarageWardrobeExit", (x + 0.9, PLAYER_STANDING_CENTRE, z),
               "where the player steps out of the garage's wardrobe, and where Rod looks for him",
               rotation=(0, 90, 0), oid=1033),
    ]


def barrio_traversal():
    """The ladder in the yard behind the garage, leaning on the neighbour's
    wall where it reaches nowhere, to drag to the garage wall; the jump from
    the garage roof to the tool shed; the edges of the location."""
    cx, _, cz = GARAGE_CENTRE
    roof = 3.0
    climb, place = 1040, 1041
    edges = [
        trigger("LocationEdge_" + side, centre, size, [{"type": "TriggerOutsideScene"}])
        for side, centre, size in (("N", (0, 1.5, 28.8), (59.6, 3, 1.6)), ("S", (0, 1.5, -28.8), (59.6, 3, 1.6)),
                                   ("E", (28.8, 1.5, 0), (1.6, 3, 56)), ("W", (-28.8, 1.5, 0), (1.6, 3, 56)))
    ]
    return [
        obj("YardLadder", (4.86, 0, cz - 0.5), rotation=(0, 90, 0), components=[
            {"type": "ModelRenderer", "fields": {"model": "models/ladder.glb"}},
            box_collider((0, 1.5, 0), (0.51, 3.0, 0.1)),
            {"type": "MoveStairsAction", "fields": {"finalPosition": place, "ladder": climb, "itemName": "LADDER"}},
        ]),
        marker("YardLadderPlace", (cx + 3.17, 0, cz - 0.5), "where the ladder reaches the garage roof", oid=place),
        # Active once the ladder stands there: the climbing volume and Rod's way up.
        # It reaches over the roof's edge, so the climb carries the player
        # over the top before he walks again.
        obj("YardLadderClimb", (cx + 3.25, 1.95, cz - 0.5), oid=climb, active=False, components=[
            box_collider((0, 0, 0), (1.3, 3.9, 1.4), trigger=True),
            {"type": "LadderTriggerBehaviour"},
            {"type": "NavMeshLink", "fields": {"start": [0.55, -1.95, 0.0], "end": [-0.75, roof - 1.95, 0.0],
                                               "kind": "Ladder", "bidirectional": True}},
        ], layer=NO_RAYS),
        solid("ToolShed", (cx - 5.2, 1.4, cz + 0.5), (1.4, 2.8, 3.0), tag="HardSurface"),
    ] + clad("ToolShed", (cx - 5.2, 1.4, cz + 0.5), (1.4, 2.8, 3.0), {"N": ["wall_wood_window"]}, "wall_wood") + tiles(
        "ToolShedRoof", "roof_flat", (cx - 5.2, 2.81, cz + 0.5), (1.6, 3.2)) + [
        # The gap itself is what the player aims at: a volume over it.
        obj("RoofGap", (cx - 3.8, roof + 0.1, cz + 0.5), components=[
            box_collider((0, 0, 0), (1.4, 1.6, 2.0), trigger=True),
            {"type": "JumpAction", "fields": {"interactableItemName": "WALL", "p1": 1042, "p2": 1043,
                                              "jumpHeight": 1.0, "jumpDuration": 0.9}},
        ]),
        marker("RoofGap_Garage", (cx - 2.6, roof + PLAYER_STANDING_CENTRE, cz + 0.5), "take-off on the garage roof",
               oid=1042),
        marker("RoofGap_Shed", (cx - 5.0, 2.8 + PLAYER_STANDING_CENTRE, cz + 0.5), "landing on the tool shed",
               oid=1043),
        marker("YardLadderFoot", (cx + 3.6, PLAYER_STANDING_CENTRE, cz - 0.5), "at the foot of the ladder, facing it",
               rotation=(0, -90, 0)),
        marker("YardBehindGarage", (cx + 5.0, PLAYER_STANDING_CENTRE, cz - 0.9), "the yard, by the ladder",
               rotation=(0, 90, 0)),
    ] + edges


# Rod's start points and waypoint zones take ids of their own, clear of the scene's counter.
ROD_START_ID = 950
ZONE_FIRST_ID = 960


def waypoint(name, position, zone_center, state="IDLE"):
    """A point of Rod's patrol, a child of its zone; `state` is what he does on arrival."""
    local = [p - c for p, c in zip(position, zone_center)]
    return obj(name, local, components=[{"type": "WaypointBehaviour", "fields": {"state": state}}])


def zone(name, oid, center, size, kind="WayPointsZoneBehaviour", connected=(), waypoints=()):
    """A waypoint zone: a trigger volume with its waypoints (name, position, state) and neighbours (ids)."""
    return obj(name, center, oid=oid, children=[waypoint(n, p, center, st) for n, p, st in waypoints], components=[
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [float(v) for v in size]}},
        {"type": kind, "fields": {"connectedZones": list(connected)}},
    ])


def whole_floor_zone(floor, rod_start):
    """One zone over a location's whole floor, with a waypoint at each corner's half way and at Rod's start."""
    cx, _, cz = floor["position"]
    sx, _, sz = floor["scale"]
    points = [("Waypoint_Start", (rod_start[0], 0.0, rod_start[2]), "IDLE")] + [
        (f"Waypoint_{i + 1}", (cx + dx * sx / 4, 0.0, cz + dz * sz / 4), st)
        for i, (dx, dz, st) in enumerate([(-1, -1, "LOOKING_AROUND"), (1, 1, "IDLE"), (1, -1, "LOOKING_AROUND")])]
    return [zone("Zone_All", ZONE_FIRST_ID, (cx, 1.5, cz), (sx, 3, sz), waypoints=points)], ZONE_FIRST_ID


def area_zones(areas, start_area):
    """A location's waypoint zones from its areas: name -> (x0, z0, x1, z1, neighbours, waypoints[, kind]),
    waypoints as (name, x, z, arrival state). Ids follow the areas' order; returns the zones and the id of
    start_area's zone (where Rod starts)."""
    ids = {name: ZONE_FIRST_ID + i for i, name in enumerate(areas)}
    zones = []
    for name, (x0, z0, x1, z1, neighbours, points, *kind) in areas.items():
        centre = ((x0 + x1) / 2, 1.5, (z0 + z1) / 2)
        zones.append(zone(f"Zone_{name}", ids[name], centre, (x1 - x0, 3, z1 - z0),
                          kind=kind[0] if kind else "WayPointsZoneBehaviour",
                          connected=[ids[n] for n in neighbours],
                          waypoints=[(f"Waypoint_{w}", (x, 0.0, z), st) for w, x, z, st in points]))
    return zones, ids[start_area]


# The neighbourhood's zones, by id.
BARRIO_ZONES = {"StartRoom": 960, "PlayerGarden": 961, "StreetWest": 962, "StreetEast": 963,
                "NorthGardens": 964, "SouthGardens": 965, "Garage": 966}


def barrio_zones():
    """The start room (never entered nor looked into), the player's front garden (entering it
    starts Rod), the street in two halves, the gardens on either side and the garage, whose side
    door he opens on his way in."""
    z = BARRIO_ZONES
    zones = [
        zone("Zone_StartRoom", z["StartRoom"], (-10, 4.5, 12), (7.6, 3, 7.6), kind="WayPointsStartRoomZone"),
        zone("Zone_PlayerGarden", z["PlayerGarden"], (-10, 1.5, 8.5), (9, 3, 3), kind="WayPointsZoneEnableRod",
             connected=[z["StreetWest"]],
             waypoints=[("Waypoint_Garden_Idle", (-12.5, 0.0, 8.3), "IDLE"),
                        ("Waypoint_Garden_Look", (-9.2, 0.0, 7.8), "LOOKING_AROUND")]),
        zone("Zone_StreetWest", z["StreetWest"], (-15, 1.5, 0), (30, 3, 14),
             connected=[z["PlayerGarden"], z["StreetEast"], z["SouthGardens"]],
             waypoints=[("Waypoint_West_Idle", (-20, 0.0, 0), "IDLE"),
                        ("Waypoint_West_Look", (-8, 0.0, -2), "LOOKING_AROUND"),
                        ("Waypoint_West_Sleep", (-24, 0.0, -5.6), "SLEEP")]),
        zone("Zone_StreetEast", z["StreetEast"], (15, 1.5, 0), (30, 3, 14),
             connected=[z["StreetWest"], z["NorthGardens"], z["SouthGardens"]],
             waypoints=[("Waypoint_East_Idle", (10, 0.0, 1), "IDLE"),
                        ("Waypoint_East_Look", (22, 0.0, -3), "LOOKING_AROUND")]),
        zone("Zone_NorthGardens", z["NorthGardens"], (12.5, 1.5, 8.5), (35, 3, 3),
             connected=[z["StreetEast"], z["StreetWest"]],
             waypoints=[("Waypoint_North_Look", (4, 0.0, 8.5), "LOOKING_AROUND"),
                        ("Waypoint_North_Idle", (18, 0.0, 8.5), "IDLE"),
                        ("Waypoint_North_Sleep", (26, 0.0, 8.6), "SLEEP")]),
        zone("Zone_SouthGardens", z["SouthGardens"], (0, 1.5, -8.5), (60, 3, 3),
             connected=[z["StreetWest"], z["StreetEast"], z["Garage"]],
             waypoints=[("Waypoint_South_Idle", (-12, 0.0, -8.5), "IDLE"),
                        ("Waypoint_South_Look", (12, 0.0, -8.5), "LOOKING_AROUND")]),
        zone("Zone_Garage", z["Garage"], (GARAGE_CENTRE[0], 1.5, GARAGE_CENTRE[2]), (5.8, 3, 5.8),
             connected=[z["SouthGardens"]],
             waypoints=[("Waypoint_Garage_Look", (GARAGE_CENTRE[0] - 1.0, 0.0, GARAGE_CENTRE[2] + 1.0),
                         "LOOKING_AROUND"),
                        ("Waypoint_Garage_Idle", (GARAGE_CENTRE[0] + 1.0, 0.0, GARAGE_CENTRE[2] - 1.0), "IDLE")]),
    ]
    return zones, z["StreetEast"]


# The neighbourhood's edge: a square of this half-width.
BARRIO_HALF = 30.0


def barrio_boundary():
    """The invisible walls round the neighbourhood, drawn as a garden wall
    of brick, with hedges where the street runs out, trees beyond and a
    lawn under them, so the edge reads as the end of the streets."""
    h = BARRIO_HALF
    out = [solid("Boundary_" + side, centre, size) for side, centre, size in (
        ("N", (0, 2, h), (2 * h, 4, 0.2)), ("S", (0, 2, -h), (2 * h, 4, 0.2)),
        ("E", (h, 2, 0), (0.2, 4, 2 * h)), ("W", (-h, 2, 0), (0.2, 4, 2 * h)))]
    # A garden wall of 1.9 m: a head above it still sees the trees beyond.
    wall = dict(models=["wall_brick"], height=1.9, thickness=0.2)
    for side, z in (("N", h), ("S", -h)):
        out += wall_pieces("BoundaryWall_" + side, centre=(0, 0.95, z), length=2 * h, yaw=0, **wall)
        out.append(occluder("BoundaryWall_" + side, (0, 0.95, z), (2 * h, 1.9, 0.2), 0.02))
    street = 7.0
    for side, x in (("E", h), ("W", -h)):
        for end, sign in (("N", 1), ("S", -1)):
            centre = (x, 0.95, sign * (street + h) / 2)
            out += wall_pieces(f"BoundaryWall_{side}{end}", centre=centre, length=h - street, yaw=90, **wall)
            out.append(occluder(f"BoundaryWall_{side}{end}", centre, (0.2, 1.9, h - street), 0.02))
        out += [furniture(f"BoundaryHedge_{side}_{i + 1}", "hedge", (x - math.copysign(0.35, x), 0, z), yaw=90)
                for i, z in enumerate(range(-6, 7, 2))]
    beyond = h + 3
    spots = [(x, sign * beyond) for sign in (1, -1) for x in range(-32, 33, 8)]
    spots += [(sign * beyond, z) for sign in (1, -1) for z in range(-24, 25, 8)]
    for i, (x, z) in enumerate(spots):
        jitter = ((i * 37) % 5 - 2) * 0.6
        x, z = (x + jitter, z) if abs(z) == beyond else (x, z + jitter)
        out.append(furniture(f"BoundaryTree_{i + 1}", "tree_a" if i % 4 == 0 else "tree_b", (x, 0, z),
                             yaw=(i * 71) % 360))
    # Lawn beyond the edge, 20 m deep: a ring round the floor, not a sheet
    # under it that would be shaded and then hidden wherever one looks.
    far = h + 20
    for side, centre, size in (("N", (0, far - 10), (2 * far, 20)), ("S", (0, 10 - far), (2 * far, 20)),
                               ("E", (far - 10, 0), (20, 2 * h)), ("W", (10 - far, 0), (20, 2 * h))):
        out.append(furniture("Outskirts_" + side, "grass_patch", (centre[0], -0.04, centre[1]),
                             scale=(size[0] / 4, 1, size[1] / 4)))
    return out


def barrio_rod_starts():
    return [(18, 0.05, 8), (22, 0.05, -2), (10, 0.05, -3)]


def tiles(prefix, model, centre, size):
    """The kit's 2 m tiles (floor, ceiling, flat roof: origins at their
    tops) laid over a rectangle (size along X and Z) at centre's height,
    stretched a little so a whole number of them covers it."""
    x, y, z = centre
    piece = 2.0
    wide = [round(a / WIDE_TILE) for a in size]
    if model in WIDE_TILE_MODELS and all(n and fits(a / n, WIDE_TILE) for a, n in zip(size, wide)):
        # A quarter of the pieces and draws where 4 m tiles fit.
        model, piece = model + "_wide", WIDE_TILE
    nx, nz = max(1, round(size[0] / piece)), max(1, round(size[1] / piece))
    wx, wz = size[0] / nx, size[1] / nz
    return [furniture(f"{prefix}_{i}_{j}", model, (x - size[0] / 2 + wx * (i + 0.5), y,
                                                   z - size[1] / 2 + wz * (j + 0.5)),
                      scale=(wx / piece, 1, wz / piece))
            for i in range(nx) for j in range(nz)]


# The tiles that also come 4 x 4 m (NAME_wide).
WIDE_TILE = 4.0
WIDE_TILE_MODELS = ("floor_wood", "ceiling", "roof_flat")


def dressed(name, model, center, size, yaw=0, model_scale=None, tag=None):
    """A solid of the layout drawn by a kit model standing on the box's
    floor: the invisible box keeps the collision and the navigation the
    greybox had."""
    x, y, z = center
    return [solid(name, center, size, tag=tag),
            furniture(name + "_Model", model, (x, y - size[1] / 2, z), yaw=yaw, scale=model_scale)]


# The street's kit pieces: 20 m of road, 10 m across, stretched to the
# street's 10 m of asphalt and its 2.8 m pavements (the model's kerb is
# 0.11 m, the pavement's top 0.16 m).
ROAD_PIECE = 20.0
ROAD_SCALE = (1.0, 0.16 / 0.11, 14.0 / 10.0)


def lamp_light(name, position, colour, intensity, light_range):
    return obj(name, position, components=[{"type": "Light", "fields": {
        "type": "Point", "color": colour, "intensity": float(intensity), "range": float(light_range)}}])


def street_lamp(name, x, z, yaw):
    """A lamp at the back of a pavement, its arm (0.9 m) over the road, and
    the sodium pool it throws; the pole's collider only."""
    reach = 0.9 if yaw == 0 else -0.9
    return [furniture(name, "street_lamp", (x, 0.16, z), yaw=yaw, collider=((0, 2.5, 0), (0.25, 5.0, 0.25))),
            lamp_light(name + "_Light", (x, 4.8, z + reach), "#FFC06A", 1.6, 9)]


def barrio_street():
    """The road, its pavements, lamps and parked cars. The solids are the
    greybox's; the models dress them."""
    road = [furniture(f"Road_{i}", "road_long", (-30 + ROAD_PIECE * (i + 0.5), 0, 0), scale=ROAD_SCALE)
            for i in range(int(60 / ROAD_PIECE))]
    lamps = [part for i, x in enumerate((-20, 0, 20)) for part in street_lamp(f"StreetLamp_N{i + 1}", x, 6.85, 180)]
    lamps += [part for i, x in enumerate((-10, 10, 24)) for part in street_lamp(f"StreetLamp_S{i + 1}", x, -6.85, 0)]
    return [
        solid("Street", (0, 0.01, 0), (60, 0.02, 10), tag="HardSurface"),
        solid("Pavement_N", (0, 0.08, 5.6), (60, 0.16, 2.8), tag="HardSurface"),
        solid("Pavement_S", (0, 0.08, -5.6), (60, 0.16, 2.8), tag="HardSurface"),
    ] + road + lamps + dressed("Car_Parked", "car", (14, 0.75, 3), (1.9, 1.5, 4.3)) + dressed(
        "Car_Parked_West", "car", (-20, 0.75, 3.9), (4.3, 1.5, 1.9), yaw=90) + dressed(
        "Bin_1", "wheelie_bin", (-3, 0.5, 7.2), (0.7, 1.0, 0.7), yaw=180) + dressed(
        "Bin_2", "wheelie_bin", (8, 0.5, -7.2), (0.7, 1.0, 0.7))


def house_front(name, model, center, size, facing_north, model_size):
    """A house block of the layout drawn by a kit house whose front is the
    block's street side, stretched to the block (model_size: the model's
    width and depth)."""
    x, y, z = center
    width, height, depth = size
    front = z - depth / 2 if not facing_north else z + depth / 2
    scale = (width / model_size[0], 1.0, depth / model_size[1])
    return [solid(name, center, size, tag="HardSurface"),
            furniture(name + "_Model", model, (x, 0, front), yaw=0 if facing_north else 180, scale=scale)]


def hedge_row(name, x0, x1, z, gap=None):
    """2 m hedge pieces from x0 to x1 hugging a house front, leaving `gap`
    (x, width) clear before its door."""
    out = []
    n = int(round((x1 - x0) / 2))
    for i in range(n):
        x = x0 + 2 * i + 1
        if gap and abs(x - gap[0]) < gap[1] / 2 + 1:
            continue
        out.append(furniture(f"{name}_{i + 1}", "hedge", (x, 0, z), collider=((0, 0.65, 0), (2.0, 1.3, 0.7))))
    return out


def barrio_gardens():
    """The houses along the street, the hedges before them, the player's
    garden fences, the trees between the houses."""
    houses = (house_front("House_B", "house_a", (4, 3, 14), (9, 6, 8), False, (8, 7)) +
              house_front("House_C", "house_c", (18, 3, 14), (9, 6, 8), False, (9, 7)) +
              house_front("House_D", "house_c", (-12, 3, -14), (10, 6, 8), True, (9, 7)) +
              house_front("House_E", "house_a", (10, 3, -14), (10, 6, 8), True, (8, 7)))
    hedges = (hedge_row("Hedge_B", 0, 8, 9.64, gap=(4, 2)) + hedge_row("Hedge_C", 14, 22, 9.64, gap=(18, 2)) +
              hedge_row("Hedge_D", -16, -8, -9.64, gap=(-12, 2)) + hedge_row("Hedge_E", 6, 14, -9.64, gap=(10, 2)))
    fences = []
    for side, x in (("W", -14.5), ("E", -5.5)):
        fences.append(solid(f"Fence_PlayerGarden_{side}", (x, 0.6, 8), (0.1, 1.2, 4)))
        fences += [furniture(f"Fence_PlayerGarden_{side}_{i + 1}", "fence_wood", (x, 0, z), yaw=90)
                   for i, z in enumerate((7, 9))]
    trunk = ((0, 1.0, 0), (0.5, 2.0, 0.5))
    trees = [furniture(name, model, position, yaw=yaw, collider=trunk) for name, model, position, yaw in (
        ("Tree_1", "tree_a", (-3.2, 0, 12.5), 0), ("Tree_2", "tree_b", (11, 0, 12), 40),
        ("Tree_3", "tree_a", (26, 0, 12.5), 120), ("Tree_4", "tree_b", (-22, 0, -11.5), 200),
        ("Tree_5", "tree_a", (20, 0, -11.5), 300))]
    return houses + hedges + fences + trees + [box("DogHouse", (-7.5, 0.6, 9.2), (1.2, 1.2, 1.4))]


def barrio():
    # The neighbourhood: a street between gardens, the player's house with
    # the start room upstairs, whose window is the way out.
    house = obj("PlayerHouse", (-10, 0, 12), children=[
        solid("GroundFloor", (0, 1.5, 0), (8, 3, 8), tag="HardSurface"),
    ] + clad("GroundFloor", (0, 1.5, 0), (8, 3, 8), {
        "S": ["wall_plaster_window", "wall_plaster_door", "wall_plaster", "wall_plaster_window"],
        "E": ["wall_plaster", "wall_plaster_window", "wall_plaster"],
        "W": ["wall_plaster", "wall_plaster_window", "wall_plaster"],
    }) + [
        furniture("Roof", "roof_gable", (0, 6, 0)),
        obj("StartRoom", (0, 3, 0), children=walls("StartRoomWall", (0, 0, 0), 7.6, 7.6, model="wall_plaster", gaps={
            "S": (0.0, 1.2, 2.2, 1.0),
            "E": (-3.0, 0.9, 2.1, 0.0),
        }) + start_room_furniture() + [
            furniture("Bed", "bed", (-2.4, 0, 2.2), collider=((0, 0.3, 0), (1.0, 0.6, 2.04))),
            hiding_place("WardrobeHidingPlace", (1.85, 1.0, 2.6), (0.9, 2.0, 1.8), (2.9, 1.6, 2.6), -90,
                         (1.6, PLAYER_STANDING_CENTRE, 2.6), first_id=901),
            furniture("Chair", "chair", (2.4, 0, -0.9), yaw=170),
            # The window model fills the opening in the south wall, its front to the room.
            furniture("Window", "window", (0, 1.0, -3.8), scale=(1.03, 1.09, 1)),
            marker("StartRoomWindow", (0, 1.6, -3.8), "the start room's window: opened, then the rope is tied to it"),
            marker("RopeTop", (0, 1.0, -3.5), "where the rope is tied (the top of the climb down)"),
            player_start_marker((0, 0, 1.5), 0.0),
            # A warm lamp under the ceiling: the sun no longer reaches in.
            lamp_light("StartRoomLamp", (0, 2.6, 0), "#F0B060", 1.2, 7),
        ] + tiles("StartRoomCeiling", "ceiling", (0, 3.0, 0), (7.6, 7.6)) +
            # Boards out to the walls' outer faces: the ledge beyond is the facade's plaster top.
            tiles("StartRoomFloor", "floor_wood", (0, 0, 0), (7.8, 7.8))),
        marker("RopeBottom", (0, 0.05, -4.8), "the foot of the rope, in the front garden"),
    ])
    content = [house] + barrio_street() + barrio_gardens() + [
        marker("CarCover", (14, 0.16, 5.7), "behind the parked car, crouched out of sight of the street"),
    ] + barrio_doors() + barrio_hiding_places() + barrio_traversal() + barrio_boundary()
    return location("Barrio", "BARRIO", box("Floor", (0, -0.5, 0), (60, 1, 60), tag="Grass"), content,
                    van_pos=(6, 0, -2.5), van_yaw=90, camera_pos=(0, 2.5, -4), camera_rot=(8, 60, 0),
                    player_start=None, rod_start=barrio_rod_starts(), rod_yaw=240,
                    controller_type="GameplayControllerNeighborhood", rod_zones=barrio_zones(),
                    player_zone=BARRIO_ZONES["StartRoom"])


def caseta():
    # The shed where Rod locks the player: a door to the yard and a window.
    shed = obj("Shed", (0, 0, 0), children=walls("ShedWall", (0, 0, 0), 8, 6, gaps={
        "S": (0.0, 1.0, 2.1, 0.0),   # the door
        "E": (0.5, 1.0, 2.0, 1.0),   # the window
    }) + [
        box("ShedFloor", (0, 0.05, 0), (8, 0.1, 6), tag="HardSurface"),
        box("ShedRoof", (0, 3.1, 0), (8.4, 0.2, 6.4)),
        box("Workbench", (-2.8, 0.45, 2.2), (2.0, 0.9, 0.8)),
        box("Shelves", (2.8, 1.0, 2.6), (2.0, 2.0, 0.5)),
        box("Crate", (-3.0, 0.4, -1.8), (0.8, 0.8, 0.8)),
        marker("ShedDoor", (0, 1.0, -3.0), "the shed's door, locked until the cables are joined"),
        marker("ShedWindow", (4.0, 1.5, 0.5), "the shed's window: broken with the ball, later boarded up"),
        marker("Cables", (-3.8, 1.2, 0), "the cut cables by the door mechanism"),
        marker("WakeUpPoint", (-1.5, 0.15, 1.0), "where the player wakes up after a capture"),
    ])
    content = [shed,
               box("Yard", (0, 0.01, -8), (30, 0.02, 12), tag="StonesFloor"),
               box("WoodPile", (-6, 0.5, -4), (2.0, 1.0, 1.2)),
               box("Tree_1", (8, 2.5, 6), (0.6, 5, 0.6)),
               box("Tree_2", (-9, 2.5, 5), (0.6, 5, 0.6))] + walls("Boundary", (0, 0, 0), 40, 40, height=3)

    def second_camera(s, arrive):
        arrive["second"] = s.new_id()
        arrive["extraChildren"] = [cut_camera("SecondCutSceneCamera", (-2.5, 1.6, 2.0), (20, 140, 0), arrive["second"])]

    def caught_part(timeline, arrive):
        # From 5 s on: inside the shed, where a caught player wakes up.
        timeline["cameraTracks"][0]["shots"].append({"start": 5.0, "end": 9.0, "camera": arrive["second"]})
        timeline["audioTracks"][0]["cues"].append({"time": 5.5, "group": "rod_laugh"})

    return location("Caseta", "CASETA", box("Floor", (0, -0.5, 0), (40, 1, 40), tag="Grass"), content,
                    van_pos=(4, 0, -10), van_yaw=90, camera_pos=(-4, 2.0, -14), camera_rot=(5, 30, 0),
                    player_start=(-1.5, 0.1, 1.0), rod_start=[(6, 0.05, -6), (-8, 0.05, -12), (10, 0.05, 10)],
                    arrival_extra=caught_part, extra_ids=second_camera, rod_zones=caseta_zones(),
                    player_zone=ZONE_FIRST_ID, controller_type="GameplayControllerCaseta")


def caseta_zones():
    """The shed, where the player wakes up locked in (Rod never goes in nor looks in); the stony yard
    before its door, with the wood pile; the grass behind and beside it."""
    return area_zones({
        "Shed": (-4, -3, 4, 3, [], [], "WayPointsStartRoomZone"),
        "Yard": (-20, -20, 20, -3, ["Sides"], [
            ("Yard_Idle", 6, -6, "IDLE"), ("Yard_Door", 0, -5, "LOOKING_AROUND"),
            ("Yard_WoodPile", -6, -6, "LOOKING_AROUND"), ("Yard_Far", -8, -14, "IDLE")]),
        "Sides": (-20, -3, 20, 20, ["Yard"], [
            ("Sides_Window", 6.5, 0.5, "LOOKING_AROUND"), ("Sides_Tree", 9, 9, "SLEEP"),
            ("Sides_Back", -8, 8, "IDLE"), ("Sides_West", -10, -1, "LOOKING_AROUND")]),
    }, "Yard")


def cafeteria():
    content = walls("CafeteriaWall", (0, 0, 4), 24, 18, gaps={"S": (0.0, 2.0, 2.4, 0.0)}) + [
        box("CafeteriaFloor", (0, 0.05, 4), (24, 0.1, 18), tag="HardSurface"),
        box("Counter", (-4, 0.55, 8), (8, 1.1, 1.0)),
        box("CashRegister", (-6, 1.3, 8), (0.5, 0.4, 0.4)),
        box("Table_1", (2, 0.38, 0), (1.2, 0.76, 1.2)),
        box("Table_2", (6, 0.38, 0), (1.2, 0.76, 1.2)),
        box("Table_3", (2, 0.38, 4), (1.2, 0.76, 1.2)),
        box("Table_4", (6, 0.38, 4), (1.2, 0.76, 1.2)),
        box("RoomWall_1", (-4, 1.5, 11), (0.2, 3, 4)),
        box("RoomWall_2", (2, 1.5, 11), (0.2, 3, 4)),
        box("RoomWall_3", (8, 1.5, 11), (0.2, 3, 4)),
        marker("LockedRoom_1", (-7, 0.05, 11), "locked room 1, opened by the worker's card"),
        marker("LockedRoom_2", (-1, 0.05, 11), "locked room 2, opened by the worker's card"),
        marker("LockedRoom_3", (5, 0.05, 11), "locked room 3, opened by the worker's card"),
        marker("ShiftRoster", (10, 1.5, 12.8), "the shift roster on the staff room wall"),
        box("WasteBin_1", (-10, 0.4, 2), (0.5, 0.8, 0.5)),
        box("WasteBin_2", (10, 0.4, 2), (0.5, 0.8, 0.5)),
        box("WasteBin_3", (0, 0.4, 9), (0.5, 0.8, 0.5)),
        box("Garage", (-20, 2, 4), (8, 4, 0.2)),
        marker("GarageDoor", (-12, 1.2, 6), "the garage door towards the warehouse, locked by a key"),
        box("Parking", (0, 0.01, -10), (40, 0.02, 10), tag="HardSurface"),
    ] + walls("Boundary", (0, 0, 0), 50, 40, height=3)
    return location("Cafeteria", "CAFETERIA", box("Floor", (0, -0.5, 0), (50, 1, 40), tag="HardSurface"),
                    content, van_pos=(6, 0, -10), van_yaw=-90, camera_pos=(-2, 2.2, -16), camera_rot=(5, 20, 0),
                    player_start=(6, 0.02, -13), rod_start=[(-8, 0.05, 6), (9, 0.05, 11), (-18, 0.05, 10)],
                    rod_zones=cafeteria_zones())


def cafeteria_zones():
    """The dining room behind the front door, the bays of the back rooms along its north wall, the
    parking before it and the grounds round the other three sides (the garage to the west)."""
    return area_zones({
        "Dining": (-12, -5, 12, 9, ["Parking", "BackRooms"], [
            ("Dining_Counter", -4, 6.5, "IDLE"), ("Dining_Tables", 4, 2, "LOOKING_AROUND"),
            ("Dining_Door", 0, -3, "IDLE"), ("Dining_Bins", -9, 2, "LOOKING_AROUND")]),
        "BackRooms": (-12, 9, 12, 13, ["Dining"], [
            ("Back_Room1", -7, 11, "LOOKING_AROUND"), ("Back_Room2", -1, 11, "SLEEP"),
            ("Back_Staff", 9, 11, "IDLE")]),
        "Parking": (-25, -20, 25, -5, ["Dining", "West", "East"], [
            ("Parking_Idle", -10, -9, "IDLE"), ("Parking_Look", 12, -12, "LOOKING_AROUND"),
            ("Parking_Front", 2, -7, "LOOKING_AROUND")]),
        "West": (-25, -5, -12, 20, ["Parking", "North"], [
            ("West_Garage", -18, 6, "LOOKING_AROUND"), ("West_Idle", -19, 14, "IDLE")]),
        "East": (12, -5, 25, 20, ["Parking", "North"], [
            ("East_Look", 18, 2, "LOOKING_AROUND"), ("East_Idle", 19, 14, "IDLE")]),
        "North": (-12, 13, 12, 20, ["West", "East"], [
            ("North_Look", 0, 16.5, "LOOKING_AROUND"), ("North_Sleep", 8, 17, "SLEEP")]),
    }, "Dining")


def almacen():
    content = walls("WarehouseWall", (0, 0, 5), 40, 30, height=8, gaps={"S": (8.0, 5.0, 4.5, 0.0)}) + [
        box("WarehouseFloor", (0, 0.05, 5), (40, 0.1, 30), tag="HardSurface"),
        box("Shelving_1", (-12, 2, 8), (1.2, 4, 12)),
        box("Shelving_2", (-6, 2, 8), (1.2, 4, 12)),
        box("Scaffold_1", (4, 2.5, 12), (3, 5, 1.5)),
        box("Scaffold_2", (12, 2.5, 12), (3, 5, 1.5)),
        obj("GuardOffice", (-14, 0, -6), children=walls("OfficeWall", (0, 0, 0), 6, 5, gaps={
            "E": (0.0, 1.0, 2.1, 0.0)}) + [marker("OfficeDoor", (3, 1.0, 0), "the guard's office door (locked)")]),
        marker("SpotlightWire", (0, 7.5, 4), "the wire holding the spotlight"),
        box("KartGarage", (14, 1.5, -4), (6, 3, 0.2)),
        marker("KartGarageButton", (16.5, 2.2, -3.9), "the button that opens the kart garage"),
        marker("Kart", (14, 0.05, -7), "where the kart waits"),
        marker("PetrolPump", (-16, 0.05, -14), "the petrol pump"),
        box("Yard", (0, 0.01, -15), (40, 0.02, 10), tag="StonesFloor"),
    ] + walls("Boundary", (0, 0, 0), 50, 46, height=3)
    return location("Almacen", "ALMACEN", box("Floor", (0, -0.5, 0), (50, 1, 46), tag="HardSurface"), content,
                    van_pos=(4, 0, -15), van_yaw=90, camera_pos=(-4, 2.2, -20), camera_rot=(5, 30, 0),
                    player_start=(4, 0.02, -18.5), rod_start=[(-4, 0.05, 10), (14, 0.05, 4), (-9, 0.05, -12)],
                    rod_zones=almacen_zones())


def almacen_zones():
    """The warehouse hall in two halves (the shelving aisles to the west, the scaffolds and the kart
    garage to the east), the guard's office, and the yard with the petrol pump before the big door."""
    return area_zones({
        "HallWest": (-20, -10, 0, 20, ["HallEast", "Office"], [
            ("Aisle_1", -9, 8, "LOOKING_AROUND"), ("Aisle_End", -9, 16, "IDLE"),
            ("HallWest_Idle", -4, 10, "IDLE"), ("HallWest_Look", -6, -4, "LOOKING_AROUND")]),
        "HallEast": (0, -10, 20, 20, ["HallWest", "Yard"], [
            ("Scaffolds", 8, 10, "LOOKING_AROUND"), ("KartGarage", 14, -1, "IDLE"),
            ("HallEast_Door", 8, -7, "LOOKING_AROUND"), ("HallEast_Corner", 17, 17, "SLEEP")]),
        "Office": (-17, -8.5, -11, -3.5, ["HallWest"], [
            ("Office_Desk", -15, -7, "SLEEP"), ("Office_Door", -12.5, -6, "LOOKING_AROUND")]),
        "Yard": (-25, -23, 25, -10, ["HallEast"], [
            ("Yard_Pump", -14, -13, "LOOKING_AROUND"), ("Yard_Idle", -9, -12, "IDLE"),
            ("Yard_East", 16, -16, "LOOKING_AROUND")]),
    }, "HallWest")


def parque():
    trees = [box(f"Tree_{i + 1}", p, (0.7, 6, 0.7)) for i, p in enumerate([
        (-20, 3, 18), (-14, 3, 22), (-22, 3, -10), (18, 3, 20), (22, 3, -16), (-6, 3, -22), (10, 3, -22)])]
    content = trees + [
        box("Path_NS", (0, 0.01, 0), (4, 0.02, 56), tag="StonesFloor"),
        box("Path_EW", (0, 0.01, 0), (56, 0.02, 4), tag="StonesFloor"),
        box("Bench_1", (4, 0.25, 8), (2, 0.5, 0.6)),
        box("Bench_2", (-4, 0.25, -8), (2, 0.5, 0.6)),
        box("Fountain", (0, 0.5, 0), (3, 1, 3), tag="StonesFloor"),
        box("Crane", (14, 4, 10), (1.5, 8, 1.5)),
        marker("CraneLever_1", (11, 1.0, 7), "crane lever 1"),
        marker("CraneLever_2", (12, 1.0, 7), "crane lever 2"),
        marker("CraneLever_3", (13, 1.0, 7), "crane lever 3"),
        box("VendingMachine", (-10, 1, 6), (1, 2, 0.8)),
        box("GuardHut", (-14, 1.5, -14), (4, 3, 4)),
        marker("Jacket_1", (-12, 1.2, -12), "the guard's jacket 1"),
        marker("Jacket_2", (6, 1.2, 14), "the guard's jacket 2"),
        marker("Jacket_3", (16, 1.2, -10), "the guard's jacket 3"),
        box("PipeHatch", (20, 0.5, 4), (1.2, 1.0, 0.2)),
    ] + walls("Boundary", (0, 0, 0), 60, 60, height=3)
    return location("Parque", "PARQUE", box("Floor", (0, -0.5, 0), (60, 1, 60), tag="Grass"), content,
                    van_pos=(-4, 0, -26), van_yaw=90, camera_pos=(-12, 2.0, -28.5), camera_rot=(5, 75, 0),
                    player_start=(-4, 0.0, -22.5), rod_start=[(10, 0.05, 10), (-10, 0.05, 12), (14, 0.05, -12)],
                    rod_zones=parque_zones())


def parque_zones():
    """The park's four lawns between its two crossing paths (the crane and a bench to the north-east,
    the vending machine to the north-west, the guard's hut to the south-west, the pipe hatch to the
    east), each next to the two it shares a path with."""
    return area_zones({
        "NorthEast": (0, 0, 30, 30, ["NorthWest", "SouthEast"], [
            ("Crane", 11, 5, "LOOKING_AROUND"), ("Bench_North", 4, 9.5, "IDLE"),
            ("NorthEast_Tree", 17, 18, "SLEEP"), ("NorthEast_Hatch", 18, 3, "LOOKING_AROUND")]),
        "NorthWest": (-30, 0, 0, 30, ["NorthEast", "SouthWest"], [
            ("Vending", -10, 4.5, "IDLE"), ("NorthWest_Trees", -16, 18, "LOOKING_AROUND"),
            ("NorthWest_Path", -4, 14, "IDLE")]),
        "SouthWest": (-30, -30, 0, 0, ["NorthWest", "SouthEast"], [
            ("GuardHut", -11, -11, "LOOKING_AROUND"), ("Bench_South", -4, -9.5, "IDLE"),
            ("SouthWest_Tree", -20, -8, "SLEEP")]),
        "SouthEast": (0, -30, 30, 0, ["NorthEast", "SouthWest"], [
            ("SouthEast_Look", 14, -12, "LOOKING_AROUND"), ("SouthEast_Idle", 6, -18, "IDLE"),
            ("SouthEast_Tree", 20, -14, "LOOKING_AROUND")]),
    }, "NorthEast")


def gameover():
    # Rod's cellar: the caught player sits tied to a chair while the camera
    # closes in; then the game-over window.
    s = Scene()
    timeline_object, timeline_player, camera, lamp, rod = (s.new_id() for _ in range(5))
    timeline = {
        "animationTracks": [{"target": camera, "clips": [{"clip": {"name": "CloseIn", "curves": [
            {"path": "", "property": "PositionZ", "curve": curve((0, -4.5), (7.5, -1.6))},
            {"path": "", "property": "PositionY", "curve": curve((0, 2.2), (7.5, 1.5))},
            {"path": "", "property": "RotationX", "curve": curve((0, 18), (7.5, 8))},
        ]}}]}],
        "activationTracks": [{"target": lamp, "ranges": [{"start": 0, "end": 2.8}, {"start": 3.0, "end": 5.6},
                                                         {"start": 5.75, "end": 8.0}],
                              "postPlayback": "Active"}],
        "cameraTracks": [{"shots": [{"start": 0, "end": 8.0, "camera": camera}]}],
        "audioTracks": [{"cues": [{"time": 1.0, "group": "rod_laugh", "at": rod},
                                  {"time": 5.0, "group": "rod_rude_talk", "at": rod}]}],
    }
    content = walls("CellarWall", (0, 0, 0), 10, 10) + [
        box("Floor", (0, -0.5, 0), (10, 1, 10), tag="StonesFloor"),
        box("Ceiling", (0, 3.1, 0), (10, 0.2, 10)),
        box("Chair", (0, 0.45, 1.5), (0.6, 0.9, 0.6)),
        box("Table", (2.5, 0.4, 2.5), (1.4, 0.8, 0.8)),
        marker("CaughtPlayer", (0, 1.2, 1.5), "the caught player, tied to the chair"),
        obj("Rod", (1.2, 0.05, 2.6), oid=rod, components=[{"type": "Marker", "fields": {
            "label": "Rod, standing over the player"}}]),
        obj("Lamp", (0, 2.8, 1.0), oid=lamp, components=[{"type": "Marker", "fields": {
            "label": "the flickering lamp"}}]),
        marker("PlayerStart", (0, 0.05, -2.0), "where the player starts"),
        obj("GameOverCutScene", active=False, oid=timeline_object,
            children=[cut_camera("CutSceneCamera", (0, 2.2, -4.5), (18, 0, 0), camera)],
            components=[{"type": "TimelinePlayer", "id": timeline_player, "fields": {"timeline": timeline}}]),
        gameover_window(s),
        obj("ItemHolders", components=[{"type": "ItemHolderSceneController"}]),
        obj("GameplayController", components=[{"type": "GameplayControllerGameOver1", "fields": {
            "scene": "GAMEOVER1", "gameOverCutScene": timeline_player}}]),
    ]
    content += lighting(sun_rotation=(70, 20, 0), intensity=0.35, sky=("#0b0a12", "#1a1520", "#0b0a12"))
    return {"kind": "scene", "version": 1, "objects": [obj("GameOver1", children=content)]}


def dump(value, indent=0):
    """Two-space indents; short lists of numbers on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        items = [f"{pad}  {dump(v, indent + 1)}" for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def main():
    for name, make in (("Barrio", barrio), ("Caseta", caseta), ("Cafeteria", cafeteria), ("Almacen", almacen),
                       ("Parque", parque), ("GameOver1", gameover)):
        path = os.path.join(SCENES_DIR, name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(make()) + "\n")
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
