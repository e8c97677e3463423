#!/bin/sh
# Takes the level selection's quest pictures: each quest is started headless and the frame its
# player sees from the start (the quest's own time of day, no UI and no gun in hand) is saved,
# shrunk to 320 x 180, as assets/textures/levels/questN.png. Run it again after the town or a
# quest's start changes:  tools/levels/quest_pictures.sh build/release/app/longshot
set -eu
exe=${1:?usage: quest_pictures.sh path/to/longshot [first last]}
first=${2:-0}
last=${3:-10}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/assets/textures/levels"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
q=$first
while [ "$q" -le "$last" ]; do
    # The frame is taken as the briefing comes up, when the player stands at the start (after a
    # quest's opening flight over the town, if it has one): a little before the recorded win
    # closes the briefing, or at 1.2 s for a quest without a recording.
    at=1.2
    rec="$root/tests/scripts/quest$q.txt"
    if [ -f "$rec" ]; then
        ok=$(awk '/ click PopupCanvas\/InfoPopUp\/Ok/ { print $2; exit }' "$rec")
        [ -z "$ok" ] || at=$(awk -v t="$ok" 'BEGIN { printf "%.3f", t - 0.2 }')
    fi
    # Normal difficulty, the tutorial seen; nobody in the quest has moved far yet.
    printf 'set Tutorial int 1\nset Quest int %d\nset Difficulty int 1\nset ReduceMotion int 1\n' "$q" >"$work/s.txt"
    LONGSHOT_WORLD_ONLY=1 LONGSHOT_ASSETS="$root/assets" "$exe" --headless --scene MainScene --seed 1 \
        --data-dir "$work/data$q" --script "$work/s.txt" --seconds "$at" --screenshot "$work/q$q.png" >"$work/log$q.txt" 2>&1 || {
        echo "quest $q: the run failed:" >&2
        grep -E '^\[error\]' "$work/log$q.txt" >&2 || tail -5 "$work/log$q.txt" >&2
        exit 1
    }
    # No dates or tool names in the file: the same town gives the same bytes.
    convert "$work/q$q.png" -filter Triangle -resize 320x180 -strip -define png:exclude-chunks=date,time \
        "$out/quest$q.png"
    echo "quest $q: $out/quest$q.png"
    q=$((q + 1))
done
