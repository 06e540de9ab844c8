#!/usr/bin/env bash
# scripts/check-layers.sh on a small tree of the real folders: each case is a
# file of its own holding one include line, and one run of the check over the
# tree must name each failing case's file and line and none of the others;
# a tree of the passing cases alone passes. Then small archives of the same
# layers, for the check of the symbols one library takes from another.
# check_layers_test.sh [C++ COMPILER]
set -uo pipefail
cxx=${1:-c++}
source "$(dirname "$0")/tree_check.sh" check-layers.sh
for dir in platform/core platform records resources compute ephemeris shell catalog services skyview chart scope app; do
  mkdir -p "$work/$dir"
  echo "// ${dir}" > "$work/$dir/a.cpp"
done

# case FOLDER "INCLUDE LINE" EXPECTED (0 passes, 1 names the case's file:2):
# the case's file is FOLDER/caseN.cpp, the include its second line.
cases=() passing=()
case_() {
  local file="$1/case${#cases[@]}.cpp"
  printf '// %s\n%s\n' "$1" "$2" > "$work/$file"
  cases+=("$file|$2|$3")
  [[ $3 == 0 ]] && passing+=("$file")
}
case_ compute '#include "ephemeris/sun.h"' 1
case_ compute '#include "shell/forms.h"' 1
case_ compute '#include <shell/forms.h>' 1
case_ compute '#include "../shell/forms.h"' 1
case_ compute '#include <../shell/forms.h>' 1
case_ compute '  #  include "platform/window.h"' 1
case_ compute '#include <png.h>' 1
case_ ephemeris '#include <SDL2/SDL.h>' 1
case_ compute '#include "records/preferences.h"' 0
case_ compute '#include <cmath>' 0
case_ compute '#include <sys/stat.h>' 0
case_ catalog '#include "chart/chart_forms.h"' 1
case_ catalog '#include <chart/chart_forms.h>' 1
case_ catalog '#include "shell/forms.h"' 0
case_ records '#include "platform/window.h"' 1
case_ records '#include "platform/core/files.h"' 0
case_ platform/core '#include <ft2build.h>' 1
case_ platform '#include <ft2build.h>' 0
case_ chart '#include "app/app.h"' 1
case_ chart '#include "scope/scope_forms.h"' 1
case_ chart '#include <scope/scope_forms.h>' 1
case_ scope '#include "chart/chart_forms.h"' 1
case_ chart '#include "skyview/chart_time.h"' 0
case_ chart '#include "chart/chart_draw.h"' 0
case_ services '#include "chart/chart_forms.h"' 1
case_ services '#include "catalog/object_files.h"' 0
case_ catalog '#include "skyview/chart_time.h"' 1
case_ app '#include "skyview/chart_time.h"' 0
case_ scope '#include "skyview/star_field.h"' 0
case_ skyview '#include "catalog/object_files.h"' 0
case_ skyview '#include "services/serial_port.h"' 1
case_ services '#include "skyview/chart_time.h"' 1
case_ skyview '#include "chart/chart_forms.h"' 1
case_ app '#include "chart/chart_forms.h"' 0

# Circles inside a folder, a module being a header and its source, each pair
# in a folder of its own: circle FOLDER "LINE FOR a.cpp" "LINE FOR b.cpp" EXPECTED
# (FOLDER/circle_a.cpp and FOLDER/circle_b.cpp, with their headers).
circles=()
circle() {
  local a="$1/circle_a" b="$1/circle_b"
  printf '// %s\n%s\n' "$1" "$2" > "$work/$a.cpp"
  printf '// %s\n%s\n' "$1" "$3" > "$work/$b.cpp"
  echo "// $1" > "$work/$a.h"
  echo "// $1" > "$work/$b.h"
  circles+=("$1|$2|$3|$4")
}
circle chart '#include "chart/circle_b.h"' '#include "chart/circle_a.h"' 1
circle scope '#include "circle_b.h"' '#include <scope/circle_a.h>' 1
circle app '#include "app/circle_b.h"' '#include "app/circle_b.h"' 0

check_tree
if [[ $status != 1 ]]; then
  fail "the tree of every case: status $status (expected 1): $out"
fi
for c in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$c"
  if [[ $expected == 1 && "$out" != *"$file:2: includes"* ]]; then
    fail "$line: $file:2 not named: $out"
  elif [[ $expected == 0 && "$out" == *"$file:"* ]]; then
    fail "$line: $file named, though it passes: $out"
  else
    echo "ok   ${file%/*} with $line"
  fi
done
for c in "${circles[@]}"; do
  IFS='|' read -r folder a b expected <<<"$c"
  named="$folder: modules that include each other in a circle: $folder/circle_a $folder/circle_b"
  if [[ $expected == 1 && "$out" != *"$named"* ]]; then
    fail "circle $a / $b: no line \"$named\" in: $out"
  elif [[ $expected == 0 && "$out" == *"$folder: modules"* ]]; then
    fail "circle $a / $b: a circle named in $folder: $out"
  else
    echo "ok   circle $a / $b"
  fi
done

# The passing cases alone: the check passes and says so.
for c in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$c"
  [[ $expected == 1 ]] && rm "$work/$file"
done
for c in "${circles[@]}"; do
  IFS='|' read -r folder a b expected <<<"$c"
  [[ $expected == 1 ]] && rm "$work/$folder"/circle_[ab].*
done
check_tree
if [[ $status == 0 && "$out" == "layers: every include goes downward" ]]; then
  echo "ok   the passing cases alone"
else
  fail "the passing cases alone: status $status (expected 0): $out"
fi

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
if [[ $? == 1 && "$out" == *"check-layers.sh: liborv_scope.a: not built"* ]]; then
  echo "ok   an archive not built"
else
  echo "FAIL an archive not built: $out"
  failures=$((failures + 1))
fi
# A list that is missing, a folder or empty: the check names it, in words
# of its own (no shell or nm message) after the check's name, and fails.
: > "$lib/empty.txt"
for list in "$lib/missing.txt" "$lib" "$lib/empty.txt"; do
  out=$(bash "$work/scripts/check-layers.sh" "$list" 2>&1)
  status=$?
  if [[ $status != 0 && "$out" == *"check-layers.sh: $list: "* && "$out" != *"nm:"* && "$out" != *"No such file"* \
        && "$out" != *"a.out"* && "$out" != *"line "[0-9]* ]]; then
    echo "ok   the list ${list##*/}"
  else
    echo "FAIL the list $list: status $status: $out"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
