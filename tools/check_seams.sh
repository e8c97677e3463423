#!/usr/bin/env bash
# Checks the seams between game folders: no game folder includes another game folder's header,
# and no game code outside the ad layer looks an object or component up by the ad layer's name
# ("MediationManager"); they meet through platform/kit and platform/services interfaces instead.
# The rules library (rules/) sits under the game folders: it includes no game folder and nothing
# in platform/ includes it.
# Usage: tools/check_seams.sh [source root]. Prints each offending line; exit 1 when there is one.
set -uo pipefail
ROOT="${1:-$(dirname "$0")/..}"
GAME=(mission enemies combat frontend ads)
status=0
for from in "${GAME[@]}"; do
    [ -d "$ROOT/$from" ] || continue
    for to in "${GAME[@]}"; do
        [ "$from" = "$to" ] && continue
        # "combat/X.h", <combat/X.h>, "../combat/X.h"
        hits="$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
            "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\./)*$to/" "$ROOT/$from" 2>/dev/null)"
        if [ -n "$hits" ]; then
            echo "$from/ includes $to/ (game folders meet through platform/kit or platform/services):"
            echo "$hits"
            status=1
        fi
    done
    [ "$from" = "ads" ] && continue
    hits="$(grep -rn --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
        '"MediationManager"' "$ROOT/$from" 2>/dev/null)"
    if [ -n "$hits" ]; then
        echo "$from/ names \"MediationManager\" (use services::AdService):"
        echo "$hits"
        status=1
    fi
done
for below in rules platform; do
    [ -d "$ROOT/$below" ] || continue
    for to in "${GAME[@]}" $([ "$below" = platform ] && echo rules); do
        hits="$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
            "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\./)*$to/" "$ROOT/$below" 2>/dev/null)"
        if [ -n "$hits" ]; then
            echo "$below/ includes $to/ (dependencies point down: game folders, then rules/, then platform/):"
            echo "$hits"
            status=1
        fi
    done
done
[ "$status" -eq 0 ] && echo "seams: game folders stay apart"
exit "$status"
