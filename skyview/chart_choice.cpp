#include "skyview/chart_choice.h"

#include <algorithm>
#include <cstdio>

#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/selection_list.h"
#include "skyview/chart_state.h"
#include "skyview/chart_view.h"
#include "skyview/entry_place.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "resources/ids.h"

ChartChoiceRecord ChartChoice;

namespace {

int EntryLimit() {
  const SelectionListRecord& l = SelectionList;
  return static_cast<int>(std::clamp<int64_t>(l.entryCount, 0, static_cast<int64_t>(l.entries.size())));
}

// The catalogue's record of an entry by its list code; false when the list
// code names none or the catalogue cannot give it.
bool CatalogueRecord(const SelectionEntry& e, ObjectRecord* out) {
  const int index = e.RecordIndex();
  // A user's own object is its entry: its record index is its line's row
  // or number, no record of a catalogue.
  if (EntryIsOwnLine(e)) return false;
  switch (e.ListCodeValue()) {
    case kListBody: return false;
    case kListStar:
      // A bright star's record is its place of the moment and its magnitude.
      return e.CatalogCode() == kCatBrightStars && BrightStarMagnitude(index, &out->Magnitude);
    case kListMessier: return GetMessierObject(index, out) != 0;
    case kListCaldwell: return GetCaldwellObject(index, out) != 0;
    case kListHerschel: return GetHerschelObject(index, out) != 0;
    case kListBestNgc: return GetBestNgcObject(index, out) != 0;
    default: return GetObjectRecord(index, out) != 0;
  }
}

}  // namespace

ObjectRecord ChartRecordOfEntry(const SelectionEntry& e) {
  ObjectRecord rec{};
  const bool catalogued = CatalogueRecord(e, &rec);
  if (!catalogued) rec = ObjectRecord{};
  // The entry's own identity and place: what the list, the goto and the
  // information take it by.
  rec.Catalog = EntryRecordCatalog(e);
  rec.Number = e.ObjectNumber();
  rec.Type = e.TypeIndex();
  rec.Constellation = e.Constellation();
  rec.Ra = e.Ra();
  rec.Dec = e.Dec();
  EntryPlaceAtChartMoment(e, &rec.Ra, &rec.Dec);  // a body where the chart's moment puts it
  // A bright star's magnitude as its catalogue holds it (sixteenths), which
  // the entry keeps in tenths only.
  const float catalogueMagnitude = rec.Magnitude;
  rec.Magnitude = static_cast<float>(e.Magnitude10() * 0.1);
  if (catalogued && e.ListCodeValue() == kListStar) rec.Magnitude = catalogueMagnitude;
  rec.Size1 = e.Size1();
  rec.Size2 = e.Size2();
  rec.PositionAngle = e.Extra();
  rec.ClassCode = static_cast<int16_t>(e.ClassCode());
  if (rec.Name[0] == 0) std::snprintf(rec.Name, sizeof rec.Name, "%.14s", e.Name());
  return rec;
}

ObjectRecord SkyPointRecord(double raHours, double decDeg, int32_t number) {
  ObjectRecord t{};
  t.Number = number;
  t.Ra = static_cast<float>(raHours);
  t.Dec = static_cast<float>(decDeg);
  const int c = FindConstellation(raHours, decDeg,
                                  DateTimeToJD(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute,
                                               CurrentSecond, ObserverSite.GmtOffset));
  t.Constellation = c >= 0 ? c : 0;
  return t;
}

void ChooseChartObject(const ObjectRecord& rec, int entry) {
  if (&rec != &ChartTarget) ChartTarget = rec;
  ChartChoice.made = 1;
  ChartChoice.handed = 0;
  ChartChoice.handedEntry = -1;
  ChartChoice.catalog = -1;
  if (entry >= 0 && entry < EntryLimit()) {
    const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(entry)];
    ChartChoice.number = e.ObjectNumber();
    ChartChoice.catalog = e.CatalogCode();
    std::snprintf(ChartChoice.name, sizeof ChartChoice.name, "%.14s", e.Name());
    ChartChoice.ra = e.Ra();
    ChartChoice.dec = e.Dec();
  }
  ChartViewCentre.panned = 0;
  ChartFrame.lastCentred = -2;
}

void ChooseChartEntry(int entry) {
  if (entry < 0 || entry >= EntryLimit()) return;
  ChooseChartObject(ChartRecordOfEntry(SelectionList.entries[static_cast<size_t>(entry)]), entry);
}

int ChosenEntry() {
  if (ChartChoice.catalog < 0) return -1;
  const int n = EntryLimit();
  for (int i = 0; i < n; ++i) {
    const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(i)];
    if (EntryStandsFor(e, ChartChoice.number, ChartChoice.catalog, ChartChoice.name, ChartChoice.ra, ChartChoice.dec))
      return i;
  }
  return -1;
}

int ChosenRow() {
  const int e = ChosenEntry();
  return e < 0 ? -1 : FindShownSelectionRow(e);
}

int ShowChosenRow() {
  const int e = ChosenEntry();
  if (e >= 0) {
    const SelectionEntry& entry = SelectionList.entries[static_cast<size_t>(e)];
    ChartTarget.Ra = entry.Ra();
    ChartTarget.Dec = entry.Dec();
    EntryPlaceAtChartMoment(entry, &ChartTarget.Ra, &ChartTarget.Dec);
  }
  SelectionList.currentRow = e < 0 ? -1 : FindShownSelectionRow(e);
  return SelectionList.currentRow;
}

void HandChartEntry(int entry) {
  ChartChoice.handed = 1;
  ChartChoice.handedEntry = entry;
  ChartChoice.handedCatalog = -1;
  if (entry >= 0 && entry < EntryLimit()) {
    const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(entry)];
    ChartChoice.handedNumber = e.ObjectNumber();
    ChartChoice.handedCatalog = e.CatalogCode();
    std::snprintf(ChartChoice.handedName, sizeof ChartChoice.handedName, "%.14s", e.Name());
    ChartChoice.handedRa = e.Ra();
    ChartChoice.handedDec = e.Dec();
  }
}

namespace {

// The entry that holds the handed object now: the list may have been sorted
// or an entry deleted since it was handed. The index as handed when the
// object is no longer listed (a list built anew).
int HandedEntryNow() {
  const ChartChoiceRecord& c = ChartChoice;
  const int n = EntryLimit();
  const int e = c.handedEntry;
  if (c.handedCatalog < 0 || e < 0) return e;
  const auto standsFor = [](int i) {
    const ChartChoiceRecord& handed = ChartChoice;
    return EntryStandsFor(SelectionList.entries[static_cast<size_t>(i)], handed.handedNumber, handed.handedCatalog,
                          handed.handedName, handed.handedRa, handed.handedDec);
  };
  if (e < n && standsFor(e)) return e;
  for (int i = 0; i < n; ++i)
    if (standsFor(i)) return i;
  return e;
}

}  // namespace

void TakeHandedChoice() {
  const SelectionListRecord& l = SelectionList;
  if (ChartChoice.handed || !ChartChoice.made) {
    const int n = EntryLimit();
    // The entry handed; before any choice, the one at the list's current row.
    int e = ChartChoice.handed ? HandedEntryNow()
            : l.currentRow >= 0 && l.currentRow < l.shownCount ? ShownSelectionEntry(l.currentRow)
                                                               : -1;
    if ((e < 0 || e >= n) && n > 0) e = FindSelectionEntry(l.entries.data(), ChartTarget);
    if (e >= 0 && e < n) {
      const SelectionEntry& entry = l.entries[static_cast<size_t>(e)];
      if (EntryStandsFor(entry, ChartTarget.Number, static_cast<int16_t>(ChartTarget.Catalog), ChartTarget.Name,
                         ChartTarget.Ra, ChartTarget.Dec))
        ChooseChartObject(ChartTarget, e);
      else
        ChooseChartEntry(e);
    } else if (ChartChoice.handed) {
      ChooseChartObject(ChartTarget, -1);
    }
  }
  ShowChosenRow();
}

void ResetChartChoice() { ChartChoice = ChartChoiceRecord{}; }
