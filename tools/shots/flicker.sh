#!/usr/bin/env bash
# Looks for shimmer: takes views (tools/shots/views) twice from one binary, one frame (1/60 s)
# apart, and measures how much of the picture changes between the two. With the breath held in the
# scope views the view stands still, so what changes is what moves in the town (people, water,
# clouds) and what flickers (two surfaces fighting over the same depth, texture detail finer than a
# pixel). Writes OUTDIR/flicker-<view>.png (the frame and, beside it, the changed pixels in red)
# and prints the changed share of each view, flagging those above SHOTS_FLICKER_LIMIT percent.
#
# Usage: tools/shots/flicker.sh BINARY OUTDIR [VIEW...]   (default: every scope view)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { sed -n '2,9p' "$0"; exit 2; }
bin=$1 out=$2
shift 2
command -v compare >/dev/null || { echo "flicker.sh: ImageMagick's compare is missing (apt install imagemagick)" >&2; exit 2; }
views=("$@")
if [ ${#views[@]} -eq 0 ]; then
    for f in "$here"/views/*-scope.view; do views+=("$(basename "$f" .view)"); done
fi
mkdir -p "$out/a" "$out/b"
"$here/take.sh" "$bin" "$out/a" "${views[@]}" >/dev/null
SHOTS_DELAY=0.016667 "$here/take.sh" "$bin" "$out/b" "${views[@]}" >/dev/null
limit=${SHOTS_FLICKER_LIMIT:-3}
flagged=0
printf '%-22s %8s\n' view changed
for v in "${views[@]}"; do
    # A change of more than 4 % in a channel counts: the noise of a still frame stays under it.
    changed=$(compare -metric AE -fuzz 4% "$out/a/$v.png" "$out/b/$v.png" "$out/diff-$v.png" 2>&1 >/dev/null || true)
    total=$(identify -format '%[fx:w*h]' "$out/a/$v.png")
    share=$(awk -v c="$changed" -v t="$total" 'BEGIN { printf "%.1f", 100 * c / t }')
    convert "$out/a/$v.png" "$out/diff-$v.png" -resize 50% +append "$out/flicker-$v.png"
    rm -f "$out/diff-$v.png"
    note=""
    if awk -v s="$share" -v l="$limit" 'BEGIN { exit !(s > l) }'; then
        note="  <- more than $limit %: look at $out/flicker-$v.png"
        flagged=1
    fi
    printf '%-22s %7s%%%s\n' "$v" "$share" "$note"
done
exit $flagged
