#!/usr/bin/env python3
"""Writes the menu scene, assets/scenes/menu.json (build index 1).

The scene holds the menu's controller, the garage (a floor south of the town with the six buses in a
row, their camera points and the orbiting camera) and one canvas with the panels: main menu, mode
selection, garage, level selection, loading, the banner overlay and the quit question. The day
environment is loaded on top by the menu itself, so the town stands behind the garage.

Bus names, prices and specification values come from tools/make_buses.py.

    python3 tools/make_menu.py [REPO_ROOT]
"""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_buses import BUSES  # noqa: E402
from settings_panel import node, settings_panel  # noqa: E402

LEVELS = 11
GARAGE_Z = -300.0      # south of the town's last road (z = -200) and its blocks
BUS_SPACING = 30.0     # far enough apart that one bus fills the view
BUS_YAW = 210.0        # the bus shows its front and right-hand side with the door
ORBIT_DISTANCE = 15.0
# The view turns round a point this far to the bus's left, so the bus stands right of the panel.
PIVOT_SHIFT = 2.0
FLOOR_TOP = 0.03       # just above the environment's ground, which would otherwise show through
PIVOT_HEIGHT = 1.6
INK = "#ffffff"
GOLD = "#ffd700"
PANEL = "#101820f0"
BUTTON = "#2a6fdb"
GO = "#28a050"
AD = "#e67e22"
MUTED = "#3b4654"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


FULL = dict(anchor_min=(0, 0), anchor_max=(1, 1))


def image(color, raycast=None, **fields):
    f = {"color": color}
    if raycast is not None:
        f["raycastTarget"] = raycast
    f.update(fields)
    return {"type": "Image", "fields": f}


def text(value, size=30, color=INK, align=4):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align,
                                       "raycastTarget": False}}


def label(name, value, font=30, color=INK, id=None, align=4, **place):
    return node(name, rect(**place), [text(value, font, color, align)], id=id)


# Right of the counter's coin: a balance grown by digits is drawn smaller rather than under it.
COUNT_SMALLEST = 18


def coin_count(name, font, id, **place):
    o = label(name, "0", font, GOLD, id=id, **place)
    o["components"][0]["fields"]["minFontSize"] = COUNT_SMALLEST
    return o


# A button that invites a press breathes (game time runs in the menus).
PULSE = {"type": "ButtonScaling", "fields": {"Is_Scale": True, "Is_Loop": True, "StaringValue": [1, 1, 1],
                                             "EndingValue": [1.08, 1.08, 1], "Duration": 0.6}}


def button(name, caption, action, target="menu", arg=None, color=BUTTON, size=(240, 80), pos=(0, 0),
           anchor=(0.5, 0.5), font=30, id=None, active=True, sprite=None, extra=(), motion=None):
    listener = {"target": target, "action": action}
    if arg is not None:
        listener["arg"] = arg
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    children = [label("Label", caption, font, **FULL)] if caption else []
    children += list(extra)
    return node(name, rect(anchor, pos=pos, size=size),
                [{"type": "Image", "fields": fields}, {"type": "Button", "fields": {"onClick": [listener]}}]
                + ([motion] if motion else []),
                children, id=id, active=active)


def nav(back=None, first=None, keys=(), buttons=()):
    f = {"focusFrame": {"ref": "focus_frame"}}
    if back:
        f["backButton"] = {"ref": back}
    if first:
        f["firstButton"] = {"ref": first}
    if keys:
        f["shortcutKeys"] = list(keys)
        f["shortcutButtons"] = [{"ref": b} for b in buttons]
    return {"type": "KeyNavigation", "fields": f}


def panel(name, id, components, children, color=PANEL, active=False):
    comps = [image(color)] if color else []
    return node(name, rect(**FULL), comps + list(components), children, id=id, active=active)


# ---------------------------------------------------------------- panels

def main_panel():
    return panel("MainMenuPanel", "main_panel", [nav(back="quit_btn", first="play_btn")], [
        label("Title", "COACHLINE", 96, GOLD, pos=(0, 170), size=(1000, 130), id="main_title"),
        label("Tagline", "Drive the town by day, by night, and race for the finish", 30, INK, pos=(0, 75), size=(1100, 50),
              id="main_tagline"),
        button("Play", "PLAY", "MainMenu.PlaybtnPressed", color=GO, size=(340, 110), pos=(0, -40), font=48, id="play_btn",
               motion=PULSE),
        button("RateUs", "RATE US", "MainMenu.Rateus", size=(250, 70), pos=(-290, -200), font=28, id="main_rate"),
        button("MoreGames", "MORE GAMES", "MainMenu.MoreGame", size=(250, 70), pos=(0, -200), font=28, id="main_more"),
        button("Privacy", "PRIVACY", "MainMenu.Privacy", size=(250, 70), pos=(290, -200), font=28, id="main_privacy"),
        button("Settings", "SETTINGS", "GameObject.SetActive", target="settings_panel", arg=True, color=MUTED,
               size=(200, 60), pos=(310, 70), anchor=(0, 0), font=26, id="settings_open"),
        button("Quit", "QUIT", "GameObject.SetActive", target="quit_panel", arg=True, color=MUTED,
               size=(160, 60), pos=(100, 70), anchor=(0, 0), font=26, id="quit_btn"),
        {"prefab": "prefabs/cross_promotion.json", "id": "cross_promo", "name": "CrossPromotion"},
    ])


# What the settings and quit panels hide while they are open over the main menu: their boxes do
# not cover the whole screen, and pieces of the title and buttons showing round them read as part
# of them.
MAIN_MENU_ITEMS = ["main_title", "main_tagline", "play_btn", "main_rate", "main_more", "main_privacy", "settings_open",
                   "quit_btn", "cross_promo"]


def progress(mode, id):
    """The share of the mode's levels reached, as a bar and a percentage (filled each time it shows)."""
    return node("Progress", rect(pos=(0, -105), size=(280, 50)),
                [{"type": "Percentagebar", "fields": {"perTxt": {"ref": f"{id}_pct"}, "fillbar": {"ref": f"{id}_bar"},
                                                      "modenumber": mode}}], [
        node("Back", rect(pos=(0, 10), size=(280, 16)), [image("#00000060", raycast=False)]),
        node("Fill", rect(pos=(0, 10), size=(280, 16)), [image(GOLD, raycast=False, type=3, fillAmount=0.0)],
             id=f"{id}_bar"),
        label("Percent", "0%", 20, INK, id=f"{id}_pct", pos=(0, -14), size=(280, 26)),
    ])


def mode_card(name, caption, note, mode, x, id, color, active=True):
    return button(name, None, "MainMenu.ModetnPressed", arg=mode, color=color, size=(340, 300), pos=(x, -10),
                  id=id, active=active, extra=[
                      label("Label", caption, 38, INK, pos=(0, 60), size=(320, 120)),
                      label("Note", note, 24, INK, pos=(0, -40), size=(320, 70)),
                      progress(mode, id)])


def mode_panel():
    locked = node("RacingLocked", rect(pos=(380, -10), size=(340, 300)), [image("#46505c")], [
        label("Label", "RACING", 38, INK, pos=(0, 90), size=(320, 60)),
        label("Lock", "LOCKED", 30, GOLD, pos=(0, 35), size=(320, 50)),
        label("Note", "Reach level 6 of career by day, or", 22, INK, pos=(0, -15), size=(320, 50)),
        button("WatchAd", "WATCH AD TO UNLOCK", "ModeSelection.watchadstounlock", target="mode_panel", color=AD,
               size=(290, 70), pos=(0, -95), font=24, id="mode_ad_btn"),
    ], id="racing_locked")
    return panel("ModeSelection", "mode_panel", [
        {"type": "ModeSelection", "fields": {"unlockedpanel": {"ref": "racing_btn"}, "lockedpanel": {"ref": "racing_locked"}}},
        nav(back="mode_back", first="day_btn"),
    ], [
        label("Title", "CHOOSE A MODE", 56, GOLD, pos=(0, 230), size=(700, 80)),
        mode_card("CareerDay", "CAREER\nBY DAY", "Routes, stops and passengers in daylight", 1, -380, "day_btn", "#2f86c8"),
        mode_card("CareerNight", "CAREER\nBY NIGHT", "The same town after dark: lights on", 2, 0, "night_btn", "#263a78"),
        mode_card("Racing", "RACING", "First bus to the finish wins", 3, 380, "racing_btn", "#b8352b"),
        locked,
        button("Back", "BACK", "MainMenu.backModePressed", color=MUTED, size=(180, 70), pos=(110, -110),
               anchor=(0, 1), font=28, id="mode_back"),
    ])


def spec_bar(bus_n, i, caption, value, y):
    bar_id = f"spec{bus_n}_{i}"
    return node(f"Spec{i}", rect(pos=(0, y), size=(380, 34)), [], [
        label("Name", caption, 24, INK, align=3, pos=(-110, 0), size=(160, 34)),
        node("Back", rect(pos=(80, 0), size=(210, 20)), [image("#ffffff40", raycast=False)]),
        node("Fill", rect(pos=(80, 0), size=(210, 20)),
             [image(GOLD, raycast=False, type=3, fillAmount=value)], id=bar_id),
    ]), {"fillbar": {"ref": bar_id}, "fillbarValue": value}


def bus_specs(bus):
    return [("SPEED", (bus["speed"] - 50) / 60), ("HANDLING", (bus["steer"] - 24) / 14),
            ("SEATS", bus["seats"] / 90), ("SIZE", bus["length"] * bus["height"] / 50)]


# The bus's card stands at the upper left of the screen and its buttons in the lower right, under
# the price: the panel spans the screen and places each from its own corner, so they keep their
# places on any shape of screen (placed from the card, the PLAY button ran into the price plate on
# a 16:10 screen).
CARD = (220, -330)  # the card's centre, from the upper left corner
PLAY_CORNER = (-200, 90)  # the PLAY and BUY buttons' centre, from the lower right corner, under the price
TRY_CORNER = (-200, 270)  # the try-for-an-ad button's, above the price


def on_card(dx, dy):
    """A place on the bus's card, from its centre."""
    return dict(anchor_min=(0, 1), pos=(CARD[0] + dx, CARD[1] + dy))


def properties_panel(bus):
    n = bus["n"]
    bars, records = [], []
    for i, (caption, value) in enumerate(bus_specs(bus)):
        value = round(min(1.0, max(0.1, value)), 2)
        obj, rec = spec_bar(n, i, caption, value, 38 - i * 38)
        bars.append(obj)
        records.append(rec)
    unlocked = node("Owned", rect(**FULL), [], [
        label("Owned", "OWNED", 28, "#7dff9a", size=(380, 40), **on_card(0, -125)),
        button("Play", "PLAY", "MainMenu.CharcterPlaybtnPressed", color=GO, size=(300, 90), pos=PLAY_CORNER,
               anchor=(1, 0), font=40, id=f"play{n}"),
    ], id=f"owned{n}")
    locked = node("Locked", rect(**FULL), [], [
        label("Locked", "LOCKED", 28, "#ff9a7d", size=(380, 40), **on_card(0, -125)),
        button("Buy", "BUY", "charcterSelection.BuybtnPressed", target="garage_panel", color=GO,
               size=(300, 90), pos=PLAY_CORNER, anchor=(1, 0), font=40, id=f"buy{n}"),
        button("Try", "TRY FOR AN AD", "charcterSelection.WatchAdTOTryTrcuk", target="garage_panel", color=AD,
               size=(300, 56), pos=TRY_CORNER, anchor=(1, 0), font=22, id=f"try{n}"),
    ], id=f"locked{n}")
    return node(f"Bus{n}Properties", rect(**FULL),
                [{"type": "unlockchar", "fields": {
                    "ColorID": n, "charID": n, "unlockpanel": {"ref": f"owned{n}"}, "lockedpanel": {"ref": f"locked{n}"},
                    "specifation": records}}],
                [node("Card", rect(size=(420, 300), **on_card(0, 0)), [image("#101820c0")]),
                 label("Name", bus["name"], 34, GOLD, size=(400, 46), **on_card(0, 115)),
                 label("Seats", f"{bus['seats']} seats  ·  {bus['length']:.1f} m", 22, INK, size=(400, 32),
                       **on_card(0, 74))]
                + [node("Specs", rect(size=(380, 200), **on_card(0, 0)), [], bars), unlocked, locked],
                id=f"props{n}", active=False)


def daily_bonus():
    """Coins once a day: the button waits behind its countdown until the day is over."""
    timer = node("Countdown", rect(**FULL), [image("#1b2430", raycast=False)], [
        label("Caption", "NEXT BONUS IN", 18, INK, pos=(-68, 0), size=(150, 40)),
        node("Time", rect(pos=(80, 0), size=(130, 40)), [text("", 24, GOLD), {"type": "TimedUnlock", "fields": {
            "timePrefString": "DAILY_BONUS_TIME", "unlockPrefString": "DAILY_BONUS_READY", "minutesToUnlock": 1440,
            "timerTextComponent": {"ref": "bonus_time"}, "normalButton": {"ref": "bonus_btn"},
            "unlock_popup": {"ref": "bonus_ready"}}}], id="bonus_time"),
    ])
    ready = label("Ready", "YOUR DAILY COINS ARE HERE!", 20, GOLD, id="bonus_ready", pos=(0, -46), size=(300, 30))
    ready["active"] = False
    bonus = button("DailyBonus", "DAILY BONUS: +100", "DailyBonus.Collect", target="bonus_btn", color="#8e44ad",
                   size=(300, 56), pos=(-180, -235), anchor=(1, 1), font=22, id="bonus_btn", extra=[timer, ready])
    bonus["components"].append({"type": "DailyBonus", "fields": {"coins": 100, "timer": {"ref": "bonus_time"},
                                                                 "coinsLabel": {"ref": "garage_coins"}}})
    return bonus


def garage_panel():
    props = [properties_panel(b) for b in BUSES]
    # The bus's card on the left lies under these two; the coins and the price stay in sight (the
    # box ends above the price plate).
    covers_card = {"type": "HudCover", "fields": {"hides": [{"ref": f"props{b['n']}"} for b in BUSES]}}
    not_enough = node("NotEnoughCoins", rect(**FULL), [image("#000000b0"), covers_card], [
        node("Box", rect(size=(600, 290)), [image(PANEL)], [
            label("Title", "NOT ENOUGH COINS", 44, GOLD, pos=(0, 100), size=(520, 60)),
            label("Text", "Win levels for coins, or watch an ad for 200.", 26, INK, pos=(0, 35), size=(600, 50)),
            button("Watch", "WATCH AD: +200", "charcterSelection.watachadstogetCoins", target="garage_panel",
                   color=AD, size=(300, 70), pos=(-150, -80), font=26, id="coins_ad2_btn"),
            button("Close", "CLOSE", "charcterSelection.backnotEnghcoins", target="garage_panel", color=MUTED,
                   size=(200, 70), pos=(160, -80), font=26, id="not_enough_close"),
        ]),
    ], id="not_enough")
    not_enough["components"].append(nav(back="not_enough_close", first="coins_ad2_btn"))
    congrats = node("Congratulation", rect(**FULL), [image("#000000b0"), covers_card], [
        label("Title", "ENJOY THE RIDE!", 52, GOLD, pos=(0, 140), size=(800, 70)),
        node("Icon", rect(size=(300, 150)), [image("#ffffff", sprite="sprites/bus_1.png", preserveAspect=True)], id="try_icon"),
        label("Text", "This bus is yours for the next level.", 28, INK, pos=(0, -130), size=(800, 50)),
    ], id="congrats", active=False)
    return node("CharcterPanel", rect(**FULL), [
        {"type": "UiGroup", "fields": {"alpha": 1}},
        {"type": "charcterSelection", "fields": {
            "players": [None] + [{"ref": f"garage_bus{b['n']}/bus", "component": "Rigidbody"} for b in BUSES],
            "propertiesPanel": [None] + [{"ref": f"props{b['n']}"} for b in BUSES],
            "prices": [0] + [b["price"] for b in BUSES],
            "pricetxt": {"ref": "price_txt"},
            "notEnoughcoinsPanel": {"ref": "not_enough"},
            "playerCameraPosition": [None] + [{"ref": f"cam_point{b['n']}"} for b in BUSES],
            "Camerapos": {"ref": "camera_rig"},
            "CongratulationPanel": {"ref": "congrats"},
            "truckIcon": {"ref": "try_icon"},
            "tryTruckIcon": [None] + [f"sprites/bus_{b['n']}.png" for b in BUSES],
            "levelselection": {"ref": "level_panel"}}},
        {"type": "GarageScroller", "fields": {
            "canvasGroup": {"ref": "garage_panel", "component": "UiGroup"}, "targetCamera": {"ref": "garage_camera"},
            "yMinLimit": 2, "yMaxLimit": 45, "orbitCenter": {"ref": "camera_rig"}}},
        nav(back="garage_back", first="play1", keys=("left", "right"), buttons=("garage_prev", "garage_next")),
    ], props + [
        label("Title", "GARAGE", 48, GOLD, anchor_min=(0.5, 1), pos=(0, -100), size=(400, 60)),
        button("Back", "BACK", "MainMenu.backCharacterPressed", color=MUTED, size=(180, 70), pos=(110, -110),
               anchor=(0, 1), font=28, id="garage_back"),
        node("Coins", rect((1, 1), pos=(-150, -100), size=(240, 60)), [
            image("#00000080"), {"type": "ShowCoins", "fields": {"coinsTxt": {"ref": "garage_coins_txt"}}}], [
            node("Icon", rect((0, 0.5), pos=(34, 0), size=(44, 44)), [image("#ffffff", raycast=False, sprite="sprites/coin.png")]),
            coin_count("Value", 34, id="garage_coins_txt", pos=(27, 0), size=(170, 60)),
        ], id="garage_coins"),
        button("CoinsAd", "WATCH AD: +200 COINS", "charcterSelection.watachadstogetCoins", target="garage_panel",
               color=AD, size=(300, 56), pos=(-180, -170), anchor=(1, 1), font=22, id="coins_ad_btn"),
        daily_bonus(),
        button("Previous", None, "charcterSelection.PreArrowPressed", target="garage_panel", color="#ffffff",
               size=(110, 110), pos=(-90, 80), anchor=(0.5, 0), sprite="sprites/arrow_left.png", id="garage_prev"),
        button("Next", None, "charcterSelection.nextArrowPressed", target="garage_panel", color="#ffffff",
               size=(110, 110), pos=(90, 80), anchor=(0.5, 0), sprite="sprites/arrow_right.png", id="garage_next"),
        node("PricePlate", rect((1, 0), pos=(-200, 180), size=(300, 64)), [image("#101820c0")], [
            label("Caption", "PRICE", 26, INK, pos=(-90, 0), size=(110, 60)),
            node("Icon", rect(pos=(-10, 0), size=(40, 40)), [image("#ffffff", raycast=False, sprite="sprites/coin.png")]),
            label("Value", "0", 34, GOLD, id="price_txt", align=3, pos=(90, 0), size=(120, 60)),
        ]),
    ] + [not_enough, congrats], id="garage_panel", active=False)


def level_button(level, locked):
    col, row = (level - 1) % 6, (level - 1) // 6
    pos = (-500 + col * 170, 90 - row * 170)
    if locked:
        return button(f"Level{level}Locked", None, "MainMenu.click", color="#46505c", size=(150, 130), pos=pos,
                      id=f"level{level}_locked", extra=[
                          label("Number", str(level), 44, "#aab4c0", pos=(0, 22), size=(140, 60)),
                          label("Lock", "AD TO OPEN", 18, GOLD, pos=(0, -35), size=(140, 40))])
    return button(f"Level{level}", None, "MainMenu.click", color=BUTTON, size=(150, 130), pos=pos,
                  id=f"level{level}_open", extra=[
                      label("Number", str(level), 52, INK, pos=(0, 12), size=(140, 70)),
                      label("Caption", "LEVEL", 20, INK, pos=(0, -40), size=(140, 30))])


def level_panel():
    opened = [level_button(n, False) for n in range(1, LEVELS + 1)]
    locked = [level_button(n, True) for n in range(1, LEVELS + 1)]
    return panel("LevelPanel", "level_panel", [
        {"type": "LevelSelection", "fields": {
            "unlocklevels": [None] + [{"ref": f"level{n}_open"} for n in range(1, LEVELS + 1)],
            "lockedlevels": [None] + [{"ref": f"level{n}_locked"} for n in range(1, LEVELS + 1)],
            "loadingPanel": {"ref": "loading_panel"}}},
        nav(back="level_back", first="level1_open"),
    ], [
        label("Title", "CHOOSE A LEVEL", 56, GOLD, pos=(-80, 230), size=(620, 80)),
        button("Back", "BACK", "MainMenu.backLevelSelection", color=MUTED, size=(180, 70), pos=(110, -110),
               anchor=(0, 1), font=28, id="level_back"),
    ] + opened + locked)


def loading_panel():
    return panel("LoadingPanel", "loading_panel", [
        {"type": "Loading", "fields": {"SceneIndex": 2, "isSplash": False, "fillbar": {"ref": "loading_bar"},
                                       "percantagetxt": {"ref": "loading_pct"}}}], [
        label("Title", "LOADING", 48, INK, pos=(0, 80), size=(600, 80)),
        node("BarBack", rect(pos=(0, -20), size=(800, 40)), [image("#333333")]),
        node("Bar", rect(pos=(0, -20), size=(800, 40)), [image("#3cb44b", type=3, fillAmount=0.0)], id="loading_bar"),
        label("Percent", "", 36, INK, id="loading_pct", pos=(0, -90), size=(300, 60)),
    ], color="#101820ff")


def banner_overlay():
    # Sits behind the medium rectangle (300×250 in the lower right corner) while it is up, its
    # caption just above it; it catches no pointer, so the level list beside it stays usable.
    return node("BannerView", rect((1, 0), pos=(-150, 140), size=(300, 280), pivot=(0.5, 0.5)),
                [image("#000000a0", raycast=False)],
                [label("Text", "ADVERTISEMENT", 22, "#c0c8d0", pos=(0, 125), size=(300, 30))],
                id="banner_view", active=False)


def quit_panel():
    return node("QuitPanel", rect(**FULL), [image("#000000c0"), nav(back="quit_no", first="quit_no"),
                                            {"type": "HudCover", "fields": {"hides": [{"ref": i} for i in MAIN_MENU_ITEMS]}}], [
        node("Box", rect(size=(600, 300)), [image(PANEL)], [
            label("Title", "LEAVE THE GAME?", 48, GOLD, pos=(0, 70), size=(580, 70)),
            button("Yes", "YES", "AppQuit.Quit", target="menu", color="#b8352b", size=(200, 80), pos=(-120, -60), id="quit_yes"),
            button("No", "NO", "GameObject.SetActive", target="quit_panel", arg=False, color=GO,
                   size=(200, 80), pos=(120, -60), id="quit_no"),
        ]),
    ], id="quit_panel", active=False)


def focus_frame():
    # The keyboard's focus: four bars round the focused button, drawn over everything.
    bar = "#ffd700"
    edges = [("Top", dict(anchor_min=(0, 1), anchor_max=(1, 1), pos=(0, 0), size=(12, 6))),
             ("Bottom", dict(anchor_min=(0, 0), anchor_max=(1, 0), pos=(0, 0), size=(12, 6))),
             ("Left", dict(anchor_min=(0, 0), anchor_max=(0, 1), pos=(0, 0), size=(6, 12))),
             ("Right", dict(anchor_min=(1, 0), anchor_max=(1, 1), pos=(0, 0), size=(6, 12)))]
    return node("FocusFrame", rect((0, 0), pivot=(0, 0), size=(100, 100)), [],
                [node(n, rect(**e), [image(bar, raycast=False)]) for n, e in edges], id="focus_frame", active=False)


# ---------------------------------------------------------------- the garage in the world

def garage_world():
    buses, points, bays = [], [], []
    for i, bus in enumerate(BUSES):
        n = bus["n"]
        x = (i - 2.5) * BUS_SPACING
        buses.append({"prefab": f"prefabs/buses/bus_{n}_showroom.json", "id": f"garage_bus{n}", "name": f"GarageBus{n}",
                      "active": False, "transform": {"position": [x, FLOOR_TOP + 0.25, GARAGE_Z], "rotation": [0, BUS_YAW, 0]}})
        points.append({"id": f"cam_point{n}", "name": f"CameraPoint{n}",
                       "transform": {"position": [x - PIVOT_SHIFT, FLOOR_TOP + PIVOT_HEIGHT + bus["height"] / 4, GARAGE_Z]}})
        bays.append({"name": f"Bay{n}", "transform": {"position": [x, FLOOR_TOP + 0.01, GARAGE_Z], "rotation": [0, BUS_YAW, 0],
                                                       "scale": [bus["width"] + 1.6, 0.02, bus["length"] + 2]},
                     "components": [{"type": "Shape", "fields": {"mesh": 0, "color": "#d9b23a", "static": True}}]})
    floor = {"name": "Floor", "transform": {"position": [0, FLOOR_TOP - 0.2, GARAGE_Z]},
             "components": [{"type": "BoxCollider", "fields": {"size": [220, 0.4, 60]}}],
             "children": [{"name": "Slab", "transform": {"scale": [220, 0.4, 60]},
                           "components": [{"type": "Shape", "fields": {"mesh": 0, "color": "#8d9299", "static": True}}]}]}
    first = BUSES[0]
    rig = {"id": "camera_rig", "name": "CameraRig",
           "transform": {"position": [-2.5 * BUS_SPACING - PIVOT_SHIFT, FLOOR_TOP + PIVOT_HEIGHT + first["height"] / 4,
                                      GARAGE_Z]},
           "children": [{"id": "garage_camera", "name": "GarageCamera",
                         "transform": {"position": [0, 0, -ORBIT_DISTANCE]},
                         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "depth": 1, "clearFlags": 0,
                                                                      "farClipPlane": 420}}]}]}
    return [{"name": "Garage", "children": [floor] + bays + [{"name": "Buses", "children": buses},
                                                           {"name": "CameraPoints", "children": points}]}, rig]


def services(root):
    boot = json.loads((root / "assets/scenes/boot.json").read_text())
    return [o for o in boot["objects"] if o.get("id") in ("sound", "analytics", "ads")]


def scene(root):
    canvas = node("Canvas", rect(**FULL), [{"type": "Canvas", "fields": {
        "renderMode": 0, "scaleMode": 2, "referenceResolution": [1280, 720], "sortingOrder": 0}}],
        [main_panel(), mode_panel(), garage_panel(), level_panel(), loading_panel(), banner_overlay(), quit_panel(),
         settings_panel(focus="focus_frame", covers=MAIN_MENU_ITEMS), focus_frame()], id="canvas")
    menu = {"id": "menu", "name": "Menu", "components": [
        {"type": "MainMenu", "fields": {
            "MainMenuPanel": {"ref": "main_panel"}, "ModeSelection": {"ref": "mode_panel"},
            "CharcterPanel": {"ref": "garage_panel"}, "LevelPanel": {"ref": "level_panel"},
            "LoadingPanel": {"ref": "loading_panel"}, "loadingforbannerView": {"ref": "banner_view"},
            "daynightSceneIndexForChar": 3}},
        {"type": "AppQuit"}]}
    return {"_": "The menu scene (build index 1): main menu, mode selection, the garage with the six buses in front "
                 "of the day environment, level selection and loading. Written by tools/make_menu.py.",
            "objects": services(root) + [menu] + garage_world() + [canvas]}


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    (root / "assets/scenes/menu.json").write_text(json.dumps(scene(root), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
