#!/usr/bin/env bash
# Prints the size of vq3k-setup.exe and of its stub: the exe without the three payload
# blocks and the banner picture, that is the installer's own code, the libraries linked
# into it and its resources. Then the largest parts of the exe, from the linker's map
# (vq3k-setup.map beside it): bytes of code and data per library or per object, and the
# largest single items (functions, one section each), so that whatever grows the stub
# shows at once. What the parts leave of the exe is the PE headers, the import tables,
# the relocations and the alignment of the sections in the file.
#
#   scripts/stub-size.sh [SETUP_EXE [PAYLOAD_FOLDER]]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
EXE="${1:-$ROOT/build/win/vq3k-setup.exe}"
PAYLOAD="${2:-$ROOT/build/host/payload}"
MAP="${EXE%.exe}.map"
BANNER="$ROOT/src/ui/banner.jpg"
GOAL_KB=64
PARTS=12
ITEMS=15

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
printf 'stub            %8d bytes (%d KB; goal: at most %d KB, %s)\n' "$stub" \
  $(((stub + 1023) / 1024)) "$GOAL_KB" "$([ "$stub" -le $((GOAL_KB * 1024)) ] && echo met || echo NOT met)"

[ -f "$MAP" ] || { echo "stub-size: no linker map $MAP" >&2; exit 1; }

# The map's input sections: " NAME ADDRESS SIZE FILE", the name alone on its line when it
# is long. Sections of .bss take no bytes in the file. The payload blocks have a section
# of their own (.vq3kpay); the banner's bytes are among the constant data of our code.
# Output: GROUP<TAB>ITEM<TAB>BYTES per input section.
sections() {
  awk '
    /^Linker script and memory map/ { inMap = 1; next }
    !inMap { next }
    /^\.[^ ]*/ { output = $1 }
    function hex(text,   value, i) {   # "0x..." to a number (mawk has no strtonum)
      value = 0
      for (i = 3; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
      return value
    }
    function record(name, size, file,   group, item) {
      size = hex(size)
      if (size == 0 || output == ".bss") return
      if (match(file, /[^\/]*\.a\(/)) {
        group = substr(file, RSTART, RLENGTH - 1)
        item = group ":" substr(file, RSTART + RLENGTH, length(file) - RSTART - RLENGTH)
      } else if (output == ".vq3kpay") {
        group = "payload blocks (section .vq3kpay)"; item = group
      } else if (file ~ /ltrans/) {
        group = "our code and data (link-time optimised; the banner among the .rdata)"
        item = name; sub(/^\.[a-z]+\$/, "", item)
      } else {
        group = file; sub(/.*\//, "", group); item = group
      }
      if (group ~ /ltrans/ || item ~ /^\./) item = item " " name
      printf "%s\t%s\t%d\n", group, item, size
    }
    /^ [^ *]/ {
      if (NF >= 4 && $2 ~ /^0x/ && $3 ~ /^0x/) { record($1, $3, $4); pending = "" }
      else if (NF == 1) pending = $1
      next
    }
    pending != "" && NF >= 3 && $1 ~ /^0x/ && $2 ~ /^0x/ { record(pending, $2, $3); pending = "" ; next }
    { pending = "" }
  ' "$MAP"
}

parts=$(sections)
counted=$(awk -F'\t' '{ sum += $3 } END { print sum + 0 }' <<<"$parts")
echo
echo "largest parts of the exe (linker map: code and data per library or object):"
awk -F'\t' '{ bytes[$1] += $3 } END { for (g in bytes) printf "%8d  %s\n", bytes[g], g }' \
  <<<"$parts" | sort -rn | head -n "$PARTS"
printf '%8d  headers, import tables, relocations, alignment (the rest of the exe)\n' \
  $((exe - counted))
echo
echo "largest single items (one section each; our names demangled):"
awk -F'\t' '{ bytes[$2] += $3 } END { for (i in bytes) printf "%8d  %s\n", bytes[i], i }' \
  <<<"$parts" | sort -rn | head -n "$ITEMS" | c++filt
