/*
 * Keeps the chart's date, its local sidereal time and what depends on them in step.
 * SetChartTimeAndTarget writes a given moment, while UpdateCurrentTime advances the stored one;
 * both derive ChartLst through SetChartLst once the date is written. They clear flags in
 * ChartFrame so that projections made for an older moment are redone. ResetChartState puts this
 * shared state back to its start values.
 */
#include "skyview/chart_time.h"

#include <cstring>

#include "catalog/object_place.h"
#include "catalog/selection_list.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_moon.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_state.h"
#include "skyview/chart_view.h"
#include "skyview/projection_state.h"
#include "skyview/star_buffers.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "compute/sidereal.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "shell/device_utils.h"

namespace {
constexpr double kHoursToFix = kFixPerHour;
bool refreshedOnce = false;  // ChartRefreshTime holds a time

// Monotonic whole seconds of the program clock (64-bit: no wrap).
uint64_t NowSeconds() { return plat::GetClock().Ticks() / 1000u; }

void SetChartLst(int year, int month, int day, int hour, int minute, int second) {
  const double lst = LocalSiderealTime(year, month, day, hour, minute, second, ObserverSite.Longitude,
                                       ObserverSite.GmtOffset);
  ChartLst.hours = static_cast<float>(lst);
  // Derived from the float just stored, not from lst, so both fields of ChartLst start from the
  // same rounded time.
  ChartLst.fix = static_cast<int32_t>(static_cast<double>(ChartLst.hours) * kHoursToFix);
  SetChartEpoch(DateTimeToJD(year, month, day, hour, minute, second, ObserverSite.GmtOffset));
}
}  // namespace

void SetChartTimeAndTarget(const ObjectRecord* target, int year, int month, int day, int hour, int minute) {
  CurrentYear = year;
  CurrentDay = day;
  CurrentHour = hour;
  CurrentMinute = minute;
  CurrentMonth = month;
  SetChartLst(year, month, day, hour, minute, 0);
  // ResetChartState leaves -1 in LastChartLst, outside the hours of a day, so the first call after
  // it marks the caches stale.
  if (ChartLst.hours != LastChartLst) {
    ChartFrame.listProjected = 0;
    ChartFrame.starsProjected = 0;
    LastChartLst = ChartLst.hours;
  }
  if (target) {
    std::memcpy(&ChartTarget, target, sizeof ChartTarget);
    // A body handed over with the place a form shows (the Correction
    // setting's) is drawn where it stands in the site's sky.
    double ra = 0, dec = 0;
    if (SeenPlaceAt(ChartTarget, DateTimeToJD(year, month, day, hour, minute, 0, ObserverSite.GmtOffset), &ra, &dec)) {
      ChartTarget.Ra = static_cast<float>(ra);
      ChartTarget.Dec = static_cast<float>(dec);
    }
  }
  SelectionList.currentRow = 0;
  HandChartEntry(0);
}

int UpdateCurrentTime(int force) {
  const uint64_t now = NowSeconds();
  uint64_t elapsed = 0;
  if (!refreshedOnce) {
    refreshedOnce = true;
    ChartRefreshTime = now;
  } else {
    elapsed = now - ChartRefreshTime;
  }
  if (elapsed < 300 && force != 1) return 0;

  int y = CurrentYear, mo = CurrentMonth, d = CurrentDay, h = CurrentHour, mi = CurrentMinute, sec = CurrentSecond;
  // While ChartLst.hours is 0, as after a reset, there is no earlier chart time to run on from, so
  // the device clock is read in manual mode too.
  if (Preferences.TimeUpdate == 1 && ChartLst.hours != 0.0f) {
    // "Manual": the program's own time runs on by the time that passed.
    AddMinutes(&y, &mo, &d, &h, &mi, static_cast<int>(elapsed / 60));
    // With 400 s elapsed, 6 minutes were added above and 40 s remain: from second 30 that makes
    // 70, so the loop adds one more minute and leaves 10.
    sec += static_cast<int>(elapsed % 60);
    while (sec > 59) {
      AddMinutes(&y, &mo, &d, &h, &mi, 1);
      sec -= 60;
    }
  } else {
    GetLocalDateTime(&y, &mo, &d, &h, &mi, &sec);
  }
  SetCurrentDateTime(y, mo, d, h, mi, sec);  // tells the date hook too
  SetChartLst(CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
  ChartFrame.lastCentred = -2;
  ChartFrame.listProjected = 0;
  ChartFrame.starsProjected = 0;
  ChartRefreshTime = now;
  SetChartRotation(ChartFrame.turnAngle);
  ComputeMoonState(CurrentYear, CurrentMonth, CurrentDay, CurrentHour);
  ChartFrame.shifted = 0;
  return 1;
}

void ResetChartState() {
  ZoomScaleTable = kZoomScaleStart;
  ZoomSizeFactorTable = {-1.0f, -1.0f};
  ZoomIndex = 2;
  HorizonZoomIndex = 2;
  ChartFrame = {};
  ChartLst = {};
  LastChartLst = -1.0f;
  ChartRefreshTime = 0;
  // Without this the next UpdateCurrentTime would measure its elapsed time from 0 and could
  // refresh although force is 0.
  refreshedOnce = false;
  ChartTarget = {};
  ResetChartChoice();
  ChartViewCentre = {};
  ChartProjection = {};
  ClearChartEpoch();
  ProjectionState = {};
  MoonState = {};
  MarkStarBufferEmpty();
  MarkObjectBufferEmpty();
}
