#!/usr/bin/env python3
"""Writes the gameplay HUD as an object template (assets/templates/GameUI.json)
and makes sure the configuration scene spawns it before the game manager
reads the interface settings.

The HUD: the drag-to-look zone under everything, the crosshair with the
aimed object's name and the 6 s loader ring, the joystick (bottom left),
the action buttons (bottom right), pause and hints (top left) with the hint
alert, the hint radar (top), the skip button of cut-scenes and the message
panel (both outside the HUD content, which hides as a whole and waits hidden until play
starts in a gameplay scene, so it never covers the menu). The canvas keeps
1080 units of height (a 1920x1080 reference matched on the height); the
controls sit in the corners, so every width from 4:3 up holds them, and
each is at least 120 units (48 dp on a 1080-pixel phone) across. The top
right corner stays free for the frame-time panel. Colours follow the
menu's dusk palette.

Run from the repository root:  python3 tools/make_hud.py
The output may be edited by hand afterwards; rerunning overwrites it.
"""

import os

from ui_json import Ids, comp, obj, write_json

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
TEMPLATE = os.path.join(ROOT, "templates", "GameUI.json")
CONFIGURATION = os.path.join(ROOT, "scenes", "Configuration.json")

CREAM = "#faf6eb"
AMBER = "#f2b45a"
ROSE = "#c25a67"
INK = "#1b1838"
DISC = "#1b1838a6"       # backdrop of the round buttons
PANEL = "#2a2452e6"
SECONDARY = "#3c3266"
SHADOW = "#000000b3"
# Buttons light up under the mouse: their colour is multiplied by these.
BUTTON_COLORS = {"normalColor": "#e6e6e6", "highlightedColor": "#ffffff", "pressedColor": "#b4b4b4"}


ids = Ids()


def stretch():
    return comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                  "anchoredPosition": [0, 0], "sizeDelta": [0, 0]})


def place(anchor, position, size, pivot=(0.5, 0.5)):
    return comp("RectTransform", {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
                                  "anchoredPosition": list(position), "sizeDelta": list(size)})


def image(color, sprite=None, raycast=False, cid=None, **extra):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = "ui/" + sprite
    f.update(extra)
    return comp("Image", f, cid)


def text(size, color, alignment="MiddleCenter", value=None, bold=False, cid=None):
    """A label that shrinks rather than break a word or overflow."""
    f = {"fontSize": float(size), "color": color, "alignment": alignment, "bestFit": True,
         "minFontSize": float(max(12, round(size * 0.4)))}
    if value is not None:
        f["text"] = value
    if bold:
        f["fontStyle"] = "Bold"
    return comp("Text", f, cid)


def shadow():
    return comp("Shadow", {"effectColor": SHADOW, "effectDistance": [0, 3]})


def prompt():
    """The badge at a button's top left corner: the pad button's picture, or
    the key's name on a keycap (HudDeviceButtons fills it in)."""
    return obj("Prompt", place([0, 0], [14, 14], [68, 68]), [image(CREAM, "prompt_key.png")], [
        obj("Key", place([0.5, 0.5], [0, 0], [60, 56]), [text(30, INK, bold=True)]),
    ], active=False)


def round_button(name, anchor, position, size, event, icon, icon_color=CREAM, children=(), active=True, oid=None,
                 extra=()):
    """A disc with an icon that sends `event` to the UI router. The HUD swaps
    the picture of the child named Icon."""
    icon_size = size * 0.62
    kids = [obj("Icon", place([0.5, 0.5], [0, 0], [icon_size, icon_size]), [image(icon_color, icon)])]
    kids.extend(children)
    kids.append(prompt())
    return obj(name, place(anchor, position, [size, size]),
               [image(DISC, "slider_handle.png", raycast=True), comp("Button", {"colors": BUTTON_COLORS}),
                comp("UIButtonBehaviour", {"eventName": event})] + list(extra), kids, active=active, oid=oid)


def hud():
    R = ids()  # root
    content_id, group_id = ids(), ids()
    look_id = ids()
    target_text, loader = ids(), ids()
    joystick_id, knob_id = ids(), ids()
    interact_id, interact_caption = ids(), ids()
    crawl_id, drop_id, hide_id, shoot_id, municion_id, recharge_id, leave_id = (ids() for _ in range(7))
    pause_id, hints_id, alert_id = ids(), ids(), ids()
    radar_id, radar_name, radar_distance = ids(), ids(), ids()
    skip_id = ids()
    message_panel, message_text = ids(), ids()

    bottom_left, bottom_right, top_left, top = [0, 1], [1, 1], [0, 0], [0.5, 0]

    content = obj("Content", stretch(), [comp("CanvasGroup", cid=group_id)], [
        obj("LookZone", stretch(), [image("#00000000", raycast=True), comp("LookInputZone")], oid=look_id),
        obj("Crosshair", place([0.5, 0.5], [0, 0], [128, 128]), [image(CREAM + "e6", "crosshair.png")]),
        obj("InteractableText", place([0.5, 0.5], [0, 78], [1000, 64]),
            [text(40, CREAM, bold=True, cid=target_text), shadow()]),
        obj("ActionLoader", place([0.5, 0.5], [0, 0], [150, 150]),
            [image(AMBER, "loader_ring.png", cid=loader, type="Filled", fillMethod="Radial360", fillAmount=0.0)],
            active=False),
        # 440 authored: the joystick setting's default of 0.75 shows it 330 across.
        obj("Joystick", place(bottom_left, [300, -300], [440, 440]), [image(CREAM + "66", "joystick_base.png")], [
            obj("Knob", comp("RectTransform", {"anchorMin": [0.27, 0.27], "anchorMax": [0.73, 0.73],
                                               "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                                               "sizeDelta": [0, 0]}),
                [image(CREAM + "d9", "joystick_knob.png", raycast=True),
                 comp("Joystick", {"MovementRange": 130}, knob_id)]),
        ], oid=joystick_id),
        round_button("InteractButton", bottom_right, [-340, -380], 210, "interact_clickbutton", "icon_interact.png",
                     AMBER, children=[
                         obj("Caption", place([0.5, 1], [0, 30], [420, 56]),
                             [text(36, CREAM, bold=True, cid=interact_caption), shadow()]),
                     ], active=False, oid=interact_id),
        round_button("CrawlButton", bottom_right, [-130, -150], 160, "crawl_clickbutton", "icon_standup.png",
                     oid=crawl_id),
        round_button("DropButton", bottom_right, [-560, -150], 160, "drop_clickbutton", "icon_drop.png",
                     active=False, oid=drop_id),
        round_button("HideButton", bottom_right, [-130, -600], 160, "hide_clickbutton", "icon_hide.png",
                     active=False, oid=hide_id),
        round_button("ShootButton", bottom_right, [-590, -400], 160, "shoot_clickbutton", "icon_shoot_slingshot.png",
                     children=[obj("Municion", place([1, 0], [-10, 14], [90, 48]),
                                   [text(34, AMBER, "MiddleRight", "0", bold=True, cid=municion_id), shadow()])],
                     active=False, oid=shoot_id),
        round_button("RechargeButton", bottom_right, [-590, -400], 160, "rechargeshoot_clickbutton",
                     "icon_recharge_video.png", AMBER, active=False, oid=recharge_id),
        round_button("LeaveCarButton", bottom_right, [-340, -640], 160, "leavecar_clickbutton", "icon_leave_car.png",
                     active=False, oid=leave_id),
        round_button("PauseButton", top_left, [100, 100], 150, "pause_clickbutton", "icon_pause.png", oid=pause_id),
        round_button("HintsButton", top_left, [270, 100], 150, "hints_clickopen", "icon_hints.png", children=[
            obj("AlertIcon", place([1, 0], [-12, 12], [50, 50]), [
                image(ROSE, "icon_alert.png"),
                comp("TweenAnimation", {"type": "Scale", "endValue": [1.25, 1.25, 1], "duration": 0.6,
                                        "loops": -1, "loopType": "Yoyo", "ease": "InOutSine"}),
            ], active=False, oid=alert_id),
        ], oid=hints_id, extra=[comp("CanvasGroup")]),
        obj("Radar", place(top, [0, 70], [560, 104], pivot=(0.5, 0)),
            [image(PANEL, "panel_rounded.png", type="Sliced")], [
                obj("Icon", place([0, 0.5], [62, 0], [64, 64]), [image(AMBER, "icon_radar.png")]),
                obj("RadarName", place([0, 0.5], [112, 0], [300, 64], pivot=(0, 0.5)),
                    [text(34, CREAM, "MiddleLeft", cid=radar_name)]),
                obj("RadarDistance", place([1, 0.5], [-28, 0], [140, 64], pivot=(1, 0.5)),
                    [text(36, AMBER, "MiddleRight", "0.0m", bold=True, cid=radar_distance)]),
            ], active=False, oid=radar_id),
    ], active=False, oid=content_id)  # shown when play starts in a gameplay scene

    skip = obj("SkipButton", place(bottom_right, [-200, -100], [320, 120]), [
        image(SECONDARY, "button_rounded.png", raycast=True, type="Sliced"), comp("Button", {"colors": BUTTON_COLORS}),
        comp("UIButtonBehaviour", {"eventName": "skipcutscene_clickbutton"}),
    ], [
        obj("Icon", place([0, 0.5], [56, 0], [56, 56]), [image(CREAM, "icon_skip.png")]),
        obj("Label", place([0, 0.5], [96, 0], [200, 64], pivot=(0, 0.5)),
            [text(38, CREAM, "MiddleLeft", bold=True), comp("LocalizedText", {"term": "hud_skip"})]),
        prompt(),
    ], active=False, oid=skip_id)

    message = obj("MessagePanel", place(top, [0, 200], [1240, 112], pivot=(0.5, 0)), [
        image(PANEL, "panel_rounded.png", type="Sliced"),
        comp("CanvasGroup", {"blocksRaycasts": False}),
    ], [
        obj("MessageText", place([0.5, 0.5], [0, 0], [1180, 100]),
            [text(38, CREAM, cid=message_text), shadow()]),
    ], oid=message_panel)

    # Sound captions: a column on the left, under the pause and hints buttons
    # and the message panel's height, above the joystick at its largest.
    # Each row has a dark panel behind it (sized to its text at run time), so
    # a caption reads over a lit wall or the sky.
    caption_lines = [ids() for _ in range(3)]
    caption_panels = [ids() for _ in range(3)]
    captions = obj("Captions", place(top_left, [26, 318], [648, 138], pivot=(0, 0)), [
        comp("CanvasGroup", {"blocksRaycasts": False}),
        comp("SoundCaptions", {"lines": caption_lines, "panels": caption_panels, "panelPadding": 14.0}),
    ], [
        child
        for i, (line, panel) in enumerate(zip(caption_lines, caption_panels))
        for child in (
            obj("Panel%d" % i, place([0, 0], [0, i * 46], [648, 42], pivot=(0, 0)),
                [image(PANEL, "panel_rounded.png", type="Sliced", cid=panel)], active=False),
            obj("Line%d" % i, place([0, 0], [14, i * 46], [620, 42], pivot=(0, 0)),
                [text(30, CREAM, "MiddleLeft", bold=True, cid=line), shadow()], active=False),
        )
    ])

    manager = comp("GameUIManager", {
        "interactableTxt": target_text, "interactButtonText": interact_caption, "municionText": municion_id,
        "gameUIContent": content_id, "pauseButton": pause_id, "interactButton": interact_id,
        "hideButton": hide_id, "dropButton": drop_id, "crawlButton": crawl_id, "skipIntroButton": skip_id,
        "leaveCarButton": leave_id, "shootButton": shoot_id, "joystick": joystick_id, "hintsButton": hints_id,
        "rechargeWeaponVideoButton": recharge_id, "radarUI": radar_id, "radarName": radar_name,
        "radarDistanceText": radar_distance, "alertIcon": alert_id,
        "standupSprite": "ui/icon_standup.png", "no_standupSprite": "ui/icon_crouch.png",
        "hideSprite": "ui/icon_hide.png", "unhideSprite": "ui/icon_unhide.png",
        "shootGunSprite": "ui/icon_shoot_gun.png", "shootSlingshotSprite": "ui/icon_shoot_slingshot.png",
        "actionLoader": loader, "interfaceGroup": group_id,
    })
    # The pad's buttons press these while they are shown; each shows its pad
    # button or its desktop key. Start pauses through the pause window itself.
    device_buttons = comp("HudDeviceButtons", {"buttons": [
        {"button": skip_id, "pad": "a"}, {"button": interact_id, "pad": "a", "action": "interact"},
        {"button": crawl_id, "pad": "b", "action": "crouch"}, {"button": leave_id, "pad": "b", "action": "leave_kart"},
        {"button": hide_id, "pad": "y", "action": "hide"}, {"button": drop_id, "pad": "x", "action": "drop"},
        {"button": shoot_id, "pad": "righttrigger", "action": "shoot"},
        {"button": recharge_id, "pad": "righttrigger", "action": "shoot"},
        {"button": pause_id, "pad": "start", "key": "escape", "pressByPad": False}, {"button": hints_id, "pad": "back"},
    ]})
    messages = comp("MessagesManager", {"msgContent": message_panel, "messageText": message_text, "alpha": 1.0})
    # Not navigable: in play the arrows walk, and the pad presses the buttons directly.
    canvas = comp("Canvas", {"sortOrder": 10, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1.0,
                             "navigable": False})
    return obj("GameUI", stretch(), [canvas, manager, messages, device_buttons], [content, skip, message, captions], oid=R)


def main():
    write_json(TEMPLATE, {"kind": "template", "version": 1, "root": hud()})
    # The configuration scene makes the HUD before the game manager, which
    # updates the HUD when it reads the interface settings: the spawner is a
    # child of the scene's first root, which wakes before the managers. The
    # entry is put in as text so the rest of the hand-kept file stays as it is.
    with open(CONFIGURATION, encoding="utf-8") as f:
        scene = f.read()
    if '"templates/GameUI.json"' in scene:
        return
    root = '    {\n      "name": "Configuration"\n    },\n'
    if root not in scene:
        raise SystemExit(os.path.relpath(CONFIGURATION) + ": no bare Configuration root to hang the HUD spawner on")
    entry = ('    {\n      "name": "Configuration",\n      "children": [\n        {\n          "name": "GameUI",\n'
             '          "components": [\n'
             '            {"type": "TemplateSpawner", "fields": {"prefab": "templates/GameUI.json"}}\n'
             '          ]\n        }\n      ]\n    },\n')
    with open(CONFIGURATION, "w", encoding="utf-8") as f:
        f.write(scene.replace(root, entry, 1))
    print("wrote", os.path.relpath(CONFIGURATION))


if __name__ == "__main__":
    main()
