#!/usr/bin/env bash
# Composes the views two runs of tools/shots/take.sh took into before | after pairs, side by side
# under the view's caption: OUTDIR/look-<view>-before-after.png for every view both runs have.
#
# Usage: tools/shots/compose.sh BEFORE_DIR AFTER_DIR OUTDIR [VIEW...]
#   SHOTS_WIDTH    the width of each half in pixels (default 640; the pictures are 1280 x 720)
#   SHOTS_COLOURS  colours of the written file (default 256, dithered: a tenth of the size of a
#                  full-colour file, which a few dozen pairs in the repository would make 20 MB);
#                  0 keeps every colour
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 3 ] || { sed -n '2,10p' "$0"; exit 2; }
before=$1 after=$2 out=$3
shift 3
command -v montage >/dev/null || { echo "compose.sh: ImageMagick's montage is missing (apt install imagemagick)" >&2; exit 2; }
mkdir -p "$out"
width=${SHOTS_WIDTH:-640}
colours=${SHOTS_COLOURS:-256}
format=()
[ "$colours" = 0 ] || format=(-dither FloydSteinberg -colors "$colours")

# The label under each half names the build it came from (take.sh writes its --version).
label() { local v; v=$(sed -n 's/.*(\(.*\)).*/\1/p' "$1/VERSION" 2>/dev/null | head -n 1); echo "$2${v:+ ($v)}"; }
lb=$(label "$before" before)
la=$(label "$after" after)

views=("$@")
if [ ${#views[@]} -eq 0 ]; then
    for f in "$after"/*.png; do views+=("$(basename "$f" .png)"); done
fi
status=0
for v in "${views[@]}"; do
    if [ ! -f "$before/$v.png" ] || [ ! -f "$after/$v.png" ]; then
        echo "$v: skipped (not in both runs)"; status=1; continue
    fi
    caption=$(sed -n 's/^#: //p' "$here/views/$v.view" 2>/dev/null | head -n 1)
    montage -font DejaVu-Sans -pointsize 18 -label "$lb" "$before/$v.png" -label "$la" "$after/$v.png" \
        -tile 2x1 -geometry "${width}x+6+4" -background '#202020' -fill '#e0e0e0' miff:- |
        convert - -background '#202020' -fill white -font DejaVu-Sans -pointsize 22 \
            label:"${caption:-$v}" +swap -gravity center -append -strip "${format[@]}" \
            "$([ "$colours" = 0 ] || echo PNG8:)$out/look-$v-before-after.png"
    echo "$v: $out/look-$v-before-after.png"
done
exit $status
