#!/usr/bin/env bash
# Fails when the world builder would rewrite what it owns in the scene and prefab files: a hand edit
# of a generated object is lost at the next build, so it belongs in tools/world instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r assets "$work/assets"
WORLD_ROOT="$work" python3 tools/world/build_world.py >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; echo "check_world: the world builder failed" >&2; exit 1; }
if ! diff -r -u assets "$work/assets" >"$work/diff.txt"; then
  head -n 60 "$work/diff.txt"
  echo "check_world: the files above differ from what tools/world/build_world.py writes" >&2
  exit 1
fi
echo "check_world: the scene and prefabs are what the world builder writes"
