#!/usr/bin/env bash
# clang-tidy over the game's own code with the repository's .clang-tidy; fails on any finding.
#   tools/lint.sh [-j N] [file ...]     (default: every source file of the game)
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="$(nproc)"
if [ "${1:-}" = "-j" ]; then JOBS="$2"; shift 2; fi
cmake --preset lint >/dev/null
cmake --build build/lint --target ls_version_header >/dev/null
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'app/*.cpp' 'mission/*.cpp' 'enemies/*.cpp' 'combat/*.cpp' 'frontend/*.cpp' \
                                    'ads/*.cpp' 'rules/*.cpp' 'platform/*.cpp')
fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
run-clang-tidy -quiet -p build/lint -j "$JOBS" "${files[@]/#/$PWD/}" >"$out" 2>&1 || true
# clang-tidy colours its lines even into a file: strip the colour codes before reading them.
findings="$(sed 's/\x1b\[[0-9;]*m//g' "$out" | grep -E '^/.*: (warning|error):' | sort -u || true)"
if [ -n "$findings" ]; then
  echo "$findings"
  echo "lint: $(wc -l <<<"$findings") findings in ${#files[@]} files" >&2
  exit 1
fi
echo "lint: clean (${#files[@]} files)"
