#!/usr/bin/env bash
# The test programs whose tests run the built program or a tool depend on it,
# read from Ninja's graph of the build folder: building one alone
# (--target test_scope) after a change to the program builds the program
# too, and its tests never run an old copy.
# test_programs_build_what_they_run_test.sh BUILD_DIR
set -uo pipefail
build=$1
if [[ ! -f "$build/build.ninja" ]]; then
  echo "not a Ninja build folder: nothing to read"
  exit 77
fi
failures=0
# needs TEST_PROGRAM PROGRAM...: each program among the test program's inputs.
needs() {
  local target=$1 inputs program
  shift
  if ! inputs=$(ninja -C "$build" -t inputs "$target" 2>&1); then
    echo "FAIL $target: $inputs"
    failures=$((failures + 1))
    return
  fi
  for program in "$@"; do
    if grep -qxF "$program" <<<"$inputs"; then
      echo "ok   $target builds $program"
    else
      echo "FAIL $target does not build $program, which its tests run"
      failures=$((failures + 1))
    fi
  done
}
# Every test program that links the whole program may run it (the support's
# ScriptRun and runs as nobody).
for target in $(ninja -C "$build" -t targets all | sed -nE 's|^(tests/test_[a-z_]+): phony$|\1|p; s|^(test_[a-z_]+): phony$|\1|p' | sort -u); do
  case "${target##*/}" in test_compute | test_ephemeris | test_pure) continue ;; esac
  needs "${target##*/}" orvinelle
done
needs test_scope tools/mountsim/mountsim
needs test_data tools/catlookup/catlookup
needs test_skyevents tools/satcalc/satcalc tools/orbitcalc/orbitcalc
needs test_assistants tools/planetmoons/planetmoons
needs test_catalog tools/ppcbuild/ppcbuild
needs test_platform tools/catlookup/catlookup tools/chartshot/chartshot tools/eclipsecalc/eclipsecalc \
  tools/messierpics/messierpics tools/monkey/monkey tools/mountsim/mountsim tools/orbitcalc/orbitcalc \
  tools/planetmaps/planetmaps tools/planetmoons/planetmoons tools/ppcbuild/ppcbuild tools/ppcbuild/ppccheck \
  tools/satcalc/satcalc
exit $((failures > 0))
