#!/usr/bin/env bash
# Draws the program's icon, vq3k-setup.ico (16, 32 and 48 pixels), next to this script.
# Needs ImageMagick and the Liberation fonts. The icon is committed; run this only to
# change it. Metadata is stripped so that the same tools give the same bytes.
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
    -strip "PNG32:$WORK/icon-$size.png"
done
convert "$WORK/icon-16.png" "$WORK/icon-32.png" "$WORK/icon-48.png" -strip "$HERE/vq3k-setup.ico"
echo "wrote $HERE/vq3k-setup.ico"
