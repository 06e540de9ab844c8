/*
 * Searches for passes of artificial satellites over the observing site and draws the results: the
 * pass list of one satellite, the merged list of the next hour for the whole catalogue, the
 * three-line table of a chosen pass, and a track over the star field. The page functions work on
 * one shared form state, whose element set is reused for each satellite, so a record has to be
 * loaded before positions or look angles are asked for. Searches run in UT Julian dates;
 * MakeSatellitePass turns the results into local civil time, and that is how the list keeps them.
 * Table and row drawing read that list by row number.
 */
#include "skyevents/satellite_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/limiting_magnitudes.h"
#include "skyview/projection_engine.h"
#include "skyview/star_field.h"
#include "compute/calendar.h"
#include "ephemeris/body_position.h"
#include "platform/core/info.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "resources/satellites_template.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/popups.h"
#include "skyevents/pass_search.h"
#include "skyevents/tle.h"

namespace {

constexpr int kMoonType = 27;       // "PLANET" of the object type table
constexpr int kSatellitePassesSatelliteType = 15;  // "SATEL"
constexpr double kSatellitePassesDegPerRad = 57.29577951308232;

// Cuts toward zero, and each scaled length is cut on its own. At a scale of 1.4 the lengths 22 and
// 24 give 30 + 33 = 63 pixels, while 46 in one go would give 64, so places that must line up have
// to add the same pieces.
int SatellitePassesTr(double v) { return static_cast<int>(v); }
double SatellitePassesSx() { return DisplayScaleX; }
double SatellitePassesSy() { return DisplayScaleY; }

void SatellitePassesText(const char* text, int x, int y) { DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y); }
// Measures the text first, so that its last character ends at `right` whatever the number of
// digits.
void TextRight(const char* text, int right, int y) {
  const int n = static_cast<int>(std::strlen(text));
  DrawTextAt(text, n, right - CharsWidth(text, n), y);
}

SatelliteFormStateRecord& SatellitePassesS() { return SatelliteFormState; }

// Creates the element set on first use and then hands out the same object, so a later load or
// position call changes what every holder of the reference sees.
TLEElements& SatellitePassesElements() {
  if (!SatellitePassesS().elements) SatellitePassesS().elements = std::make_unique<TLEElements>();
  return *SatellitePassesS().elements;
}

// The vector stays at its full length and `count` tells how many slots hold a pass. Assigning
// blanks the slots, so it happens only when the length is wrong.
void EnsurePassSlots() {
  if (SatellitePassesS().passList.passes.size() != kMaxSatellitePasses) SatellitePassesS().passList.passes.assign(kMaxSatellitePasses, {});
}

// The area between the top 24 units and the bottom 22 units of the form. Rect holds x, y, width
// and height, so both strips are taken off the height.
Rect SatellitePassesContentBand() {
  const SatelliteFormStateRecord& s = SatellitePassesS();
  return {0, SatellitePassesTr(24 * SatellitePassesSy()), s.screenWidth, s.screenHeight - SatellitePassesTr(22 * SatellitePassesSy()) - SatellitePassesTr(24 * SatellitePassesSy())};
}

void SetPassRows(int count) {
  if (OpenFormWindow) SetListItemCount(plat::GetDialogItem(OpenFormWindow, kCtlSatPasses), count);
}

void ShowPassControls(int page) {
  ShowSatelliteControls(page);
  const Rect band = SatellitePassesContentBand();
  EraseRect(&band, 0);
  SetPopupList(kCtlSatMinElevation, kCtlSatMinElevationList, SatellitePassesS().minElevationRow);
  SetPopupList(kCtlSatPage, kCtlSatPageList, SatellitePassesS().page);
}

// The age in days of the oldest usable element set the page uses: the
// shown satellite's (Pass) or every satellite's (Next); 0 when none.
double ElementsAgeDays(bool all, int32_t index) {
  // Age is counted from the date set in the form, not from the computer's clock, so moving the
  // form's date changes it.
  const SatelliteFormDateRecord& d = SatelliteFormDate;
  const double now = DateTimeToJD(d.year, d.month, d.day, d.hour, d.minute, d.second, ObserverSite.GmtOffset);
  double oldest = 0;
  // For a single satellite first and last are the same index, and the loop's `i >= 0` test lets a
  // negative index fall through to an age of 0.
  const int32_t first = all ? 0 : index, last = all ? SatelliteCount() - 1 : index;
  for (int32_t i = first; i <= last && i >= 0; ++i) {
    SatelliteRecord r{};
    TLEElements el;
    if (PeekSatelliteRecord(i, &r) != 1) continue;
    // A line may fill its field with no terminating zero, so its length is bounded by the field
    // size.
    DecodeTLE(std::string_view(r.Line1, strnlen(r.Line1, sizeof r.Line1)),
              std::string_view(r.Line2, strnlen(r.Line2, sizeof r.Line2)), &el);
    // An epoch that is not positive counts as unusable; without this test it would give an age of
    // millions of days.
    if (el.epochJD <= 0) continue;
    // Starting from 0 means that elements with an epoch later than the form's date never give a
    // negative age.
    oldest = std::max(oldest, now - el.epochJD);
  }
  return oldest;
}

// Says under the pass list that the elements are old and how to load fresh
// ones: the list gives up two rows' height to the two lines.
void ShowElementsAge(double ageDays) {
  const plat::WindowId list = OpenFormWindow ? plat::GetDialogItem(OpenFormWindow, kCtlSatPasses) : 0;
  if (!list) return;
  SatelliteFormStateRecord& s = SatellitePassesS();
  const int k = SatellitePassesTr(13 * SatellitePassesSy());
  const plat::Rect screen = plat::GetWindowRect(list);
  const plat::Point topLeft = plat::ScreenToClient(OpenFormWindow, {screen.left, screen.top});
  std::string first, second;
  const bool old = OldElementsNotice(ageDays, &first, &second);
  const int shrink = old ? 2 * k + SatellitePassesTr(2 * SatellitePassesSy()) : 0;
  // Adding the shrink already applied gives the list's full bottom edge again, and the new shrink
  // is then taken from that, so repeated calls do not eat up the list. At scale 1 a bottom of 200
  // becomes 200 + 0 - 28 = 172; a second call gives 172 + 28 - 28 = 172, and fresh elements give
  // 172 + 28 - 0 = 200.
  const int bottom = topLeft.y + screen.height() + s.passListShrink - shrink;
  // The window is moved and the strip erased only when the notice appears or goes away, or its
  // height changes.
  if (shrink != s.passListShrink) {
    plat::MoveWindow(list, {topLeft.x, topLeft.y, topLeft.x + screen.width(), bottom}, true);
    s.passListShrink = shrink;
    // The form's context reaches the place the list left, which is erased.
    SetDrawWindow(OpenFormWindow, plat::GetDC(OpenFormWindow));
    // Height is 0 when the list has just grown back, as it then covers the strip itself.
    const Rect freed{0, bottom, s.screenWidth, s.passListShrink ? shrink : 0};
    EraseRect(&freed, 0);
  }
  if (!old) return;
  // The setters return the former colours, which are put back after the two lines so that later
  // drawing is not affected.
  const uint32_t text = SetDrawTextColor(GetForeColor());
  const uint32_t back = SetBackColor(GetBackColor());
  SatellitePassesText(first.c_str(), SatellitePassesTr(2 * SatellitePassesSx()), bottom + SatellitePassesTr(1 * SatellitePassesSy()));
  SatellitePassesText(second.c_str(), SatellitePassesTr(2 * SatellitePassesSx()), bottom + SatellitePassesTr(1 * SatellitePassesSy()) + k);
  SetDrawTextColor(text);
  SetBackColor(back);
}

// The program's own progress box: the search's texts go through its hooks.
PassSearchHooks ProgressHooks() { return PassSearchHooks{}; }

void SplitLocal(double jd, int* y, int* mo, int* d, int* h, int* mi, int* s) { JDToDateTime(jd, y, mo, d, h, mi, s); }

}  // namespace

// An age of exactly the limit gives no notice. The negated comparison also turns away a NaN, and
// either output pointer may be null.
bool OldElementsNotice(double ageDays, std::string* first, std::string* second) {
  if (!(ageDays > kOldElementsDays)) return false;
  char text[80];
  // Floor gives completed days: 45.9 is written as 45, where %.0f alone would round it to 46.
  std::snprintf(text, sizeof text, "Elements %.0f days old: times may be off.", std::floor(ageDays));
  if (first) *first = text;
  if (second) *second = "Load fresh ones: see the guide's satellites page.";
  return true;
}

// Takes UT instants and stores local ones. The offset is in minutes, so it is divided by the 1440
// minutes of a day: 120 adds 1/12 day.
SatellitePass MakeSatellitePass(double aosUT, double losUT, const PassCulmination& top, int gmtOffset,
                                int32_t satellite) {
  SatellitePass p;
  p.satellite = satellite;
  p.aos = aosUT + gmtOffset / 1440.0;
  p.los = losUT + gmtOffset / 1440.0;
  p.culmination = top.jd + gmtOffset / 1440.0;
  // The UT difference in days becomes whole seconds, rounded to the nearest: 0.005 day is 432 s.
  // The half guards against a product such as 431.9999 being cut to 431.
  p.duration = static_cast<int32_t>((losUT - aosUT) * 86400.0 + 0.5);
  // The peak is rounded before it is compared with the minimum elevation, so a pass of 9.6 degrees
  // counts as 10 and meets a limit of 10.
  p.maxElevation = static_cast<int32_t>(top.elevationDeg + 0.5);
  return p;
}

// Orders by rise time, and at equal times puts the lower pass first. The result is only a sign, as
// std::stable_sort's comparison uses it.
int ComparePasses(const SatellitePass& a, const SatellitePass& b) {
  if (a.aos > b.aos) return 1;
  if (a.aos < b.aos) return -1;
  return a.maxElevation - b.maxElevation;
}

const char* StationKeeperWords(double elevationDeg) {
  return elevationDeg >= 0 ? kAlwaysAboveWords : kNotVisibleWords;
}

// Returns null when a search is worth running, otherwise the words to show in its place. The test
// for an orbit that can never be seen comes first, and only then the one for a satellite that
// stays above or below the horizon.
const char* NoPassWords(double jdUT, TLEElements* el, const SatelliteObserver& observer) {
  if (!PassPossible(*el, observer)) return kNotVisibleWords;
  if (!StaysOnOneSide(jdUT, el, observer)) return nullptr;
  // It keeps its place in the sky: a word on where it stands.
  SatelliteLookAnglesAt(jdUT, el, observer);
  return StationKeeperWords(el->elevationDeg);
}

double NextSearchStart(double losUT, double periodMin, const std::function<double(double jdUT)>& elevationDeg) {
  // A high orbit may rise again a few hours after it set, well within one
  // period: the next search starts a minute after the LOS, past the instant
  // the satellite is down (the LOS lies within 0.03 degree of the horizon).
  constexpr double kMinute = 1.0 / 1440.0;
  // Caps the walk at one period in whole minutes, so it ends even if the elevation never drops
  // below 0. With a period of 95.6 the cap is 95; if the satellite is still up one minute after
  // LOS and down after two, k stops at 2.
  const int most = std::max(1, static_cast<int>(periodMin));
  int k = 1;
  while (k < most && elevationDeg(losUT + k * kMinute) >= 0) ++k;
  return losUT + k * kMinute;
}

// Walks from pass to pass: each search looks up to 30 days ahead of J, and J then moves beyond the
// LOS just found. The list is emptied first, and the walk ends at the first search without a
// complete pass, after 31 searches, or when the list is full.
int SearchSatellitePasses(double startUT, double periodMin, int minElevation, int gmtOffset, int32_t satellite,
                          const PassSource& source, SatellitePassList* list) {
  if (list->passes.size() != kMaxSatellitePasses) list->passes.assign(kMaxSatellitePasses, {});
  list->count = 0;
  list->kind = PassListKind::kPass;
  double J = startUT;
  for (int search = 0; search < 31 && list->count < kMaxSatellitePasses; ++search) {
    double aos = 0, los = 0;
    // Only a pass with both times is one; a zero LOS would restart at 0.
    if (!source.find(J, J + 30.0, &aos, &los) || aos == 0 || los == 0) break;
    // J moves on before the elevation test, so a pass that is too low is stepped over and not
    // found again. Such passes still use up one of the 31 searches.
    J = NextSearchStart(los, periodMin, source.elevation);
    const SatellitePass p =
        MakeSatellitePass(aos, los, FindPassCulmination(aos, los, source.elevation), gmtOffset, satellite);
    if (minElevation <= p.maxElevation) list->passes[list->count++] = p;
  }
  return list->count;
}

// Returns 1 if the pass was stored and 0 if it was too low or the list is full. The list is marked
// as kNext in both cases. A full list refuses even a pass that would sort earlier.
int AddNextPass(const SatellitePass& pass, int minElevation, SatellitePassList* list) {
  if (list->passes.size() != kMaxSatellitePasses) list->passes.assign(kMaxSatellitePasses, {});
  list->kind = PassListKind::kNext;
  if (list->count >= kMaxSatellitePasses || minElevation > pass.maxElevation) return 0;
  list->passes[list->count++] = pass;
  // Only the filled slots are sorted. The blank ones behind them have to stay there, since `count`
  // marks the end of the valid entries.
  std::stable_sort(list->passes.begin(), list->passes.begin() + list->count,
                   [](const SatellitePass& a, const SatellitePass& b) { return ComparePasses(a, b) < 0; });
  return 1;
}

std::string AzimuthFigure(double azimuthDeg) {
  char text[16];
  // The degree sign is the single byte 0xB0. It stands last in the literal because a hex escape
  // would swallow any hex digits that followed.
  std::snprintf(text, sizeof text, "%d\xB0", static_cast<int>(azimuthDeg + 0.5));
  return text;
}

const char* CompassPoint(double azimuthDeg) {
  static const char* const kPoints[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  // The nearest of the eight points: each owns the 45 degrees centred on it.
  const double turn = std::fmod(std::fmod(azimuthDeg, 360.0) + 360.0, 360.0);
  // Adding half a sector centres each point on its direction: 100 gives 122.5 / 45 = 2.7, index 2,
  // E. An azimuth of -10 is first brought to 350, then 372.5 / 45 = 8.3 gives 8, and the remainder
  // by 8 turns that into 0, N.
  const int point = static_cast<int>(std::floor((turn + 22.5) / 45.0)) % 8;
  return kPoints[point];
}

// The stored times are local already, so they are split without any offset.
PassRowTexts FormatPassRow(const SatellitePass& p) {
  PassRowTexts t;
  char text[32];
  int y, mo, d, h, mi, s;
  SplitLocal(p.aos, &y, &mo, &d, &h, &mi, &s);
  std::snprintf(text, sizeof text, "%02d/%02d", mo, d);  // month/day, as every date of the program
  t.date = text;
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, mi, s);
  t.aos = text;
  SplitLocal(p.los, &y, &mo, &d, &h, &mi, &s);
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, mi, s);
  t.los = text;
  std::snprintf(text, sizeof text, "%d\xB0", p.maxElevation);
  t.elevation = text;
  // Minutes and two-digit seconds: 432 s is written as 7m12.
  std::snprintf(text, sizeof text, "%dm%02d", p.duration / 60, p.duration % 60);
  t.duration = text;
  return t;
}

std::string TrackEntryName(double localJD) {
  int y, mo, d, h, mi, s;
  JDToDateTime(localJD, &y, &mo, &d, &h, &mi, &s);
  char text[24];
  std::snprintf(text, sizeof text, "%d %02d:%02d:%02d", d, h, mi, s);
  return text;
}

// T is a local civil time and becomes the form's date. The track is computed only while trackCount
// is 0; otherwise the stored points are projected and drawn again, so a change of satellite, time
// or length needs trackCount set to 0 beforehand.
void DrawSatelliteSkyTrack(int32_t index, double T, int32_t minutes) {
  SatelliteFormStateRecord& s = SatellitePassesS();
  s.page = kSatSky;
  ShowSatelliteControls(kSatSky);
  SetPopupList(kCtlSatPage, kCtlSatPageList, kSatSky);
  SetPopupList(kCtlSatFov, kCtlSatFovList, s.fovRow);
  SatelliteFormDateRecord& d = SatelliteFormDate;
  JDToDateTime(T, &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
  WriteSatelliteDateFields();
  if (Preferences.CardCatalog != 0) OpenStarFile(s.fovRow);
  UpdateLimitingMagnitudes();
  if (LoadSatelliteRecord(index, false) != 1) return;
  SetPopupLabel(kCtlSatName, s.record->Name);
  s.view = {0, SatellitePassesTr(22 * SatellitePassesSy()) + SatellitePassesTr(24 * SatellitePassesSy()), s.screenWidth,
            s.screenHeight - SatellitePassesTr(22 * SatellitePassesSy()) - (SatellitePassesTr(22 * SatellitePassesSy()) + SatellitePassesTr(24 * SatellitePassesSy()))};
  if (s.track.size() != kSkyTrackEntries) s.track.assign(kSkyTrackEntries, SelectionEntry{});
  TLEElements& el = SatellitePassesElements();
  if (s.trackCount == 0) {
    EraseRect(&s.view, 0);
    std::fill(s.track.begin(), s.track.end(), SelectionEntry{});
    SatellitePositionAt(d.year, d.month, d.day, d.hour, d.minute, d.second, &el);
    // A negative length asks for one full orbital period.
    if (minutes < 0) minutes = static_cast<int32_t>(el.periodMin);
    // The length in days is shared out over 29 steps: 58 minutes gives a point every 2 minutes.
    const double step = minutes / 1440.0 / 29.0;
    // The Moon is near enough for its place to shift by up to about a degree between the Earth's
    // centre and the site, so it is computed as topocentric. The user's own setting is put back
    // straight after the call.
    const int32_t savedCorrection = Preferences.Correction;
    Preferences.Correction = kTopocentric;
    BodyPosition moon{};
    ComputeBodyPosition(&moon, 1, d.year, d.month, d.day, d.hour, d.minute, d.second);
    Preferences.Correction = savedCorrection;
    // Slot 0 belongs to the Moon; the satellite's points start at slot 1.
    SelectionEntry& m = s.track[0];
    m.SetName("Moon");
    m.SetObjectNumber(1);
    m.SetRecordIndex(1);
    m.SetTypeIndex(kMoonType);
    m.SetPosition(static_cast<float>(moon.ra), static_cast<float>(moon.dec));
    m.SetFrame(kFrameOfDate);
    m.SetSizes(static_cast<int16_t>(moon.diameter), static_cast<int16_t>(moon.diameter));
    double t = T;
    // The first point is at T itself, since the time is advanced at the end of each turn.
    int y = d.year, mo = d.month, dd = d.day, h = d.hour, mi = d.minute, sec = d.second;
    for (int i = 1; i < kSkyTrackEntries; ++i) {
      ShowWaitCursor(1);
      SatellitePositionAt(y, mo, dd, h, mi, sec, &el);
      SelectionEntry& e = s.track[i];
      e.SetObjectNumber(index);
      e.SetRecordIndex(static_cast<int16_t>(index));
      e.SetTypeIndex(kSatellitePassesSatelliteType);
      e.SetPosition(static_cast<float>(el.raHours), static_cast<float>(el.decDeg));
      e.SetFrame(kFrameOfDate);
      char name[24];
      std::snprintf(name, sizeof name, "%d %02d:%02d:%02d", dd, h, mi, sec);
      e.SetName(name);
      // The sum is kept in t as a fraction of a day and split afresh each time, so cutting to
      // whole seconds does not build up along the track.
      t += step;
      JDToDateTime(t, &y, &mo, &dd, &h, &mi, &sec);
    }
    s.trackCount = kSkyTrackEntries;
    HideWaitCursor(0);
    // Both angles at 0 mean that the view has not been aimed yet, and the test further down then
    // points it at the middle of the track. On a redraw a view that has been turned is kept.
    s.viewAzimuth = 0;
    s.viewAltitude = 0;
  }
  // The projection has to be set for this date before the entries are transformed and the aiming
  // vector is computed.
  SetSkyProjection(1, d.year, d.month, d.day, d.hour, d.minute, d.second, 0);
  TransformObjectArray(s.track.data(), s.trackCount);
  if (s.viewAzimuth == 0 && s.viewAltitude == 0) {
    const SelectionEntry& mid = s.track[s.trackCount / 2];
    int32_t x = 0, y = 0, z = 0;
    // Angles are passed as fixed-point radians with 2^24 for one radian: a right ascension of 6
    // hours is pi/2, about 26353589. RA comes in hours, hence pi / 12, while the declination is
    // divided by the degrees in a radian.
    RaDecToVector(static_cast<FixAngle>(mid.Ra() * 16777216.0 * 3.141592653589793 / 12.0),
                  static_cast<FixAngle>(mid.Dec() * 16777216.0 / kSatellitePassesDegPerRad), &x, &y, &z, mid.PlaceOfDate());
    const double q = 1.0 / 16777216.0;
    // With x as the first argument the angle is counted from the y axis toward the x axis, as an
    // azimuth, not from x as in the usual atan2(y, x).
    s.viewAzimuth = static_cast<float>(std::atan2(x * q, y * q) * kSatellitePassesDegPerRad);
    // Rounding in the fixed-point vector can take z slightly beyond 1, where asin would return
    // NaN, so it is held within -1 to 1.
    s.viewAltitude = static_cast<float>(std::asin(std::fmax(-1.0, std::fmin(1.0, z * q))) * kSatellitePassesDegPerRad);
  }
  FilterSelectionList(0, s.track.data(), s.trackCount);
  DrawStarField(s.track.data(), s.trackCount, s.view, s.offscreen, s.fovRow, s.viewAzimuth, s.viewAltitude, 1);
  s.zoomX = s.view.x + s.view.width / 2;
  s.zoomY = s.view.y + s.view.height / 2;
}

// Fills and shows the list for one satellite. A kPass list that already has entries is shown again
// without a search, so whatever makes it stale has to empty it first. When no pass can come, a
// message takes the place of the search.
void FindNextVisiblePass(int32_t index) {
  SatelliteFormStateRecord& s = SatellitePassesS();
  EnsurePassSlots();
  const double J = SatelliteFormJDUT();
  const int boxW = 150, boxH = 2 * (SatellitePassesTr(13 * SatellitePassesSy()) + 2);
  const int boxX = (s.screenWidth - boxW) / 2;
  const int boxY = (s.screenHeight - SatellitePassesTr(22 * SatellitePassesSy()) - boxH) / 2 + SatellitePassesTr(24 * SatellitePassesSy());
  ShowPassControls(kSatPass);
  SetPassRows(s.passList.count);
  // The list is shared with the page for all satellites, so that page's passes are dropped here
  // and the empty list leads to a new search.
  if (s.passList.kind == PassListKind::kNext) {
    s.passList.count = 0;
    s.passList.kind = PassListKind::kNone;
  }
  const int loaded = LoadSatelliteRecord(index, false);
  // A negative result leaves the page as it is; 0 means a damaged element set, where the name is
  // still shown but with no rows.
  if (loaded < 0) return;
  SetPopupLabel(kCtlSatName, s.record->Name);
  if (loaded == 0) {
    SetPassRows(0);
    return;
  }
  TLEElements& el = SatellitePassesElements();
  // The element set is shared, so the times of an earlier search are cleared before the next one.
  el.aosJD = el.losJD = 0;
  s.observer = SiteSatelliteObserver(false);
  if (const char* words = NoPassWords(J, &el, s.observer)) {
    ShowInfo(words, "");
  } else if (s.passList.count == 0) {
    s.passRow = -1;
    const Rect box = {boxX, boxY, boxW, boxH};
    const PassSearchHooks hooks = ProgressHooks();
    PassSource source;
    source.find = [&](double start, double end, double* aos, double* los) {
      ShowWaitCursor(1);
      EraseRect(&box, 0);
      DrawRectFrame(0, &box);
      SatellitePassesText("Press any key to stop.", boxX + 10, boxY + 10);
      const int found = FindAosLos(start, end, aos, los, &el, s.observer, boxX, boxY, nullptr, &hooks);
      // SearchSatellitePasses writes into this same list, so the count is of the passes stored so
      // far; the one just found is added after this returns.
      if (found) SetPassRows(s.passList.count);
      return found;
    };
    // Each call moves the shared element set to another instant, which is how the culmination and
    // next-start searches sample the elevation.
    source.elevation = [&](double jd) {
      SatelliteLookAnglesAt(jd, &el, s.observer);
      return el.elevationDeg;
    };
    SearchSatellitePasses(J, el.periodMin, MinElevationTable[s.minElevationRow], ObserverSite.GmtOffset, index,
                          source, &s.passList);
    HideWaitCursor(0);
    const Rect band = {boxX, boxY, boxW + 1, boxH + 1};
    EraseRect(&band, 0);
  }
  SetPassRows(s.passList.count);
  const SatelliteFormDateRecord& d = SatelliteFormDate;
  // The search leaves the elements at the last instant it sampled, so they are set back to the
  // form's date.
  SatellitePositionAt(d.year, d.month, d.day, d.hour, d.minute, d.second, &el);
  ShowElementsAge(ElementsAgeDays(false, index));
}

// Goes through the catalogue and collects, for each satellite, the first pass found in the hour
// after the form's time. As on the single-satellite page, a filled list of its own kind is shown
// again without a search.
void ListVisiblePasses() {
  SatelliteFormStateRecord& s = SatellitePassesS();
  EnsurePassSlots();
  const double J = SatelliteFormJDUT();
  const int boxW = 110, boxH = 30;
  const int boxX = (s.screenWidth - boxW) / 2;
  const int boxY = (s.screenHeight - SatellitePassesTr(22 * SatellitePassesSy()) - boxH) / 2 + SatellitePassesTr(24 * SatellitePassesSy());
  ShowPassControls(kSatNext);
  SetPassRows(s.passList.count);
  if (s.passList.kind == PassListKind::kPass) {
    s.passList.count = 0;
    s.passList.kind = PassListKind::kNone;
  }
  if (s.passList.count == 0) {
    s.passList.kind = PassListKind::kNext;
    const Rect box = {boxX, boxY, boxW, boxH};
    const PassSearchHooks hooks = ProgressHooks();
    TLEElements& el = SatellitePassesElements();
    int damaged = 0;
    const int32_t n = SatelliteCount();
    for (int32_t i = 0; i < n && s.passList.count < kMaxSatellitePasses; ++i) {
      const int loaded = LoadSatelliteRecord(i, false);
      if (loaded < 0) continue;
      if (loaded == 0) {
        // Damaged records are only counted here and reported once after the loop, so that a
        // message does not stop the walk at each of them.
        ++damaged;
        continue;
      }
      el.aosJD = el.losJD = 0;
      s.observer = SiteSatelliteObserver(false);
      if (!PassPossible(el, s.observer)) continue;
      s.passRow = 0;
      ShowWaitCursor(1);
      EraseRect(&box, 0);
      DrawRectFrame(0, &box);
      SatellitePassesText(s.record->Name, boxX + 10, boxY);
      SatellitePassesText("Press any key to stop.", boxX + 10, boxY + 10);
      double aos = 0, los = 0;
      // 1/24 day is one hour. A result with either time at 0 is not a complete pass and is
      // skipped.
      if (!FindAosLos(J, J + 1.0 / 24.0, &aos, &los, &el, s.observer, boxX, boxY, nullptr, &hooks) || aos == 0 ||
          los == 0) {
        // Leaving the loop keeps the passes gathered so far.
        if (ArrowKeyDown() > 0) break;
        continue;
      }
      const PassCulmination top = FindPassCulmination(aos, los, [&](double jd) {
        SatelliteLookAnglesAt(jd, &el, s.observer);
        return el.elevationDeg;
      });
      const SatellitePass p = MakeSatellitePass(aos, los, top, ObserverSite.GmtOffset, i);
      // Each stored pass is sorted in at once, so row 0 is the earliest found so far and stays the
      // selected row.
      if (AddNextPass(p, MinElevationTable[s.minElevationRow], &s.passList)) {
        SetPassRows(s.passList.count);
        s.passRow = 0;
      }
    }
    HideWaitCursor(0);
    const Rect band = {boxX, boxY, boxW + 1, boxH + 1};
    EraseRect(&band, 0);
    // -1 stands for no selection, and the table below is then not drawn.
    if (s.passList.count == 0) s.passRow = -1;
    if (damaged > 0) {
      char text[80];
      std::snprintf(text, sizeof text, "%d satellite record%s skipped: damaged element set%s.", damaged,
                    damaged > 1 ? "s" : "", damaged > 1 ? "s" : "");
      ShowInfo(text, "");
    }
  }
  SetPassRows(s.passList.count);
  if (OpenFormWindow) SetListSelection(kCtlSatPasses, s.passRow);
  if (s.passRow >= 0 && s.passRow < s.passList.count) DrawPassTable(s.passRow);
  ShowElementsAge(ElementsAgeDays(true, 0));
}

// Draws time, azimuth and, where it applies, altitude for rise, peak and set. It loads the
// satellite of the row, which replaces the one loaded before.
void DrawPassTable(int32_t row) {
  SatelliteFormStateRecord& s = SatellitePassesS();
  if (row < 0 || row >= s.passList.count) return;
  const SatellitePass& p = s.passList.passes[row];
  const double t[3] = {p.aos, p.culmination, p.los};
  static const char* const kLabels[3] = {"AOS", "Max", "LOS"};
  const int k = SatellitePassesTr(13 * SatellitePassesSy());
  // Three text rows standing just above the bottom strip of 22 units, with a gap of 2 units.
  const int y0 = s.screenHeight - SatellitePassesTr(2 * SatellitePassesSy()) - 3 * k - SatellitePassesTr(22 * SatellitePassesSy());
  const Rect area = {SatellitePassesTr(2 * SatellitePassesSx()), y0, s.screenWidth, 3 * k};
  EraseRect(&area, 0);
  if (LoadSatelliteRecord(p.satellite, false) != 1) return;
  TLEElements& el = SatellitePassesElements();
  const SatelliteObserver observer = SiteSatelliteObserver(false);
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  const int x0 = SatellitePassesTr(2 * SatellitePassesSx());
  for (int i = 0; i < 3; ++i) {
    const int y = y0 + i * k;
    int yy, mo, d, h, mi, sec;
    JDToDateTime(t[i], &yy, &mo, &d, &h, &mi, &sec);
    // The list holds local times but look angles need UT, so the offset added by MakeSatellitePass
    // is taken off again: with 120 minutes, 22:00 local is computed for 20:00 UT.
    SatelliteLookAnglesAt(t[i] - ObserverSite.GmtOffset / 1440.0, &el, observer);
    SatellitePassesText(kLabels[i], x0, y);
    const int colon = x0 + SatellitePassesTr(27 * SatellitePassesSx());
    SatellitePassesText(":", colon, y);
    char text[32];
    std::snprintf(text, sizeof text, "%02dh%02dm%02d", h, mi, sec);
    const int timeX = colon + SatellitePassesTr(4 * SatellitePassesSx());
    SatellitePassesText(text, timeX, y);
    const int xa = timeX + SatellitePassesTr(70 * SatellitePassesSx());
    SatellitePassesText("Az", xa, y);
    SatellitePassesText(":", xa + SatellitePassesTr(18 * SatellitePassesSx()), y);
    const int azEnd = xa + SatellitePassesTr(18 * SatellitePassesSx()) + SatellitePassesTr(4 * SatellitePassesSx()) + SatellitePassesTr(28 * SatellitePassesSx());
    TextRight(AzimuthFigure(el.azimuthDeg).c_str(), azEnd, y);
    const int pointEnd = azEnd + SatellitePassesTr(22 * SatellitePassesSx());
    TextRight(CompassPoint(el.azimuthDeg), pointEnd, y);
    if (ShowsPassAltitude(el.elevationDeg)) {
      const int altX = pointEnd + SatellitePassesTr(26 * SatellitePassesSx());
      SatellitePassesText("Alt", altX, y);
      const int altColon = altX + SatellitePassesTr(15 * SatellitePassesSx());
      SatellitePassesText(":", altColon, y);
      std::snprintf(text, sizeof text, "%d\xB0", static_cast<int>(el.elevationDeg + 0.5));
      TextRight(text, altColon + SatellitePassesTr(4 * SatellitePassesSx()) + SatellitePassesTr(25 * SatellitePassesSx()), y);
    }
  }
}

namespace {

// Row texts stand on the row's own fill (shade or selection), whatever
// back colour the page drawing left.
struct TransparentRowText {
  // The initializer reads the old flag before the body changes it, and the destructor puts it back
  // on every way out of the row functions.
  TransparentRowText() : before(TransparentTextFlag) { SetTransparentText(1); }
  ~TransparentRowText() { SetTransparentText(before); }
  int before;
};

// Shades the even rows, 0, 2, 4 and so on. A selected row is left alone so that its highlight is
// not painted over.
void ShadeRow(int16_t row, const Rect* bounds, int selected) {
  if (row % 2 != 0 || selected) return;
  const uint32_t shade = NightLevel() > 0 ? 0x000028 : 0xDCDCDC;
  SetForeColor(shade);
  // The back colour stays at the shade after the fill, one more reason for the callers to write
  // their text transparently.
  SetBackColor(shade);
  FillRectangle(bounds, 0);
}

}  // namespace

// Serves the list on either page: any page other than kSatPass is passed on to DrawNextPassRow. A
// row outside the list draws nothing, which covers a repaint after the list has been emptied.
void DrawPassRow(int16_t row, Rect* bounds, int selected) {
  SatelliteFormStateRecord& s = SatellitePassesS();
  if (s.page != kSatPass) {
    DrawNextPassRow(row, bounds, selected);
    return;
  }
  if (row < 0 || row >= s.passList.count) return;
  ShadeRow(row, bounds, selected);
  const TransparentRowText transparent;
  const PassRowTexts t = FormatPassRow(s.passList.passes[row]);
  const int x = bounds->x + SatellitePassesTr(2 * SatellitePassesSx());
  SatellitePassesText(t.date.c_str(), x, bounds->y);
  const int aosX = x + SatellitePassesTr(40 * SatellitePassesSx());
  SatellitePassesText(t.aos.c_str(), aosX, bounds->y);
  const int losX = aosX + SatellitePassesTr(55 * SatellitePassesSx());
  SatellitePassesText(t.los.c_str(), losX, bounds->y);
  const int elX = losX + SatellitePassesTr(57 * SatellitePassesSx());
  SatellitePassesText(t.elevation.c_str(), elX, bounds->y);
  SatellitePassesText(t.duration.c_str(), elX + SatellitePassesTr(24 * SatellitePassesSx()), bounds->y);
}

void DrawNextPassRow(int16_t row, Rect* bounds, int selected) {
  SatelliteFormStateRecord& s = SatellitePassesS();
  if (row < 0 || row >= s.passList.count) return;
  const SatellitePass& p = s.passList.passes[row];
  // The name is read into a local record because the form's own record holds whichever satellite
  // was loaded last, not necessarily this row's.
  SatelliteRecord r;
  if (!PeekSatelliteRecord(p.satellite, &r)) return;
  ShadeRow(row, bounds, selected);
  const TransparentRowText transparent;
  const int x = bounds->x + SatellitePassesTr(2 * SatellitePassesSx());
  DrawTextAt(r.Name, static_cast<int>(strnlen(r.Name, sizeof r.Name)), x, bounds->y);
  int y, mo, d, h, mi, sec;
  // The time shown is that of the peak, while the list is ordered by rise time, so the times in
  // this column need not ascend.
  JDToDateTime(p.culmination, &y, &mo, &d, &h, &mi, &sec);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, mi, sec);
  const int midX = x + SatellitePassesTr(125 * SatellitePassesSx());
  SatellitePassesText(text, midX, bounds->y);
  std::snprintf(text, sizeof text, "%d\xB0", p.maxElevation);
  SatellitePassesText(text, midX + SatellitePassesTr(58 * SatellitePassesSx()), bounds->y);
}
