#!/usr/bin/env bash
# Draws the program's icon, vq3k-setup.ico (16, 32 and 48 pixels), next to this script.
# Needs ImageMagick and the Liberation fonts. The icon is committed; run this only to
# change it. Metadata is stripped so that the same tools give the same bytes.
#
# Each frame is stored as a PNG image (32-bit RGBA), which Windows reads from Vista on:
# about a tenth of the bytes of the uncompressed bitmaps with their masks. The icon
# file is put together here: a 6-byte header (0, type 1, frame count), one 16-byte entry
# per frame (width, height, 0 colours, 0, 1 plane, 32 bits, byte count, offset), then
# the PNG files; numbers little-endian.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
BOLD=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
for size in 16 32 48; do
  radius=$((size / 6))
  convert -size "${size}x${size}" xc:none \
    -fill '#0b2a5b' -draw "roundrectangle 0,0 $((size - 1)),$((size - 1)) $radius,$radius" \
    -fill '#f4c430' -draw "rectangle $((size / 6)),$((size * 3 / 4)) $((size * 5 / 6)),$((size * 3 / 4 + size / 12))" \
    -font "$BOLD" -pointsize $((size * 3 / 4)) -fill white -gravity center -annotate +0-$((size / 12)) 'V' \
    -strip -define png:compression-level=9 -define png:compression-filter=5 \
    -define png:exclude-chunk=all "PNG32:$WORK/icon-$size.png"
done

# Bytes: one byte, then little-endian 16- and 32-bit numbers (octal escapes of printf).
u8() { printf "\\$(printf %03o $(($1 & 255)))"; }
le16() { u8 "$1"; u8 $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
frames=(16 32 48)
offset=$((6 + 16 * ${#frames[@]}))
{
  le16 0; le16 1; le16 ${#frames[@]}
  for size in "${frames[@]}"; do
    bytes=$(stat -c %s "$WORK/icon-$size.png")
    u8 "$size"; u8 "$size"; u8 0; u8 0; le16 1; le16 32; le32 "$bytes"; le32 "$offset"
    offset=$((offset + bytes))
  done
  for size in "${frames[@]}"; do cat "$WORK/icon-$size.png"; done
} >"$HERE/vq3k-setup.ico"
echo "wrote $HERE/vq3k-setup.ico"
