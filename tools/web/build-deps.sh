#!/usr/bin/env bash
# Builds the browser build's third-party libraries as static WebAssembly
# libraries from Debian's own source packages, with Debian's emscripten.
#
#   tools/web/build-deps.sh PREFIX        (JOBS=N to limit parallel jobs)
#
# Installs PREFIX/include, PREFIX/lib/*.a and PREFIX/lib/pkgconfig/*.pc for
# zlib, freetype2, sdl2, SDL2_image, SDL2_ttf, yaml-cpp and sqlite3, all
# without pthreads. Sources are unpacked in PREFIX/../src, never in the tree.
# PREFIX/.complete holds a fingerprint (this script's hash and the Debian
# source versions); when it matches, the script exits at once.
#
# Debian's emcc ships a frozen, read-only cache, so this script writes its own
# config to PREFIX/emscripten.config (a fixed path) with a writable cache in
# PREFIX/cache. The game's web build must set the same two variables, and let
# CMake look inside PREFIX (emscripten's toolchain searches only its sysroot):
#
#   export EM_CONFIG=PREFIX/emscripten.config NODE_PATH=/usr/share/nodejs
#   export PKG_CONFIG_LIBDIR=PREFIX/lib/pkgconfig
#   emcmake cmake -DCMAKE_PREFIX_PATH=PREFIX -DCMAKE_FIND_ROOT_PATH=PREFIX ...
#
# pkg-config names: sdl2 SDL2_image SDL2_ttf freetype2 zlib yaml-cpp sqlite3
# (yaml-cpp also has its CMake config). Every .pc lists its dependencies in
# Requires, so plain `pkg-config --libs` is a complete static link; add
# -lopenal for sound and -sMINIFY_HTML=0 when emcc writes an .html (Debian's
# emcc fails on its own HTML minifier).
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 PREFIX" >&2; exit 64; }
mkdir -p "$1"
PREFIX=$(cd "$1" && pwd)
WORK=$(dirname "$PREFIX")/src
JOBS=${JOBS:-$(nproc)}
SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo

# The -dev packages whose source packages are built; their candidate
# versions pick the source versions.
DEV_PACKAGES="zlib1g-dev libfreetype-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libyaml-cpp-dev libsqlite3-dev"

# NAME=VERSION for each source package, from apt's local lists. The source
# version is the binary's unless the binary was rebuilt alone (then apt shows
# "Source: name (version)").
versions() {
  # shellcheck disable=SC2086
  apt-cache show --no-all-versions $DEV_PACKAGES 2>/dev/null | awk '
    /^Source:/ { src = $2; sv = $3; gsub(/[()]/, "", sv) }
    /^Version:/ { ver = $2 }
    /^$/ { if (src != "") print src "=" (sv != "" ? sv : ver); src = sv = ver = "" }'
}

VERSIONS=$(versions)
if [ "$(echo "$VERSIONS" | wc -w)" -ne 7 ]; then
  $SUDO apt-get update -qq
  VERSIONS=$(versions)
  [ "$(echo "$VERSIONS" | wc -w)" -eq 7 ] || { echo "apt knows not all of: $DEV_PACKAGES" >&2; exit 1; }
fi
FINGERPRINT="$(sha256sum "$0" | cut -d' ' -f1) $(echo "$VERSIONS" | tr '\n' ' ')"
if [ -f "$PREFIX/.complete" ] && [ "$(cat "$PREFIX/.complete")" = "$FINGERPRINT" ]; then
  echo "web deps up to date in $PREFIX"
  exit 0
fi
rm -f "$PREFIX/.complete"

need=
# tcl: sqlite's amalgamation is generated with tclsh.
for pkg in emscripten dpkg-dev tcl cmake ninja-build make pkg-config; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || need="$need $pkg"
done
if [ -n "$need" ]; then
  # shellcheck disable=SC2086
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need
fi

step() { echo "== $1 ($(date +%T))"; }

# --- fetch the sources (a temporary deb-src entry, removed on any exit) ---
SRC_LIST=
drop_src_list() {
  [ -n "$SRC_LIST" ] || return 0
  $SUDO rm -f "$SRC_LIST"
  SRC_LIST=
  $SUDO apt-get update -qq || true
}

fetch_sources() {
  local main=/etc/apt/sources.list.d/debian.sources
  trap drop_src_list EXIT
  if [ -f "$main" ]; then
    SRC_LIST=/etc/apt/sources.list.d/gunsim-src.sources
    sed -e 's/^Types:.*/Types: deb-src/' "$main" | $SUDO tee "$SRC_LIST" >/dev/null
  else
    SRC_LIST=/etc/apt/sources.list.d/gunsim-src.list
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee "$SRC_LIST" >/dev/null
  fi
  $SUDO apt-get update -qq
  local entry
  for entry in $VERSIONS; do
    (cd "$WORK/dl" && apt-get source --download-only -qq "$entry")
  done
  drop_src_list
}

unpack() {
  local entry name ver dsc
  for entry in $VERSIONS; do
    name=${entry%%=*} ver=${entry#*=}
    dsc=$(ls "$WORK/dl/${name}_${ver#*:}.dsc")
    rm -rf "${WORK:?}/$name"
    # apt checked these files against Debian's signed index when it fetched
    # them; the .dsc's own signature would need debian-keyring.
    dpkg-source --no-check -x "$dsc" "$WORK/$name" >/dev/null
  done
}

mkdir -p "$WORK/dl"
have_all=yes
for entry in $VERSIONS; do
  name=${entry%%=*} ver=${entry#*=}
  [ -f "$WORK/dl/${name}_${ver#*:}.dsc" ] || have_all=
done
step sources
[ -n "$have_all" ] || fetch_sources
unpack

# --- emscripten with a writable cache, seeded from Debian's prebuilt one ---
SYSCONF=/usr/share/emscripten/.emscripten
export EM_CONFIG="$PREFIX/emscripten.config"
export NODE_PATH=/usr/share/nodejs
if [ ! -d "$PREFIX/cache/sysroot" ]; then
  rm -rf "$PREFIX/cache"
  cp -a "$(EM_CONFIG=$SYSCONF em-config CACHE)" "$PREFIX/cache"
fi
{
  grep -v -e '^FROZEN_CACHE' -e '^CACHE' "$SYSCONF"
  echo
} >"$EM_CONFIG"
printf "FROZEN_CACHE = False\nCACHE = '%s'\n" "$PREFIX/cache" >>"$EM_CONFIG"

# The game catches yaml-cpp's exceptions, so C++ is built with them on.
export CFLAGS="-O2" CXXFLAGS="-O2 -fexceptions"
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH=
mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include"

cmake_build() { # SRC-DIR CMAKE-ARGS...
  local src=$1
  shift
  rm -rf "$src/build-web"
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$src/build-web.log"
  cmake --build "$src/build-web" -j "$JOBS" >>"$src/build-web.log"
  cmake --install "$src/build-web" >>"$src/build-web.log"
}

# Every library here is static, so dependencies go in Requires: a plain
# `pkg-config --libs` then links as fully as `--static` does.
write_pc() { # NAME VERSION REQUIRES LIB CFLAGS-SUBDIR
  cat >"$PREFIX/lib/pkgconfig/$1.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 for the browser build
Version: $2
Requires: $3
Libs: -L\${libdir} -l$4
Cflags: -I\${includedir}$5
PC
}

# Upstream version of a Debian source version (1:1.2.3+dfsg-4 -> 1.2.3).
upstream() {
  local v=${VERSIONS##*"$1"=}
  v=${v%%[[:space:]]*}
  v=${v#*:}
  v=${v%-*}
  echo "${v%%+*}"
}

step zlib
(
  cd "$WORK/zlib"
  emconfigure ./configure --static --prefix="$PREFIX" >build-web.log
  emmake make -j "$JOBS" libz.a >>build-web.log
  emmake make install >>build-web.log
)

step freetype
cmake_build "$WORK/freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

step SDL2
# No shared objects: a page has no dlopen, and emscripten aborts the page on a call to it.
(
  cd "$WORK/libsdl2"
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
    --enable-static --disable-shared --disable-pthreads --disable-assembly \
    --disable-cpuinfo --disable-loadso CFLAGS="-O2 -sUSE_SDL=0" >build-web.log
  emmake make -j "$JOBS" >>build-web.log
  emmake make install >>build-web.log
)

step SDL2_image
cmake_build "$WORK/libsdl2-image" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# Upstream writes a .pc only for shared builds.
write_pc SDL2_image "$(upstream libsdl2-image)" sdl2 SDL2_image " -I\${includedir}/SDL2"

step SDL2_ttf
cmake_build "$WORK/libsdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=OFF
write_pc SDL2_ttf "$(upstream libsdl2-ttf)" "sdl2 freetype2" SDL2_ttf " -I\${includedir}/SDL2"

step yaml-cpp
cmake_build "$WORK/yaml-cpp" -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
  -DYAML_CPP_BUILD_CONTRIB=OFF -DYAML_BUILD_SHARED_LIBS=OFF

step sqlite3
(
  # The amalgamation is generated with host tools, then compiled with emcc.
  cd "$WORK/sqlite3"
  mkdir -p build-host
  cd build-host
  ../configure --disable-tcl --disable-readline >../build-web.log
  make -j "$JOBS" sqlite3.c >>../build-web.log
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
  rm -f "$PREFIX/lib/libsqlite3.a"
  emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$PREFIX/include/"
  write_pc sqlite3 "$(upstream sqlite3)" "" sqlite3 ""
)

step check
# Nothing may have come from emscripten's ports.
if [ -n "$(find "$PREFIX/cache" -maxdepth 1 -name 'ports*' -print -quit)" ]; then
  echo "an emscripten port was fetched; the build must not use ports" >&2
  exit 1
fi
echo "$FINGERPRINT" >"$PREFIX/.complete"
echo "web deps built in $PREFIX"
