#!/usr/bin/env bash
# Prints where the bytes of vq3k-setup.exe are: the size of the exe and of its stub (the
# exe without the three payload blocks and the banner picture, that is the installer's
# own code, the libraries linked into it and its resources), the exe's sections (the
# unwind tables .pdata and .xdata among them), the DLLs it imports (each must be one of
# Windows' own), the largest parts per library or object (from the linker's map
# vq3k-setup.map) and the largest functions. With BASE=COMMIT, the same figures of the
# exe built from that commit, side by side, and the functions that changed most, so that
# a growth shows with its cause. Fails when the unwind tables are missing or a DLL is not
# one of Windows' own; the stub's goal is only reported.
#
#   scripts/stub-size.sh [SETUP_EXE [PAYLOAD_FOLDER]]    (make stub-size [BASE=COMMIT])
#
# The function sizes come from the symbols of a second link of the same objects without
# -s (vq3k-setup.symbols.exe beside the exe; a few seconds): each function's size is the
# distance to the next symbol, its alignment padding included. The shipped exe keeps no
# symbols. A base commit is built once, from `git archive` of it, with its own packer and
# payload, in build/stub-size/COMMIT (JOBS parallel jobs, default 2), and kept there.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
EXE="${1:-$ROOT/build/win/vq3k-setup.exe}"
PAYLOAD="${2:-$ROOT/build/host/payload}"
BASE="${BASE:-}"
JOBS="${JOBS:-2}"
GOAL_BYTES=65536
PARTS=12
FUNCTIONS=20
CHANGES=20
OBJDUMP=x86_64-w64-mingw32-objdump
NM=x86_64-w64-mingw32-nm
OBJCOPY=x86_64-w64-mingw32-objcopy
# The DLLs that every Windows has in its system folder; an import of any other fails.
SYSTEM_DLLS=" kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll msvcrt.dll ole32.dll "
SYSTEM_DLLS+=" oleaut32.dll advapi32.dll shell32.dll shlwapi.dll uxtheme.dll version.dll ntdll.dll "

size() { stat -c %s "$1"; }

# The same objects linked again without -s, into vq3k-setup.symbols.exe beside the exe,
# from the link command CMake wrote (no map, no import library, so nothing of the build
# is overwritten). Skipped while that image is newer than the exe.
symbols_image() {   # WIN_BUILD_FOLDER EXE -> prints the image's path
  local win="$1" exe="$2" out="${2%.exe}.symbols.exe" link
  if [ ! -f "$out" ] || [ "$exe" -nt "$out" ]; then
    link=$(grep -- '-o vq3k-setup.exe' "$win/CMakeFiles/vq3k-setup.dir/link.txt") || {
      echo "stub-size: no link command in $win/CMakeFiles/vq3k-setup.dir/link.txt" >&2; return 1; }
    link=$(sed -e 's/ -s / /' -e 's/ -Wl,-Map=[^ ]*//' -e 's/ -Wl,--out-implib,[^ ]*//' \
               -e 's/ -o vq3k-setup\.exe / -o vq3k-setup.symbols.exe /' <<<"$link")
    (cd "$win" && eval "$link") >&2
  fi
  # The same code as the shipped exe, or the figures would mislead.
  if ! cmp -s <($OBJCOPY -O binary -j .text "$exe" /dev/stdout) \
              <($OBJCOPY -O binary -j .text "$out" /dev/stdout); then
    echo "stub-size: $out has other code than $exe; its function sizes are not the exe's" >&2
  fi
  echo "$out"
}

# All figures of one exe, one per line, TAB separated: "total NAME BYTES",
# "section NAME SIZE FILE_BYTES", "dll NAME", "part GROUP BYTES", "function NAME BYTES".
measure() {   # EXE PAYLOAD_FOLDER BANNER MAP WIN_BUILD_FOLDER
  local exe="$1" payload="$2" banner="$3" map="$4" win="$5" blocks=0 block symbols
  for block in "$payload"/block0.bin "$payload"/block1.bin "$payload"/block2.bin; do
    [ -f "$block" ] || { echo "stub-size: $block is missing" >&2; return 1; }
    blocks=$((blocks + $(size "$block")))
  done
  [ -f "$map" ] || { echo "stub-size: no linker map $map" >&2; return 1; }
  local exeBytes bannerBytes
  exeBytes=$(size "$exe")
  bannerBytes=$(size "$banner")
  printf 'total\texe\t%d\ntotal\tblocks\t%d\ntotal\tbanner\t%d\ntotal\tstub\t%d\n' \
    "$exeBytes" "$blocks" "$bannerBytes" $((exeBytes - blocks - bannerBytes))

  # Sections: objdump's size is the size in memory; the bytes in the file run from the
  # section's file offset to the next section's (the last one's to the end of the file).
  $OBJDUMP -h "$exe" | awk -v end="$exeBytes" '
    function hex(text,   value, i) {   # mawk has no strtonum
      value = 0
      for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
      return value
    }
    BEGIN { n = 0 }
    $1 ~ /^[0-9]+$/ && NF >= 7 { name[n] = $2; bytes[n] = hex($3); offset[n] = hex($6); n++ }
    END {
      for (i = 0; i < n; i++) {
        file = 0
        if (offset[i] > 0) {
          next_offset = end
          for (j = 0; j < n; j++) if (offset[j] > offset[i] && offset[j] < next_offset) next_offset = offset[j]
          file = next_offset - offset[i]
        }
        printf "section\t%s\t%d\t%d\n", name[i], bytes[i], file
      }
    }'
  $OBJDUMP -p "$exe" | awk '/DLL Name:/ { printf "dll\t%s\n", $3 }'

  # The map's input sections: " NAME ADDRESS SIZE FILE", the name alone on its line when
  # it is long. Sections of .bss take no bytes in the file. The payload blocks have a
  # section of their own (.vq3kpay); the banner's bytes are among the constant data of
  # our code.
  awk '
    /^Linker script and memory map/ { inMap = 1; next }
    !inMap { next }
    /^\.[^ ]*/ { output = $1 }
    function hex(text,   value, i) {
      value = 0
      for (i = 3; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
      return value
    }
    function record(name, size, file,   group) {
      size = hex(size)
      if (size == 0 || output == ".bss") return
      if (match(file, /[^\/]*\.a\(/)) group = substr(file, RSTART, RLENGTH - 1)
      else if (output == ".vq3kpay") group = "payload blocks (section .vq3kpay)"
      else if (file ~ /ltrans/) group = "our code and data (link-time optimised; the banner among the .rdata)"
      else { group = file; sub(/.*\//, "", group) }
      bytes[group] += size
    }
    /^ [^ *]/ {
      if (NF >= 4 && $2 ~ /^0x/ && $3 ~ /^0x/) { record($1, $3, $4); pending = "" }
      else if (NF == 1) pending = $1
      next
    }
    pending != "" && NF >= 3 && $1 ~ /^0x/ && $2 ~ /^0x/ { record(pending, $2, $3); pending = ""; next }
    { pending = "" }
    END { for (g in bytes) printf "part\t%s\t%d\n", g, bytes[g] }
  ' "$map"

  # Functions: the code symbols of the unstripped image in address order; a name that
  # starts with a dot (a section or a local label) marks no function, and of several
  # names at one address the first is kept.
  symbols=$(symbols_image "$win" "$exe")
  local textEnd
  textEnd=$($OBJDUMP -h "$symbols" | awk '$2 == ".text" { print $4 " " $3 }')
  $NM -n --defined-only "$symbols" | awk -v textEnd="$textEnd" '
    function hex(text,   value, i) {
      value = 0
      for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
      return value
    }
    BEGIN { split(textEnd, t, " "); last = hex(t[1]) + hex(t[2]) }
    $2 !~ /^[tT]$/ || $3 ~ /^\./ { next }
    { address = hex($1) }
    address == previous { next }
    { if (name != "") printf "function\t%s\t%d\n", name, address - previous
      name = $3; previous = address }
    END { if (name != "") printf "function\t%s\t%d\n", name, last - previous }
  ' | c++filt
}

# One kind of figure of a measure: "NAME<TAB>BYTES" lines.
pick() { awk -F'\t' -v kind="$1" '$1 == kind { print $2 "\t" $3 }' <<<"$2"; }
value() { awk -F'\t' -v kind="$1" -v name="$2" '$1 == kind && $2 == name { print $3; exit }' <<<"$3"; }

report() {   # FIGURES
  local figures="$1" exe stub
  exe=$(value total exe "$figures")
  stub=$(value total stub "$figures")
  printf 'vq3k-setup.exe  %8d bytes (%d KB)\n' "$exe" $(((exe + 1023) / 1024))
  printf 'payload blocks  %8d bytes\n' "$(value total blocks "$figures")"
  printf 'banner picture  %8d bytes\n' "$(value total banner "$figures")"
  printf 'stub            %8d bytes (%d KB; goal: at most %d bytes, %s)\n' "$stub" \
    $(((stub + 1023) / 1024)) "$GOAL_BYTES" "$([ "$stub" -le "$GOAL_BYTES" ] && echo met || echo NOT met)"

  echo
  echo "sections (bytes in memory, bytes in the file; .bss takes none in the file):"
  awk -F'\t' '$1 == "section" { printf "  %-10s %8d %8d\n", $2, $3, $4 }' <<<"$figures"
  local unwind
  unwind=$(awk -F'\t' '$1 == "section" && ($2 == ".pdata" || $2 == ".xdata") { n++; b += $4 }
                       END { print n + 0, b + 0 }' <<<"$figures")
  local broken=0
  if [ "${unwind% *}" -eq 2 ]; then
    echo "  unwind tables .pdata and .xdata present: ${unwind#* } bytes in the file"
  else
    echo "  unwind tables MISSING (.pdata and .xdata are kept so that a crash shows its stack)"
    broken=1
  fi

  echo
  echo "DLLs imported (Windows' own only):"
  local dll
  while IFS=$'\t' read -r _ dll; do
    if [[ "$SYSTEM_DLLS" == *" ${dll,,} "* ]]; then echo "  $dll"
    else echo "  $dll   NOT a system DLL"; broken=1; fi
  done < <(awk -F'\t' '$1 == "dll"' <<<"$figures")

  echo
  echo "largest parts of the exe (linker map: code and data per library or object):"
  pick part "$figures" | sort -t$'\t' -k2,2nr | head -n "$PARTS" | awk -F'\t' '{ printf "%8d  %s\n", $2, $1 }'
  printf '%8d  headers, import tables, relocations, alignment (the rest of the exe)\n' \
    $((exe - $(pick part "$figures" | awk -F'\t' '{ s += $2 } END { print s + 0 }')))

  echo
  echo "the $FUNCTIONS largest functions (bytes, alignment included):"
  pick function "$figures" | sort -t$'\t' -k2,2nr | head -n "$FUNCTIONS" | awk -F'\t' '{ printf "%8d  %s\n", $2, $1 }'
  return $broken
}

# BASE: the exe of another commit, built once in build/stub-size/COMMIT.
base_figures() {
  local commit dir
  commit=$(git -C "$ROOT" rev-parse --verify "$BASE^{commit}") || {
    echo "stub-size: BASE=$BASE names no commit" >&2; return 1; }
  dir="$ROOT/build/stub-size/$commit"
  if [ ! -f "$dir/build/win/vq3k-setup.exe" ]; then
    echo "stub-size: building $BASE (${commit:0:12}) in $dir (once; log in $dir/build.log)" >&2
    rm -rf "$dir/src"
    mkdir -p "$dir/src"
    git -C "$ROOT" archive "$commit" | tar -x -C "$dir/src"
    make -C "$dir/src" exe BUILD="$dir/build" JOBS="$JOBS" >"$dir/build.log" 2>&1 || {
      echo "stub-size: the build of $BASE failed; see $dir/build.log" >&2; return 1; }
  fi
  measure "$dir/build/win/vq3k-setup.exe" "$dir/build/host/payload" "$dir/src/src/ui/banner.jpg" \
    "$dir/build/win/vq3k-setup.map" "$dir/build/win"
}

# Side by side: each name of a kind in either, with both figures and the change.
compare() {   # KIND BASE_FIGURES FIGURES
  LC_ALL=C join -t$'\t' -a1 -a2 -e 0 -o 0,1.2,2.2 \
    <(pick "$1" "$2" | awk -F'\t' '{ b[$1] += $2 } END { for (n in b) print n "\t" b[n] }' | LC_ALL=C sort -t$'\t' -k1,1) \
    <(pick "$1" "$3" | awk -F'\t' '{ b[$1] += $2 } END { for (n in b) print n "\t" b[n] }' | LC_ALL=C sort -t$'\t' -k1,1)
}

figures=$(measure "$EXE" "$PAYLOAD" "$ROOT/src/ui/banner.jpg" "${EXE%.exe}.map" "$(dirname "$EXE")")
status=0
report "$figures" || status=1

if [ -n "$BASE" ]; then
  base=$(base_figures)
  echo
  echo "difference to $BASE ($(git -C "$ROOT" log -1 --format='%h %s' "$BASE" | cut -c1-60)):"
  printf '  %-58s %8s %8s %8s\n' "" base now change
  for name in exe stub; do
    b=$(value total "$name" "$base"); n=$(value total "$name" "$figures")
    printf '  %-58s %8d %8d %+8d\n' "$([ "$name" = exe ] && echo vq3k-setup.exe || echo stub)" "$b" "$n" $((n - b))
  done
  echo "  sections (bytes in the file):"
  inFile() { awk -F'\t' '$1 == "section" { print "file\t" $2 "\t" $4 }' <<<"$1"; }
  compare file "$(inFile "$base")" "$(inFile "$figures")" |
    awk -F'\t' '{ printf "    %-56s %8d %8d %+8d\n", $1, $2, $3, $3 - $2 }'
  echo "  parts of the exe:"
  compare part "$base" "$figures" | awk -F'\t' '$2 != $3 { printf "    %-56.56s %8d %8d %+8d\n", $1, $2, $3, $3 - $2 }'
  dlls() { awk -F'\t' '$1 == "dll" { printf "%s ", $2 }' <<<"$1"; }
  echo "  DLLs: $(dlls "$base")-> $(dlls "$figures")"
  echo "  the $CHANGES functions that changed most (0: not in that exe):"
  compare function "$base" "$figures" |
    awk -F'\t' '$2 != $3 { d = $3 - $2; printf "%d\t    %-56.56s %8d %8d %+8d\n", d < 0 ? -d : d, $1, $2, $3, d }' |
    sort -t$'\t' -k1,1nr | head -n "$CHANGES" | cut -f2-
  fn() { pick function "$1" | awk -F'\t' '{ n++; s += $2 } END { printf "%d functions, %d bytes", n, s }'; }
  echo "  all functions: $(fn "$base") -> $(fn "$figures")"
fi
exit $status
