#!/usr/bin/env bash
# Prints the size of vq3k-setup.exe and of its stub: the exe without the three payload
# blocks and the banner picture, that is the installer's own code, the libraries linked
# into it and its resources.
#
#   scripts/stub-size.sh [SETUP_EXE [PAYLOAD_FOLDER]]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
EXE="${1:-$ROOT/build/win/vq3k-setup.exe}"
PAYLOAD="${2:-$ROOT/build/host/payload}"
BANNER="$ROOT/src/ui/banner.jpg"

size() { stat -c %s "$1"; }
exe=$(size "$EXE")
blocks=0
for block in "$PAYLOAD"/block0.bin "$PAYLOAD"/block1.bin "$PAYLOAD"/block2.bin; do
  [ -f "$block" ] || { echo "stub-size: $block is missing" >&2; exit 1; }
  blocks=$((blocks + $(size "$block")))
done
banner=$(size "$BANNER")
stub=$((exe - blocks - banner))
printf 'vq3k-setup.exe  %8d bytes (%d KB)\n' "$exe" $(((exe + 1023) / 1024))
printf 'payload blocks  %8d bytes\n' "$blocks"
printf 'banner picture  %8d bytes\n' "$banner"
printf 'stub            %8d bytes (%d KB)\n' "$stub" $(((stub + 1023) / 1024))
