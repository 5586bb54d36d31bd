#!/usr/bin/env bash
# Makes the 20 MB corpus of the decode benchmark and packs it: the header files of this
# Debian machine's /usr/include larger than 40 kB, in path order, until 20 MB are
# reached, as block 0; block 1 stays empty and block 2 holds the host build's stand-in
# VQ3K.EXE, which the packer wants in every payload. gzip -9 of the same decoded block is
# written beside it, so that bench_decode can time gzip -d on the very same bytes.
#
#   bash bench/decode/make-corpus.sh [HOST_BUILD_DIR]   (default build/host)
#
# Leaves HOST_BUILD_DIR/bench-decode/packed/block0.bin (our stream) and
# HOST_BUILD_DIR/bench-decode/block0.raw.gz (gzip -9 of its decoded bytes). Packing 20 MB
# takes about a quarter of a minute; an existing corpus is kept.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/host}" && pwd)
PACK=${VQ3KPACK:-$BUILD/vq3kpack}
WORK=$BUILD/bench-decode
TARGET_BYTES=20000000

[ -x "$PACK" ] || { echo "build vq3kpack first (make host)" >&2; exit 1; }
STANDIN=$BUILD/product/VQ3K.EXE
[ -f "$STANDIN" ] || { echo "build the payload first (make payload): no $STANDIN" >&2; exit 1; }
if [ -f "$WORK/packed/block0.bin" ] && [ -f "$WORK/block0.raw.gz" ]; then
  echo "corpus kept: $WORK"
  exit 0
fi
rm -rf "$WORK"
mkdir -p "$WORK/in0" "$WORK/in1" "$WORK/in2" "$WORK/packed" "$WORK/raw"

total=0
while read -r size path; do
  name=${path#/usr/include/}
  name=${name//\//_}
  cp "$path" "$WORK/in0/$name"
  total=$((total + size))
  [ "$total" -ge "$TARGET_BYTES" ] && break
done < <(find /usr/include -type f -size +40k -printf '%s %p\n' | sort -k2)
echo "corpus: $(ls "$WORK/in0" | wc -l) files, $total bytes"
cp "$STANDIN" "$WORK/in2/VQ3K.EXE"

"$PACK" pack --date 1996-03-14 --out "$WORK/packed" "$WORK/in0" "$WORK/in1" "$WORK/in2"
(cd "$WORK/raw" && "$PACK" unpack --force --out . ../packed/block0.bin >/dev/null)
gzip -9 -c "$WORK/raw/block0.raw" > "$WORK/block0.raw.gz"
ls -l "$WORK/packed/block0.bin" "$WORK/raw/block0.raw" "$WORK/block0.raw.gz"
