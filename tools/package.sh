#!/usr/bin/env bash
# Builds the Debian package of the game: build/package/longshot_<version>_<arch>.deb
#   tools/package.sh            then: sudo apt install ./build/package/longshot_*.deb
# The desktop entry and the metainfo are validated first; a failure stops the build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
desktop-file-validate packaging/games.longshot.Longshot.desktop
appstreamcli validate --no-net --pedantic packaging/games.longshot.Longshot.metainfo.xml
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DLONGSHOT_TESTS=OFF -DLONGSHOT_BENCH=OFF -DLONGSHOT_SOURCE_ASSETS=OFF >/dev/null
cmake --build build/package -j "$(nproc)"
(cd build/package && cpack -G DEB >/dev/null)
ls build/package/longshot_*.deb
