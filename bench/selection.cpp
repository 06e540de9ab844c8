// The selection list's fill, filter and name order over a full list, and the
// visibility rating.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "catalog/visibility.h"
#include "records/preferences.h"

namespace {

// Refills the list from the start by resetting both counts; the entry storage must have been
// allocated before. Since 7919 is 79 more than 7840, the numbers run 1, 80, 159 and so on,
// wrapping at 7840 with no repeat among the 500. One object in three has a name, so the name order
// meets both named and unnamed entries.
void FillFullList() {
  SelectionFillLimit = MaxSelectedCount();
  SelectionList.shownCount = 0;
  SelectionList.entryCount = 0;
  ObjectRecord r{};
  r.Catalog = 42;
  r.Magnitude = 9.5f;
  r.Size1 = 4;
  for (int i = 0; i < 500; ++i) {
    r.Number = (i * 7919) % 7840 + 1;  // scattered NGC numbers
    r.Type = i % 42;
    std::snprintf(r.Name, sizeof r.Name, "%s", i % 3 ? "" : "Named object");
    if (AddSelectionEntry(0, 99, SelectionList.entries.data(), r))
      SelectionList.entryCount = ++SelectionList.shownCount;
  }
}

void BM_AddAndFilterFullList(benchmark::State& state) {
  Preferences.MaxSelectedItems = 10;  // 500 entries
  AllocSelectionList();
  for (auto _ : state) {
    FillFullList();
    benchmark::DoNotOptimize(FilterSelectionList(4, SelectionList.entries.data(), SelectionList.entryCount));
  }
  FreeSelectionList();
}
BENCHMARK(BM_AddAndFilterFullList)->Unit(benchmark::kMicrosecond);

void BM_NameOrderFullList(benchmark::State& state) {
  Preferences.MaxSelectedItems = 10;
  AllocSelectionList();
  FillFullList();
  // The sort works in place, so each pass gets this unsorted copy back while the timer is paused;
  // otherwise later passes would sort a list already in order.
  const auto filled = SelectionList.entries;
  for (auto _ : state) {
    state.PauseTiming();
    SelectionList.entries = filled;
    state.ResumeTiming();
    SortSelectionByName(SelectionList.entryCount);
  }
  FreeSelectionList();
}
BENCHMARK(BM_NameOrderFullList)->Unit(benchmark::kMicrosecond);

void BM_VisibilityRating(benchmark::State& state) {
  int32_t best = 0;
  double m = 8.4;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VisibilityRating(200, 1200, 21.2, m, 11, 7, &best));
    // The magnitude creeps from 8.4 to just past 12 and starts again, so the rating is not
    // computed for one fixed input.
    m = m > 12 ? 8.4 : m + 0.01;
  }
}
BENCHMARK(BM_VisibilityRating);

}  // namespace
