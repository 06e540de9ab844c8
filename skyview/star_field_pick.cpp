/*
 * Turns a tap on the last star field drawn into a named, marked object, and recentres the chart on
 * a sky position. The hit tests compare the tap with pixel positions the drawing left in the
 * entries, the default stars and the two buffers, so they hold only until the view moves or is
 * drawn anew. FindHit tries these sources in a fixed order and fills a Hit. IdentifyStarAt calls
 * it with a narrow and then a wide reach, draws the marker and label, and turns the hit's place
 * into the view's frame for the info bar. CentreChartOn makes the same conversion for the
 * star-field chart types.
 */
#include "skyview/star_field_pick.h"

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/default_stars.h"
#include "catalog/object_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "catalog/star_files.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/chart_view.h"
#include "skyview/entry_place.h"
#include "skyview/projection_engine.h"
#include "skyview/star_buffers.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_field_view.h"
#include "compute/fixed_trig.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "records/preferences.h"

int HitTestEntries(const SelectionEntry* entries, int count, const Rect& rect, int x, int y, int half) {
  if (!entries || count < 1) return -1;
  const int64_t px = static_cast<int64_t>(x) - rect.x, py = static_cast<int64_t>(y) - rect.y;
  // List order decides, not distance: with two entries in reach, the earlier one wins even if the
  // later is closer.
  for (int i = 0; i < count; ++i) {
    const SelectionEntry& e = entries[i];
    if (e.ScreenMark() != 0) continue;
    if (std::abs(e.ScreenX() - px) > half || std::abs(e.ScreenY() - py) > half) continue;
    // The filter takes the row number and not the entry, so entries must start at row 0 of the
    // list the filter reads.
    if (SelectionEntryPassesFilter(i)) return i;
  }
  return -1;
}

int HitTestDefaultStars(const Rect& rect, int x, int y, int radius) {
  const int64_t px = static_cast<int64_t>(x) - rect.x, py = static_cast<int64_t>(y) - rect.y;
  // The limit scales with the screen: density 2 and radius 3 give 12, so a star 11 pixels away in
  // |dx| + |dy| counts and one at 12 does not.
  const int64_t limit = 2LL * GetScreenDensity() * radius;
  int64_t best = 32000;
  int found = -1;
  for (int i = 0; i < kDefaultStarCount; ++i) {
    const DefaultStarRecord& s = DefaultStarList[static_cast<std::size_t>(i)];
    if (s.Flag != 0) continue;
    const int64_t d = std::abs(s.X - px) + std::abs(s.Y - py);
    if (d < limit && d < best) {
      best = d;
      found = i;
    }
  }
  return found;
}

// The result is a place in the buffer, not a star number; FindHit reads the entry there to get the
// star's index in the file.
int HitTestStarBuffer(int x, int y, int half) {
  const int n = StarBufferCount();
  for (int i = 0; i < n; ++i) {
    const StarBufferEntry e = GetStarBufferEntry(i);
    if (std::abs(e.x - x) <= half && std::abs(e.y - y) <= half) return i;
  }
  return -1;
}

int HitTestObjectBuffer(int x, int y, int half) {
  const int n = ObjectBufferCount();
  for (int i = 0; i < n; ++i) {
    const ObjectBufferEntry e = GetObjectBufferEntry(i);
    if (std::abs(e.x - x) <= half && std::abs(e.y - y) <= half) return i;
  }
  return -1;
}

namespace {
constexpr double kStarFieldPickQ24 = 16777216.0;

uint32_t SfColour(int k) { return RgbToColor(&StarFieldColours[static_cast<std::size_t>(k)]); }

// What FindHit reports: x and y are surface pixels, with rect's corner already added for entries
// and default stars. Either star or label names the object.
struct Hit {
  int x = 0, y = 0;
  int star = -1;  // a default star: labelled with its designation
  double raHours = 0, decDeg = 0;
  bool ofDate = false;  // raHours and decDeg are a place of date (a planet's entry)
  char label[40] = {};
};

// The order of the tests is the priority: list entries, index objects, default stars, file stars.
// A false return leaves hit untouched, so the same Hit can go to a second pass.
bool FindHit(SelectionEntry* entries, int count, const Rect& rect, int x, int y, int k, Hit* hit) {
  const int density = GetScreenDensity();
  const int half = density * k;
  const int e = HitTestEntries(entries, count, rect, x, y, half);
  if (e >= 0) {
    const SelectionEntry& entry = entries[e];
    std::snprintf(hit->label, sizeof hit->label, "%.14s", entry.Name());
    hit->x = entry.ScreenX() + rect.x;
    hit->y = entry.ScreenY() + rect.y;
    // The place is corrected in local copies; the entry keeps its own coordinates.
    float ra = entry.Ra(), dec = entry.Dec();
    EntryPlaceAtChartMoment(entry, &ra, &dec);  // drawn there
    hit->raHours = ra;
    hit->decDeg = dec;
    hit->ofDate = entry.PlaceOfDate();
    return true;
  }
  if (Preferences.ObjDrilldown) {
    const int o = HitTestObjectBuffer(x, y, half);
    if (o >= 0) {
      const ObjectBufferEntry ob = GetObjectBufferEntry(o);
      ObjectRecord rec{};
      // An unreadable record ends this pass, and the star tests below are not tried.
      if (!GetObjectRecord(ob.record, &rec)) return false;
      const char* prefix = rec.Catalog < kCatalogCodes ? CatalogCodeTable[rec.Catalog].Prefix : "";
      std::snprintf(hit->label, sizeof hit->label, "%.12s%d", prefix, rec.Number);
      hit->x = ob.x;
      hit->y = ob.y;
      hit->raHours = rec.Ra;
      hit->decDeg = rec.Dec;
      hit->ofDate = PlaceIsOfDate(rec);
      return true;
    }
  }
  // Takes k and not half, because HitTestDefaultStars multiplies by the density itself.
  const int s = HitTestDefaultStars(rect, x, y, k);
  if (s >= 0) {
    const DefaultStarRecord& star = DefaultStarList[static_cast<std::size_t>(s)];
    hit->star = s;
    hit->x = star.X + rect.x;
    hit->y = star.Y + rect.y;
    hit->raHours = star.Ra / kFixPerHour;
    hit->decDeg = star.Dec / kFixPerDegree;
    return true;
  }
  const int b = HitTestStarBuffer(x, y, half);
  if (b >= 0) {
    const StarBufferEntry sb = GetStarBufferEntry(b);
    StarPosition pos{};
    const uint32_t n = GetStarEntry(sb.index, pos);
    // The size of the file decides how n is read. In the larger one it packs two numbers:
    // 123400567 becomes TYC1234-567-1.
    if (StarFileStarCount() < 140000)
      std::snprintf(hit->label, sizeof hit->label, "HIP%u", n);
    else
      std::snprintf(hit->label, sizeof hit->label, "TYC%u-%u-1", n / 100000, n % 100000);
    hit->x = sb.x;
    hit->y = sb.y;
    hit->raHours = pos.Ra / kFixPerHour;
    hit->decDeg = pos.Dec / kFixPerDegree;
    return true;
  }
  return false;
}
}  // namespace

int IdentifyStarAt(SelectionEntry* entries, int count, const Rect& rect, int x, int y) {
  PushDrawState();
  OffscreenWindow* surface = GetDrawTarget();
  // Puts back the area saved under the previous marker before a new one is saved, even when this
  // tap finds nothing.
  RestoreChartArea(&rect, surface);
  SetClip(&rect);
  const uint32_t highlight = Preferences.NightMode ? 1u : SfColour(kSfHighlight);
  SetForeColor(highlight);
  SetDrawTextColor(highlight);
  SetBackColor(SfColour(kSfBackground));
  const int font = FontSet(4);
  SetTransparentText(0);
  const int dx = static_cast<int>(10 * DisplayScaleX), dy = static_cast<int>(10 * DisplayScaleY);
  Hit hit;
  // The wide pass runs only when the narrow one fails, so a close object of low priority beats a
  // distant one of high priority.
  const bool found = FindHit(entries, count, rect, x, y, 1, &hit) || FindHit(entries, count, rect, x, y, 3, &hit);
  if (found) {
    const int density = GetScreenDensity();
    StarFieldView.markerX = hit.x - 8 * density;
    StarFieldView.markerY = hit.y - 8 * density;
    StarFieldView.markerPlaced = 1;
    // The area must be saved before the line, label and marker are drawn, or restoring it would
    // bring them back.
    SaveChartArea(surface, StarFieldView.markerX, StarFieldView.markerY);
    DrawLine(hit.x, hit.y, hit.x + dx, hit.y + dy);
    if (hit.star >= 0) {
      const DefaultStarRecord& s = DefaultStarList[static_cast<std::size_t>(hit.star)];
      DrawStarName(s.Flamsteed, s.BayerLetter, s.BayerIndex, s.Constellation, s.Hr, hit.x + dx, hit.y + dy, 0);
    } else {
      DrawChars(hit.label, static_cast<int>(std::strlen(hit.label)), hit.x + dx, hit.y + dy);
    }
    const bool marks = Preferences.Background < 2 || Preferences.NightMode;
    DrawScopeMarker(marks ? SfColour(kSfMarks) : SfColour(kSfBlack), hit.x, hit.y);
    // The info bar for the hit.
    int32_t v[3];
    const FixAngle ra = HoursToFix(hit.raHours), dec = DegreesToFix(hit.decDeg);
    RaDecToVector(ra, dec, &v[0], &v[1], &v[2], hit.ofDate);
    // x comes first in atan2, which is the longitude the info bar expects. The loops bring it into
    // 0 to 360: -90 becomes 270.
    double L = std::atan2(static_cast<double>(v[0]), static_cast<double>(v[1])) * 57.29577951308232;
    while (L < 0) L += 360.0;
    while (L > 360) L -= 360.0;
    // Rounding can leave the component a little beyond 1, where asin would give NaN; hence the
    // clamp.
    const double B = std::asin(std::clamp(v[2] / kStarFieldPickQ24, -1.0, 1.0)) * 57.29577951308232;
    FixAngle a, b;
    if (!Preferences.AltAzGrid) {
      // For example, 6h is an angle of 90 degrees; its fifteenth is 6 degrees, whose digits read
      // as 6 hours.
      a = ra / 15;  // hours, printed as degrees are
      b = dec;
    } else {
      InfoBarAltAz(DegreesToFix(L), DegreesToFix(B), &a, &b);
    }
    // The height field carries the bottom edge: y 20 and height 200 give 220.
    const Rect bar{rect.x, rect.y, rect.width, rect.y + rect.height};
    DrawStarFieldInfo(bar, nullptr, a, b, DegreesToFix(L), DegreesToFix(B));
  }
  SetTransparentText(1);
  FontSet(font);
  FontSet(0);
  ResetClip();
  PopDrawState();
  return found ? 1 : 0;
}

void CentreChartOn(double raHours, double decDeg) {
  FreeChartBuffers();
  // Types below 2 take the centre as hours and degrees of RA and Dec; the others take longitude
  // and latitude in the frame of the vectors, both in degrees.
  if (Preferences.ChartType < 2) {
    SetChartViewCentre(static_cast<float>(raHours), static_cast<float>(decDeg));
  } else {
    int32_t v[3];
    RaDecToVector(HoursToFix(raHours), DegreesToFix(decDeg), &v[0], &v[1], &v[2]);
    double L = std::atan2(static_cast<double>(v[0]), static_cast<double>(v[1])) * 57.29577951308232;
    if (L < 0) L += 360.0;
    else if (L > 360.0) L -= 360.0;
    const double B = std::asin(std::clamp(v[2] / kStarFieldPickQ24, -1.0, 1.0)) * 57.29577951308232;
    SetChartViewCentre(static_cast<float>(L), static_cast<float>(B));
  }
  ChartFrame.lastCentred = -3;
}
