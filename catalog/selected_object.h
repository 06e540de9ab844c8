// The one selected object that the finder found or another form handed over,
// with the finder's own state, and the mappings from a catalogue code to the
// object information's tab and to the selection list's list code.
#pragma once

#include <cstdint>

#include "catalog/object_record_codec.h"

struct SelectedObjectRecord {
  ObjectRecord record{};
  int32_t sourceIndex = 0;  // index of the object in the source it came from
  uint8_t isSelected = 0;
  char name[32] = "";       // display name, at most 31 characters
  int32_t kind = 10;        // InfoTab of the selection; 10 "Finder"
};
extern SelectedObjectRecord SelectedObject;

// The object the finder found last, kept for the run whoever unselects it:
// its catalogue, the number typed (or the row's) and the popup's row.
struct FinderKeptRecord {
  uint8_t valid = 0;
  int32_t catalogCode = 0;
  char numberText[16] = "";
  int32_t listChoice = 0;
};

// What the finder keeps between openings.
struct FinderStateRecord {
  int32_t catalogCode = 40;  // Messier at start
  uint8_t found = 0;
  char numberText[16] = "";
  int32_t listChoice = 0;    // row of the object popup
  FinderKeptRecord kept;     // not reset by ClearSelectedObject
};
extern FinderStateRecord FinderState;

// Tabs of the object information form.
enum InfoTab : int32_t {
  kInfoTabBrightStars = 0,
  kInfoTabCaldwell = 1,
  kInfoTabComets = 2,
  kInfoTabConstellations = 3,
  kInfoTabHerschel = 4,
  kInfoTabMessier = 5,
  kInfoTabMeteorShowers = 6,
  kInfoTabPlanets = 7,
  kInfoTabBestNgc = 8,
  kInfoTabUser = 9,
  kInfoTabFinder = 10,
};

// Copies rec (nothing without one); the name follows when rec's name is set
// or rec is a user object; kind becomes 10, the object selected.
void SetSelectedObject(const ObjectRecord* rec, int32_t sourceIndex);
// Copies the record and the source index out; returns kind, -1 without dest.
int GetSelectedObject(ObjectRecord* dest, int32_t* sourceIndex);
int GetSelectionKind();
// Writes the selection's name into dest (size bytes); 1.
int GetSelectedName(char* dest, int size);
int HasSelectedObject();
// Unselects and empties the name and the finder's found flag and number
// text; the record, source index and kind are kept.
void ClearSelectedObject();
// Copies at most 19 characters of text into rec's name.
void SetRecordName(ObjectRecord* rec, const char* text);
int KindToInfoTab(const ObjectRecord* rec);
int KindToListCode(const ObjectRecord* rec);
// Puts the selected object into the chart's list (or finds it there) and
// makes currentRow the row that shows it, -1 when the list cannot take it or
// does not show it; 1.
int AddSelectedToChartList();
// Clears the selection; a catalogue code of 0 or more becomes the finder's
// (-1 keeps the last); then goes to the finder.
void OpenFinder(uint32_t callerFormId, int catalogCode);

// The chart lies above the catalogue: the program's start installs its
// AddToChartList (record, list code or -1).
using ChartListAdder = void (*)(const ObjectRecord* rec, int32_t listCode);
void SetChartListAdder(ChartListAdder adder);
