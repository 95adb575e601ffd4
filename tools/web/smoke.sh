#!/usr/bin/env bash
# Builds tools/web/smoke.cpp against a prefix made by build-deps.sh, serves it
# on 127.0.0.1 and loads it in headless Chromium; passes when the page prints
# "smoke ok". Leaves smoke.html/.js/.wasm and smoke.png in OUT.
#
#   tools/web/smoke.sh PREFIX OUT
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 PREFIX OUT" >&2; exit 64; }
PREFIX=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
PORT=${PORT:-8917}

export EM_CONFIG="$PREFIX/emscripten.config" NODE_PATH=/usr/share/nodejs
# Debian's emcc breaks on its own HTML minifier at -O1 and above: -sMINIFY_HTML=0.
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig" PKG_CONFIG_PATH=

# shellcheck disable=SC2046
em++ -std=c++20 -O2 -fexceptions "$HERE/smoke.cpp" -o "$OUT/smoke.html" \
  $(pkg-config --cflags --libs SDL2_image SDL2_ttf yaml-cpp sqlite3) \
  -fexceptions -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0 \
  --embed-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/DejaVuSans.ttf

python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$OUT" >"$OUT/http.log" 2>&1 &
server=$!
profile=$(mktemp -d)
trap 'kill $server; rm -rf "$profile"' EXIT
sleep 1

chromium --headless --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --no-sandbox --user-data-dir="$profile" \
  --enable-logging=stderr --v=0 --window-size=700,400 --virtual-time-budget=5000 \
  --screenshot="$OUT/smoke.png" "http://127.0.0.1:$PORT/smoke.html" 2>"$OUT/chromium.log" || true

sed -n 's/.*:INFO:CONSOLE:[0-9]*\] "\(.*\)", source: http:\/\/127.0.0.1.*/  \1/p' "$OUT/chromium.log"
if grep -q '"smoke ok"' "$OUT/chromium.log"; then
  echo "smoke ok ($OUT/smoke.png)"
else
  echo "smoke FAILED, see $OUT/chromium.log" >&2
  exit 1
fi
