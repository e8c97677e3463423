#!/usr/bin/env bash
# Drives the game's window with real X input (xdotool), for playing a quest by hand from a shell.
# Usage: tools/play/p.sh <command> [args]; DISPLAY must name the game's display.
#   start [args...]     start the game (release build) with the given options, log in $PLAY_LOG
#   shot NAME           screenshot of the whole screen into $PLAY_DIR/NAME.png
#   click X Y [BUTTON]  move the pointer to X,Y and click (1 left, 3 right)
#   fire [BUTTON] [S]   press a mouse button where the pointer is (in a mission the view does not jump)
#   key NAME [SECONDS]  hold a key for SECONDS (default 0.12: a tap)
#   keys NAME... -- S   hold several keys together for S seconds
#   look DX DY [STEPS]  turn the view: relative pointer motion in STEPS steps (default 10), one
#                       step per LOOK_STEP seconds (default 0.06, longer than a frame at 20 fps)
#   down NAME / up NAME hold or release a key or a mouse button (mouse1, mouse3)
#   wait S              sleep S seconds
set -euo pipefail
cd "$(dirname "$0")/../.."
: "${PLAY_DIR:=/tmp/play}" "${PLAY_LOG:=/tmp/play/game.log}"
mkdir -p "$PLAY_DIR"
cmd=${1:-}; shift || true
case "$cmd" in
  # The X server accelerates relative pointer motion by default, which makes equal moves turn the
  # view by different amounts; flat motion keeps "look" repeatable.
  start) xset m 1/1 0 2>/dev/null || true
         build/release/app/longshot "$@" >"$PLAY_LOG" 2>&1 & echo $! >"$PLAY_DIR/game.pid" ;;
  shot) import -window root "$PLAY_DIR/$1.png" ;;
  click) xdotool mousemove "$1" "$2"; sleep 0.08; xdotool mousedown "${3:-1}"; sleep 0.09; xdotool mouseup "${3:-1}" ;;
  fire) xdotool mousedown "${1:-1}"; sleep "${2:-0.09}"; xdotool mouseup "${1:-1}" ;;
  key) xdotool keydown "$1"; sleep "${2:-0.12}"; xdotool keyup "$1" ;;
  keys) ks=(); while [ "$1" != "--" ]; do ks+=("$1"); shift; done; shift
        for k in "${ks[@]}"; do xdotool keydown "$k"; done; sleep "$1"
        for k in "${ks[@]}"; do xdotool keyup "$k"; done ;;
  look) n=${3:-10}; dx=$1; dy=$2
        for ((i = 0; i < n; i++)); do
          sx=$(( dx * (i + 1) / n - dx * i / n )); sy=$(( dy * (i + 1) / n - dy * i / n ))
          xdotool mousemove_relative -- "$sx" "$sy"; sleep "${LOOK_STEP:-0.06}"
        done ;;
  down) case "$1" in mouse*) xdotool mousedown "${1#mouse}" ;; *) xdotool keydown "$1" ;; esac ;;
  up) case "$1" in mouse*) xdotool mouseup "${1#mouse}" ;; *) xdotool keyup "$1" ;; esac ;;
  wait) sleep "$1" ;;
  *) sed -n '2,14p' "$0"; exit 2 ;;
esac
