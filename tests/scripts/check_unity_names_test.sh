#!/usr/bin/env bash
# scripts/check-unity-names.sh on a small tree: each case is a pair of
# sources in a folder of its own (or two folders), and one run of the check
# over the tree must name each failing case's name with both files and none
# of the passing cases'; a tree of the passing cases alone passes.
set -uo pipefail
source "$(dirname "$0")/tree_check.sh" check-unity-names.sh

# case_ FOLDER NAME EXPECTED "FIRST SOURCE" "SECOND SOURCE" [SECOND FOLDER]:
# FOLDER/NAME_a.cpp and FOLDER/NAME_b.cpp (or SECOND FOLDER/NAME_b.cpp);
# EXPECTED 1: the check names NAME with both files, 0: it names neither.
cases=()
case_() {
  local folder=$1 name=$2 expected=$3 other=${6:-$1}
  mkdir -p "$work/$folder" "$work/$other"
  printf '%s\n' "$4" > "$work/$folder/${name}_a.cpp"
  printf '%s\n' "$5" > "$work/$other/${name}_b.cpp"
  cases+=("$folder/${name}_a.cpp|$other/${name}_b.cpp|$name|$expected")
}
mkdir -p "$work/catalog"
printf '%s\n' '#pragma once' 'namespace orv { int Shared(int); int Shared(double); int ReadField(const char*); }' \
  > "$work/catalog/shared.h"

case_ ephemeris SumSeries 1 'static double SumSeries(int s, double t) { return s * t; }' \
  'namespace { template <int N> double SumSeries(const double (&terms)[N]) { return terms[0]; } }'
case_ skyevents OnForm 1 'namespace { template <typename F> void OnForm(F f) { f(); } }' \
  'namespace { template <typename F> void OnForm(F f, bool erase) { if (erase) f(); } }'
case_ skyevents Elements 1 'namespace { struct Elements { double a; }; }' \
  'namespace { struct TLE {}; TLE& Elements() { static TLE t; return t; } }'
case_ catalog ReadField 1 'namespace orv { int ReadField(const char*) { return 0; } }' \
  'namespace orv { namespace { void ReadField(int id) { (void)id; } } }'
case_ eclipse kScale 1 'namespace { constexpr double kScale = 2; }' 'namespace { constexpr int kScale = 3; }'
case_ tests/moon Feature 1 'namespace { int Feature(int x) { return x; } }' \
  'namespace { int Feature(double x) { return int(x); } }'
case_ scope Mode 1 'namespace { enum Mode { kSlew, kTrack }; }' 'namespace { enum Other { kTrack = 2 }; }'
case_ tools/ppcbuild Problem 1 'namespace ppc { namespace { void Problem(int) {} } }' \
  'namespace ppc { namespace { template <typename... A> void Problem(const char*, A...) {} } }'
case_ catalog Shared 0 'namespace orv { int Shared(int x) { return x; } }' \
  'namespace orv { int Shared(double x) { return int(x); } }'
case_ chart Redraw 0 'namespace { void Redraw() {} }' 'namespace { void Redraw(int) {} }' scope
case_ tests/compute Row 0 'struct Table { struct Row {}; }; using Row = Table::Row;' 'using Row = Table::Row;'
case_ tests/app kProgram 0 'namespace two_copies { const int kProgram = 1; }' 'namespace { const int kProgram = 2; }'
case_ settings Scoped 0 'namespace { enum class Page { kSite }; }' 'namespace { enum class Tab { kSite }; }'
case_ tests/shell Macro 0 'TEST(Shell, One) {}' 'TEST(Shell, Two) {}'
case_ bench Bench 0 'namespace { void Bench() {} }' 'namespace { void Bench(int) {} }'
case_ tools/monkey Main 0 'int main() { return 0; }' 'namespace { void Main() {} }'
case_ chart Member 0 'struct ChartA { void Draw(); }; void ChartA::Draw() {}' \
  'struct ChartB { void Draw(int); }; void ChartB::Draw(int) {}'

check_tree
if [[ $status != 1 ]]; then
  fail "the tree of every case: status $status (expected 1): $out"
fi
for c in "${cases[@]}"; do
  IFS='|' read -r a b name expected <<<"$c"
  line=$(grep -F "$a:" <<<"$out" | grep -F "$b:")
  if [[ $expected == 1 && -z "$line" ]]; then
    fail "$name: no line naming $a and $b in: $out"
  elif [[ $expected == 0 && ( "$out" == *"$a:"* || "$out" == *"$b:"* ) ]]; then
    fail "$name: $a or $b named, though the pair passes: $out"
  else
    echo "ok   $name ($a, $b)"
  fi
done

# The passing cases alone: the check passes and says so.
for c in "${cases[@]}"; do
  IFS='|' read -r a b name expected <<<"$c"
  [[ $expected == 1 ]] && rm "$work/$a" "$work/$b"
done
check_tree
if [[ $status == 0 && "$out" == "unity names: every file-scope name belongs to one source of its unit" ]]; then
  echo "ok   the passing cases alone"
else
  fail "the passing cases alone: status $status (expected 0): $out"
fi
exit $((failures > 0))
