#!/usr/bin/env python3
"""Writes the start-up scene (build index 0) and the menu scene (2).

Start-up: the logo video on a black canvas, and the transition screen that
lives for the whole run (its canvas, black fade image, content group, the
one-line message and the lives-left panel).

Menu: a dusk sky over the neighbourhood's roofs, the title, the menu buttons
the UI router knows, the play window with its four mode tabs, rule lines
and start button, and the settings, language and credits windows.

Both canvases keep 1080 units of height (a 1920x1080 reference matched on
the height), so a landscape screen of any width from 4:3 (1440 units) up
shows everything: the layouts fit in 1440 units and the edges' elements are
anchored to the edges. Every control is at least 120 units (48 dp on a
1080-pixel phone) across. Labels wrap between words only and shrink to fit.
Colours are the dusk palette below. Run from the repository root:  python3 tools/make_menu_scenes.py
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
PANEL = "#2a2452"        # the windows
SECONDARY = "#3c3266"    # secondary buttons
TRACK = "#1b1838"        # slider tracks, unticked boxes

# The smallest control a finger presses: 48 dp on a 1080-pixel phone (400 dpi).
TOUCH = 120
# Buttons light up under the mouse: their colour is multiplied by these.
BUTTON_COLORS = {"normalColor": "#e6e6e6", "highlightedColor": "#ffffff", "pressedColor": "#b4b4b4"}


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
    """A label that shrinks (to 40 % at most) rather than break a word or overflow."""
    f = {"fontSize": float(size), "color": color, "alignment": alignment, "bestFit": True,
         "minFontSize": float(max(12, round(size * 0.4)))}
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


def button(name, rect, event, term, fill, ink, font=44, icon=None, extra=(), children=(), oid=None, behaviour=None,
           first=False):
    """A rounded button that sends `event` to the UI router; `first` takes the
    keyboard's and pad's focus when its window opens."""
    kids = []
    text_left = 0
    if icon:
        kids.append(obj("Icon", place([0, 0.5], [0.5, 0.5], [56, 0], [56, 56]), [image(ink, icon)]))
        text_left = 72
    if term:
        kids.append(label("Label", stretch(text_left + 24, 0, 24, 0), term, font, ink, bold=True))
    kids.extend(children)
    b = behaviour or comp("UIButtonBehaviour", {"eventName": event})
    looks = {"colors": BUTTON_COLORS, "firstFocus": True} if first else {"colors": BUTTON_COLORS}
    return obj(name, rect, [image(fill, "button_rounded.png", sliced=True, raycast=True),
                            comp("Button", looks), b] +
               list(extra), kids, oid=oid)


def close_button(event):
    """The cross at a window's top right corner."""
    return button("CloseButton", place([1, 0], [1, 0], [-30, 30], [TOUCH, TOUCH]), event, None, SECONDARY, CREAM,
                  children=[obj("Icon", stretch(30, 30, 30, 30), [image(CREAM, "icon_close.png")])])


def window_frame(name, size, title_term, close_event, children, oid, controller, title_width=None):
    """A window: a shade over the menu that takes every press, and an opaque panel with a title and a close button.
    Returns its controller (for the menu's root: the window itself starts inactive) and the window."""
    panel = obj("Panel", place([0.5, 0.5], [0.5, 0.5], [0, 0], size), [
        image(PANEL, "panel_rounded.png", sliced=True, raycast=True),
    ], [
        obj("Outline", stretch(), [image("#f2b45a59", "panel_outline.png", sliced=True)]),
        label("Title", place([0, 0], [0, 0], [60, 40], [title_width or size[0] - 600, 90]), title_term, 54, CREAM,
              "MiddleLeft", bold=True),
        close_button(close_event),
    ] + list(children))
    return controller, obj(name, stretch(), [image("#0b0a1ab3", raycast=True)], [panel], active=False, oid=oid)


def write(name, objects):
    doc = {"kind": "scene", "version": 1, "objects": objects}
    write_json(os.path.join(SCENES_DIR, name + ".json"), doc)


def canvas(sort_order=0):
    return comp("Canvas", {"sortOrder": sort_order, "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1.0})


# ---------------------------------------------------------------------------
# Start-up scene


def startup_scene():
    ids = Ids()
    video = ids()
    picture = ids()
    # The scene's root is the logo's canvas: a canvas under a plain rect would not scale with the screen.
    logo = obj("Startup", stretch(), [canvas(0), comp("LogoBehaviour", {"vp": video})], [
        obj("Black", stretch(), [image("#000000")]),
        obj("Video", stretch(), [
            comp("RawImage", {"color": "#ffffff", "raycastTarget": False, "preserveAspect": True}, picture),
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
    write("Startup", [logo, transitions])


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
    out.append(obj("Moon", place([1, 0], [0.5, 0.5], [-380, 210], [120, 120]), [image("#fff1d6", "joystick_knob.png")]))
    out.append(obj("MoonGlow", place([1, 0], [0.5, 0.5], [-380, 210], [360, 360]),
                   [image("#fff1d640", "glow_soft.png")]))
    return out


def skyline():
    """Roofs of the neighbourhood against the last light, a few windows lit."""
    houses = [  # x, width, height of the wall, roof height
        (0, 260, 150, 70), (240, 220, 210, 60), (440, 300, 170, 90), (720, 200, 250, 50), (900, 280, 180, 80),
        (1160, 240, 230, 70), (1380, 320, 160, 90), (1680, 260, 220, 60),
    ]
    out = []
    ground = -110  # from the bottom edge
    for i, (x, w, h, r) in enumerate(houses):
        # Each house keeps its share of the width, so wide screens have no gap at the right.
        at = [x / 1920, 1]
        out.append(obj("House%d" % i, place(at, [0, 1], [0, ground], [w * 1.25, h]), [image(ROOF)]))
        out.append(obj("Roof%d" % i, place(at, [0, 1], [w * 0.19, ground - h + 2], [w * 0.875, r]),
                       [image(ROOF)]))
        lit = [(0.22, 0.35), (0.62, 0.55)] if i % 2 == 0 else [(0.45, 0.3)]
        for j, (fx, fy) in enumerate(lit):
            out.append(obj("Window%d_%d" % (i, j), place(at, [0.5, 0.5], [w * 1.25 * fx, ground - h * (1 - fy)],
                                                         [30, 38]), [image(WINDOW)]))
    out.append(obj("Street", comp("RectTransform", {
        "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
        "sizeDelta": [0, 112]}), [image(ROOF)]))
    return out


def menu_buttons():
    x, y = 170, 440
    out = [button("PlayButton", place([0, 0], [0, 0], [x, y], [520, 130]), "playsettings_clickopen", "menu_play",
                  AMBER, INK, font=56, icon="icon_play.png", first=True)]
    y += 150
    for name, event, term, icon in [
        ("SettingsButton", "menusettings_clickopen", "menu_settings", "icon_settings.png"),
        ("CreditsButton", "credits_clickopen", "menu_credits", "icon_star.png"),
        ("ChapterTwoButton", "chapter_two_clickbutton", "menu_chapter_two", "icon_arrow_right.png"),
    ]:
        out.append(button(name, place([0, 0], [0, 0], [x, y], [520, TOUCH]), event, term, SECONDARY, CREAM, font=40,
                          icon=icon))
        y += TOUCH + 20
    return out


def play_window(ids):
    window, background, foreground = ids(), ids(), ids()
    modes = [("GHOST", "mode_ghost", "ghost"), ("NORMAL", "mode_normal", "normal"), ("HARD", "mode_hard", "hard"),
             ("EXTREME", "mode_extreme", "extreme")]
    tab_ids = [ids() for _ in modes]
    tabs = []
    for i, (mode, term, key) in enumerate(modes):
        tabs.append(button("Tab" + mode.capitalize(), place([0, 0], [0, 0], [70 + i * 270, 0], [250, TOUCH]),
                           "playsettings_select_%smode" % key, term, LAVENDER, INK, font=40, oid=tab_ids[i]))
    rule_lines = []
    rules = []
    for i in range(4):
        content, rule_text = ids(), ids()
        rule_lines.append(obj("Rule%d" % (i + 1), place([0, 0], [0, 0], [110, 340 + i * 78], [980, 66]), [], [
            obj("Bullet", place([0, 0.5], [0.5, 0.5], [22, 0], [34, 34]), [image(AMBER, "icon_check.png")]),
            obj("Text", stretch(64, 0, 0, 0), [text(36, CREAM, "MiddleLeft", cid=rule_text)]),
        ], oid=content))
        rules.append({"content": content, "ruleText": rule_text})

    panel = obj("Panel", place([0.5, 0.5], [0.5, 0.5], [0, 0], [1200, 860]), [
        image(PANEL, "panel_rounded.png", sliced=True, raycast=True),
    ], [
        obj("Outline", stretch(), [image("#f2b45a59", "panel_outline.png", sliced=True)]),
        label("Title", place([0, 0], [0, 0], [70, 48], [860, 80]), "playwindow_title", 54, CREAM, "MiddleLeft",
              bold=True),
        close_button("playsettings_clickclose"),
        obj("Tabs", place([0, 0], [0, 0], [0, 170], [1200, TOUCH]), [], [
            obj("BackgroundContent", stretch(), [], tabs, oid=background),
            obj("ForegroundContent", stretch(), [], oid=foreground),
        ]),
        obj("Divider", place([0, 0], [0, 0], [70, 314], [1060, 3]), [image("#a99bd64d")]),
        *rule_lines,
        button("StartButton", place([0.5, 1], [0.5, 1], [0, -48], [480, 120]), "playsettings_clickplay",
               "playwindow_start", AMBER, INK, font=54, icon="icon_play.png", first=True),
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


# Settings: (setting, term, minimum, maximum).
SLIDERS = [("MUSIC", "settings_music", 0, 1), ("SOUND", "settings_sound", 0, 1),
           ("SENSIBILITY", "settings_sensitivity", 5, 40), ("INTERFACE", "settings_transparency", 0, 0.8),
           ("JOYSTICK", "settings_joystick", 0.6, 1.5)]
TOGGLES = [("TUTORIAL", "settings_tutorial"), ("BLOOD", "settings_blood"), ("LIGHT_EFFECTS", "settings_lighteffects"),
           ("CAPTIONS", "settings_captions")]
QUALITIES = ["settings_quality_low", "settings_quality_medium", "settings_quality_high"]
# The studio's pages: (event, term or None, caption when there is no term, width).
LINKS = [("menusettings_clickprivacy", "settings_privacy", None, 260), ("click_twitter", None, "Twitter", 130),
         ("click_facebook", None, "Facebook", 130), ("click_instagram", None, "Instagram", 130),
         ("click_youtube", None, "YouTube", 130), ("click_discord", None, "Discord", 130),
         ("click_tarnwick", "settings_ourgames", None, 130), ("click_merch", "settings_shop", None, 130)]


def slider(name, ids, setting, minimum, maximum, rect):
    """A settings slider: a thin track with its fill and a round handle, pressed anywhere on its height."""
    fill, handle = ids(), ids()
    return obj(name, rect, [
        image("#00000000", raycast=True),
        comp("CustomSlider", {"sliderType": setting, "minValue": float(minimum), "maxValue": float(maximum),
                              "fillRect": fill, "handleRect": handle, "colors": BUTTON_COLORS}),
    ], [
        obj("Track", comp("RectTransform", {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5],
                                            "anchoredPosition": [0, 0], "sizeDelta": [0, 24]}),
            [image(TRACK, "slider_track.png", sliced=True)]),
        obj("FillArea", comp("RectTransform", {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5],
                                               "anchoredPosition": [0, 0], "sizeDelta": [0, 24]}), [], [
            obj("Fill", stretch(), [image(AMBER, "slider_track.png", sliced=True)], oid=fill),
        ]),
        obj("HandleArea", stretch(36, 0, 36, 0), [], [
            obj("Handle", place([0, 0.5], [0.5, 0.5], [0, 0], [72, 72]), [image(CREAM, "slider_handle.png")],
                oid=handle),
        ]),
    ])


def checkbox(name, ids, setting, value, term, rect, compact=False):
    """A button with a box that shows a tick while the setting has this checkbox's value."""
    tick = ids()
    box, inset = (48, 12) if compact else (64, 20)
    return obj(name, rect, [
        image(SECONDARY, "button_rounded.png", sliced=True, raycast=True), comp("Button", {"colors": BUTTON_COLORS}),
        comp("CustomCheckboxBehaviour", {"checkBoxType": setting, "enabledValue": value, "checkGraphic": tick}),
    ], [
        obj("Box", place([0, 0.5], [0, 0.5], [inset, 0], [box, box]), [image(CREAM, "checkbox_box.png", sliced=True)], [
            obj("Tick", stretch(box / 6, box / 6, box / 6, box / 6), [image(AMBER, "icon_check.png")], oid=tick),
        ]),
        label("Label", stretch(box + inset * 2, 0, 8, 0), term, 34, CREAM, "MiddleLeft", bold=True),
    ])


def settings_window(ids):
    window = ids()
    rows = []
    for i, (setting, term, lo, hi) in enumerate(SLIDERS):
        y = 170 + i * 128
        rows.append(label(setting.capitalize() + "Label", place([0, 0], [0, 0], [60, y], [300, TOUCH]), term, 34,
                          CREAM, "MiddleLeft", bold=True))
        rows.append(slider(setting.capitalize() + "Slider", ids, setting, lo, hi,
                           place([0, 0], [0, 0], [370, y], [300, TOUCH])))
    rows.append(label("GraphicsLabel", place([0, 0], [0, 0], [720, 150], [600, 60]), "settings_graphics", 34, CREAM,
                      "MiddleLeft", bold=True))
    for level, term in enumerate(QUALITIES):
        rows.append(checkbox("Quality%d" % level, ids, "GRAPHICS_QUALITY", level, term,
                             place([0, 0], [0, 0], [720 + level * 205, 214], [190, TOUCH]), compact=True))
    for i, (setting, term) in enumerate(TOGGLES):
        rows.append(checkbox(setting.capitalize().replace("_", "") + "Check", ids, setting, 1, term,
                             place([0, 0], [0, 0], [720, 340 + i * 124], [600, TOUCH])))
    rows.append(button("LanguageButton", place([1, 0], [1, 0], [-170, 30], [340, TOUCH]), "languagesettings_clickopen",
                       "settings_language", SECONDARY, CREAM, font=36))
    rows.append(button("ControlsButton", place([1, 0], [1, 0], [-530, 30], [340, TOUCH]), "controls_clickopen",
                       "controls_title", SECONDARY, CREAM, font=36))
    x = (1360 - sum(w for *_, w in LINKS) - 10 * (len(LINKS) - 1)) / 2
    for event, term, caption, width in LINKS:
        name = event.split("_")[-1].capitalize() + "Link"
        kids = [] if term else [obj("Label", stretch(10, 0, 10, 0), [text(28, CREAM, value=caption, bold=True)])]
        b = button(name, place([0, 1], [0, 1], [x, -40], [width, TOUCH]), event, None, SECONDARY, CREAM, children=kids)
        if term:
            b["children"] = [label("Label", stretch(10, 0, 10, 0), term, 28, CREAM, bold=True)]
        rows.append(b)
        x += width + 10
    return window_frame("SettingsWindow", [1360, 1000], "settings_title", "menusettings_clickclose", rows, window,
                        comp("MenuSettingsWindowController", {"window": window}), title_width=400)


# The desktop actions as the key map names them, with their labels, in the order of the window.
CONTROLS = [("walk_forward", "controls_walk_forward"), ("walk_back", "controls_walk_back"),
            ("walk_left", "controls_walk_left"), ("walk_right", "controls_walk_right"),
            ("interact", "controls_interact"), ("drop", "controls_drop"), ("crouch", "controls_crouch"),
            ("hide", "controls_hide"), ("shoot", "controls_shoot"), ("leave_kart", "controls_leave_kart"),
            ("screenshot", "controls_screenshot")]


def controls_window(ids):
    """Three columns of actions, each a button showing its key; a status line and the restore button below."""
    window, status = ids(), ids()
    children, rows = [], []
    for i, (action, term) in enumerate(CONTROLS):
        col, line = i // 4, i % 4
        row, key_text = ids(), ids()
        children.append(obj("Row_" + action, place([0, 0], [0, 0], [60 + col * 440, 170 + line * 136], [420, TOUCH]), [
            image(SECONDARY, "button_rounded.png", sliced=True, raycast=True),
            comp("Button", {"colors": BUTTON_COLORS, "firstFocus": i == 0}),
            comp("UIButtonBehaviour", {"eventName": "controls_rebind", "itemRef": row}),
        ], [
            label("Label", stretch(24, 0, 170, 0), term, 32, CREAM, "MiddleLeft", bold=True),
            obj("Key", place([1, 0.5], [1, 0.5], [-16, 0], [150, 84]),
                [image(TRACK, "button_rounded.png", sliced=True)], [
                    obj("Text", stretch(8, 0, 8, 0), [text(32, AMBER, bold=True, cid=key_text)]),
                ]),
        ], oid=row))
        rows.append({"action": action, "button": row, "keyText": key_text})
    # The keys the game keeps for itself, which no action can take.
    children.append(label("FixedKeys", place([0, 0], [0, 0], [60, 704], [1280, 88]), "controls_fixed", 30, LAVENDER,
                          "MiddleLeft"))
    children.append(obj("Status", place([0, 0], [0, 0], [60, 800], [1280, 64]),
                        [text(34, CREAM, "MiddleLeft", cid=status)]))
    children.append(button("RestoreButton", place([0.5, 1], [0.5, 1], [0, -36], [480, TOUCH]), "controls_restore",
                           "controls_restore", SECONDARY, CREAM, font=40))
    return window_frame("ControlsWindow", [1400, 1040], "controls_title", "controls_clickclose", children, window,
                        comp("ControlsWindowController", {"window": window, "rows": rows, "statusText": status}))


# The languages by id, each named in its own script (the terms read the same in every language).
LANGUAGES = ["language_english", "language_spanish", "language_russian", "language_portuguese", "language_german",
             "language_chinese", "language_french"]


def language_window(ids):
    window = ids()
    choices = []
    for i, term in enumerate(LANGUAGES):
        col, row = i % 2, i // 2
        choices.append(obj("Language%d" % (i + 1), place([0, 0], [0, 0], [60 + col * 460, 170 + row * 140], [420, TOUCH]), [
            image(SECONDARY, "button_rounded.png", sliced=True, raycast=True), comp("Button", {"colors": BUTTON_COLORS}),
            comp("LanguageCheckBoxBehaviour", {"checkBoxType": "LANGUAGE", "enabledValue": i + 1}),
        ], [label("Label", stretch(24, 0, 24, 0), term, 40, CREAM, bold=True)]))
    return window_frame("LanguageWindow", [1000, 800], "settings_language", "languagesettings_clickclose", choices,
                        window, comp("LanguageWindowController", {"window": window, "selectedColor": ROSE,
                                                                  "unselectedColor": SECONDARY}))


# What the game is made with, and under which licence.
CREDITS = [
    ("credits_libraries", ["SDL2 · zlib License", "libepoxy · MIT License", "Mesa (OpenGL, EGL) · MIT License",
                           "GLM · MIT License", "Bullet Physics · zlib License", "Recast & Detour · zlib License",
                           "OpenAL Soft · LGPL 2.1", "Ogg, Vorbis, Theora · BSD 3-Clause",
                           "FreeType · FreeType License", "Fontconfig · MIT License",
                           "JSON for Modern C++ · MIT License", "stb · MIT License / public domain"]),
    ("credits_fonts", ["DejaVu Sans · DejaVu Fonts License", "WenQuanYi Micro Hei · Apache License 2.0"]),
    ("credits_tools", ["SoX · GPL 2", "eSpeak NG · GPL 3", "vorbis-tools · GPL 2"]),
]


def credits_window(ids):
    window = ids()
    blocks = []
    columns = [(60, 170, [CREDITS[0]]), (720, 170, CREDITS[1:])]
    for x, y, sections in columns:
        for term, lines in sections:
            key = term.split("_")[1].capitalize()
            blocks.append(label(key + "Heading", place([0, 0], [0, 0], [x, y], [580, 56]), term, 36, AMBER,
                                "MiddleLeft", bold=True))
            y += 64
            body = obj(key + "List", place([0, 0], [0, 0], [x, y], [580, 46 * len(lines)]),
                       [text(28, CREAM, "UpperLeft", "\n".join(lines))])
            body["components"][1]["fields"]["lineSpacing"] = 1.2
            blocks.append(body)
            y += 46 * len(lines) + 40
    return window_frame("CreditsWindow", [1360, 1000], "credits_title", "credits_clickclose", blocks, window,
                        comp("CreditsWindowController", {"window": window}))


def menu_scene():
    ids = Ids()
    play, window = play_window(ids)
    title = obj("Title", place([0, 0], [0, 0], [160, 110], [1100, 300]), [], [
        obj("Glow", place([0, 0.5], [0, 0.5], [-120, 10], [1000, 360]), [image("#f2b45a26", "glow_soft.png")]),
        obj("Name", stretch(), [text(170, CREAM, "MiddleLeft", "VELORIN", bold=True),
                                comp("Shadow", {"effectColor": "#100d2299", "effectDistance": [0, 8]})]),
    ])
    rate_content, rate_done = ids(), ids()
    rate = obj("RateButton", place([1, 1], [1, 1], [-60, -90], [420, TOUCH]), [
        image(SECONDARY, "button_rounded.png", sliced=True, raycast=True), comp("Button", {"colors": BUTTON_COLORS}),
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
    controllers, windows = zip(settings_window(ids), language_window(ids), credits_window(ids), controls_window(ids))
    menu = obj("Menu", stretch(), [canvas(0), comp("FirstMenuController"), play] + list(controllers),
               sky() + skyline() + [title] + menu_buttons() + [rate, window] + list(windows))
    write("Menu", [menu])


if __name__ == "__main__":
    startup_scene()
    menu_scene()
