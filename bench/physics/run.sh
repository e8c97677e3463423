#!/bin/sh
# Builds the physics and navigation benchmarks in Release (own build directory) and runs the
# reference workload: each figure is the median of three runs. Then prints the comparison with the
# reference engine as it was recorded on this workload (that engine is not on this machine), with
# today's figures beside it, and Bullet's own ray walk measured here on the same ray scene.
#   bench/physics/run.sh [extra physics_bench arguments]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/physics-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLONGSHOT_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target physics_bench >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/physics/physics_bench" --runs 3 "$@" | tee "$out"
# Recorded side by side in one session (the reference engine headless, with Bullet): how many times
# ours was ahead, and our closest rays then (1.7 to 2.0 million a second), from which the
# reference's closest rays follow (about 0.27 to 0.43 million a second).
awk '
function field(line, key,   n, i, kv) {
    n = split(line, kv, " ")
    for (i = 1; i <= n; ++i) if (index(kv[i], key "=") == 1) return substr(kv[i], length(key) + 2)
    return ""
}
/^agents N=500 /          { agents = field($0, "us_per_agent_step") }
/^rays closest /          { closest = field($0, "rays_per_sec") }
/^rays allhits /          { allhits = field($0, "rays_per_sec") }
/^navmesh_build cell/     { tiled = field($0, "build_ms") }
/^navmesh_build_one_tile/ { onetile = field($0, "build_ms") }
END {
    print ""
    print "comparison with the reference engine (recorded; ours ahead by):"
    printf "  agents N=500         recorded 38-45x        ours now us_per_agent_step=%s\n", agents
    printf "  rays closest         recorded 4.7-6.3x      ours now rays_per_sec=%s", closest
    if (closest != "") printf " (%.1fx the reference'\''s recorded 0.27-0.43 M/s, midpoint 0.34)", closest / 340000
    print ""
    printf "  rays allhits         recorded 5.8-7.7x      ours now rays_per_sec=%s\n", allhits
    printf "  navmesh_build tiled  recorded 6.7-9.3x      ours now build_ms=%s\n", tiled
    printf "  navmesh one tile, one thread  recorded 1x (level)  ours now build_ms=%s\n", onetile
}' "$out"
