#!/usr/bin/env bash
# Builds everything (program, catalogue files) and runs the program.
# Arguments go to the program (e.g. --headless --screenshot out.png).
source "$(dirname "$0")/lib.sh"
ensure_packages "$ORV_ROOT/scripts/packages.txt"
build="$ORV_ROOT/build/release"
# Each library compiled as one unit, as the test command builds and tests it.
configure_build "$build" -DCMAKE_BUILD_TYPE=Release -DORV_TESTS=OFF -DORV_BENCH=OFF -DORV_UNITY=ON
# The catalogue builders with the program: one check of the build, not two.
cmake --build "$build" -j "$ORV_JOBS" --target orvinelle ppcbuild ppccheck planetmaps
ORV_DATA_TOOLS_BUILT=1 "$ORV_ROOT/scripts/build-data.sh" "$build"
exec "$build/orvinelle" "$@"
