"""The quests laid into the town: zones with their people, vantage points, paths, escape
zones, traps, firing positions, the quest table and the target panel's entries.

Each quest is one entry of QUESTS. Positions are world positions; a person's height is taken from
the ground (or the roof) under it.
"""
import math
import zlib

import town

G = town.ground_at

# Colours by role, so a restricted quest's target reads apart from the people around him.
ROLE = {
    "target": [0.78, 0.16, 0.12, 1], "guard": [0.28, 0.32, 0.22, 1], "civilian": [0.3, 0.55, 0.85, 1],
    "boss": [0.12, 0.12, 0.14, 1], "rival": [0.75, 0.55, 0.15, 1], "photo": [0.85, 0.7, 0.3, 1],
}


FACTION = {"civilian": 1, "photo": 1, "target": 2, "guard": 2, "boss": 2, "rival": 3, "dealer": 1, "buyer": 1}
ROLE["dealer"] = [0.1, 0.1, 0.12, 1]
ROLE["buyer"] = [0.45, 0.4, 0.22, 1]

# People who must read apart at a glance (the restricted quest's dealer among his buyers and the
# townsfolk) wear their own outfit: a prefab over the enemy figure that adds clothes to its head
# and torso, and a build (height as the figure's scale, girth as the torso's size).
HIP = 0.9  # the figure's hip over its feet at scale 1
OUTFITS = {
    # Tall, a long dark coat to the knees and a brimmed hat with a red band.
    "dealer": {"prefab": "Dealer", "height": 1.08, "girth": None, "clothes": [
        ("./Torso", "Coat", "person.coat", [1, 1, 1], [0, 0, 0], [0.08, 0.08, 0.1, 1]),
        ("./Head", "Hat", "hat.fedora", [1, 1, 1], [0, 0, 0], [1, 1, 1, 1])]},
    # Short and broad, work jackets over the belt and a flat cap with a peak.
    "buyer": {"prefab": "Buyer", "height": 0.95, "girth": 1.3, "clothes": [
        ("./Torso", "Jacket", "person.jacket", [1.3, 1, 1.3], [0, 0, 0], [0.3, 0.26, 0.14, 1]),
        ("./Head", "Hat", "hat.flatcap", [1, 1, 1], [0, 0, 0], [0.85, 0.55, 0.12, 1])]},
}
# Trousers of the townsfolk by role (everyone else keeps the figure's own).
TROUSERS = {"dealer": [0.12, 0.12, 0.14, 1], "buyer": [0.4, 0.3, 0.18, 1], "civilian": [0.25, 0.33, 0.55, 1]}
# The townsfolk's own shirts and trousers, chosen per person (never the targets' red).
SHIRTS = [[0.3, 0.55, 0.85, 1], [0.85, 0.85, 0.8, 1], [0.35, 0.62, 0.45, 1], [0.88, 0.78, 0.45, 1],
          [0.62, 0.64, 0.68, 1], [0.8, 0.55, 0.6, 1], [0.45, 0.4, 0.6, 1]]
PANTS = [[0.25, 0.33, 0.55, 1], [0.3, 0.28, 0.25, 1], [0.55, 0.5, 0.4, 1], [0.2, 0.2, 0.22, 1]]
BUILDS = ["", "", "slim", "broad", "tall", "short"]
# Heights of the builds, for the people no quest counts on hitting (the rest keep their height, so
# every recorded shot still meets the head it was aimed at).
HEIGHTS = {"tall": 1.05, "short": 0.95}
TORSO = [0.44, 0.6, 0.24]  # the figure's torso box (its collider a little larger)
TORSO_COLLIDER = [0.46, 0.6, 0.26]


def outfit_prefabs():
    """The outfit prefabs, by file name: each is the enemy figure with its clothes added."""
    out = {}
    for look in OUTFITS.values():
        clothes = [{"name": n, "parent": parent, "position": off, "components": [
            {"type": "MeshRenderer", "fields": {"primitive": "Model", "model": model, "size": size, "color": colour}}]}
            for parent, n, model, size, off, colour in look["clothes"]]
        out[look["prefab"]] = {"prefab": "Enemy", "name": look["prefab"], "children": clothes}
    return out


def height_of(role):
    return OUTFITS.get(role, {}).get("height", 1.0)


def person(name, x, z, role, y=None, hp=100, active=True, ai=None, parts=None, components=None, yaw=None,
           shirt=None):
    """One of the enemy prefab's people: faction by role, clothing by role, brain settings by quest."""
    # The prefab's root is its hip: the navigation agent holds it 0.9 m (times the figure's
    # height) over the ground.
    look = OUTFITS.get(role, {})
    # The same person looks the same every time: his looks follow from his name and place.
    seed = zlib.crc32(f"{name}:{round(x, 2)}:{round(z, 2)}".encode()) & 0x7FFFFFFF or 1
    build = "" if look else BUILDS[seed % len(BUILDS)]
    tall = look.get("height", HEIGHTS.get(build, 1.0) if role == "civilian" else 1.0)
    y = (G(x, z) if y is None else y) + HIP * tall
    o = {"prefab": look.get("prefab", "Enemy"), "name": name, "position": [round(x, 2), round(y, 2), round(z, 2)]}
    if tall != 1.0:
        o["scale"] = [tall, tall, tall]
    if yaw is not None:
        o["rotation"] = [0, yaw, 0]
    if not active:
        o["active"] = False
    brain = {"factionNum": FACTION[role]}
    brain.update(ai or {})
    if role == "civilian" and shirt is None:
        shirt = SHIRTS[(seed >> 4) % len(SHIRTS)]
    figure = {"role": "hunter" if brain.get("huntPlayer") else role, "seed": seed}
    if build:
        figure["build"] = build
    ov = {"AI": brain, "Figure": figure, "Torso:MeshRenderer": {"color": shirt or ROLE[role]}}
    if role in TROUSERS:
        pants = PANTS[(seed >> 8) % len(PANTS)] if role == "civilian" else TROUSERS[role]
        for part in ("Legs", "Legs/LegL", "Legs/LegR"):
            ov[f"{part}:MeshRenderer"] = {"color": pants}
    if tall != 1.0:
        ov["NavMeshAgent"] = {"baseOffset": round(HIP * tall, 3)}
    if look.get("girth"):
        g = look["girth"]
        ov["Torso:MeshRenderer"]["size"] = [round(TORSO[0] * g, 3), TORSO[1], round(TORSO[2] * g, 3)]
        ov["Torso:BoxCollider"] = {"size": [round(TORSO_COLLIDER[0] * g, 3), TORSO_COLLIDER[1],
                                            round(TORSO_COLLIDER[2] * g, 3)]}
    if hp != 100:
        ov["CharacterHealth"] = {"hitPoints": hp}
    ov.update(parts or {})
    o["overrides"] = ov
    # Each person's nature, the level's own record of how he meets the player: hunters come at
    # him, the townsfolk keep out of it, everyone else stands his ground.
    nature = "Attacker" if brain.get("huntPlayer") else (
        "NoReaction" if role in ("civilian", "photo", "buyer") else "Defender")
    o["components"] = list(components or []) + [{"type": "Characteristic", "fields": {"nature": nature}}]
    return o


def ring(cx, cz, r, n, phase=0.0):
    return [(cx + r * math.sin(phase + 2 * math.pi * k / n), cz + r * math.cos(phase + 2 * math.pi * k / n))
            for k in range(n)]


def place_marker(label, kind, objective=""):
    """Marks a place on the minimap and the target panel while the quest (or `objective`) is open."""
    return {"type": "ObjectiveMarker", "fields": {"label": label, "kind": kind, "objective": objective}}


def flee_alarm(q, name, also=()):
    """The first shot heard or the first casualty among the people around him sends `name` running
    (and makes the calls in `also`, (object, component, op) in the zone)."""
    events = [{"target": f"Zones/Zone{q}/{name}", "component": "EvadeAI", "op": "evade"}]
    events += [{"target": f"Zones/Zone{q}/{o}", "component": c, "op": op} for o, c, op in also]
    return {"type": "AlarmEvents", "fields": {"casualtyRange": 30, "triggerEvents": events}}


def bystander(q, name, x, z, yaw, shirt, flinch="hit"):
    """A townsman who keeps to his work: a figure without a brain (the body prefab standing, its
    clean-up off), who plays `flinch` when the quest's alarm calls his AnimateObject."""
    return {"prefab": "EnemyBody", "name": name, "position": [x, round(G(x, z) + HIP, 2), z], "rotation": [0, yaw, 0],
            "overrides": {"Animator": {"entryState": "idle"}, "DeathRespawnEnemy": {"destroyBody": False,
                                                                                   "destroyCamera": False},
                          "Torso:MeshRenderer": {"color": shirt}},
            "components": [{"type": "AnimateObject", "fields": {"model": f"Zones/Zone{q}/{name}", "animation": flinch}}]}


def drone(q, centre, radius, height, speed):
    """A surveillance drone circling `centre` (x, z), always facing it (RotateAround)."""
    cx, cz = centre
    watch = {"name": "DroneWatch", "position": [cx, round(G(cx, cz), 2), cz]}
    rotors = [{"name": f"Rotor{k}", "position": [dx, 0.12, dz], "components": [
        {"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "size": [0.42, 0.03, 0.42],
                                            "color": [0.15, 0.15, 0.16, 1]}}]}
              for k, (dx, dz) in enumerate([(0.38, 0.38), (-0.38, 0.38), (0.38, -0.38), (-0.38, -0.38)])]
    light = {"name": "Light", "position": [0, -0.1, 0.3], "components": [
        {"type": "MeshRenderer", "fields": {"primitive": "Sphere", "size": [0.09, 0.09, 0.09], "color": [1, 0.1, 0.1, 1],
                                            "emissive": [0.9, 0.05, 0.05, 1]}}]}
    body = {"name": "Drone", "position": [cx + radius, round(G(cx, cz) + height, 2), cz], "components": [
        {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [0.5, 0.16, 0.5], "color": [0.2, 0.2, 0.22, 1]}},
        {"type": "RotateAround", "fields": {"target": f"Zones/Zone{q}/DroneWatch", "speed": speed}}],
        "children": rotors + [light]}
    return [watch, body]


def landing_beacon(top, fx, fz, size):
    """A flag and orange smoke where the glide comes down, so the landing field reads from the
    air; the player touching down clears it (DestroyOnTouch over the whole field)."""
    return {"name": "LandingBeacon", "layer": 2, "position": [fx, top, fz], "components": [
        # A thin sheet on the field: the feet of the one who lands go in, the glider (which stops at
        # any trigger it meets) is already down by then.
        {"type": "BoxCollider", "fields": {"size": [size, 0.6, size], "center": [0, 0.1, 0], "isTrigger": True}},
        {"type": "DestroyOnTouch", "fields": {"touchTarget": "Player"}}],
        "children": [
            {"name": "Pole", "position": [-8, 0, 12], "components": [{"type": "MeshRenderer", "fields": {
                "primitive": "Cylinder", "size": [0.1, 5, 0.1], "offset": [0, 2.5, 0], "color": [0.5, 0.5, 0.5, 1]}}],
             "children": [{"name": "Flag", "position": [0.6, 4.5, 0], "components": [{"type": "MeshRenderer", "fields": {
                 "primitive": "Box", "size": [1.2, 0.7, 0.04], "color": [0.95, 0.45, 0.1, 1]}}]}]},
            {"name": "Smoke", "position": [-8, 0.3, 12], "rotation": [-90, 0, 0], "components": [
                {"type": "ParticleSystem", "fields": {"emissionRate": 14, "startSpeed": 1.6, "startLifetime": 3.5,
                                                      "startSize": 0.9, "startColor": [1, 0.55, 0.2, 0.55],
                                                      "coneAngle": 12, "gravityModifier": -0.02}}]}]}


# Vantage points: (x, y, z) where the player stands. Zone anchors: where the quest's people gather.
QUESTS = [
    {   # 0: photo reconnaissance from the avenue; the photo trigger is a few steps ahead.
        "statement": "Reconnaissance. Walk up to the marked spot, then photograph the informant and his courier "
                     "at the market. Do not shoot.",
        "restrict": False, "objectives": [("Informant", 1), ("Courier", 1)],
        "start": (0, G(0, -30), -30), "zone": (0, 0, 40),
        "people": [("Courier", 0, 42, "photo"), ("Informant", -5, 46, "photo"), ("Vendor", 12, 34, "civilian"),
                   ("Vendor", -18, 50, "civilian")],
    },
    {   # 1: the boss on the warehouse roof with his sentries and a patrol.
        "statement": "The gang boss holds a meeting on the harbour warehouse roof. Eliminate Boss 1 and his two "
                     "sentries. Patrols walk the roof.",
        "restrict": False, "objectives": [("Boss1", 1), ("Sentry", 2)],
        "start": (52, 18.0, 0), "zone": (60, 8.0, 140), "roof": 8.0,
        "people": [("Boss 1", 60, 142, "boss"), ("Sentry", 52, 136, "guard"), ("Sentry", 68, 136, "guard"),
                   ("Patrol", 48, 146, "guard", {"ai": {"waypointGroup": "Level/Paths/RoofPatrol"}}),
                   ("Patrol", 72, 134, "guard", {"ai": {"waypointGroup": "Level/Paths/RoofPatrol", "firstWaypoint": 3}})],
        "paths": [("RoofPatrol", [(48, 146, 8.0), (72, 146, 8.0), (72, 134, 8.0), (48, 134, 8.0)])],
    },
    {   # 2: restricted: the dealer among friendly civilians on the west plaza.
        "statement": "An arms dealer meets buyers on the west plaza among townsfolk. Take out the dealer (dark coat) "
                     "only: hitting anyone else fails the mission.",
        "restrict": True, "objectives": [("Dealer", 1)],
        "start": (-46.75, 30.0, 5.65), "zone": (-80, 0, 80),
        "people": [("Dealer", -80, 80, "dealer"), ("Buyer", -77, 82, "buyer"), ("Buyer", -83, 78, "buyer"),
                   ("Civilian", -72, 88, "civilian", {"shirt": [0.82, 0.82, 0.76, 1]}),
                   ("Civilian", -90, 76, "civilian"), ("Civilian", -86, 90, "civilian", {"shirt": [0.35, 0.62, 0.45, 1]})],
    },
    {   # 3: the leader flees along the quay to a boat at the end of the west pier.
        "statement": "The gang leader is at the fish market with two bodyguards. When shots ring out he runs for "
                     "his boat at the end of the west pier: stop him before he reaches it.",
        "restrict": False, "objectives": [("Leader", 1), ("Bodyguard", 2)],
        "start": (-196, G(-196, 206) + 16, 206), "zone": (-62, 0, 160), "timeOfDay": "evening",
        "people": [("Leader", -62, 160, "target", {"components": [
                       {"type": "EvadeAI", "fields": {"evadeType": "followWayPoint"}},
                       {"type": "MyWayPointManager", "fields": {"waypoint": "Level/Paths/LeaderPath", "lastwaypoint": 4,
                                                                "speed": 9}},
                       flee_alarm(3, "Leader", also=[("Fishmonger", "AnimateObject", "Animate")])]}),
                   ("Bodyguard", -59, 158, "guard"), ("Bodyguard", -65, 158, "guard")],
        # At his stall by the leader: he flinches when the first shot rings out.
        "bystanders": [("Fishmonger", -56, 164, 250, [0.92, 0.92, 0.88, 1])],
        "paths": [("LeaderPath", [(-52, 164), (-42, 168), (-40, 190, 0.3), (-40, 214, 0.3)])],
        # Over the path's last leg and its end: he is in the boat before the run is over.
        "escape": ("PierBoat", (-40, 1.3, 213), (6, 3, 6), "His boat"),
    },
    {   # 4: the convoy on the east road; the driver runs to the ridge when it stops.
        "statement": "A convoy stops on the east road. Eliminate the driver and the convoy guard before the driver "
                     "reaches cover on the ridge.",
        "restrict": False, "objectives": [("Driver", 1), ("ConvoyGuard", 1)],
        "start": (111.5, 16.0, 77), "zone": (230, 0, 100),
        "people": [("Driver", 228, 98, "target", {"components": [
                       {"type": "EvadeAI", "fields": {"evadeType": "moveToPoint",
                                                      "followPoint": "Level/FleePoints/DriverFleePoint", "speed": 9}},
                       flee_alarm(4, "Driver")]}), ("ConvoyGuard", 234, 102, "guard")],
        "flee": ("DriverFleePoint", (282, 136)),
        # The cover on the ridge: he halts 2 m short of the flee point, inside it.
        "escape": ("RidgeCover", (282, 2.4, 136), (8, 4, 8), "Ridge cover"),
    },
    {   # 5: dropped in over the fields; hunters charge, more wait behind the hedges.
        "statement": "You are dropped over the western fields. Hunters are coming for you: eliminate all four.",
        "restrict": False, "objectives": [("Hunter", 4)],
        "start": (-215, 70.0, -100), "zone": (-205, 0, 20),
        "people": [("Hunter", -200, 30, "guard", {"ai": {"huntPlayer": True}}),
                   ("Hunter", -212, 40, "guard", {"ai": {"huntPlayer": True}})],
        # Behind the hedges, far enough that a player who springs the ambush has a few seconds.
        "reserve": ("Ambush", [("Hunter", -190, -12), ("Hunter", -230, -12)]),
        # Along the landing field's north edge, past its wall: springing it is the player's own
        # move, from the raised field where he sees over the hedges.
        "trap": ("FieldAmbush", (-205, -40.8), (50, 4, 2.4)),
        "drop": ((-215, -60), 40),
        # Where the rest wait: the panel and the map send the player there once the two in sight
        # are down (they show "?" for people not yet in the level).
        "place": ("Hedges", (-210, -20)),
    },
    {   # 6: the warlord in the compound while a rival gang storms the gate.
        "statement": "A rival gang is storming the warlord's compound. Let them fight, then finish the warlord: "
                     "a shot at his head is followed by the bullet camera.",
        "restrict": False, "objectives": [("Warlord", 1)],
        "start": (190, G(190, -150), -150), "zone": (200, 0, -5),
        "people": [("Warlord", 200, -5, "boss", {"parts": {"Head:LocationDamage": {
                       # The player's head shot is held for the bullet camera, then lands lethal
                       # whatever the weapon (the pistol's 15 makes 150 against his 100).
                       "specialAttack": True, "damageMultiplier": 10, "gameManager": "GameManager"}}}),
                   ("Guard", 192, 4, "guard"), ("Guard", 208, 6, "guard"),
                   ("Guard", 180, -14, "guard"), ("Raider", 150, -6, "rival"), ("Raider", 148, -14, "rival"),
                   ("Raider", 152, -20, "rival")],
    },
    {   # 7: the stolen documents at the lumber yard.
        "statement": "Three cases of stolen documents lie in the lumber yard. Clear the thugs and pick up all three.",
        "restrict": False, "objectives": [("Intel", 3)],
        "start": (-60, G(-60, -140), -140), "zone": (-62, 0, -42), "timeOfDay": "overcast",
        "people": [("Thug", -66, -38, "guard"), ("Thug", -59, -44, "guard"), ("Thug", -70, -48, "guard")],
        "pickups": [("Intel", -64.5, -36.2), ("Intel", -52, -40), ("Intel", -71, -43)],
    },
    {   # 8: wreck the smugglers' depot (score 1000) or take out the quartermaster inside it.
        "statement": "Wreck the smugglers' depot: shoot its crates and windows until the score reaches 1000, or "
                     "take out the quartermaster hiding among the crates.",
        "restrict": False, "objectives": [("Quartermaster", 1)],
        "start": (162, 10.0, 28), "zone": (132, 0, 134),
        "people": [("Quartermaster", 133, 131, "target"), ("Guard", 124, 136, "guard"), ("Guard", 140, 130, "guard")],
        "crates": [(118 + (k % 8) * 3.2, 128 + (k // 8) * 2.6, k // 16) for k in range(32)],
        "place": ("Depot", (129.2, 131.9)),
    },
    {   # 9: the kingpin's villa on the ridge, fought from two firing positions.
        "statement": "Final mission. The kingpin hides in his villa on the ridge with his lieutenant and four "
                     "guards. Switch between your two firing positions. You have 500 seconds.",
        "restrict": False, "objectives": [("Kingpin", 1), ("Lieutenant", 1), ("Guard", 4)],
        "start": (240, G(240, -205), -205), "zone": (292, 0, -86),
        "people": [("Kingpin", 294, -99, "boss"), ("Lieutenant", 289, -100, "target"), ("Guard", 280, -72, "guard"),
                   ("Guard", 285, -71, "guard"), ("Guard", 282, -101, "guard"), ("Guard", 276, -96, "guard")],
        "second": (200, -190),
        "hp": 150,
        # The kingpin's drone circles the villa, watching it.
        "drone": ((292, -86), 24, 16, 16),
    },
    {   # 10: protect: the witness on the warehouse roof, three assassins come for him.
        "statement": "A witness waits on the harbour warehouse roof to be taken into protection. Three assassins "
                     "have come for him: keep him alive until the clock runs out.",
        "restrict": False, "objectives": [("Assassin", 1), ("Gunman", 1), ("Lookout", 1)],
        "start": (52, 18.0, 0), "zone": (60, 8.0, 140), "roof": 8.0,
        # The witness carries no weapon and wears a vest: the player has some twenty seconds.
        "people": [("Witness", 48, 146, "civilian", {"ai": {"attackRange": 0, "shootRange": 0, "attackRangeAmt": 0},
                                                    "parts": {"CharacterHealth": {"hitPoints": 300}},
                                                    "components": [place_marker("Witness: keep alive", "Spot")]}),
                   ("Assassin", 60, 142, "target"),
                   ("Gunman", 52, 136, "target"), ("Lookout", 68, 136, "target")],
    },
]


def yaw_to(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) % 360, 1)


def confined_movement(q, d):
    """The two firing positions: keypad 4 / 6 (or the touch buttons) glide the player between them.

    The rig names only the player object: the camera, the weapons and the main camera are its
    children and move with it. Element 0 is the start (right), element 1 the second spot (left);
    the speed covers the distance in the walk's 3 seconds."""
    sx, sy, sz = d["start"]
    x, z = d["second"]
    dist = math.dist((sx, sy, sz), (x, G(x, z), z))
    return {"name": "FiringPositionMover", "position": [sx, round(sy, 2), sz], "components": [
        {"type": "PlayerRig", "fields": {"playerObj": "Player"}},
        {"type": "ConfinedMovement", "fields": {
            "playerComponent": f"Zones/Zone{q}/FiringPositionMover",
            "points": [f"Level/FiringPositions/Quest{q}A", f"Level/FiringPositions/Quest{q}B"],
            "speed": round(dist / 3 + 0.5, 2)}}]}


# The flying dummy carries the weapon the player chose (by weapon number: the pistol, a rifle,
# the shotgun, a rifle, the two sniper rifles), as long as each is; the mission's PlayerActive
# picks it. One per row of the weapon table (rules/Weapons.cpp), in its order.
DUMMY_WEAPONS = [0.25, 0.9, 1.0, 0.9, 1.25, 1.3]


def drop_in(q, d):
    """The drop-in: a dummy falls from beside the start position, glides over the landing field
    (ground tagged "Environment": the fields around are "Dirt") and puts the player down there."""
    sx, sy, sz = d["start"]
    (fx, fz), size = d["drop"]
    top = max(G(fx + dx, fz + dz) for dx in (-size / 2, 0, size / 2) for dz in (-size / 2, 0, size / 2)) + 0.2
    rig = f"Zones/Zone{q}/DropIn"
    field = {"name": "LandingField", "tag": "Environment", "position": [fx, round(top - 0.2, 2), fz], "components": [
        {"type": "BoxCollider", "fields": {"size": [size, 0.4, size]}},
        {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [size, 0.4, size],
                                            "color": [0.55, 0.47, 0.33, 1]}}]}
    # A field wall at the north end of the landing field, where the glide puts the player down,
    # and a short one on its flank: cover to crouch behind from the hunters coming over the hedges,
    # low enough to shoot over standing (the view is 0.95 m over the feet) at a head on the lower
    # ground beyond.
    top = round(top, 2)
    cover = [town.box(name, "Stone", (fx + dx, top + h / 2, fz + dz), size, town.col(0.6, 0.57, 0.52))
             for name, dx, dz, size, h in (("FieldWall", 3, 17.5, (14, 0.6, 0.5), 0.6),
                                           ("FieldWallFlank", -4.5, 14, (0.5, 0.6, 6), 0.6))]
    rig_obj = {"name": "DropIn", "position": [sx + 3, round(sy, 2), sz], "components": [
        {"type": "Rigidbody", "fields": {"mass": 1, "freezeRotation": True}},
        {"type": "SphereCollider", "fields": {"radius": 0.4}},
        {"type": "Freefall", "fields": {
            "models": [f"{rig}/Dummy{k}" for k in range(len(DUMMY_WEAPONS))], "Glider": f"{rig}/Glider", "AirParticle": f"{rig}/AirStream",
            "Player": "Player", "flightCamera": f"{rig}/FlightCamera", "gameManager": "GameManager"}}],
        "children": [
            *[{"name": f"Dummy{k}", "active": False, "components": [
                {"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "size": [0.5, 1.8, 0.5],
                                                    "color": [0.25, 0.3, 0.22, 1]}}],
               "children": [{"name": "Weapon", "position": [0.32, 0.2, 0.1], "components": [
                   {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [0.08, 0.12, length],
                                                       "color": [0.12, 0.12, 0.13, 1]}}]}]}
              for k, length in enumerate(DUMMY_WEAPONS)],
            {"name": "Glider", "active": False, "position": [0, 1.4, 0], "components": [
                {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [5, 0.08, 1.6],
                                                    "color": [0.8, 0.35, 0.12, 1]}}]},
            {"name": "AirStream", "components": [{"type": "ParticleSystem", "fields": {
                "emissionRate": 30, "startSpeed": 6, "startLifetime": 0.4, "startSize": 0.05,
                "startColor": [1, 1, 1, 0.6], "coneAngle": 20, "gravityModifier": 0}}]},
            {"name": "FlightCamera", "position": [0, 4, -9], "rotation": [20, 0, 0], "components": [
                {"type": "Camera", "fields": {"fieldOfView": 60, "depth": 5}}]}]}
    return [field, *cover, landing_beacon(top, fx, fz, size), rig_obj]


def objects():
    """The scene objects this module owns, by top-level name."""
    zones, starts, paths, escapes, traps, flee, firing, pickups = [], [], [], [], [], [], [], []
    for q, d in enumerate(QUESTS):
        zx, _, zz = d["zone"]
        people = []
        for p in d["people"]:
            name, x, z, role = p[:4]
            extra = dict(p[4]) if len(p) > 4 else {}
            yaw = yaw_to((x, 0, z), d["start"])  # facing the vantage point: a clear shot at the head
            people.append(person(name, x, z, role, y=d.get("roof"), hp=d.get("hp", 100), yaw=yaw, **extra))
        if "reserve" in d:
            group, members = d["reserve"]
            people.append({"name": group, "active": False, "position": [0, 0, 0],
                           "children": [person(n, x, z, "guard", ai={"huntPlayer": True}) for n, x, z in members]})
        for k, (name, x, z) in enumerate(d.get("pickups", [])):
            people.append({"name": name, "tag": "PickUp", "position": [x, round(G(x, z) + 0.3, 2), z],
                           "components": [
                               {"type": "BoxCollider", "fields": {"size": [0.6, 0.4, 0.8]}},
                               {"type": "FreeItemPickUp", "fields": {"itemType": "Object", "removeOnUse": True}},
                               {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [0.6, 0.4, 0.8],
                                                                   "color": [0.9, 0.75, 0.1, 1],
                                                                   "emissive": [0.25, 0.2, 0, 1]}}]})
        for k, (x, z, level) in enumerate(d.get("crates", [])):
            crate = town.crate("Crate", x, level * 1.2, z, 1.2, breakable=True)
            crate["components"] += [{"type": "TriangleExplosion", "fields": {"totalhealth": 30, "bonus": k % 5 == 0}},
                                    {"type": "MeshExploder"}]
            people.append(crate)
        for name, x, z, yaw, shirt in d.get("bystanders", []):
            people.append(bystander(q, name, x, z, yaw, shirt))
        if "drone" in d:
            people += drone(q, *d["drone"])
        if "place" in d:
            pname, (x, z) = d["place"]
            people.append({"name": pname, "position": [x, round(G(x, z) + 1, 2), z],
                           "components": [place_marker(pname, "Zone")]})
        if "second" in d:
            people.append(confined_movement(q, d))
        if "drop" in d:
            people += drop_in(q, d)
        children = [rel(p, zx, zz) for p in people]
        if "timeOfDay" in d:  # the quest's own light, while its zone is the active one
            children.append({"name": "TimeOfDay", "position": [0, 0, 0],
                             "components": [{"type": "TimeOfDay", "fields": {"preset": d["timeOfDay"]}}]})
        zones.append({"name": f"Zone{q}", "position": [zx, 0, zz], "children": children})
        sx, sy, sz = d["start"]
        look = d["zone"][0], (d.get("roof") or 0), d["zone"][2]
        starts.append({"name": f"Start{q}", "position": [round(sx, 2), round(sy + 0.05, 2), round(sz, 2)],
                       "rotation": [0, yaw_to((sx, 0, sz), look), 0]})
        for pname, pts in d.get("paths", []):
            wps = []
            for k, p in enumerate(pts):
                x, z = p[0], p[1]
                y = p[2] if len(p) > 2 else G(x, z)
                wps.append({"name": f"WP{k}", "tag": "WayPoint", "layer": 2, "position": [x, round(y, 2), z],
                            "components": [{"type": "BoxCollider", "fields": {"size": [2.5, 3, 2.5], "center": [0, 1.5, 0],
                                                                              "isTrigger": True}}]})
            # The waypoints in child order (and the path drawn leg by leg in the editor).
            paths.append({"name": pname, "components": [{"type": "WaypointGroup", "fields": {
                "wayPoints": [f"Level/Paths/{pname}/WP{k}" for k in range(len(pts))]}},
                {"type": "DrawingWaypoint", "fields": {"disableMeshOnRunTime": True}}], "children": wps})
        if "escape" in d:
            ename, c, s, label = d["escape"]
            # Marked while its runner is still to be stopped: the player sees where he makes for.
            runner = next(t for t, _ in d["objectives"] if any(
                p[0] == t and "EvadeAI" in [c["type"] for c in (p[4] if len(p) > 4 else {}).get("components", [])]
                for p in d["people"]))
            escapes.append({"name": ename, "tag": "Escaped", "layer": 2, "position": list(c),
                            "components": [{"type": "BoxCollider", "fields": {"size": list(s), "isTrigger": True}},
                                           place_marker(label, "Zone", runner)]})
        if "flee" in d:
            fname, (x, z) = d["flee"]
            # At the runner's hip: he heads straight for it.
            flee.append({"name": fname, "position": [x, round(G(x, z) + HIP, 2), z]})
        if "trap" in d:
            tname, (x, z), s = d["trap"]
            traps.append({"name": tname, "layer": 2, "position": [x, round(G(x, z) + 2, 2), z],
                          "components": [{"type": "BoxCollider", "fields": {"size": list(s), "isTrigger": True}},
                                         {"type": "TrapToAttack", "fields": {
                                             "lvlObjects": [f"Zones/Zone{q}/{d['reserve'][0]}"],
                                             "TrapObjects": [f"Level/Traps/{tname}"]}}]})
        if "second" in d:
            x, z = d["second"]
            firing.append({"name": f"Quest{q}A", "position": [round(sx, 2), round(sy + 0.05, 2), round(sz, 2)],
                           "rotation": [0, yaw_to((sx, 0, sz), d["zone"]), 0]})
            firing.append({"name": f"Quest{q}B", "position": [x, round(G(x, z) + 0.05, 2), z],
                           "rotation": [0, yaw_to((x, 0, z), d["zone"]), 0]})
    level = {"name": "Level", "children": [
        {"prefab": "Town", "name": "Town"},
        {"name": "Paths", "children": paths},
        {"name": "EscapeZones", "children": escapes},
        {"name": "FleePoints", "children": flee},
        {"name": "FiringPositions", "children": firing},
        {"name": "Traps", "children": traps},
        {"name": "Sun", "rotation": [50, 35, 0], "components": [{"type": "Light", "fields": {"intensity": 1.05}}]}]}
    return {"Level": level, "Zones": {"name": "Zones", "children": zones},
            "StartPositions": {"name": "StartPositions", "children": starts}}


def rel(o, zx, zz):
    o = dict(o)
    p = o.get("position", [0, 0, 0])
    o["position"] = [round(p[0] - zx, 2), p[1], round(p[2] - zz, 2)]
    # A group's members keep world positions: the group itself sits at the world origin.
    return o


def quest_table():
    levels = []
    for q, d in enumerate(QUESTS):
        levels.append({"name": f"Quest {q}", "statement": d["statement"], "restrictTarget": d["restrict"],
                       "objectives": [{"name": t, "target": t, "amount": a} for t, a in d["objectives"]]})
    return levels


def targets():
    seen = []
    for d in QUESTS:
        for t, _ in d["objectives"]:
            if t not in seen:
                seen.append(t)
    return seen
