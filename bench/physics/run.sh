#!/bin/sh
# Builds the physics and navigation benchmarks in Release (own build directory) and runs the
# reference workload: each figure is the median of three runs.
#   bench/physics/run.sh [extra physics_bench arguments]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/physics-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLONGSHOT_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target physics_bench >/dev/null
exec "$build/bench/physics/physics_bench" --runs 3 "$@"
