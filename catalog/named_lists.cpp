/*
 * Ties the entries of four fixed observing lists to record indexes in an object file and reads
 * records through them. ResolveNamedLists looks up the catalogue and number of a list entry among
 * the layout's shared records and stores the index, or -1, in the table of its list. The getters
 * pass through ReadListEntry, which checks the bounds and gives the stored index to
 * GetObjectRecord. The tables are global state, so what a getter returns depends on the last
 * resolve or clear. FindNamedList gives a caller with a catalogue code the size and getter of the
 * list.
 */
#include "catalog/named_lists.h"

#include <algorithm>
#include <iterator>

#include "catalog/named_list_tables.h"
#include "catalog/object_files.h"

int16_t MessierRecordTable[110];
int16_t CaldwellRecordTable[109];
int16_t HerschelRecordTable[400];
int16_t BestNgcRecordTable[110];

namespace {

// Record of (catalog, number) among the shared records, -1 when absent.
int16_t FindShared(const ObjectFileLayout& layout, int catalog, int32_t number) {
  const auto& v = layout.Shared;
  auto less = [](const SharedObjectRecord& a, const SharedObjectRecord& b) {
    return a.Catalog != b.Catalog ? a.Catalog < b.Catalog : a.Number < b.Number;
  };
  // The shared records are grouped by catalogue, each group ascending; look
  // in the group of the catalogue.
  auto first = std::find_if(v.begin(), v.end(),
                            [&](const SharedObjectRecord& r) { return r.Catalog == catalog; });
  auto last = std::find_if(first, v.end(),
                           [&](const SharedObjectRecord& r) { return r.Catalog != catalog; });
  const SharedObjectRecord key{int16_t(catalog), number, 0};
  auto it = std::lower_bound(first, last, key, less);
  // lower_bound stops at the first number not below the wanted one, so a gap yields a neighbour
  // and the number has to be compared. A catalogue without a group leaves first, last and it at
  // the end. An index above 32767 does not fit the int16_t tables and counts as absent.
  if (it == last || it->Number != number || it->Record > 32767) return -1;
  return int16_t(it->Record);
}

[[nodiscard]] bool ReadListEntry(const int16_t* table, int32_t size, int32_t n,
                                 ObjectRecord* out) {
  if (n < 0 || n >= size) return false;
  return GetObjectRecord(table[n], out) != 0;
}

}  // namespace

// The loops run to the length of the source lists, so a list must not be longer than its table.
void ResolveNamedLists(const ObjectFileLayout& layout) {
  for (size_t i = 0; i < std::size(kMessierList); ++i)
    MessierRecordTable[i] = FindShared(layout, kMessierList[i].Catalog, kMessierList[i].Number);
  for (size_t i = 0; i < std::size(kCaldwellList); ++i)
    CaldwellRecordTable[i] =
        FindShared(layout, kCaldwellList[i].Catalog, kCaldwellList[i].Number);
  for (size_t i = 0; i < std::size(kHerschelNgcList); ++i)
    HerschelRecordTable[i] = FindShared(layout, kCatNgc, kHerschelNgcList[i]);
  for (size_t i = 0; i < std::size(kBestNgcList); ++i)
    BestNgcRecordTable[i] = FindShared(layout, kCatNgc, kBestNgcList[i]);
}

// Static storage starts as zeros, and 0 would name a record; hence the initialiser at the end of
// the file calls this at start-up.
void ClearNamedLists() {
  std::fill(std::begin(MessierRecordTable), std::end(MessierRecordTable), int16_t(-1));
  std::fill(std::begin(CaldwellRecordTable), std::end(CaldwellRecordTable), int16_t(-1));
  std::fill(std::begin(HerschelRecordTable), std::end(HerschelRecordTable), int16_t(-1));
  std::fill(std::begin(BestNgcRecordTable), std::end(BestNgcRecordTable), int16_t(-1));
}

int GetMessierObject(int32_t n, ObjectRecord* out) {
  return ReadListEntry(MessierRecordTable, int32_t(std::size(MessierRecordTable)), n, out) ? 1 : 0;
}
int GetCaldwellObject(int32_t n, ObjectRecord* out) {
  return ReadListEntry(CaldwellRecordTable, int32_t(std::size(CaldwellRecordTable)), n, out) ? 1 : 0;
}
int GetHerschelObject(int32_t n, ObjectRecord* out) {
  return ReadListEntry(HerschelRecordTable, int32_t(std::size(HerschelRecordTable)), n, out) ? 1 : 0;
}
int GetBestNgcObject(int32_t n, ObjectRecord* out) {
  return ReadListEntry(BestNgcRecordTable, int32_t(std::size(BestNgcRecordTable)), n, out) ? 1 : 0;
}

// The result points into a static table and stays valid while the program runs.
const NamedList* FindNamedList(int32_t catalogCode) {
  static constexpr NamedList kLists[] = {
      {kCatMessier, int32_t(std::size(MessierRecordTable)), GetMessierObject, "M"},
      {kCatCaldwell, int32_t(std::size(CaldwellRecordTable)), GetCaldwellObject, "C"},
      {kCatHerschel, int32_t(std::size(HerschelRecordTable)), GetHerschelObject, nullptr},
      {kCatBestNgc, int32_t(std::size(BestNgcRecordTable)), GetBestNgcObject, nullptr},
  };
  for (const NamedList& list : kLists)
    if (list.catalogCode == catalogCode) return &list;
  return nullptr;
}

namespace {
// Until an object file opens, no entry has a record.
const bool kListsCleared = (ClearNamedLists(), true);
}  // namespace
