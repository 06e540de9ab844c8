/*
 * Carries out the choices made on the chart form: zoom, view direction, list filter, chart mode
 * and typed positions. They act through shared state, chiefly ChartFrame, ChartViewCentre,
 * SelectionList and Preferences.ChartType, and the chart type decides which zoom index, centring
 * method and list tests apply. SwitchChartMode ties the parts together, setting the mode first and
 * then refreshing time, buffers, zoom and list. FillObjectList builds the row tables that
 * DrawChartListRow later reads, so rows can be drawn only after a fill.
 */
#include "chart/chart_zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/constellations.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_colours.h"
#include "chart/chart_draw.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "skyview/projection_engine.h"
#include "skyview/star_buffers.h"
#include "skyview/star_field_view.h"
#include "skyview/star_layers.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "records/preferences.h"
#include "services/scope_seam.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/modal_dialogs.h"
#include "shell/rect.h"

namespace {
// Turns a fixed-point angle, radians with 24 fraction bits, into degrees.
constexpr double kFixToDeg = 57.29577951308232 / 16777216.0;
constexpr double kChartZoomDegToRad = 0.017453292519943295;

int ClampedZoom(int zoom) { return std::clamp(zoom, 0, kZoomCount - 1); }

// The smallest of the three sizes, so an index below it is valid in each of the parallel tables.
int ListLimit() {
  const SelectionListRecord& l = SelectionList;
  return static_cast<int>(std::min({l.entries.size(), l.shownIndex.size(), l.shownEntries.size()}));
}
}  // namespace

// Returns the zoom really used, which may differ from the one asked for: 20 becomes the last row,
// 12. Chart type 1 remembers its zoom apart from the other types. Nothing is drawn here; that is
// left to the caller.
int SetChartZoom(int zoom) {
  zoom = ClampedZoom(zoom);
  ChartFrame.lastCentred = -2;
  if (Preferences.ChartType == 1)
    HorizonZoomIndex = zoom;
  else
    ZoomIndex = zoom;
  // Buffered screen positions belong to the old zoom.
  MarkStarBufferEmpty();
  MarkObjectBufferEmpty();
  if (Preferences.CardCatalog != 0) OpenStarFile(zoom);
  OpenObjectIndexFile(zoom);
  // The slew rate follows the zoom only while tracking with a drive that is not an encoder drive.
  if (ScopeTracking && ScopeSeam.ScopeDriveId() != 0 && !ScopeSeam.IsEncoderDrive())
    ScopeSeam.ScopeSetSlewRate(ZoomSlewRate(zoom));
  return zoom;
}

// Row 0 gives -180, row 4 gives 0 and row 7 gives 135.
int ViewDirectionTurnAngle(int row) { return 45 * row - 180; }

// Runs against the row order: row 1 gives 315 and row 7 gives 45. The remainder turns row 0's 360
// into 0.
float ViewDirectionLongitude(int row) { return static_cast<float>((360 - 45 * row) % 360); }

void SetViewDirection(int row) {
  if (row < 0 || row >= kViewDirections) return;
  ChartFrameRecord& f = ChartFrame;
  switch (Preferences.ChartType) {
    case 0: {
      const int turn = ViewDirectionTurnAngle(row);
      // Positions already projected are turned by the difference only, so this must read the old
      // turnAngle before it is replaced. Going from row 4 to row 6 turns them by 90.
      RotateProjectedPositions(turn - f.turnAngle);
      f.turnAngle = turn;
      SetChartRotation(turn);
      break;
    }
    case 1: {
      // Centre on the sky point at that azimuth, 80 scaled pixels down.
      const double azimuth = 45.0 * row;
      // Dividing by 64 first keeps the value within 32 bits: 315 degrees gives 82575360, while 315
      // x 2^24 would overflow. Together with the shift by 10 below, that makes a division by
      // 65536.
      const int32_t q = static_cast<int32_t>(azimuth * 0.015625 * 16777216.0);
      const int x = f.centreX - (FixedMul24(q, f.pixelScaleX) >> 10);
      const int y = static_cast<int>(80 * DisplayScaleY);
      float ra = 0, dec = 0;
      ScreenToRaDec(x, y, &ra, &dec);
      SetChartViewCentre(ra, dec);
      f.lastCentred = -3;
      break;
    }
    default:
      // The star field modes turn by longitude alone; the latitude of the view stays as it was.
      SetChartViewCentre(ViewDirectionLongitude(row), ChartViewCentre.latitude);
      break;
  }
  DrawSkyChart();
}

// Zooms 0 to 8 have a word each, 140 to 148, and zooms 9 to 12 share word 149.
int ZoomViewWord(int zoom) { return 140 + std::min(ClampedZoom(zoom), 9); }

int GetZoomViewSetting() { return GetPreferencesWord(ZoomViewWord(ChartFrame.zoom)); }

// The list is refiltered only when the row changes, but it is refilled in either case, so choosing
// the same row again still rebuilds the shown rows.
ObjectListAction ApplyTypeFilter(int row) {
  SelectionListRecord& l = SelectionList;
  if (row != l.classFilter) {
    l.classFilter = row;
    // Rows 1..6 keep one class; "All", the list actions and any other row show every type.
    FilterSelectionList(row >= 1 && row <= 6 ? row : 0, nullptr, 0);
  }
  return FillObjectList();
}

// Rows that stand for an action return the form to open, or clear the list; other rows rebuild the
// shown rows and return the default action. The action rows set classFilter back to 0, so the next
// call fills the list instead of repeating the action.
ObjectListAction FillObjectList() {
  SelectionListRecord& l = SelectionList;
  ObjectListAction act;
  switch (l.classFilter) {
    case kTypeRowClearList:
      ClearSelectedObject();
      l.entryCount = 0;
      l.classFilter = 0;
      if (!l.entries.empty()) l.entries[0].SetObjectNumber(-1);
      // Zero rather than a negative count: RefreshChartList skips a negative one, and the emptied
      // list must still be reported.
      l.shownCount = 0;
      l.currentRow = -1;
      RefreshChartList();
      return act;
    case kTypeRowEditList:
      l.classFilter = 0;
      act.form = 1800;
      return act;
    case kTypeRowLoadSaveList:
    case kTypeRowLoadCatalog:
      // Read before classFilter is reset on the next line, since both rows share this branch.
      act.managerMode = l.classFilter == kTypeRowLoadCatalog ? 1 : 0;
      l.classFilter = 0;
      act.form = 1050;
      return act;
    default:
      break;
  }
  if (l.shownCount < 0 && l.entryCount <= 0) return act;  // never filled
  const int filter = l.classFilter;
  const int mode = Preferences.ChartType;
  const int n = std::clamp(l.entryCount, 0, ListLimit());
  int rows = 0;
  for (int i = 0; i < n; ++i) {
    SelectionEntry& entry = l.entries[size_t(i)];
    // Clearing slot i cannot harm a row already written, because rows never exceeds i. If the
    // second of three entries is rejected, shownIndex ends as 0, 2, -1.
    l.shownIndex[size_t(i)] = -1;
    if (filter > 0 && filter <= 6) {
      const int type = entry.TypeIndex();
      if (type < 0 || type >= kObjectTypes || ObjectTypeTable[type].Display == 0) continue;
    }
    // Mode 3 drops entries whose third direction component is negative and keeps those at exactly
    // zero.
    if (mode == 3 && entry.Direction(2) < 0) continue;
    if ((mode == 0 || mode == 1) && entry.ScreenMark() != 0) continue;
    l.shownIndex[size_t(rows)] = i;
    // Points into entries and owns nothing, so it holds only as long as that storage stays in
    // place.
    l.shownEntries[size_t(rows)] = &entry;
    ++rows;
  }
  l.shownCount = rows;
  // The chosen object's row, wherever the filter put it (-1 while hidden).
  ShowChosenRow();
  RefreshChartList();
  return act;
}

// Optional hook told the new row count; while it is null, RefreshChartList does nothing.
void (*ChartListRowCount)(int rows) = nullptr;

void RefreshChartList() {
  if (SelectionList.shownCount < 0) return;
  if (ChartListRowCount) ChartListRowCount(SelectionList.shownCount);
}

// Any mode outside 0 to 4 is ignored. Between two star field modes the sky point in the middle of
// the chart is carried over; any switch that involves mode 0 or 1 skips that conversion.
void SwitchChartMode(int mode, int zoomRow) {
  if (mode < 0 || mode > 4) return;
  const int from = Preferences.ChartType;
  // Horizon frame for Whole Sky and Visible Sky, equatorial for Equatorial Sky.
  const int rotate = mode == 4 ? 0 : 1;
  if (from <= 1 || mode <= 1) {
    // The centres of the two families are in other frames: the new mode
    // centres on the chosen object.
    if ((from <= 1) != (mode <= 1)) ChartViewCentre.panned = 0;
    Preferences.ChartType = mode;
    if (mode >= 2) RefreshSkyProjection(rotate);
  } else {
    float lon = 0, lat = 0;
    ChartRect r;
    GetChartViewCentre(&lon, &lat, &r);
    FixAngle ra = 0, dec = 0;
    // Must come before SetSkyProjection: the screen middle has to be turned into RA and Dec while
    // the old projection still holds.
    ScreenToSky(r.x + r.w / 2, r.y + r.h / 2, &ra, &dec);
    Preferences.ChartType = mode;
    SetSkyProjection(rotate, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, 0, 0);
    int32_t x = 0, y = 0, z = 0;
    RaDecToVector(ra, dec, &x, &y, &z);
    // Degrees, the unit SetChartViewCentre and DrawStarField take.
    double longitude = FixAtan2(x, y) * kFixToDeg;
    // Brings a negative angle into the range up to 360, so -90 becomes 270.
    if (longitude < 0) longitude += 360.0;
    const double latitude = FixAsin(z) * kFixToDeg;
    // The same place in the new frame: panned or not, as it was.
    const int32_t panned = ChartViewCentre.panned;
    SetChartViewCentre(static_cast<float>(longitude), static_cast<float>(latitude));
    ChartViewCentre.panned = panned;
  }
  // The new ChartType must already be stored here, because SetChartZoom picks the zoom index by it
  // and FillObjectList its visibility tests. The forced update recomputes the sidereal time and
  // clears the projection flags even if 300 s have not passed.
  UpdateCurrentTime(1);
  FreeChartBuffers();
  SetChartZoom(zoomRow);
  FillObjectList();
}

// Gives each accepted position its own number; input that cannot be read uses none up.
int32_t ManualInputCounter = 30000;

// Returns false for a null out or unreadable fields, and out is written only at the end, so a
// failed call leaves the caller's record untouched. A null name becomes an empty one, and a long
// name is cut to fit.
bool MakeManualInputRecord(int raDec, const char* name, const char* first, const char* second, ObjectRecord* out) {
  double a = 0, b = 0;
  if (!out || ReadPositionFields(raDec ? 1 : 0, first, second, &a, &b) != 0) return false;
  ObjectRecord rec{};
  rec.Catalog = 63;
  rec.Number = ManualInputCounter++;
  std::snprintf(rec.Name, sizeof rec.Name, "%s", name ? name : "");
  rec.Type = 19;
  if (raDec) {
    rec.Ra = static_cast<float>(a);
    rec.Dec = static_cast<float>(b);
  } else {
    double ra = 0, dec = 0;
    // The conversion uses the chart's sidereal time, so ChartLst must be current: the same
    // altitude and azimuth give another RA at another time.
    AltAzToRaDec(ChartLst.hours, a * kChartZoomDegToRad, b * kChartZoomDegToRad, &ra, &dec);
    // That is the place of date; the list keeps J2000.
    ChartPlaceToJ2000(&ra, &dec);
    rec.Ra = static_cast<float>(ra);
    rec.Dec = static_cast<float>(dec);
  }
  rec.Constellation = FindConstellation(rec.Ra, rec.Dec,
                                        DateTimeToJD(CurrentYear, CurrentMonth, CurrentDay, CurrentHour,
                                                     CurrentMinute, CurrentSecond, ObserverSite.GmtOffset));
  *out = rec;
  return true;
}

// The row leads through shownIndex to the entry, and both steps are range-checked, so a row past
// the end or a slot holding -1 draws nothing.
void DrawChartListRow(int row, int x, int y) {
  SelectionListRecord& l = SelectionList;
  if (row < 0 || row >= std::min(l.shownCount, ListLimit())) return;
  const int i = l.shownIndex[size_t(row)];
  if (i < 0 || i >= std::min(l.entryCount, ListLimit())) return;
  const SelectionEntry& e = l.entries[size_t(i)];
  const double sx = DisplayScaleX, sy = DisplayScaleY;
  char name[16];
  std::snprintf(name, sizeof name, "%.14s", e.Name());
  const Rect cell{x, y, static_cast<int32_t>(18 * sx), static_cast<int32_t>(2 * sy + 13 * sy)};
  // SetForeColor hands back the previous colour, which is restored after the symbol cell is
  // cleared. At scale 1 that cell is 18 by 15 pixels, so the text to its right is not erased here.
  const uint32_t ink = SetForeColor(ChartColours.background);
  FillRectangle(&cell, 0);
  SetForeColor(ink);
  if (EntrySymbolType(e) == 30)
    DrawStarSprite(GetDrawTarget(), ChartFrame.zoom, e.Magnitude10() / 10, e.ClassCode(), x + int(7 * sx),
                   y + int(7 * sy));
  else
    DrawObjectSymbol(EntrySymbolType(e), e.ObjectNumber(), 1, x + int(8 * sx), y + int(7 * sy));
  // An HR star by its name; a user's own line under an HR number by its own.
  if (e.CatalogCode() == 28 && !EntryIsOwnLine(e))
    BrightStarName(e.ObjectNumber(), x + int(20 * sx), y, 0);
  else
    DrawTextAtCurrentFont(name, static_cast<int>(std::strlen(name)), x + int(20 * sx), y);
}

// The first matching zone wins, and right and bottom edges are exclusive. At scale 1 on 240 x 320
// the compass covers x 0 to 59 and y 280 to 319, the tool column x 229 to 239 and y 21 to 180, and
// the corner x 209 to 238 and y 310 to 319. A hidden compass or tool bar gives its area back to
// the tests that follow.
ChartPenZone ChartPenZoneAt(int x, int y, int width, int height) {
  const auto in = [&](int rx, int ry, int rw, int rh) { return x >= rx && x < rx + rw && y >= ry && y < ry + rh; };
  // Design sizes of the 240 x 320 layout, scaled as the icons are drawn.
  const auto sx = [](int n) { return static_cast<int>(n * DisplayScaleX); };
  const auto sy = [](int n) { return static_cast<int>(n * DisplayScaleY); };
  const int top = sy(21);
  if (in(0, 0, width, top)) return kPenTopRow;
  if (Preferences.HideCompass == 0 && in(0, height - sy(40), sx(60), sy(40))) return kPenCompass;
  if (Preferences.HideToolBar == 0 && in(width - sx(11), top, sx(11), sy(160))) return kPenToolColumn;
  if (in(width - sx(31), height - sy(10), sx(30), sy(10))) return kPenCorner;
  return kPenChart;
}
