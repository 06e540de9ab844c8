// Catalogue services the form layer and start-up call: the object list and the list kept between runs, memo exchange, and the
// dialog procedures of the catalogue forms.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/messages.h"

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

// Reads "userlists/<name>" of the user folder into the list (flag 0); a
// missing file changes nothing.
void LoadUserList(const char* name, int userCatalogFlag);
// Writes the list as "userlists/<name>.lst" when it holds an entry.
void SaveUserList(const char* name);
int ImportListFromMemo();
int ExportListToMemo();

void FreeConstellationLines();
void FreeObsLogRecord();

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

// Remembers the caller, clears the selected object and goes to the finder.
void OpenFinder(uint32_t callerFormId, int catalogCode);

intptr_t ObjectInfoFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ListManagerFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t SelectionCriteriaFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t NightTripperFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ImageViewerFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t FinderAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t ObserverLogFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
