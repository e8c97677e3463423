#!/usr/bin/env bash
# The browser tests: serves the browser build (build/web/app, or LONGSHOT_WEB_BUILD), opens it in
# headless Chromium held as a phone and checks the page (page.mjs) and a game played by touch
# (play.mjs). Chromium is found on PATH or through LONGSHOT_CHROMIUM.
#   tests/web/run.sh [page|play]...     (default: both)
set -euo pipefail
cd "$(dirname "$0")"
command -v npm >/dev/null || { echo "run.sh: npm is missing (Debian: apt-get install npm)" >&2; exit 1; }
# The test's own tools, exactly as locked; again only when the lock changed.
if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.longshot-lock; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.longshot-lock
fi
tests=("$@")
[ ${#tests[@]} -gt 0 ] || tests=(page play)
status=0
for t in "${tests[@]}"; do
  case "$t" in
    page|play) echo "== browser test: $t =="; node "$t.mjs" || status=1 ;;
    *) echo "run.sh: unknown test '$t' (page or play)" >&2; exit 2 ;;
  esac
done
exit $status
