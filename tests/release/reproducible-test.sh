#!/usr/bin/env bash
# The unsigned exe is reproducible: a second Windows build tree in another folder,
# configured with the first tree's settings (toolchain, build type, payload), builds
# vq3k-setup.exe with the same SHA-256.
#
#   tests/release/reproducible-test.sh WIN_BUILD SECOND_BUILD
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
WIN="$(cd "${1:?usage: $0 WIN_BUILD SECOND_BUILD}" && pwd)"
SECOND="${2:?usage: $0 WIN_BUILD SECOND_BUILD}"

setting() {   # NAME: its value in the first tree's cache
  sed -n "s/^$1:[A-Z]*=//p" "$WIN/CMakeCache.txt"
}
rm -rf "$SECOND"
cmake -S "$ROOT" -B "$SECOND" -DCMAKE_TOOLCHAIN_FILE="$(setting CMAKE_TOOLCHAIN_FILE)" \
  -DCMAKE_BUILD_TYPE="$(setting CMAKE_BUILD_TYPE)" \
  -DVQ3K_PAYLOAD_SOURCE="$(setting VQ3K_PAYLOAD_SOURCE)" \
  -DVQ3K_BANNER_REFERENCE="$(setting VQ3K_BANNER_REFERENCE)" >/dev/null
cmake --build "$SECOND" --target vq3k-setup -j"${JOBS:-2}" >"$SECOND.log" 2>&1 ||
  { tail -30 "$SECOND.log" >&2; echo "reproducible: the second build failed" >&2; exit 1; }
first=$(sha256sum <"$WIN/vq3k-setup.exe" | cut -d' ' -f1)
second=$(sha256sum <"$SECOND/vq3k-setup.exe" | cut -d' ' -f1)
echo "reproducible: $WIN/vq3k-setup.exe    $first"
echo "reproducible: $SECOND/vq3k-setup.exe $second"
if [ "$first" != "$second" ]; then
  cmp -l "$WIN/vq3k-setup.exe" "$SECOND/vq3k-setup.exe" | head -5 >&2
  echo "reproducible: FAILED: the two builds differ" >&2
  exit 1
fi
echo "reproducible: same bytes from both build folders"
