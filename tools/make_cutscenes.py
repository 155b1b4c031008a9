#!/usr/bin/env python3
"""Lays the cut scenes into the gameplay scene and the two environment scenes.

Gameplay scene (assets/scenes/gameplay.json), for every level that has them:
- every career bus stop becomes a stop with a cut scene: the parking point fills its bar and then
  plays it; the door opens, two to four passengers walk from the shelter to the door and climb in
  (or climb down and walk back to the shelter), the door closes, the announcement plays, the
  controls come back and the level's next stop opens, or after the last one its finish line 30 m
  further on;
- every career finish line becomes a bay whose cut scene wins the level, over the environment's
  terminal cut scene;
- level 4 of each mode, where the town opens up past the first streets, opens with a cut scene
  once the start panel is confirmed, and the first time ever with the environment's main cut scene
  (a tour of the town) instead;
- the cut scenes that speak carry subtitles, shown on Canvas/CutSceneCanvas/Subtitle.
Environment scenes (day.json, night.json): the sky, the buses' paint by colour id, the main cut
scene (a tour of the town with a copy of the chosen bus at the depot, the fuel bar popping up and
filling) and the terminal one (fireworks).

Run it after tools/make_levels.py (which lays the levels out) and tools/make_buses.py; running it
again gives the same files.

    python3 tools/make_cutscenes.py [REPO_ROOT]
"""

import json
import math
import sys
from pathlib import Path

SUBTITLE = "subtitle_txt"
# A line fades in and out this quickly: the label's opacity is its clip's weight, and a longer fade
# leaves a short line grey on the black bar for much of its time.
SUBTITLE_FADE = 0.1
# A bus's door is about this far ahead of its origin: the bus parks this far short of the shelter.
DOOR_AHEAD = 4.2
SHELTER_SIDE = 4.0  # the shelter's centre, right of the stop's lane centre
FINISH_AHEAD = 30.0  # where the finish line waits once the passengers are aboard
# A bus resting on its wheels has its origin this far above the road (tools/make_buses.py): the
# height of the pose a bus is parked at, frozen, for a stop's cut scene.
RIDE_HEIGHT = 0.25
# The pavement's top over the road (the town's kerb): the passengers wait on it and step down off
# it to the door, whose boarding point is on the road.
PAVEMENT = 0.15
EXTRA_TIME = 25.0  # seconds a stop or a win adds to a level's clock

SHIRTS = ["#c0392b", "#2e86c1", "#27ae60", "#f39c12", "#8e44ad", "#16a085", "#d35400", "#7f8c8d", "#e84393", "#f1c40f"]
TROUSERS = ["#2c3e50", "#34495e", "#5d4037", "#1b2631", "#424949", "#6e2c00"]
SKIN = ["#f1c27d", "#e0ac69", "#c68642", "#8d5524", "#ffdbac"]
HAIR = ["#2b1b0e", "#4a2c17", "#a0522d", "#d8c078", "#1a1a1a", "#9e9e9e"]


def find(objs, oid):
    for o in objs:
        if o.get("id") == oid:
            return o
        hit = find(o.get("children", []), oid)
        if hit:
            return hit
    return None


def vec(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k)


def axes(heading):
    h = math.radians(heading)
    f = (math.sin(h), math.cos(h))
    return f, (f[1], -f[0])


def xyz(p, y=0.0):
    return [round(p[0], 2), round(y, 2), round(p[1], 2)]


def look(at, target):
    d = [target[i] - at[i] for i in range(3)]
    yaw = math.degrees(math.atan2(d[0], d[2])) % 360
    pitch = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    return [round(pitch, 1), round(yaw, 1), 0]


def clip(kind, name, start, duration, **fields):
    f = {"startTime": round(start, 2), "duration": round(duration, 2)}
    f.update(fields)
    return {"name": name, "components": [{"type": kind, "fields": f}]}


def subtitles(lines):
    """A subtitle track: (start, duration, text) for each line."""
    return {"name": "Subtitles", "components": [{"type": "SubtitleTrack", "fields": {"binding": {"ref": SUBTITLE}}}],
            "children": [clip("SubtitleClip", f"Line{i + 1}", s, d, easeInDuration=SUBTITLE_FADE, easeOutDuration=SUBTITLE_FADE,
                              subtitleText=t) for i, (s, d, t) in enumerate(lines)]}


def camera_move(cam_id, shots):
    """A transform track moving a camera through (start, duration, from pose, to pose) shots."""
    kids = []
    for i, (s, d, a, b) in enumerate(shots):
        kids.append(clip("TransformClip", f"Shot{i + 1}", s, d, startPosition=a[0], startRotation=a[1],
                         endPosition=b[0], endRotation=b[1], ease=4))
    return {"name": "CameraMove", "components": [{"type": "TransformTrack", "fields": {"binding": {"ref": cam_id}}}],
            "children": kids}


def cutscene(oid, name, controller, duration, tracks, children=(), time_update=0):
    """A cut scene: its controller, a director that plays its timeline and switches it off at the end."""
    return {"id": oid, "name": name, "active": False,
            "components": [
                {"type": "CutSceneController", "fields": controller},
                {"type": "TimelineDirector", "fields": {
                    "playableAsset": {"ref": f"{oid}_timeline"}, "timeUpdateMode": time_update,
                    "onFinished": [{"target": oid, "action": "GameObject.SetActive", "arg": False}]}}],
            "children": [{"id": f"{oid}_timeline", "name": "Timeline",
                          "components": [{"type": "Timeline", "fields": {"duration": round(duration, 2)}}],
                          "children": list(tracks)}] + list(children)}


def camera(cid, pose):
    return {"id": cid, "name": "Camera", "transform": {"position": pose[0], "rotation": pose[1]},
            "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "depth": 1}}]}


def passenger(pid, name, spot, heading, k, drop):
    """A passenger at a shelter spot: its stop object faces the road, so its path runs to the bus."""
    f = {"isDropPassanger": drop, "isnotchangeRotation": True}
    path = [{"ref": f"{pid}/{w}"} for w in (("end", "wp1", "wp0") if drop else ("wp0", "wp1", "end"))]
    parts = {"torso": SHIRTS, "larm_shape": SHIRTS, "rarm_shape": SHIRTS, "lleg_shape": TROUSERS,
             "rleg_shape": TROUSERS, "head": SKIN, "hair": HAIR}
    overrides = {"passenger/PassangerMove": f, "passenger/PathFollower": {"points": path, "speed": 1.4 + 0.1 * (k % 3)}}
    salt = {"torso": 0, "larm_shape": 0, "rarm_shape": 0, "lleg_shape": 1, "rleg_shape": 1, "head": 2, "hair": 3}
    for part, colours in parts.items():
        overrides[f"{part}/Shape"] = {"color": colours[(k * 7 + salt[part] * 3 + salt[part] * k) % len(colours)]}
    return {"prefab": "prefabs/world/passenger.json", "id": pid, "name": name,
            "transform": {"position": xyz(spot, PAVEMENT), "rotation": [0, (heading - 90) % 360, 0]},
            "overrides": overrides}


def stop_scene(level, p, stop, after, route, n, night, objective, order, first_passenger):
    """The cut scene at a career bus stop, and what it needs in the level: `after` is the next stop,
    or the finish line after the last one. Returns the number of passengers it added."""
    P = (stop["transform"]["position"][0], stop["transform"]["position"][2])
    h = stop["transform"].get("rotation", [0, 0, 0])[1]
    f, r = axes(h)
    drop = (n + (1 if night else 0)) % 3 == 0
    count = 2 + (n + (1 if night else 0)) % 3
    shelter = vec(P, r, SHELTER_SIDE)
    kids = level["children"]
    suffix = "" if order == 0 else str(order + 1)
    scene_id = f"{p}_stopscene{suffix}"
    pose_id = f"{p}_stoppose{suffix}"
    last = after.get("name") == "StopFinish"
    kids.append({"id": pose_id, "name": "StopPose", "transform": {"position": xyz(vec(P, f, -DOOR_AHEAD), RIDE_HEIGHT),
                                                                   "rotation": [0, h, 0]}})
    walkers = []
    for k in range(count):
        spot = vec(vec(shelter, r, 0.8), f, k * 1.2 - (count - 1) * 0.6)
        pid = f"{p}_pax{first_passenger + k}"
        kids.append(passenger(pid, f"Passenger{first_passenger + k}", spot, h, k + n, drop))
        walkers.append({"ref": f"{pid}/passenger", "component": "PassangerMove"})
    if drop:
        times = [round(1.2 + 1.0 * k, 2) for k in range(count)]
        close = times[-1] + 1.6
        onward = "Drive on to the finish." if last else "On to the next stop."
        lines = [(0.4, 2.6, "This stop: the shelter. Please step down."), (close, 1.9, "Doors closing. " + onward)]
    else:
        times = [round(1.2 + 0.9 * k, 2) for k in range(count)]
        close = times[-1] + 3.3
        onward = "Next stop: the finish line." if last else "Next stop ahead."
        lines = [(0.4, 2.6, "Doors open. Step aboard, please."), (close, 1.9, "Doors closing. " + onward)]
    end = close + 2.2
    controller = {
        "isDisableAllControls": True, "isEnablePlayerCutSceneCamera": True,
        "isDoorOpen": True, "doorOpenTime": 0.4, "isDoorClose": True, "doorCloseTime": round(close, 2),
        "ScritpsPassanerEnable": walkers, "passanagerEnableTime": times, "isPassanagerDrop": drop,
        "isEnableAllControlsOnCutSceneEnd": True,
        "isEnableObjectOnDisable": True, "EnableobjectOndisable": {"ref": after["id"]},
        "isShowMessageAfterCutSceneComplete": True, "messageIndex": order + 1}
    kids.append(cutscene(scene_id, "StopCutScene", controller, end, [subtitles(lines)]))
    stop.setdefault("overrides", {})["point/ParkingPoints"] = {
        "isShowParkingFiller": True, "isDisableControlsOnParkingFiller": True, "isKinatic": True,
        "isChangeposition": True, "playerTransformPosition": {"ref": pose_id},
        "onTrigerEnter": [{"target": scene_id, "action": "GameObject.SetActive", "arg": True}]}
    done = "Everybody off. " if drop else "All aboard! "
    objective[order + 1:] = [done + ("Drive on to the finish line." if last else "Drive on to the next stop.")]
    if not last:
        return count
    after["transform"]["position"] = xyz(vec(P, f, FINISH_AHEAD))
    # the route runs on past the finish so the autopilot keeps its lane to it
    pts = route["components"][0]["fields"]["points"]
    beyond = xyz(vec(P, f, FINISH_AHEAD + 15))
    end = (pts[-1][0], pts[-1][2])
    if (end[0] - P[0]) * f[0] + (end[1] - P[1]) * f[1] < FINISH_AHEAD + 10:
        pts.append(beyond)
    return count


def win_scene(level, p, finish):
    """A career finish line becomes a bay whose cut scene wins the level."""
    F = (finish["transform"]["position"][0], finish["transform"]["position"][2])
    h = finish["transform"].get("rotation", [0, 0, 0])[1]
    f, r = axes(h)
    scene_id = f"{p}_winscene"
    cam = f"{scene_id}_camera"
    a = xyz(vec(vec(F, f, 10), r, 7), 3.0)
    b = xyz(vec(vec(F, f, -14), r, -4), 12.0)
    a_pose = (a, look(a, xyz(F, 1.2)))
    b_pose = (b, look(b, xyz(vec(F, f, 20), 2.0)))
    controller = {"isDisableAllControls": True, "isWinCutScene": True,
                  "isPlayDirectCutScenefromEnvirnment": True, "cutscenePlay": 2}
    tracks = [camera_move(cam, [(0, 4.5, a_pose, b_pose)]),
              subtitles([(0.4, 3.8, "Well driven! Everybody arrived on time.")])]
    level["children"].append(cutscene(scene_id, "WinCutScene", controller, 4.8, tracks, [camera(cam, a_pose)]))
    finish.pop("tag", None)
    bay = finish.get("_bay", [6, 14])
    finish.update({"prefab": "prefabs/world/parking_point.json", "name": "FinishBay",
                   "overrides": {"point/BoxCollider": {"size": [bay[0], 4, bay[1]], "center": [0, 2, 0]},
                                 "point/ParkingPoints": {
                       "isKinatic": True, "isChangeposition": False,
                       "onTrigerEnter": [{"target": scene_id, "action": "GameObject.SetActive", "arg": True}]}}})


OPENING_LEVEL = 4


def opening_scenes(level, p, start, mode):
    """A short look at the bus, and the first time ever the environment's tour."""
    S = (start["transform"]["position"][0], start["transform"]["position"][2])
    h = start["transform"].get("rotation", [0, 0, 0])[1]
    f, r = axes(h)
    intro, first = f"{p}_intro", f"{p}_firsttime"
    cam = f"{intro}_camera"
    a = xyz(vec(vec(S, f, 16), r, 9), 6.0)
    b = xyz(vec(S, f, -14), 5.0)
    a_pose = (a, look(a, xyz(S, 1.0)))
    b_pose = (b, look(b, xyz(vec(S, f, 10), 1.5)))
    # the start-engine button alone comes back; the bus must be free to move when it is pressed
    hand_back = {"isDisableAllControls": True, "isEnableAllControlsOnCutSceneEnd": True, "isEnableEnginStartBtn": True,
                 "isDisablePlayerRigidbodyKinatic": True}
    what = {1: "pick your passengers up", 2: "lights on, pick your passengers up", 3: "beat the other bus"}[mode]
    kids = level["children"]
    kids.append(cutscene(intro, "OpeningCutScene", dict(hand_back), 3.5,
                         [camera_move(cam, [(0, 3.5, a_pose, b_pose)]),
                          subtitles([(0.3, 3.0, f"Here we go: {what}. Start the engine when ready.")])],
                         [camera(cam, a_pose)]))
    tour = dict(hand_back, isPlayDirectCutScenefromEnvirnment=True, cutscenePlay=1)
    kids.append(cutscene(first, "FirstTimeCutScene", tour, 9.0, [subtitles([
        (0.4, 2.9, "Welcome to the whole town! Here is where you drive now."),
        (3.5, 2.7, "Pick passengers up at the stops and mind the traffic."),
        (6.4, 2.4, "Fasten your seat belt and keep to the route.")])]))
    ctl = level.setdefault("overrides", {}).setdefault("level/LevelController", {})
    ctl.update({"isCutSceneOnstart": True, "CutScenes": [{"ref": intro}],
                "isFirstTimCutScene": True, "FirstTimeCutScene": {"ref": first}})


def clean(level, p):
    """Takes out what an earlier run added, so a run starts from the level as written."""
    ours = ("_stopscene", "_stoppose", "_winscene", "_intro", "_firsttime")
    numbered = ("_pax", "_stopscene", "_stoppose")
    level["children"] = [c for c in level["children"]
                         if not (any(c.get("id", "").startswith(p + s) for s in numbered) or any(c.get("id") == p + s for s in ours))]
    for c in level["children"]:
        if c.get("name") == "FinishBay":
            c.update({"prefab": "prefabs/world/finish.json", "name": "Finish"})
            c.pop("overrides", None)


def ensure_subtitle(objs):
    canvas = find(objs, "cutscene_canvas")
    canvas["children"] = [c for c in canvas["children"] if c.get("id") != SUBTITLE]
    canvas["children"].append({
        "id": SUBTITLE, "name": "Subtitle",
        "transform": {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0.5],
                                                          "anchoredPosition": [0, 50], "sizeDelta": [-80, 90]}},
        "components": [{"type": "Text", "fields": {"text": "", "fontSize": 34, "color": "#ffffff00", "alignment": 4,
                                                   "richText": True, "raycastTarget": False}}]})


def gameplay(root):
    path = root / "assets/scenes/gameplay.json"
    scene = json.loads(path.read_text())
    objs = scene["objects"]
    ensure_subtitle(objs)
    for prefix, mode in (("day", 1), ("night", 2), ("race", 3)):
        for n in range(1, 12):
            p = f"{prefix}{n}"
            level = find(objs, p)
            clean(level, p)
            ctl = level.setdefault("overrides", {}).setdefault("level/LevelController", {})
            for key in ("isCutSceneOnstart", "CutScenes", "isFirstTimCutScene", "FirstTimeCutScene"):
                ctl.pop(key, None)
            # the clock as the level generator left it, kept beside the level so a second run adds nothing twice
            base = level.get("_baseTime", ctl.get("levelTime", 120.0))
            ctl["objective"] = ctl.get("objective", [""])[:1]
            added = 0.0
            kids = {c.get("name"): c for c in level["children"]}
            if mode != 3:
                stops = [kids[name] for name in ("BusStop", "BusStop2", "BusStop3") if name in kids]
                if stops and "StopFinish" in kids:
                    passengers = 1
                    for k, stop in enumerate(stops):
                        after = stops[k + 1] if k + 1 < len(stops) else kids["StopFinish"]
                        passengers += stop_scene(level, p, stop, after, kids["Route"], n + k, mode == 2, ctl["objective"],
                                                 k, passengers)
                    added = EXTRA_TIME * len(stops)
                elif "Finish" in kids:
                    win_scene(level, p, kids["Finish"])
                    added = 10.0
            if n == OPENING_LEVEL:
                opening_scenes(level, p, kids["Start"], mode)
                added += 10.0
            level["_baseTime"] = base
            ctl["levelTime"] = base + added
    path.write_text(json.dumps(scene, indent=1) + "\n")


def environment(root, night):
    path = root / f"assets/scenes/{'night' if night else 'day'}.json"
    scene = json.loads(path.read_text())
    objs = [o for o in scene["objects"] if o.get("id") not in ("main_cutscene", "terminal_cutscene", "sky", "paint", "env_canvas")]
    # each environment knows only its own sky, so it keeps it even where the play state names the other
    sky = "materials/sky_night.json" if night else "materials/sky_day.json"
    objs.append({"id": "sky", "name": "Sky", "components": [{"type": "Skybox", "fields": {
        "skyboxRotationSpeed": 1.5, "currentMaterial": sky, ("nightskybox" if night else "daySkybox"): sky}}]})
    # each bus's paint takes its own day or night variant, whichever colour id the garage chose
    entries = []
    for bus in range(1, 7):
        base = f"materials/buses/bus_{bus}"
        entries.append({"MainMaterials": [base + ".json"], "dayreplaceMaterials": [base + "_day.json"] * 7,
                        "nightreplaceMaterials": [base + "_night.json"] * 7})
    objs.append({"id": "paint", "name": "BusPaint", "components": [{"type": "ChangeMaterialTexture",
                                                                     "fields": {"changeMaterial": entries}}]})
    # the main cut scene: a tour of the town past the depot, where the chosen bus waits at the gate
    shots = [((-150, 45, -190), (0, 30, -40), (150, 45, -190)), ((60, 14, -70), (0, 2, -40), (-60, 14, -70)),
             ((180, 70, 180), (0, 0, 0), (-180, 70, 180))]
    kids, tour = [], []
    for i, (a, target, b) in enumerate(shots):
        for end, at in (("From", a), ("To", b)):
            kids.append({"id": f"tour_{end.lower()}{i}", "name": f"{end}{i}",
                         "transform": {"position": list(at), "rotation": look(at, target)}})
        tour.append({"startingTransform": {"ref": f"tour_from{i}"}, "endingTransform": {"ref": f"tour_to{i}"},
                     "tweenDuration": 5.0})
    kids.append({"id": "tour_camera", "name": "TourCamera", "components": [
        {"type": "Camera", "fields": {"fieldOfView": 55, "depth": 1}},
        {"type": "CutsceneTweener", "fields": {"cameraObject": {"ref": "tour_camera"}, "CameraTransform": tour}}]})
    players = [{"player": []}]
    for bus in range(1, 7):
        kids.append({"prefab": f"prefabs/buses/bus_{bus}_model.json", "id": f"tour_bus{bus}", "name": f"Bus{bus}",
                     "active": False, "transform": {"position": [0, RIDE_HEIGHT, -30], "rotation": [0, 180, 0]}})
        players.append({"player": [{"ref": f"tour_bus{bus}"}]})
    # the fuel bar pops up and fills, over and over, while the tour shows the town
    kids.append({"id": "fuel_gauge", "name": "FuelGauge", "components": [{"type": "ScalingObjectFromEnvirnment", "fields": {
        "isGetFromEnvirnment": True, "startScale": [0, 0, 0], "endScale": [1, 1, 1], "scalingSpeed": 0.6,
        "startWaitTime": 1.0, "endWaitTime": 2.0, "isLoop": True, "isFillbar": True,
        "firbarimage": {"ref": "fuel_fill"}, "fillbarSpeed": 2.0}}]})
    objs.append({"id": "main_cutscene", "name": "MainCutScene", "active": False, "children": kids})
    def rect(anchor, at, size):
        return {"anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5], "anchoredPosition": at, "sizeDelta": size}
    objs.append({"id": "env_canvas", "name": "EnvironmentCanvas",
                 "transform": {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                                   "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
                 "components": [{"type": "Canvas", "fields": {"renderMode": 0, "scaleMode": 2, "referenceResolution": [1280, 720],
                                                              "sortingOrder": 1}}],
                 "children": [{"id": "fuel_bar", "name": "FuelBar",
                               "transform": {"type": "RectTransform", "fields": rect([0, 0], [210, 170], [320, 48]),
                                             "scale": [0, 0, 0]},
                               "components": [{"type": "Image", "fields": {"color": "#1e1e1ee0", "raycastTarget": False}}],
                               "children": [
                                   {"id": "fuel_fill", "name": "Fill", "transform": {"type": "RectTransform", "fields": rect([0.5, 0.5], [30, 0], [240, 30])},
                                    "components": [{"type": "Image", "fields": {"color": "#f39c12", "type": 3, "fillAmount": 0.0,
                                                                                "raycastTarget": False}}]},
                                   {"name": "Label", "transform": {"type": "RectTransform", "fields": rect([0, 0.5], [40, 0], [70, 40])},
                                    "components": [{"type": "Text", "fields": {"text": "FUEL", "fontSize": 22, "color": "#ffffff",
                                                                               "alignment": 4, "raycastTarget": False}}]}]}]})
    # the terminal cut scene: fireworks over the town centre, bursting in turn
    bursts, clips = [], []
    colours = ["#ff5e5e", "#ffd35e", "#5effa1", "#5ec8ff", "#d35eff", "#ffffff"]
    for i, c in enumerate(colours):
        a = math.radians(i * 60)
        at = [round(60 * math.sin(a), 1), 40 + 6 * (i % 3), round(60 * math.cos(a), 1)]
        bursts.append({"id": f"burst{i}", "name": f"Burst{i}", "active": False,
                       "transform": {"position": at, "scale": [5, 5, 5]},
                       "components": [{"type": "Shape", "fields": {"mesh": 3, "color": c, "emission": 1.0}}]})
        clips.append({"name": f"Burst{i}", "components": [{"type": "ActivationTrack", "fields": {
            "binding": {"ref": f"burst{i}"}, "postPlaybackState": 1}}],
            "children": [clip("ActivationClip", "Shown", 0.3 * i, 0.8)]})
    objs.append({"id": "terminal_cutscene", "name": "TerminalCutScene", "active": False,
                 "components": [{"type": "TimelineDirector", "fields": {
                     "playableAsset": {"ref": "fireworks"}, "extrapolationMode": 2, "timeUpdateMode": 1}}],
                 "children": [{"id": "fireworks", "name": "Fireworks",
                               "components": [{"type": "Timeline", "fields": {"duration": 2.4}}],
                               "children": clips}] + bursts})
    ctl = find(objs, "environment")["components"][0]["fields"]
    ctl.update({"MainCutSceneOnlyPlayFirstime": {"ref": "main_cutscene"}, "CutSceneTriminal": {"ref": "terminal_cutscene"},
                "players": players, "FuelBar": {"ref": "fuel_bar"}})
    scene["objects"] = objs
    path.write_text(json.dumps(scene, indent=2) + "\n")


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    gameplay(root)
    environment(root, night=False)
    environment(root, night=True)


if __name__ == "__main__":
    main()
