// The object list: the entries the finder, the charts and the list forms
// show, the criteria preset that starts a new list, and the build that fills
// it.
#pragma once

#include <cstdint>
#include <vector>

// Results: 1 = success, 0 = failure; functions named for a number return it.

// One 72-byte entry of the object list, stored unchanged in list files.
struct SelectionEntry {
  uint8_t bytes[72];
  int32_t ObjectNumber() const;  // byte 16; -1 marks a free entry
  void SetObjectNumber(int32_t number);
  float Ra() const;   // byte 28, hours
  float Dec() const;  // byte 32, degrees
  void SetPosition(float raHours, float decDegrees);
};
static_assert(sizeof(SelectionEntry) == 72);

struct SelectionListRecord {
  std::vector<SelectionEntry> entries;  // the capacity
  int32_t shownCount = -1;
  int32_t entryCount = 0;
  int32_t classFilter = 0;
  int32_t currentIndex = -1;
};
extern SelectionListRecord SelectionList;

// The number of entries the object list is made with.
int GetCatalogCapacity();
// (Re)allocates the list for GetCatalogCapacity() entries and empties it; 1.
int AllocSelectionList();
void FreeSelectionList();

// Sets the criteria to one catalogue, class and type (visibility, eyepiece and
// magnitude choices 0; the date from the device clock when the time update is
// automatic or no date is set); when the list shows no row, marks its first
// entries free and its shown count 0.
void PresetSelectionCriteria(int classFilter, int catalogCode, int typeIndex);
// Fills the object list with the objects that meet the criteria; returns the
// number of rows shown. Until the catalogue search is written the list is
// filled by the installed builder, if any, and otherwise stays empty.
int BuildSelectionList();
using SelectionListBuilder = int (*)();
void SetSelectionListBuilder(SelectionListBuilder builder);
