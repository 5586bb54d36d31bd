#!/usr/bin/env bash
# Runs the end-to-end suite (tests/e2e/run-e2e.sh) N times, one after the other, each run
# in OUTPUT_FOLDER/run-K with its output in OUTPUT_FOLDER/run-K.log; the folder of a run
# that passed is removed (its log stays). It prints a line per run (outcome, seconds,
# load; the failures of a failed run and the notes of any run under it) and then how
# many runs passed; the exit status is 0 when every run passed.
#
#   tests/e2e/repeat-e2e.sh N OUTPUT_FOLDER [FILTER]
set -uo pipefail

runs="${1:?usage: $0 N OUTPUT_FOLDER [FILTER]}"
out="${2:?usage: $0 N OUTPUT_FOLDER [FILTER]}"
shift 2
rm -rf "$out"
mkdir -p "$out"
passed=0
for ((run = 1; run <= runs; run++)); do
  start=$(date +%s)
  if bash "$(dirname "$0")/run-e2e.sh" "$out/run-$run" "$@" >"$out/run-$run.log" 2>&1; then
    result=passed
    passed=$((passed + 1))
    rm -rf "$out/run-$run"
  else
    result=FAILED
  fi
  echo "e2e-repeat: run $run of $runs $result in $(($(date +%s) - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg)"
  # A failed run's failed tests and the line after each failure (what was expected);
  # any run's notes (a start that Wine's start-up failed and that was tried again).
  if [ $result = passed ]; then
    grep -E '^  note:' "$out/run-$run.log"
  else
    awk '/: Failure$/ { print; getline; print; next }
         /^\[  FAILED  \] .* \([0-9]+ ms\)$|^run-e2e|^  note:/' "$out/run-$run.log"
  fi | sed 's/^/    /'
done
echo "e2e-repeat: $passed of $runs runs passed"
[ "$passed" -eq "$runs" ]
