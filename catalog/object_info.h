// The object information: one object of a catalogue tab (or handed over by
// another form) for the program's date, time and site, shown on form 112.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "shell/rect.h"

struct OffscreenWindow;

struct ObjectInfoStateRecord {
  ObjectRecord infoObject{};  // the object shown; for stars the class code holds B-V x 10
  int32_t tab = 5;            // InfoTab, Messier at start
  int32_t currentIndex = 0;   // 1-based within the tab; 0 or -1 none
  int32_t lastIndex = 0;      // of the last composed object; -1 none
  uint8_t objectValid = 0;    // 1 while infoObject holds a composed object
  char name[20] = "";         // as the object popup shows it
  char secondName[64] = "";
  double rise = 0, transit = 0, set = 0;  // local hours of the last composition
  double rating = 0;                      // drawn by the last composition
  int32_t screenWidth = 0, screenHeight = 0;
  OffscreenWindow* starField = nullptr;  // the sky view's surface
  Rect starFieldRect{};
  SelectionEntry starFieldEntry{};       // the one entry the sky view marks
};
extern ObjectInfoStateRecord ObjectInfoState;

// Rows of a tab (N); 0 for tab 10 and any tab outside 0..10.
int32_t InfoTabRowCount(int tab);
// Catalogue code of a tab's lookups; -1 for tab 10 and outside.
int InfoTabCatalogCode(int tab);
// The tab a caller's list code opens (-1: a star not of the bright-star
// list, which becomes the selected object; -2 keeps the tab).
int InfoTabOfListCode(int listCode, const ObjectRecord& rec);

// Another form hands an object over; the caller then opens form 112.
void SetObjectInfoTarget(const ObjectRecord* rec, int listCode);

// The date rule of the form: the device clock when the time update is
// automatic; when manual and no date is set, the list's criteria date (a list
// is shown) or the device clock.
void ApplyInfoDateRule();
void ShowInfoDateTime(int year, int month, int day, int hour, int minute, int second);
void SetInfoTimeNow();

// Loads the object of (tab, currentIndex), names it and composes it.
void LoadInfoObject();
// Fills the fields of form 112 and draws its bars, symbol and sky view.
void ComposeObjectInfo(const ObjectRecord& rec);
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

// Help of the information fields (codes 0..18; above 18 nothing).
void ShowFieldHelp(int code, const ObjectRecord& rec);

// Telescope limiting magnitude of the composition: whole centimetres of
// aperture, 5 log10 D + 7.5, one decimal.
double InfoLimitingMagnitude(int apertureMm);

// Views of the form 112.
void FreeInfoStarField();
void ShowInfoObjectOnChart();
void GotoInfoObject();
void ShowInfoDetails();
void SetInfoTab(int tab);
void InfoTabChosen(int tab);
