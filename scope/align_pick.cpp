/*
 * Carries an alignment star between the sky chart and an alignment form. One clock reading, held
 * in an AlignClock, feeds the time of day, the sidereal time, the chart time and the apparent
 * place, so they can all describe the same moment. The pick functions set the chart's mode, fill
 * its object list and aim it, and CursorSelectionEntry then tells which entry the cursor is on.
 */
#include "scope/align_pick.h"

#include "catalog/object_record_codec.h"
#include "catalog/object_selection.h"
#include "catalog/selection_list.h"
#include "skyview/chart_time.h"
#include "compute/angle_format.h"
#include "compute/sidereal.h"
#include "compute/site_reduction.h"
#include "ephemeris/observer_altaz.h"
#include "records/preferences.h"
#include "scope/dispatcher.h"
#include "shell/device_utils.h"
#include "shell/fields.h"
#include "shell/form_state.h"
#include "shell/forms.h"

namespace {

constexpr uint32_t kSkyChartForm = 1900;

// SetField takes no form, so without this test a value could land in another form's field of the
// same id.
void Show(plat::WindowId form, int id, const char* text) {
  if (form != 0 && GetActiveForm() == form) SetField(id, text);
}

}  // namespace

AlignClock ReadAlignClock() {
  AlignClock c{};
  GetLocalDateTime(&c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second);
  return c;
}

// 06:30:00 gives 6.5 hours, so 97.5 degrees.
double AlignTimeOfDayDeg(const AlignClock& c) { return (c.hour + c.minute / 60.0 + c.second / 3600.0) * 15; }

double AlignClockLst(const AlignClock& c) {
  return LocalSiderealTime(c.year, c.month, c.day, c.hour, c.minute, c.second, ObserverSite.Longitude,
                           ObserverSite.GmtOffset);
}

void ShowAlignAngle(plat::WindowId form, int id, double deg) {
  char text[64];
  DMSToStr(text, deg, sizeof text);
  Show(form, id, text);
}

void ShowAlignHorizontal(plat::WindowId form, int id, double deg) {
  char text[64];
  if (Preferences.MountType == 0)
    HMSToStr(text, deg / 15, sizeof text);
  else
    DMSToStr(text, deg, sizeof text);
  Show(form, id, text);
}

void BeginAlignStarPick() {
  Preferences.ChartType = 3;
  Preferences.AlignPickMode = 1;
}

bool SelectAlignStars() {
  SelectObjectsCount(0, 54, 0);
  return SelectionList.entryCount > 0;
}

// Reads entries[0] unchecked: call it only after SelectAlignStars returned true.
void TargetFirstSelectionEntry(const AlignClock& c) {
  ObjectRecord first{};
  SelectionEntryToChartObject(first, SelectionList.entries[0]);
  SetChartTimeAndTarget(&first, c.year, c.month, c.day, c.hour, c.minute);
  SelectionList.currentRow = 0;
}

// currentRow counts shown rows only; ShownSelectionEntry turns it into an index of the full list,
// which is range-checked again.
int CursorSelectionEntry() {
  const int row = SelectionList.currentRow;
  const int index = row >= 0 && row < SelectionList.shownCount ? ShownSelectionEntry(row) : -1;
  return index >= 0 && index < static_cast<int>(SelectionList.entries.size()) ? index : -1;
}

void OpenChartToPick(int32_t* pending) {
  *pending = 1;
  GotoForm(kSkyChartForm);
}

void AlignApparentPlace(const AlignClock& c, double raHours, double decDeg, double* apparentRa, double* apparentDec,
                        double* altitude, double* azimuth) {
  ApparentAltAz(raHours, decDeg, apparentRa, apparentDec, altitude, azimuth, 3, c.year, c.month, c.day, c.hour,
                c.minute, c.second);
}

// An equatorial reading of 2.5 hours comes out as 37.5 degrees.
bool ReadMountDegrees(double* hor, double* elv) {
  double first = 0, second = 0;
  if (!ScopeGetRaDec(&first, &second)) return false;
  *hor = Preferences.MountType == 0 ? first * 15 : first;
  *elv = second;
  return true;
}
