/*
 * Computes when Jupiter's Red Spot crosses the middle of the disc, and works back from an observed
 * transit to the spot's longitude. JupiterCentralMeridianII gives the longitude facing the Earth
 * at an instant, and RedSpotTransitsAfter solves it for three transits after a midnight. The fit
 * repeats that search with shifted longitudes, and its result is kept in Preferences.GrsLongitude.
 * The list reads that value through RedSpotLongitude and prints a row for each day from the planet
 * form's date.
 */
#include "assistants/red_spot.h"

#include <cmath>
#include <cstdio>

#include "assistants/planet_views.h"
#include "compute/altaz.h"
#include "compute/calendar.h"
#include "compute/number_text.h"
#include "compute/sidereal.h"
#include "ephemeris/body_position.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "services/datetime_form.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

namespace {
constexpr double kRedSpotDeg = 57.29578;  // degrees per radian, as the theory takes it

double SinD(double x) { return std::sin(x / kRedSpotDeg); }
double CosD(double x) { return std::cos(x / kRedSpotDeg); }
// The floor brings negative angles into range as well: -30 becomes 330.
double Turn(double x) { return x - 360.0 * std::floor(x / 360.0); }

struct Orbit {
  double l, r;  // orbital longitude (degrees), distance (AU)
};

// Position in the orbit by a one-term equation of the centre.
Orbit InOrbit(double L, double perihelion, double e, double a) {
  const double M = Turn(L - perihelion);
  // The factor is twice the degrees in a radian, so the added term is 2e sin M expressed in
  // degrees.
  const double nu = Turn(M + 114.5915590261571 * e * SinD(M));
  return {nu + perihelion, a * (1 - e * e) / (1 + e * CosD(nu))};
}

// At 0.2 degrees a step this is 360 degrees, one full turn, so a search ends even when no step
// matches.
constexpr int kMaxFitSteps = 1800;
}  // namespace

// Works from the orbits of Jupiter and the Earth to Jupiter's ecliptic position seen from the
// Earth, then to right ascension and declination, and last to the longitude of the disc's centre.
// Angles are mostly in degrees, but beta, eps, alpha, delta, a0 and d0 are in radians.
double JupiterCentralMeridianII(double jdUT) {
  const double d = jdUT - 2451545.0, T = d / 36525;
  const double i = 1.3053 - 0.001152777777777778 * T;
  const double node = 100.55615 + 0.3381027777777778 * T;
  const Orbit j = InOrbit(34.40438 + 0.083086762 * d, 14.75385 + 0.23331388888888888 * T, 0.04839266 - 0.0001288 * T,
                          5.20336301 + 0.00060737 * T);
  const double u = j.l - node;
  const double sinPsi = SinD(i) * SinD(u);
  // This is the arcsine of sinPsi, written with an arctangent.
  const double psi = std::atan(sinPsi / std::sqrt(1 - sinPsi * sinPsi)) * kRedSpotDeg;
  double lon = std::atan(CosD(i) * SinD(u) / CosD(u)) * kRedSpotDeg + node;
  // The arctangent of a ratio covers only half a turn, so the other half is picked by the sign of
  // the cosine.
  if (CosD(u) < 0) lon += 180;
  const double rp = j.r * CosD(psi);

  const Orbit e = InOrbit(100.46435 + 0.9856091 * d, 102.94719 + 0.33285555555555557 * T,
                          0.01671022 - 0.00003804 * T, 1.00000011 - 0.00000005 * T);
  // Jupiter is always farther from the Sun than the Earth, so the denominator stays positive and
  // the arctangent needs no quadrant correction.
  const double lambda = std::atan(e.r * SinD(lon - e.l) / (rp - e.r * CosD(lon - e.l))) * kRedSpotDeg + lon;
  // The plain ratio's arctangent: a latitude lies within +-90 degrees, and the
  // signs of its two terms do not pick a quadrant.
  const double beta = std::atan(rp * std::tan(psi / kRedSpotDeg) * SinD(lambda - lon) / (e.r * SinD(lon - e.l)));

  const double eps = 0.40909260682025794;
  const double lr = lambda / kRedSpotDeg;
  const double alpha = std::atan2(std::sin(lr) * std::cos(eps) - std::tan(beta) * std::sin(eps), std::cos(lr));
  const double delta =
      std::asin(std::sin(beta) * std::cos(eps) + std::cos(beta) * std::sin(eps) * std::sin(lr));
  // The distance comes from the two orbital longitudes alone and leaves out Jupiter's small
  // latitude.
  const double distance = std::sqrt(e.r * e.r + j.r * j.r - 2 * e.r * j.r * CosD(j.l - e.l));

  const double a0 = (268.05 - 0.008999999 * T) / kRedSpotDeg, d0 = (64.49 + 0.003 * T) / kRedSpotDeg;
  // Light takes time to arrive, so each AU sets the visible rotation back by about 5.03 degrees;
  // at 4 AU that is about 20.1.
  const double W = Turn(43.3 + kSystemIIRate * d) - 5.026244385 * distance;  // less the light time
  const double sinD = -std::sin(d0) * std::sin(delta) - std::cos(d0) * std::cos(delta) * std::cos(a0 - alpha);
  const double cosD = std::sqrt(1 - sinD * sinD);
  const double across = std::sin(d0) * std::cos(delta) * std::cos(a0 - alpha) - std::sin(delta) * std::cos(d0);
  const double xi = std::atan2(across / cosD, std::cos(delta) * std::sin(a0 - alpha) / cosD) * kRedSpotDeg;
  return Turn(W - xi);
}

// The hours count on past 24 when a transit falls on the next day. With turns of about 9 h 56 min,
// a first transit at 8h00 is followed by others near 17h56 and 27h51.
void RedSpotTransitsAfter(double jdMidnightUT, double grsLongitude, int32_t hours[3], int32_t minutes[3]) {
  // Each transit is the instant the meridian stands at the spot, followed
  // from the midnight's rate until it moves less than a millisecond, then
  // rounded on the minutes of UT: a transit reads the same from either
  // midnight about it. The first is the first whose minute is not before
  // the midnight's.
  const double period = 360.0 / kSystemIIRate;  // days
  const long long midnight = std::llround(jdMidnightUT * 1440.0);
  // The search starts one turn early, so a transit that rounds onto midnight itself is not missed;
  // earlier ones are dropped below.
  double t = jdMidnightUT + Turn(grsLongitude - JupiterCentralMeridianII(jdMidnightUT)) / kSystemIIRate - period;
  for (int n = 0; n < 3;) {
    for (int i = 0; i < 8; ++i) {
      // The remainder lies within 180 degrees either way, so the correction moves to the nearest
      // transit, forward or back.
      const double step = std::remainder(grsLongitude - JupiterCentralMeridianII(t), 360.0) / kSystemIIRate;
      t += step;
      if (std::fabs(step) < 1e-8) break;
    }
    const long long from = std::llround(t * 1440.0) - midnight;
    // The next turn starts from the refined instant, and a dropped transit does not use up a place
    // in the arrays.
    t += period;
    if (from < 0) continue;
    hours[n] = static_cast<int32_t>(from / 60);
    minutes[n] = static_cast<int32_t>(from % 60);
    ++n;
  }
}

double RedSpotLongitude() {
  const double l = Preferences.GrsLongitude;
  // A stored value that is infinite or not a number falls back to 104 degrees.
  return std::isfinite(l) ? Turn(l) : 104.0;
}

void RedSpotTransitTimes(int32_t year, int32_t month, int32_t day, int32_t hours[3], int32_t minutes[3]) {
  RedSpotTransitsAfter(DateTimeToJD(year, month, day, 0, 0, 0, ObserverSite.GmtOffset), RedSpotLongitude(), hours,
                       minutes);
}

RedSpotFit FitRedSpotLongitude(int year, int month, int day, int hour, int minute, float start) {
  RedSpotFit fit;
  fit.longitude = start;
  const double jd = DateTimeToJD(year, month, day, 0, 0, 0, ObserverSite.GmtOffset);
  int32_t h[3], m[3];
  RedSpotTransitsAfter(jd, start, h, m);
  // The entered hour picks the transit to fit, to within one on the hour figure: 17h50 picks the
  // second of 7h, 17h and 27h. With no match the start longitude is returned and matched keeps its
  // initial value.
  int k = 0;
  while (k < 3 && std::abs(h[k] - hour) > 1) ++k;
  if (k == 3) return fit;
  fit.matched = true;
  const int entered = hour * 60 + minute;
  // Each call overwrites h and m but keeps k, so the same transit of the day is compared
  // throughout.
  const auto difference = [&](float longitude) {
    RedSpotTransitsAfter(jd, longitude, h, m);
    return std::abs(entered - (h[k] * 60 + m[k]));
  };
  const auto step = [](float longitude, float by) {
    float next = longitude + by;
    if (next >= 360.0f) next -= 360.0f;
    if (next < 0.0f) next += 360.0f;
    return next;
  };
  float longitude = start;
  int previous = difference(longitude);
  bool grew = false;
  // A step of 0.2 degrees shifts the transit by about a third of a minute, so several steps can
  // give the same difference. Only a growing difference or an exact minute ends the search.
  for (int n = 0; n < kMaxFitSteps; ++n) {
    longitude = step(longitude, 0.2f);
    ++fit.steps;
    const int now = difference(longitude);
    grew = now > previous;
    previous = now;
    if (now == 0 || grew) break;
  }
  // The search turns back from the point where the difference grew, and previous still holds that
  // larger value for the first comparison.
  if (grew) {
    for (int n = 0; n < kMaxFitSteps; ++n) {
      longitude = step(longitude, -0.2f);
      ++fit.steps;
      const int now = difference(longitude);
      const bool again = now > previous;
      previous = now;
      if (now == 0 || again) break;
    }
  }
  fit.longitude = longitude;
  return fit;
}

void SetRedSpotLongitude() {
  int year = CurrentYear, month = CurrentMonth, day = CurrentDay, hour = 0, minute = 0, second = 0;
  SelectDateTime(&year, &month, &day, &hour, &minute, &second);
  const RedSpotFit fit =
      FitRedSpotLongitude(year, month, day, hour, minute, static_cast<float>(RedSpotLongitude()));
  if (!fit.matched) {
    ShowInfo("It seems it is not a valid Red Spot UTC transit time", "");
    return;
  }
  Preferences.GrsLongitude = fit.longitude;
  const int whole = static_cast<int>(fit.longitude);
  // The tenth is cut, not rounded: 104.37 is shown as 104.3.
  const int tenths = static_cast<int>(fit.longitude * 10) - whole * 10;
  char text[64];
  std::snprintf(text, sizeof text, "Red Spot longitude %d.%d", whole, tenths);
  ShowInfo(text, "");
}

void ListRedSpotTransits() {
  int W = 0, H = 0;
  GetScreenSize(&W, &H);
  const int rh = ScaledY(15);
  const int gap = (W - 240) / 13;
  const int rows = (H - ScaledY(22) - ScaledY(24) - ScaledY(13)) / rh;
  const int top = ScaledY(24);

  const PlanetFormDateRecord date = PlanetFormDate;
  BodyPosition jupiter{}, sun{};
  // Both positions are computed once, for the first date, and serve all rows, so altitudes further
  // down the list are approximate.
  ComputeBodyPosition(&jupiter, kBodyJupiter, date.year, date.month, date.day, 21, 0, 0);
  ComputeBodyPosition(&sun, kBodySun, date.year, date.month, date.day, 12, 0, 0);

  SetPlanetViewColors();
  const bool night = Preferences.NightMode != 0;
  const int level = GetNightRedLevel();
  // This changes the shared colour table, and the entry keeps this value until SetPlanetViewColors
  // runs again.
  PlanetColorTable.cursorRed = static_cast<uint32_t>(level & 255);
  const uint32_t dark = night ? PlanetColorTable.black : PlanetColorTable.stripBackground;
  const uint32_t textColor = PlanetColorTable.text;

  const uint32_t previousText = SetDrawTextColor(textColor);
  const uint32_t previousBack = SetBackColor(dark);
  const uint32_t previousFore = SetForeColor(dark);
  const Rect area{0, top, W, H - ScaledY(29)};
  FillRectangle(&area, 0);
  for (int i = 0; i < rows; ++i) {
    const uint32_t band = i % 2 == 0 ? PlanetColorTable.lightBand : dark;
    SetForeColor(band);
    SetBackColor(band);
    const Rect r{0, top + i * rh, W, rh};
    FillRectangle(&r, 0);
  }

  SetBackColor(PlanetColorTable.lightBand);
  const int previousFont = FontSet(1);
  DrawTextAt("Date", 4, ScaledX(1), top);
  const char* header = "Red Spot transit (local time)";
  DrawTextAt(header, 29, ScaledX(75), top);
  FontSet(previousFont);

  int year = date.year, month = date.month, day = date.day;
  const double lat = ObserverSite.Latitude, lonW = ObserverSite.Longitude;
  // Row 0 holds the header. A date not yet set has month 0, so no rows are listed for it.
  for (int row = 1; row < rows && month >= 1 && month <= 12; ++row) {
    const int y = top + row * rh;
    SetBackColor(row % 2 == 0 ? PlanetColorTable.lightBand : dark);
    char text[32];
    const int length = DateToStr(text, day, month, year, sizeof text);
    SetDrawTextColor(textColor);
    DrawTextAt(text, length, ScaledX(1), y);
    int32_t hours[3], minutes[3];
    RedSpotTransitTimes(year, month, day, hours, minutes);
    int x = 0;
    for (int k = 0; k < 3; ++k) {
      // Such a transit belongs to the next day and appears in that day's row.
      if (hours[k] >= 24) continue;
      const double lst = LocalSiderealTime(year, month, day, hours[k], minutes[k], 0, lonW, ObserverSite.GmtOffset);
      const double altJ = AltitudeDeg(lst, jupiter.ra, jupiter.dec, lat);
      const double altS = AltitudeDeg(lst, sun.ra, sun.dec, lat);
      // The highlight needs Jupiter above 10 degrees and the Sun below -10. The branches further
      // down mark the other cases: first too little darkness, then a low Jupiter, which also gets
      // a stroke.
      SetDrawTextColor(altJ > 10 && altS < -10 ? PlanetColorTable.cursorRed : textColor);
      const int n = std::snprintf(text, sizeof text, "%02dh%02d", hours[k], minutes[k]);
      DrawTextAt(text, n, x + ScaledX(75), y);
      const int xp = x + ScaledX(5 * n) + gap / 2;
      if (altS >= -10) {
        DrawIconStrip(0, 0, xp + ScaledX(93), y + ScaledY(6));
      } else if (altJ <= 10) {
        DrawIconStrip(5, 0, xp + ScaledX(93), y + ScaledY(6));
        SetForeColor(PlanetColorTable.cursorRed);
        DrawLine(xp + ScaledX(99), y, xp + ScaledX(85), y + rh);
      }
      SetDrawTextColor(textColor);
      x = xp + ScaledX(29) + gap;
    }
    AddDays(&year, &month, &day, 1);
  }
  // Puts back the colours found on entry, as callers share the drawing state.
  SetDrawTextColor(previousText);
  SetBackColor(previousBack);
  SetForeColor(previousFore);
}
