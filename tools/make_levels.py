#!/usr/bin/env python3
"""Writes levels 4-11 of every mode (day, night, racing) into assets/scenes/gameplay.json.

Each level is a list of junctions of the town's road grid (see game/town/road_network.h: junction
(i, j) at x, z = (i - 2.5) * 80, drive on the right, lane centre 3 m right of the centre line) and an
end: one of the town's bus stops, a finish line, or in racing the race finish. From that it lays out
the start pose, checkpoints after the turns, seat-belt checks, a gate, a fail volume behind the start
and on the straight-on road of every required turn, traffic looping round blocks clear of the route,
the opponent in the other lane, and the DrivingRoute the autopilot follows. Only the level objects
of levels 4-11 are rewritten; everything else in the scene stays as it is. Run
tools/make_cutscenes.py afterwards: it lays the levels' cut scenes in again.

    python3 tools/make_levels.py [REPO_ROOT]
"""

import json
import math
import random
import sys
from pathlib import Path

PITCH = 80.0
LANE = 3.0
HALF_ROAD = 6.0

# The town prefab's bus stops: stop point (lane centre by the shelter) and the heading there.
STOPS = {
    "south_road": ((-80.0, -43.0), 90.0),
    "depot_road": ((80.0, -37.0), 270.0),
    "west_avenue": ((-43.0, 80.0), 180.0),
    "east_avenue": ((123.0, 0.0), 0.0),
    "north_road": ((0.0, 123.0), 270.0),
    "far_south": ((-160.0, -117.0), 270.0),
}

# Career levels: junctions, then ("stop", name) or ("finish", metres into the last leg).
DAY = {
    4: ([(0, 2), (4, 2), (4, 3)], ("stop", "east_avenue"), True),
    5: ([(1, 3), (3, 3), (3, 4), (2, 4)], ("stop", "north_road"), False),
    6: ([(4, 1), (4, 4), (2, 4), (2, 3)], ("stop", "west_avenue"), True),
    7: ([(0, 1), (2, 1), (2, 0), (4, 0), (4, 1)], ("finish", 60.0), False),
    8: ([(4, 3), (3, 3), (3, 1), (0, 1)], ("stop", "far_south"), True),
    9: ([(0, 1), (0, 3), (1, 3), (1, 4), (3, 4), (3, 5)], ("finish", 50.0), False),
    10: ([(3, 5), (5, 5), (5, 3), (4, 3), (4, 2), (3, 2)], ("stop", "depot_road"), True),
    11: ([(5, 1), (4, 1), (4, 0), (0, 0), (0, 2), (2, 2)], ("stop", "south_road"), True),
}
NIGHT = {
    4: ([(5, 1), (5, 2), (3, 2)], ("stop", "depot_road"), False),
    5: ([(0, 4), (3, 4), (3, 3), (5, 3)], ("finish", 50.0), True),
    6: ([(1, 3), (1, 1), (4, 1), (4, 2)], ("stop", "east_avenue"), False),
    7: ([(5, 1), (5, 3), (3, 3), (3, 4), (1, 4)], ("finish", 60.0), True),
    8: ([(4, 3), (4, 5), (2, 5), (2, 3)], ("stop", "west_avenue"), False),
    9: ([(3, 4), (3, 3), (1, 3), (1, 1), (0, 1)], ("stop", "far_south"), True),
    10: ([(2, 0), (0, 0), (0, 2), (1, 2), (1, 3), (4, 3)], ("finish", 40.0), False),
    11: ([(1, 0), (1, 1), (3, 1), (3, 3), (5, 3), (5, 4), (2, 4)], ("stop", "north_road"), True),
}
# Racing: junctions and the finish, metres into the last leg.
RACE = {
    4: [(0, 1), (4, 1), (4, 3)], 5: [(5, 5), (2, 5), (2, 3), (0, 3)], 6: [(0, 0), (5, 0), (5, 2), (3, 2)],
    7: [(0, 4), (3, 4), (3, 3), (4, 3), (4, 1)], 8: [(5, 1), (3, 1), (3, 3), (1, 3), (1, 5)],
    9: [(0, 5), (0, 3), (2, 3), (2, 1), (4, 1), (4, 2)], 10: [(5, 5), (5, 3), (3, 3), (3, 1), (1, 1), (1, 0)],
    11: [(0, 0), (2, 0), (2, 1), (4, 1), (4, 4), (2, 4), (2, 5)],
}
RACE_FINISH = {4: 100.0, 5: 50.0, 6: 45.0, 7: 50.0, 8: 50.0, 9: 45.0, 10: 40.0, 11: 45.0}

START_IN = 30.0  # metres from the first junction to the start pose


def junction(j):
    return ((j[0] - 2.5) * PITCH, (j[1] - 2.5) * PITCH)


def add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def length(v):
    return math.hypot(v[0], v[1])


def unit(v):
    n = length(v)
    return (v[0] / n, v[1] / n)


def right(f):
    return (f[1], -f[0])


def heading(f):
    return round(math.degrees(math.atan2(f[0], f[1]))) % 360


def direction(a, b):
    return unit(sub(junction(b), junction(a)))


def lane_corners(junctions, offset):
    """Lane points where consecutive legs cross, `offset` right of the centre line (negative: the
    other lane, driven the same way)."""
    dirs = [direction(junctions[k], junctions[k + 1]) for k in range(len(junctions) - 1)]
    pts = []
    for k in range(1, len(junctions) - 1):
        r = add(right(dirs[k - 1]), right(dirs[k]))
        if dirs[k - 1] == dirs[k]:
            r = right(dirs[k])
        pts.append(add(junction(junctions[k]), r, offset))
    return dirs, pts


def line(junctions, offset, end_along):
    """Start, corners and end of a drive through the junctions in one lane; the end lies
    `end_along` metres into the last leg."""
    dirs, corners = lane_corners(junctions, offset)
    start = add(add(junction(junctions[0]), dirs[0], START_IN), right(dirs[0]), offset)
    end = add(add(junction(junctions[-2]), dirs[-1], end_along), right(dirs[-1]), offset)
    return dirs, [start] + corners + [end]


def padded(points, pad=8.0):
    """The corners of a path with a point just before and after each, so a Catmull-Rom curve stays
    in its lane round them."""
    out = [points[0]]
    for k in range(1, len(points) - 1):
        a, c, b = points[k - 1], points[k], points[k + 1]
        if abs(unit(sub(c, a))[0] - unit(sub(b, c))[0]) < 1e-6 and abs(unit(sub(c, a))[1] - unit(sub(b, c))[1]) < 1e-6:
            continue
        out += [add(c, unit(sub(a, c)), pad), c, add(c, unit(sub(b, c)), pad)]
    out.append(points[-1])
    return out


def sample(points, closed=False, step=2.0):
    pts = points + [points[0]] if closed else points
    out = []
    for a, b in zip(pts, pts[1:]):
        n = max(1, int(length(sub(b, a)) / step))
        out += [add(a, sub(b, a), k / n) for k in range(n)]
    out.append(pts[-1])
    return out


def clearance(path_a, path_b):
    return min(length(sub(p, q)) for p in path_a for q in path_b)


def xyz(p, y=0.0):
    return [round(p[0], 2), y, round(p[1], 2)]


def t(pos, rot=None):
    tr = {"position": pos}
    if rot is not None:
        tr["rotation"] = [0, rot, 0]
    return tr


def inst(prefab, oid, name, pos, rot, **extra):
    o = {"prefab": "prefabs/world/" + prefab, "id": oid, "name": name, "transform": t(pos, rot)}
    o.update(extra)
    return o


def block_loops():
    """Every rectangle of blocks, driven round in the right-hand lanes either way."""
    loops = []
    for bx0 in range(5):
        for bx1 in range(bx0, 5):
            for bz0 in range(5):
                for bz1 in range(bz0, 5):
                    ring = [(bx0, bz0), (bx1 + 1, bz0), (bx1 + 1, bz1 + 1), (bx0, bz1 + 1)]
                    for way in (ring, ring[::-1]):
                        closed = way + [way[0], way[1]]
                        _, corners = lane_corners(closed, LANE)
                        loops.append(corners)
    return loops


LOOPS = block_loops()


def traffic(rng, prefix, route_paths, count, base_speed):
    """Cars on loops that keep at least a lane's width from the route and from each other."""
    chosen = []
    sampled_route = [sample(p) for p in route_paths]
    order = list(range(len(LOOPS)))
    rng.shuffle(order)
    for k in order:
        loop = padded(LOOPS[k] + [LOOPS[k][0]])[:-1]
        s = sample(loop, closed=True, step=3.0)
        if all(clearance(s, r) >= 5.5 for r in sampled_route) and all(clearance(s, c[1]) >= 5.5 for c in chosen):
            chosen.append((loop, s))
        if len(chosen) * 2 >= count:
            break
    cars = []
    n = 0
    for li, (loop, _) in enumerate(chosen):
        per = 2 if len(chosen) * 2 - li > count - n - 1 else 1
        per = min(per, count - n)
        for c in range(per):
            shift = (c * len(loop)) // per
            path = loop[shift:] + loop[:shift]
            cars.append({"prefab": "prefabs/world/traffic_car.json", "id": f"{prefix}_car{n}", "name": f"TrafficCar{n}",
                         "transform": {"position": xyz(path[0])},
                         "overrides": {"car/PathFollower": {"positions": [xyz(p) for p in path],
                                                            "speed": base_speed + li}}})
            n += 1
        if n >= count:
            break
    return cars


def along_items(points):
    """Spots on the straight legs, clear of junctions: (point, heading, leg index)."""
    spots = []
    for k, (a, b) in enumerate(zip(points, points[1:])):
        f = unit(sub(b, a))
        span = length(sub(b, a))
        lo, hi = (8.0 if k == 0 else 20.0), span - 18.0
        if hi - lo < 10:
            continue
        spots.append((a, f, lo, hi, k))
    return spots


def fail_spots(junctions, offset_paths):
    """The straight-on road past every junction where the route turns, if the route never comes back there."""
    out = []
    for k in range(1, len(junctions) - 1):
        din, dout = direction(junctions[k - 1], junctions[k]), direction(junctions[k], junctions[k + 1])
        if din == dout:
            continue
        p = add(junction(junctions[k]), din, 20.0)
        if all(clearance([p], s) >= 9.0 for s in offset_paths):
            out.append((p, din))
    return out


def career_level(prefix, n, plan, night):
    junctions, end, gated = plan
    p = f"{prefix}{n}"
    dirs, pts = line(junctions, LANE, 0.0)
    last = dirs[-1]
    if end[0] == "stop":
        (sx, sz), stop_heading = STOPS[end[1]]
        end_point = (sx, sz)
        assert heading(last) == stop_heading, (p, heading(last), stop_heading)
    else:
        end_point = add(add(junction(junctions[-2]), last, end[1]), right(last), LANE)
    pts[-1] = end_point
    route = pts + [add(end_point, last, 40.0)]
    kids = [{"id": f"{p}_start", "name": "Start", "transform": t(xyz(pts[0], 1.0), heading(dirs[0]))}]
    kids.append(inst("fail.json", f"{p}_edge", "WrongWay", xyz(add(add(pts[0], dirs[0], -14.0), right(dirs[0]), -LANE)),
                     heading(dirs[0])))
    sroute = sample(route)
    for w, (fp, fd) in enumerate(fail_spots(junctions, [sroute])):
        kids.append(inst("fail.json", f"{p}_wrongturn{w}", f"WrongTurn{w}", xyz(fp), heading(fd)))
    kids += checkpoints_and_checks(p, pts, n, gated, racing=False)
    rng = random.Random(1000 * (2 if night else 1) + n)
    kids += traffic(rng, p, [route], 3 + (n + 1) // 2, 5.5 + 0.25 * n)
    if end[0] == "stop":
        target = f"{p}_stopfinish"
        kids.append(inst("parking_point.json", f"{p}_stop", "BusStop", xyz(end_point), heading(last), overrides={
            "point/ParkingPoints": {"onTrigerEnter": [
                {"target": "gameplay", "action": "GamePlay.DisableControlswithoutCamera", "arg": False},
                {"target": "gameplay", "action": "GamePlay.ParkingStartFiller", "arg": {"ref": target}}]}}))
        kids.append(inst("finish.json", target, "StopFinish", xyz(end_point), heading(last), active=False))
    else:
        kids.append(inst("finish.json", f"{p}_finish", "Finish", xyz(end_point), heading(last)))
    kids.append({"id": f"{p}_route", "name": "Route", "components": [{"type": "DrivingRoute", "fields": {
        "points": [xyz(q) for q in route], "cruiseSpeed": 40.0, "cornerSpeed": 16.0}}]})
    dist = sum(length(sub(b, a)) for a, b in zip(pts, pts[1:]))
    turns = len(pts) - 2
    return kids, career_objective(end, turns, gated, night), dist


def checkpoints_and_checks(p, pts, n, gated, racing):
    kids = []
    spots = along_items(pts)
    belts = 1 if n < 7 else 2
    # a checkpoint early on every leg after a turn (and on the first), seat-belt checks and the gate on the longest legs
    for c, (a, f, lo, hi, k) in enumerate(spots):
        at = add(a, f, lo + 4.0 if k == 0 else lo)
        kids.append(inst("checkpoint.json", f"{p}_cp{c + 1}", f"Checkpoint{c + 1}", xyz(at), heading(f),
                         **narrow("checkpoint", racing)))
    longest = sorted(spots, key=lambda s: s[3] - s[2], reverse=True)
    for b in range(belts):
        a, f, lo, hi, k = longest[b % len(longest)]
        frac = 0.45 if b < len(longest) else 0.8
        at = add(a, f, lo + (hi - lo) * frac)
        kids.append(inst("seatbelt_check.json", f"{p}_belt{b + 1}", f"SeatBeltCheck{b + 1}", xyz(at), heading(f),
                         **narrow("check", racing)))
    if gated:
        a, f, lo, hi, k = longest[0]
        at = add(add(a, f, lo + (hi - lo) * 0.75), right(f), -(HALF_ROAD + LANE))
        kids.append(inst("gate.json", f"{p}_gate", "Gate", xyz(at, 1.0), heading(f),
                         overrides={"gate/BoxCollider": {"center": [6, 0, 0]}}))
    return kids


def narrow(root, racing):
    """In a race the opponent drives beside the bus: volumes meant for the player cover its lane only."""
    if not racing:
        return {}
    return {"overrides": {f"{root}/BoxCollider": {"size": [6, 5, 3]}}}


def career_objective(end, turns, gated, night):
    lights = "Lights on, then f" if night else "F"
    gate = " through the gate" if gated else ""
    if end[0] == "stop":
        return [f"{lights}ollow the route{gate} and pull in at the bus stop."]
    return [f"{lights}ollow the {turns} turns{gate} to the finish line."]


def race_level(n, junctions):
    p = f"race{n}"
    dirs, pts = line(junctions, LANE, RACE_FINISH[n])
    _, opp = line(junctions, -LANE, RACE_FINISH[n])
    last = dirs[-1]
    finish_centre = add(pts[-1], right(last), -LANE)
    route = pts + [add(pts[-1], last, 40.0)]
    opp_path = padded(opp + [add(opp[-1], last, 30.0)])
    kids = [{"id": f"{p}_start", "name": "Start", "transform": t(xyz(pts[0], 1.0), heading(dirs[0]))}]
    kids.append(inst("fail.json", f"{p}_edge", "WrongWay", xyz(add(add(pts[0], dirs[0], -18.0), right(dirs[0]), -LANE)),
                     heading(dirs[0])))
    sroute, sopp = sample(route), sample(opp_path)
    for w, (fp, fd) in enumerate(fail_spots(junctions, [sroute, sopp])):
        kids.append(inst("fail.json", f"{p}_wrongturn{w}", f"WrongTurn{w}", xyz(fp), heading(fd)))
    kids += checkpoints_and_checks(p, pts, n, n % 2 == 1, racing=True)
    rng = random.Random(3000 + n)
    kids += traffic(rng, p, [route, opp_path], 2 + n // 2, 6.0 + 0.25 * n)
    opp_speed = round(8.2 + 0.06 * n, 2)
    kids.append({"prefab": "prefabs/world/opponent_bus.json", "id": f"{p}_opp", "name": "Opponent",
                 "transform": {"position": xyz(opp[0])},
                 "overrides": {"carrier/PathFollower": {"positions": [xyz(q) for q in opp_path], "speed": opp_speed}}})
    kids.append({"id": f"{p}_decision", "name": "RaceDecision", "active": False,
                 "components": [{"type": "DecisionCheckFailedandCompleteRacingMode"}]})
    kids.append(inst("parking_point.json", f"{p}_racefinish", "RaceFinish", xyz(finish_centre), heading(last), overrides={
        "point/BoxCollider": {"size": [12, 4, 6], "center": [0, 2, 0]},
        "point/ParkingPoints": {
            "otherPlayerPosition": {"ref": f"{p}_runnerup"}, "isCalcalateDistance": True,
            "onTrigerEnter": [{"target": "gameplay", "action": "GamePlay.ParkingStartFiller", "arg": {"ref": f"{p}_decision"}}],
            "playerTransformPosition": {"ref": f"{p}_winner"}}}))
    # the winner parks in the bus's lane, the runner-up beside it
    kids.append({"id": f"{p}_winner", "name": "WinnerPose", "transform": t(xyz(add(pts[-1], last, 6.0), 1.0), heading(last))})
    kids.append({"id": f"{p}_runnerup", "name": "RunnerUpPose",
                 "transform": t(xyz(add(opp[-1], last, -4.0), 1.0), heading(last))})
    kids.append({"id": f"{p}_route", "name": "Route", "components": [{"type": "DrivingRoute", "fields": {
        "points": [xyz(q) for q in route], "cruiseSpeed": 50.0, "cornerSpeed": 18.0}}]})
    opp_len = sum(length(sub(b, a)) for a, b in zip(opp, opp[1:]))
    turns = len(pts) - 2
    objective = [f"Beat the other bus round {turns} turn{'s' if turns > 1 else ''} to the finish."]
    return kids, objective, opp_len / opp_speed


def find(objs, oid):
    for o in objs:
        if o.get("id") == oid:
            return o
        hit = find(o.get("children", []), oid)
        if hit:
            return hit
    return None


def set_level(objs, oid, kids, objective, level_time):
    lvl = find(objs, oid)
    lvl["transform"] = {"position": [0, 0, 0]}
    lvl["children"] = kids
    ctl = lvl.setdefault("overrides", {}).setdefault("level/LevelController", {})
    ctl["objective"] = objective
    ctl["levelTime"] = float(level_time)
    ctl["Startposition"] = {"ref": f"{oid}_start"}


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    path = root / "assets/scenes/gameplay.json"
    scene = json.loads(path.read_text())
    objs = scene["objects"]
    for prefix, table, night in (("day", DAY, False), ("night", NIGHT, True)):
        for n, plan in table.items():
            kids, objective, dist = career_level(prefix, n, plan, night)
            # a careful driver at about 22 km/h, plus the start and the stop
            set_level(objs, f"{prefix}{n}", kids, objective, math.ceil((dist / 6.0 + 40.0) / 10.0) * 10)
    for n, junctions in RACE.items():
        kids, objective, opp_time = race_level(n, junctions)
        set_level(objs, f"race{n}", kids, objective, math.ceil((opp_time * 1.6 + 20.0) / 10.0) * 10)
    path.write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
