#!/usr/bin/env bash
# The browser build: WebAssembly + WebGL 2, served on a local port.
#   tools/web.sh               install what is missing, build the libraries once, build the game, serve it
#   tools/web.sh --build-only  the same without serving (CI)
#   tools/web.sh --serve-only  serve the last build
# Environment: LONGSHOT_WEB_CACHE (default ~/.cache/longshot-web) keeps the libraries' sources and
# builds between runs; LONGSHOT_WEB_PORT (default 8080) and LONGSHOT_WEB_HOST (default 0.0.0.0, so a
# phone on the same network can open the page); JOBS (default 2).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
MODE=serve
for a in "$@"; do
  case "$a" in
    --build-only) MODE=build ;;
    --serve-only) MODE=serveonly ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument '$a'" >&2; exit 2 ;;
  esac
done
JOBS="${JOBS:-2}"
CACHE="${LONGSHOT_WEB_CACHE:-$HOME/.cache/longshot-web}"
OUT="$ROOT/build/web"
export NODE_PATH=/usr/share/nodejs

serve() {
  local host="${LONGSHOT_WEB_HOST:-0.0.0.0}" port="${LONGSHOT_WEB_PORT:-8080}"
  exec node "$ROOT/web/serve.mjs" "$OUT/app" --host "$host" --port "$port"
}
if [ "$MODE" = serveonly ]; then serve; fi

# --- what the build needs from Debian ---------------------------------------------------------
WEB_PACKAGES=(emscripten node-acorn nodejs python3 cmake ninja-build build-essential tcl nlohmann-json3-dev libstb-dev fonts-dejavu-core dpkg-dev xz-utils)
missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- the libraries' sources, from Debian's source packages, fetched once -----------------------
# A source list of our own beside the cache: the machine's own lists are not touched.
mkdir -p "$CACHE/apt/lists/partial" "$CACHE/src"
SRCLIST="$CACHE/apt/sources.list"
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas of the Debian archive: the same URIs and suites, as deb-src of main.
    awk 'BEGIN{RS=""; FS="\n"} /Types:[^\n]*deb/ {uris=""; suites=""; for(i=1;i<=NF;i++){
           if($i ~ /^URIs:/){sub(/^URIs:[ \t]*/,"",$i); uris=$i}
           if($i ~ /^Suites:/){sub(/^Suites:[ \t]*/,"",$i); suites=$i}}
         if (uris ~ /debian/) { n=split(suites, s, " "); for(j=1;j<=n;j++) print "deb-src " uris " " s[j] " main" } }' "$f"
  done
  if [ -f /etc/apt/sources.list ]; then
    awk '$1=="deb" && $2 ~ /debian/ {print "deb-src", $2, $3, "main"}' /etc/apt/sources.list
  fi
} | sort -u > "$SRCLIST.new"
mv "$SRCLIST.new" "$SRCLIST"
APT=(apt-get -o "Dir::Etc::sourcelist=$SRCLIST" -o Dir::Etc::sourceparts=/dev/null
     -o "Dir::State::Lists=$CACHE/apt/lists" -o Debug::NoLocking=1)
[ "$(id -u)" -eq 0 ] && APT+=(-o APT::Sandbox::User=root)
SRC_PACKAGES=(libsdl2 bullet recastnavigation sqlite3)
need_fetch=0
for p in "${SRC_PACKAGES[@]}"; do ls "$CACHE/src/${p}_"*.orig.tar.* >/dev/null 2>&1 || need_fetch=1; done
if [ $need_fetch = 1 ]; then
  echo "Fetching the libraries' sources into $CACHE/src"
  "${APT[@]}" update -qq
  (cd "$CACHE/src" && "${APT[@]}" source --download-only -qq "${SRC_PACKAGES[@]}")
fi

# --- the libraries, built once with emscripten (tools/web/build_deps.sh) -------------------------
PREFIX="$(CACHE="$CACHE" JOBS="$JOBS" bash "$ROOT/tools/web/build_deps.sh")"

# --- the game ---------------------------------------------------------------------------------
export LONGSHOT_WEB_PREFIX="$PREFIX"
cd "$ROOT"
cmake --preset web >/dev/null
cmake --build --preset web -j "$JOBS"
# The compiler's output under the page's usual name, then the page's own files beside it and the
# offline worker written for this build (web/stage.mjs).
APP="$OUT/app"
rm -rf "$APP"
mkdir -p "$APP"
cp -f "$OUT/cmake/app/longshot.html" "$APP/index.html"
for f in longshot.js longshot.wasm longshot.data longshot.worker.js; do
  cp -f "$OUT/cmake/app/$f" "$APP/$f"
done
node "$ROOT/web/stage.mjs" "$APP" --page index.html
echo "Built the page in $APP"
[ "$MODE" = build ] && exit 0
serve
