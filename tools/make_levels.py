#!/usr/bin/env python3
"""Lays out all 33 levels (career by day, by night, racing) of assets/scenes/gameplay.json from
the design table in tools/levels.md.

Each row gives a route through the junctions of the town's road grid (see game/town/road_network.h:
junction (i, j) at x, z = (i - 2.5) * 80, drive on the right, lane centre 3 m right of the centre
line) and an end: the town's bus stops to pull in at, a finish bay, or in racing the race finish;
and how many seat-belt checks, gates and traffic cars the level has, and how wide and long its bays
are. From that it lays out the start pose, a checkpoint on every leg, the checks and gates on the
longest legs, a fail volume behind the start and on the straight-on road of every required turn,
traffic looping round blocks clear of the route, the opponent in the other lane, the painted bays,
and the DrivingRoute the autopilot follows and the route guide draws. It stops with the row's line
when a row's turns or length are not what its route gives. Only the level objects and the buses'
waiting place are rewritten; everything else in the scene stays as it is. Run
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
# A bus resting on its wheels has its origin this far above the road (tools/make_buses.py): the
# level starts it there, and parks it there at the end of a race, so it neither drops nor floats.
RIDE_HEIGHT = 0.25

# The town prefab's bus stops: stop point (lane centre by the shelter) and the heading there.
STOPS = {
    "south_road": ((-80.0, -43.0), 90.0),
    "depot_road": ((80.0, -37.0), 270.0),
    "west_avenue": ((-43.0, 80.0), 180.0),
    "east_avenue": ((123.0, 0.0), 0.0),
    "north_road": ((0.0, 123.0), 270.0),
    "far_south": ((-160.0, -117.0), 270.0),
}

TABLE = Path(__file__).resolve().parent / "levels.md"
MODES = {"Career by day": "day", "Career by night": "night", "Racing": "race"}


class TableError(Exception):
    pass


def junction_list(text, where):
    try:
        out = [tuple(int(v) for v in j.split(",")) for j in text.split()]
    except ValueError:
        raise TableError(f"{where}: route {text!r} is not a list of i,j junctions")
    for a, b in zip(out, out[1:]):
        if len(a) != 2 or len(b) != 2 or (a[0] != b[0]) == (a[1] != b[1]):
            raise TableError(f"{where}: route {text!r}: {a} to {b} is not one straight road")
    if len(out) < 3 or any(not (0 <= v <= 5) for j in out for v in j):
        raise TableError(f"{where}: route {text!r} needs three or more junctions of the 6 x 6 grid")
    return out


def read_table(path=TABLE):
    """Rows of the design table by mode: {"day": {1: row, ...}, ...}, each row a dict of its columns."""
    tables, mode, header = {}, None, None
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if line.startswith("## "):
            mode, header = MODES.get(line[3:].strip()), None
            continue
        if not line.startswith("|") or mode is None:
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = cells
            continue
        if set(cells[0]) <= set("-: "):
            continue
        where = f"{path.name}:{number}"
        if len(cells) != len(header):
            raise TableError(f"{where}: {len(cells)} columns where the header has {len(header)}")
        row = dict(zip(header, cells))
        row["where"] = where
        try:
            n = int(row["level"])
            for key in ("turns", "belts", "gates", "traffic"):
                row[key] = int(row[key])
            row["metres"] = float(row["metres"])
            if "bay" in row:
                row["bay"] = tuple(float(v) for v in row["bay"].split("x"))
            if "opponent" in row:
                row["opponent"] = float(row["opponent"])
        except (KeyError, ValueError) as e:
            raise TableError(f"{where}: cannot read the row ({e})")
        row["route"] = junction_list(row["route"], where)
        end = row["end"]
        if end.startswith("finish "):
            row["finish"], row["stops"] = float(end.split()[1]), []
        else:
            row["finish"], row["stops"] = None, [s.strip() for s in end.split(",")]
            for s in row["stops"]:
                if s not in STOPS:
                    raise TableError(f"{where}: no bus stop named {s!r} (the town has {', '.join(STOPS)})")
        tables.setdefault(mode, {})[n] = row
    for name, mode in MODES.items():
        if sorted(tables.get(mode, {})) != list(range(1, 12)):
            raise TableError(f"{path.name}: the {name} table needs levels 1 to 11")
    return tables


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


def padded_loop(corners, pad=8.0):
    """A closed loop's corners padded like `padded`, the first corner included, so the curve
    keeps its lane all the way round."""
    out = []
    for k, c in enumerate(corners):
        a, b = corners[k - 1], corners[(k + 1) % len(corners)]
        out += [add(c, unit(sub(a, c)), pad), c, add(c, unit(sub(b, c)), pad)]
    return out


# Radius in metres of the curve the autopilot's route takes through a left turn: a bus turning
# from the right-hand lane at full lock from the corner itself would cut into the far kerb.
LEFT_TURN_RADIUS = 14.0


def rounded_left_turns(points):
    """The route with each left turn replaced by its start, middle and end on a curve of
    LEFT_TURN_RADIUS, so the bus starts turning before the junction; right turns stay corners."""
    out = [points[0]]
    for a, c, b in zip(points, points[1:], points[2:]):
        f1, f2 = unit(sub(c, a)), unit(sub(b, c))
        if f1[0] * f2[1] - f1[1] * f2[0] <= 0.5:
            out.append(c)
            continue
        r = LEFT_TURN_RADIUS
        start = add(c, f1, -r)
        centre = add(start, right(f1), -r)
        out += [start, add(centre, unit(sub(c, centre)), r), add(c, f2, r)]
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


# Metres that oncoming traffic keeps from a corner where the route turns left across its lane.
LEFT_TURN_CLEAR = 16.0


def left_turns(points):
    return [b for a, b, c in zip(points, points[1:], points[2:])
            if unit(sub(b, a))[0] * unit(sub(c, b))[1] - unit(sub(b, a))[1] * unit(sub(c, b))[0] > 0.5]


def traffic(rng, prefix, route_paths, count, base_speed, where):
    """Cars on loops that keep at least a lane's width from the route and from each other, and out
    of the junctions where the route turns left across the oncoming lane: a car stopped there by
    the bus (it waits while the bus is in front of it) would block the turn for good."""
    corners = [c for r in route_paths for c in left_turns(r)]
    chosen = []
    sampled_route = [sample(p) for p in route_paths]
    order = list(range(len(LOOPS)))
    rng.shuffle(order)
    for k in order:
        if len(chosen) * 2 >= count:
            break
        loop = padded_loop(LOOPS[k])
        s = sample(loop, closed=True, step=3.0)
        if (all(clearance(s, r) >= 5.5 for r in sampled_route) and all(clearance(s, c[1]) >= 5.5 for c in chosen)
                and (not corners or clearance(s, corners) >= LEFT_TURN_CLEAR)):
            chosen.append((loop, s))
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
    if n < count:
        raise TableError(f"{where}: only {n} of the {count} traffic cars find blocks clear of the route")
    return cars


def along_items(points):
    """Spots on the straight legs, clear of junctions and stops: (start, direction, from, to, leg)."""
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


def distance_along(points, q):
    """Metres along the polyline to the point q on it, and the index of its leg; None off the line."""
    run = 0.0
    for k, (a, b) in enumerate(zip(points, points[1:])):
        f, span = unit(sub(b, a)), length(sub(b, a))
        d = sub(q, a)
        at = d[0] * f[0] + d[1] * f[1]
        if -0.5 <= at <= span + 0.5 and abs(d[0] * f[1] - d[1] * f[0]) < 0.6:
            return run + at, k
        run += span
    return None, None


def route_length(points):
    return sum(length(sub(b, a)) for a, b in zip(points, points[1:]))


def turn_count(junctions):
    dirs = [direction(a, b) for a, b in zip(junctions, junctions[1:])]
    return sum(1 for a, b in zip(dirs, dirs[1:]) if a != b)


def check_figures(row, turns, metres):
    if turns != row["turns"]:
        raise TableError(f"{row['where']}: the route turns {turns} times, the table says {row['turns']}")
    if abs(metres - row["metres"]) >= 10:
        raise TableError(f"{row['where']}: the route is {metres:.0f} m, the table says {row['metres']:.0f}")


def bay_marking(oid, centre, head, size):
    """The painted outline of a bay's volume, so a driver sees how closely to park."""
    w, l = size
    lines = [("Left", (-w / 2, 0), (0.02, l / 10)), ("Right", (w / 2, 0), (0.02, l / 10)),
             ("Front", (0, l / 2), (w / 10 + 0.02, 0.02)), ("Back", (0, -l / 2), (w / 10 + 0.02, 0.02))]
    return {"id": oid, "name": "BayMarking", "transform": t(xyz(centre, 0.04), head), "children": [
        {"name": name, "transform": {"position": [round(x, 2), 0, round(z, 2)], "scale": [round(sx, 3), 1, round(sz, 3)]},
         "components": [{"type": "Shape", "fields": {"mesh": 4, "color": "#f1c40f"}}]}
        for name, (x, z), (sx, sz) in lines]}


def bay_volume(size):
    return {"size": [size[0], 4, size[1]], "center": [0, 2, 0]}


# Metres from a career level's last stop to its finish line (the cut scenes place it there too).
STOP_TO_FINISH = 30.0


def career_level(prefix, n, row, night):
    junctions = row["route"]
    p = f"{prefix}{n}"
    dirs, pts = line(junctions, LANE, row["finish"] or 0.0)
    last = dirs[-1]
    stops = []
    for s in row["stops"]:
        point, stop_heading = STOPS[s]
        ahead = pts[:-1] + [add(pts[-2], last, 400.0)]
        at, leg = distance_along(ahead, point)
        if at is None or heading(unit(sub(ahead[leg + 1], ahead[leg]))) != stop_heading:
            raise TableError(f"{row['where']}: the route does not drive past the {s} stop the way it faces")
        if stops and at <= stops[-1][1]:
            raise TableError(f"{row['where']}: the route reaches the {s} stop before the one listed before it")
        stops.append((s, at, leg))
    if stops:
        end_point = STOPS[row["stops"][-1]][0]
        metres = stops[-1][1] + STOP_TO_FINISH
    else:
        end_point = pts[-1]
        metres = route_length(pts)
    pts[-1] = end_point
    check_figures(row, turn_count(junctions), metres)
    route = pts + [add(end_point, last, 40.0)]
    kids = [{"id": f"{p}_start", "name": "Start", "transform": t(xyz(pts[0], RIDE_HEIGHT), heading(dirs[0]))}]
    kids.append(inst("fail.json", f"{p}_edge", "WrongWay", xyz(add(add(pts[0], dirs[0], -14.0), right(dirs[0]), -LANE)),
                     heading(dirs[0])))
    sroute = sample(route)
    for w, (fp, fd) in enumerate(fail_spots(junctions, [sroute])):
        kids.append(inst("fail.json", f"{p}_wrongturn{w}", f"WrongTurn{w}", xyz(fp), heading(fd)))
    # stops on the way split their legs, so nothing stands in a bay
    legs = list(pts)
    for s, _, leg in reversed(stops[:-1]):
        legs.insert(leg + 1, STOPS[s][0])
    kids += checkpoints_and_checks(p, legs, row, racing=False)
    rng = random.Random(1000 * (2 if night else 1) + n)
    kids += traffic(rng, p, [route], row["traffic"], 5.5 + 0.25 * n, row["where"])
    if stops:
        target = f"{p}_stopfinish"
        for k, (s, _, _) in reversed(list(enumerate(stops))):
            point, stop_heading = STOPS[s]
            suffix = "" if k == 0 else str(k + 1)
            kids.append(inst("parking_point.json", f"{p}_stop{suffix}", f"BusStop{suffix}", xyz(point), stop_heading,
                             active=k == 0, overrides={
                                 "point/BoxCollider": bay_volume(row["bay"]),
                                 "point/ParkingPoints": {"onTrigerEnter": [
                                     {"target": "gameplay", "action": "GamePlay.DisableControlswithoutCamera", "arg": False},
                                     {"target": "gameplay", "action": "GamePlay.ParkingStartFiller", "arg": {"ref": target}}]}}))
            kids.append(bay_marking(f"{p}_bay{suffix}", point, stop_heading, row["bay"]))
            target = f"{p}_stop{suffix}"
        kids.append(inst("finish.json", f"{p}_stopfinish", "StopFinish", xyz(end_point), heading(last), active=False))
    else:
        # the cut scene generator makes this line a bay of this size
        kids.append(inst("finish.json", f"{p}_finish", "Finish", xyz(end_point), heading(last), _bay=list(row["bay"])))
        kids.append(bay_marking(f"{p}_bay", end_point, heading(last), row["bay"]))
    kids.append({"id": f"{p}_route", "name": "Route", "components": [{"type": "DrivingRoute", "fields": {
        "points": [xyz(q) for q in rounded_left_turns(route)], "cruiseSpeed": 40.0, "cornerSpeed": 16.0}}]})
    return kids, [row["objective"]], metres


def checkpoints_and_checks(p, pts, row, racing):
    """A checkpoint early on every leg; seat-belt checks and gates spread over the longest legs."""
    kids = []
    spots = along_items(pts)
    for c, (a, f, lo, hi, k) in enumerate(spots):
        # the first one far enough ahead to stand clear of the bus in the chase camera's opening view
        at = add(a, f, min(lo + 22.0, hi) if k == 0 else lo)
        kids.append(inst("checkpoint.json", f"{p}_cp{c + 1}", f"Checkpoint{c + 1}", xyz(at), heading(f),
                         **narrow("checkpoint", racing)))
    longest = sorted(spots, key=lambda s: s[3] - s[2], reverse=True)
    items = [("belt", b) for b in range(row["belts"])] + [("gate", g) for g in range(row["gates"])]
    per_spot = {}
    for i, item in enumerate(items):
        per_spot.setdefault(i % len(longest), []).append(item)
    for s, on_spot in per_spot.items():
        a, f, lo, hi, k = longest[s]
        first = lo + 10.0
        for j, (kind, b) in enumerate(on_spot):
            along = first + (hi - first) * (j + 1) / (len(on_spot) + 1)
            if kind == "belt":
                kids.append(inst("seatbelt_check.json", f"{p}_belt{b + 1}", f"SeatBeltCheck{b + 1}", xyz(add(a, f, along)),
                                 heading(f), **narrow("check", racing)))
            else:
                suffix = "" if b == 0 else str(b + 1)
                at = add(add(a, f, along), right(f), -(HALF_ROAD + LANE))
                kids.append(inst("gate.json", f"{p}_gate{suffix}", f"Gate{suffix}", xyz(at, 1.0), heading(f),
                                 overrides={"gate/BoxCollider": {"center": [6, 0, 0]}}))
    return kids


def narrow(root, racing):
    """In a race the opponent drives beside the bus: volumes meant for the player cover its lane only."""
    if not racing:
        return {}
    return {"overrides": {f"{root}/BoxCollider": {"size": [6, 5, 3]}}}


def race_level(n, row):
    junctions = row["route"]
    p = f"race{n}"
    dirs, pts = line(junctions, LANE, row["finish"])
    _, opp = line(junctions, -LANE, row["finish"])
    check_figures(row, turn_count(junctions), route_length(pts))
    last = dirs[-1]
    finish_centre = add(pts[-1], right(last), -LANE)
    route = pts + [add(pts[-1], last, 40.0)]
    opp_path = padded(opp + [add(opp[-1], last, 30.0)])
    kids = [{"id": f"{p}_start", "name": "Start", "transform": t(xyz(pts[0], RIDE_HEIGHT), heading(dirs[0]))}]
    kids.append(inst("fail.json", f"{p}_edge", "WrongWay", xyz(add(add(pts[0], dirs[0], -18.0), right(dirs[0]), -LANE)),
                     heading(dirs[0])))
    sroute, sopp = sample(route), sample(opp_path)
    for w, (fp, fd) in enumerate(fail_spots(junctions, [sroute, sopp])):
        kids.append(inst("fail.json", f"{p}_wrongturn{w}", f"WrongTurn{w}", xyz(fp), heading(fd)))
    kids += checkpoints_and_checks(p, pts, row, racing=True)
    rng = random.Random(3000 + n)
    kids += traffic(rng, p, [route, opp_path], row["traffic"], 6.0 + 0.25 * n, row["where"])
    opp_speed = row["opponent"]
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
    kids.append(bay_marking(f"{p}_bay", finish_centre, heading(last), (12.0, 6.0)))
    # the winner parks in the bus's lane, the runner-up beside it
    kids.append({"id": f"{p}_winner", "name": "WinnerPose", "transform": t(xyz(add(pts[-1], last, 6.0), RIDE_HEIGHT), heading(last))})
    kids.append({"id": f"{p}_runnerup", "name": "RunnerUpPose",
                 "transform": t(xyz(add(opp[-1], last, -4.0), RIDE_HEIGHT), heading(last))})
    kids.append({"id": f"{p}_route", "name": "Route", "components": [{"type": "DrivingRoute", "fields": {
        "points": [xyz(q) for q in rounded_left_turns(route)], "cruiseSpeed": 50.0, "cornerSpeed": 18.0}}]})
    opp_len = sum(length(sub(b, a)) for a, b in zip(opp, opp[1:]))
    return kids, [row["objective"]], opp_len / opp_speed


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


# Where the buses wait until their level places them: on the grass beyond the ring road, clear of
# every route, so no checkpoint, check or finish of a level fires for a bus that is not yet there.
BUS_WAITING = [0.0, 1.0, -320.0]


def park_buses(objs):
    group = next(o for o in objs if o.get("name") == "Buses")
    for bus in group["children"]:
        bus["transform"] = t(BUS_WAITING, 0)


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    path = root / "assets/scenes/gameplay.json"
    try:
        table = read_table(root / "tools/levels.md")
        scene = json.loads(path.read_text())
        objs = scene["objects"]
        for prefix, night in (("day", False), ("night", True)):
            for n, row in table[prefix].items():
                kids, objective, dist = career_level(prefix, n, row, night)
                # a careful driver at about 22 km/h, plus the start; each stop adds its own time later
                set_level(objs, f"{prefix}{n}", kids, objective, math.ceil((dist / 6.0 + 40.0) / 10.0) * 10)
        for n, row in table["race"].items():
            kids, objective, opp_time = race_level(n, row)
            set_level(objs, f"race{n}", kids, objective, math.ceil((opp_time * 1.6 + 20.0) / 10.0) * 10)
        park_buses(objs)
    except TableError as e:
        sys.exit(f"make_levels: {e}")
    path.write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
