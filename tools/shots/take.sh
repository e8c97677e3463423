#!/usr/bin/env bash
# Takes the fixed set of views (tools/shots/views/*.view) from one game binary, headless, into OUTDIR
# as <view>.png, so that two builds of the game (an old commit and today's main) can be compared
# picture for picture. The runs are headless at the fixed frame time: the same binary gives the
# same pictures every time (the window at 1280 x 720 draws the same frame; see docs/look.md).
#
# Usage: tools/shots/take.sh BINARY OUTDIR [VIEW...]
#   BINARY  a built game, e.g. build/release/app/longshot; the quests' recorded scripts are read
#           from the source tree it was built from (BINARY/../../..), or from $SHOTS_TREE
#   VIEW    view names (default: every view); SHOTS_JOBS runs that many at once (default 3)
#   SHOTS_DELAY=D  takes each picture D seconds later than its view says (tools/shots/flicker.sh
#           takes every view twice, one frame apart)
#   SHOTS_DISPLAY=:N  takes them in a 1280 x 720 window on that X display instead, one at a time
#           (script times are then the window's own clock: close to, not exactly, the same frame)
#
# A view file is a game script (see the README) with a few lines for this tool:
#   #: <caption>              what the view shows (the composer's caption)
#   #! seconds <S> | +<D>      when the picture is taken (+D: D after the last included line)
#   #! scene <Name>            the first scene (default: the game's own, the main menu)
#   #! quest <N> open|aim      the quest's recorded script (tests/scripts/questN.txt of that tree)
#                              up to its opening (the briefing's OK) or up to its first shot (the
#                              aim on its main target); later "at +D" lines are timed from there
# Lines "at +D ..." are D seconds after the previous timed line.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { sed -n '2,20p' "$0"; exit 2; }
bin=$(realpath "$1")
out=$2
shift 2
[ -x "$bin" ] || { echo "take.sh: no game binary at $bin" >&2; exit 2; }
tree=${SHOTS_TREE:-$(cd "$(dirname "$bin")/../../.." && pwd)}
[ -d "$tree/tests/scripts" ] || { echo "take.sh: no tests/scripts in $tree (set SHOTS_TREE)" >&2; exit 2; }
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Expands a view file into a plain game script; prints "<seconds> <scene>" on its first line.
expand_view() {
    local view=$1
    awk -v tree="$tree" -v name="$(basename "$view" .view)" '
        function fail(msg) { print "take.sh: " name ": " msg > "/dev/stderr"; bad = 1; exit 1 }
        function timed(line,   f, n) {
            n = split(line, f, " ")
            if (f[1] != "at") return line
            if (substr(f[2], 1, 1) == "+") f[2] = sprintf("%.3f", last + substr(f[2], 2))
            last = f[2] + 0
            out = f[1]; for (i = 2; i <= n; i++) out = out " " f[i]
            return out
        }
        function include(q, mode,   file, line, n, stop) {
            file = tree "/tests/scripts/quest" q ".txt"
            if ((getline line < file) < 0) fail("no recorded script " file)
            do {
                if (line ~ /^#/ || line ~ /^[ \t]*$/) continue
                if (mode == "aim" && line ~ / key Mouse0 press/) { stop = 1; break }
                if (line ~ / (state|quit)$/) continue
                body[++nbody] = timed(line)
                if (mode == "open" && line ~ / click .*InfoPopUp\/Ok/) { stop = 1; break }
            } while ((getline line < file) > 0)
            close(file)
            if (!stop) fail("quest " q ": no " (mode == "aim" ? "shot" : "opening") " in " file)
        }
        /^#!/ {
            if ($2 == "seconds") seconds = (substr($3, 1, 1) == "+") ? sprintf("%.3f", last + substr($3, 2)) : $3
            else if ($2 == "scene") scene = $3
            else if ($2 == "quest") include($3, $4)
            else fail("unknown line: " $0)
            next
        }
        /^#/ || /^[ \t]*$/ { next }
        { body[++nbody] = timed($0) }
        END {
            if (bad) exit 1
            if (seconds == "") fail("no \"#! seconds\" line")
            print seconds, (scene == "" ? "-" : scene)
            for (i = 1; i <= nbody; i++) print body[i]
        }' "$view"
}

take() {
    local name=$1 view="$here/views/$1.view" script="$work/$1.txt" seconds scene
    [ -f "$view" ] || { echo "take.sh: no view $name" >&2; return 1; }
    expand_view "$view" >"$script.all" || return 1
    read -r seconds scene <"$script.all"
    seconds=$(awk -v s="$seconds" -v d="${SHOTS_DELAY:-0}" 'BEGIN { printf "%.4f", s + d }')
    tail -n +2 "$script.all" >"$script"
    local args=(--data-dir "$work/data-$name" --script "$script" --seconds "$seconds"
                --screenshot "$out/$name.png")
    [ "$scene" = "-" ] || args+=(--scene "$scene")
    [ -n "${SHOTS_DISPLAY:-}" ] || args+=(--headless)
    if DISPLAY=${SHOTS_DISPLAY:-${DISPLAY:-}} "$bin" "${args[@]}" >"$work/$name.log" 2>&1 && [ -f "$out/$name.png" ]; then
        # A script line the old build does not know (an object renamed since) is an error in the
        # log: say so, the picture may show less than the view asks for.
        if grep -q '^\[error\]' "$work/$name.log"; then
            echo "$name: taken, with errors:"; grep '^\[error\]' "$work/$name.log" | sed 's/^/  /'
        else
            echo "$name: taken"
        fi
    else
        echo "$name: FAILED (log below)"; tail -n 20 "$work/$name.log" | sed 's/^/  /'; return 1
    fi
}

views=("$@")
if [ ${#views[@]} -eq 0 ]; then
    for f in "$here"/views/*.view; do views+=("$(basename "$f" .view)"); done
fi
jobs=${SHOTS_JOBS:-3}
[ -z "${SHOTS_DISPLAY:-}" ] || jobs=1
failed=0
pids=()
for v in "${views[@]}"; do
    take "$v" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then wait "${pids[0]}" || failed=1; pids=("${pids[@]:1}"); fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
"$bin" --version >"$out/VERSION" 2>&1 || true
exit $failed
