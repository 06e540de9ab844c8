/*
 * Works out where Polaris stands around the pole at a start time and the half hours after it, and
 * draws one reticle for each. DrawPolarFinderView hands PolarAssistantDateTime, the observer's
 * site and the screen size to ComputePolarFinderLayout, which returns pixel positions without
 * drawing. The view then draws label, reticle and star marker, dial by dial, in that order, so
 * that the marker lies on top. Night mode affects the colours only, not the layout.
 */
#include "scope/polar_finder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "compute/calendar.h"
#include "compute/earth_ephemeris.h"
#include "compute/sidereal.h"
#include "platform/color.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/fonts.h"

namespace {

// In hours, 2h31m48.704s; the declination below, in degrees, is also the reference at which
// PolarFinderScale gives 1.
constexpr double kCatalogueRaH = 2.5301955556;
constexpr double kCatalogueDecDeg = 89.2640888889;
constexpr double kPolarFinderDegToRad = 0.0174532925199433;

int Sx(double v) { return static_cast<int>(v * DisplayScaleX); }
int Sy(double v) { return static_cast<int>(v * DisplayScaleY); }

}  // namespace

int32_t PolarAssistantDateTime[6] = {-10, 1, 1, 0, 0, 0};

cat_entry PolarisCatalogEntry() {
  cat_entry star{};
  std::snprintf(star.catalog, sizeof star.catalog, "%s", "FK5");
  std::snprintf(star.starname, sizeof star.starname, "%s", "POLARIS");
  star.starnumber = 0;
  star.ra = kCatalogueRaH;
  star.dec = kCatalogueDecDeg;
  star.promora = 19.877;
  star.promodec = -1.52;
  star.parallax = 0.007;
  star.radialvelocity = -17.0;
  return star;
}

// An apparent declination of 89.35 leaves 0.65 degrees to the pole against 0.7359 in the
// catalogue, so the scale is about 0.883.
double PolarFinderScale(double apparentDecDeg) {
  return (90.0 - apparentDecDeg) / (90.0 - kCatalogueDecDeg);
}

PolarFinderLayout ComputePolarFinderLayout(int year, int month, int day, int hour, int minute,
                                           double lonWestDeg, int gmtOffsetMin, int screenWidth,
                                           int screenHeight, int bottom) {
  PolarFinderLayout out;
  const int rows = screenHeight > Sx(240) ? 2 : 1;
  out.count = 2 * rows;

  // The apparent place once per drawing; only the sidereal time per dial.
  body earth{};
  set_body(0, 3, "Earth", &earth);
  const double jdUT = DateTimeToJD(year, month, day, hour, minute, 0, gmtOffsetMin);
  app_star(jdUT, earth, PolarisCatalogEntry(), &out.raHours, &out.decDeg);
  out.scale = PolarFinderScale(out.decDeg);

  int y0 = Sy(24);
  // Each row: the label's 13 pixels over the dial; 15 between the rows.
  const int room = (bottom > 0 ? bottom : screenHeight) - y0 - rows * Sy(13) - (rows - 1) * Sy(15);
  // The radius is a quarter of the free height with two rows, half of it with one, held between 20
  // and 60 scaled pixels. At display scale 1, height 320 and bottom 300, room is 300 - 24 - 26 -
  // 15 = 235 and r is 58; with bottom 0, room is 255 and the quarter, 63, is cut to 60.
  const int r = std::max(Sx(20), std::min(Sx(60), room / (2 * rows)));
  const int left = (screenWidth - 4 * r) / 2;
  int x0 = left;
  int d = day, h = hour, m = minute;
  for (int i = 0; i < out.count; ++i) {
    PolarFinderDial& dial = out.dials[i];
    dial.day = d, dial.hour = h, dial.minute = m;
    const double lst = LocalSiderealTime(year, month, d, h, m, 0, lonWestDeg, gmtOffsetMin);
    // The raw difference can leave the half-day range and is folded back by whole days: a sidereal
    // time of 23 h and a right ascension of 3 h give 20, which becomes -4.
    double ha = lst - out.raHours;
    while (ha > 12.0) ha -= 24.0;
    while (ha < -12.0) ha += 24.0;
    dial.hourAngleH = ha;
    const double theta = ha * 15.0 * kPolarFinderDegToRad;
    // Angles count from the bottom of the dial towards the right: hour angle 0 puts the marker
    // straight down, and 6 h puts it at the right, where DrawPolarFinderDial writes "0" and "6".
    // Changing a sign here means moving those numerals too.
    const double dx = (r - Sx(3)) * out.scale * std::sin(theta);
    const double dy = (r - Sy(3)) * out.scale * std::cos(theta);  // down on the screen
    dial.r = r;
    dial.cx = x0 + r;
    dial.cy = y0 + r + Sy(13);
    dial.labelX = x0 + Sx(2);
    dial.labelY = y0 + Sy(2);
    dial.markX = static_cast<int>(x0 + dx + r + 0.5);
    dial.markY = static_cast<int>(y0 + dy + r + 0.5) + Sy(13);
    // Next half hour; the day grows past midnight (no month carry).
    m += 30;
    if (m >= 60) m -= 60, ++h;
    if (h > 23) h = 0, ++d;
    x0 += 2 * r;
    if (i % 2 == 1) {
      y0 += 2 * r + Sy(15);
      x0 = left;
    }
  }
  return out;
}

void DrawPolarFinderDial(int cx, int cy, int r) {
  const bool night = Preferences.NightMode != 0;
  const uint32_t fill = night ? plat::Rgb(0, 0, 0) : plat::Rgb(255, 255, 255);
  const uint32_t line = night ? plat::Rgb(GetNightRedLevel() - 5, 0, 0) : plat::Rgb(255, 0, 0);

  const auto disc = [&](int radius) {
    SetForeColor(fill);
    const Rect box{cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1};
    FillRectangle(&box, radius);
    SetForeColor(line);
    DrawCircle(cx, cy, radius);
  };
  disc(r);
  SetForeColor(line);
  // Twelve diameters, 15 degrees apart, give 24 rim ticks, one for each hour. The smaller disc
  // must follow them to cover their middles, and the cross and numerals must follow that disc or
  // it would paint over them. With r 60 the inner radius is 50, leaving ticks 10 pixels long.
  for (int a = 0; a < 180; a += 15) {
    const int ex = static_cast<int>(r * std::cos(a * kPolarFinderDegToRad));
    const int ey = static_cast<int>(r * std::sin(a * kPolarFinderDegToRad));
    DrawLine(cx - ex, cy - ey, cx + ex, cy + ey);
  }
  disc(r - r / 6);  // the diameters stay as ticks in the rim
  DrawLine(cx - r, cy, cx + r, cy);
  DrawLine(cx, cy - r, cx, cy + r);

  SetBackColor(fill);
  const auto text = [](const char* s, int x, int y) { DrawTextAt(s, static_cast<int>(std::strlen(s)), x, y); };
  text("18", cx - r + Sx(17), cy - Sy(13));
  text("6", cx + r - Sx(23), cy - Sy(13));
  text("12", cx - Sx(5), cy - r + Sx(16));
  text("0", cx - Sx(6), cy + r - Sy(13) - Sx(15));
  SetForeColor(line);
}

void DrawPolarFinderView(int bottom) {
  PolarAssistantDateTime[5] = 0;
  int width = 0, height = 0;
  GetScreenSize(&width, &height);
  const int32_t* t = PolarAssistantDateTime;
  const PolarFinderLayout layout =
      ComputePolarFinderLayout(t[0], t[1], t[2], t[3], t[4], ObserverSite.Longitude, ObserverSite.GmtOffset, width,
                               height, bottom);
  const uint32_t textColour = SetDrawTextColor(GetForeColor());
  const uint32_t back = SetBackColor(GetBackColor());
  const bool night = Preferences.NightMode != 0;
  for (int i = 0; i < layout.count; ++i) {
    const PolarFinderDial& dial = layout.dials[i];
    // The dial drawn before left its own fill as the back colour, so the label's colours are set
    // again on each pass.
    SetDrawTextColor(GetForeColor());
    SetBackColor(GetBackColor());
    char label[16];
    std::snprintf(label, sizeof label, "%02dh%02d", dial.hour, dial.minute);
    DrawChars(label, static_cast<int>(std::strlen(label)), dial.labelX, dial.labelY);
    DrawPolarFinderDial(dial.cx, dial.cy, dial.r);
    // Polaris: a small filled disc until the chart's star sprites are shared.
    const int radius = Sx(3);
    SetForeColor(night ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::Rgb(0, 0, 160));
    const Rect box{dial.markX - radius, dial.markY - radius, 2 * radius + 1, 2 * radius + 1};
    FillRectangle(&box, radius);
  }
  // The caller's text and back colours, saved before the loop, are put back; the fore colour is
  // left as the last marker set it.
  SetDrawTextColor(textColour);
  SetBackColor(back);
}
