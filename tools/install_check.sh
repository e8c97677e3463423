#!/usr/bin/env bash
# The install as a player's system gets it: validates the desktop entry and metainfo, installs a
# build into a scratch prefix and starts the installed program there, away from the checkout.
#   tools/install_check.sh <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$1"
PREFIX="$(mktemp -d)"
trap 'rm -rf "$PREFIX"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }
desktop-file-validate packaging/games.longshot.Longshot.desktop
appstreamcli validate --no-net packaging/games.longshot.Longshot.metainfo.xml >/dev/null
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
for f in bin/longshot share/longshot/scenes/MainMenu.json share/longshot/fonts/DejaVuSans.ttf share/longshot/text/de.json \
         share/applications/games.longshot.Longshot.desktop share/metainfo/games.longshot.Longshot.metainfo.xml \
         share/icons/hicolor/256x256/apps/games.longshot.Longshot.png; do
  [ -e "$PREFIX/$f" ] || fail "$f was not installed"
done
"$PREFIX/bin/longshot" --version | grep -q '^longshot [0-9]' || fail "--version"
# Started from elsewhere, it finds its files beside its own bin/.
out="$(cd / && "$PREFIX/bin/longshot" --headless --frames 30 --data-dir "$PREFIX/data")"
grep -qx '\[scene\] MainMenu' <<<"$out" || fail "the installed game did not reach the main menu"
if grep -q '^\[error\]' <<<"$out"; then fail "errors: $(grep '^\[error\]' <<<"$out")"; fi
echo "install check: passed"
