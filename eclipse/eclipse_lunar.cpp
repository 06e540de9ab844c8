/*
 * Draws three views of one lunar eclipse from a list: a table of figures and contact times, a
 * world map with the contacts beneath, and a picture of the Moon crossing the Earth's shadows.
 * Each view checks the index, derives the contacts afresh with LunarContactsOf and turns their
 * Julian dates into UT fields through FromJd. The table installs the given place as ObserverSite
 * while it draws, and the picture sets Preferences.Correction to 0 while it computes positions;
 * both put the old values back before returning. Font and colours are shared drawing state, and
 * each view ends with font 0.
 */
#include "eclipse/eclipse_lunar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "compute/altaz.h"
#include "compute/angle_format.h"
#include "compute/angles.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "compute/sidereal.h"
#include "ephemeris/delta_t.h"
#include "eclipse/eclipse_engine.h"
#include "eclipse/eclipse_info.h"
#include "eclipse/eclipse_map.h"
#include "ephemeris/body_position.h"
#include "ephemeris/quick_sunmoon.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "services/location_site.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fields.h"
#include "shell/fonts.h"

namespace {

constexpr double kEclipseLunarDeg = std::numbers::pi / 180.0;

int EclipseLunarTr(double v) { return EclipseTruncToInt(v); }
void EclipseLunarText(const char* text, int x, int y) { DrawChars(text, static_cast<int>(std::strlen(text)), x, y); }
void EclipseLunarTextAt(const char* text, int x, int y) { DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y); }
int Width(const char* text) { return CharsWidth(text, static_cast<int>(std::strlen(text))); }
// The text at x when it ends before `right`, else the brief form ending at
// `right`: a note beside a heading never runs off a narrow screen.
void TextWithin(const char* text, const char* brief, int x, int right, int y) {
  // A text ending exactly at `right` still fits. The brief form is set flush with `right` but
  // starts at most ScaledX(10) before x: at scale 1 with x 102, right 238 and a brief width of 140
  // it starts at 98.
  if (x + Width(text) <= right) EclipseLunarText(text, x, y);
  else EclipseLunarText(brief, std::max(x - ScaledX(10), right - Width(brief)), y);
}

struct Moment {
  int year, month, day, hour, minute, second;
};

// Half a second in days, the unit of a Julian date: 0.5 / 86400.
constexpr double kHalfSecondDays = 5.787037037037037e-6;

// The shift is in days and is added before the conversion, so a rounding carry passes through
// minute, hour and date together: 23:59:59.7 with half a second added falls on 00:00:00 of the
// next day.
Moment FromJd(double jd, double shift) {
  Moment m{};
  JDToDate(jd + shift, &m.year, &m.month, &m.day, &m.hour, &m.minute, &m.second);
  return m;
}

void HourMinute(char* out, size_t size, const Moment& m) { std::snprintf(out, size, "%02d:%02d UT", m.hour, m.minute); }

// Makes the place the site (GMT offset 0) and puts the saved site back on
// every way out.
class SiteSwap {
 public:
  SiteSwap(double longitude, double latitude)
      : longitude_(ObserverSite.Longitude), latitude_(ObserverSite.Latitude), offset_(ObserverSite.GmtOffset) {
    SetObserverLocation(longitude, latitude, 0);
  }
  ~SiteSwap() { SetObserverLocation(longitude_, latitude_, offset_); }
  SiteSwap(const SiteSwap&) = delete;
  SiteSwap& operator=(const SiteSwap&) = delete;

 private:
  double longitude_, latitude_;
  int offset_;
};

// Whole turns of 24 h are taken off until the value lies in -12..12, both ends included, so a
// difference across 0 h comes out short: 0.1 - 23.9 = -23.8 becomes 0.2.
double ReduceHours(double h) {
  while (h > 12.0) h -= 24.0;
  while (h < -12.0) h += 24.0;
  return h;
}

}  // namespace

// Fills all seven entries in a fixed order, so `out` must have room for seven. A contact that does
// not occur still gets its label and date fields; only `shown` tells the caller to pass over it.
void LunarInfoLines(const EclipseRecord& r, const LunarEclipseContacts& c, LunarInfoLine out[7]) {
  struct Row {
    const char* label;
    const char* prefix;
    double jd;
    bool shown;
  };
  // U4 takes its visibility from u1, so the umbral pair appears or vanishes together. The greatest
  // row has 0.0 for its Julian date because the loop below never converts it.
  const Row rows[7] = {{"Penumbra Start", ": P1=", c.p1, true},  {"Umbra Start", ": U1=", c.u1, c.u1 > 0},
                       {"Total start", ": U2=", c.u2, c.u2 > 0}, {"Greatest", " ", 0.0, true},
                       {"Total End", ": U3=", c.u3, c.u3 > 0},   {"Umbra End", ": U4=", c.u4, c.u1 > 0},
                       {"Penumbra End", ": P4=", c.p4, true}};
  for (int i = 0; i < 7; ++i) {
    LunarInfoLine& line = out[i];
    line.label = rows[i].label;
    line.prefix = rows[i].prefix;
    line.shown = rows[i].shown;
    if (i == 3) {
      // The record's own minute, second 0: no trip through a Julian date,
      // whose rounding can fall a hair short of the minute.
      line.year = r.year, line.month = r.month, line.day = r.day;
      line.hour = r.hour, line.minute = r.minute, line.second = 0;
      continue;
    }
    // Contacts to the nearest second (half a second added, then cut).
    const Moment m = FromJd(rows[i].jd, kHalfSecondDays);
    line.year = m.year, line.month = m.month, line.day = m.day;
    line.hour = m.hour, line.minute = m.minute, line.second = m.second;
  }
}

// An hour of right ascension is 15 degrees or 900 minutes of arc at the equator, and the circle
// shrinks by cos dec away from it: 0.1 h at declination 60 gives 0.1 x 900 x 0.5 = 45. The result
// is positive when raHours lies east of the centre.
double LunarSkyOffsetArcmin(double raHours, double centreRaHours, double decDeg) {
  return ReduceHours(raHours - centreRaHours) * 900.0 * std::cos(decDeg * kEclipseLunarDeg);
}

void DrawLunarEclipseInfo(const EclipseList* list, int index, int W, int H, int hour, int minute, int second,
                          double longitude, double latitude) {
  if (!list || index < 0 || index >= list->count) return;
  const EclipseRecord& r = list->records[index];
  // Placed after the index check, so a rejected call leaves the site alone. It lives until the
  // function returns, and from here on ObserverSite.GmtOffset is 0, which makes the minute sums
  // below plain UT.
  SiteSwap swap(longitude, latitude);
  const double sX = DisplayScaleX, sY = DisplayScaleY;
  const int d = GetScreenDensity();
  const int p = ScaledY(13) + (d == 1 ? 1 : 0);
  const int y0 = ScaledY(24) + 2 * ScaledY(22);
  Rect area{0, y0, W, H - ScaledY(24) - 3 * ScaledY(22)};
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  EraseRect(&area, 0);
  char text[128], a[32], b[32];
  const double deltaT = DeltaT(r.year, r.month, r.day);
  DeltaTText(text, sizeof text, deltaT);
  EclipseLunarTextAt(text, 2, y0);
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  SetField(kCtlEclipseTime, text);
  SetEclipseLocationFields(longitude, latitude);
  const LunarEclipseContacts c = LunarContactsOf(r);
  int y = y0 + p;
  if (d > 1) {
    BodyPosition moon{}, shadow{};
    ComputeBodyPosition(&moon, kBodyMoon, r.year, r.month, r.day, hour, minute + ObserverSite.GmtOffset, second);
    ComputeBodyPosition(&shadow, kBodyEarthShadow, r.year, r.month, r.day, hour, minute + ObserverSite.GmtOffset,
                        second);
    FontSet(5);
    EclipseLunarText("Current Positions", 2, y);
    FontSet(4);
    DMSToStr(a, AngularDistanceDeg(moon.ra, moon.dec, shadow.ra, shadow.dec), sizeof a);
    std::snprintf(text, sizeof text, "(Visual separation %s)", a);
    char brief[64];
    std::snprintf(brief, sizeof brief, "(Separation %s)", a);
    TextWithin(text, brief, 2 + ScaledX(100), W - 2, y);
    const int x = 2 + ScaledX(5);
    const BodyPosition* bodies[2] = {&moon, &shadow};
    const char* names[2] = {"Moon", "Earth Shadow"};
    for (int i = 0; i < 2; ++i) {
      y += p;
      EclipseLunarText(names[i], x, y);
      EclipseLunarText(HMSToStr(a, bodies[i]->ra, sizeof a), x + ScaledX(110), y);
      EclipseLunarText(DMSToStr(b, bodies[i]->dec, sizeof b), x + ScaledX(170), y);
    }
    y += p;
  }
  if (d < 2)
    y += 2;
  else
    FontSet(5);
  y += EclipseLunarTr(4.0 * sX);
  EclipseLunarText("Eclipse Information", 2, y);
  FontSet(4);
  DoubleToStr(a, c.gamma, 3, sizeof a);
  DoubleToStr(b, r.separation / 3600.0, 3, sizeof b);
  char brief[64];
  std::snprintf(brief, sizeof brief, "(Axis %s\xB0)", b);
  if (d >= 2)
    std::snprintf(text, sizeof text, "(Gamma %s, Axis %s\xB0)", a, b);
  else
    std::snprintf(text, sizeof text, "(Axis %s\xB0)", b);
  TextWithin(text, brief, 2 + ScaledX(100), W - 2, y);
  int x = 2 + ScaledX(5);
  y += p;
  EclipseLunarText("Penumbral Magnitude", x, y);
  DoubleToStr(a, c.penumbralMagnitude, 2, sizeof a);
  EclipseLunarText(a, x + ScaledX(110), y);
  EclipseLunarText("Radius", x + ScaledX(150), y);
  // The shadow radii of the contact record are in Earth radii (at the Moon's
  // distance), not degrees: the Diagram gives the angular ones.
  DoubleToStr(a, c.penumbralRadius, 3, sizeof a);
  std::snprintf(text, sizeof text, "%s Re", a);
  EclipseLunarText(text, std::min(x + ScaledX(190), W - 2 - Width(text)), y);
  y += p;
  EclipseLunarText("Umbral Magnitude", x, y);
  // A negative umbral magnitude means the Moon stays outside the umbra even at greatest eclipse,
  // so a dash stands in its place.
  if (c.umbralMagnitude < 0)
    std::snprintf(a, sizeof a, "-");
  else
    DoubleToStr(a, c.umbralMagnitude, 2, sizeof a);
  EclipseLunarText(a, x + ScaledX(110), y);
  EclipseLunarText("Radius", x + ScaledX(150), y);
  DoubleToStr(a, c.umbralRadius, 3, sizeof a);
  std::snprintf(text, sizeof text, "%s Re", a);
  EclipseLunarText(text, std::min(x + ScaledX(190), W - 2 - Width(text)), y);
  y += p;
  int g = 4;
  if (d < 2) {
    y += 2;
    g = 5;
  } else {
    FontSet(5);
  }
  x = 2;
  y += EclipseLunarTr(4.0 * sX);
  EclipseLunarText("Local Circumstances of Eclipse", x, y);
  const double shift = kHalfSecondDays;
  if (H > ScaledY(240)) {
    // x is still 2 here while the rows below use 2 + ScaledX(5), hence the offsets differ by 5: at
    // scale 1 both the heading, from 2 + 165, and the values, from 7 + 160, start at 167 + 3g.
    EclipseLunarText("Alt", x + 3 * g + ScaledX(165), y);
    if (d > 1) {
      EclipseLunarText("Azt", x + ScaledX(195), y);
      EclipseLunarText("Axis", x + ScaledX(215), y);
    }
    FontSet(4);
    x = 2 + ScaledX(5);
    LunarInfoLine rows[7];
    LunarInfoLines(r, c, rows);
    for (const LunarInfoLine& row : rows) {
      if (!row.shown) continue;
      y += p;
      const Moment m{row.year, row.month, row.day, row.hour, row.minute, row.second};
      EclipseLunarText(row.label, x, y);
      EclipseLunarText(row.prefix, x + ScaledX(80), y);
      HourMinute(text, sizeof text, m);
      EclipseLunarText(text, x + g + ScaledX(110), y);
      double ra = 0.0, dec = 0.0;
      // The row's UT goes in without a GMT offset, unlike in MoonGreenwichPlace, because SiteSwap
      // has set the site's offset to 0. The sidereal time below must be of the same instant, or
      // altitude and azimuth would belong to another hour angle.
      QuickMoonPosition(&ra, &dec, m.year, m.month, m.day, m.hour, m.minute, m.second);
      const double lst = LocalSiderealTime(m.year, m.month, m.day, m.hour, m.minute, m.second, longitude, 0);
      std::snprintf(text, sizeof text, "%d\xB0", EclipseLunarTr(AltitudeDeg(lst, ra, dec, latitude)));
      EclipseLunarText(text, x + 3 * g + ScaledX(160), y);
      if (d > 1) {
        std::snprintf(text, sizeof text, "%d\xB0", EclipseLunarTr(AzimuthDeg(lst, ra, dec, latitude)));
        EclipseLunarText(text, x + g + ScaledX(190), y);
      }
    }
  } else {
    FontSet(4);
    std::snprintf(text, sizeof text, "(Greatest at %02d:%02d UT)", r.hour, r.minute);
    EclipseLunarText(text, x + 3 * g + ScaledX(160), y);
    x = 2 + ScaledX(5);
    struct Pair {
      const char* label;
      const char* first;
      const char* second;
      double a, b;
      bool shown;
    };
    const Pair pairs[3] = {{"Penumbra", ": P1=", " P4=", c.p1, c.p4, true},
                           {"Umbra", ": U1=", " U4=", c.u1, c.u4, c.u1 > 0},
                           {"Total", ": U2=", " U3=", c.u2, c.u3, c.u2 > 0}};
    for (const Pair& pr : pairs) {
      if (!pr.shown) continue;
      y += p;
      EclipseLunarText(pr.label, x, y);
      EclipseLunarText(pr.first, x + ScaledX(60), y);
      // The half second is added before the seconds are dropped, so 11:23:59.7 reads 11:24 while
      // 11:23:45 stays 11:23.
      HourMinute(text, sizeof text, FromJd(pr.a, shift));
      EclipseLunarText(text, x + g + ScaledX(90), y);
      EclipseLunarText(pr.second, x + ScaledX(150), y);
      HourMinute(text, sizeof text, FromJd(pr.b, shift));
      EclipseLunarText(text, x + g + ScaledX(190), y);
    }
  }
  (void)sY;
  FontSet(0);
}

// The bitmap goes down first and DrawLunarVisibilityMap draws over it from the same corner, so its
// map rectangle must match the picture. The contacts already computed are handed over, which
// spares a second search.
void DrawLunarEclipsePath(const EclipseList* list, int index, int W, int H) {
  if (!list || index < 0 || index >= list->count) return;
  const EclipseRecord& r = list->records[index];
  const double sX = DisplayScaleX, sY = DisplayScaleY;
  const int d = GetScreenDensity();
  Rect area{0, ScaledY(24), W, H - ScaledY(22) - ScaledY(24)};
  SetBackColor(GetBackColor());
  EraseRect(&area, 0);
  SetDrawTextColor(GetForeColor());
  char text[96], date[24], t1[24], t2[24];
  DateToStr(date, r.day, r.month, r.year, sizeof date);
  std::snprintf(text, sizeof text, "Path of %s Moon Eclipse", date);
  EclipseLunarText(text, EclipseLunarTr(sX), ScaledY(24));
  const int x0 = W / 2 - ScaledX(120);
  const int ym = ScaledY(24) + ScaledY(13);
  DrawBitmap(d < 4 ? 6010 : 1221, x0, ym);
  EclipseLunarText("Contacts:", x0 + EclipseLunarTr(sX), ym + EclipseLunarTr(120.0 * sY));
  int y = ym + EclipseLunarTr(120.0 * sY) + ScaledY(13);
  if (d > 1) FontSet(4);
  const LunarEclipseContacts c = LunarContactsOf(r);
  const double shift = kHalfSecondDays;
  struct Pair {
    const char* label;
    const char* first;
    const char* second;
    double a, b;
    bool shown;
  };
  const Pair pairs[3] = {{"Penumbra", ": P1=", "P4=", c.p1, c.p4, true},
                         {"Umbra", ": U1=", "U4=", c.u1, c.u4, c.u1 > 0},
                         {"Total Phase", ": U2=", "U3=", c.u2, c.u3, c.u2 > 0}};
  for (const Pair& pr : pairs) {
    if (!pr.shown) continue;
    EclipseLunarText(pr.label, x0 + EclipseLunarTr(sX), y);
    EclipseLunarText(pr.first, x0 + ScaledX(60), y);
    HourMinute(t1, sizeof t1, FromJd(pr.a, shift));
    EclipseLunarText(t1, x0 + ScaledX(91), y);
    EclipseLunarText(pr.second, x0 + ScaledX(148), y);
    HourMinute(t2, sizeof t2, FromJd(pr.b, shift));
    EclipseLunarText(t2, x0 + ScaledX(170), y);
    y += ScaledY(13);
  }
  DrawLunarVisibilityMap(list, &c, index, x0, ym, ScaledX(240), EclipseLunarTr(120.0 * sY));
  FontSet(0);
}

// DM pixels stand for the apparent diameter of the body being placed, and offsets are taken from
// the antisolar point, the shadows' centre, which falls on the middle of the box. The two unnamed
// parameters are not used.
int DrawLunarEclipseDiagram(const EclipseList* list, int index, double, double, int W, int H) {
  if (!list || index < 0 || index >= list->count) return W;
  const EclipseRecord& r = list->records[index];
  const double sX = DisplayScaleX, sY = DisplayScaleY;
  const int d = GetScreenDensity();
  const int xl = (W - ScaledX(240)) / 2;
  const int bl = xl + ScaledX(70);
  const int bt = (H - ScaledX(320)) / 2 + ScaledY(130);
  const int bw = ScaledX(100), bh = ScaledY(100);
  const int cx = bl + bw / 2, cy = bt + bh / 2;
  const int DM = ScaledX(28);
  const int correction = Preferences.Correction;
  // A global setting that the ComputeBodyPosition calls below run under; a return added before the
  // line that restores it would leave it at 0 for the rest of the program.
  Preferences.Correction = 0;
  const LunarEclipseContacts c = LunarContactsOf(r);
  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  char text[96], date[24], num[24];
  DateToStr(date, r.day, r.month, r.year, sizeof date);
  EclipseLunarText(date, 0, ScaledY(13) + ScaledY(24));
  FontSet(d < 2 ? 0 : 4);
  std::snprintf(text, sizeof text, "(Greatest at %02dh%02dm%02d UT)", r.hour, r.minute, r.second);
  const int greatestLeft = std::min(2 * xl + ScaledX(112), W - 2 - Width(text));
  EclipseLunarText(text, greatestLeft, ScaledY(24));
  // This view leaves the observer's site in place, so the site's offset in minutes is added to the
  // UT minute wherever a position is asked for.
  const int offset = ObserverSite.GmtOffset;
  BodyPosition sun{}, moon{};
  ComputeBodyPosition(&sun, kBodySun, r.year, r.month, r.day, r.hour, r.minute + offset, r.second);
  ComputeBodyPosition(&moon, kBodyMoon, r.year, r.month, r.day, r.hour, r.minute + offset, r.second);
  // The ratio carries the Sun's size to the Moon's distance. 701378.14 and 688621.86 are 695000
  // plus and minus 6378.14, the Earth's equatorial radius in km: the penumbra widens behind the
  // Earth and the umbra narrows. With a ratio of 0.0025, Rp is 6378.14 + 1753.45 = 8131.59 and Ru
  // is 6378.14 - 1721.55 = 4656.59.
  const double ratio = moon.distance / sun.distance;
  const double Rp = 6378.14 + ratio * 701378.14, Ru = 6378.14 - ratio * 688621.86;
  // Dividing by the Moon's radius, 1738 km, and multiplying by its apparent diameter gives the
  // shadows' apparent diameters in minutes of arc. For a Moon of 31 and Rp 8131.59 that is 145.0,
  // shown further down as a radius of 145.0 / 2 / 60 = 1.21 degrees.
  const double Ap = moon.diameter / 1738.0 * Rp, Au = moon.diameter / 1738.0 * Ru;
  const bool total = r.type >= 3;
  double Dp = Rp * 14 * d * 1.05 / 1738.0;
  if (total) Dp *= 1.05;
  uint32_t fore = SetForeColor(NightFilterColor(0xFFC9C9, NightLevel()));  // (201, 201, 255) by day
  Rect pen{EclipseLunarTr(bw / 2.0 - Dp / 2 + bl), EclipseLunarTr(bh / 2.0 - Dp / 2 + bt), EclipseLunarTr(Dp), EclipseLunarTr(Dp)};
  // A corner radius of half the side turns the square into a disc. The penumbra has to be filled
  // before the umbra, which lies inside it and would be covered otherwise.
  FillRectangle(&pen, EclipseLunarTr(Dp) / 2);
  double Du = d * Ru * 14.4312 / 1738.0;
  if (total) Du *= 1.07;
  SetForeColor(NightFilterColor(0x9999FF, NightLevel()));  // (255, 153, 153) by day
  Rect umb{EclipseLunarTr((bw - Du) / 2 + bl), EclipseLunarTr((bh - Du) / 2 + bt), EclipseLunarTr(Du), EclipseLunarTr(Du)};
  FillRectangle(&umb, EclipseLunarTr(Du) / 2);
  SetForeColor(0);
  // The shadows' centre is the point opposite the Sun: 12 h further in right ascension and with
  // the declination's sign reversed. A Sun at 23 h gives 35, reduced to 11.
  double aS = sun.ra + 12.0;
  if (aS > 24.0) aS -= 24.0;
  const double dS = -sun.dec;
  // The ecliptic through the antisolar points two days either side.
  int ex[2], ey[2];
  for (int i = 0; i < 2; ++i) {
    BodyPosition s2{};
    ComputeBodyPosition(&s2, kBodySun, r.year, r.month, r.day + (i ? 2 : -2), r.hour, r.minute + offset, r.second);
    double a2 = s2.ra + 12.0;
    if (a2 > 24.0) a2 -= 24.0;
    const double d2 = -s2.dec;
    // Right ascension grows to the left, hence the minus sign, which agrees with the E and W
    // letters below. With DM 28 and a diameter of 32, an offset of 120 minutes of arc moves the
    // point 120 x 28 / 32 = 105 pixels.
    ex[i] = EclipseLunarTr(cx - EclipseLunarTr(LunarSkyOffsetArcmin(a2, aS, dS)) * DM / s2.diameter);
    ey[i] = EclipseLunarTr(cy - EclipseLunarTr((d2 - dS) * 60.0) * DM / s2.diameter);
  }
  DrawLine(ex[0], ey[0], ex[1], ey[1]);
  // The compass letters over the shadows' discs; at night the penumbra is
  // of the night red itself, and the letters stand on small black boxes.
  FontSet(d < 2 ? 0 : 5);
  const int transparent = TransparentTextFlag;
  SetTransparentText(NightLevel() ? 0 : 1);
  SetBackColor(GetBackColor());
  EclipseLunarTextAt("N", bl + bw / 2 - ScaledX(3), bt);
  EclipseLunarTextAt("S", bl + bw / 2 - ScaledX(3), bt + bh - ScaledY(10));
  EclipseLunarTextAt("E", bl, bt + bh / 2 - ScaledY(3));
  EclipseLunarTextAt("W", bl + bw - ScaledX(6), bt + bh / 2 - ScaledY(3));
  SetTransparentText(transparent);
  FontSet(d < 2 ? 0 : 4);
  int k0 = 0, xr = xl;
  if (d == 1) k0 = 13, xr = -118;
  const int pp = ScaledY(13);
  DoubleToStr(num, Ap / 2 / 60, 2, sizeof num);
  std::snprintf(text, sizeof text, "P. Radius=%s\xB0", num);
  EclipseLunarText(text, 2 * xr + ScaledX(157), ScaledY(24) + (k0 + 1) * pp);
  DoubleToStr(num, Au / 2 / 60, 2, sizeof num);
  std::snprintf(text, sizeof text, "U. Radius=%s\xB0", num);
  EclipseLunarText(text, 2 * xr + ScaledX(157), ScaledY(24) + (k0 + 2) * pp);
  struct Contact {
    const char* label;
    const char* name;
    double jd;
    int shiftSeconds;
    bool isGreatest;
  };
  // The 360 seconds move only the drawn Moons of U2 and U3, six minutes outside totality and away
  // from the one at greatest eclipse; the printed times use the unshifted contacts.
  const Contact contacts[7] = {{"P1=", "P1", c.p1, 0, false},   {"U1=", "U1", c.u1, 0, false},
                               {"U2=", "U2", c.u2, -360, false}, {"", "G", 0.0, 0, true},
                               {"U3=", "U3", c.u3, 360, false}, {"U4=", "U4", c.u4, 0, false},
                               {"P4=", "P4", c.p4, 0, false}};
  int line = k0 + 2;
  for (const Contact& ct : contacts) {
    if (ct.isGreatest) continue;
    // An absent contact takes no line, since `line` advances only after a time is printed. The
    // negated comparison also turns away a NaN.
    if (!(ct.jd > 0)) continue;
    Moment m = FromJd(ct.jd, 0.0);
    EclipseLunarText(ct.label, 2, ScaledY(24) + line * pp);
    std::snprintf(text, sizeof text, "%02d:%02d", m.hour, m.minute);
    EclipseLunarText(text, 2 + ScaledX(25), ScaledY(24) + line * pp);
    ++line;
  }
  SetTransparentText(1);
  for (const Contact& ct : contacts) {
    Moment m{r.year, r.month, r.day, r.hour, r.minute, r.second};
    if (!ct.isGreatest) {
      if (!(ct.jd > 0)) continue;
      m = FromJd(ct.jd + ct.shiftSeconds / 86400.0, 0.0);
    }
    BodyPosition mm{};
    ComputeBodyPosition(&mm, kBodyMoon, m.year, m.month, m.day, m.hour, m.minute + offset, m.second);
    // The diameter divides the offsets below, so a zero or negative one is replaced by 30 minutes
    // of arc.
    const double dm = mm.diameter > 0 ? mm.diameter : 30.0;
    // Right-ascension offsets are scaled by cos dec of the shadow's centre.
    const int x = EclipseLunarTr(bw / 2.0 - (DM + 0.5) / 2 + bl) - EclipseLunarTr(EclipseLunarTr(LunarSkyOffsetArcmin(mm.ra, aS, dS)) * DM / dm);
    // The position is the bitmap's upper left corner, so half a disc is taken off the box's
    // middle. Rows grow downwards, so a Moon one diameter north of the centre goes DM pixels up.
    const int y = EclipseLunarTr(bh / 2.0 - (DM + 0.5) / 2 + bt) - EclipseLunarTr(EclipseLunarTr((mm.dec - dS) * 60.0) * DM / dm);
    DrawBitmapTransparent(d == 1 ? 6057 : 6087, x, y, 0);
    const int len = static_cast<int>(std::strlen(ct.name));
    EclipseLunarText(ct.name, EclipseLunarTr(x + DM / 2.0 - 3 * len), EclipseLunarTr(y + DM / 2.0 - 4));
  }
  SetForeColor(fore);
  Preferences.Correction = correction;
  FontSet(0);
  (void)sX;
  (void)sY;
  return greatestLeft;
}
