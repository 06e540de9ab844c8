/*
 * Keeps the state the charts share: zoom tables and indexes, the frame, the sidereal time and the
 * target record. A date and time enters through SetChartTimeAndTarget or UpdateCurrentTime, and
 * both turn it into ChartLst through SetChartLst. A changed sidereal time makes projected
 * positions stale, so these paths clear the listProjected and starsProjected flags.
 * ResetChartState puts the tables, the records and the refresh timer back to their starting values
 * together.
 */
#include "chart/chart_time.h"

#include <cstring>

#include "catalog/selection_list.h"
#include "chart/chart_projection.h"
#include "chart/chart_symbols.h"
#include "chart/projection_engine.h"
#include "chart/star_layers.h"
#include "compute/calendar.h"
#include "compute/sidereal.h"
#include "platform/core/clock.h"
#include "records/preferences.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"

namespace {
constexpr double kHoursToFix = 4392264.877774095;  // 2pi/24 x 2^24 per hour
constexpr int32_t kUnitScale = 65536;
// Fixed-point scales where 65536 stands for 1.0, so the second entry, 91750, is about 1.4. This
// constant copy is what ResetChartState restores after the working table has been multiplied.
constexpr std::array<int32_t, kZoomCount> kZoomScaleStart = {65536,   91750,   115015,   153354,   230031,
                                                              306708,  458752,  688128,   1376256,  2752512,
                                                              5505024, 13762560, 16500000};
bool refreshedOnce = false;  // ChartRefreshTime holds a time

// Monotonic whole seconds of the program clock (64-bit: no wrap).
uint64_t NowSeconds() { return plat::GetClock().Ticks() / 1000u; }

// The hours are rounded to float first and the fixed-point angle is derived from that float, so
// both fields describe the same instant. For example, 6 hours gives about 26353589, a quarter turn
// in radians times 2^24.
void SetChartLst(int year, int month, int day, int hour, int minute, int second) {
  const double lst = LocalSiderealTime(year, month, day, hour, minute, second, ObserverSite.Longitude,
                                       ObserverSite.GmtOffset);
  ChartLst.hours = static_cast<float>(lst);
  ChartLst.fix = static_cast<int32_t>(static_cast<double>(ChartLst.hours) * kHoursToFix);
}
}  // namespace

std::array<int32_t, kZoomCount> ZoomScaleTable = kZoomScaleStart;
const std::array<int16_t, kZoomCount> ZoomFieldTenths = {1800, 1500, 1200, 900, 600, 450, 300,
                                                         200,  100,  50,   25,  10,  5};
const std::array<const char*, kZoomCount> ZoomListTexts = {"180\xB0", "150\xB0", "120\xB0", "90\xB0", "60\xB0",
                                                           "45\xB0",  "30\xB0",  "20\xB0",  "10\xB0", "5\xB0",
                                                           "2.5\xB0", "1\xB0",   "0.5\xB0"};
// A negative first entry marks the table as not yet filled; GetZoomSizeFactor fills it on first
// use.
std::array<float, kZoomCount> ZoomSizeFactorTable = {-1.0f, -1.0f};
int32_t ZoomIndex = 2;
int32_t HorizonZoomIndex = 2;
ChartFrameRecord ChartFrame;
ChartLstRecord ChartLst;
float LastChartLst = -1.0f;
uint64_t ChartRefreshTime = 0;
ObjectRecord ChartTarget = {};

// Each factor is 2 divided by the field in degrees of the same row of ZoomFieldTenths: 180 degrees
// gives 1/90, 20 gives 0.1 and 0.5 gives 4. A change to the fields needs the same change here.
void FillZoomSizeFactorTable() {
  ZoomSizeFactorTable = {1.0f / 90, 1.0f / 75, 1.0f / 60, 1.0f / 45, 1.0f / 30, 1.0f / 22.5f, 1.0f / 15,
                         0.1f,      0.2f,      0.4f,      0.8f,      2.0f,      4.0f};
}

float GetZoomSizeFactor(int zoom) {
  if (ZoomSizeFactorTable[0] < 0.0f) FillZoomSizeFactorTable();
  if (zoom < 0 || zoom >= kZoomCount) return 0.0f;
  return ZoomSizeFactorTable[static_cast<size_t>(zoom)];
}

// Works once per reset: the first entry doubles as the marker. With density 2 it becomes 131072,
// so a second call finds it differs from 65536 and returns instead of scaling twice.
void ApplyZoomScaleDensity(int density) {
  if (density <= 1 || ZoomScaleTable[0] != kUnitScale) return;
  for (int32_t& s : ZoomScaleTable) s *= density;
}

int ZoomSlewRate(int zoom) {
  if (zoom < 5) return 0;
  if (zoom < 8) return 1;
  if (zoom < 10) return 2;
  return 3;
}

void GetChartFrame(int32_t* centreX, int32_t* centreY, int32_t* pixelScaleX, int32_t* pixelScaleY) {
  if (centreX) *centreX = ChartFrame.centreX;
  if (centreY) *centreY = ChartFrame.centreY;
  if (pixelScaleX) *pixelScaleX = ChartFrame.pixelScaleX;
  if (pixelScaleY) *pixelScaleY = ChartFrame.pixelScaleY;
}

void GetChartLst(float* lstHours) {
  if (lstHours) *lstHours = ChartLst.hours;
}

void SetChartTimeAndTarget(const ObjectRecord* target, int year, int month, int day, int hour, int minute) {
  CurrentYear = year;
  CurrentDay = day;
  CurrentHour = hour;
  CurrentMinute = minute;
  CurrentMonth = month;
  SetChartLst(year, month, day, hour, minute, 0);
  // Projections are dropped only when the sidereal time differs from the one last recorded here,
  // so reopening at the same time can reuse them.
  if (ChartLst.hours != LastChartLst) {
    ChartFrame.listProjected = 0;
    ChartFrame.starsProjected = 0;
    LastChartLst = ChartLst.hours;
  }
  if (target) std::memcpy(&ChartTarget, target, sizeof ChartTarget);
  SelectionList.currentRow = 0;
}

void SetChartTarget(const ObjectRecord* target) {
  if (target) std::memcpy(&ChartTarget, target, sizeof ChartTarget);
}

void GetChartTarget(ObjectRecord* out) {
  if (out) std::memcpy(out, &ChartTarget, sizeof ChartTarget);
}

// The first call only starts the timer, so it does nothing more unless forced. A call that returns
// early leaves ChartRefreshTime alone, so the elapsed seconds keep adding up towards 300.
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
  // A sidereal time of exactly 0, as ResetChartState leaves it, sends even manual mode to the
  // device clock.
  if (Preferences.TimeUpdate == 1 && ChartLst.hours != 0.0f) {
    // "Manual": the program's own time runs on by the time that passed.
    AddMinutes(&y, &mo, &d, &h, &mi, static_cast<int>(elapsed / 60));
    // With 410 s elapsed, 6 minutes are added above and 50 s here; a CurrentSecond of 30 then
    // makes 80, which the loop turns into one more minute and 20 s.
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
  // Moved on forced runs too, so in manual mode the same elapsed seconds are not added again next
  // time.
  ChartRefreshTime = now;
  SetChartRotation(ChartFrame.turnAngle);
  ComputeMoonState(CurrentYear, CurrentMonth, CurrentDay, CurrentHour);
  ChartFrame.shifted = 0;
  return 1;
}

// The fraction is dropped and the result is at least 1: a scale of 1.5 gives 1, and so does 0.75.
int ChartDensity() {
  const int d = static_cast<int>(DisplayScaleX);
  return d < 1 ? 1 : d;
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
  // With this cleared, the next UpdateCurrentTime starts a new interval rather than measuring from
  // the zeroed ChartRefreshTime.
  refreshedOnce = false;
  ChartTarget = {};
  ChartProjection = {};
  ProjectionState = {};
  MoonState = {};
  MarkStarBufferEmpty();
  MarkObjectBufferEmpty();
}
