#!/usr/bin/env python3
"""Writes the town prefab and lays the quests into "MainScene".

    python3 tools/world/build_world.py            # from the repository root

Only the objects the world owns are rewritten in MainScene.json (Level, Zones, StartPositions, the
photo trigger, the intro actors, the quest table, the target panel's entries, the two popups'
text order, the touch sticks, the scene settings); every other byte of the file stays as it is.
Then bake the navigation mesh again: build/<dir>/tools/navbake/navbake MainScene
(`navbake --check MainScene` tells whether the bake still fits the scene).
"""
import copy
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# WORLD_ROOT points the script at another checkout (default: this repository).
ROOT = os.environ.get("WORLD_ROOT") or os.path.dirname(os.path.dirname(HERE))

import quests  # noqa: E402
import town  # noqa: E402
from scenefile import Doc  # noqa: E402

SETTINGS = {
    "navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.5, "agentMaxSlope": 40,
                   "cellSize": 0.3, "cellHeight": 0.2, "tileSize": 128},
    "render": {"skyColor": [0.33, 0.55, 0.85], "horizonColor": [0.78, 0.85, 0.9], "ambient": [0.45, 0.47, 0.52],
               "fogColor": [0.78, 0.85, 0.9], "fogStart": 180, "fogEnd": 650, "fog": True,
               # Colliders drawn without a mesh: the renderer knows no tag or name of its own.
               "greybox": {
                   "rules": [
                       {"tags": ["Flesh", "Head", "Enemy", "NPC"], "color": [0.80, 0.28, 0.20]},
                       {"tags": ["Environment", "Ground", "Terrain", "Dirt"],
                        "names": ["Ground", "ground", "Terrain", "terrain", "Floor", "floor"],
                        "color": [0.45, 0.50, 0.32]},
                       {"parentTags": ["Enemy", "NPC"], "color": [0.80, 0.28, 0.20]},
                   ],
                   "largeStatic": [0.58, 0.52, 0.43],
                   "other": [0.62, 0.62, 0.64],
               }},
}


def shown_names(target):
    """The target's name as every language's text table shows it (English: the scene's own)."""
    names = [display_name(target)]
    folder = os.path.join(ROOT, "assets", "text")
    for f in sorted(os.listdir(folder)):
        if f.endswith(".json"):
            with open(os.path.join(folder, f), encoding="utf-8") as fh:
                names.append(json.load(fh).get("name." + target, names[0]))
    return names


def main():
    town.write(os.path.join(ROOT, "assets", "prefabs", "Town.json"))
    for name, prefab in quests.outfit_prefabs().items():
        with open(os.path.join(ROOT, "assets", "prefabs", f"{name}.json"), "w") as f:
            f.write(town.dump(prefab, 0) + "\n")
    doc = Doc(os.path.join(ROOT, "assets", "scenes", "MainScene.json"))
    objs = quests.objects()
    for name in ("Level", "Zones", "StartPositions"):
        doc.set(objs[name], "objects", {"name": name})

    # Quest 0: the photo trigger a few steps ahead of the start; the intro shows the market.
    sx, sy, sz = quests.QUESTS[0]["start"]
    doc.set([sx, round(sy + 1.5, 2), sz + 8], "objects", {"name": "PhotoTrigger"}, "position")
    intro = doc.get("objects", {"name": "Intro"})
    for c in intro["children"]:
        if c["name"] == "CutsceneCamera":
            # The intro's shot: over the market from a roof corner, drawn over the player's view
            # while the intro runs (a higher depth), with the two characters to photograph.
            c["position"], c["rotation"] = [-26, 14, 14], [17, 45, 0]
            c["components"] = [{"type": "Camera", "fields": {"fieldOfView": 35, "depth": 1}}]
        if c["name"] == "IntroActors":
            c["children"] = [quests_intro("IntroInformant", -5, 46), quests_intro("IntroCourier", 0, 42)]
    doc.set(intro, "objects", {"name": "Intro"})

    doc.set(quests.quest_table(), "objects", {"name": "GameManager"}, "components", {"type": "LevelMission"},
            "fields", "levels")
    # The mission controller's zone and start of each quest, one per entry of the table.
    lm = ["objects", {"name": "GameManager"}, "components", {"type": "LevelManager"}, "fields"]
    doc.set([f"Zones/Zone{q}" for q in range(len(quests.QUESTS))], *lm, "zoneEnemies")
    doc.set([f"StartPositions/Start{q}" for q in range(len(quests.QUESTS))], *lm, "playerPositions")

    # The target panel: one entry per target name of the table, made like the existing entries.
    path = ["objects", {"name": "HUDCanvas"}, "children", {"name": "HudPanel"}, "children",
            {"name": "TargetPanelFrame"}, "children", {"name": "Targets"}, "children"]
    entries = doc.get(*path)
    model = next(e for e in entries if e["name"] == "Informant")
    by_name = {e["name"]: e for e in entries}
    out = []
    for t in quests.targets():
        e = copy.deepcopy(by_name.get(t, model))
        e["name"] = t
        e["children"] = [c for c in e.get("children", []) if c["name"] != "Where"]
        for comp in e["components"]:
            if comp["type"] == "UIRect":
                comp["fields"]["sizeDelta"] = [ENTRY_WIDTH, 32]
        for c in e.get("children", []):
            # Icon, name, the count at START, then where the nearest one is (ObjectiveBearings).
            if c["name"] in ENTRY_LAYOUT:
                x, width = ENTRY_LAYOUT[c["name"]]
                c["position"] = [x, 0, 0]
            for comp in c.get("components", []):
                if c["name"] == "Name" and comp["type"] == "Text":
                    # The English name stands beside the key other languages translate.
                    comp["fields"]["text"] = display_name(t)
                    comp["fields"]["key"] = "name." + t
                    # A long name in smaller type, so that it fits between the icon and the count.
                    width = ENTRY_LAYOUT["Name"][1]
                    # The longest of its names in every language decides.
                    longest = max(len(n) for n in shown_names(t))
                    # On the menus' type scale (label 18, caption 14) where it fits; only a name too
                    # long for the caption step goes below it.
                    fit = int(width / (0.62 * longest))
                    comp["fields"]["fontSize"] = 18 if fit >= 18 else 14 if fit >= 14 else max(11, fit)
                    comp["fields"]["scaleLimit"] = 1
                if c["name"] == "Icon" and comp["type"] == "Image":
                    comp["fields"]["sprite"] = "target_" + t
                if c["name"] in ENTRY_LAYOUT and comp["type"] == "UIRect":
                    comp["fields"]["sizeDelta"] = [ENTRY_LAYOUT[c["name"]][1], 28]
        x, width = ENTRY_LAYOUT["Where"]
        e["children"].append({"name": "Where", "position": [x, 0, 0], "components": [
            {"type": "UIRect", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                          "sizeDelta": [width, 28]}},
            {"type": "Text", "fields": {"text": "", "fontSize": 14, "scaleLimit": 1.25, "alignment": "MiddleCenter",
                                        "color": [1, 0.85, 0.3, 1]}}]})
        out.append(e)
    doc.set(out, *path)
    # The entries' list says where each open objective is, and lists the places to go to.
    targets = doc.get(*path[:-1])
    targets["components"] = [c for c in targets["components"] if c["type"] != "ObjectiveBearings"] + [
        {"type": "ObjectiveBearings"}]
    doc.set(targets, *path[:-1])
    # Closed, the panel goes just past the screen's edge and leaves its tab, which stands beside it,
    # on screen (a tap on the tab, a click or T opens it again); none of its entries shows.
    frame_path = path[:-3]
    frame = doc.get(*frame_path)
    for comp in frame["components"]:
        if comp["type"] == "UIAnimator":
            for st in comp["fields"]["states"]:
                if st["name"] == "closeTargetPanel":
                    st["tweens"][0]["to"] = [-120, 0]
    frame["components"] = [c for c in frame["components"] if c["type"] != "KeyShortcut"] + [
        {"type": "KeyShortcut", "fields": {"key": "T"}}]
    doc.set(frame, *frame_path)
    # The photo camera hides the HUD: its view names the people to photograph and where they are.
    screen_path = ["objects", {"name": "HUDCanvas"}, "children", {"name": "CameraScreen"}, "children"]
    kids = [k for k in doc.get(*screen_path) if k["name"] != "Bearings"]
    # Anchored to the screen's top edge, as the photo screen's other lines are, so a shorter HUD on a
    # phone keeps it on screen.
    kids.append({"name": "Bearings", "position": [0, -136, 0], "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                      "sizeDelta": [620, 30]}},
        {"type": "Text", "fields": {"shadow": True, "text": "", "fontSize": 22, "alignment": "MiddleCenter",
                                    "color": [1, 0.85, 0.3, 1]}},
        {"type": "ObjectiveBearingLine"}]})
    doc.set(kids, *screen_path)
    # Quest 0's photo spot: marked on the map and the panel until the player has walked up to it,
    # and in the town by a diamond floating over it that bursts when he steps in.
    trigger = doc.get("objects", {"name": "PhotoTrigger"})
    trigger["components"] = [c for c in trigger["components"] if c["type"] != "ObjectiveMarker"] + [
        {"type": "ObjectiveMarker", "fields": {"label": "Photo spot", "kind": "Spot", "reachRadius": 4}}]
    trigger["children"] = photo_spot_marker()
    doc.set(trigger, "objects", {"name": "PhotoTrigger"})

    # The statement is the first text of both popups, so setting it leaves the heading alone.
    for popup in ("InfoPopUp", "QuestInfoPanel"):
        p = ["objects", {"name": "PopupCanvas"}, "children", {"name": popup}, "children"]
        kids = doc.get(*p)
        order = [k for k in kids if k["name"] == "Statement"] + [k for k in kids if k["name"] != "Statement"]
        doc.set(order, *p)

    # The movement stick and the look area sit on their own controller inside the touch controls:
    # they show and hide with them, but the mission's zone rules never reach them.
    tc = doc.get("objects", {"name": "TouchControls"})
    sticks = [c for c in tc["children"] if c["name"] in ("Move", "Look")]
    if sticks:
        rest = [c for c in tc["children"] if c["name"] not in ("Move", "Look", "Sticks")]
        tc["children"] = rest + [{"name": "Sticks", "components": [{"type": "TouchControls"}], "children": sticks}]
        doc.set(tc, "objects", {"name": "TouchControls"})
    if doc.get("objects", {"name": "Player"}, "components", {"type": "PlayerInput"}, "fields").get("touchSticks") is None:
        f = doc.get("objects", {"name": "Player"}, "components", {"type": "PlayerInput"}, "fields")
        f["touchSticks"] = "TouchControls/Sticks"
        doc.set(f, "objects", {"name": "Player"}, "components", {"type": "PlayerInput"}, "fields")

    if doc.has("settings"):
        doc.set(SETTINGS, "settings")
    else:
        key = '"scene": "MainScene",'
        i = doc.text.index(key) + len(key)
        doc.text = doc.text[:i] + '\n  "settings": ' + town.dump(SETTINGS, 2) + "," + doc.text[i:]
        json.loads(doc.text)
    doc.save()
    report()


# A target panel entry's pieces: x of the middle and width, in canvas units, in an entry as wide as
# the panel's inside.
ENTRY_LAYOUT = {"Icon": (-100, 28), "Name": (-40, 92), "Count": (14, 20), "Where": (76, 76)}
ENTRY_WIDTH = 232


def photo_spot_marker():
    """The photo spot's marker: a yellow diamond turned to the camera (BillBoard) 2.5 m over the
    spot; stepping into the spot (OnInteraction, once) takes it away and lets loose a burst of its
    colour (TriangleExplosion1 shatters its sphere as it appears)."""
    yellow, glow = [1, 0.85, 0.2, 1], [0.6, 0.45, 0.05, 1]
    face = {"name": "Face", "rotation": [0, 0, 45], "components": [{"type": "MeshRenderer", "fields": {
        "primitive": "Box", "size": [0.6, 0.6, 0.06], "color": yellow, "emissive": glow, "castShadows": False}}]}
    return [
        {"name": "SpotMarker", "layer": 2, "position": [0, 1, 0], "components": [
            # The spot itself, below the diamond (the trigger's own box is 8 by 6 by 8 about its middle).
            {"type": "BoxCollider", "fields": {"size": [7, 5, 7], "center": [0, -1.5, 0], "isTrigger": True}},
            {"type": "OnInteraction", "fields": {"touchTarget": "Player", "destroyOnTouch": True,
                                                 "enableObjects": ["PhotoTrigger/SpotBurst"]}}],
         "children": [{"name": "Diamond", "components": [{"type": "BillBoard"}], "children": [face]}]},
        {"name": "SpotBurst", "active": False, "layer": 2, "position": [0, 1, 0], "components": [
            {"type": "MeshRenderer", "fields": {"primitive": "Sphere", "size": [0.5, 0.5, 0.5], "color": yellow,
                                                "emissive": glow}},
            {"type": "TriangleExplosion1"}]},
    ]


def display_name(name):
    """A target name as the player reads it, as the game spaces it: "ConvoyGuard" is "Convoy Guard",
    "Boss1" is "Boss 1"."""
    out = ""
    for i, ch in enumerate(name):
        if out and out[-1] != " ":
            p = out[-1]
            nxt_lower = i + 1 < len(name) and name[i + 1].islower()
            if ((p.islower() and ch.isupper()) or (p.isalpha() and ch.isdigit()) or (p.isdigit() and ch.isalpha())
                    or (p.isupper() and ch.isupper() and nxt_lower)):
                out += " "
        out += ch
    return out


def quests_intro(name, x, z):
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "MeshRenderer", "fields": {"primitive": "Capsule", "size": [0.8, 1.8, 0.8],
                                                               "offset": [0, 0.9, 0], "color": quests.ROLE["photo"]}}]}


def report():
    """Each vantage point against its zone's people, by the town's own boxes and the terrain."""
    bad = 0
    for q, d in enumerate(quests.QUESTS):
        sx, sy, sz = d["start"]
        eye = (sx, sy + 0.9, sz)  # the walker holds the camera 0.9 m over the feet
        for (name, x, z, *_) in d["people"]:
            y = (d.get("roof") or town.ground_at(x, z)) + 1.2
            dist = math.dist(eye, (x, y, z))
            hit = blocked(eye, (x, y, z))
            if hit:
                bad += 1
            print(f"quest {q}: {name:14s} {dist:6.1f} m {'BLOCKED by ' + hit if hit else 'clear'}")
    print("blocked lines:", bad)


def blocked(a, b):
    steps = 400
    for i in range(1, steps):
        t = i / steps
        p = [a[k] + (b[k] - a[k]) * t for k in range(3)]
        if math.dist(p, b) < 1.0:
            break
        if p[1] < town.ground_at(p[0], p[2]) - 0.05:
            return "terrain"
        for lo, hi in town.BLOCKERS:
            if all(lo[k] <= p[k] <= hi[k] for k in range(3)):
                return f"box at {[round(v) for v in lo]}"
    return None


if __name__ == "__main__":
    main()
