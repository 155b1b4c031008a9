#!/usr/bin/env python3
"""The settings panel, shared by the menu scene and the gameplay scene's pause panel.

tools/make_menu.py puts it on the menu's canvas; run on its own, this script puts it (and the
pause panel's SETTINGS button) into assets/scenes/gameplay.json, replacing what an earlier run put
there, and leaves every other object of that scene as it is.

Everything sits in the left 940 pixels of the 1280×720 canvas and below its top 100, clear of the
top banner and of the medium rectangle in the lower right that the pause panel shows.

    python3 tools/settings_panel.py [REPO_ROOT]
"""

import json
import sys
from pathlib import Path

INK = "#ffffff"
GOLD = "#ffd700"
BOX = "#101820"  # opaque: what it opens over (the pause panel) stays hidden under it
BUTTON = "#2a6fdb"
MUTED = "#3b4654"
PANEL_ID = "settings_panel"
# The box's centre: left of the screen's middle, so its right edge (x = 280, screen x 920) stays
# left of the medium rectangle (screen x 960 and beyond).
BOX_X = -170
BOX_SIZE = (900, 540)
BOX_Y = -20  # its top 110 pixels below the screen's, under the 100 pixels of the top banner
ROW_TOP = 160
ROW_STEP = 50  # nine rows in the box's height, each 46 tall
ACTIONS = ["STEER LEFT", "STEER RIGHT", "ACCELERATE", "BRAKE", "HORN", "HEADLIGHTS", "SEAT BELT"]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(0, 0), anchor_max=None):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": [0.5, 0.5],
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


FULL = dict(anchor=(0, 0), anchor_max=(1, 1))


def node(name, transform, components=(), children=(), id=None, active=True):
    o = {"name": name, "transform": transform}
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def text(value, size=26, color=INK, align=4, smallest=None):
    fields = {"text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if smallest:
        fields["minFontSize"] = smallest
    return {"type": "Text", "fields": fields}


# Values and key names the panel writes (a key such as BACKSPACE, "AUTO (80%)") are drawn smaller
# rather than out of their buttons.
VALUE_SMALLEST = 14


def label(name, value, pos, size, font=26, color=INK, align=4, id=None):
    return node(name, rect(pos=pos, size=size), [text(value, font, color, align)], id=id)


def button(name, caption, action, pos, size, arg=None, target=PANEL_ID, id=None, color=BUTTON, caption_id=None,
           smallest=None):
    listener = {"target": target, "action": action}
    if arg is not None:
        listener["arg"] = arg
    return node(name, rect(pos=pos, size=size),
                [{"type": "Image", "fields": {"color": color}}, {"type": "Button", "fields": {"onClick": [listener]}}],
                [node("Label", rect(**FULL), [text(caption, 26, smallest=smallest)], id=caption_id)], id=id)


def focus_frame():
    edges = [("Top", ((0, 1), (1, 1), (12, 6))), ("Bottom", ((0, 0), (1, 0), (12, 6))),
             ("Left", ((0, 0), (0, 1), (6, 12))), ("Right", ((1, 0), (1, 1), (6, 12)))]
    return node("FocusFrame", {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [100, 100]}},
                [], [node(n, rect(a, size=s, anchor_max=b), [{"type": "Image", "fields": {"color": GOLD, "raycastTarget": False}}])
                     for n, (a, b, s) in edges], id="settings_focus", active=False)


def settings_panel(focus=None, covers=()):
    """The panel; `focus` names the canvas's focus frame, else the panel brings its own. The objects
    named in `covers` are hidden while it is open."""
    # Columns inside the box, left to right: captions 260 wide (RENDER SCALE and COLOUR-BLIND at
    # the largest text size), values 200, key captions 250 (STEER RIGHT), key buttons 120.
    caption_x, value_x, key_caption_x, key_x = -310, -70, 175, 380
    rows = []

    def y(i):
        return ROW_TOP - i * ROW_STEP

    def volume(i, name, caption, quieter, louder):
        rows.append(label(f"{name}Caption", caption, (caption_x, y(i)), (260, 50), align=3))
        rows.append(button(f"{name}Quieter", "-", f"SettingsPanel.{quieter}", (value_x - 75, y(i)), (50, 46),
                           id=f"settings_{name.lower()}_down"))
        value = label(f"{name}Value", "100%", (value_x, y(i)), (100, 46), id=f"settings_{name.lower()}_value")
        value["components"][0]["fields"]["minFontSize"] = VALUE_SMALLEST
        rows.append(value)
        rows.append(button(f"{name}Louder", "+", f"SettingsPanel.{louder}", (value_x + 75, y(i)), (50, 46),
                           id=f"settings_{name.lower()}_up"))

    def choice(i, name, caption, action):
        rows.append(label(f"{name}Caption", caption, (caption_x, y(i)), (260, 50), align=3))
        rows.append(button(name, "", f"SettingsPanel.{action}", (value_x, y(i)), (200, 46),
                           id=f"settings_{name.lower()}", caption_id=f"settings_{name.lower()}_value",
                           smallest=VALUE_SMALLEST))

    volume(0, "Sound", "SOUND", "SoundQuieter", "SoundLouder")
    volume(1, "Music", "MUSIC", "MusicQuieter", "MusicLouder")
    choice(2, "Fullscreen", "FULL SCREEN", "ToggleFullscreen")
    choice(3, "Detail", "DETAIL", "NextDetail")
    choice(4, "RenderScale", "RENDER SCALE", "NextRenderScale")
    choice(5, "FrameCap", "FRAME RATE", "NextFrameCap")
    choice(6, "TextSize", "TEXT SIZE", "NextTextSize")
    choice(7, "ColourBlind", "COLOUR-BLIND", "ToggleColourBlind")

    keys = [label("KeysCaption", "KEYS", (key_caption_x, 230), (250, 40), 24, GOLD)]
    for i, action in enumerate(ACTIONS):
        keys.append(label(f"Key{i}Caption", action, (key_caption_x, y(i)), (250, 46), align=3))
        keys.append(button(f"Key{i}", "", "SettingsPanel.RebindKey", (key_x, y(i)), (120, 46), arg=i,
                           id=f"settings_key{i}", caption_id=f"settings_key{i}_value", smallest=VALUE_SMALLEST))
    keys.append(button("ResetKeys", "DEFAULT KEYS", "SettingsPanel.ResetKeys", (key_caption_x + 70, y(7)), (260, 46),
                       id="settings_reset_keys", color=MUTED))

    box = node("Box", rect(pos=(BOX_X, BOX_Y), size=BOX_SIZE), [{"type": "Image", "fields": {"color": BOX}}], [
        label("Title", "SETTINGS", (-230, 230), (400, 56), 44, GOLD),
        button("Back", "BACK", "GameObject.SetActive", (key_x, 230), (120, 50), arg=False, target=PANEL_ID,
               id="settings_back", color=MUTED),
        *rows, *keys,
        label("Prompt", "", (-10, y(8)), (860, 40), 22, GOLD, align=3, id="settings_prompt"),
    ])
    fields = {name: {"ref": f"settings_{key}_value"} for name, key in [
        ("soundValue", "sound"), ("musicValue", "music"), ("fullscreenValue", "fullscreen"), ("detailValue", "detail"),
        ("frameCapValue", "framecap"), ("textSizeValue", "textsize"), ("colourBlindValue", "colourblind"),
        ("renderScaleValue", "renderscale")]}
    fields["keyValues"] = [{"ref": f"settings_key{i}_value"} for i in range(len(ACTIONS))]
    fields["prompt"] = {"ref": "settings_prompt"}
    navigation = {"type": "KeyNavigation", "fields": {"backButton": {"ref": "settings_back"},
                                                      "firstButton": {"ref": "settings_sound_up"},
                                                      "focusFrame": {"ref": focus or "settings_focus"}}}
    cover = [{"type": "HudCover", "fields": {"hides": [{"ref": c} for c in covers]}}] if covers else []
    return node("SettingsPanel", rect(**FULL),
                [{"type": "Image", "fields": {"color": "#000000a0"}}, {"type": "SettingsPanel", "fields": fields},
                 navigation] + cover,
                [box] + ([] if focus else [focus_frame()]), id=PANEL_ID, active=False)


def open_button(pos, size=(200, 80)):
    """The button that opens the panel (same canvas)."""
    return button("Settings", "SETTINGS", "GameObject.SetActive", pos, size, arg=True, id="settings_open")


# The driving screen's red and green cues and their colour-blind pair (orange and blue).
CUES = {"ctl_brake": ("#b43232c0", "#e68a1ac0"), "ctl_accelerate": ("#32a050c0", "#3a78e6c0")}


def walk(o):
    yield o
    for c in o.get("children", []):
        yield from walk(c)


def patch_gameplay(root):
    path = root / "assets/scenes/gameplay.json"
    scene = json.loads(path.read_text())
    canvas = next(o for o in scene["objects"] if o.get("id") == "canvas" or o.get("name") == "Canvas")
    canvas["children"] = [c for c in canvas["children"] if c.get("id") != PANEL_ID]
    pause = next(c for c in canvas["children"] if c.get("id") == "pause_panel")
    pause["children"] = [c for c in pause["children"] if c.get("id") != "settings_open"]
    pause["children"].append(open_button((-150, -190), (420, 70)))
    # The pause panel's title and buttons wait hidden under the box: on a 16:10 screen the title
    # stands above the box's top edge.
    for c in pause["children"]:
        if c.get("name") == "Title":
            c["id"] = "pause_title"
    covers = [c["id"] for c in pause["children"] if c.get("id")]
    # just above the pause panel, so it covers it and the pause panel's buttons wait below
    canvas["children"].insert(canvas["children"].index(pause) + 1, settings_panel(focus="focus_frame", covers=covers))
    for o in walk(canvas):
        cues = CUES.get(o.get("id"))
        if cues:
            o["components"] = [c for c in o["components"] if c["type"] != "ColourCue"]
            o["components"].append({"type": "ColourCue", "fields": {"normalColor": cues[0], "safeColor": cues[1]}})
        for c in o.get("components", []):
            if c["type"] == "BusControls":
                # the panel takes the keys while it is up (Escape closes it, not the pause)
                c["fields"]["settingsPanel"] = {"ref": PANEL_ID}
    path.write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    patch_gameplay(root)


if __name__ == "__main__":
    main()
