#!/usr/bin/env bash
# The browser tests: serves the browser build (build/web/app, or LONGSHOT_WEB_BUILD), opens it in
# headless Chromium held as a phone and checks the page (page.mjs) and a game played by touch
# (play.mjs). Chromium is found on PATH or through LONGSHOT_CHROMIUM.
#   tests/web/run.sh [page|play]...     (default: both)
# The test's own tools (puppeteer-core, exactly as package-lock.json locks it) are installed once
# into the browser build's cache folder (LONGSHOT_WEB_CACHE, default ~/.cache/longshot-web), and
# tests/web/node_modules points there; a changed lock installs them again.
set -euo pipefail
cd "$(dirname "$0")"
command -v npm >/dev/null || { echo "run.sh: npm is missing (Node.js's package manager)" >&2; exit 1; }
CACHE="${LONGSHOT_WEB_CACHE:-$HOME/.cache/longshot-web}"
TOOLS="$CACHE/test-tools-$(cat package.json package-lock.json | sha1sum | cut -c1-12)"
if [ ! -f "$TOOLS/.done" ]; then
  echo "Installing the browser test's tools into $TOOLS"
  mkdir -p "$CACHE"
  work="$(mktemp -d "$CACHE/test-tools-new.XXXXXX")"
  cp package.json package-lock.json "$work/"
  (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
  touch "$work/.done"
  # Only the copy of the current lock is kept (another run may have put it in place meanwhile).
  for old in "$CACHE"/test-tools-*; do
    case "$old" in "$work" | "$TOOLS" | */test-tools-new.*) ;; *) rm -rf "$old" ;; esac
  done
  if [ -f "$TOOLS/.done" ]; then rm -rf "$work"; else rm -rf "$TOOLS"; mv "$work" "$TOOLS"; fi
fi
# An older layout installed them here in the tree.
if [ -e node_modules ] && [ ! -L node_modules ]; then rm -rf node_modules; fi
ln -sfn "$TOOLS/node_modules" node_modules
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
