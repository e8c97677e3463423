#!/usr/bin/env python3
"""Kill test: the demo bot plays headless on one data folder and is killed with SIGKILL at random
moments, again and again. After each kill the save must pass SQLite's integrity check, open without
being salvaged, and no saved counter that only grows may have gone back.

  tools/killtest.py BUILD/app/longshot [--kills 200] [--max-wait 3.0] [--seed 1]
Not part of the default test run.
"""
import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# Keys that never go down in play: progress and the mission score.
GROWING = ["SavedQuest", "TotalScores"]


def read_save(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = {k: v for k, t, v in db.execute("SELECT key, type, value FROM prefs")}
    finally:
        db.close()
    return verdict, rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--max-wait", type=float, default=3.0, help="longest wall seconds before a kill")
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    data = tempfile.mkdtemp(prefix="longshot_kill_")
    save = os.path.join(data, "save.db")
    # Fast frames, so each life of the process plays a good stretch of game between kills.
    cmd = [a.binary, "--headless", "--bot", "--seconds", "36000", "--data-dir", data]
    last = {}
    failures = 0
    start = time.time()
    for n in range(1, a.kills + 1):
        p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        time.sleep(rng.uniform(0.05, a.max_wait))
        p.send_signal(signal.SIGKILL)
        out, _ = p.communicate()
        if "was damaged" in out or "Nothing will be saved" in out:
            print(f"kill {n}: the game found its save damaged or locked:\n{out[-2000:]}", file=sys.stderr)
            failures += 1
        if not os.path.exists(save):
            continue  # killed before the first commit
        verdict, rows = read_save(save)
        if verdict != "ok":
            print(f"kill {n}: integrity check: {verdict}", file=sys.stderr)
            failures += 1
        for k in GROWING:
            if isinstance(rows.get(k), int) and isinstance(last.get(k), int) and rows[k] < last[k]:
                print(f"kill {n}: {k} went back from {last[k]} to {rows[k]}", file=sys.stderr)
                failures += 1
        last.update({k: rows[k] for k in GROWING if k in rows})
        last["TotalScore"] = rows.get("TotalScore")
    # One clean run at the end: it opens the save as the game does, with nothing to salvage.
    final = subprocess.run([a.binary, "--headless", "--frames", "2", "--data-dir", data, "--dump-state"],
                           capture_output=True, text=True)
    if final.returncode != 0 or "was damaged" in final.stdout:
        print(f"final run: exit {final.returncode}\n{final.stdout[-2000:]}", file=sys.stderr)
        failures += 1
    lines = final.stdout.splitlines()
    state = json.loads(lines[-1][len("[state] "):]) if lines and lines[-1].startswith("[state] ") else {}
    print(f"killtest: {a.kills} SIGKILLs in {time.time() - start:.0f} s, {failures} failures; "
          f"at the end SavedQuest={state.get('SavedQuest')} TotalScores={state.get('TotalScores')} "
          f"TotalScore={state.get('TotalScore')}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
