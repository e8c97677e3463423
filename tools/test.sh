#!/usr/bin/env bash
# Set up, then build and run every test twice: with AddressSanitizer and UndefinedBehaviorSanitizer,
# and as a Release smoke run. Warnings are errors in both.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
JOBS="$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for preset in ci-asan ci-release; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
  ctest --preset "$preset" -j "$JOBS"
done
