#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each for a bounded time from its seed
# corpus in tests/fuzz/corpus/<target>/. New inputs go to a scratch folder, not the source tree.
# Usage: tools/fuzz.sh [seconds per target, default 12]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-12}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
status=0
for t in fuzz_script fuzz_scene_file fuzz_prefab fuzz_saved_rows fuzz_save_file; do
    mkdir -p "$WORK/$t"
    if (cd "$WORK" && "$OLDPWD/build/fuzz/tests/fuzz/$t" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 \
            -artifact_prefix="$WORK/$t-" "$WORK/$t" "$OLDPWD/tests/fuzz/corpus/$t" >"$WORK/$t.log" 2>&1); then
        echo "fuzz: $t clean ($(grep -o 'Done [0-9]* runs' "$WORK/$t.log" | tail -n 1))"
    else
        echo "fuzz: $t FOUND A CRASH; its input:" >&2
        tail -n 40 "$WORK/$t.log" >&2
        for a in "$WORK/$t"-*; do [ -e "$a" ] && base64 "$a" >&2; done
        status=1
    fi
done
exit "$status"
