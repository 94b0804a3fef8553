#!/usr/bin/env python3
"""Writes the start-up scene (build index 0) and the menu scene (2).

Start-up: the logo video on a black canvas, and the transition screen that
lives for the whole run (its canvas, black fade image, content group, the
one-line message and the lives-left panel).

Menu: a dusk sky over the neighbourhood's roofs, the title, the menu buttons
the UI router knows, and the play window with its four mode tabs, rule lines
and start button.

Both canvases use a 1920x1080 reference resolution. Colours are the dusk
palette below. Run from the repository root:  python3 tools/make_menu_scenes.py
The output may be edited by hand afterwards; rerunning overwrites it.
"""

import os

from ui_json import Ids, comp, obj, write_json

SCENES_DIR = os.path.join(os.path.dirname(__file__), "..", "assets", "scenes")

# The dusk palette.
NIGHT = "#161331"        # top of the sky, the deepest blue
INDIGO = "#251e4d"
VIOLET = "#4a3270"
PLUM = "#7a3f6e"
ROSE = "#c25a67"
EMBER = "#ef8a56"        # the last light at the horizon
AMBER = "#f2b45a"        # primary buttons, the selected tab
LAVENDER = "#a99bd6"     # unselected tabs
ROOF = "#100d22"         # the silhouettes of the houses
WINDOW = "#f6c66b"       # lit windows
INK = "#1b1838"          # text on light buttons
CREAM = "#faf6eb"        # text on dark ground
PANEL = "#2a2452f5"      # the play window, nearly opaque
SECONDARY = "#3c3266e6"  # secondary buttons


def stretch(left=0, top=0, right=0, bottom=0):
    """Anchored to the four edges of the parent, inset by the given units."""
    return comp("RectTransform", {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "anchoredPosition": [(left - right) / 2, (top - bottom) / 2],
        "sizeDelta": [-(left + right), -(top + bottom)],
    })


def place(anchor, pivot, position, size):
    """A fixed-size box whose pivot sits at `position` from the anchor point."""
    return comp("RectTransform", {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "anchoredPosition": list(position), "sizeDelta": list(size),
    })


def image(color, sprite=None, sliced=False, raycast=False, cid=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = "ui/" + sprite
    if sliced:
        f["type"] = "Sliced"
    return comp("Image", f, cid)


def text(size, color, alignment="MiddleCenter", value=None, bold=False, cid=None):
    f = {"fontSize": float(size), "color": color, "alignment": alignment}
    if value is not None:
        f["text"] = value
    if bold:
        f["fontStyle"] = "Bold"
    return comp("Text", f, cid)


def label(name, rect, term, size, color, alignment="MiddleCenter", bold=False, shadow=None, active=True, oid=None,
          text_id=None):
    """A translated label: a Text filled from a term key by a LocalizedText."""
    components = [text(size, color, alignment, bold=bold, cid=text_id)]
    if term:
        components.append(comp("LocalizedText", {"term": term}))
    if shadow:
        components.append(comp("Shadow", {"effectColor": shadow, "effectDistance": [0, 3]}))
    return obj(name, rect, components, active=active, oid=oid)


def button(name, rect, event, term, fill, ink, font=44, icon=None, extra=(), children=(), oid=None, behaviour=None):
    """A rounded button that sends `event` to the UI router."""
    kids = []
    text_left = 0
    if icon:
        kids.append(obj("Icon", place([0, 0.5], [0.5, 0.5], [56, 0], [56, 56]), [image(ink, icon)]))
        text_left = 72
    if term:
        kids.append(label("Label", stretch(text_left + 24, 0, 24, 0), term, font, ink, bold=True))
    kids.extend(children)
    b = behaviour or comp("UIButtonBehaviour", {"eventName": event})
    return obj(name, rect, [image(fill, "button_rounded.png", sliced=True, raycast=True), comp("Button"), b] +
               list(extra), kids, oid=oid)


def write(name, objects):
    doc = {"kind": "scene", "version": 1, "objects": objects}
    write_json(os.path.join(SCENES_DIR, name + ".json"), doc)


def canvas(sort_order=0):
    return comp("Canvas", {"sortOrder": sort_order, "referenceResolution": [1920, 1080]})


# ---------------------------------------------------------------------------
# Start-up scene


def startup_scene():
    ids = Ids()
    video = ids()
    picture = ids()
    logo = obj("Logo", stretch(), [canvas(0), comp("LogoBehaviour", {"vp": video})], [
        obj("Black", stretch(), [image("#000000")]),
        obj("Video", place([0.5, 0.5], [0.5, 0.5], [0, 0], [1920, 1080]), [
            comp("RawImage", {"color": "#ffffff", "raycastTarget": False}, picture),
            comp("VideoPlayer", {"url": "video/logo.ogv", "targetImage": picture}, video),
        ]),
    ])

    background, content, message, lives, lives_text = ids(), ids(), ids(), ids(), ids()
    lives_panel = obj("LifesLeftMessage", place([0.5, 0.5], [0.5, 0.5], [0, 150], [440, 128]), [
        image("#251e4dd9", "panel_rounded.png", sliced=True),
        comp("CanvasGroup", {"alpha": 0.0, "blocksRaycasts": False}, lives),
    ], [
        obj("Heart", place([0, 0.5], [0.5, 0.5], [72, 0], [72, 72]), [image(ROSE, "icon_heart.png")]),
        label("Caption", place([0, 0.5], [0, 0.5], [124, 0], [220, 80]), "lives_left", 34, CREAM, "MiddleLeft"),
        obj("Count", place([1, 0.5], [1, 0.5], [-36, 0], [80, 96]),
            [text(64, AMBER, "MiddleRight", "3", bold=True, cid=lives_text)]),
    ], active=False)
    transitions = obj("TransitionManager", stretch(), [
        canvas(100),
        comp("TransitionManager", {
            "fadeBackground": background, "fadeContent": content, "gameplayMessage": message,
            "lifesLeftMessage": lives, "lifesText": lives_text, "logEnabled": True,
        }),
    ], [
        obj("FadeBackground", stretch(), [image("#00000000", cid=background)]),
        obj("FadeContent", stretch(), [comp("CanvasGroup", {"alpha": 0.0, "blocksRaycasts": False}, content)], [
            obj("GameplayMessage", place([0.5, 0.5], [0.5, 0.5], [0, -20], [1600, 120]), [
                text(60, "#faf6eb00", "MiddleCenter", bold=True, cid=message),
                comp("Shadow", {"effectColor": "#000000b3", "effectDistance": [0, 3]}),
            ], active=False),
            lives_panel,
        ]),
    ])
    write("Startup", [obj("Startup", stretch(), [], [logo]), transitions])


# ---------------------------------------------------------------------------
# Menu scene


def sky():
    """Bands from the night at the top to the ember light at the horizon."""
    bands = [NIGHT, "#1c1840", INDIGO, "#33265a", VIOLET, "#613870", PLUM, "#9d4a6a", ROSE, "#d86f5e", EMBER]
    height = 760 / len(bands)
    out = [obj("Night", stretch(), [image(NIGHT)])]
    for i, c in enumerate(bands):
        out.append(obj("Band%02d" % i, comp("RectTransform", {
            "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
            "anchoredPosition": [0, i * height], "sizeDelta": [0, height + 1],
        }), [image(c)]))
    out.append(obj("HorizonGlow", place([0.5, 0], [0.5, 0.5], [260, 760], [1800, 420]),
                   [image("#ffb07a8c", "glow_soft.png")]))
    out.append(obj("Moon", place([0, 0], [0.5, 0.5], [1540, 210], [120, 120]), [image("#fff1d6", "joystick_knob.png")]))
    out.append(obj("MoonGlow", place([0, 0], [0.5, 0.5], [1540, 210], [360, 360]),
                   [image("#fff1d640", "glow_soft.png")]))
    return out


def skyline():
    """Roofs of the neighbourhood against the last light, a few windows lit."""
    houses = [  # x, width, height of the wall, roof height
        (0, 260, 150, 70), (240, 220, 210, 60), (440, 300, 170, 90), (720, 200, 250, 50), (900, 280, 180, 80),
        (1160, 240, 230, 70), (1380, 320, 160, 90), (1680, 260, 220, 60),
    ]
    out = []
    ground = 1080 - 110
    for i, (x, w, h, r) in enumerate(houses):
        out.append(obj("House%d" % i, place([0, 0], [0, 1], [x, ground], [w, h]), [image(ROOF)]))
        out.append(obj("Roof%d" % i, place([0, 0], [0, 1], [x + w * 0.15, ground - h + 2], [w * 0.7, r]),
                       [image(ROOF)]))
        lit = [(0.22, 0.35), (0.62, 0.55)] if i % 2 == 0 else [(0.45, 0.3)]
        for j, (fx, fy) in enumerate(lit):
            out.append(obj("Window%d_%d" % (i, j), place([0, 0], [0.5, 0.5], [x + w * fx, ground - h * (1 - fy)],
                                                         [30, 38]), [image(WINDOW)]))
    out.append(obj("Street", comp("RectTransform", {
        "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
        "sizeDelta": [0, 112]}), [image(ROOF)]))
    return out


def menu_buttons():
    x, y = 170, 520
    out = [button("PlayButton", place([0, 0], [0, 0], [x, y], [520, 130]), "playsettings_clickopen", "menu_play",
                  AMBER, INK, font=56, icon="icon_play.png")]
    y += 160
    for name, event, term, icon in [
        ("SettingsButton", "menusettings_clickopen", "menu_settings", "icon_settings.png"),
        ("CreditsButton", "credits_clickopen", "menu_credits", "icon_star.png"),
        ("ChapterTwoButton", "chapter_two_clickbutton", "menu_chapter_two", "icon_arrow_right.png"),
    ]:
        out.append(button(name, place([0, 0], [0, 0], [x, y], [520, 96]), event, term, SECONDARY, CREAM, font=40,
                          icon=icon))
        y += 116
    return out


def play_window(ids):
    window, background, foreground = ids(), ids(), ids()
    modes = [("GHOST", "mode_ghost", "ghost"), ("NORMAL", "mode_normal", "normal"), ("HARD", "mode_hard", "hard"),
             ("EXTREME", "mode_extreme", "extreme")]
    tab_ids = [ids() for _ in modes]
    tabs = []
    for i, (mode, term, key) in enumerate(modes):
        tabs.append(button("Tab" + mode.capitalize(), place([0, 0], [0, 0], [70 + i * 270, 0], [250, 92]),
                           "playsettings_select_%smode" % key, term, LAVENDER, INK, font=40, oid=tab_ids[i]))
    rule_lines = []
    rules = []
    for i in range(4):
        content, rule_text = ids(), ids()
        rule_lines.append(obj("Rule%d" % (i + 1), place([0, 0], [0, 0], [110, 330 + i * 78], [980, 66]), [], [
            obj("Bullet", place([0, 0.5], [0.5, 0.5], [22, 0], [34, 34]), [image(AMBER, "icon_check.png")]),
            obj("Text", stretch(64, 0, 0, 0), [text(36, CREAM, "MiddleLeft", cid=rule_text)]),
        ], oid=content))
        rules.append({"content": content, "ruleText": rule_text})

    panel = obj("Panel", place([0.5, 0.5], [0.5, 0.5], [0, 20], [1200, 800]), [
        image(PANEL, "panel_rounded.png", sliced=True, raycast=True),
    ], [
        obj("Outline", stretch(), [image("#f2b45a59", "panel_outline.png", sliced=True)]),
        label("Title", place([0, 0], [0, 0], [70, 48], [900, 80]), "playwindow_title", 54, CREAM, "MiddleLeft",
              bold=True),
        button("CloseButton", place([1, 0], [1, 0], [-40, 40], [88, 88]), "playsettings_clickclose", None,
               SECONDARY, CREAM, children=[obj("Icon", stretch(22, 22, 22, 22), [image(CREAM, "icon_close.png")])]),
        obj("Tabs", place([0, 0], [0, 0], [0, 170], [1200, 92]), [], [
            obj("BackgroundContent", stretch(), [], tabs, oid=background),
            obj("ForegroundContent", stretch(), [], oid=foreground),
        ]),
        obj("Divider", place([0, 0], [0, 0], [70, 292], [1060, 3]), [image("#a99bd64d")]),
        *rule_lines,
        button("StartButton", place([0.5, 1], [0.5, 1], [0, -48], [480, 120]), "playsettings_clickplay",
               "playwindow_start", AMBER, INK, font=54, icon="icon_play.png"),
    ])
    play = comp("PlayWindowController", {
        "window": window,
        "gameModeButtons": [{"button": tab_ids[i], "gameMode": m[0]} for i, m in enumerate(modes)],
        "backgroundContent": background,
        "foregroundContent": foreground,
        "gameModeRules": rules,
        "selectedGameModeColor": AMBER,
        "notSelectedGameModeColor": LAVENDER,
    })
    root = obj("PlayWindow", stretch(), [image("#0b0a1ab3", raycast=True)], [panel], active=False, oid=window)
    return play, root


def menu_scene():
    ids = Ids()
    play, window = play_window(ids)
    title = obj("Title", place([0, 0], [0, 0], [160, 150], [1100, 300]), [], [
        obj("Glow", place([0, 0.5], [0, 0.5], [-120, 10], [1000, 360]), [image("#f2b45a26", "glow_soft.png")]),
        obj("Name", stretch(), [text(170, CREAM, "MiddleLeft", "VELORIN", bold=True),
                                comp("Shadow", {"effectColor": "#100d2299", "effectDistance": [0, 8]})]),
    ])
    rate_content, rate_done = ids(), ids()
    rate = obj("RateButton", place([1, 1], [1, 1], [-60, -150], [420, 96]), [
        image(SECONDARY, "button_rounded.png", sliced=True, raycast=True), comp("Button"),
        comp("RateButtonBehaviour", {"eventName": "rate_clickevent", "rateContent": rate_content,
                                     "rateDoneContent": rate_done}),
    ])
    rate["children"] = [
        obj("RateContent", stretch(), [], [
            obj("Icon", place([0, 0.5], [0.5, 0.5], [56, 0], [52, 52]), [image(AMBER, "icon_star.png")]),
            label("Label", stretch(96, 0, 24, 0), "rate_button", 36, CREAM, "MiddleLeft", bold=True),
        ], oid=rate_content),
        obj("RateDoneContent", stretch(), [], [
            label("Label", stretch(24, 0, 24, 0), "rate_thanks", 36, AMBER, bold=True),
        ], active=False, oid=rate_done),
    ]
    menu = obj("Menu", stretch(), [canvas(0), comp("FirstMenuController"), play],
               sky() + skyline() + [title] + menu_buttons() + [rate, window])
    write("Menu", [menu])


if __name__ == "__main__":
    startup_scene()
    menu_scene()
