#!/usr/bin/env bash
# Draws the main window's banner, a 733 x 189 colour JPEG, into src/ui/banner.jpg (or
# the path given). Needs ImageMagick's convert and the Liberation fonts (both from
# scripts/install-deps.sh). The picture is committed; run this only to change it.
# Metadata is stripped so that the same tools give the same bytes.
set -euo pipefail

OUT="${1:-$(dirname "$0")/../src/ui/banner.jpg}"
FONT_DIR=/usr/share/fonts/truetype/liberation
BOLD="$FONT_DIR/LiberationSans-Bold.ttf"
REGULAR="$FONT_DIR/LiberationSans-Regular.ttf"
MONO="$FONT_DIR/LiberationMono-Regular.ttf"

convert -size 733x189 gradient:'#0b2a5b'-'#2f8fd8' -rotate 0 \
  \( -size 733x189 xc:none -fill 'rgba(255,255,255,0.07)' \
     -draw "polygon 430,0 733,0 733,189 560,189" \
     -draw "polygon 520,0 600,0 470,189 390,189" \) -composite \
  -fill '#f4c430' -draw "rectangle 40,128 360,132" \
  -font "$BOLD" -pointsize 58 -fill white -annotate +38+100 'VQ3K LITE 1.6B' \
  -font "$REGULAR" -pointsize 20 -fill '#dbe9f7' -annotate +40+160 'C compiler for the command line' \
  -font "$MONO" -pointsize 15 -fill 'rgba(255,255,255,0.55)' \
     -annotate +520+40 'int main(void)' -annotate +520+60 '{' \
     -annotate +540+80 'return 0;' -annotate +520+100 '}' \
  -strip -interlace none -sampling-factor 2x2 -quality 88 \
  "jpg:$OUT"
echo "wrote $OUT"
