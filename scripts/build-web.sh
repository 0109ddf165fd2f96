#!/usr/bin/env bash
# Builds the page and the Node solver (./quellor --web): the core compiled to WebAssembly with
# Debian's emscripten, Release, incrementally into build-web/ (or $QUELLOR_WEB_BUILD). Installs
# what is missing, builds zlib and libpng from Debian's sources for WebAssembly once, and prints
# the page's path (build-web/site/index.html) on standard output; all else goes to standard error.
#
# WebAssembly has no x87, so the extended type is always its software form
# (-DQUELLOR_SOFT_EXTENDED=ON). QUELLOR_JOBS caps the parallel jobs. QUELLOR_SERVICE_MAILBOX, where
# set, is the service's mailbox of the build (the page's <meta name="quellor-service-mailbox">);
# unset, the build takes CMakeLists.txt's default, whatever an earlier run set.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
source "$here/scripts/packages.sh"
quellor_ensure_packages "${QUELLOR_WEB_PACKAGES[@]}"

build="${QUELLOR_WEB_BUILD:-$here/build-web}"
jobs="${QUELLOR_JOBS:-$(nproc)}"
deps="$build/deps"
# emscripten's JavaScript optimiser finds acorn only here.
export NODE_PATH=/usr/share/nodejs

# The source packages of what the native build links for the PNG, from Debian's main suite; a
# private apt list, so that the system's sources stay as they are.
fetch_sources() {
  local apt_dir="$deps/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts" "$deps/src"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_dir/sources.list"
  local options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Debug::NoDropPrivs=1")
  apt-get "${options[@]}" update -qq >&2
  (cd "$deps/src" && apt-get "${options[@]}" source --download-only -qq zlib libpng1.6 >&2)
  (cd "$deps/src" && rm -rf zlib libpng &&
    dpkg-source --no-check -x zlib_*.dsc zlib >&2 && dpkg-source --no-check -x libpng1.6_*.dsc libpng >&2)
}

# zlib and libpng as static WebAssembly libraries in $deps/lib, their headers in $deps/include.
build_png() {
  local src="$deps/src" objects=() file
  mkdir -p "$deps/include" "$deps/lib" "$deps/obj/zlib" "$deps/obj/png"
  for file in adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -c "$src/zlib/$file.c" -o "$deps/obj/zlib/$file.o"
    objects+=("$deps/obj/zlib/$file.o")
  done
  emar rcs "$deps/lib/libz.a" "${objects[@]}"
  cp "$src/zlib/zlib.h" "$src/zlib/zconf.h" "$deps/include/"
  cp "$src/libpng/scripts/pnglibconf.h.prebuilt" "$deps/include/pnglibconf.h"
  cp "$src/libpng/png.h" "$src/libpng/pngconf.h" "$deps/include/"
  objects=()
  for file in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset \
    pngtrans pngwio pngwrite pngwtran pngwutil; do
    emcc -O2 -I"$deps/include" -c "$src/libpng/$file.c" -o "$deps/obj/png/$file.o"
    objects+=("$deps/obj/png/$file.o")
  done
  emar rcs "$deps/lib/libpng.a" "${objects[@]}"
}

if [ ! -f "$deps/lib/libpng.a" ] || [ ! -f "$deps/lib/libz.a" ]; then
  echo "build-web: zlib and libpng for WebAssembly, from Debian's sources" >&2
  fetch_sources
  build_png
fi

# Configured every time (quick when nothing changed), so that an older cache gets today's settings.
if [ -n "${QUELLOR_SERVICE_MAILBOX+set}" ]; then
  mailbox=(-DQUELLOR_SERVICE_MAILBOX="$QUELLOR_SERVICE_MAILBOX")
else
  mailbox=(-UQUELLOR_SERVICE_MAILBOX)
fi
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DQUELLOR_WINDOW=OFF -DQUELLOR_TESTS=OFF
  -DQUELLOR_SOFT_EXTENDED=ON
  -DCLI11_DIR="$here/web/cmake/CLI11" -Dhwy_DIR="$here/web/cmake/hwy"
  -DPNG_PNG_INCLUDE_DIR="$deps/include" -DPNG_LIBRARY="$deps/lib/libpng.a"
  -DZLIB_INCLUDE_DIR="$deps/include" -DZLIB_LIBRARY="$deps/lib/libz.a")
# The core with threads, for a page served cross-origin isolated (web/CMakeLists.txt): a build
# folder of its own, since shared memory needs every object compiled with -pthread.
threads="$build/threads"
emcmake cmake -S "$here" -B "$threads" "${common[@]}" "${mailbox[@]}" -DQUELLOR_WEB_THREADS=ON \
  -DCMAKE_C_FLAGS=-pthread -DCMAKE_CXX_FLAGS=-pthread >&2
cmake --build "$threads" -j "$jobs" --target quellor-core >&2
emcmake cmake -S "$here" -B "$build" "${common[@]}" "${mailbox[@]}" \
  -DQUELLOR_WEB_THREADS_CORE="$threads/web/quellor-core.js" >&2
cmake --build "$build" -j "$jobs" --target quellor-web >&2
echo "build-web: the page is $build/site/index.html, as one file $build/quellor.html; the Node solver is node $build/quellor-solve.js --solve" >&2
echo "$build/site/index.html"
