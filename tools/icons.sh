#!/usr/bin/env bash
# Draws the desktop icons from packaging/icon.svg (ours) at every size the desktop entry ships.
# Needs rsvg-convert (Debian's librsvg2-bin); the PNGs are committed, so builds do not.
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" packaging/icon.svg -o "packaging/icons/${size}.png"
done
echo "icons written to packaging/icons/"
