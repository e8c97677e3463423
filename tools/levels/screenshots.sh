#!/bin/sh
# The level selection's, shop's and held weapons' pictures in docs/screenshots/levels-*.png, each
# beside the same view from an older build when one is given:
#   tools/levels/screenshots.sh build/release/app/longshot [OLD_BINARY OLD_ASSETS]
# The level selection at a phone's 915 x 412 points is taken in a window on a virtual display
# (Xvfb, display :$LEVELS_DISPLAY, default 57).
set -eu
new=$(realpath "${1:?usage: screenshots.sh NEW_BINARY [OLD_BINARY OLD_ASSETS]}")
old=${2:-}
oldAssets=${3:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/docs/screenshots"
font="$root/assets/fonts/DejaVuSans.ttf"
work=$(mktemp -d)
xpid=""
cleanup() {
    [ -z "$xpid" ] || kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shot BINARY ASSETS SCENE SECONDS SCRIPT OUT
shot() {
    LONGSHOT_ASSETS="$2" "$1" --headless --scene "$3" --data-dir "$work/data-$(basename "$6" .png)" \
        --script "$5" --seconds "$4" --screenshot "$6" >"$work/log.txt" 2>&1 || {
        echo "screenshots: $6 failed" >&2
        tail -5 "$work/log.txt" >&2
        exit 1
    }
}
# both SCENE SECONDS SCRIPT NAME: the new build's view, and the old one's when given
both() {
    shot "$new" "$root/assets" "$1" "$2" "$3" "$work/new-$4.png"
    if [ -n "$old" ]; then shot "$old" "$oldAssets" "$1" "$2" "$3" "$work/old-$4.png"; fi
}
# pair NAME CROP: "before" and "after" tiles of one view for a montage (CROP: WxH+X+Y)
pair() {
    convert "$work/new-$1.png" -crop "$2" +repage "$work/c-new-$1.png"
    if [ -n "$old" ]; then
        convert "$work/old-$1.png" -crop "$2" +repage "$work/c-old-$1.png"
        printf '%s\n' "-label" "before" "$work/c-old-$1.png" "-label" "after" "$work/c-new-$1.png"
    else
        printf '%s\n' "-label" "$1" "$work/c-new-$1.png"
    fi
}

owned='set M4 int 1
set Shotgun int 1
set AK47 int 1
set Dragunov int 1
set M24 int 1'

# The level selection: four quests open, three of them rated.
printf 'set Privacy int 1\nset SavedQuest int 4\nset QuestStars0 int 3\nset QuestStars1 int 2\nset QuestStars3 int 1\n' >"$work/levels.txt"
both CrazyLevelScene 1 "$work/levels.txt" levels
set --
# shellcheck disable=SC2046
IFS='
'
set -- $(pair levels 1280x720+0+0)
unset IFS
montage -font "$font" -pointsize 18 "$@" -tile 2x1 -geometry 960x540+6+6 "$out/levels-selection-before-after.png"

# The same on a phone held sideways, in a window of its size.
display=":${LEVELS_DISPLAY:-57}"
Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xpid=$!
sleep 1
printf 'set Privacy int 1\nset SavedQuest int 4\nset QuestStars0 int 3\nset QuestStars1 int 2\nset QuestStars3 int 1\nset WindowWidth int 915\nset WindowHeight int 412\n' >"$work/phone.txt"
DISPLAY=$display LONGSHOT_ASSETS="$root/assets" "$new" --scene CrazyLevelScene --data-dir "$work/data-phone" \
    --script "$work/phone.txt" --seconds 2 --screenshot "$out/levels-selection-phone.png" >"$work/log.txt" 2>&1 || {
    echo "screenshots: the phone's level selection failed" >&2
    tail -5 "$work/log.txt" >&2
    exit 1
}

# The shop with each weapon, turned the same way.
args=""
for w in 0 1 2 3 4 5; do
    printf 'set Privacy int 1\nset SelectedWeapon int %d\n%s\n' "$w" "$owned" >"$work/shop$w.txt"
    both InAppPurchase 1.5 "$work/shop$w.txt" "shop$w"
done
IFS='
'
set -- $(for w in 0 1 2 3 4 5; do pair "shop$w" 760x420+0+150; done)
unset IFS
montage -font "$font" -pointsize 16 "$@" -tile 4x3 -geometry 570x315+4+4 "$out/levels-shop-before-after.png"

# Weapons in hand on quest 1's roof, at the hip and aimed on open sights.
for w in 0 1 3 5; do
    printf 'set Tutorial int 1\nset Quest int 1\nset SelectedWeapon int %d\n%s\nset Difficulty int 1\nset ReduceMotion int 1\nat 1.500 click PopupCanvas/InfoPopUp/Ok\n' \
        "$w" "$owned" >"$work/hand$w.txt"
    both MainScene 3 "$work/hand$w.txt" "hand$w"
done
for w in 0 3; do
    cat "$work/hand$w.txt" >"$work/aim$w.txt"
    echo 'at 2.000 key Mouse1 down' >>"$work/aim$w.txt"
    both MainScene 3 "$work/aim$w.txt" "aim$w"
done
IFS='
'
set -- $(for v in hand0 hand1 hand3 hand5 aim0 aim3; do pair "$v" 800x450+320+270; done)
unset IFS
montage -font "$font" -pointsize 16 "$@" -tile 4x3 -geometry 480x270+4+4 "$out/levels-hands-before-after.png"
echo "screenshots: $out/levels-*.png"
