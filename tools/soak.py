#!/usr/bin/env python3
"""Soak run: the demo bot plays headless for a long time while the game's resident memory is sampled.

Fails when the resident memory grows by more than the allowed amount between the end of the warm-up
and the end of the run, when any error line is printed, or when the game exits non-zero.

  tools/soak.py BUILD/app/longshot [--seconds 36000] [--dt 0.0166667] [--warmup 600] [--max-growth-mb 8]
                [--ads]   (test ads configured, so the ad layer's shows run too)
Not part of the default test run: an hour of game time takes minutes.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import threading
import time


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--seconds", type=float, default=36000)
    ap.add_argument("--dt", type=float, default=1 / 60)
    ap.add_argument("--warmup", type=float, default=600, help="game seconds before the baseline sample")
    ap.add_argument("--max-growth-mb", type=float, default=8)
    ap.add_argument("--sample", type=float, default=1.0, help="wall seconds between samples")
    ap.add_argument("--ads", action="store_true")
    a = ap.parse_args()

    data = tempfile.mkdtemp(prefix="longshot_soak_")
    env = dict(os.environ)
    if a.ads:
        env.update({"LONGSHOT_AD_APP_ID": "test-app", "LONGSHOT_AD_BANNER_ID": "test-banner",
                    "LONGSHOT_AD_RECTANGLE_ID": "test-rectangle", "LONGSHOT_AD_INTERSTITIAL_ID": "test-interstitial",
                    "LONGSHOT_AD_REWARDED_ID": "test-rewarded"})
    cmd = [a.binary, "--headless", "--bot", "--seconds", str(a.seconds), "--dt", str(a.dt), "--data-dir", data]
    start = time.time()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    errors, lines = [], [0]

    def read():
        for line in p.stdout:
            lines[0] += 1
            if line.startswith("[error]"):
                errors.append(line.rstrip())

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    samples = []  # (wall seconds, rss kB)
    while p.poll() is None:
        kb = rss_kb(p.pid)
        if kb:
            samples.append((time.time() - start, kb))
        time.sleep(a.sample)
    reader.join()
    wall = time.time() - start
    code = p.returncode
    if not samples:
        print("soak: no memory samples (the run ended at once?)", file=sys.stderr)
        return 1
    # Game seconds run roughly evenly over the wall time: the warm-up is its share of the samples.
    warm_index = min(len(samples) - 1, int(len(samples) * min(1.0, a.warmup / max(a.seconds, 1e-9))))
    base = samples[warm_index][1]
    end = samples[-1][1]
    peak = max(kb for _, kb in samples)
    growth_mb = (end - base) / 1024
    print(f"soak: {a.seconds:.0f} game s in {wall:.0f} wall s, {len(samples)} samples, "
          f"rss after warm-up {base / 1024:.1f} MB, at the end {end / 1024:.1f} MB, peak {peak / 1024:.1f} MB, "
          f"growth {growth_mb:+.1f} MB, {lines[0]} output lines, {len(errors)} error lines, exit {code}")
    ok = True
    if code != 0:
        print(f"soak: the game exited with {code}", file=sys.stderr)
        ok = False
    if errors:
        print("soak: error lines:\n  " + "\n  ".join(errors[:20]), file=sys.stderr)
        ok = False
    if growth_mb > a.max_growth_mb:
        print(f"soak: resident memory grew {growth_mb:.1f} MB (allowed {a.max_growth_mb})", file=sys.stderr)
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
