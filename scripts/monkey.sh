#!/usr/bin/env bash
# The random-input test: runs the program headless on seeded random scripts
# (made by tools/monkey) and reports each run that breaks: a sanitizer report,
# a signal, a run past its time limit, another exit status, or a user folder
# that the next run does not load cleanly (a ".bad" file, a "damaged" message).
# Builds nothing: the program's build folder must hold tools/monkey/monkey and
# tools/mountsim/mountsim too.
#
#   scripts/monkey.sh [OPTIONS] SEED...             the runs of those seeds
#   scripts/monkey.sh [OPTIONS] -c COUNT [-s FIRST]  COUNT seeds from FIRST (default 1)
#   scripts/monkey.sh [OPTIONS] --replay SCRIPT...   scripts as they are (the regression scripts)
#   scripts/monkey.sh [OPTIONS] --shrink SCRIPT      a failing script cut to the fewest lines that
#                                                    still fail the same way (SCRIPT.min)
# Options: -p PROGRAM (default build/asan/orvinelle), -o FOLDER for the
# faults (default build/monkey), -t SECONDS a run may take (default 600), -e
# EVENTS per script (default 1000), -b SECONDS: start no new run after that
# long (the rest are reported as not run). ORV_JOBS runs at a time.
# A fault keeps FOLDER/NAME/: the script, the user folder as the run left it
# (home/), the program's standard error and the verdict. The runs are strict
# (ORVINELLE_STRICT=1): a program error, such as a question asked while a form
# draws, stops the run and counts as a fault.
source "$(dirname "$0")/lib.sh"
set +e

program="$ORV_ROOT/build/asan/orvinelle"
out="$ORV_ROOT/build/monkey"
limit=600
events=1000
budget=0
count=0
first=1
mode=seeds
while (($#)); do
  case "$1" in
    -p) program=$2; shift 2 ;;
    -o) out=$2; shift 2 ;;
    -t) limit=$2; shift 2 ;;
    -e) events=$2; shift 2 ;;
    -b) budget=$2; shift 2 ;;
    -c) count=$2; shift 2 ;;
    -s) first=$2; shift 2 ;;
    --replay) mode=replay; shift ;;
    --shrink) mode=shrink; shift ;;
    --one) mode=one; shift ;;  # internal: one job of a parallel run
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    -*) echo "monkey: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
program=$(realpath "$program" 2>/dev/null || echo "$program")
build=$(cd "$(dirname "$program")" 2>/dev/null && pwd)
monkey="$build/tools/monkey/monkey"
mountsim="$build/tools/mountsim/mountsim"
for tool in "$program" "$monkey" "$mountsim"; do
  [[ -x "$tool" ]] || { echo "monkey: $tool is missing (build the targets orvinelle monkey mountsim)" >&2; exit 2; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
filled_home="$ORV_ROOT/tests/monkey/home"

# The header line "# KEY: value" of a script.
header() { sed -n "s/^# $2: //p" "$1" | head -n 1; }

# run_script SCRIPT DIR: one run and the next start on its user folder.
# Writes DIR/verdict ("ok" or what broke); returns 0 for ok.
run_script() {
  local script=$1 dir=$2
  rm -rf "$dir"
  mkdir -p "$dir"
  local home="$dir/home" options kind drive sim
  options=$(header "$script" options)
  kind=$(header "$script" home)
  drive=$(header "$script" drive)
  sim=$(header "$script" mountsim)
  if [[ "$kind" == filled ]]; then cp -r "$filled_home" "$home"; else mkdir -p "$home"; fi
  if [[ -n "$drive" && "$drive" != 0 ]] && ! "$monkey" drive "$home" "$drive" 2>"$dir/drive.err"; then
    echo "drive not set: $(cat "$dir/drive.err")" >"$dir/verdict"
    return 1
  fi
  local extra=() serial="" simpid=""
  if [[ -n "$sim" ]]; then
    # mountsim prints its pseudo-terminal's path, then serves until stopped;
    # a minute at most, on a loaded machine.
    # shellcheck disable=SC2086  # the header's words are mountsim's arguments
    "$mountsim" $sim >"$dir/mountsim.out" 2>"$dir/mountsim.err" &
    simpid=$!
    local tries=0
    while [[ ! -s "$dir/mountsim.out" ]] && kill -0 "$simpid" 2>/dev/null && ((tries++ < 1200)); do sleep 0.05; done
    serial=$(head -n 1 "$dir/mountsim.out")
    if [[ -z "$serial" ]]; then
      kill "$simpid" 2>/dev/null; wait "$simpid" 2>/dev/null
      echo "mountsim did not start: $(cat "$dir/mountsim.err")" >"$dir/verdict"
      return 1
    fi
    extra=(--no-simulation)
  fi
  local start=$SECONDS status
  # shellcheck disable=SC2086  # the header's options are words
  ORVINELLE_STRICT=1 ORVINELLE_SERIAL=$serial ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    timeout -k 10 "$limit" "$program" --headless --home "$home" --script "$script" $options "${extra[@]}" \
    >"$dir/stdout" 2>"$dir/stderr" </dev/null
  status=$?
  echo $((SECONDS - start)) >"$dir/seconds"
  if [[ -n "$simpid" ]]; then kill "$simpid" 2>/dev/null; wait "$simpid" 2>/dev/null; fi
  local verdict
  verdict=$(judge "$status" "$dir/stderr" "run")
  if [[ -z "$verdict" ]]; then
    # The next start on what the run left: the folder loads cleanly.
    printf 'quit\n' >"$dir/next.script"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      timeout -k 10 "$limit" "$program" --headless --home "$home" --script "$dir/next.script" \
      >"$dir/next.stdout" 2>"$dir/next.stderr" </dev/null
    status=$?
    verdict=$(judge "$status" "$dir/next.stderr" "next start")
    if [[ -z "$verdict" ]] && grep -qi 'damaged' "$dir/next.stderr"; then
      verdict="next start: $(grep -i -m 1 'damaged' "$dir/next.stderr")"
      verdict=${verdict//$home/HOME}  # the same for every copy of the run
    fi
  fi
  if [[ -z "$verdict" ]]; then
    local bad
    bad=$(cd "$home" && find . -name '*.bad*' | sort | head -n 3 | tr '\n' ' ')
    [[ -n "$bad" ]] && verdict="files set aside: $bad"
  fi
  echo "${verdict:-ok}" >"$dir/verdict"
  [[ -z "$verdict" ]]
}

# judge STATUS STDERR WHAT: what broke, or nothing.
judge() {
  local status=$1 errors=$2 what=$3 report
  report=$(grep -m 1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:' "$errors")
  if [[ -n "$report" ]]; then
    # The report's kind without addresses, so that a shrunk script can be
    # told to fail the same way.
    # and the first frame in the program's own code.
    local frame
    frame=$(grep -E '^ +#[0-9]+ 0x[0-9a-f]+ in ' "$errors" | grep -v -E ' /usr/| \(/' | head -n 1 |
      sed -E 's/^ +#[0-9]+ 0x[0-9a-f]+ in //; s/ [^ ]*$//')
    echo "$what: sanitizer: $(sed -E 's/^==[0-9]+==//; s/0x[0-9a-f]+//g; s/ on address.*//; s/^.*runtime error:/runtime error:/; s/[^ ]*\.(cpp|h):[0-9:]+//' <<<"$report")${frame:+ in $frame}"
  elif ((status == 124 || status == 137)); then
    echo "$what: past its time limit (${limit}s)"
  elif ((status > 128)); then
    echo "$what: signal $((status - 128))"
  elif ((status != 0)); then
    echo "$what: exit status $status: $(grep -m 1 'orvinelle:' "$errors")"
  fi
}

# one NAME SCRIPT: runs it; a fault is kept in $out/NAME, an ok run removed.
one() {
  local name=$1 script=$2 dir="$out/$1"
  if ((budget > 0)) && (($(date +%s) >= deadline)); then
    echo "-- $name: not run (the time budget is spent)"
    return 0
  fi
  local copy
  copy=$(mktemp "${TMPDIR:-/tmp}/monkey-XXXXXX.script")
  cp "$script" "$copy"
  if run_script "$copy" "$dir"; then
    echo "-- $name: ok ($(cat "$dir/seconds")s)"
    rm -rf "$dir"
  else
    cp "$copy" "$dir/script"
    echo "-- $name: FAULT: $(cat "$dir/verdict")  (kept in $dir)"
    touch "$out/$name.fault"
  fi
  rm -f "$copy"
}

# shrink SCRIPT: delta debugging by lines, keeping the header, while the
# verdict stays the one of the whole script. Candidates run ORV_JOBS at a time.
shrink() {
  local script=$1 work="$out/shrink-$$" want
  mkdir -p "$work"
  run_script "$script" "$work/full" && { echo "monkey: $script does not fail" >&2; rm -rf "$work"; return 1; }
  want=$(cat "$work/full/verdict")
  echo "shrinking: $want"
  grep '^#' "$script" >"$work/header"
  mapfile -t lines < <(grep -v '^#' "$script")
  # First the shortest prefix that fails with a quit after it (most faults
  # need nothing after them but the quit): the first failing of ORV_JOBS
  # cuts spread over the range, again and again.
  local lo=0 hi=${#lines[@]} i cut
  while ((hi - lo > 1)); do
    local cuts=()
    for ((i = 1; i <= ORV_JOBS; ++i)); do
      cut=$((lo + (hi - lo) * i / (ORV_JOBS + 1)))
      ((cut > lo && cut < hi)) && cuts+=("$cut")
    done
    ((${#cuts[@]})) || break
    for ((i = 0; i < ${#cuts[@]}; ++i)); do
      { cat "$work/header"; printf '%s\n' "${lines[@]:0:cuts[i]}" quit; } >"$work/cand-$i"
    done
    i=$(first_failing ${#cuts[@]})
    if ((i >= 0)); then
      hi=${cuts[i]}
      ((i > 0)) && lo=${cuts[i - 1]}
    else
      lo=${cuts[${#cuts[@]} - 1]}
    fi
  done
  { cat "$work/header"; printf '%s\n' "${lines[@]:0:hi}" quit; } >"$work/cand-0"
  if ((hi < ${#lines[@]})) && (($(first_failing 1) == 0)); then lines=("${lines[@]:0:hi}" quit); fi
  # Then ddmin: drop one of n chunks while the rest still fails.
  local n=2 size start found
  while ((${#lines[@]} >= 2)); do
    size=$(((${#lines[@]} + n - 1) / n))
    local starts=()
    for ((start = 0; start < ${#lines[@]}; start += size)); do starts+=("$start"); done
    found=-1
    for ((i = 0; i < ${#starts[@]}; i += ORV_JOBS)); do
      local j batch=0
      for ((j = i; j < i + ORV_JOBS && j < ${#starts[@]}; ++j)); do
        start=${starts[j]}
        { cat "$work/header"; printf '%s\n' "${lines[@]:0:start}" "${lines[@]:start+size}"; } >"$work/cand-$batch"
        ((batch++))
      done
      j=$(first_failing "$batch")
      if ((j >= 0)); then found=${starts[i + j]}; break; fi
    done
    if ((found >= 0)); then
      lines=("${lines[@]:0:found}" "${lines[@]:found+size}")
      n=$((n > 2 ? n - 1 : 2))
    else
      ((n >= ${#lines[@]})) && break
      n=$((n * 2 > ${#lines[@]} ? ${#lines[@]} : n * 2))
    fi
  done
  { cat "$work/header"; printf '%s\n' "${lines[@]}"; } >"$script.min"
  rm -rf "$work"
  echo "$script.min: ${#lines[@]} steps"
}

# first_failing N: runs $work/cand-0 .. cand-(N-1) side by side; prints the
# index of the first that fails as wanted, or -1.
first_failing() {
  local n=$1 k
  rm -f "$work"/verdict-*
  for ((k = 0; k < n; ++k)); do
    (run_script "$work/cand-$k" "$work/run-$k" >/dev/null 2>&1; cp "$work/run-$k/verdict" "$work/verdict-$k") &
  done
  wait
  for ((k = 0; k < n; ++k)); do
    if [[ "$(cat "$work/verdict-$k" 2>/dev/null)" == "$want" ]]; then echo "$k"; return; fi
  done
  echo -1
}

# The jobs share the deadline of the whole run.
deadline=${ORV_MONKEY_DEADLINE:-$(($(date +%s) + budget))}
export ORV_MONKEY_DEADLINE=$deadline

if [[ $mode == one ]]; then
  one "$1" "$2"
  exit 0
fi
if [[ $mode == shrink ]]; then
  (($# == 1)) || { echo "usage: monkey.sh --shrink SCRIPT" >&2; exit 2; }
  shrink "$1"
  exit $?
fi
case "$mode" in
  replay)
    rm -f "$out"/*.fault
    for script in "$@"; do printf '%s\n%s\n' "$(basename "$script" .script)" "$(realpath "$script")"; done ;;
  seeds)
    rm -f "$out"/*.fault
    seeds=("$@")
    if ((count > 0)); then for ((s = first; s < first + count; ++s)); do seeds+=("$s"); done; fi
    ((${#seeds[@]})) || { echo "usage: monkey.sh [OPTIONS] SEED... | -c COUNT [-s FIRST]" >&2; exit 2; }
    mkdir -p "$out/scripts"
    for seed in "${seeds[@]}"; do
      "$monkey" script "$seed" "$events" >"$out/scripts/seed-$seed.script" || exit 2
      printf '%s\n%s\n' "seed-$seed" "$out/scripts/seed-$seed.script"
    done ;;
esac | xargs -r -d '\n' -n 2 -P "$ORV_JOBS" bash "$0" -p "$program" -o "$out" -t "$limit" -b "$budget" --one

shopt -s nullglob
faults=("$out"/*.fault)
if ((${#faults[@]})); then
  echo "monkey: ${#faults[@]} faulty run(s): ${faults[*]##*/}"
  rm -f "${faults[@]}"
  exit 1
fi
echo "monkey: no fault"
