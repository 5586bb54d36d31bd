#!/usr/bin/env bash
# Compression benchmark of vq3kpack: packs two corpora into three blocks each and
# prints, per block and in total, the raw size, the size of our stream and the sizes
# that gzip -9, zopfli, xz -9e, zstd -19 and zstd --ultra -22 reach on the same block
# contents (the decoded BlockArchives), and the packing time beside xz -9e's (CPU
# seconds, user plus system, so that other load on the machine does not count).
#
#   bash bench/pack/run.sh [HOST_BUILD_DIR]      (default build/host; make bench)
#
# Corpora:
#   default  the installer's own payload (product/manifest.txt)
#   public   files of this Debian machine: block 0 Wine's notepad.exe (a Windows
#            executable), block 1 the C runtime headers of mingw-w64, block 2 three
#            Win32 API headers of mingw-w64 (winbase.h, wingdi.h, winuser.h)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/host}" && pwd)
PACK=$BUILD/vq3kpack
WORK=$BUILD/bench-pack

need() { command -v "$1" >/dev/null 2>&1 || { echo "installing $2"; sudo -n apt-get install -y "$2" >/dev/null 2>&1 || apt-get install -y "$2" >/dev/null; }; }
need gzip gzip
need xz xz-utils
need zstd zstd
need zopfli zopfli
[ -x "$PACK" ] || { echo "build vq3kpack first (make host)" >&2; exit 1; }

MINGW_INCLUDE=/usr/x86_64-w64-mingw32/include
NOTEPAD=$(ls /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/notepad.exe /usr/lib/wine/x86_64-windows/notepad.exe 2>/dev/null | head -1 || true)
[ -d "$MINGW_INCLUDE" ] || need x86_64-w64-mingw32-gcc mingw-w64-x86-64-dev
[ -n "$NOTEPAD" ] || { echo "notepad.exe of Wine not found (install wine64)" >&2; exit 1; }

# CPU seconds (user + system, children included) of a command: fair on a shared machine.
cputime() { local TIMEFORMAT='%3U + %3S' t; t=$( { time "$@" >/dev/null 2>&1; } 2>&1 ); echo "$t" | bc; }
size() { stat -c %s "$1"; }

rm -rf "$WORK"
mkdir -p "$WORK/default/packed" "$WORK/default/raw" "$WORK/public/packed" "$WORK/public/raw" \
         "$WORK/public/in0" "$WORK/public/in1" "$WORK/public/in2"

# The public corpus, as three folders.
cp "$NOTEPAD" "$WORK/public/in0/NOTEPAD.EXE"
for h in assert ctype errno float limits locale math setjmp signal stdarg stddef stdio stdlib \
         string time wchar wctype conio io process malloc fcntl direct dos; do
  cp "$MINGW_INCLUDE/$h.h" "$WORK/public/in1/"
done
for h in winbase wingdi winuser; do cp "$MINGW_INCLUDE/$h.h" "$WORK/public/in2/"; done

cd "$WORK"
packTime[0]=$(cputime "$PACK" pack --manifest "$ROOT/product/manifest.txt" --from "$BUILD/product" \
  --from "$ROOT/product/files" --out default/packed)
packTime[1]=$(cputime "$PACK" pack --date 1996-03-14 --out public/packed public/in0 public/in1 public/in2)
[ -f default/packed/block2.bin ] && [ -f public/packed/block2.bin ] || { echo "vq3kpack pack failed" >&2; exit 1; }

corpora=(default public)
printf "%-8s %-5s %10s %10s %10s %10s %10s %10s %10s\n" corpus block raw vq3kpack "gzip -9" zopfli "xz -9e" "zstd -19" "zstd -22"
for c in 0 1; do
  corpus=${corpora[$c]}
  (cd "$corpus/raw" && "$PACK" unpack --out . ../packed/block0.bin ../packed/block1.bin ../packed/block2.bin >/dev/null)
  declare -A total=()
  xzTime=0
  for k in 0 1 2; do
    raw=$corpus/raw/block$k.bin
    ours=$(( $(size "$corpus/packed/block$k.bin") - 5 ))
    gz=$(gzip -9 -c "$raw" | wc -c)
    zo=$(zopfli -c "$raw" | wc -c)
    xzTime=$(echo "$xzTime + $(cputime sh -c "xz -9e -c '$raw' > '$raw.xz'")" | bc)
    xz9=$(size "$raw.xz")
    z19=$(zstd -19 -q -c "$raw" | wc -c)
    z22=$(zstd --ultra -22 -q -c "$raw" | wc -c)
    rawSize=$(size "$raw")
    printf "%-8s %-5s %10d %10d %10d %10d %10d %10d %10d\n" "$corpus" "$k" "$rawSize" "$ours" "$gz" "$zo" "$xz9" "$z19" "$z22"
    for col in rawSize ours gz zo xz9 z19 z22; do total[$col]=$(( ${total[$col]:-0} + ${!col} )); done
  done
  printf "%-8s %-5s %10d %10d %10d %10d %10d %10d %10d\n" "$corpus" total "${total[rawSize]}" "${total[ours]}" \
    "${total[gz]}" "${total[zo]}" "${total[xz9]}" "${total[z19]}" "${total[z22]}"
  printf "%-8s CPU time: vq3kpack pack %.2f s (three blocks, decode check included), xz -9e %.2f s: %.1f times\n" \
    "$corpus" "${packTime[$c]}" "$xzTime" "$(echo "${packTime[$c]} / $xzTime" | bc -l)"
  unset total
done
