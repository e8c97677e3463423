#!/usr/bin/env python3
"""Writes tests/scripts/questN.txt: console scripts that win quests through the player's input.

Each script closes the mission-info popup, then for every target in turn turns the view with the
player input's look (0.15 degrees per pixel at the default sensitivity; the view starts facing
the start position's heading, level), scopes with the right button and fires the rifle with the left, aiming at the
head. Only targets that stand still until shot are scripted this way.

    python3 tools/world/quest_scripts.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import quests  # noqa: E402
import town  # noqa: E402
import build_world  # noqa: E402

DEG_PER_PX = 0.15
EYE = 0.05 + 0.9          # start height above the ground plus the walker's standing camera height
# The prefab's hip over the ground, then its head over the hip; aimed a little above the head's
# centre so that a shot a hair low still takes the head, not the neck (the boss's head is the part
# the bullet camera finishes).
HEAD = 0.9 + 0.8 + 0.04
# Quests whose targets stand still until shot (4: the driver first, before anything alarms him).
# Not yet: 0 (walk to the photo spot, photograph), 5 (hunters charge), 7 (walk to the pick-ups),
# 9 (one guard is hidden from both firing positions by the villa; the script would take the
# second position for him, see below).
SCRIPTED = (1, 2, 3, 4, 6, 8)


def shots(q):
    d = quests.QUESTS[q]
    wanted = {t: a for t, a in d["objectives"]}
    out = []
    for p in d["people"]:
        name = p[0].replace(" ", "")
        if wanted.get(name, 0) > 0:
            wanted[name] -= 1
            out.append((p[0], p[1], p[2]))
    return out


def head_y(d, x, z):
    ground = d.get("roof") if d.get("roof") is not None else town.ground_at(x, z)
    return ground + HEAD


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
    order = [(n, x, z, False) for n, x, z in shots(q)]
    if "second" in d:
        order = [(n, x, z, bool(build_world.blocked((sx, eye, sz), (x, head_y(d, x, z), z))))
                 for n, x, z, _ in order]
        order.sort(key=lambda o: o[3])
    moved = False
    for name, x, z, second in order:
        if second and not moved:
            sx, sz = d["second"]
            sy = town.ground_at(sx, sz)
            eye = sy + EYE
            lines += ["# To the second firing position.", f"at {t:.1f} key Keypad4 press"]
            t += 3.5
            moved = True
        head = head_y(d, x, z)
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
    wait = 14 if bullet_cam(q) else 6
    lines += [f"at {t + wait:.1f} state", f"at {t + wait + 0.1:.1f} quit"]
    return "\n".join(lines) + "\n"


def main():
    town.build()
    root = os.path.dirname(os.path.dirname(HERE))
    for q in SCRIPTED:
        with open(os.path.join(root, "tests", "scripts", f"quest{q}.txt"), "w") as f:
            f.write(script(q))


if __name__ == "__main__":
    main()
