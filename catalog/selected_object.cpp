/*
 * Keeps the one selected object and the finder's state in two globals, which the functions here
 * fill, copy out and clear. Clearing drops the selected mark and the name but leaves the record in
 * place. One table turns a record's catalogue into an information tab or a list code. Adding to
 * the chart's list goes through an installed function pointer, after which the list is searched
 * for the row to make current.
 */
#include "catalog/selected_object.h"

#include <cstdio>
#include <cstring>

#include "catalog/selection_list.h"
#include "shell/forms.h"

SelectedObjectRecord SelectedObject;
FinderStateRecord FinderState;

namespace {
// Null until SetChartListAdder runs; until then AddSelectedToChartList only looks the object up.
ChartListAdder chartListAdder = nullptr;
constexpr uint32_t kSelectedObjectFinderForm = 2350;
constexpr uint32_t kUserCatalog = 63;

struct KindRow {
  uint32_t catalog;
  int infoTab;
  int listCode;
};
constexpr KindRow kKinds[] = {
    {9, kInfoTabCaldwell, kListCaldwell},   {12, kInfoTabComets, kListComet},
    {13, kInfoTabConstellations, kListUser}, {25, kInfoTabHerschel, kListHerschel},
    {40, kInfoTabMessier, kListMessier},    {41, kInfoTabMeteorShowers, kListMeteorShower},
    {45, kInfoTabPlanets, kListBody},       {49, kInfoTabBestNgc, kListBestNgc},
    {54, kInfoTabBrightStars, kListStar},   {63, kInfoTabUser, 15},
};

const KindRow* FindKind(const ObjectRecord* rec) {
  if (!rec) return nullptr;
  // A user's own object under a body's or bright star's catalogue and
  // number is of neither kind.
  int32_t index = 0;
  if ((rec->Catalog == kCatPlanet || rec->Catalog == kCatBrightStars) && ProgramObjectOfLine(*rec, &index) == kListMemo)
    return nullptr;
  for (const KindRow& row : kKinds)
    if (row.catalog == rec->Catalog) return &row;
  return nullptr;
}
}  // namespace

void SetSelectedObject(const ObjectRecord* rec, int32_t sourceIndex) {
  if (!rec) return;
  SelectedObject.record = *rec;
  // The precision stops the read at the end of a name field that has no terminator. A nameless
  // record of another catalogue leaves the earlier name standing.
  if (rec->Catalog == kUserCatalog || rec->Name[0] != 0)
    std::snprintf(SelectedObject.name, sizeof SelectedObject.name, "%.*s", int(sizeof rec->Name), rec->Name);
  SelectedObject.sourceIndex = sourceIndex;
  SelectedObject.kind = kInfoTabFinder;
  SelectedObject.isSelected = 1;
}

int GetSelectedObject(ObjectRecord* dest, int32_t* sourceIndex) {
  if (!dest) return -1;
  *dest = SelectedObject.record;
  if (sourceIndex) *sourceIndex = SelectedObject.sourceIndex;
  // Returned even when nothing is selected, since clearing keeps the kind; HasSelectedObject tells
  // the cases apart.
  return SelectedObject.kind;
}

int GetSelectionKind() { return SelectedObject.kind; }

int GetSelectedName(char* dest, int size) {
  if (dest && size > 0) std::snprintf(dest, size_t(size), "%s", SelectedObject.name);
  return 1;
}

int HasSelectedObject() { return SelectedObject.isSelected; }

void ClearSelectedObject() {
  SelectedObject.isSelected = 0;
  SelectedObject.name[0] = 0;
  FinderState.found = 0;
  FinderState.numberText[0] = 0;
}

void SetRecordName(ObjectRecord* rec, const char* text) {
  if (!rec) return;
  std::snprintf(rec->Name, sizeof rec->Name, "%.*s", static_cast<int>(sizeof rec->Name - 1), text ? text : "");
}

int KindToInfoTab(const ObjectRecord* rec) {
  const KindRow* row = FindKind(rec);
  return row ? row->infoTab : kInfoTabFinder;
}

int KindToListCode(const ObjectRecord* rec) {
  const KindRow* row = FindKind(rec);
  return row ? row->listCode : kListUser;
}

int AddSelectedToChartList() {
  if (chartListAdder) chartListAdder(&SelectedObject.record, -1);
  // The adder returns nothing, so the entry is searched for afterwards; this also finds an object
  // that was already listed.
  const int entry =
      SelectionList.entries.empty() ? -1 : FindSelectionEntry(SelectionList.entries.data(), SelectedObject.record);
  // An entry index is not a row: with shownIndex {0, 3, 7}, entry 7 is row 2.
  SelectionList.currentRow = entry < 0 ? -1 : FindShownSelectionRow(entry);
  return 1;
}

void OpenFinder(uint32_t /*callerFormId*/, int catalogCode) {
  ClearSelectedObject();
  if (catalogCode >= 0) FinderState.catalogCode = catalogCode;
  GotoForm(kSelectedObjectFinderForm);
}

void SetChartListAdder(ChartListAdder adder) { chartListAdder = adder; }
