// The NightTripper (form 1800): tonight's list row by row with its symbols,
// a class filter, and a panel with the chosen object's place for the list's
// date and time, its rating, size, eyepiece, rise and set and a thumbnail;
// buttons to add, delete, sort and clear, and to go to the chart, the
// telescope, the criteria, the list manager and the pictures.
#pragma once

#include <cstdint>

#include "catalog/object_record_codec.h"
#include "ephemeris/rise_set.h"
#include "platform/messages.h"
#include "shell/rect.h"

// What the panel shows: the entry index (-1 none), its composed record,
// whether it is the Sun, and the values drawn last.
struct TripperPanelRecord {
  int32_t entry = -1;
  ObjectRecord record{};
  int32_t showsSun = 0;
  int32_t picture = 0;  // bitmap of the thumbnail, 0 none
  double ra = 0, dec = 0, altitude = 0, azimuth = 0;  // apparent place, hours and degrees
  double rise = 0, transit = 0, set = 0;              // local hours
  DayCourse course = DayCourse::kCrosses;             // whether it crosses the horizon that day
  double rating = 0;
};
extern TripperPanelRecord TripperPanel;
// The entry shown in the panel, -1 none.
extern int32_t CurrentTripperEntry;
// 1 while the panel shows the Sun.
extern int32_t TripperShowsSun;

// Adds the object chosen in the finder, refilters and shows the current row.
void RefreshNightTripperList();
// Fills the panel for the list view's selected row.
void ShowTripperEntry();
void ClearTripperPanel();
// The row painter of list 1803.
void DrawTripperRow(int16_t row, Rect* bounds, int selected);
// Buttons 1832 (chart), 1831 (criteria), 1833 (telescope) and 1840 (pictures).
void ShowTripperOnChart();
void OpenTripperCriteria();
void GotoTripperEntry();
void ShowTripperPictures();

intptr_t NightTripperFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
