#!/usr/bin/env bash
# Builds the browser build's libraries once with emscripten, from Debian's source packages fetched
# by tools/web.sh into $CACHE/src, and prints the folder they are installed in. That folder's name
# holds the compiler's version, the sources' versions and this script's own settings, so a second run
# reuses it and a change of any of them builds anew.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
: "${CACHE:?}" "${JOBS:=2}"
SRC_PACKAGES=(libsdl2 bullet recastnavigation sqlite3)
EMCC_VERSION="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')"
src_of() { ls "$CACHE/src/${1}_"*.orig.tar.* | grep -v -- '-www' | sed -n 1p; }
DEPS_KEY="$(for p in "${SRC_PACKAGES[@]}"; do basename "$(src_of "$p")"; done | sha1sum | cut -c1-10)"
# SDL2 with its own build: video (WebGL), events, audio (Web Audio), joystick (the Gamepad API),
# timers, threads; the 2D renderer, haptics, sensors, power and HID are not used.
SDL_OPTIONS=(-DCMAKE_C_FLAGS=-pthread -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  -DSDL_PTHREADS=ON -DSDL_THREADS=ON -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
  -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF
  -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON -DSDL_CCACHE=OFF)
# Raise when the steps below change in a way the settings above do not show.
RECIPE=1
DEPS_KEY="emcc-$EMCC_VERSION-$DEPS_KEY-$({ cat "$ROOT/tools/web/deps/CMakeLists.txt"; echo "${SDL_OPTIONS[*]} $RECIPE"; } | sha1sum | cut -c1-10)"
PREFIX="$CACHE/deps-$DEPS_KEY"
if [ ! -f "$PREFIX/.done" ]; then
  echo "Building the libraries with emscripten into $PREFIX" >&2
  WORK="$CACHE/work"
  rm -rf "$WORK" "$PREFIX"
  mkdir -p "$WORK"
  for p in "${SRC_PACKAGES[@]}"; do tar -xf "$(src_of "$p")" -C "$WORK"; done
  # SQLite's single-file form is generated from its source tree by its own (native) tools.
  SQLITE_DIR="$(echo "$WORK"/sqlite3-*)"
  (cd "$SQLITE_DIR" && ./configure -q --disable-tcl >/dev/null && make -s -j"$JOBS" sqlite3.c >/dev/null)
  emcmake cmake -S "$ROOT/tools/web/deps" -B "$WORK/deps-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBULLET_SRC="$(echo "$WORK"/bullet3-*)" \
    -DRECAST_SRC="$(echo "$WORK"/recastnavigation-*)" -DSQLITE_AMALGAMATION="$SQLITE_DIR" >/dev/null
  cmake --build "$WORK/deps-build" -j "$JOBS" >&2
  cmake --install "$WORK/deps-build" >/dev/null
  emcmake cmake -S "$(echo "$WORK"/SDL2-*)" -B "$WORK/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" "${SDL_OPTIONS[@]}" >/dev/null
  cmake --build "$WORK/sdl-build" -j "$JOBS" >&2
  cmake --install "$WORK/sdl-build" >/dev/null
  rm -rf "$WORK"
  touch "$PREFIX/.done"
fi
echo "$PREFIX"
