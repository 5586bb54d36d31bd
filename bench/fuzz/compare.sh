#!/usr/bin/env bash
# Fuzzing speed of two fuzz builds side by side: each named target of both builds runs
# at the same time, for the same number of seconds, from its seeds and an empty corpus,
# through each build's own tests/fuzz/run-fuzz.sh (so each side uses its own flags and
# dictionaries). Prints, per side and target: executions, executions per second of the
# clock (libFuzzer's figure), executions per CPU second (user + system time of the run,
# seed loading included), coverage (libFuzzer's cov and ft at the end), and the load
# before and after.
#
# Usage: compare.sh SECONDS OLD_FUZZ_SOURCE OLD_BUILD NEW_FUZZ_SOURCE NEW_BUILD TARGET...
#   *_FUZZ_SOURCE: a tests/fuzz folder (run-fuzz.sh, seeds, .dict, .options)
#   *_BUILD: a fuzz build folder (the <target>_fuzz programs and the made seeds)
set -uo pipefail
seconds=${1:?seconds}; shift
declare -A source build
source[old]=$(cd "${1:?old tests/fuzz}" && pwd); build[old]=$(cd "${2:?old build}" && pwd)
source[new]=$(cd "${3:?new tests/fuzz}" && pwd); build[new]=$(cd "${4:?new build}" && pwd)
shift 4
[ $# -gt 0 ] || { echo "name at least one target" >&2; exit 2; }
scratch=$(mktemp -d /tmp/vq3k-fuzz-compare-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-4s %-14s %10s %8s %10s %6s %7s\n' side target executions "exec/s" "exec/cpu-s" cov ft
for name in "$@"; do
  for side in old new; do
    # A build folder of links, so that the corpus and findings start empty.
    dir="$scratch/$side-$name"
    mkdir -p "$dir"
    ln -s "${build[$side]}/${name}_fuzz" "$dir/${name}_fuzz"
    [ -d "${build[$side]}/seeds" ] && ln -s "${build[$side]}/seeds" "$dir/seeds"
    /usr/bin/time -f '%U %S' -o "$dir/time" \
      bash "${source[$side]}/run-fuzz.sh" "$dir" "$seconds" "$name" >"$dir/out" 2>&1 &
  done
  wait
  for side in old new; do
    dir="$scratch/$side-$name"
    log="$dir/$name.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cpu=$(awk '{print $1 + $2}' "$dir/time")
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
    printf '%-4s %-14s %10s %8s %10s %6s %7s\n' "$side" "$name" "${runs:-?}" "${speed:-?}" \
      "$(awk -v r="${runs:-0}" -v c="$cpu" 'BEGIN { if (c > 0) printf "%d", r / c; else print "?" }')" \
      "$(echo "$cov" | awk '{print $2}')" "$(echo "$cov" | awk '{print $4}')"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
