#!/usr/bin/env bash
# The web build's libraries (SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, FreeType, SQLite), built
# with Debian's emscripten from Debian's own source packages into a cache folder that every
# later build reuses. Usage: build-libs.sh [CACHE] (default $TESSEL_WEB_CACHE or
# ~/.cache/tessel-web). Prints nothing and does nothing when the cache is complete.
set -euo pipefail

CACHE=${1:-${TESSEL_WEB_CACHE:-$HOME/.cache/tessel-web}}
PREFIX=$CACHE/prefix
SRC=$CACHE/src
JOBS=${JOBS:-$(nproc)}
STAMP=$PREFIX/.complete-1
[ -f "$STAMP" ] && exit 0

for tool in emcc emcmake emconfigure emmake apt-get dpkg-source; do
    command -v "$tool" >/dev/null || {
        echo "build-libs: $tool is missing; install the Debian packages emscripten and dpkg-dev" >&2
        exit 1
    }
done
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC"

# apt-get source with one deb-src line of our own, for the mirror the machine's apt names;
# the machine's own apt configuration stays as it is.
fetch_sources() {
    local mirror apt
    mirror=$(grep -rhE '^[[:space:]]*(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
        grep -oE 'https?://[^ ]+/debian/?( |$)' | head -n 1 | tr -d ' ' || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    apt=$CACHE/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} bookworm main" >"$apt/sources.list"
    cat >"$apt/apt.conf" <<CONF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
CONF
    export APT_CONFIG=$apt/apt.conf
    apt-get update -qq
    local pkg dsc
    for pkg in "$@"; do
        [ -d "$SRC/$pkg" ] && continue
        (cd "$SRC" && apt-get source -qq --download-only "$pkg")
        dsc=$(ls "$SRC/${pkg}"_*.dsc | head -n 1)
        dpkg-source -x --no-check "$dsc" "$SRC/$pkg" >/dev/null
    done
}

srcdir() { echo "$SRC/$1"; }

cmake_lib() {
    local name=$1 dir=$2
    shift 2
    local build=$CACHE/build/$name
    emcmake cmake -S "$dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$build" -j "$JOBS" >/dev/null
    cmake --install "$build" >/dev/null
}

fetch_sources libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image freetype sqlite3

echo "build-libs: SDL2"
cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
echo "build-libs: FreeType"
cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
echo "build-libs: SDL2_ttf"
cmake_lib sdl2-ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
echo "build-libs: SDL2_mixer"
cmake_lib sdl2-mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
echo "build-libs: SDL2_image"
cmake_lib sdl2-image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

echo "build-libs: SQLite"
sqlite=$(srcdir sqlite3)
build=$CACHE/build/sqlite
mkdir -p "$build"
if [ ! -f "$build/sqlite3.c" ]; then
    (cd "$build" && "$sqlite/configure" >/dev/null && make sqlite3.c >/dev/null)
fi
# No threads and no shared memory in the browser: one connection, a rollback journal.
emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
emar rcs "$PREFIX/lib/libsqlite3.a" "$build/sqlite3.o"
cp "$build/sqlite3.h" "$PREFIX/include/"
touch "$STAMP"
