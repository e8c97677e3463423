#!/usr/bin/env bash
# Set up, build (Release) and start the game. Without a display it plays a headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The game starts at its first scene, "MainMenu" (consent, intro, menu).
  exec build/release/app/longshot "$@"
else
  echo "No display: running the headless demo."
  exec build/release/app/longshot --headless --bot --seconds 60 "$@"
fi
