#!/usr/bin/env bash
# Builds libjpeg-turbo for the Windows build (x86_64-w64-mingw32) as a static library,
# from Debian's own source package, and installs it under PREFIX (default
# build/libjpeg-mingw): PREFIX/include/jpeglib.h ... and PREFIX/lib/libjpeg.a.
#
#   scripts/build-libjpeg-mingw.sh [PREFIX]
#
# The library is built for size: -Os, with the toolchain's flags (one section per function
# and per data item, so that the exe's --gc-sections drops the unused parts), and without
# arithmetic coding (the banner is a baseline Huffman JPEG).
#
# Runs once: when PREFIX holds a finished build made with the same options and the same
# toolchain file (its stamp file holds both), it does nothing; otherwise it builds again. When
# apt knows no source packages yet, a deb-src entry of its own is added in
# /etc/apt/sources.list.d/vq3k-deb-src.sources (the same mirrors as the binary entries)
# and the package lists are updated. Needs root (or sudo) for that step only.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PREFIX="${1:-$ROOT/build/libjpeg-mingw}"
mkdir -p "$PREFIX"
PREFIX="$(cd "$PREFIX" && pwd)"
STAMP="$PREFIX/.built"
WORK="$PREFIX/work"
TOOLCHAIN="$ROOT/cmake/mingw-w64.cmake"

CMAKE_OPTIONS=(
  -DCMAKE_BUILD_TYPE=MinSizeRel
  -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=0 -DWITH_SIMD=0
  -DWITH_ARITH_DEC=0 -DWITH_ARITH_ENC=0
)
OPTIONS_TEXT="$(printf '%s\n' "${CMAKE_OPTIONS[@]}"; sha256sum <"$TOOLCHAIN")"

[ -f "$STAMP" ] && [ -f "$PREFIX/lib/libjpeg.a" ] &&
  [ "$(cat "$STAMP")" = "$OPTIONS_TEXT" ] && exit 0
rm -f "$STAMP"

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# True when some enabled apt source already offers source packages.
has_deb_src() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$f" && return 0
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && awk '
      /^[[:space:]]*$/ { if (src && on) found = 1; src = 0; on = 1; next }
      /^Types:/ && /deb-src/ { src = 1 }
      /^Enabled:[[:space:]]*no/ { on = 0 }
      END { if (src && on) found = 1; exit !found }' "$f" && return 0
  done
  return 1
}

# Writes a deb-src twin of every enabled deb822 entry of the Debian sources file.
add_deb_src() {
  local from=/etc/apt/sources.list.d/debian.sources
  local to=/etc/apt/sources.list.d/vq3k-deb-src.sources
  if [ -f "$from" ]; then
    awk '
      /^[[:space:]]*#/ { next }
      /^Types:/ { print "Types: deb-src"; next }
      { print }' "$from" | $SUDO tee "$to" >/dev/null
  else
    $SUDO tee "$to" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  fi
  echo "libjpeg-mingw: added $to"
}

if ! has_deb_src; then
  add_deb_src
  $SUDO apt-get update -qq
fi

echo "libjpeg-mingw: fetching Debian's libjpeg-turbo source"
rm -rf "$WORK"
mkdir -p "$WORK"
(cd "$WORK" && apt-get source -qq libjpeg-turbo >/dev/null 2>"$WORK/apt-source.log") || {
  # A deb-src entry that apt has not read yet: refresh the lists once and retry.
  $SUDO apt-get update -qq
  (cd "$WORK" && apt-get source -qq libjpeg-turbo >/dev/null 2>"$WORK/apt-source.log")
} || { cat "$WORK/apt-source.log" >&2; echo "libjpeg-mingw: apt-get source failed" >&2; exit 1; }
SRC_DIR="$(find "$WORK" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)"
[ -n "$SRC_DIR" ] || { echo "libjpeg-mingw: no source folder in $WORK" >&2; exit 1; }

echo "libjpeg-mingw: building $(basename "$SRC_DIR") for x86_64-w64-mingw32"
cmake -S "$SRC_DIR" -B "$WORK/build" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" "${CMAKE_OPTIONS[@]}" \
  >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log" >&2; exit 1; }
cmake --build "$WORK/build" -j"${JOBS:-2}" --target jpeg-static \
  >"$WORK/build.log" 2>&1 || { tail -n 40 "$WORK/build.log" >&2; exit 1; }

# Install only what a program that decodes JPEG needs: the library and its headers.
mkdir -p "$PREFIX/include" "$PREFIX/lib"
cp "$WORK/build/libjpeg.a" "$PREFIX/lib/libjpeg.a"
cp "$SRC_DIR/jpeglib.h" "$SRC_DIR/jerror.h" "$SRC_DIR/jmorecfg.h" \
   "$WORK/build/jconfig.h" "$PREFIX/include/"
rm -rf "$WORK"
printf '%s\n' "$OPTIONS_TEXT" >"$STAMP"
echo "libjpeg-mingw: installed in $PREFIX"
