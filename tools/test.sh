#!/usr/bin/env bash
# Set up, then build and run every test with AddressSanitizer and UndefinedBehaviorSanitizer, and
# finish with a Release smoke run of the game itself. Warnings are errors in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
JOBS="$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== the code's format, and the scene as the world builder writes it =="
tools/format.sh --check
tools/world/check_world.sh

echo "== every test, with sanitizers =="
cmake --preset ci-asan >/dev/null
cmake --build --preset ci-asan -j "$JOBS"
ctest --preset ci-asan -j "$JOBS"

echo "== the ad layer's tests, with ThreadSanitizer =="
cmake --preset ci-tsan >/dev/null
cmake --build --preset ci-tsan -j "$JOBS"
TSAN_OPTIONS="halt_on_error=1" ctest --preset ci-tsan -j "$JOBS"

echo "== Release smoke run =="
cmake --preset ci-release >/dev/null
cmake --build --preset ci-release -j "$JOBS"
tools/smoke.sh build/ci-release/app/longshot
tools/install_check.sh build/ci-release
tools/scene_format.sh build/ci-release/app/longshot --check

echo "== fuzzing, about a minute in all =="
tools/fuzz.sh 12

echo "== the browser build's own JavaScript =="
node --test tests/webbuild/

# The browser build: its libraries from Debian's source packages (built once into
# LONGSHOT_WEB_CACHE, ~/.cache/longshot-web), the game with emscripten, then the page and a game
# played by touch in headless Chromium. From an empty cache on two cores this adds about 18 minutes
# (docs/performance.md).
echo "== the browser build =="
JOBS="$JOBS" tools/web.sh --build-only
echo "== the browser build, played in headless Chromium =="
tests/web/run.sh
