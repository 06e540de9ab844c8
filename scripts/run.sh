#!/usr/bin/env bash
# Builds everything (program, catalogue files) and runs the program.
# Arguments go to the program (e.g. --headless --screenshot out.png).
source "$(dirname "$0")/lib.sh"
ensure_packages "$ORV_ROOT/scripts/packages.txt"
# Each library compiled as one unit, as the test command builds it too
# (build_program, its stage "build (the run command's)").
build_program
build="$ORV_PROGRAM_BUILD"
ORV_DATA_TOOLS_BUILT=1 "$ORV_ROOT/scripts/build-data.sh" "$build"
exec "$build/orvinelle" "$@"
