#include "skyview/chart_list.h"

#include <algorithm>
#include <cstddef>

#include "catalog/object_place.h"
#include "catalog/object_record_codec.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_state.h"
#include "skyview/projection_engine.h"
#include "compute/calendar.h"
#include "records/preferences.h"

void AddToChartList(const ObjectRecord* rec, int32_t listCode, int32_t recordIndex) {
  SelectionListRecord& l = SelectionList;
  if (!rec || l.entries.empty()) return;
  ObjectRecord chosen = *rec;  // rec may be ChartTarget itself
  // A body is listed and drawn where it stands in the site's sky at the
  // chart's moment, whatever place the form that hands it shows.
  double seenRa = 0, seenDec = 0;
  if (SeenPlaceAt(chosen, CurrentDateTimeJd(ObserverSite.GmtOffset), &seenRa, &seenDec)) {
    chosen.Ra = static_cast<float>(seenRa);
    chosen.Dec = static_cast<float>(seenDec);
  }
  rec = &chosen;
  int32_t old = l.shownCount;
  if (listCode < 0) listCode = KindToListCode(rec);
  if (l.shownCount < 0 || l.entryCount < 0) {
    old = 0;
    l.entryCount = 0;
  }
  l.shownCount = l.entryCount;
  PresetSelectionCriteria(0, 0, 0);
  const int32_t n = l.shownCount;
  // A list at the selections' limit takes the object as one entry more
  // while its capacity holds it: no entry of the user's is given up for it.
  // A place no list file holds (the next start would leave it out as
  // damaged) is not listed.
  const bool sound = rec->Ra >= 0.0f && rec->Ra <= 24.0f && rec->Dec >= -90.0f && rec->Dec <= 90.0f;
  const int32_t limit = SelectionFillLimit;
  SelectionFillLimit = std::max(limit < 0 ? MaxSelectedCount() : limit, n + 1);
  const int added = sound && AddSelectionEntry(recordIndex < 0 ? rec->Number : recordIndex, listCode, l.entries.data(), *rec);
  SelectionFillLimit = limit;
  if (added) {
    if (old < 0 || old > n) old = old < 0 ? 0 : n;  // rows never outrun entries
    l.shownIndex[std::size_t(old)] = n;
    l.shownEntries[std::size_t(old)] = &l.entries[std::size_t(n)];
    TransformObjectArray(&l.entries[std::size_t(n)], 1);
    l.entries[std::size_t(n) + 1].SetObjectNumber(-1);
    l.entryCount = n + 1;
    l.shownCount = old + 1;
    l.currentRow = old;
    InvalidateChartCache();
    ChooseChartObject(chosen, n);
    return;
  }
  // Listed already, or the list is full: the object is chosen all the same.
  const int e = FindSelectionEntry(l.entries.data(), chosen);
  l.shownCount = old;
  ChooseChartObject(chosen, e);
  const int row = e >= 0 ? FindShownSelectionRow(e) : -1;
  l.currentRow = row;
  if (row < 0 && e >= 0) l.classFilter = 0;
}

void AddToChartList(const ObjectRecord* rec, int32_t listCode) { AddToChartList(rec, listCode, -1); }
