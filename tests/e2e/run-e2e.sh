#!/usr/bin/env bash
# Runs the end-to-end driver (build/win/vq3k-e2e.exe) against the real installer
# (build/win/vq3k-setup.exe) under Wine, on Xvfb when there is no display, in the
# project's private Wine prefix. Screenshots of the screens are converted to PNG.
#
#   tests/e2e/run-e2e.sh OUTPUT_FOLDER [SCENARIO...]
#   tests/e2e/run-e2e.sh --repeat N OUTPUT_FOLDER [SCENARIO...]
#
# --repeat runs the suite N times, one after the other, each run in OUTPUT_FOLDER/run-K
# with its output in OUTPUT_FOLDER/run-K.log; the folder of a run that passed is removed
# (its log stays). It prints a line per run (outcome, seconds, load; the failures of a
# failed run and the notes of any run under it) and then how many runs passed; the exit
# status is 0 when every run passed.
#
# OUTPUT_FOLDER receives work/ (the scenarios' folders: installations, temporary and
# current folders) and shots/ (the screenshots); both are emptied first. The product
# listing the driver checks against is made here from the manifest the payload was
# packed from (product/manifest.txt: the files from product/files/, VQ3K.EXE from the
# host build; or a maker's, as the host build's payload/origin.txt names it).
#
# Scenarios that need Wine in a locale of their own (its ANSI code page follows the
# locale of the Wine process) are run by the driver started again under that LANG
# (`vq3k-e2e --languages` says which), in the same Wine session. A 48 KB tmpfs is
# mounted on OUTPUT_FOLDER/small-disk, drive S: of the prefix, for the full-disk
# scenario (tests run as root) and unmounted at the end, also when the run fails. Exit status: the number of
# scenarios that failed (0 when every scenario passed).
set -uo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"

if [ "${1:-}" = --repeat ]; then
  runs="${2:?usage: $0 --repeat N OUTPUT_FOLDER [SCENARIO...]}"
  out="${3:?usage: $0 --repeat N OUTPUT_FOLDER [SCENARIO...]}"
  shift 3
  rm -rf "$out"
  mkdir -p "$out"
  passed=0
  for ((run = 1; run <= runs; run++)); do
    start=$(date +%s)
    if bash "$0" "$out/run-$run" "$@" >"$out/run-$run.log" 2>&1; then
      result=passed
      passed=$((passed + 1))
      rm -rf "$out/run-$run"
    else
      result=FAILED
    fi
    echo "e2e-repeat: run $run of $runs $result in $(($(date +%s) - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg)"
    # A failed run's failures; any run's notes (a start that Wine's start-up failed and
    # that was tried again).
    if [ $result = passed ]; then pattern='^  note:'; else pattern='^  FAILED|^\[FAILED\]|^run-e2e|^  note:'; fi
    grep -E "$pattern" "$out/run-$run.log" | sed 's/^/    /'
  done
  echo "e2e-repeat: $passed of $runs runs passed"
  [ "$passed" -eq "$runs" ]
  exit
fi

OUT="${1:?usage: $0 OUTPUT_FOLDER [SCENARIO...]}"
shift
WIN="${VQ3K_WIN_BUILD:-$ROOT/build/win}"
HOST="${VQ3K_HOST_BUILD:-$ROOT/build/host}"
for program in "$WIN/vq3k-setup.exe" "$WIN/vq3k-e2e.exe"; do
  [ -f "$program" ] || { echo "run-e2e: $program is missing (make cross)" >&2; exit 2; }
done

. "$ROOT/scripts/wine-env.sh"
SMALL_DISK=""
cleanup() {
  [ -n "$SMALL_DISK" ] && mountpoint -q "$SMALL_DISK" && umount "$SMALL_DISK"
  rm -f "$WINEPREFIX/dosdevices/s:"
  wine_display_stop
}
wine_env_init || exit 1
wine_display_start || exit 1
trap cleanup EXIT

# There is no window manager under Xvfb: Wine then draws the window frames itself, so
# that the screenshots show the caption bar and the frame.
if [ ! -f "$WINEPREFIX/.vq3k-decorated" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1 &&
    touch "$WINEPREFIX/.vq3k-decorated"
fi

mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
rm -rf "$OUT/work" "$OUT/shots"
mkdir -p "$OUT/work" "$OUT/shots"

# The small disk that the full-disk scenario fills; a mount left by a run that was
# killed is replaced.
SMALL_DISK="$OUT/small-disk"
mountpoint -q "$SMALL_DISK" && umount "$SMALL_DISK"
mkdir -p "$SMALL_DISK"
if mount -t tmpfs -o size=48k vq3k-small-disk "$SMALL_DISK"; then
  # Windows programs reach it as a drive of its own, S:. A folder where another file
  # system is mounted is a mount point, a reparse point that the installer refuses as a
  # level of an installation folder, as Windows shows a volume mounted in a folder.
  ln -sfn "$SMALL_DISK" "$WINEPREFIX/dosdevices/s:"
  export VQ3K_E2E_SMALL_DISK="S:"
else
  echo "run-e2e: cannot mount a 48 KB tmpfs on $SMALL_DISK (root is needed): disk-full will fail" >&2
fi

# The listing: name, DOS date, Windows path of the original, tab-separated, made from
# the manifest and folders the installer's payload was packed from (the host build's
# payload/origin.txt: the default product, or a maker's MANIFEST= and FILES=). Without
# a product there is nothing to install: only the scenarios of the window alone run.
listing="$OUT/product-listing.txt"
: >"$listing"
scenarios=("$@")
manifest="$ROOT/product/manifest.txt"
folders=("$HOST/product" "$ROOT/product/files")
if [ -f "$HOST/payload/origin.txt" ]; then
  folders=()
  while IFS=$'\t' read -r kind path; do
    case "$kind" in manifest) manifest="$path" ;; from) folders+=("$path") ;; esac
  done <"$HOST/payload/origin.txt"
fi
if [ ! -f "$manifest" ]; then
  echo "run-e2e: no $manifest yet: running the window scenarios only" >&2
  listing=-
  scenarios=(help folder-text)
fi
[ "$listing" = - ] || while read -r block name date _; do
  case "$block" in ''|\#*) continue ;; esac
  source=""
  for folder in "${folders[@]}"; do
    [ -f "$folder/$name" ] && { source="$folder/$name"; break; }
  done
  [ -n "$source" ] || { echo "run-e2e: $name of $manifest is in none of ${folders[*]}" >&2; exit 2; }
  if [[ "$date" == *-*-* ]]; then
    IFS=- read -r year month day <<<"$date"
    dos=$(( ((10#$year - 1980) << 9) | (10#$month << 5) | 10#$day ))
  else
    dos=$((10#$date))
  fi
  printf '%s\t%d\t%s\n' "$name" "$dos" "$(wine_winpath "$source")" >>"$listing"
done < <(tr -d '\r' <"$manifest")

[ "$listing" = - ] || listing="$(wine_winpath "$listing")"
driver="$WIN/vq3k-e2e.exe"
arguments=("$(wine_winpath "$WIN/vq3k-setup.exe")" "$(wine_winpath "$OUT/work")" "$(wine_winpath "$OUT/shots")"
           "$listing" "${scenarios[@]}")
langs=$(wine "$driver" --languages "${scenarios[@]}" | tr -d '\r') || exit 2
status=0
for lang in $langs; do
  if [ "$lang" = - ]; then
    wine "$driver" "${arguments[@]}"
  else
    env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES LANG="$lang" wine "$driver" --lang "$lang" "${arguments[@]}"
  fi
  status=$((status + $?))
done
wine_wait

for bmp in "$OUT"/shots/*.bmp; do
  [ -f "$bmp" ] || continue
  convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done
echo "run-e2e: screenshots in $OUT/shots"
exit $((status > 125 ? 125 : status))
