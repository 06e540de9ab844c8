#!/usr/bin/env bash
# Builds and runs every test: a warnings-as-errors build, then one clang build,
# with warnings as errors too, that runs the same tests under the address and
# undefined-behaviour sanitizers, the random-input test (scripts/monkey.sh: ORV_MONKEY_BUDGET
# seconds, default 120) and a run of each fuzz target. ORV_FUZZ_BUDGET is the
# fuzzing time shared by all targets (default 360 s less the monkey's time on
# ORV_JOBS jobs, at least 3 s a target),
# ORV_FUZZ_SECONDS overrides it per target, ORV_FUZZ_SEED sets the seed
# (default 1, so a CI run repeats; 0 picks one at random).
source "$(dirname "$0")/lib.sh"
ensure_packages "$ORV_ROOT/scripts/packages.txt" "$ORV_ROOT/scripts/test-packages.txt"

# The tests' temporary files go to a folder of this run's own, removed at the
# end: runs of other users or other clones never meet in /tmp.
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/orv-tests-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

# stage NAME: the stage's heading, with the seconds since the command started.
stage() { echo "== $1 (at ${SECONDS} s)"; }

# Twice as many suites as jobs, and four more: many suites spend much of
# their time waiting (on a pseudo-terminal, a slewing mount, a program they
# started), and the tests end a fifth sooner so than with two more.
test_jobs=${ORV_TEST_JOBS:-$((2 * ORV_JOBS + 4))}

stage "layers"
# The includes, before anything is built; the libraries' symbols are checked
# once those are built, below.
bash "$ORV_ROOT/scripts/check-layers.sh"

stage "unity names"
# A name at file scope belongs to one source of its library or test folder:
# the sanitizer build compiles each as one unit, where two helpers of one
# name and other parameters compile as overloads unseen.
bash "$ORV_ROOT/scripts/check-unity-names.sh"

stage "build (release, warnings as errors)"
build="$ORV_ROOT/build/test"
# The program's code with the run command's flags, CMake's release ones
# (named so that a folder configured before takes them too): some warnings
# come only with -O3, and the tests try the code the user runs. No debug
# information: it slows every compile and link, and the sanitizer build below
# is the one whose traces are read. The units and levels are a developer's
# default build's: each source of the program alone, the test files eight to
# a unit at -O0, the benchmarks built at -O3 (built and run once here). So a
# file that does not include what it uses (but for the precompiled standard
# headers, see docs/developers.md), a clash within a default batch of
# tests, or a warning the default build prints, fails here as it fails the
# build docs/developers.md asks for; the sanitizer
# build below compiles each library and test folder as one unit, as the run
# command does (scripts/check-unity-names.sh keeps their names apart).
# Both builds link with lld, several times quicker than the default linker on
# these static programs.
# lld finds a symbol in a library named before its caller, where the default
# linker the run command uses does not: --warn-backrefs makes such a link
# (a library calling a layer above it) fail here too.
# The default units and levels are named too, for a folder configured before.
configure_build "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O3 -DNDEBUG" -DORV_WERROR=ON -DORV_TEST_FLAGS=-O0 -DORV_BENCH=ON -DORV_BENCH_FLAGS= \
  -DORV_UNITY=OFF -DORV_TEST_UNITY=ON -DORV_TEST_UNITY_BATCH=8 \
  -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=lld -Wl,--warn-backrefs -Wl,--fatal-warnings"
# The layer libraries first, and the symbols they take checked (the target
# check_layers): a call between sibling subsystems fails here, before the
# tests and tools are built.
cmake --build "$build" -j "$ORV_JOBS" --target check_layers
cmake --build "$build" -j "$ORV_JOBS"
ORV_DATA_TOOLS_BUILT=1 "$ORV_ROOT/scripts/build-data.sh" "$build"
stage "tests"
ctest --test-dir "$build" -j "$test_jobs" --output-on-failure --timeout 300

stage "build (the run command's: each library one unit)"
# The program the user runs, built as scripts/run.sh builds it and into its
# folder (build_program): GCC at -O3 reads a whole library at once there,
# and inlines and warns across its files as it does in no build above. It is
# built without -Werror, so that a newer compiler's warning never stops a
# user's run: a warning fails this stage instead. It must start. A run after
# the tests then finds the program built.
build_program 2>&1 | tee "$TMPDIR/program-build.log"
if grep -q 'warning:' "$TMPDIR/program-build.log"; then
  echo "test.sh: the run command's build warns (above)" >&2
  exit 1
fi
"$ORV_PROGRAM_BUILD/orvinelle" --version

stage "build (clang: address + undefined sanitizers, fuzzer coverage)"
# One build serves both the sanitizer test run and the fuzz targets: the
# libraries the tests run carry the fuzzer's coverage hooks, which cost
# little, and the code is compiled once instead of twice (the test programs'
# own code goes without the hooks). -O1 keeps the fuzzers quick and the
# stack traces readable; assertions stay on. Warnings are errors here as in
# the build above: clang warns of what GCC lets pass. The program's code
# carries line tables for the reports; the test programs' own code none (a
# seventh of its compile time: a report names their functions, not lines).
# The programs are linked at fixed addresses: each of the thousand starts
# of the run then has no relocations to apply.
san="$ORV_ROOT/build/asan"
configure_build "$san" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DORV_WERROR=ON -DORV_SANITIZE=ON -DORV_FUZZ=ON -DORV_BENCH=OFF -DORV_TEST_FLAGS="-O0 -g0" -DORV_TEST_UNITY_BATCH=0 \
  -DORV_UNITY=ON -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=lld -no-pie"
cmake --build "$san" -j "$ORV_JOBS"
ORV_DATA_TOOLS_BUILT=1 "$ORV_ROOT/scripts/build-data.sh" "$san"
stage "tests under sanitizers"
# The release run's times of the same suites: CTest starts the longest
# first, so that none is left to run alone at the end.
mkdir -p "$san/Testing/Temporary"
cp "$build/Testing/Temporary/CTestCostData.txt" "$san/Testing/Temporary/" 2>/dev/null || true
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$san" -j "$test_jobs" --output-on-failure --timeout 600 --label-exclude 'scripts|peers'  # shell scripts and other programs: run above

stage "monkey (random input under the sanitizers)"
# Every fault the monkey found, as its shrunk script, then fixed seeds of
# ORV_MONKEY_EVENTS steps, ORV_JOBS at a time, until ORV_MONKEY_BUDGET seconds
# have passed (the seeds not started then are left for the next run to reach
# only if the budget grows). The monkey's time comes out of the fuzzing budget.
monkey_budget=${ORV_MONKEY_BUDGET:-120}
shopt -s nullglob
regressions=("$ORV_ROOT"/tests/monkey/regressions/*.script)
if ((${#regressions[@]})); then
  bash "$ORV_ROOT/scripts/monkey.sh" -p "$san/orvinelle" -o "$san/monkey" -t 300 --replay "${regressions[@]}"
fi
if ((monkey_budget > 0)); then  # ORV_MONKEY_BUDGET=0 leaves the seeds out
  bash "$ORV_ROOT/scripts/monkey.sh" -p "$san/orvinelle" -o "$san/monkey" -t 300 -e "${ORV_MONKEY_EVENTS:-300}" \
    -b "$monkey_budget" -c "${ORV_MONKEY_SEEDS:-64}"
fi

stage "fuzz targets"
# Each target runs its share of the budget from its seeds in fuzz/corpus/NAME,
# ORV_JOBS at a time: the command's time stays put as targets are added, until
# each is down to 3 s. What a run adds to the build's corpus
# stays in the build folder; ORV_FUZZ_KEEP=1 merges the inputs that reached new
# code into the seed folders, for the developer to commit.
shopt -s nullglob
targets=()
for target in "$san"/fuzz/fuzz_*; do  # the programs, not other files of the folder
  [[ -f "$target" && -x "$target" ]] && targets+=("$target")
done
budget=${ORV_FUZZ_BUDGET:-$((monkey_budget * ORV_JOBS < 360 ? 360 - monkey_budget * ORV_JOBS : 0))}
seconds=${ORV_FUZZ_SECONDS:-$(( ${#targets[@]} ? budget / ${#targets[@]} : 0 ))}
((seconds >= 3)) || seconds=3
rm -f "$san"/*.fuzz-failed
fuzz_target() {
  local target=$1 name=${1##*/fuzz_}
  local corpus="$san/corpus/$name" seeds=()
  mkdir -p "$corpus"
  [[ -d "$ORV_ROOT/fuzz/corpus/$name" ]] && seeds=("$ORV_ROOT/fuzz/corpus/$name")
  # libFuzzer stops once more whole seconds than its limit have passed: a
  # limit of N - 1 runs N seconds.
  "$target" -seed="${ORV_FUZZ_SEED:-1}" -max_total_time="$((seconds - 1))" -print_final_stats=0 \
    -artifact_prefix="$san/$name-" "$corpus" "${seeds[@]}" >"$san/$name.log" 2>&1 \
    || touch "$san/$name.fuzz-failed"
  if [[ ${ORV_FUZZ_KEEP:-0} == 1 && ! -e "$san/$name.fuzz-failed" ]]; then
    mkdir -p "$ORV_ROOT/fuzz/corpus/$name"
    "$target" -merge=1 "$ORV_ROOT/fuzz/corpus/$name" "$corpus" >>"$san/$name.log" 2>&1
  fi
  echo "-- $name (${seconds}s)"
}
export -f fuzz_target
export san seconds ORV_ROOT
printf '%s\n' "${targets[@]}" | xargs -r -P "$ORV_JOBS" -I{} bash -c 'fuzz_target "$1"' _ {}
failed=("$san"/*.fuzz-failed)
for marker in "${failed[@]}"; do
  name=$(basename "$marker" .fuzz-failed)
  echo "== fuzz target $name failed:"
  tail -n 40 "$san/$name.log"
done
((${#failed[@]} == 0)) || exit 1
echo "All tests passed (in ${SECONDS} s)."
