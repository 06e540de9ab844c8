// The object information: one object of a catalogue tab (or handed over by
// another form) for the program's date, time and site, shown on form 112.
// The fields, bars and sky view it draws: catalog/object_info_compose.h.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/object_info_compose.h"
#include "catalog/object_info_state.h"
#include "catalog/object_record_codec.h"
#include "shell/rect.h"

// Rows of a tab (N); 0 for tab 10 and any tab outside 0..10.
int32_t InfoTabRowCount(int tab);
// Catalogue code of a tab's lookups; -1 for tab 10 and outside.
int InfoTabCatalogCode(int tab);
// The tab a caller's list code opens (-1: a star not of the bright-star
// list, which becomes the selected object; -2 keeps the tab).
int InfoTabOfListCode(int listCode, const ObjectRecord& rec);

// Another form hands an object over; the caller then opens form 112. An
// object no page lists (a star of another catalogue) is the form's own
// object, never the selected object: looking at it adds it to no list.
void SetObjectInfoTarget(const ObjectRecord* rec, int listCode);
// A list's object that no page lists (a user's own line) handed over as it
// is, under the name its list shows; no selected object is left behind.
void SetObjectInfoOwnTarget(const ObjectRecord* rec, const char* name);
// A list entry handed over as tonight's list composed it (rec, name): the
// page row the entry stands for (a body, bright star, named-list object,
// comet or minor planet, constellation, shower, user-catalogue line), else
// the entry's own object under the name the list shows.
void SetObjectInfoEntry(const SelectionEntry& e, const ObjectRecord& rec, const char* name);
// The selected object the form shows becomes its own when the form closes:
// a list form opened next takes no object from a look.
void KeepInfoSelection();

// The date rule of the form: the device clock when the time update is
// automatic; when manual and no date is set, the list's criteria date (a list
// is shown) or the device clock.
void ApplyInfoDateRule();
void ShowInfoDateTime(int year, int month, int day, int hour, int minute, int second);
void SetInfoTimeNow();

// Loads the object of (tab, currentIndex), names it and composes it.
void LoadInfoObject();
// Row painter of the object popup.
void DrawInfoListRow(int16_t row, Rect* bounds, int selected);
// The name a row of the object list shows (narrow); "" for none.
std::string InfoListRowName(int row);
void PreviousInfoObject();
void NextInfoObject();

// The picture of the shown object: "M%d" on the Messier tab, the body name
// on the Planet tab, a bright star's own name, else prefix and number.
std::string InfoPictureName(int tab, int index, const ObjectRecord& rec);
// The thumbnail of an object's class or type, as a bitmap id; 0 when it has
// none (a single star has none).
int ClassOrTypePicture(const ObjectRecord& rec);

// Telescope limiting magnitude of the composition: whole centimetres of
// aperture, 5 log10 D + 7.5, one decimal.
double InfoLimitingMagnitude(int apertureMm);

// Views of the form 112.
void ShowInfoObjectOnChart();
void GotoInfoObject();
void ShowInfoDetails();
void SetInfoTab(int tab);
void InfoTabChosen(int tab);
