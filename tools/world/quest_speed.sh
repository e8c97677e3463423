#!/usr/bin/env bash
# Plays every quest headless for its whole timer (200 s, 500 s for quest 9), loads included, and
# prints the game seconds simulated per wall second.
#   tools/world/quest_speed.sh build/release/app/longshot
set -euo pipefail
exe=${1:?usage: quest_speed.sh path/to/longshot}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
game=0
start=$(date +%s.%N)
for q in 0 1 2 3 4 5 6 7 8 9; do
  s=200
  [ "$q" = 9 ] && s=500
  printf 'set Tutorial int 1\nset Quest int %d\n' "$q" > "$dir/q$q.txt"
  "$exe" --headless --scene MainScene --data-dir "$dir/d$q" --script "$dir/q$q.txt" --seconds "$s" > "$dir/out$q.log"
  if grep -q '^\[error\]' "$dir/out$q.log"; then echo "quest $q logged errors:"; grep '^\[error\]' "$dir/out$q.log" | head -5; fi
  game=$((game + s))
done
end=$(date +%s.%N)
awk -v g="$game" -v s="$start" -v e="$end" 'BEGIN { printf "%d game seconds in %.2f s wall: %.0f game seconds per wall second\n", g, e - s, g / (e - s) }'
