#!/usr/bin/env python3
"""Writes the six buses: their models, drivable prefabs, showroom prefabs and livery materials.

Every bus is composed of the renderer's shapes (boxes, cylinders, capsules), so each reads at a glance
by its outline: a city bus, a minibus, a school bus with its bonnet, a high-deck coach, a
double-decker and an electric bus with its roof batteries. The body panels take the bus's livery
material (materials/buses/bus_N.json), which the environment may swap for a day or night variant
(bus_N_day.json, bus_N_night.json) by colour id; windows, tyres and lamps keep their own colours.

    assets/prefabs/buses/bus_N_model.json     what is seen: body, windows, wheels, door, lamps
    assets/prefabs/buses/bus_N.json           the drivable bus of the gameplay scene
    assets/prefabs/buses/bus_N_showroom.json  the model on a body of its own, for the garage

Every bus stands on four wheels of radius 0.55 whose centres are at y = 0.3 of the bus's origin, so
the ground is 0.25 below the origin. The door is on the right-hand side (+X) near the front; its
animator slides it back along the body (anim/door.json). The gameplay scene's bus list is rewritten
to use the drivable prefabs.

    python3 tools/make_buses.py [REPO_ROOT]
"""

import json
import math
import sys
from pathlib import Path

BOX, CYLINDER, CAPSULE, SPHERE = 0, 1, 2, 3
WHEEL_Y = 0.3
GROUND = WHEEL_Y - 0.55  # under the tyres
FLOOR = 0.35  # the floor inside the door, a step of 0.6 above the ground
BOTTOM = 0.0  # the body's underside above the origin
# The centre of mass, 1.22 m above the road: about a loaded bus's, and where the handling was tuned.
# The raycast wheels grip sideways at its height rather than at the road, so the lower it sits, the
# more a knock high on the body's side (the racing opponent's) rolls the bus over.
CENTRE_OF_MASS = GROUND + 1.22
GLASS = "#22303a"
TYRE = "#181818"
HUB = "#9aa3ab"
HEAD_LAMP = "#fff6d8"
NIGHT_PAINT_GLOW = 0.35  # the livery at night: bright enough to read against the road, still darker than by day
MAP_MARKER = "#fff4b0"  # the bus on the minimap: pale yellow, apart from the blue route line and the roofs
TAIL_LAMP = "#ff2a1e"

# Bus number, name, outline, livery and what the garage says of it. Lengths and heights are
# metres; `wheels` are the front and rear axle positions along the bus; `speed` is km/h.
BUSES = [
    dict(n=1, key="city", name="CITY BUS", length=11.2, width=2.5, height=2.9, wheels=(3.6, -3.4),
         livery="#e2572b", trim="#f4f1ea", speed=80, steer=32, seats=30, price=0),
    dict(n=2, key="minibus", name="MINIBUS", length=7.4, width=2.3, height=2.6, wheels=(2.5, -2.3),
         livery="#f2f4f7", trim="#2c6fd1", speed=90, steer=36, seats=16, price=300),
    dict(n=3, key="school", name="SCHOOL BUS", length=10.6, width=2.5, height=2.8, wheels=(3.4, -3.0),
         livery="#f5c000", trim="#1b1b1b", speed=72, steer=33, seats=40, price=550),
    dict(n=4, key="coach", name="COACH", length=12.4, width=2.55, height=3.5, wheels=(3.9, -3.6),
         livery="#1f4e9c", trim="#c9ced6", speed=100, steer=30, seats=50, price=800),
    dict(n=5, key="doubledecker", name="DOUBLE-DECKER", length=11.0, width=2.55, height=4.3,
         wheels=(3.4, -3.2), livery="#c8202a", trim="#f2e9d8", speed=70, steer=31, seats=80, price=1000),
    dict(n=6, key="electric", name="ELECTRIC BUS", length=12.0, width=2.55, height=3.1, wheels=(3.8, -3.5),
         livery="#25a55f", trim="#eef3f0", speed=95, steer=32, seats=35, price=1200),
]


def shape(name, mesh, pos, scale, color=None, material=None, rotation=None, emission=None, id=None, map_only=False):
    fields = {"mesh": mesh}
    if material:
        fields["material"] = material
    else:
        fields["color"] = color
    if emission is not None:
        fields["emission"] = emission
    if map_only:
        fields["mapOnly"] = True
    o = {"name": name, "transform": {"position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in scale]},
         "components": [{"type": "Shape", "fields": fields}]}
    if rotation:
        o["transform"]["rotation"] = rotation
    if id:
        o["id"] = id
    return o


def livery(bus):
    return f"materials/buses/bus_{bus['n']}.json"


def box(name, x, y, z, sx, sy, sz, **kw):
    """A box given by its centre and size."""
    return shape(name, BOX, (x, y, z), (sx, sy, sz), **kw)


def window_band(bus, name, y, h, z0, z1, panes):
    """Glass on both sides between z0 and z1, split into panes by body-coloured pillars."""
    w = bus["width"] / 2 + 0.02
    out = []
    for side, x in (("L", -w), ("R", w)):
        out.append(box(f"{name}{side}", x, y, (z0 + z1) / 2, 0.04, h, z1 - z0, color=GLASS))
        step = (z1 - z0) / panes
        for i in range(1, panes):
            out.append(box(f"{name}{side}Pillar{i}", x * 1.004, y, z0 + step * i, 0.04, h + 0.02, 0.12,
                           material=livery(bus)))
    return out


def wheel(name, id, x, z):
    return {"id": id, "name": name, "transform": {"position": [x, WHEEL_Y, z]}, "children": [
        shape("Tyre", CYLINDER, (0, 0, 0), (1.1, 0.4, 1.1), color=TYRE, rotation=[0, 0, 90]),
        shape("Hub", CYLINDER, (0.0, 0, 0), (0.55, 0.42, 0.55), color=HUB, rotation=[0, 0, 90]),
    ]}


def door(bus, z):
    """The passenger door on the right: a doorway and the leaf that slides back when it opens."""
    x = bus["width"] / 2
    h = min(2.3, bus["height"] - 0.35)
    leaf = box("Door", x + 0.06, BOTTOM + h / 2 + 0.15, z, 0.05, h, 1.0, color="#3a4650", id="door")
    leaf["components"].append({"type": "Animator", "fields": {"controller": "anim/door.json", "applyRootMotion": True}})
    return [box("Doorway", x + 0.015, BOTTOM + h / 2 + 0.15, z, 0.02, h, 1.0, color="#0c0f12"), leaf]


def lamps(bus, front, back, y, brake_y):
    """The lamp lenses, in their lit colours: VehicleLamps dims and lights them by day, night and
    braking. The brake lamp high in the middle of the back shows only while the bus brakes."""
    w = bus["width"] / 2 - 0.35
    return [
        box("HeadLampL", -w, y, front + 0.02, 0.4, 0.2, 0.06, color=HEAD_LAMP, emission=1, id="headL"),
        box("HeadLampR", w, y, front + 0.02, 0.4, 0.2, 0.06, color=HEAD_LAMP, emission=1, id="headR"),
        box("TailLampL", -w - 0.05, y + 0.2, back - 0.02, 0.25, 0.45, 0.06, color=TAIL_LAMP, emission=1, id="tailL"),
        box("TailLampR", w + 0.05, y + 0.2, back - 0.02, 0.25, 0.45, 0.06, color=TAIL_LAMP, emission=1, id="tailR"),
        box("BrakeLamp", 0, brake_y, back - 0.02, 0.9, 0.12, 0.06, color=TAIL_LAMP, emission=1, id="brakeC"),
    ]


def lamp_switch(bus, **refs):
    """The VehicleLamps of a bus: its lenses and windows, and what tells it the bus brakes or lights up."""
    fields = {"headLamps": [{"ref": "headL"}, {"ref": "headR"}], "tailLamps": [{"ref": "tailL"}, {"ref": "tailR"}],
              "brakeLamps": [{"ref": "brakeC"}], "cabinLights": [{"ref": g} for g in bus["glass"]]}
    fields.update(refs)
    return {"type": "VehicleLamps", "fields": fields}


def body_parts(bus):
    """Everything but the wheels, by the kind of bus."""
    L, W, H = bus["length"], bus["width"], bus["height"]
    front, back = L / 2, -L / 2
    lv, trim = livery(bus), bus["trim"]
    key = bus["key"]
    parts = []
    if key == "school":
        # A bonnet in front of a squarer box: the school bus's outline.
        nose = 1.6
        cab = front - nose
        parts.append(box("Body", 0, BOTTOM + H / 2, (cab + back) / 2, W, H, cab - back, material=lv, id="body"))
        parts.append(box("Bonnet", 0, BOTTOM + 0.6, cab + nose / 2, W - 0.3, 1.2, nose, material=lv))
        parts.append(box("Grille", 0, BOTTOM + 0.6, front + 0.01, W - 0.9, 0.8, 0.04, color="#2a2a2a"))
        parts.append(box("Windscreen", 0, BOTTOM + 1.9, cab + 0.02, W - 0.3, 1.0, 0.05, color=GLASS))
        parts += window_band(bus, "Windows", BOTTOM + 1.95, 0.85, back + 0.6, cab - 1.4, 7)
        for i, y in enumerate((BOTTOM + 1.2, BOTTOM + 0.8)):
            for side, x in (("L", -W / 2 - 0.03), ("R", W / 2 + 0.03)):
                parts.append(box(f"Stripe{i}{side}", x, y, (cab + back) / 2, 0.03, 0.1, cab - back - 0.2, color=trim))
        parts.append(box("StopSign", -W / 2 - 0.12, BOTTOM + 1.6, cab - 0.9, 0.04, 0.45, 0.45, color="#c81e1e"))
        parts.append(box("RoofLamps", 0, BOTTOM + H + 0.06, cab - 0.2, W - 0.6, 0.12, 0.2, color="#ff9a1a", emission=0.6))
        front_glass = cab
        door_z = cab - 0.8
        lamp_y, lamp_front = BOTTOM + 0.55, front
    elif key == "minibus":
        # A van's outline: a low bonnet, a sloping windscreen and a high roof.
        nose = 1.0
        cab = front - nose
        parts.append(box("Body", 0, BOTTOM + H / 2, (cab + back) / 2, W, H, cab - back, material=lv, id="body"))
        parts.append(box("Bonnet", 0, BOTTOM + 0.55, cab + nose / 2, W, 1.1, nose, material=lv))
        parts.append(box("Windscreen", 0, BOTTOM + 1.55, cab + 0.35, W - 0.2, 1.0, 0.05, color=GLASS,
                         rotation=[-35, 0, 0]))
        parts += window_band(bus, "Windows", BOTTOM + 1.75, 0.75, back + 0.4, cab - 0.2, 4)
        for side, x in (("L", -W / 2 - 0.03), ("R", W / 2 + 0.03)):
            parts.append(box(f"Stripe{side}", x, BOTTOM + 1.05, (front + back) / 2 - 0.3, 0.03, 0.25, L - 1.2, color=trim))
        parts.append(box("Bumper", 0, BOTTOM + 0.2, front + 0.05, W, 0.3, 0.12, color="#2a2a2a"))
        front_glass = cab
        door_z = cab - 1.4
        lamp_y, lamp_front = BOTTOM + 0.75, front
    else:
        decks = 2 if key == "doubledecker" else 1
        parts.append(box("Body", 0, BOTTOM + H / 2, 0, W, H, L, material=lv, id="body"))
        if decks == 2:
            parts += window_band(bus, "LowerWindows", BOTTOM + 1.55, 0.95, back + 0.5, front - 1.6, 5)
            parts += window_band(bus, "UpperWindows", BOTTOM + 3.35, 0.85, back + 0.5, front - 0.3, 6)
            parts.append(box("Windscreen", 0, BOTTOM + 1.55, front + 0.02, W - 0.3, 1.1, 0.05, color=GLASS))
            parts.append(box("UpperScreen", 0, BOTTOM + 3.35, front + 0.02, W - 0.3, 0.85, 0.05, color=GLASS))
            for side, x in (("L", -W / 2 - 0.03), ("R", W / 2 + 0.03)):
                parts.append(box(f"Band{side}", x, BOTTOM + 2.45, 0, 0.03, 0.3, L - 0.1, color=trim))
            parts.append(box("Destination", 0, BOTTOM + 2.5, front + 0.03, 1.6, 0.35, 0.05, color="#f5d547", emission=0.7))
        elif key == "coach":
            # A high deck over a luggage hold, a deep windscreen and a band of tinted glass.
            parts += window_band(bus, "Windows", BOTTOM + 2.45, 1.05, back + 0.7, front - 1.2, 6)
            parts.append(box("Windscreen", 0, BOTTOM + 2.0, front + 0.02, W - 0.2, 1.9, 0.05, color=GLASS))
            for side, x in (("L", -W / 2 - 0.03), ("R", W / 2 + 0.03)):
                parts.append(box(f"Band{side}", x, BOTTOM + 1.55, -0.3, 0.03, 0.35, L - 1.8, color=trim))
                for i in range(3):
                    parts.append(box(f"Hold{side}{i}", x, BOTTOM + 0.75, back + 2.6 + i * 2.4, 0.03, 0.8, 2.0,
                                     color="#173a75"))
            parts.append(box("RoofCap", 0, BOTTOM + H + 0.08, -0.5, W - 0.4, 0.16, L - 3, color=trim))
        else:
            # City and electric buses: low floor, big glass all along, the front all glass.
            parts += window_band(bus, "Windows", BOTTOM + 2.0, 1.0, back + 0.6, front - 0.4, 5)
            parts.append(box("Windscreen", 0, BOTTOM + 1.7, front + 0.02, W - 0.2, 1.7, 0.05, color=GLASS))
            parts.append(box("Destination", 0, BOTTOM + H - 0.3, front + 0.03, 1.8, 0.3, 0.05, color="#f5d547", emission=0.7))
            for side, x in (("L", -W / 2 - 0.03), ("R", W / 2 + 0.03)):
                parts.append(box(f"Skirt{side}", x, BOTTOM + 0.35, 0, 0.03, 0.45, L - 0.2, color=trim))
            if key == "electric":
                for i, z in enumerate((-2.8, 0.0, 2.8)):
                    parts.append(shape(f"Battery{i}", CAPSULE, (0, BOTTOM + H + 0.3, z), (1.4, 1.1, 0.6),
                                       color=bus["trim"], rotation=[90, 0, 0]))
                parts.append(box("Pantograph", 0, BOTTOM + H + 0.75, -4.5, 1.4, 0.06, 0.06, color="#55606a"))
                parts.append(box("PantographArm", 0, BOTTOM + H + 0.45, -4.2, 0.08, 0.6, 0.08, color="#55606a",
                                 rotation=[30, 0, 0]))
            else:
                parts.append(box("RoofUnit", 0, BOTTOM + H + 0.15, -1.5, W - 0.7, 0.3, 3.0, color=trim))
        parts.append(box("RearWindow", 0, BOTTOM + H - 0.8, back - 0.02, W - 0.5, 0.7, 0.05, color=GLASS))
        front_glass = front
        door_z = front - 1.0
        lamp_y, lamp_front = BOTTOM + 0.55, front
    if key in ("school", "minibus"):
        parts.append(box("RearWindow", 0, BOTTOM + H - 0.9, back - 0.02, W - 0.6, 0.7, 0.05, color=GLASS))
    parts += door(bus, door_z)
    # between the rear window's top (0.45 under the roof, 0.55 on the short buses) and the roof
    parts += lamps(bus, lamp_front, back, lamp_y, BOTTOM + H - (0.35 if key in ("school", "minibus") else 0.3))
    # the side and rear glass shows the lit cabin at night (VehicleLamps' cabin lights); the
    # windscreens stay dark, as a driver keeps the front of the cabin at night
    bus["glass"] = []
    cabin = [p for p in parts if p["components"][0]["fields"].get("color") == GLASS and "screen" not in p["name"].lower()]
    for i, part in enumerate(cabin):
        part["id"] = f"glass{i}"
        bus["glass"].append(part["id"])
    bus["door_z"] = door_z
    bus["front_glass"] = front_glass
    return parts


def model(bus):
    """The visual bus: body parts and the four wheels (w0, w1 front; w2, w3 rear)."""
    zf, zr = bus["wheels"]
    x = bus["width"] / 2 - 0.15
    children = body_parts(bus) + [wheel("Wheel0", "w0", -x, zf), wheel("Wheel1", "w1", x, zf),
                                  wheel("Wheel2", "w2", -x, zr), wheel("Wheel3", "w3", x, zr)]
    return {"_": f"The {bus['name'].lower()} as it is seen: composed by tools/make_buses.py.",
            "objects": [{"id": "model", "name": f"Bus{bus['n']}Model", "components": [lamp_switch(bus)],
                         "children": children}]}


def collider(bus):
    h = bus["height"]
    return {"type": "BoxCollider", "fields": {"size": [bus["width"], h, bus["length"]], "center": [0, BOTTOM + h / 2, 0]}}


def headlights(bus):
    front = bus["length"] / 2 + 0.2
    x = bus["width"] / 2 - 0.35
    spot = {"type": 1, "intensity": 2.0, "range": 40.0, "spotAngle": 50.0}
    return {"id": "headlights", "name": "Headlights", "active": False, "children": [
        {"name": side, "transform": {"position": [sx, 0.6, front], "rotation": [8, 0, 0]},
         "components": [{"type": "Light", "fields": dict(spot)}]} for side, sx in (("Left", -x), ("Right", x))]}


def map_marker(bus):
    """The bus as the minimap shows it: a glowing plate over the roof, wider than the bus and pointed
    at the front (a square turned 45 degrees), so its place and heading read at a glance by day
    and by night."""
    w, half = bus["width"] + 1.5, bus["length"] / 2
    y = bus["height"] + 1.0
    side = w / math.sqrt(2)
    return [shape("MapMarker", BOX, (0, y, -0.5), (w, 0.1, bus["length"] - 1.0), color=MAP_MARKER, emission=1,
                  map_only=True),
            shape("MapMarkerNose", BOX, (0, y, half - 1.0), (side, 0.1, side), color=MAP_MARKER, emission=1,
                  rotation=[0, 45, 0], map_only=True)]


def cutscene_camera(door_x, z):
    """The camera a stop's cut scene looks through: out on the road ahead of the door, turned back to
    the door and the shelter behind it."""
    at = (door_x + 2.8, 3.4, z + 8.0)
    look = (door_x + 0.8, 1.0, z - 0.5)
    d = [look[i] - at[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2])) % 360
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return {"id": "cutcam", "name": "CutSceneCamera", "active": False,
            "transform": {"position": list(at), "rotation": [round(pitch, 1), round(yaw, 1), 0]},
            "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "depth": 1}}]}


def drivable(bus):
    """The gameplay scene's bus: a 12 t raycast vehicle with the model's wheels, door and lamps."""
    m = model(bus)["objects"][0]
    children = m["children"]
    door_x = bus["width"] / 2
    z = bus["door_z"]
    children += [
        # the volume reaches just far enough from the side that a walker touching it climbs in at the door
        {"id": "boarding", "name": "BoardingVolume", "tag": "enterPassanger",
         "transform": {"position": [door_x + 0.5, 1.0, z]},
         "components": [{"type": "Rigidbody", "fields": {"mass": 1.0, "isKinematic": True, "useGravity": False}},
                        {"type": "BoxCollider", "fields": {"size": [0.8, 2.0, 2.0], "isTrigger": True}}]},
        # on the pavement by the door, facing it; the exit is on the floor inside, facing out
        {"id": "enter", "name": "EnterPosition", "transform": {"position": [door_x + 0.65, GROUND, z + 0.2],
                                                               "rotation": [0, 270, 0]}},
        {"id": "exit", "name": "ExitPosition", "transform": {"position": [door_x - 0.35, FLOOR, z - 0.2],
                                                             "rotation": [0, 90, 0]}},
        cutscene_camera(door_x, z),
        headlights(bus),
        {"id": "badge", "name": "Badge", "active": False,
         "transform": {"position": [0, bus["height"] + 1.4, 0]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprites/badge_first.png", "size": 1.5}}]},
        {"id": "confetti", "name": "Confetti", "active": False, "transform": {"position": [0, bus["height"] + 1.1, 2.0]},
         "children": [shape(f"Bit{i}", SPHERE, p, (0.3, 0.3, 0.3), color=c) for i, (p, c) in enumerate([
             ((-0.6, 0.2, 0), "#f1c40f"), ((0.5, 0.5, 0.3), "#2ecc71"), ((0.1, 0.9, -0.4), "#3498db")])]},
    ] + map_marker(bus)
    root = {
        "id": "bus", "name": "Bus", "tag": "Player",
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 12000.0, "centerOfMass": [0, round(CENTRE_OF_MASS, 3), 0], "angularDrag": 0.5}},
            collider(bus),
            {"type": "VehicleController", "fields": {"wheels": [{"ref": w} for w in ("w0", "w1", "w2", "w3")],
                                                     "topSpeed": float(bus["speed"]), "maxSteerAngle": float(bus["steer"])}},
            {"type": "PlayerController", "fields": {
                "headlights": {"ref": "headlights"}, "enterPosition": {"ref": "enter"}, "exitPosition": {"ref": "exit"},
                "spriterender": {"ref": "badge"}, "confettiParticles": {"ref": "confetti"},
                "doorOpenCloseAnimator": {"ref": "door", "component": "Animator"},
                "cutsceneCamera": {"ref": "cutcam"},
                "Distance": round(14.0 * max(1.0, bus["length"] / 11.2), 1), "hight": round(5.0 + (bus["height"] - 2.9), 1),
                "tpsOffsety": 2.0}},
            lamp_switch(bus, headlights={"ref": "headlights"}, vehicle={"ref": "bus", "component": "VehicleController"}),
        ],
        "children": children,
    }
    return {"_": f"The drivable {bus['name'].lower()}: a 12 t body on four wheels of a raycast vehicle, its boarding "
                 "volume on a child with a body of its own, headlights, door and the race position badge. "
                 "Camera comes from the instance. Written by tools/make_buses.py.",
            "objects": [root]}


def showroom(bus):
    """The garage's bus: the model on a body that the garage freezes and drops. With no suspension
    to hold it up, its box reaches down to the tyres' bottom, so it settles on its wheels."""
    ground = WHEEL_Y - 0.55
    h = bus["height"] - ground
    body = {"type": "BoxCollider", "fields": {"size": [bus["width"], h, bus["length"]], "center": [0, ground + h / 2, 0]}}
    return {"_": f"The {bus['name'].lower()} in the garage: the model on a body of its own. Written by tools/make_buses.py.",
            "objects": [{"id": "bus", "name": f"Bus{bus['n']}",
                         "components": [{"type": "Rigidbody", "fields": {"mass": 12000.0, "isKinematic": True,
                                                                         "centerOfMass": [0, round(CENTRE_OF_MASS, 3), 0]}},
                                        body],
                         "children": [{"prefab": f"prefabs/buses/bus_{bus['n']}_model.json", "id": "model"}]}]}


def material(color, emission=0.0):
    return {"shader": "shape", "colors": {"_Color": color}, "floats": {"_Emission": emission}}


def hex_rgb(h, k=1.0):
    return [round(int(h[i:i + 2], 16) / 255 * k, 4) for i in (1, 3, 5)] + [1]


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1) + "\n")


def update_gameplay(root):
    """Points the gameplay scene's six buses at their drivable prefabs."""
    path = root / "assets/scenes/gameplay.json"
    scene = json.loads(path.read_text())
    group = next(o for o in scene["objects"] if o.get("name") == "Buses")
    for bus, inst in zip(BUSES, group["children"]):
        assert inst["id"] == f"bus{bus['n']}", inst["id"]
        inst["prefab"] = f"prefabs/buses/bus_{bus['n']}.json"
        inst["overrides"].pop("body/Shape", None)
    path.write_text(json.dumps(scene, indent=1) + "\n")


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    for bus in BUSES:
        n = bus["n"]
        write(root / f"assets/prefabs/buses/bus_{n}_model.json", model(bus))
        write(root / f"assets/prefabs/buses/bus_{n}.json", drivable(bus))
        write(root / f"assets/prefabs/buses/bus_{n}_showroom.json", showroom(bus))
        write(root / f"assets/materials/buses/bus_{n}.json", material(hex_rgb(bus["livery"])))
        write(root / f"assets/materials/buses/bus_{n}_day.json", material(hex_rgb(bus["livery"])))
        # At night the paint keeps some glow of its own (the town's lamps light only a few faces
        # of it), so the bus stands out from the dark street under the chase camera.
        write(root / f"assets/materials/buses/bus_{n}_night.json", material(hex_rgb(bus["livery"]), NIGHT_PAINT_GLOW))
    update_gameplay(root)


if __name__ == "__main__":
    main()
