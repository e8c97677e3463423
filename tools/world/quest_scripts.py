#!/usr/bin/env python3
"""Writes tests/scripts/questN.txt: console scripts that win quests through the player's input.

Each script closes the mission-info popup, then for every target in turn turns the view with the
player input's look (0.15 degrees per pixel at the default sensitivity; the view starts facing
the start position's heading, level), scopes with the right button and fires the rifle with the left, aiming at the
head. Only targets that stand still until shot are scripted this way.

    python3 tools/world/quest_scripts.py [--exe build/<dir>/app/longshot]

Quests whose people move (the hunters charge, the thugs are alarmed by the first shot) or that
are played on foot (the photo spot, the pick-ups) are recorded against the game itself (see
recorder.py): on Normal difficulty, with the rifle held over for the drop and the wind. They
need the game binary (--exe); without it only the layout-computed scripts are written.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import quests  # noqa: E402
import town  # noqa: E402
import build_world  # noqa: E402
from recorder import CAMERA, LOOK, Recorder, fields  # noqa: E402

DEG_PER_PX = 0.15
EYE = 0.05 + 0.9          # start height above the ground plus the walker's standing camera height
# The prefab's hip over the ground, then its head over the hip; aimed a little above the head's
# centre so that a shot a hair low still takes the head, not the neck (the boss's head is the part
# the bullet camera finishes).
HEAD = 0.9 + 0.8 + 0.04
# Computed from the layout alone (on Easy: the straight line to the head) when no game binary is
# given; with one they are recorded on Normal like the others (RECORDED_SHOTS). Quest 4: the
# driver first, before anything alarms him. Not 9 (the bot's quest, with its own script).
SCRIPTED = (1, 2, 3, 4, 6, 8, 10)
# Recorded against the running game.
RECORDED = (0, 5, 7)
# Recorded too when the game is at hand: the same targets shot on Normal as they stand or run.
RECORDED_SHOTS = (1, 2, 3, 4, 6, 8, 10)
# Protect quests are won when the mission clock runs out (its seconds are in rules/Quests.cpp):
# the script shoots the attackers, then waits out the clock and the success routine.
UNTIL_CLOCK = {10: 45}


def final_wait(q, t):
    """Seconds after `t` (the last shot) until the success popup has surely opened."""
    if q in UNTIL_CLOCK:
        return max(0.0, 1.5 + UNTIL_CLOCK[q] - t) + 8
    return 14 if bullet_cam(q) else 6


def shots(q):
    d = quests.QUESTS[q]
    wanted = {t: a for t, a in d["objectives"]}
    out = []
    for p in d["people"]:
        name = p[0].replace(" ", "")
        if wanted.get(name, 0) > 0:
            wanted[name] -= 1
            out.append((p[0], p[1], p[2], quests.height_of(p[3])))
    return out


def head_y(d, x, z, tall=1.0):
    ground = d.get("roof") if d.get("roof") is not None else town.ground_at(x, z)
    return ground + (HEAD - 0.04) * tall + 0.04


def bullet_cam(q):
    """Whether a target of quest q has a special-attack head (the bullet camera finishes it)."""
    for p in quests.QUESTS[q]["people"]:
        parts = (p[4] if len(p) > 4 else {}).get("parts", {})
        if parts.get("Head:LocationDamage", {}).get("specialAttack"):
            return True
    return False


def script(q):
    d = quests.QUESTS[q]
    sx, sy, sz = d["start"]
    eye = sy + EYE
    lines = [f"# Quest {q}: written by tools/world/quest_scripts.py from the quest layout.",
             "set Tutorial int 1", f"set Quest int {q}", "set SelectedWeapon int 4",
             # Easy: no bullet drop and no wind, so the straight line to the head is the shot;
             # reduced motion: no breathing sway.
             "set Difficulty int 0", "set ReduceMotion int 1",
             "at 1.5 click PopupCanvas/InfoPopUp/Ok"]
    # The view starts on the start position's heading (towards the quest's zone).
    look = d["zone"][0], (d.get("roof") or 0), d["zone"][2]
    yaw0, pitch0 = quests.yaw_to((sx, 0, sz), look), 0.0
    t = 2.0
    # With two firing positions, what the start cannot see is shot from the second spot after the
    # move (keypad 4: the walk takes 3 seconds; the heading stays as it was).
    order = [(n, x, z, tall, False) for n, x, z, tall in shots(q)]
    if "second" in d:
        order = [(n, x, z, tall, bool(build_world.blocked((sx, eye, sz), (x, head_y(d, x, z, tall), z))))
                 for n, x, z, tall, _ in order]
        order.sort(key=lambda o: o[4])
    moved = False
    for name, x, z, tall, second in order:
        if second and not moved:
            sx, sz = d["second"]
            sy = town.ground_at(sx, sz)
            eye = sy + EYE
            lines += ["# To the second firing position.", f"at {t:.1f} key Keypad4 press"]
            t += 3.5
            moved = True
        head = head_y(d, x, z, tall)
        yaw = math.degrees(math.atan2(x - sx, z - sz))
        pitch = math.degrees(math.atan2(head - eye, math.hypot(x - sx, z - sz)))
        dyaw = (yaw - yaw0 + 180) % 360 - 180
        lines += [f"# {name}: {yaw:.2f} degrees from north, {pitch:.2f} up, {math.hypot(x - sx, z - sz):.0f} m",
                  f"at {t:.1f} invoke Player PlayerInput SetScriptedLook {dyaw / DEG_PER_PX:.1f} "
                  f"{(pitch - pitch0) / DEG_PER_PX:.1f}",
                  f"at {t + 0.2:.1f} key Mouse1 down", f"at {t + 2.0:.1f} key Mouse0 press",
                  f"at {t + 2.4:.1f} key Mouse1 up"]
        yaw0, pitch0 = yaw, pitch
        t += 2.6
    # Room for the success popup after the last shot, and for the bullet camera's slow-motion
    # flight where the last target's head is finished by it.
    wait = final_wait(q, t)
    lines += [f"at {t + wait:.1f} state", f"at {t + wait + 0.1:.1f} quit"]
    return "\n".join(lines) + "\n"


def header(q, difficulty):
    return [f"# Quest {q}: recorded by tools/world/quest_scripts.py against the game (see recorder.py).",
            "set Tutorial int 1", f"set Quest int {q}", "set SelectedWeapon int 4",
            f"set Difficulty int {difficulty}", "set ReduceMotion int 1"]


NORMAL = 1
GRAVITY = 9.81  # what Normal's bullet drop falls by


def aim_at_head(r, t, name):
    """Scoped: adds the view onto the head of the first `name` where it will be when the bullet
    lands, held over for the drop and the wind. Returns (index of the first line added, distance),
    or None when there is no `name`."""
    s = r.probe(t, [CAMERA, LOOK, "Player"], later=[f"{name}/Head"], dt=0.17)
    if f"{name}/Head" not in s:
        return None
    rifle = dict(fields(s["Player"], "SniperAim"), gravity=GRAVITY)
    mark = len(r.lines)
    return mark, r.look_at(t, s[f"{name}/Head"]["position"], s, rifle)


def fire(r, t, name, mark, dist):
    r.lines.insert(mark, f"# {name}, {dist:.0f} m")
    r.add(t + 0.1, "key Mouse0 press")


def rifle_shot(r, t, name):
    """The view onto `name`'s head (aim_at_head); the trigger a moment later."""
    aimed = aim_at_head(r, t, name)
    if not aimed:
        raise RuntimeError(f"no {name} to aim at at {t:.1f} s")
    fire(r, t, name, *aimed)


def walk(r, t, x, z, near):
    """Turns towards (x, z) and holds the forward key for the distance at walking pace; looks
    again where that ended. Returns the time the walk ends within `near` metres."""
    for _ in range(8):
        s = r.probe(t, [CAMERA, LOOK])
        e = s[CAMERA]["position"]
        d = math.hypot(x - e[0], z - e[2])
        if d < near:
            return t
        r.look_at(t, [x, e[1], z], s)
        go = min(d - near * 0.5, 40) / WALK_SPEED
        r.add(t + 0.05, "key W down")
        r.add(t + 0.05 + go, "key W up")
        t += go + 0.4
    raise RuntimeError(f"stuck on the way to {x}, {z}")


WALK_SPEED = 4.0  # the walker's pace, metres per second


def in_sight(r, t, name):
    """Whether the crosshair, just turned onto `name`, meets him and not cover in front."""
    s = r.probe(t + 0.09, [CAMERA, "Player", f"{name}/Head"])
    if f"{name}/Head" not in s:
        return False
    rng = fields(s["Player"], "SniperAim")["rangeMeters"]
    return rng > 0 and rng > math.dist(s[CAMERA]["position"], s[f"{name}/Head"]["position"]) - 1.0


def record_targets(r, q, t):
    """The quest's objectives in their order, each target shot through the scope as it stands or
    runs now; a target behind cover is waited for. Returns the time after the last kill."""
    d = quests.QUESTS[q]
    wanted = [(next(p[0] for p in d["people"] if p[0].replace(" ", "") == target), amount)
              for target, amount in d["objectives"]]
    for name, _ in wanted:
        tries = 0
        while r.count(t, name):
            tries += 1
            if tries > 12:
                raise RuntimeError(f"quest {q}: {name} still stands at {t:.1f} s")
            if not shoot_if_seen(r, t, name):
                t += 0.5
                continue
            # The bullet camera's flight (game time slowed) holds the kill back a few seconds.
            for wait in (0.8, 3.0, 6.0, 9.0):
                if r.count(t + wait, name) < r.count(t, name):
                    break
            t += max(1.5, wait if wait > 0.8 else 1.5)
    return t


def shoot_if_seen(r, t, name):
    """rifle_shot when `name` is there and in sight; otherwise adds nothing and returns False."""
    aimed = aim_at_head(r, t, name)
    if not aimed:
        return False
    if not in_sight(r, t, name):
        del r.lines[aimed[0]:]
        return False
    fire(r, t, name, *aimed)
    return True


def record(q, exe):
    r = Recorder(exe, header(q, NORMAL))
    if q in RECORDED_SHOTS:
        r.add(1.5, "click PopupCanvas/InfoPopUp/Ok")
        r.add(2.0, "key Mouse1 down")
        t = record_targets(r, q, 2.6)
        wait = final_wait(q, t)
    elif q == 0:
        # The intro runs 12 seconds before the mission-info popup; then a few steps forward into
        # the photo spot, and the two pictures (the left button with the photo camera, then K).
        r.add(12.5, "click PopupCanvas/InfoPopUp/Ok")
        r.comment("To the photo spot.")
        r.add(13.0, "key W down")
        r.add(14.6, "key W up")
        t = 15.5
        for name, key in (("Informant", "Mouse0"), ("Courier", "K")):
            s = r.probe(t, [CAMERA, LOOK, f"{name}/Torso"])
            mark = len(r.lines)
            d = r.look_at(t, s[f"{name}/Torso"]["position"], s)
            r.lines.insert(mark, f"# Photograph {name}, {d:.0f} m")
            r.add(t + 0.2, f"key {key} press")
            t += 1.5
        wait = 6
    elif q == 5:
        # The drop-in lands about 4 s in, behind the field wall. The two hunters in sight are shot
        # through the scope as they come over the hedges, long before one is near enough to fire;
        # then round the wall's end to the field's north edge springs the ambush behind the hedges,
        # and each of its hunters is shot as he comes over them. No hunter gets a shot off: the
        # alarm is never raised.
        r.add(1.5, "click PopupCanvas/InfoPopUp/Ok")
        r.add(5.0, "key Mouse1 down")
        t = 5.6
        while r.count(t, "Hunter"):
            if t > 40:
                raise RuntimeError("quest 5: the hunters in sight outlast 40 s")
            if not shoot_if_seen(r, t, "Hunter"):
                t += 0.5
                continue
            t += 1.5
        r.add(t, "key Mouse1 up")
        r.comment("Round the wall and into the ambush.")
        t = walk(r, t + 0.3, -202.5, -45, 1.2)
        t = walk(r, t, -202.5, -40.6, 0.8)
        r.add(t, "key Mouse1 down")
        t += 0.6
        while r.count(t, "Ambush/Hunter"):
            if t > 70:
                raise RuntimeError("quest 5: the ambush outlasts 70 s")
            if not shoot_if_seen(r, t, "Ambush/Hunter"):
                t += 0.4
                continue
            t += 1.5
        wait = 6
    elif q == 7:
        # The thugs from the hill, then down into the yard, round the shed, to each case.
        r.add(1.5, "click PopupCanvas/InfoPopUp/Ok")
        r.add(2.0, "key Mouse1 down")
        t = 2.5
        while r.count(t, "Thug"):
            if t > 30:
                raise RuntimeError("quest 7: the thugs outlast half a minute")
            rifle_shot(r, t, "Thug")
            t += 1.5
        r.add(t, "key Mouse1 up")
        t = walk(r, t + 0.5, -62, -58, 1.5)
        while r.count(t, "Intel", "FreeItemPickUp"):
            if t > 100:
                raise RuntimeError("quest 7: the cases outlast 100 s")
            item = r.probe(t, ["Intel"])["Intel"]["position"]
            t = walk(r, t, item[0], item[2], 1.4)
            r.comment("Pick up the case.")
            r.look_at(t, item)
            r.add(t + 0.2, "key F press")
            t += 0.6
        wait = 6
    r.add(t + wait, "state")
    r.add(t + wait + 0.1, "quit")
    return "\n".join(r.lines) + "\n", r.runs


def main():
    town.build()
    root = os.path.dirname(os.path.dirname(HERE))
    for q in SCRIPTED:
        with open(os.path.join(root, "tests", "scripts", f"quest{q}.txt"), "w") as f:
            f.write(script(q))
    if "--exe" in sys.argv:
        exe = os.path.abspath(sys.argv[sys.argv.index("--exe") + 1])
        for q in RECORDED + RECORDED_SHOTS:
            text, runs = record(q, exe)
            with open(os.path.join(root, "tests", "scripts", f"quest{q}.txt"), "w") as f:
                f.write(text)
            print(f"quest {q}: recorded in {runs} runs of the game")


if __name__ == "__main__":
    main()
