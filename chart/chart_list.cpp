/*
 * Adds one object to the shared selection list, or finds it there, and makes its row current;
 * entries holds the objects and the shown arrays map rows to them.
 */
#include "chart/chart_list.h"

#include <cstddef>

#include "catalog/object_record_codec.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "chart/chart_state.h"
#include "chart/projection_engine.h"

void AddToChartList(const ObjectRecord* rec, int32_t listCode) {
  SelectionListRecord& l = SelectionList;
  if (!rec || l.entries.empty()) return;
  int32_t old = l.shownCount;
  if (listCode < 0) listCode = KindToListCode(rec);
  if (l.shownCount < 0 || l.entryCount < 0) {
    old = 0;
    l.entryCount = 0;
  }
  l.shownCount = l.entryCount;
  PresetSelectionCriteria(0, 0, 0);
  int32_t n = l.shownCount;
  const int32_t most = MaxSelectedCount();
  // A full list gives its last entry to the new object.
  if (n >= most) {
    n = n - 1;
    l.shownCount = n;
  }
  if (AddSelectionEntry(rec->Number, listCode, l.entries.data(), *rec)) {
    // With a limit of 100 and 100 entries all shown, n is 99 and old drops to 99: the new object
    // takes over both the last entry and its row.
    if (l.entryCount >= most) old -= 1;
    if (old < 0 || old > n) old = old < 0 ? 0 : n;  // rows never outrun entries
    l.shownIndex[std::size_t(old)] = n;
    l.shownEntries[std::size_t(old)] = &l.entries[std::size_t(n)];
    TransformObjectArray(&l.entries[std::size_t(n)], 1);
    // The end mark sits one past the last entry, so entries must hold one more than
    // MaxSelectedCount.
    l.entries[std::size_t(n) + 1].SetObjectNumber(-1);
    l.entryCount = n + 1;
    l.shownCount = old + 1;
    l.currentRow = old;
    InvalidateChartCache();
    return;
  }
  const int e = FindSelectionEntry(l.entries.data(), *rec);
  l.shownCount = old;
  const int row = FindShownSelectionRow(e);
  if (row >= 0) {
    l.currentRow = row;
  } else {
    l.currentRow = e;
    l.classFilter = 0;
  }
}
