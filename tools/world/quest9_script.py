#!/usr/bin/env python3
"""Writes tests/scripts/quest9.txt by playing quest 9 against the game (see recorder.py).

Quest 9 is fought from two firing positions: on Normal difficulty, through the Dragunov's scope
(held over for the drop and the wind), everyone the start (the right-hand position) can see is shot
there; then keypad 4 glides the player to the left-hand position, from where the rest (the guard
behind the villa) are shot. Every line written is player input.

    python3 tools/world/quest9_script.py --exe build/<dir>/app/longshot
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from quest_scripts import NORMAL, header, shoot_if_seen  # noqa: E402
from recorder import Recorder  # noqa: E402

Q = 9
PEOPLE = ("Kingpin", "Lieutenant", "Guard")
GLIDE = 3.6  # the walk between the positions lasts 3 seconds


def shoot_all(r, t, patience):
    """Shoots each of PEOPLE in sight until none is left or `patience` looks in a row find nobody
    in sight. Returns the time after the last shot."""
    for name in PEOPLE:
        misses = 0
        while r.count(t, name) and misses < patience:
            if not shoot_if_seen(r, t, name):
                misses += 1
                t += 0.5
                continue
            misses = 0
            t += 1.5  # the rifle's fire rate, and the kill seen before the next look
    return t


def record(exe):
    lines = header(Q, NORMAL)
    lines[0] = f"# Quest {Q}: recorded by tools/world/quest9_script.py against the game (see recorder.py)."
    r = Recorder(exe, lines)
    r.add(1.5, "click PopupCanvas/InfoPopUp/Ok")
    r.add(2.0, "key Mouse1 down")
    t = shoot_all(r, 2.6, patience=2)
    if any(r.count(t, name) for name in PEOPLE):
        r.comment("To the left-hand firing position.")
        r.add(t, "key Keypad4 press")
        t = shoot_all(r, t + GLIDE, patience=6)
    left = [name for name in PEOPLE if r.count(t, name)]
    if left:
        raise RuntimeError(f"quest {Q}: {', '.join(left)} still standing at {t:.1f} s")
    r.add(t + 6, "state")
    r.add(t + 6.1, "quit")
    return "\n".join(r.lines) + "\n", r.runs


def main():
    if "--exe" not in sys.argv:
        sys.exit(__doc__)
    exe = os.path.abspath(sys.argv[sys.argv.index("--exe") + 1])
    text, runs = record(exe)
    root = os.path.dirname(os.path.dirname(HERE))
    with open(os.path.join(root, "tests", "scripts", f"quest{Q}.txt"), "w") as f:
        f.write(text)
    print(f"quest {Q}: recorded in {runs} runs of the game")


if __name__ == "__main__":
    main()
