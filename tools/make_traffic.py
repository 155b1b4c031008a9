#!/usr/bin/env python3
"""Writes the vehicles that drive the town on paths: the traffic car and the racing opponent.

    assets/prefabs/world/traffic_car.json    a car driven along its path; rammed at night or in a race it blows up
    assets/prefabs/world/opponent_bus.json   the racing opponent: a bus carried along its path

Both carry lamp lenses (head, tail and a high brake lamp) that VehicleLamps lights by night and
while the vehicle is held up or stopped, and the opponent's windows show its lit cabin at night;
the lenses are written in their lit colours. Paths and
speeds come from the instances (tools/make_levels.py).

    python3 tools/make_traffic.py [REPO_ROOT]
"""

import json
import sys
from pathlib import Path

BOX, CYLINDER, SPHERE = 0, 1, 3
TYRE = "#1a1a1a"
GLASS = "#26323c"
# The same lenses as the buses' (tools/make_buses.py).
HEAD_LAMP = "#fff6d8"
TAIL_LAMP = "#ff2a1e"
# The opponent's origin over the road: a bus resting on its wheels (tools/make_buses.py).
OPPONENT_RIDE_HEIGHT = 0.25


def shape(name, mesh, pos, scale, color, emission=None, rotation=None, id=None):
    fields = {"mesh": mesh, "color": color}
    if emission is not None:
        fields["emission"] = emission
    transform = {}
    if pos is not None:
        transform["position"] = list(pos)
    if rotation:
        transform["rotation"] = rotation
    transform["scale"] = list(scale)
    o = {"name": name}
    if id:
        o["id"] = id
    o["transform"] = transform
    o["components"] = [{"type": "Shape", "fields": fields}]
    return o


def wheel(name, id, pos, degrees_per_second):
    return {"name": name, "id": id, "transform": {"position": list(pos)},
            "components": [{"type": "AutoMoveAndRotate", "fields": {"rotateDegreesPerSecond": [degrees_per_second, 0, 0]}}],
            "children": [shape("Tyre", CYLINDER, None, [0.7, 0.25, 0.7], TYRE, rotation=[0, 0, 90])]}


def lamps(front, back, head_x, head_y, tail_x, tail_y, brake_y, brake_z, head_size, tail_size, brake_width):
    """Head lamps on the front face, tail lamps on the back, the brake lamp high in the middle."""
    out = []
    for side, sign in (("L", -1), ("R", 1)):
        out.append(shape(f"HeadLamp{side}", BOX, (sign * head_x, head_y, front + 0.02), head_size + [0.05], HEAD_LAMP,
                         emission=1, id=f"head{side}"))
    for side, sign in (("L", -1), ("R", 1)):
        out.append(shape(f"TailLamp{side}", BOX, (sign * tail_x, tail_y, back - 0.02), tail_size + [0.05], TAIL_LAMP,
                         emission=1, id=f"tail{side}"))
    out.append(shape("BrakeLamp", BOX, (0, brake_y, brake_z - 0.02), [brake_width, 0.1, 0.05], TAIL_LAMP, emission=1,
                     id="brakeC"))
    return out


def lamp_switch(path_id, cabin=()):
    fields = {"headLamps": [{"ref": "headL"}, {"ref": "headR"}], "tailLamps": [{"ref": "tailL"}, {"ref": "tailR"}],
              "brakeLamps": [{"ref": "brakeC"}], "path": {"ref": path_id}}
    if cabin:
        fields["cabinLights"] = [{"ref": c} for c in cabin]
    return {"type": "VehicleLamps", "fields": fields}


def traffic_car():
    wheels = [wheel(f"Wheel{n}", id, p, 360.0) for n, id, p in (
        ("FL", "wfl", (-0.85, 0.35, 1.4)), ("FR", "wfr", (0.85, 0.35, 1.4)),
        ("RL", "wrl", (-0.85, 0.35, -1.4)), ("RR", "wrr", (0.85, 0.35, -1.4)))]
    explosion = {"name": "Explosion", "id": "explosion", "transform": {"scale": [3, 3, 3]},
                 "components": [{"type": "Shape", "fields": {"mesh": SPHERE, "color": "#ff8c1a", "emission": 1.0}}]}
    # the body spans z -2..2 and y 0.35..1.35; the cabin's back is at z -1.3, its top at y 1.9
    children = [shape("Body", BOX, (0, 0.85, 0), [1.8, 1.0, 4.0], "#c0392b"),
                shape("Cabin", BOX, (0, 1.6, -0.3), [1.6, 0.6, 2.0], GLASS)]
    children += lamps(2.0, -2.0, head_x=0.6, head_y=1.0, tail_x=0.65, tail_y=1.05, brake_y=1.8, brake_z=-1.3,
                      head_size=[0.4, 0.18], tail_size=[0.35, 0.2], brake_width=0.5)
    children += wheels
    children.append({"name": "Templates", "active": False, "children": [explosion]})
    car = {"name": "TrafficCar", "id": "car", "tag": "traffic", "components": [
        {"type": "PathFollower", "fields": {"speed": 6.0, "loop": True}},
        {"type": "trafficController", "fields": {"tireMovingScritp": [{"ref": w} for w in ("wfl", "wfr", "wrl", "wrr")],
                                                 "explosionParticles": {"ref": "explosion"}}},
        {"type": "Rigidbody", "fields": {"mass": 1200.0, "isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"size": [1.9, 1.5, 4.2], "center": [0, 0.85, 0], "isTrigger": False}},
        {"type": "BoxCollider", "fields": {"size": [3.0, 2.5, 7.0], "center": [0, 1.25, 3.0], "isTrigger": True}},
        lamp_switch("car"),
    ], "children": children}
    return {"_": "A traffic car driven along its path (positions come from the instance); rammed at night or in a race "
                 "it blows up. Its tail lamps glow at night and brighten while a bus holds it up. Written by "
                 "tools/make_traffic.py.",
            "objects": [car]}


def opponent_bus():
    # Heights are above the road. The bus's origin stands as high over it as the player's buses'
    # (tools/make_buses.py) so that a race's runner-up pose parks either of them on the road; its
    # carrier runs on the road. The body spans z -5.5..5.5 and 0.25..3.25 over the road, on tyres
    # of radius 0.35.
    def up(h):
        return round(h - OPPONENT_RIDE_HEIGHT, 3)
    children = [shape("Body", BOX, (0, up(1.75), 0), [2.5, 3.0, 11], "#2e86de"),
                shape("Windows", BOX, (0, up(2.45), 0.3), [2.56, 0.9, 9.6], GLASS, id="windows")]
    children += lamps(5.5, -5.5, head_x=0.85, head_y=up(0.75), tail_x=0.9, tail_y=up(0.95), brake_y=up(3.05),
                      brake_z=-5.5, head_size=[0.45, 0.22], tail_size=[0.3, 0.5], brake_width=0.9)
    children.append({"name": "Badge", "id": "badge", "transform": {"position": [0, up(5.05), 0]}, "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "sprites/badge_second.png", "size": 1.5}}]})
    children += [wheel(f"Wheel{n}", f"w{n}", (x, up(0.35), z), 300.0) for n, (x, z) in enumerate(
        [(-1.2, 3.6), (1.2, 3.6), (-1.2, -3.4), (1.2, -3.4)])]
    bus = {"name": "OpponentBus", "id": "bus", "tag": "opposite", "transform": {"position": [0, OPPONENT_RIDE_HEIGHT, 0]},
           "components": [
        {"type": "BoxCollider", "fields": {"size": [2.5, 3.0, 11.0], "center": [0, up(1.75), 0], "isTrigger": False}},
        {"type": "PlayerController", "fields": {"isOpponentjustforRaceMode": True, "parentmoveforspline": {"ref": "carrier"},
                                                "spriterender": {"ref": "badge"}}},
    ], "children": children}
    carrier = {"name": "OpponentCarrier", "id": "carrier", "components": [
        {"type": "PathFollower", "fields": {"speed": 9.0, "loop": False}},
        {"type": "trafficController", "fields": {"isOppentControllers": True,
                                                 "tireMovingScritp": [{"ref": f"w{n}"} for n in range(4)]}},
        {"type": "Rigidbody", "fields": {"mass": 12000.0, "isKinematic": True, "useGravity": False}},
        # a bus's cabin is lit at night, a car's is not
        lamp_switch("carrier", cabin=["windows"]),
    ], "children": [bus]}
    return {"_": "The racing opponent: a bus carried along its path (positions from the instance), wheels turning while "
                 "it moves, its brake lamps lit while it waits at the start or has stopped. Written by "
                 "tools/make_traffic.py.",
            "objects": [carrier]}


def write(path, data):
    path.write_text(json.dumps(data, indent=1) + "\n")


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    write(root / "assets/prefabs/world/traffic_car.json", traffic_car())
    write(root / "assets/prefabs/world/opponent_bus.json", opponent_bus())


if __name__ == "__main__":
    main()
