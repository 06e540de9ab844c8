#!/usr/bin/env bash
# bench_once.sh PROGRAM [FILTER]: each benchmark of a built benchmark program
# (those FILTER matches) run once, one iteration: it fails when the program
# fails or a benchmark ends with an error (SkipWithError), such as a start
# that finds no user folder it can hold. What the benchmarks measure is not
# checked: the times of one iteration of a build at -O0 say nothing. A
# benchmark that needs the catalogue files and finds none makes it a skip
# (status 77), as the tests that need them.
set -uo pipefail
program=$1
filter=${2:-.}
out=$("$program" --benchmark_min_time=0 --benchmark_filter="$filter" 2>&1)
status=$?
if ((status != 0)) || grep 'ERROR OCCURRED' <<<"$out" | grep -qv 'no catalogue files'; then
  echo "${program##*/} (status $status):"
  echo "$out"
  exit 1
fi
if grep -q 'ERROR OCCURRED.*no catalogue files' <<<"$out"; then
  echo "${program##*/}: no catalogue files in the build folder (scripts/build-data.sh makes them)"
  exit 77
fi
echo "${program##*/}: $(grep -c '^BM_' <<<"$out") benchmarks ran once"
