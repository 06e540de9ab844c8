/*
 * Connects the chart with the telescope mount: it runs the rows of the scope popup and keeps the
 * picture in step with where the mount points. A popup row passes through ScopeMenuRun to a
 * function that works on the target record and talks to the mount through ScopeSeam. While
 * tracking is on, PollChartScope fetches a reading and ShowScopeOnChart turns it into a moved
 * cross, or into a full redraw once the place leaves the usable part of the chart. ScopeMarkerPos
 * and the saved marker area belong together and change together in MoveCross. Readings are taken
 * to J2000 before they are drawn or chosen.
 */
#include "chart/chart_scope_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/object_place.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_colours.h"
#include "chart/chart_draw.h"
#include "chart/chart_interaction.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "chart/chart_taps.h"
#include "skyview/chart_view.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_field_view.h"
#include "compute/altaz.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "compute/sidereal.h"
#include "compute/site_reduction.h"
#include "ephemeris/observer_altaz.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "services/align_star.h"
#include "services/scope_seam.h"
#include "shell/bitmaps.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/device_utils.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/forms.h"
#include "shell/popups.h"

ScopePositionRecord ScopePosition;
int32_t CursorPhase = 0;
int32_t SavedStarsSetting = 0;
void (*ChartSetTimer)(int32_t periodMs) = nullptr;

namespace {

constexpr double kChartScopeMenuRadToDeg = 57.29577951308232;
// Turns a fixed-point number with 24 fraction bits into a double: 8388608 becomes 0.5.
constexpr double kChartScopeMenuQ24 = 1.0 / 16777216.0;
constexpr int kScopePopupList = 1912;
// Period of the tracking timer, four ticks a second.
constexpr int kTrackingPeriodMs = 250;

void SetTimer(int32_t ms) {
  if (ChartSetTimer) ChartSetTimer(ms);
}

struct Clock6 {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
Clock6 DeviceClock() {
  Clock6 c;
  GetLocalDateTime(&c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second);
  return c;
}

// Longitude and latitude (degrees) of the star-field view that shows (ra, dec).
void ViewCentreOf(double raHours, double decDeg, float* longitude, float* latitude) {
  // The direction vector has 24 fraction bits. Longitude is the angle from the second axis towards
  // the first, latitude the arcsine of the third component, clamped to -1..1 because rounding can
  // leave it a hair outside, where asin gives NaN.
  int32_t a = 0, b = 0, c = 0;
  RaDecToVector(HoursToFix(raHours), DegreesToFix(decDeg), &a, &b, &c);
  double L = std::atan2(a * kChartScopeMenuQ24, b * kChartScopeMenuQ24) * kChartScopeMenuRadToDeg;
  L = std::fmod(L, 360.0);
  // atan2 answers in -180..180 while the view counts 0..360, so -90 becomes 270.
  if (L < 0) L += 360.0;
  *longitude = static_cast<float>(L);
  *latitude = static_cast<float>(std::asin(std::clamp(c * kChartScopeMenuQ24, -1.0, 1.0)) * kChartScopeMenuRadToDeg);
}

Rect ClipOfChart() {
  const ChartRect& c = ChartFrame.clipRect;
  return Rect{c.x, c.y, c.w, c.h};
}

// Moves the cross to (x, y): the old one is wiped, the area under the new one saved.
void MoveCross(int x, int y, bool draw, const Rect* clip) {
  const int d = ChartDensity();
  OffscreenWindow* target = GetDrawTarget();
  const Rect chartClip = ClipOfChart();
  // The restore needs the old ScopeMarkerPos, so it comes before the new position is stored. The
  // save comes before the cross is drawn, or the next move would put the old cross back. Both
  // start 8 * d left of and above the centre: at density 2 a cross at (100, 80) uses (84, 64).
  RestoreMarkerArea(ScopeMarkerPos.x - 8 * d, ScopeMarkerPos.y - 8 * d, &chartClip, target);
  ScopeMarkerPos = {x, y};
  SaveMarkerArea(target, x - 8 * d, y - 8 * d);
  // Without drawing, the position and the saved area have still moved on, so the next call
  // restores the right place.
  if (!draw) return;
  if (clip) SetClip(clip);
  const bool whiteDay = Preferences.Background == 2 && !Preferences.NightMode;
  DrawScopeCross(whiteDay ? ChartColours.black : ChartColours.red, x, y);
  if (clip) ResetClip();
}

void ToggleTracking(int32_t* tracking) {
  // The flag still holds the state before the tap here. When tracking ends the timer stops first,
  // and the Stars setting is back in place before the chart is drawn again.
  if (*tracking) SetTimer(0);
  *tracking = *tracking ? 0 : 1;
  if (!*tracking) {
    Preferences.StarsShown = SavedStarsSetting;
    ScopeSeam.ScopeDisconnect();
    DrawSkyChart();
    return;
  }
  // A failed connection takes the flag back to 0 and leaves before the timer starts.
  if (!ScopeSeam.ScopeConnect()) {
    *tracking = 0;
    return;
  }
  SetTimer(kTrackingPeriodMs);
  SavedStarsSetting = Preferences.StarsShown;
  DrawSkyChart();
}

// A place of date the user typed goes as it is; any other target as the
// goto reduces it.
GotoPlace ChartGotoPlace(const ObjectRecord& target, const GotoPlace& reduced) {
  // Catalog 0 with type 19 marks the typed place. The -1 travels on as the mode argument of
  // ScopeGoto or ScopeSync.
  if (target.Catalog == 0 && target.Type == 19) return {target.Ra, target.Dec, -1};
  return reduced;
}

// Needs a non-null target. The connection is opened for this one sync and closed again, also after
// a failed connect.
void SyncCoordinates(const ObjectRecord* target) {
  if (ScopeSeam.ScopeDriveId() != 5) {
    ShowInfo("Sorry, this function works only with Meade LX200 protocol.", "");
    return;
  }
  // The mount learns the place a goto to the target would send it to now.
  const GotoPlace g = ChartGotoPlace(*target, GotoPlaceNow(*target));
  if (ScopeSeam.ScopeConnect()) ScopeSeam.ScopeSync(g.ra, g.dec, g.mode);
  ScopeSeam.ScopeDisconnect();
}

}  // namespace

// Body number 0 is the Sun and is refused before any place is computed. A null target is ignored.
void GotoObject(ObjectRecord* target) {
  if (!target) return;
  if (RecordIsProgramBody(*target) && target->Number == 0) {
    ShowInfo("Sorry, GoTo to Sun is disabled.", "");
    return;
  }
  // The mount is never sent under the horizon, whichever form asks.
  GotoPlace g{};
  if (!GotoAllowedNow(*target, &g)) return;
  // GotoAllowedNow has filled g with the reduced place. A typed place replaces it only now, so it
  // has to pass the same test first.
  g = ChartGotoPlace(*target, g);
  ScopeSeam.ScopeGoto(g.ra, g.dec, g.mode);
}

// Takes a single reading and makes it the target. The connection is closed before the target or
// the chart is touched, whether or not the reading succeeded.
void CentreOnScope(ObjectRecord* target) {
  if (!target) return;
  const Clock6 c = DeviceClock();
  // Sidereal time of the device clock, not of the chart, because the reading belongs to this
  // moment.
  const float lst = static_cast<float>(LocalSiderealTime(c.year, c.month, c.day, c.hour, c.minute, c.second,
                                                         ObserverSite.Longitude, ObserverSite.GmtOffset));
  if (ScopeSeam.ScopeDriveId() == 0) {
    ShowInfo("No drive selected.", "");
    return;
  }
  ScopeReading reading;
  const int connected = ScopeSeam.ScopeConnect();
  const int read = connected ? ScopeSeam.ScopeGetPosition(&reading) : 0;
  // The poll failure is reported only for a mount that connected and then gave no position.
  if (connected && !read) ScopeSeam.ReportScopePollFailure();
  ScopeSeam.ScopeDisconnect();
  if (!connected || !read) return;
  // The scope's place becomes the chosen object (unless an object of the
  // chart lies there): the catalogue place it points at, the frame of a
  // point of the chart and of the Position input.
  double ra = 0, dec = 0;
  ScopeReadingJ2000(reading, &ra, &dec);
  const ObjectRecord point = SkyPointRecord(ra, dec, 0);
  // The chart's own record is changed through ChooseChartObject; any other record is simply
  // overwritten.
  const auto choose = [&] {
    if (target == &ChartTarget)
      ChooseChartObject(point, -1);
    else
      *target = point;
  };
  choose();
  SelectionList.currentRow = -1;
  if (Preferences.ChartType < 2) {
    // The horizon test takes the mount's reading itself, not its J2000 place.
    if (AltitudeDeg(lst, reading.ra, reading.dec, ObserverSite.Latitude) < 0) {
      ShowInfo("Your scope doesn't seem to point to the sky", "Check your location information and current time.");
      return;
    }
    int32_t v = 0, u = 0;
    // The last argument tells the projection when the place is of date already.
    ProjectPointFloat(lst, target->Ra, target->Dec, &v, &u, PlaceIsOfDate(*target) ? 1 : 0);
    // Both offsets are subtracted: with positive scales a larger u lies further left and a larger
    // v higher up.
    const ChartFrameRecord& f = ChartFrame;
    const int d = ChartDensity();
    // Pen coordinates are pixels here, as the drawing stores them.
    const int x = f.centreX - (FixedMul24(u, f.pixelScaleX) >> 10);
    const int y = f.centreY - (FixedMul24(v, f.pixelScaleY) >> 10);
    // The tapped point that ChartSelectAt takes when nothing is near must not
    // replace the scope's position.
    ChartSelectAt(x, y, 3 * d);
    if (SelectionList.currentRow < 0) choose();
  }
  DrawSkyChart();
}

// Pairs the computed apparent place of the chosen object with the mount's own angles. A chosen
// list entry is required, since the star's number, name and catalogue come from the entry and not
// from the chart target.
void AddPointingStar() {
  SelectionListRecord& l = SelectionList;
  const int index = ChosenEntry();
  if (index < 0) {
    ShowInfo("No Object or Star selected.", "");
    return;
  }
  const SelectionEntry& entry = l.entries[static_cast<size_t>(index)];
  ObjectRecord target{};
  GetChartTarget(&target);
  const Clock6 c = DeviceClock();
  double ra = 0, dec = 0, alt = 0, az = 0;
  ApparentAltAz(target.Ra, target.Dec, &ra, &dec, &alt, &az, 3, c.year, c.month, c.day, c.hour, c.minute, c.second);
  AlignStarRecord star;
  // The clock time as an angle: 6:30:00 gives 6.5 * 15 = 97.5 degrees.
  star.Time = (c.hour + c.minute / 60.0 + c.second / 3600.0) * 15;
  star.Ra = ra * 15;
  star.Dec = dec;
  const bool altAz = Preferences.MountType == 1;
  double mHor = 0, mElv = 0;
  // Drive id 0 means no drive: the computed place then stands in for the measured one, so the two
  // agree.
  if (ScopeSeam.ScopeDriveId() == 0) {
    mHor = altAz ? az : ra * 15;
    mElv = altAz ? alt : dec;
  } else {
    double sra = 0, sdec = 0;
    ScopeSeam.ScopeGetRaDec(&sra, &sdec);
    // The first value is taken as degrees on an alt-az mount and as hours otherwise, hence the
    // factor 15 in one case only.
    mHor = altAz ? sra : sra * 15;
    mElv = sdec;
  }
  if (Preferences.AlignMethod == 0) {
    // With a finished alignment the model supplies the telescope angles in radians; without one
    // they start at 0.
    if (ScopeSeam.IsAlignDone()) {
      ScopeSeam.EquatorialToTelescope(&star);
      star.CHor *= kChartScopeMenuRadToDeg;
      star.CElv *= kChartScopeMenuRadToDeg;
    } else {
      star.CHor = star.CElv = 0;
    }
  } else {
    star.CHor = altAz ? az : ra * 15;
    star.CElv = altAz ? alt : dec;
  }
  star.CorrHor = star.CHor;
  star.CorrElv = star.CElv;
  star.source = entry.ObjectNumber();
  std::snprintf(star.name, sizeof star.name, "%.9s", entry.Name());
  star.catalogCode = entry.CatalogCode();
  // The star goes in before the correction is computed, or the result would leave it out.
  ScopeSeam.NStarAddChosenStar(&star, mHor, mElv);
  ScopeSeam.ComputeNStarCorrection(1);
}

void ScopeMenuRun(int row, ObjectRecord* target, int32_t* tracking) {
  switch (row) {
    case 0: GotoForm(1300); break;
    case 1: GotoForm(2100); break;
    case 2: GotoObject(target); break;
    case 3: CentreOnScope(target); break;
    case 4:
      if (ScopeSeam.IsEncoderDrive()) ScopeSeam.SetScopeTarget(0.0, -100.0);
      ScopeSeam.OpenScopeControl(1);
      break;
    case 5: ToggleTracking(tracking); break;
    case 6: AddPointingStar(); break;
    case 7:
      ScopeSeam.ResetSerialState();
      GotoForm(1400);
      break;
    case 8: SyncCoordinates(target); break;
    default: break;
  }
}

int32_t ScopeMenuSelect(ObjectRecord* target, int32_t* tracking) {
  // The row is read from the popup's list, so this must run while its selection still stands.
  ScopeMenuRun(GetListSelection(kScopePopupList), target, tracking);
  return 1;
}

int32_t UpdateChartScopeMarker(int32_t, float raHours, float decDeg) {
  ChartFrameRecord& f = ChartFrame;
  // Without tracking each call is one half of a blink: phase 0 draws the marker, phase 1 puts the
  // chart back over it. The position arguments play no part then.
  if (!ScopeTracking) {
    if (CursorPhase == 0) {
      DrawScopeMarker(ChartColours.red, f.targetX, f.targetY);
    } else {
      const Rect clip = ClipOfChart();
      RestoreChartArea(&clip, GetDrawTarget());
    }
    CursorPhase = CursorPhase ? 0 : 1;
    return 0;
  }
  return ShowScopeOnChart(ScopeReading{raHours, decDeg, kFrameOfDate});
}

int32_t PollChartScope(ScopeReading* reading) {
  if (!ScopeTracking) return 0;
  // The reading may be used only when 1 comes back.
  if (ScopeSeam.ScopeGetPosition(reading)) return 1;
  // Following ends before the one box that says why: no tick polls again.
  ScopeTracking = 0;
  ScopeSeam.ScopeDisconnect();
  ScopeSeam.ReportScopePollFailure();
  return 0;
}

int32_t ShowScopeOnChart(const ScopeReading& reading) {
  const int d = ChartDensity();
  ChartFrameRecord& f = ChartFrame;
  // Compared as the mount gave it, before the change to J2000, so a mount at rest causes no
  // drawing.
  if (reading.ra == LastScopePosition.ra && reading.dec == LastScopePosition.dec) return 0;
  LastScopePosition.ra = reading.ra;
  LastScopePosition.dec = reading.dec;
  // The cross stands on the star the mount points at: the reading taken back
  // to the catalogue place, which the chart reduces to its date as any star.
  ScopeReadingJ2000(reading, &ScopePosition.ra, &ScopePosition.dec);

  if (Preferences.ChartType < 2) {
    int32_t v = 0, u = 0;
    if (!ProjectPointFloat(ChartLst.hours, static_cast<float>(ScopePosition.ra), static_cast<float>(ScopePosition.dec),
                           &v, &u))
      return 0;
    const int x = f.centreX - (FixedMul24(u, f.pixelScaleX) >> 10);
    const int y = f.centreY - (FixedMul24(v, f.pixelScaleY) >> 10);
    // Inside this margin the view is centred anew. At density 1, with left 0 and right 240, an x
    // from 20 to 220 moves just the cross.
    const int edge = 20 * d;
    // The view follows the scope (the chosen object stays); the title line
    // gives the scope's place.
    static ObjectRecord scratch{};
    scratch = ObjectRecord{};
    scratch.Ra = static_cast<float>(ScopePosition.ra);
    scratch.Dec = static_cast<float>(ScopePosition.dec);
    if (x < f.left + edge || x > f.right - edge || y < f.top + edge || y > f.bottom - edge) {
      FreeChartBuffers();
      SetChartViewCentre(scratch.Ra, scratch.Dec);
      // Draw state 2 holds for this one drawing and the earlier value returns right after it. The
      // new centre has to be set before the drawing.
      const int32_t keptState = Preferences.ChartDrawState;
      Preferences.ChartDrawState = 2;
      f.lastCentred = -3;
      DrawSkyChart();
      Preferences.ChartDrawState = keptState;
    } else {
      MoveCross(x, y, true, nullptr);
    }
    DrawChartTitle(ChartLst.hours, &scratch);
  } else {
    int32_t x = 0, y = 0;
    // x and y count only when front is nonzero.
    const int front = SkyToScreen(HoursToFix(ScopePosition.ra), DegreesToFix(ScopePosition.dec), &x, &y);
    float longitude = 0, latitude = 0;
    ViewCentreOf(ScopePosition.ra, ScopePosition.dec, &longitude, &latitude);
    const ChartRect& cr = f.chartRect;
    // Leaves out a strip at the bottom and, when the tool bar shows, one at the right: a 240 by
    // 300 chart at density 1 shrinks to 229 by 280.
    Rect usable{cr.x, cr.y, cr.w, cr.h - 20 * d};
    if (!Preferences.HideToolBar) usable.width -= 11 * d;
    if (front && PointInRect(x, y, &usable)) {
      const bool draw = !Preferences.HideInfoBar;
      MoveCross(x, y, draw, &usable);
      if (draw) {
        FixAngle a = 0, b = 0;
        if (Preferences.MountType == 1) {
          // The shown azimuth runs against the view's longitude: longitude 90 gives 270.
          a = kFixTurn - DegreesToFix(longitude);
          b = DegreesToFix(latitude);
        } else {
          // The mount's own reading, as the scope control writes it.
          a = HoursToFix(reading.ra) / 15;
          b = DegreesToFix(reading.dec);
        }
        const Rect bar{cr.x, cr.y, cr.w, f.height};
        DrawStarFieldInfo(bar, nullptr, a, b, DegreesToFix(longitude), DegreesToFix(latitude));
      }
    } else {
      SetChartViewCentre(longitude, latitude);
      FreeChartBuffers();
      DrawSkyChart();
    }
  }
  // Drawn last, because a redraw above would have covered it. The zoom follows the density: 0.5 at
  // density 2.
  DrawBitmapZoomed(kBmpTrackingIcon, 0, static_cast<int>(24 * DisplayScaleY), 0xFFFFFF, d / 4.0);
  return 1;
}
