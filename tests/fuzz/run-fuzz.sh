#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for the given number of seconds each and
# prints one line per target: executions, executions per second, corpus entries,
# findings. Usage: run-fuzz.sh BUILD_DIR SECONDS [TARGET...]
#
# Each target starts from its committed seeds (tests/fuzz/seeds/<name>) and from the
# seeds made from the default payload (BUILD_DIR/seeds/<name>, when present), and grows
# its working corpus in BUILD_DIR/corpus/<name>, with its dictionary (<name>.dict) and
# its own libFuzzer flags (<name>.options, one flag a line; # starts a comment) when
# there are such files beside this script. A crash, a failed check, a leak of
# time (-timeout, FUZZ_TIMEOUT seconds for one input, 10 unless set: give a run at a low
# priority on a busy machine more, where it can wait that long for a core; an input
# slower than that is also kept, as a slow unit) or memory
# (-rss_limit_mb) is a finding: its input is kept in
# BUILD_DIR/findings/<name>/ and the script exits with status 1. Leak reports are off:
# the installer never frees its arenas by design; growth shows as -rss_limit_mb instead.
set -uo pipefail

build=$(cd "${1:?build folder}" && pwd)   # absolute: the targets change their folder
seconds=${2:?seconds per target}
shift 2
here=$(cd "$(dirname "$0")" && pwd)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/*_fuzz; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" _fuzz)")
  done
fi

status=0
printf '%-14s %8s %12s %10s %8s %9s\n' target seconds executions "exec/s" corpus findings
for name in "${targets[@]}"; do
  exe="$build/${name}_fuzz"
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$corpus" "$findings"
  seeds=()
  seedname=$name
  [ "$name" = decode_paths ] && seedname=decode_block   # both decode the same streams
  [ -d "$here/seeds/$seedname" ] && seeds+=("$here/seeds/$seedname")
  [ -d "$build/seeds/$seedname" ] && seeds+=("$build/seeds/$seedname")
  dict=()
  [ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
  options=()
  [ -f "$here/$name.options" ] && mapfile -t options < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/$name.options")
  log="$build/$name.log"
  before=$(find "$findings" -type f | wc -l)
  "$exe" "$corpus" "${seeds[@]}" "${dict[@]}" "${options[@]}" -max_total_time="$seconds" \
    -timeout="${FUZZ_TIMEOUT:-10}" -report_slow_units="${FUZZ_TIMEOUT:-10}" -detect_leaks=0 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  entries=$(find "$corpus" -type f | wc -l)
  found=$(( $(find "$findings" -type f | wc -l) - before ))
  if [ "$rc" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
  printf '%-14s %8s %12s %10s %8s %9s\n' "$name" "$seconds" "${runs:-?}" "${speed:-?}" \
    "$entries" "$found"
  if [ "$found" -ne 0 ]; then
    status=1
    echo "  $name: finding, see $log and $findings/" >&2
    grep -m3 -E 'ERROR|fuzz check failed|runtime error' "$log" | sed 's/^/  /' >&2
  fi
done
exit $status
