#!/usr/bin/env bash
# Writes docs/scene-format.md from the game's reflection tables, or with --check fails when the
# committed file differs from what the build prints.
#   tools/scene_format.sh <longshot binary> [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
BIN="$1"
if [ "${2:-}" = "--check" ]; then
  if ! diff -u docs/scene-format.md <("$BIN" --scene-format); then
    echo "docs/scene-format.md is out of date: run tools/scene_format.sh $BIN" >&2
    exit 1
  fi
  echo "docs/scene-format.md is current"
else
  "$BIN" --scene-format > docs/scene-format.md
  echo "wrote docs/scene-format.md"
fi
