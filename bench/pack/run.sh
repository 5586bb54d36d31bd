#!/usr/bin/env bash
# Compression benchmark of vq3kpack: packs each corpus into three blocks and prints, per
# block and in total, the raw size, the size of our stream and the sizes that gzip -9,
# zopfli, xz -9e, zstd -19 and zstd --ultra -22 reach on the same block contents (the
# decoded BlockArchives); then, per corpus, vq3kpack's CPU time and peak memory beside
# xz -9e's on the same blocks, as ratios. CPU time is user plus system seconds, so
# that other load on the machine does not count; peak memory is the largest resident
# size (/usr/bin/time -f %M) of the vq3kpack run and of the largest of the xz runs. Each
# timed command runs RUNS times and its least CPU time is shown. Last, the CPU time of
# each block from 100,000 bytes up, packed on its own (beside two blocks of a few
# bytes), against xz -9e's on that block.
#
#   bash bench/pack/run.sh [HOST_BUILD_DIR]      (default build/host; make bench)
#
# Environment: VQ3KPACK=path runs another vq3kpack binary; BEFORE=path runs a second
# one beside it, in the same run, each timed command of the two in turn, and shows
# its sizes and times in columns "before" (to compare two builds under the same load);
# CORPORA="default public mixed headers big20" chooses the corpora (these five by
# default);
# RUNS=N times each timed command (3 by default; the least CPU time counts).
#
# Corpora:
#   default  the installer's own payload (product/manifest.txt)
#   public   files of this Debian machine: block 0 Wine's notepad.exe (a Windows
#            executable), block 1 the C runtime headers of mingw-w64, block 2 three
#            Win32 API headers of mingw-w64 (winbase.h, wingdi.h, winuser.h)
#   mixed    blocks of 0.11, 0.24 and 1.43 MB, each a Windows executable of Wine beside
#            texts: licences of /usr/share/common-licenses, Win32 headers of mingw-w64
#            and C++ sources of GoogleTest (/usr/src/googletest)
#   headers  blocks of 110,000, 180,000 and 245,000 bytes of C headers only (the start
#            of mingw-w64's winuser.h followed by winbase.h), the kind of block that
#            xz -9e packs quickest per byte and the smallest that is timed alone
#   big20    one block of 20,000,000 bytes of headers: every regular file under
#            /usr/share/mingw-w64/include, in byte order of the path (LC_ALL=C sort),
#            concatenated, repeated until there are 20,000,000 bytes and cut there,
#            stored as HEADERS.TXT; blocks 1 and 2 hold one short text file each.
#            zopfli and zstd -22 are not run on it (they would take many minutes).
#   big30    the same made to 29,999,000 bytes, a block as full as the format allows
#            (not run unless named in CORPORA: it shows how memory grows).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/host}" && pwd)
PACK=${VQ3KPACK:-$BUILD/vq3kpack}
WORK=$BUILD/bench-pack
BEFORE=${BEFORE:-}
CORPORA=(${CORPORA:-default public mixed headers big20})
RUNS=${RUNS:-3}
BIG_BYTES=20000000
FULL_BYTES=29999000   # with its header entry, as much as one block may hold
BIG_SOURCE=/usr/share/mingw-w64/include

need() { command -v "$1" >/dev/null 2>&1 || { echo "installing $2"; sudo -n apt-get install -y "$2" >/dev/null 2>&1 || apt-get install -y "$2" >/dev/null; }; }
need gzip gzip
need xz xz-utils
need zstd zstd
need zopfli zopfli
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: run scripts/install-deps.sh" >&2; exit 1; }
[ -x "$PACK" ] || { echo "build vq3kpack first (make host)" >&2; exit 1; }
[ -z "$BEFORE" ] || [ -x "$BEFORE" ] || { echo "BEFORE=$BEFORE is no program" >&2; exit 1; }
PACKS=("$PACK")
[ -z "$BEFORE" ] || PACKS+=("$BEFORE")
PER_BLOCK_FROM=100000   # blocks this large get their own time

MINGW_INCLUDE=/usr/x86_64-w64-mingw32/include
WINE_PROGRAMS=$(ls -d /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows 2>/dev/null | head -1 || true)
NOTEPAD=$WINE_PROGRAMS/notepad.exe
LICENSES=/usr/share/common-licenses
GTEST_SOURCES=/usr/src/googletest/googletest/src
[ -d "$MINGW_INCLUDE" ] || need x86_64-w64-mingw32-gcc mingw-w64-x86-64-dev
[ -f "$NOTEPAD" ] || { echo "notepad.exe of Wine not found (install wine64)" >&2; exit 1; }

# Runs a command RUNS times (output discarded) and prints "CPU-seconds peak-kilobytes":
# the least CPU time of the runs, since other work on a shared machine only adds to it,
# and the largest peak.
measure() {
  local log best= peak=0 t m
  log=$(mktemp)
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -o "$log" -f "%U %S %M" "$@" >/dev/null 2>&1 || { rm -f "$log"; echo "failed: $*" >&2; return 1; }
    read -r t m < <(tail -1 "$log" | awk '{ printf "%.2f %d\n", $1 + $2, $3 }')
    best=$(echo "${best:-$t} $t" | awk '{ print ($2 < $1) ? $2 : $1 }')
    [ "$m" -gt "$peak" ] && peak=$m
  done
  rm -f "$log"
  echo "$best $peak"
}

# "vq3kpack pack ARGS" with each program of PACKS, run after run in turn (so that both
# meet the same load), into OUT-0, OUT-1; prints "CPU-seconds peak-kilobytes" of each.
# Usage: measure_packs OUT ARGS...
measure_packs() {
  local out=$1 log j t m
  shift
  log=$(mktemp)
  local -a best=() peak=()
  for _ in $(seq "$RUNS"); do
    for j in "${!PACKS[@]}"; do
      rm -rf "$out-$j"
      /usr/bin/time -o "$log" -f "%U %S %M" "${PACKS[$j]}" pack --quiet --out "$out-$j" "$@" >/dev/null 2>&1 ||
        { rm -f "$log"; echo "failed: ${PACKS[$j]} pack $*" >&2; return 1; }
      read -r t m < <(tail -1 "$log" | awk '{ printf "%.2f %d\n", $1 + $2, $3 }')
      best[$j]=$(echo "${best[$j]:-$t} $t" | awk '{ print ($2 < $1) ? $2 : $1 }')
      [ "$m" -gt "${peak[$j]:-0}" ] && peak[$j]=$m
    done
  done
  rm -f "$log"
  for j in "${!PACKS[@]}"; do printf "%s %s " "${best[$j]}" "${peak[$j]}"; done
  echo
}
size() { stat -c %s "$1"; }

rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"

# A payload needs the compiler executable (vq3kpack refuses one without it): every
# corpus but the default gets the stand-in VQ3K.EXE of the build (40 KB) in its block 2.
STANDIN=$BUILD/product/VQ3K.EXE
add_standin() { cp "$STANDIN" "$1/VQ3K.EXE"; }

# Each corpus: its pack command line, after "vq3kpack pack", as an array.
prepare() {
  mkdir -p "$1/packed" "$1/raw"
  case $1 in
    default)
      args=(--manifest "$ROOT/product/manifest.txt" --from "$BUILD/product" --from "$ROOT/product/files") ;;
    public)
      mkdir -p public/in0 public/in1 public/in2
      cp "$NOTEPAD" public/in0/NOTEPAD.EXE
      for h in assert ctype errno float limits locale math setjmp signal stdarg stddef stdio stdlib \
               string time wchar wctype conio io process malloc fcntl direct dos; do
        cp "$MINGW_INCLUDE/$h.h" public/in1/
      done
      for h in winbase wingdi winuser; do cp "$MINGW_INCLUDE/$h.h" public/in2/; done
      add_standin public/in2
      args=(--date 1996-03-14 public/in0 public/in1 public/in2) ;;
    mixed)
      [ -d "$BIG_SOURCE" ] || need x86_64-w64-mingw32-gcc mingw-w64-common
      [ -d "$GTEST_SOURCES" ] || { echo "the sources of GoogleTest are missing: run scripts/install-deps.sh" >&2; exit 1; }
      mkdir -p mixed/in0 mixed/in1 mixed/in2
      cp "$WINE_PROGRAMS/control.exe" mixed/in0/CONTROL.EXE
      cp "$LICENSES/Apache-2.0" "$LICENSES/GPL-2" mixed/in0/
      cp "$WINE_PROGRAMS/hostname.exe" mixed/in1/HOSTNAME.EXE
      cp "$LICENSES/GPL-3" "$LICENSES/LGPL-2.1" "$LICENSES/MPL-2.0" "$BIG_SOURCE/shellapi.h" \
         "$BIG_SOURCE/winreg.h" mixed/in1/
      cp "$WINE_PROGRAMS/progman.exe" mixed/in2/PROGMAN.EXE
      cp "$BIG_SOURCE/winnt.h" "$BIG_SOURCE/commctrl.h" "$GTEST_SOURCES/gtest.cc" \
         "$GTEST_SOURCES/gtest-death-test.cc" "$GTEST_SOURCES/gtest-internal-inl.h" \
         "$LICENSES/GFDL-1.3" "$LICENSES/LGPL-2" "$LICENSES/MPL-1.1" mixed/in2/
      add_standin mixed/in2
      args=(--date 1996-03-14 mixed/in0 mixed/in1 mixed/in2) ;;
    headers)
      [ -d "$BIG_SOURCE" ] || need x86_64-w64-mingw32-gcc mingw-w64-common
      mkdir -p headers/in0 headers/in1 headers/in2
      local k=0 bytes
      cat "$BIG_SOURCE/winuser.h" "$BIG_SOURCE/winbase.h" > headers/both
      for bytes in 110000 180000 245000; do
        head -c "$bytes" headers/both > "headers/in$k/HEADERS$k.TXT"
        k=$((k + 1))
      done
      rm headers/both
      add_standin headers/in2
      args=(--date 1996-03-14 headers/in0 headers/in1 headers/in2) ;;
    big20|big30)
      local bytes=$([ "$1" = big20 ] && echo "$BIG_BYTES" || echo "$FULL_BYTES")
      [ -d "$BIG_SOURCE" ] || need x86_64-w64-mingw32-gcc mingw-w64-common
      mkdir -p "$1/in0" "$1/in1" "$1/in2"
      (cd "$BIG_SOURCE" && find . -type f | LC_ALL=C sort | xargs cat) > "$1/once"
      while [ "$(size "$1/once")" -lt "$bytes" ]; do cat "$1/once" "$1/once" > "$1/twice"; mv "$1/twice" "$1/once"; done
      head -c "$bytes" "$1/once" > "$1/in0/HEADERS.TXT"
      rm "$1/once"
      echo "the first block holds $([ "$1" = big20 ] && echo 20,000,000 || echo 29,999,000) bytes of headers" > "$1/in1/NOTE1.TXT"
      echo "this block is only here because a payload has three" > "$1/in2/NOTE2.TXT"
      add_standin "$1/in2"
      args=(--date 1996-03-14 "$1/in0" "$1/in1" "$1/in2") ;;
    *) echo "unknown corpus $1" >&2; exit 1 ;;
  esac
}

# Packs block K of a corpus of three folders on its own, beside two blocks of a few
# bytes (block 2 with the stand-in VQ3K.EXE); prints the CPU time of each program of PACKS.
block_alone() {
  local corpus=$1 k=$2 j
  local -a folders=()
  for j in 0 1 2; do
    if [ "$j" = "$k" ]; then folders+=("$corpus/in$k")
    else mkdir -p "$corpus/alone$k/in$j"; echo "block $j" > "$corpus/alone$k/in$j/ALONE$j.TXT"; folders+=("$corpus/alone$k/in$j")
      [ "$j" = 2 ] && add_standin "$corpus/alone$k/in2"
    fi
  done
  measure_packs "$corpus/alone$k/packed" --date 1996-03-14 "${folders[@]}" | awk '{ for (j = 1; j <= NF; j += 2) printf "%s ", $j; print "" }'
}

ratio() { echo "$1 $2" | awk '{ printf "%.1f", ($2 > 0) ? $1 / $2 : 0 }'; }

printf "%-8s %-5s %10s %10s %10s %10s %10s %10s %10s %10s\n" corpus block raw vq3kpack before "gzip -9" zopfli "xz -9e" "zstd -19" "zstd -22"
summaries=()
blockLines=()
for corpus in "${CORPORA[@]}"; do
  prepare "$corpus"
  read -r packTime packMem beforeTime beforeMem < <(measure_packs "$corpus/packed" "${args[@]}")
  [ -f "$corpus/packed-0/block2.bin" ] || { echo "vq3kpack pack failed on $corpus" >&2; exit 1; }
  (cd "$corpus/raw" && "$PACK" unpack --force --out . ../packed-0/block0.bin ../packed-0/block1.bin ../packed-0/block2.bin >/dev/null)
  declare -A total=()
  xzTime=0; xzMem=0
  for k in 0 1 2; do
    raw=$corpus/raw/block$k.raw
    ours=$(( $(size "$corpus/packed-0/block$k.bin") - 5 ))
    before=$([ -z "$BEFORE" ] && echo - || echo $(( $(size "$corpus/packed-1/block$k.bin") - 5 )))
    read -r t m < <(measure sh -c "xz -9e -c '$raw' > '$raw.xz'")
    xzTime=$(echo "$xzTime $t" | awk '{ printf "%.2f", $1 + $2 }'); [ "$m" -gt "$xzMem" ] && xzMem=$m
    xz9=$(size "$raw.xz")
    slow=$(case $corpus in big*) echo - ;; *) echo + ;; esac)
    gz=$(gzip -9 -c "$raw" | wc -c)
    zo=$([ "$slow" = - ] && echo - || zopfli -c "$raw" | wc -c)
    z19=$(zstd -19 -q -c "$raw" | wc -c)
    z22=$([ "$slow" = - ] && echo - || zstd --ultra -22 -q -c "$raw" | wc -c)
    rawSize=$(size "$raw")
    printf "%-8s %-5s %10s %10s %10s %10s %10s %10s %10s %10s\n" "$corpus" "$k" "$rawSize" "$ours" "$before" "$gz" "$zo" "$xz9" "$z19" "$z22"
    for col in rawSize ours before gz zo xz9 z19 z22; do
      [ "${!col}" = - ] && total[$col]=- || total[$col]=$(( ${total[$col]:-0} + ${!col} ))
    done
    # The time of each block in the aimed-at range: a block of big20 or big30 is the
    # whole run (the other two blocks hold a line each); the others are packed alone.
    if [ "$rawSize" -ge "$PER_BLOCK_FROM" ]; then
      case $corpus in
        default) continue ;;
        big*) blockTimes="$packTime $beforeTime" ;;
        *) blockTimes=$(block_alone "$corpus" "$k") ;;
      esac
      read -r bt bbt <<< "$blockTimes"
      blockLines+=("$(printf "%-8s %-5s %10s %10s %10s %10s %8s %8s" "$corpus" "$k" "$rawSize" "${bbt:--}" "$bt" "$t" \
        "$([ -n "${bbt:-}" ] && ratio "$bbt" "$t" || echo -)" "$(ratio "$bt" "$t")")")
    fi
  done
  printf "%-8s %-5s %10s %10s %10s %10s %10s %10s %10s %10s\n" "$corpus" total "${total[rawSize]}" "${total[ours]}" "${total[before]}" \
    "${total[gz]}" "${total[zo]}" "${total[xz9]}" "${total[z19]}" "${total[z22]}"
  summaries+=("$(printf "%-8s %10s %10s %10s %8s %8s %12s %12s %12s %8s %8s" "$corpus" "${beforeTime:--}" "$packTime" "$xzTime" \
    "$([ -n "${beforeTime:-}" ] && ratio "$beforeTime" "$xzTime" || echo -)" "$(ratio "$packTime" "$xzTime")" \
    "${beforeMem:--}" "$packMem" "$xzMem" \
    "$([ -n "${beforeMem:-}" ] && echo "$beforeMem $xzMem" | awk '{ printf "%.2f", $1 / $2 }' || echo -)" \
    "$(echo "$packMem $xzMem" | awk '{ printf "%.2f", $1 / $2 }')")")
  unset total
done
echo
echo "CPU seconds (user + system) and peak resident KB: vq3kpack pack (three blocks, decode check"
echo "included) beside xz -9e on the same three blocks (time summed, memory of the largest run)"
printf "%-8s %10s %10s %10s %8s %8s %12s %12s %12s %8s %8s\n" corpus "before s" "now s" "xz -9e s" "before x" "now x" \
  "before KB" "now KB" "xz -9e KB" "before x" "now x"
for line in "${summaries[@]}"; do echo "$line"; done
echo
echo "CPU seconds per block of $PER_BLOCK_FROM bytes or more: vq3kpack pack of that block alone"
echo "(decode check included) beside xz -9e on it"
printf "%-8s %-5s %10s %10s %10s %10s %8s %8s\n" corpus block raw "before s" "now s" "xz -9e s" "before x" "now x"
for line in "${blockLines[@]}"; do echo "$line"; done
uptime
