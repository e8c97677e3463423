"""Records a quest script against the running game, as a player would play it: look where the
target stands now, press the keys, look again.

The headless runner is deterministic (fixed frame time, fixed seed), so the game runs the script
written so far with a few `dump` lines added at the moment of interest; what those report (where
the camera and a target stand, where the view points) decides the next input lines. Every line
the recorder writes is player input: keys, buttons and the scripted look.
"""
import json
import math
import os
import subprocess
import tempfile

CAMERA = "Player/CameraRig/MainCamera"
LOOK = "Player/CameraRig"
FRAME = 1 / 60
# How hard the wind pushes a rifle bullet (1/s), as the game flies it.
WIND_COUPLING = 0.6


class Recorder:
    def __init__(self, exe, header):
        self.exe = exe
        self.lines = list(header)
        self.runs = 0

    def run(self, extra, until):
        """Runs the script so far plus `extra` lines up to `until`; returns (output, dumps)."""
        self.runs += 1
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "script.txt")
            with open(path, "w") as f:
                f.write("\n".join(self.lines + extra + [f"at {until:.3f} quit"]) + "\n")
            out = subprocess.run([self.exe, "--headless", "--scene", "MainScene", "--data-dir",
                                  os.path.join(d, "data"), "--script", path],
                                 capture_output=True, text=True, timeout=300).stdout
        dumps = {}
        for line in out.splitlines():
            if line.startswith("[dump] "):
                rest = line[7:]
                i = rest.index(" {")
                dumps.setdefault(rest[:i], []).append(json.loads(rest[i + 1:]))
        return out, dumps

    def probe(self, t, paths, later=(), dt=0.0):
        """Where `paths` stand at t (and `later` at t + dt): {path: dump}."""
        extra = [f'at {t:.3f} dump "{p}"' for p in paths] + [f'at {t + dt:.3f} dump "{p}"' for p in later]
        _, dumps = self.run(extra, t + dt + 0.01)
        return {p: v[-1] for p, v in dumps.items()}

    def add(self, t, command):
        self.lines.append(f"at {t:.3f} {command}")

    def comment(self, text):
        self.lines.append("# " + text)

    def count(self, t, name, component="CharacterHealth"):
        """How many objects named `name` carry `component` at t at the top of the scene, where a
        quest's people stand once it starts (the dead are replaced by bodies, picked-up items go)."""
        out, _ = self.run([f"at {t:.3f} find {component}"], t + 0.01)
        return sum(1 for line in out.splitlines() if line == f"[find] {component} {name}")

    def look_at(self, t, point, seen=None, rifle=None):
        """Adds the scripted look at t that turns the view onto `point` (world x, y, z). With
        `rifle` (the player's SniperAim fields and the gravity the difficulty gives), the view is
        held over so that the bullet's arc, not the line of sight, passes through the point."""
        seen = seen or self.probe(t, [CAMERA, LOOK])
        eye = seen[CAMERA]["position"]
        look = fields(seen[LOOK], "LookController")
        if rifle:
            flight = math.dist(eye, point) / rifle["muzzleSpeed"]
            k = 0.5 * flight * flight
            wind = rifle["wind"]
            point = [point[0] - k * WIND_COUPLING * wind[0], point[1] + k * rifle["gravity"] - k * WIND_COUPLING * wind[1],
                     point[2] - k * WIND_COUPLING * wind[2]]
        dx, dy, dz = (point[k] - eye[k] for k in range(3))
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        per_px = look["sensitivity"] * look["degreesPerPixel"]
        turn = (yaw - look["rotationX"] - look["recoilX"] + 180) % 360 - 180
        lift = pitch - look["rotationY"] - look["recoilY"]
        if look.get("invertY"):
            lift = -lift
        self.add(t, f"invoke Player PlayerInput SetScriptedLook {turn / per_px:.2f} {lift / per_px:.2f}")
        return math.dist(eye, point)


def fields(dump, component):
    for c in dump["components"]:
        if c["type"] == component:
            return c["fields"]
    raise KeyError(component)
