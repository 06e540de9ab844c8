#!/usr/bin/env bash
# scripts/check-layers.sh on a small tree of the real folders: each case adds
# one include line to one file and expects the check to pass or to name that
# file and line; then small archives of the same layers, for the check of the
# symbols one library takes from another.
# check_layers_test.sh [C++ COMPILER]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cxx=${1:-c++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$root/scripts/check-layers.sh" "$work/scripts/"
for dir in platform/core platform records resources compute ephemeris shell catalog services skyview chart scope app; do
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
case_ chart/a.cpp '#include "skyview/chart_time.h"' 0
case_ chart/a.cpp '#include "chart/chart_draw.h"' 0
case_ services/a.cpp '#include "chart/chart_forms.h"' 1
case_ services/a.cpp '#include "catalog/object_files.h"' 0
case_ catalog/a.cpp '#include "skyview/chart_time.h"' 1
case_ app/a.cpp '#include "skyview/chart_time.h"' 0
case_ scope/a.cpp '#include "skyview/star_field.h"' 0
case_ skyview/a.cpp '#include "catalog/object_files.h"' 0
case_ skyview/a.cpp '#include "services/serial_port.h"' 1
case_ services/a.cpp '#include "skyview/chart_time.h"' 1
case_ skyview/a.cpp '#include "chart/chart_forms.h"' 1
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

# Symbols: an archive per layer (catalog, services, chart, scope, app), each
# linking the one below as CMakeLists.txt's orv_library calls say, listed as
# the build lists them. One run takes sources that need nothing from a layer
# not below and passes; one takes a source of each fault and names each
# symbol with both archives.
lib="$work/lib"
mkdir -p "$lib"
write() { printf '%s\n' "$2" > "$lib/$1.cpp"; }
write catalog 'int CatalogCount() { return 1; }'
write services 'int SharedClock() { return 2; }'
write chart 'int DrawSkyChart() { return 3; }'
write scope 'int IsAlignDone() { return 4; }
inline int Twice(int x) { return 2 * x; }
int Used = Twice(2);'
write app 'int RunApp() { return 5; }'
write chart_ok '#include <cstdio>
int SharedClock();
int CatalogCount();  // two layers down
int DrawSkyChart();  // its own
inline int Twice(int x) { return 2 * x; }  // also in a sibling, and here
int Draw() { return SharedClock() + CatalogCount() + DrawSkyChart() + Twice(3) + std::puts("sky"); }'
write app_ok 'int IsAlignDone();
int DrawSkyChart();
int Run() { return IsAlignDone() + DrawSkyChart(); }'
write chart_bad 'int IsAlignDone();
extern int Used;
int Draw() { return IsAlignDone() + Used; }'
write scope_bad 'int DrawSkyChart(); int Align() { return DrawSkyChart(); }'
write services_bad 'int DrawSkyChart(); int Shared() { return DrawSkyChart(); }'
write catalog_bad 'int RunApp(); int Count() { return RunApp(); }'
(cd "$lib" && "$cxx" -c ./*.cpp) || { echo "FAIL: $cxx cannot compile the archives' sources"; exit 1; }
{
  echo "$lib/liborv_catalog.a"
  echo "$lib/liborv_services.a $lib/liborv_catalog.a"
  echo "$lib/liborv_chart.a $lib/liborv_services.a"
  echo "$lib/liborv_scope.a $lib/liborv_services.a"
  echo "$lib/liborv_app.a $lib/liborv_chart.a $lib/liborv_scope.a"
} > "$lib/list.txt"
# symbols SUFFIX EXPECTED "LINE THE REPORT HOLDS"...: each archive of its
# layer's object and, where there is one, the object LAYER_SUFFIX.
symbols() {
  local suffix=$1 expected=$2 out status layer line
  shift 2
  for layer in catalog services chart scope app; do
    rm -f "$lib/liborv_$layer.a"
    ar rcs "$lib/liborv_$layer.a" "$lib/$layer.o" $(ls "$lib/${layer}_$suffix.o" 2>/dev/null)
  done
  out=$(bash "$work/scripts/check-layers.sh" "$lib/list.txt" 2>&1)
  status=$?
  if [[ $status != "$expected" ]]; then
    echo "FAIL symbols $suffix: status $status (expected $expected): $out"
    failures=$((failures + 1))
    return
  fi
  for line in "$@"; do
    if ! grep -qxF "$line" <<<"$out"; then
      echo "FAIL symbols $suffix: no line \"$line\" in: $out"
      failures=$((failures + 1))
      return
    fi
  done
  echo "ok   symbols $suffix"
}
symbols ok 0
symbols bad 1 \
  'liborv_chart.a (chart_bad.o): takes IsAlignDone() from liborv_scope.a, which is not below it' \
  'liborv_chart.a (chart_bad.o): takes Used from liborv_scope.a, which is not below it' \
  'liborv_scope.a (scope_bad.o): takes DrawSkyChart() from liborv_chart.a, which is not below it' \
  'liborv_services.a (services_bad.o): takes DrawSkyChart() from liborv_chart.a, which is not below it' \
  'liborv_catalog.a (catalog_bad.o): takes RunApp() from liborv_app.a, which is not below it'
rm -f "$lib/liborv_scope.a"
out=$(bash "$work/scripts/check-layers.sh" "$lib/list.txt" 2>&1)
if [[ $? == 1 && "$out" == *"liborv_scope.a: not built"* ]]; then
  echo "ok   an archive not built"
else
  echo "FAIL an archive not built: $out"
  failures=$((failures + 1))
fi
exit $((failures > 0))
