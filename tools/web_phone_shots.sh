#!/usr/bin/env bash
# The phone's pictures of the game for the documentation: plays the browser build by touch on an
# emulated phone held sideways (915 x 412 points, 2.6 pixels a point: tests/web/play.mjs) and keeps
# the main menu, the shop, level selection, quest 0 and quest 1 by touch, the scope and the settings
# page as docs/screenshots/phone-*.png, at half the phone's pixels (ImageMagick's convert, where
# installed). Needs the page built (tools/web.sh --build-only).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
LONGSHOT_WEB_SHOTS="$work" "$ROOT/tests/web/run.sh" play
out="$ROOT/docs/screenshots"
while read -r from to; do
  [ -f "$work/$from" ] || { echo "web_phone_shots: the play test took no $from" >&2; exit 1; }
  # Half the phone's pixels (1190 x 536, 1.3 a point) keeps the pictures readable and the tree small.
  if command -v convert >/dev/null; then convert "$work/$from" -resize 50% "$out/$to"; else cp "$work/$from" "$out/$to"; fi
  echo "docs/screenshots/$to"
done <<'LIST'
web-02-main-menu.png phone-menu.png
web-03-shop.png phone-shop.png
web-04-level-selection.png phone-level-selection.png
web-06-touch-controls.png phone-quest0-touch.png
web-07-photo-spot.png phone-quest0-photo.png
web-15-quest-1-touch.png phone-quest1-touch.png
web-13-scope-breath.png phone-scope.png
web-14-settings-touch.png phone-settings.png
LIST
