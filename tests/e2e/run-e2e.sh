#!/usr/bin/env bash
# Runs the end-to-end driver (build/win/vq3k-e2e.exe, GoogleTest tests) against the real
# installer (build/win/vq3k-setup.exe) under Wine, on Xvfb when there is no display, in
# the project's private Wine prefix. Screenshots of the screens are converted to PNG.
#
#   tests/e2e/run-e2e.sh OUTPUT_FOLDER [FILTER]
#
# FILTER is a --gtest_filter (default: every test): a group (Roads.*), a test
# (Roads.HelpPages), several separated by ':', exclusions after '-'. The whole suite N
# times over: tests/e2e/repeat-e2e.sh.
#
# OUTPUT_FOLDER receives work/ (a folder per test: installations, temporary and current
# folders; a passed test's is removed unless VQ3K_E2E_KEEP_WORK=1) and shots/ (the
# screenshots); both are emptied first. The product the driver expects installed is
# what `vq3kpack list` reads from the installer's payload; the originals to compare with
# are in the folders the payload was packed from (the host build's payload/origin.txt).
#
# Wine's ANSI code page follows the locale of the Wine process: the driver runs under
# LANG=C.UTF-8 (code page 1252), and the group Japanese runs in a second driver, started
# under LANG=ja_JP.UTF-8 (code page 932) in the same Wine session. A 48 KB tmpfs is
# mounted on OUTPUT_FOLDER/small-disk, drive S: of the prefix, for Stopped.DiskFull
# (tests run as root) and unmounted at the end, also when the run fails. Exit status: 0
# when every test chosen passed.
set -uo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 OUTPUT_FOLDER [FILTER]" >&2; exit 2; }
OUT="$1"
FILTER="${2:-*}"
WIN="${VQ3K_WIN_BUILD:-$ROOT/build/win}"
HOST="${VQ3K_HOST_BUILD:-$ROOT/build/host}"
for program in "$WIN/vq3k-setup.exe" "$WIN/vq3k-e2e.exe" "$HOST/vq3kpack"; do
  [ -f "$program" ] || { echo "run-e2e: $program is missing (make exe)" >&2; exit 2; }
done
[ -f "$HOST/payload/origin.txt" ] || { echo "run-e2e: $HOST/payload/origin.txt is missing (make exe)" >&2; exit 2; }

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

# The small disk that the full-disk test fills; a mount left by a run that was killed
# is replaced.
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
  echo "run-e2e: cannot mount a 48 KB tmpfs on $SMALL_DISK (root is needed): Stopped.DiskFull will fail" >&2
fi

"$HOST/vq3kpack" list "$WIN/vq3k-setup.exe" >"$OUT/product-listing.txt" || exit 2
sources=()
while IFS=$'\t' read -r kind path; do
  [ "$kind" = from ] && sources+=("$(wine_winpath "$path")")
done <"$HOST/payload/origin.txt"

driver="$WIN/vq3k-e2e.exe"
arguments=("$(wine_winpath "$WIN/vq3k-setup.exe")" "$(wine_winpath "$OUT/work")" "$(wine_winpath "$OUT/shots")"
           "$(wine_winpath "$OUT/product-listing.txt")" "${sources[@]}")
under() { env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES LANG="$1" GTEST_COLOR=no "${@:2}"; }

# The chosen tests (GROUP.TEST a line); those of the group Japanese run in a driver of
# their own under its LANG, the rest in the first. A filter that chooses nothing is a
# mistake, not a pass.
chosen=$(under C.UTF-8 wine "$driver" --gtest_list_tests --gtest_filter="$FILTER" | tr -d '\r' |
         awk '/^[^ ]/ { group = $1 } /^  / { print group $1 }') || exit 2
[ -n "$chosen" ] || { echo "run-e2e: no test matches '$FILTER' (vq3k-e2e.exe --gtest_list_tests lists them)" >&2; exit 2; }
japanese=$(grep '^Japanese\.' <<<"$chosen" | paste -sd:)
status=0
if grep -qv '^Japanese\.' <<<"$chosen"; then
  case "$FILTER" in *-*) rest="$FILTER:Japanese.*" ;; *) rest="$FILTER-Japanese.*" ;; esac
  under C.UTF-8 wine "$driver" --gtest_filter="$rest" "${arguments[@]}" || status=1
fi
if [ -n "$japanese" ]; then
  under ja_JP.UTF-8 wine "$driver" --gtest_filter="$japanese" "${arguments[@]}" || status=1
fi
wine_wait

for bmp in "$OUT"/shots/*.bmp; do
  [ -f "$bmp" ] || continue
  convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done
echo "run-e2e: screenshots in $OUT/shots"
exit $status
