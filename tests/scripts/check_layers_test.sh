#!/usr/bin/env bash
# scripts/check-layers.sh on a small tree of the real folders: each case adds
# one include line to one file and expects the check to pass or to name that
# file and line.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$root/scripts/check-layers.sh" "$work/scripts/"
for dir in platform/core platform records resources compute ephemeris shell catalog services chart scope app; do
  mkdir -p "$work/$dir"
  echo "// ${dir}" > "$work/$dir/a.cpp"
done
git -C "$work" init -q && git -C "$work" add -A

failures=0
# case FILE "INCLUDE LINE" EXPECTED (0 passes, 1 names FILE:2)
case_() {
  local out status
  cp "$work/$1" "$work/$1.orig"
  echo "$2" >> "$work/$1"
  out=$(bash "$work/scripts/check-layers.sh" 2>&1)
  status=$?
  mv "$work/$1.orig" "$work/$1"
  if [[ $status != "$3" ]] || { [[ $3 == 1 ]] && [[ "$out" != *"$1:2:"* ]]; }; then
    echo "FAIL $1 with $2: status $status (expected $3): $out"
    failures=$((failures + 1))
  else
    echo "ok   $1 with $2"
  fi
}
case_ compute/a.cpp '#include "ephemeris/sun.h"' 1
case_ compute/a.cpp '#include "shell/forms.h"' 1
case_ compute/a.cpp '#include <shell/forms.h>' 1
case_ compute/a.cpp '#include "../shell/forms.h"' 1
case_ compute/a.cpp '#include <../shell/forms.h>' 1
case_ compute/a.cpp '  #  include "platform/window.h"' 1
case_ compute/a.cpp '#include <png.h>' 1
case_ ephemeris/a.cpp '#include <SDL2/SDL.h>' 1
case_ compute/a.cpp '#include "records/preferences.h"' 0
case_ compute/a.cpp '#include <cmath>' 0
case_ compute/a.cpp '#include <sys/stat.h>' 0
case_ catalog/a.cpp '#include "chart/chart_forms.h"' 1
case_ catalog/a.cpp '#include <chart/chart_forms.h>' 1
case_ catalog/a.cpp '#include "shell/forms.h"' 0
case_ records/a.cpp '#include "platform/window.h"' 1
case_ records/a.cpp '#include "platform/core/files.h"' 0
case_ platform/core/a.cpp '#include <ft2build.h>' 1
case_ platform/a.cpp '#include <ft2build.h>' 0
case_ chart/a.cpp '#include "app/app.h"' 1
case_ chart/a.cpp '#include "scope/scope_forms.h"' 1
case_ chart/a.cpp '#include <scope/scope_forms.h>' 1
case_ scope/a.cpp '#include "chart/chart_forms.h"' 1
case_ chart/a.cpp '#include "services/chart_time.h"' 0
case_ chart/a.cpp '#include "chart/chart_draw.h"' 0
case_ services/a.cpp '#include "chart/chart_forms.h"' 1
case_ services/a.cpp '#include "catalog/object_files.h"' 0
case_ catalog/a.cpp '#include "services/chart_time.h"' 1
case_ app/a.cpp '#include "services/chart_time.h"' 0
case_ app/a.cpp '#include "chart/chart_forms.h"' 0

# Circles inside a folder, a module being a header and its source:
# circle "LINE FOR chart/a.cpp" "LINE FOR chart/b.cpp" EXPECTED
circle() {
  local out status
  printf '// chart\n%s\n' "$1" > "$work/chart/a.cpp"
  printf '// chart\n%s\n' "$2" > "$work/chart/b.cpp"
  echo '// chart' > "$work/chart/b.h"
  echo '// chart' > "$work/chart/a.h"
  out=$(bash "$work/scripts/check-layers.sh" 2>&1)
  status=$?
  rm "$work/chart/b.cpp" "$work/chart/a.h" "$work/chart/b.h"
  echo '// chart' > "$work/chart/a.cpp"
  if [[ $status != "$3" ]] || { [[ $3 == 1 ]] && [[ "$out" != *"chart/a chart/b"* ]]; }; then
    echo "FAIL circle $1 / $2: status $status (expected $3): $out"
    failures=$((failures + 1))
  else
    echo "ok   circle $1 / $2"
  fi
}
circle '#include "chart/b.h"' '#include "chart/a.h"' 1
circle '#include "b.h"' '#include <chart/a.h>' 1
circle '#include "chart/b.h"' '#include "chart/b.h"' 0
exit $((failures > 0))
