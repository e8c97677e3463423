"""The coastal town of "MainScene": terrain, streets, buildings, harbour, compound, props.

Writes assets/prefabs/Town.json. Everything is deterministic (a fixed seed), so running it again
gives the same file. The quest layout that depends on the town (zones, vantage points) lives in
quests.py and reads the same terrain function and blocker list from here.
"""
import json
import math
import random

SEA_LEVEL = -0.6
HALF = 300.0          # the terrain covers [-HALF, HALF] on x and z
GRID = 40             # terrain cells per side

# ---------------------------------------------------------------- terrain


def smooth(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def coast_z(x):
    """Where the land ends to the north: the town's bay, with headlands west and east."""
    return 172.0 + 60.0 * smooth(-150, -200, x) + 60.0 * smooth(180, 230, x)


def height(x, z):
    """Ground height: a flat town, hills to the south, a ridge to the east, fields to the west."""
    h = 0.0
    h += smooth(-95, -230, z) * 38.0 + smooth(-120, -230, z) * 4.0 * math.sin(x * 0.03)
    h += smooth(235, 300, x) * 22.0 * smooth(150, 40, z)
    h += smooth(-150, -210, x) * (1.5 + 1.5 * math.sin(z * 0.05) * math.cos(x * 0.04))
    cz = coast_z(x)
    if z > cz:
        h = min(h, 0.0) - 5.0 * smooth(cz, cz + 14, z)
    return round(h, 2)


def terrain_mesh():
    step = 2 * HALF / GRID
    verts, tris = [], []
    for j in range(GRID + 1):
        for i in range(GRID + 1):
            x, z = -HALF + i * step, -HALF + j * step
            verts.append([round(x, 2), height(x, z), round(z, 2)])
    for j in range(GRID):
        for i in range(GRID):
            a = j * (GRID + 1) + i
            b, c, d = a + 1, a + GRID + 1, a + GRID + 2
            # Counter-clockwise seen from above (y up, left-handed: x right, z forward).
            tris += [a, c, b, b, c, d]
    return verts, tris


def ground_at(x, z):
    """The terrain's own surface between grid vertices (what the player stands on)."""
    step = 2 * HALF / GRID
    fi, fj = (x + HALF) / step, (z + HALF) / step
    i, j = int(math.floor(fi)), int(math.floor(fj))
    u, v = fi - i, fj - j
    x0, z0 = -HALF + i * step, -HALF + j * step
    h00, h10 = height(x0, z0), height(x0 + step, z0)
    h01, h11 = height(x0, z0 + step), height(x0 + step, z0 + step)
    if u + v <= 1:  # triangle a, c, b
        return h00 + (h10 - h00) * u + (h01 - h00) * v
    return h11 + (h01 - h11) * (1 - u) + (h10 - h11) * (1 - v)


# ---------------------------------------------------------------- objects

BLOCKERS = []   # axis-aligned boxes (min, max) that stop a line of sight, for quests.py


def col(r, g, b):
    return [round(r, 3), round(g, 3), round(b, 3), 1]


def box(name, tag, center, size, color, layer=None, nav=True, blocks=True, children=None, rot=0):
    cx, cy, cz = center
    o = {"name": name, "tag": tag, "position": [round(cx, 2), round(cy, 2), round(cz, 2)]}
    if rot:
        o["rotation"] = [0, rot, 0]
    if layer is not None:
        o["layer"] = layer
    fields = {"size": [round(s, 2) for s in size]}
    if nav:
        fields["navigationStatic"] = True
    o["components"] = [{"type": "BoxCollider", "fields": fields},
                       {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": fields["size"], "color": color}}]
    if children:
        o["children"] = children
    if blocks and not rot:
        BLOCKERS.append(([cx - size[0] / 2, cy - size[1] / 2, cz - size[2] / 2],
                         [cx + size[0] / 2, cy + size[1] / 2, cz + size[2] / 2]))
    return o


def visual(name, primitive, offset, size, color, shadows=True):
    """A drawn-only part; it sits at its parent's origin and `offset` places the shape."""
    f = {"primitive": primitive, "size": [round(s, 2) for s in size], "offset": [round(v, 2) for v in offset],
         "color": color}
    if not shadows:
        f["castShadows"] = False
    return {"name": name, "components": [{"type": "MeshRenderer", "fields": f}]}


def centre_line(length, along_z, crossings):
    """White dashes down a street's middle (3 m of paint, 6 m apart), none across a crossing street;
    drawn only, a hair above the asphalt. `crossings`: where other streets cross, along this one."""
    dashes, k = [], 0
    t = -length / 2 + 4.5
    while t < length / 2 - 3:
        if all(abs(t - c) > 7 for c in crossings):
            size = (0.18, 0.02, 3.0) if along_z else (3.0, 0.02, 0.18)
            offset = (0, 0.035, t) if along_z else (t, 0.035, 0)
            dashes.append(visual(f"Line{k}", "Box", offset, size, col(0.88, 0.87, 0.82), shadows=False))
            k += 1
        t += 9
    return dashes


def edge_lines(length, along_z, crossings, width=8.0):
    """Solid white lines 0.35 m in from both kerbs, broken where other streets cross (`crossings`,
    along this one, as centre_line takes them); drawn only, a hair above the asphalt."""
    lines, k = [], 0
    cuts = sorted(c for c in crossings if -length / 2 < c < length / 2)
    start = -length / 2 + 1.0
    for end in [c - 5.5 for c in cuts] + [length / 2 - 1.0]:
        if end - start > 2.0:
            mid, span = (start + end) / 2, end - start
            for side in (-1, 1):
                off = side * (width / 2 - 0.35)
                size = (0.12, 0.02, span) if along_z else (span, 0.02, 0.12)
                offset = (off, 0.035, mid) if along_z else (mid, 0.035, off)
                lines.append(visual(f"Edge{k}", "Box", offset, size, col(0.86, 0.85, 0.8), shadows=False))
                k += 1
        start = end + 11.0
    return lines


def gable_roof(name, center, w, d, rise, color):
    """A ridged roof over a w x d footprint, ridge along x; solid so shots stop on it."""
    hw, hd = w / 2 + 0.3, d / 2 + 0.3
    v = [[-hw, 0, -hd], [hw, 0, -hd], [hw, 0, hd], [-hw, 0, hd], [-hw, rise, 0], [hw, rise, 0]]
    t = [0, 4, 5, 0, 5, 1,   2, 5, 4, 2, 4, 3,   0, 3, 4,   1, 5, 2,   0, 1, 2, 0, 2, 3]
    cx, cy, cz = center
    BLOCKERS.append(([cx - hw, cy, cz - hd], [cx + hw, cy + rise * 0.6, cz + hd]))
    return {"name": name, "tag": "Wood", "position": [round(cx, 2), round(cy, 2), round(cz, 2)],
            "components": [{"type": "MeshCollider", "fields": {"vertices": v, "triangles": t}},
                           {"type": "MeshRenderer", "fields": {"primitive": "Mesh", "vertices": v, "indices": t,
                                                               "color": color}}]}


WALLS = [col(0.86, 0.80, 0.68), col(0.93, 0.90, 0.84), col(0.80, 0.62, 0.48), col(0.72, 0.76, 0.80),
         col(0.90, 0.78, 0.55), col(0.70, 0.55, 0.50)]
ROOFS = [col(0.62, 0.26, 0.18), col(0.55, 0.30, 0.22), col(0.40, 0.40, 0.44)]
GLASS = col(0.35, 0.50, 0.62)
WOOD = col(0.55, 0.38, 0.22)
METAL = col(0.45, 0.47, 0.50)
STONE = col(0.62, 0.60, 0.56)
ROAD = col(0.30, 0.30, 0.32)


def windows(bname, cx, base, cz, w, h, d, rng, breakable=False):
    """Breakable panes on the street facades, one per storey and bay, solid, on the glass layer.
    Plain windows and the door are painted on the walls by the renderer, on the same storeys and
    bays (3.2 m storeys, the first window's middle 1.8 m up, a bay every 4 m or more): keep the
    two rules alike."""
    out = []
    storeys = max(1, int(h // 3.2))
    bays = max(1, int(w // 4))
    n = 0
    for s in range(storeys):
        y = 1.8 + s * 3.2
        if y + 0.8 > h:
            break
        for b in range(bays):
            x = -w / 2 + (b + 0.5) * (w / bays)
            for side in ((-1, 1) if breakable else (-1,)):
                # Drawn or not, each pane draws its number: the rest of the town keeps its layout.
                if rng.random() < 0.2 or not breakable:
                    continue
                z = side * (d / 2 + 0.06)
                o = box(f"{bname}Window{n}", "breakable", (cx + x, base + y, cz + z), (1.4, 1.5, 0.12), GLASS,
                        layer=15, nav=False, blocks=False)
                n += 1
                out.append(o)
    return out


def building(name, cx, cz, w, d, h, rng, flat=None, tag="Stone", colour=None, breakable_windows=False):
    """A house or block: walls, a roof (flat with a parapet, or ridged) and windows."""
    base = ground_at(cx, cz)
    colour = colour or rng.choice(WALLS)
    body = box(name, tag, (cx, base + h / 2, cz), (w, h, d), colour)
    objs = [body]
    flat = flat if flat is not None else rng.random() < 0.5
    top = base + h
    if flat:
        for i, (px, pz, sx, sz) in enumerate([(0, d / 2 - 0.2, w, 0.4), (0, -d / 2 + 0.2, w, 0.4),
                                              (w / 2 - 0.2, 0, 0.4, d), (-w / 2 + 0.2, 0, 0.4, d)]):
            # Low enough to shoot over from a standing eye (0.9 m), high enough to crouch behind.
            objs.append(box(f"{name}Parapet{i}", "Stone", (cx + px, top + 0.3, cz + pz), (sx, 0.6, sz),
                            col(0.7, 0.68, 0.64), blocks=False))
    else:
        objs.append(gable_roof(f"{name}Roof", (cx, top, cz), w, d, min(4.0, d * 0.35), rng.choice(ROOFS)))
    objs += windows(name, cx, base, cz, w, h, d, rng, breakable_windows)
    return objs, top


# Tree shapes: the model, its height in metres as built, and where each kind grows.
TREES = {"broad": ("tree.broad", 6.3), "pine": ("tree.pine", 7.6), "poplar": ("tree.poplar", 9.0),
         "olive": ("tree.olive", 3.9)}


def tree(name, x, z, rng, scale=1.0, kinds=("broad", "broad", "poplar", "olive")):
    """A tree: its trunk a collider, its shape one of the built-in tree models (the same three
    draws of the town's random sequence as ever, so nothing else in the town moves)."""
    base = ground_at(x, z)
    hgt = (4.0 + rng.random() * 3) * scale
    kind = kinds[int(rng.random() * len(kinds)) % len(kinds)]
    tint = 0.9 + rng.random() * 0.2
    model, built = TREES[kind]
    # Drawn a little taller than the trunk's collider reaches, as the crown always was.
    s = round(hgt * 1.05 / built * (1.25 if kind == "olive" else 1.0), 3)
    o = box(name, "Wood", (x, base + hgt * 0.35, z), (0.45, hgt * 0.7, 0.45), col(0.4, 0.28, 0.18), blocks=False)
    o["components"][1]["fields"] = {"primitive": "Model", "model": model, "size": [s, s, s],
                                    "offset": [0, round(-hgt * 0.35, 2), 0], "color": col(tint, tint, 0.95)}
    return o


def crate(name, x, y, z, s=1.2, breakable=False):
    if breakable:
        return box(name, "breakable", (x, y + s / 2, z), (s, s, s), col(0.66, 0.5, 0.3), layer=9, nav=False,
                   blocks=False)
    return box(name, "Wood", (x, y + s / 2, z), (s, s, s), col(0.62, 0.46, 0.28), blocks=False)


def barrel(name, x, y, z):
    return {"name": name, "tag": "Metal", "position": [round(x, 2), round(y + 0.6, 2), round(z, 2)],
            "components": [{"type": "BoxCollider", "fields": {"size": [0.8, 1.2, 0.8], "navigationStatic": True}},
                           {"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "size": [0.8, 1.2, 0.8],
                                                               "color": col(0.3, 0.42, 0.55)}}]}


def car(name, x, z, rng, rot=0):
    base = ground_at(x, z)
    c = rng.choice([col(0.7, 0.15, 0.12), col(0.2, 0.3, 0.6), col(0.85, 0.85, 0.8), col(0.3, 0.5, 0.3)])
    cabin = visual("Cabin", "Box", (0, 0.75, -0.2), (1.6, 0.7, 2.2), col(0.3, 0.35, 0.4))
    cabin["position"] = [0, 0, 0]
    return box(name, "Metal", (x, base + 0.55, z), (1.8, 1.1, 4.2), c, blocks=False, children=[cabin], rot=rot)


def low_wall(name, x, z, length, along_x=True, h=1.1, tag="Stone"):
    base = ground_at(x, z)
    size = (length, h, 0.5) if along_x else (0.5, h, length)
    return box(name, tag, (x, base + h / 2, z), size, col(0.66, 0.63, 0.58), blocks=True)


def sandbags(name, x, z, along_x=True):
    base = ground_at(x, z)
    size = (3.0, 1.0, 0.8) if along_x else (0.8, 1.0, 3.0)
    return box(name, "Dirt", (x, base + 0.5, z), size, col(0.62, 0.56, 0.4), blocks=False)


def windmill(name, x, z):
    """A field windmill whose sails turn (a landmark of the western fields, seen from the drop-in):
    a whitewashed tower, a dark cap and four sails on a hub facing south."""
    base = ground_at(x, z)
    h = 11.0
    tower_box = box(name, "Stone", (x, base + h / 2, z), (3.2, h, 3.2), col(0.88, 0.86, 0.8))
    cap = visual("Cap", "Box", (0, 0, 0), (3.6, 1.4, 3.6), col(0.3, 0.22, 0.18))
    cap["position"] = [0, h / 2 + 0.7, 0]
    sails = [{"name": f"Sail{k}", "rotation": [0, 0, 90 * k], "components": [
        {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [0.9, 5.2, 0.08], "offset": [0.3, 3.0, 0],
                                            "color": [0.85, 0.82, 0.74, 1]}}]} for k in range(4)]
    # The sails turn a little every frame about the hub's own axis (RotateCharacter).
    hub = {"name": "Sails", "position": [0, h / 2 - 0.6, -1.9], "components": [
        {"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "size": [0.5, 0.5, 0.5], "color": [0.3, 0.22, 0.18, 1]}},
        {"type": "RotateCharacter", "fields": {"rotation": [0, 0, 0.8], "z": True}}], "children": sails}
    tower_box["children"] = [cap, hub]
    return tower_box


def tower(name, x, z, h, w=4.0, tag="Stone", colour=None):
    """A solid tower with a walled platform on top: a vantage point."""
    base = ground_at(x, z)
    objs = [box(name, tag, (x, base + h / 2, z), (w, h, w), colour or STONE)]
    top = base + h
    for i, (px, pz, sx, sz) in enumerate([(0, w / 2 - 0.15, w, 0.3), (0, -w / 2 + 0.15, w, 0.3),
                                          (w / 2 - 0.15, 0, 0.3, w), (-w / 2 + 0.15, 0, 0.3, w)]):
        objs.append(box(f"{name}Rail{i}", tag, (x + px, top + 0.3, z + pz), (sx, 0.6, sz), colour or STONE,
                        blocks=False))
    return objs, top


# ---------------------------------------------------------------- the town


def build():
    rng = random.Random(12)
    BLOCKERS.clear()
    groups = {}

    verts, tris = terrain_mesh()
    groups["Terrain"] = [{
        "name": "Ground", "tag": "Dirt",
        "components": [
            {"type": "MeshCollider", "fields": {"vertices": verts, "triangles": tris, "navigationStatic": True}},
            {"type": "MeshRenderer", "fields": {"primitive": "Mesh", "vertices": verts, "indices": tris,
                                                "color": col(0.45, 0.56, 0.3), "castShadows": False}}]},
        {"name": "Sea", "tag": "Water", "position": [0, SEA_LEVEL - 0.5, 300],
         "components": [{"type": "BoxCollider", "fields": {"size": [800, 1, 300]}},
                        {"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [800, 1, 300],
                                                            "color": col(0.16, 0.36, 0.52), "castShadows": False}}]},
        {"name": "Beach", "tag": "Dirt", "position": [0, -0.9, 178],
         "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box", "size": [420, 2, 16],
                                                            "color": col(0.86, 0.8, 0.6), "castShadows": False}}]}]

    # Streets: a grid over the flat town, the avenue on x = 0, the quay road along z = 112.
    streets = []
    xs = [-120, -80, -40, 0, 40, 80, 120]
    zs = [-60, -20, 20, 60, 100]
    for i, x in enumerate(xs):
        crossings = [z - 20 for z in zs + [112]]
        streets.append(box(f"StreetNS{i}", "Stone", (x, 0.03, 20), (8, 0.06, 172), ROAD, blocks=False,
                           children=centre_line(172, True, crossings) + edge_lines(172, True, crossings)))
    for i, z in enumerate(zs + [112]):
        streets.append(box(f"StreetEW{i}", "Stone", (0, 0.04, z), (248, 0.06, 8), ROAD, blocks=False,
                           children=centre_line(248, False, xs) + edge_lines(248, False, xs)))
    streets.append(box("EastRoad", "Stone", (215, 0.04, 100), (190, 0.06, 8), ROAD, blocks=False,
                       children=centre_line(190, False, [120 - 215]) + edge_lines(190, False, [120 - 215])))
    groups["Streets"] = streets

    # Blocks of houses; the market (x -36..36, z 24..56) and the west plaza stay open.
    houses = []
    special = {(-20, 40), (20, 40), (-100, 80), (-60, -40)}
    n = 0
    for bx in [-100, -60, -20, 20, 60, 100]:
        for bz in [-40, 0, 40, 80]:
            if (bx, bz) in special:
                continue
            # Two to four houses per block, around its edges.
            spots = [(-8, -8), (8, -8), (-8, 8), (8, 8)]
            rng.shuffle(spots)
            for k in range(rng.randint(2, 4)):
                ox, oz = spots[k]
                w, d = rng.uniform(10, 14), rng.uniform(9, 13)
                h = rng.choice([5.5, 6.5, 8.5, 9.5, 11.5])
                if (bx, bz) in {(0, 0), (-60, 40), (-60, 80)}:
                    h = 5.5  # low roofs under the lines of sight of quests 0 and 2
                objs, _ = building(f"House{n}", bx + ox, bz + oz, w, d, h, rng)
                houses += objs
                n += 1
    # Landmarks: the apartment block (quest 1's vantage), the hotel (quest 4's), the bell tower
    # (quest 2's), the low house on the avenue the photo quest starts beside.
    objs, _ = building("Apartments", 52, -4, 20, 14, 18, rng, flat=True, colour=col(0.9, 0.88, 0.82))
    houses += objs
    objs, _ = building("Hotel", 104, 76, 18, 14, 16, rng, flat=True, colour=col(0.95, 0.85, 0.7))
    houses += objs
    objs, _ = tower("BellTower", -46, 4, 30, w=5, colour=col(0.85, 0.8, 0.7))
    houses += objs
    objs, _ = building("Church", -34, 4, 14, 20, 10, rng, flat=False, colour=col(0.88, 0.84, 0.76))
    houses += objs
    groups["Houses"] = houses

    # The market square: stalls, awnings, crates, the fountain.
    market = []
    for i, (x, z) in enumerate([(-24, 30), (-24, 40), (-24, 50), (24, 30), (24, 40), (24, 50), (-10, 54), (10, 54)]):
        stall = box(f"Stall{i}", "Wood", (x, 0.5, z), (3, 1, 2), WOOD, blocks=False)
        awning = rng.choice(["stall.red", "stall.blue", "stall.yellow"])
        stall["components"][1]["fields"] = {"primitive": "Model", "model": awning, "offset": [0, -0.5, 0],
                                            "color": col(1, 1, 1)}
        market.append(stall)
        market.append(crate(f"MarketCrate{i}", x + 2.2, 0, z + 0.5, 0.8))
    market.append(box("Fountain", "Stone", (-10, 0.4, 40), (4, 0.8, 4), STONE, blocks=False))
    groups["Market"] = market

    # The west plaza (quest 2): benches, trees, a kiosk.
    plaza = [box("Kiosk", "Wood", (-92, 1.4, 72), (3, 2.8, 3), col(0.3, 0.55, 0.4), blocks=False)]
    for i, (x, z) in enumerate([(-90, 90), (-70, 90), (-90, 68), (-70, 68)]):
        plaza.append(tree(f"PlazaTree{i}", x, z, rng, 0.9, kinds=("broad", "olive")))
    for i, (x, z) in enumerate([(-80, 74), (-80, 86)]):
        bench = box(f"Bench{i}", "Wood", (x, 0.25, z), (2.2, 0.5, 0.6), WOOD, blocks=False)
        bench["components"][1]["fields"] = {"primitive": "Model", "model": "bench", "size": [1.16, 1, 1],
                                            "offset": [0, -0.25, 0], "color": col(1, 1, 1)}
        plaza.append(bench)
    groups["Plaza"] = plaza

    # The lumber yard (quest 7): stacked timber, a shed.
    yard = []
    objs, _ = building("Shed", -52, -50, 12, 8, 5, rng, flat=False, tag="Wood", colour=col(0.55, 0.4, 0.3))
    yard += objs
    for i in range(6):
        yard.append(box(f"Timber{i}", "Wood", (-72 + (i % 3) * 5, 0.6 + (i // 3) * 1.2, -34), (4, 1.2, 1.4),
                        col(0.7, 0.55, 0.35), blocks=False))
    groups["LumberYard"] = yard

    # The harbour: the quay, warehouses, piers, boats, the lighthouse.
    harbour = [box("Quay", "Stone", (0, -1.5, 142), (330, 3, 60), col(0.6, 0.58, 0.55))]
    objs, _ = building("Warehouse", 60, 140, 30, 16, 8, rng, flat=True, tag="Metal", colour=col(0.55, 0.6, 0.62))
    harbour += objs
    objs, _ = building("FishMarket", -70, 140, 20, 12, 6, rng, flat=False, colour=col(0.8, 0.75, 0.65))
    harbour += objs
    objs, _ = building("Depot", 132, 150, 22, 14, 7, rng, flat=True, tag="Metal", colour=col(0.5, 0.45, 0.4),
                       breakable_windows=True)
    harbour += objs
    for i, x in enumerate([-40, 20, 100]):
        harbour.append(box(f"Pier{i}", "Wood", (x, 0.0, 196), (5, 0.6, 52), WOOD))
        for k in range(4):
            harbour.append(box(f"Pier{i}Post{k}", "Wood", (x + (2.8 if k % 2 else -2.8), 0.2, 176 + k * 14),
                               (0.4, 1.4, 0.4), col(0.4, 0.3, 0.2), nav=False, blocks=False))
    for i, (x, z) in enumerate([(-33, 205), (28, 190), (92, 210), (-48, 182)]):
        boat = box(f"Boat{i}", "Wood", (x, SEA_LEVEL + 0.4, z), (3, 1.4, 9), col(0.85, 0.85, 0.9), nav=False,
                   blocks=False)
        # The shot still meets the boat's box; what is drawn rocks on the swell above it.
        boat["components"] = [c for c in boat["components"] if c["type"] != "MeshRenderer"]
        boat["children"] = [{"name": "Hull", "position": [0, 0.1, 0], "components": [
            {"type": "MeshRenderer", "fields": {"primitive": "Model", "model": "boat.fishing", "castShadows": False,
                                                "color": [col(1, 1, 1), col(0.95, 0.92, 0.85), col(1, 0.97, 0.97),
                                                          col(0.9, 0.95, 1)][i]}},
            {"type": "Sway", "fields": {"roll": 3.5, "pitch": 1.2, "heave": 0.08, "period": 4.5 + i * 0.6}}]}]
        harbour.append(boat)
    for i in range(10):
        harbour.append(barrel(f"QuayBarrel{i}", -100 + i * 18 + rng.uniform(-2, 2), 0, 120 + rng.uniform(0, 6)))
    objs, _ = tower("Lighthouse", -196, 206, 16, w=5, colour=col(0.95, 0.95, 0.95))
    harbour += objs
    groups["Harbour"] = harbour

    # The walled compound east of town: walls with a gate, watchtowers, the HQ, vehicles.
    comp = []
    x0, x1, z0, z1 = 160, 240, -50, 30
    h = 4.0
    comp.append(box("WallNorth", "Stone", ((x0 + x1) / 2, h / 2, z1), (x1 - x0, h, 1), STONE))
    comp.append(box("WallSouth", "Stone", ((x0 + x1) / 2, h / 2, z0), (x1 - x0, h, 1), STONE))
    comp.append(box("WallEast", "Stone", (x1, h / 2, (z0 + z1) / 2), (1, h, z1 - z0), STONE))
    comp.append(box("WallWestA", "Stone", (x0, h / 2, (z0 + -14) / 2), (1, h, -14 - z0), STONE))
    comp.append(box("WallWestB", "Stone", (x0, h / 2, (-6 + z1) / 2), (1, h, z1 + 6), STONE))
    comp.append(box("Gate", "Metal", (x0 - 0.6, 1.2, -10), (0.2, 2.4, 8), METAL, nav=False, blocks=False))
    for i, (x, z) in enumerate([(x0 + 2, z1 - 2), (x1 - 2, z0 + 2)]):
        objs, _ = tower(f"Watchtower{i}", x, z, 10, w=4, tag="Wood", colour=col(0.5, 0.38, 0.25))
        comp += objs
    objs, _ = building("HQ", 214, -30, 22, 12, 9, rng, flat=True, colour=col(0.6, 0.62, 0.55))
    comp += objs
    for i in range(6):
        comp.append(sandbags(f"Sandbags{i}", 176 + i * 9, 8 - (i % 2) * 10, along_x=bool(i % 2)))
    comp.append(car("Jeep0", 200, 14, rng, rot=90))
    comp.append(car("Jeep1", 222, 0, rng))
    for i in range(5):
        comp.append(crate(f"CompoundCrate{i}", 182 + i * 2.5, 0, -40))
    groups["Compound"] = comp

    # The villa on the east ridge (quest 9): a house, a garden wall, its terrace.
    villa = []
    objs, _ = building("Villa", 292, -86, 22, 14, 7, rng, flat=True, colour=col(0.95, 0.93, 0.88))
    villa += objs
    for i, (x, z, l, ax) in enumerate([(292, -66, 40, True), (292, -106, 40, True), (272, -86, 40, False)]):
        villa.append(low_wall(f"VillaWall{i}", x, z, l, ax))
    for i in range(8):
        villa.append(tree(f"VillaTree{i}", 270 + i * 6, -60 - (i % 2) * 4, rng, 1.1, kinds=("poplar", "olive")))
    groups["Villa"] = villa

    # Open ground west: fields, a farm, hedges, a windbreak of trees.
    fields = []
    for i, (x, z, w, d, c) in enumerate([(-200, 0, 60, 40, col(0.72, 0.66, 0.35)), (-200, 60, 60, 40,
                                          col(0.5, 0.62, 0.3)), (-250, 30, 30, 100, col(0.62, 0.55, 0.3))]):
        fields.append({"name": f"Field{i}", "position": [x, ground_at(x, z) + 0.08, z],
                       "components": [{"type": "MeshRenderer", "fields": {
                           "primitive": "Plane", "size": [w, 1, d], "color": c, "castShadows": False}}]})
    objs, _ = building("Farmhouse", -176, 96, 12, 9, 6, rng, flat=False, colour=col(0.85, 0.8, 0.7))
    fields += objs
    objs, _ = building("Barn", -226, 96, 16, 10, 7, rng, flat=False, tag="Wood", colour=col(0.6, 0.25, 0.2))
    fields += objs
    for i in range(10):
        fields.append(low_wall(f"Hedge{i}", -230 + i * 12, -25, 10, True, h=1.3, tag="Wood"))
    for i in range(14):
        fields.append(tree(f"Windbreak{i}", -160, -40 + i * 10, rng, kinds=("poplar",)))
    fields.append(windmill("Windmill", -252, 100))
    groups["Fields"] = fields

    # Woods on the southern hills and the ridge; rocks.
    woods = []
    for i in range(46):
        x, z = rng.uniform(-280, 280), rng.uniform(-290, -110)
        woods.append(tree(f"HillTree{i}", x, z, rng, 1.2, kinds=("pine", "pine", "broad")))
    for i in range(14):
        x, z = rng.uniform(250, 290), rng.uniform(-40, 140)
        woods.append(tree(f"RidgeTree{i}", x, z, rng, 1.1, kinds=("pine", "olive", "broad")))
    for i in range(12):
        x, z = rng.uniform(-280, 280), rng.uniform(-280, -120)
        s = rng.uniform(1.5, 3.5)
        woods.append(box(f"Rock{i}", "Stone", (x, ground_at(x, z) + s * 0.3, z), (s, s * 0.8, s * 1.2),
                         col(0.5, 0.5, 0.48), blocks=False))
    groups["Woods"] = woods

    # Street clutter: parked cars, street trees, low walls used as cover.
    clutter = []
    for i in range(16):
        x = rng.choice([-80, -40, 40, 80]) + rng.choice([-2.6, 2.6])
        z = rng.uniform(-55, 95)
        if 20 < z < 60:
            z -= 40
        clutter.append(car(f"Car{i}", x, z, rng))
    for i in range(12):
        x, z = rng.choice([-3.5, 3.5]), -70 + i * 8
        if 18 < z < 60:
            continue
        clutter.append(tree(f"AvenueTree{i}", x + (0 if abs(x) > 3 else 3), z, rng, 0.8, kinds=("broad", "poplar")))
    for i, (x, z, l, ax) in enumerate([(-110, 118, 12, True), (-10, 118, 10, True), (70, 118, 10, True),
                                       (150, 90, 12, False), (-130, -70, 14, True)]):
        clutter.append(low_wall(f"CoverWall{i}", x, z, l, ax))
    groups["Clutter"] = clutter

    groups["Life"] = life() + chimneys(groups)
    children = [{"name": k, "children": v} for k, v in groups.items()]
    children.append(merge_colliders(children))
    return {"name": "Town", "children": children}


# ---------------------------------------------------------------- the town's life


def prop(name, model, x, z, rot=0, scale=1.0, y=None, shadows=True, color=None):
    """A drawn-only prop standing on the ground: nothing to walk round or to stop a shot."""
    y = ground_at(x, z) if y is None else y
    o = {"name": name, "position": [round(x, 2), round(y, 2), round(z, 2)]}
    if rot:
        o["rotation"] = [0, rot, 0]
    f = {"primitive": "Model", "model": model, "color": color or col(1, 1, 1)}
    if scale != 1.0:
        f["size"] = [round(scale, 3)] * 3
    if not shadows:
        f["castShadows"] = False
    o["components"] = [{"type": "MeshRenderer", "fields": f}]
    return o


def sightlines():
    """Each quest's lines from its vantage point to its people and its zone, on the ground plan."""
    import quests  # the quests read this module; asked only once the town is being built
    lines = []
    for d in quests.QUESTS:
        sx, _, sz = d["start"]
        ends = [(p[1], p[2]) for p in d["people"]] + [(d["zone"][0], d["zone"][2])]
        lines += [((sx, sz), e) for e in ends]
    return lines


def near_line(x, z, lines, margin):
    for (ax, az), (bx, bz) in lines:
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / max(dx * dx + dz * dz, 1e-6)))
        if math.hypot(x - (ax + t * dx), z - (az + t * dz)) < margin:
            return True
    return False


def life():
    """Lamp posts, bushes, a quay crane, gulls, the compound's flag and the grass around the
    player: all drawn only, and none on a line from a vantage point to the people it watches."""
    rng = random.Random(31)
    lines = sightlines()
    out = []

    def add(o, margin=3.0):
        x, _, z = o["position"]
        if not near_line(x, z, lines, margin):
            out.append(o)

    # Street lamps on the avenue's pavements and along the quay road, their arms over the road.
    for i, z in enumerate(range(-56, 104, 16)):
        add(prop(f"AvenueLamp{i}W", "lamp.post", -4.6, z + 4))
        add(prop(f"AvenueLamp{i}E", "lamp.post", 4.6, z - 4, rot=180))
    for i, x in enumerate(range(-110, 130, 22)):
        add(prop(f"QuayLamp{i}", "lamp.post", x, 116.6, rot=90))
    for i, (x, z) in enumerate([(-36, 24), (36, 24), (-36, 58), (36, 58)]):
        add(prop(f"MarketLamp{i}", "lamp.post", x, z, rot=45 + 90 * i))
    # Benches on the market's edge and along the quay, facing the water.
    for i, (x, z, r) in enumerate([(-30, 36, 90), (30, 44, -90), (-40, 116.2, 0), (10, 116.2, 0), (60, 116.2, 0)]):
        add(prop(f"Bench{i}", "bench", x, z, rot=r))
    # Bushes: round ones in the plaza, the villa's garden and about the farm, long ones by the church.
    spots = [(-95, 80), (-65, 80), (-80, 65), (-80, 95), (-176, 88), (-168, 100), (-215, 90), (280, -75),
             (300, -98), (285, -100), (-26, 16), (-42, 16), (120, 60), (-120, 40)]
    for i, (x, z) in enumerate(spots):
        model = "bush.long" if i % 3 == 2 else "bush.round"
        add(prop(f"Bush{i}", model, x + rng.uniform(-1, 1), z + rng.uniform(-1, 1), rot=rng.randint(0, 359),
                 scale=round(rng.uniform(0.8, 1.3), 2)), margin=2.0)
    for i in range(24):
        x, z = rng.uniform(-270, 270), rng.uniform(-280, -115)
        add(prop(f"HillBush{i}", "bush.round", x, z, rot=rng.randint(0, 359), scale=round(rng.uniform(1.0, 1.8), 2)),
            margin=2.0)
    # The harbour's crane on the quay, its boom over the water; gulls wheeling over the piers.
    add(prop("QuayCrane", "crane.quay", -8, 0, y=0.0) | {"position": [-8, 0.0, 163]}, margin=8.0)
    for i, (x, z, h, r) in enumerate([(-40, 200, 14, 9), (20, 188, 18, 12), (100, 205, 16, 10), (-60, 150, 20, 14),
                                      (60, 160, 22, 11), (-20, 175, 12, 8)]):
        gull = {"name": "Gull", "position": [r, 0, 0], "rotation": [0, 0, -18], "components": [
            {"type": "MeshRenderer", "fields": {"primitive": "Model", "model": "gull", "castShadows": False}},
            {"type": "Sway", "fields": {"roll": 10, "pitch": 4, "heave": 0.6, "period": 2.2 + 0.3 * i}}]}
        out.append({"name": f"GullPivot{i}", "position": [x, h, z], "rotation": [0, 60 * i, 0],
                    "components": [{"type": "Sway", "fields": {"spin": -(14 + 3 * i)}}], "children": [gull]})
    # The compound's flag over its yard, seen from the hills.
    add(prop("CompoundFlag", "flag.pole", 232, 24), margin=4.0)
    # Grass about the player wherever the ground is bare.
    out.append({"name": "Grass", "components": [{"type": "GrassField"}]})
    return out


def smoke(rate, life, size, colour, rise=1.2):
    """A drawn-only emitter of slow, soft puffs carried off by the wind (full from the start)."""
    return {"name": "Smoke", "rotation": [-90, 0, 0], "components": [{"type": "ParticleSystem", "fields": {
        "ratePerSecond": rate, "startLifetime": life, "startSize": size, "startSpeed": rise, "coneAngle": 12,
        "startColor": colour, "gravityModifier": -0.01, "drag": 0.25, "drift": [0.7, 0, 0.3], "variation": 0.3,
        "sizeOverLife": 5, "fadeIn": 0.15, "spin": 15, "maxParticles": int(rate * life) + 4, "prewarm": True}}]}


def chimneys(groups):
    """Smoke over the town: a chimney on the two ridged houses nearest the market and on the fish
    market, and the depot's brick stack on the quay; none within 10 m of a line of sight (a column
    of smoke would veil a target). Drawn only: the shots and the navigation never meet them."""
    lines = sightlines()
    bodies = {}
    for o in groups["Houses"] + groups["Harbour"]:
        for c in o.get("components", []):
            if c["type"] == "BoxCollider":
                bodies[o["name"]] = (o["position"], c["fields"]["size"])
    roofs = {o["name"][:-4] for o in groups["Houses"] + groups["Harbour"] if o["name"].endswith("Roof")}
    out = []

    def chimney(name):
        (cx, cy, cz), (w, h, d) = bodies[name]
        top, rise = cy + h / 2, min(4.0, d * 0.35)
        x = cx + w * 0.25
        if near_line(x, cz, lines, 10.0):
            return False
        hc = rise * 0.6 + 0.8
        shape = {"primitive": "Box", "size": [0.7, round(hc, 2), 0.7], "color": col(0.55, 0.3, 0.22)}
        puffs = dict(smoke(1.2, 7, 0.8, [0.8, 0.79, 0.77, 0.38]), position=[0, round(hc / 2, 2), 0])
        at = [round(x, 2), round(top + rise * 0.4 + hc / 2, 2), round(cz, 2)]
        out.append({"name": f"{name}Chimney", "position": at,
                    "components": [{"type": "MeshRenderer", "fields": shape}], "children": [puffs]})
        return True

    houses = sorted((n for n in roofs if n.startswith("House")),
                    key=lambda n: math.hypot(bodies[n][0][0], bodies[n][0][2] - 40))
    placed = 0
    for n in houses:
        if placed < 2 and chimney(n):
            placed += 1
    chimney("FishMarket")
    # The depot's stack: taller, its smoke darker and thicker.
    (cx, cy, cz), (w, h, d) = bodies["Depot"]
    x, z = cx + w * 0.3, cz + d * 0.25
    if not near_line(x, z, lines, 10.0):
        shape = {"primitive": "Cylinder", "size": [1.2, 8, 1.2], "color": col(0.5, 0.28, 0.2)}
        puffs = dict(smoke(1.6, 9, 1.3, [0.45, 0.44, 0.43, 0.45], rise=1.8), position=[0, 4, 0])
        out.append({"name": "DepotStack", "position": [round(x, 2), round(cy + h / 2 + 4, 2), round(z, 2)],
                    "components": [{"type": "MeshRenderer", "fields": shape}], "children": [puffs]})
    return out


SURFACES = ("Stone", "Wood", "Metal", "Dirt", "Glass")


def merge_colliders(groups):
    """Moves the plain static boxes of the town into one mesh collider per surface tag.

    A thousand separate static colliders cost the physics a pose check each per step; a few meshes
    cost almost nothing, and a shot or a step meets the same faces. Each merged object keeps its
    tag, so impacts still read the surface; the drawn objects keep their renderers. Breakables,
    triggers, objects on other layers and anything below another object keep their own colliders.
    """
    merged = {}
    for g in groups:
        for o in g["children"]:
            if o.get("tag") not in SURFACES or o.get("layer") or "prefab" in o:
                continue
            comps = o.get("components", [])
            box_c = next((c for c in comps if c["type"] == "BoxCollider"), None)
            if not box_c or box_c["fields"].get("isTrigger"):
                continue
            f = box_c["fields"]
            nav = bool(f.get("navigationStatic"))
            v, t = merged.setdefault((o["tag"], nav), ([], []))
            yaw = math.radians(o.get("rotation", [0, 0, 0])[1])
            cx, cy, cz = o["position"]
            hx, hy, hz = (s / 2 for s in f["size"])
            base = len(v)
            for i in range(8):
                lx, ly, lz = (hx if i & 1 else -hx), (hy if i & 2 else -hy), (hz if i & 4 else -hz)
                x = cx + lx * math.cos(yaw) + lz * math.sin(yaw)
                z = cz - lx * math.sin(yaw) + lz * math.cos(yaw)
                v.append([round(x, 3), round(cy + ly, 3), round(z, 3)])
            for a, b, c in ((2, 6, 7), (2, 7, 3), (0, 1, 5), (0, 5, 4), (0, 4, 6), (0, 6, 2),
                            (1, 3, 7), (1, 7, 5), (0, 2, 3), (0, 3, 1), (4, 5, 7), (4, 7, 6)):
                t += [base + a, base + b, base + c]
            comps.remove(box_c)
    out = []
    for (tag, nav), (v, t) in sorted(merged.items()):
        fields = {"vertices": v, "triangles": t}
        if nav:
            fields["navigationStatic"] = True
        out.append({"name": tag + ("" if nav else "Props"), "tag": tag, "components": [
            {"type": "MeshCollider", "fields": fields},
            # Present but off: the drawn objects show these faces, no stand-in box is wanted.
            {"type": "MeshRenderer", "enabled": False}]})
    return {"name": "Colliders", "children": out}


def write(path):
    town = build()
    with open(path, "w") as f:
        f.write(dump(town) + "\n")


def dump(v, indent=0, width=118):
    """JSON with short values on one line and long ones broken by member, like the scene files."""
    flat = json.dumps(v, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(v, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = [f'{pad}{json.dumps(k)}: {dump(x, indent + 2, width)}' for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if all(isinstance(x, (int, float)) for x in v) or (v and all(isinstance(x, list) and len(x) == 3 for x in v)):
        # Long number lists (mesh data): a few to a line.
        lines, line = [], []
        for x in v:
            line.append(json.dumps(x, separators=(",", ":")))
            if len(", ".join(line)) > width - indent - 4:
                lines.append(", ".join(line[:-1]))
                line = line[-1:]
        lines.append(", ".join(line))
        return "[\n" + ",\n".join(pad + l for l in lines) + "\n" + " " * indent + "]"
    items = [pad + dump(x, indent + 2, width) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
