#include "skyevents/day_night_sun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/site.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/rise_set.h"
#include "ephemeris/sun.h"
#include "records/preferences.h"

namespace {
constexpr double kDeg = 0.0174532925199433;      // radians per degree
constexpr double kRad = 57.29577951308232;       // degrees per radian
constexpr double kSunStandardAltitude = -0.8333;  // degrees: refraction and the half disc

// Runs of a darkened column start at the terminator's row; rows count down
// from the top, the equator on row 30 d.
int TerminatorRow(int density, int phiPixels) { return 30 * density - phiPixels; }
}  // namespace

int32_t SunDayNumber(int day, int month, int year) {
  int32_t d = 365 * year + 31 * month + day - 46;
  if (month < 3) {
    d += (year - 1) / 4;
  } else {
    d += static_cast<int32_t>(std::trunc(year / 4.0)) - static_cast<int32_t>(std::trunc(0.4 * month + 2.3));
  }
  return d;
}

double SunHourAngleGreenwich(int day, int month, int year, double utHours) {
  const double d = SunDayNumber(day, month, year);
  const double l = ((d + utHours / 24.0 - 722449.0) * 0.98564734 + 279.306) * kDeg;
  // Equation of time in seconds.
  const double e = 595.63 * std::sin(2 * l) - 429.266 * std::cos(l) - 104.55 * std::sin(l) -
                   2.283 * std::cos(2 * l) + 18.7333 * std::cos(3 * l) + 4.6 * std::sin(3 * l) -
                   13.2 * std::sin(4 * l) - std::cos(5 * l) - std::sin(5 * l) / 3.0 + 0.5 * std::sin(6 * l) + 0.231;
  double h = (utHours / 24.0 + 0.5) * 360.0 + e / 240.0;
  if (h > 360.0) h -= 360.0;
  return h;
}

double SunDeclinationLow(int day, int month, int year, double utHours) {
  const double t = SunDayNumber(day, month, year) - 693960.0;  // days from 1900 January 1
  const double q = t / 1461.0;
  const double m = 356.6498973 + 1440.02509 * (q - std::trunc(q)) + 0.0307572 * std::trunc(q) +
                   0.9856645 * utHours / 24.0;
  // The series' own degree factor, slightly off pi/180 on purpose.
  constexpr double k = 0.0174529870873242;
  const double l1 = m + 1.91233 * std::sin(k * m);
  const double l2 = l1 + std::sin(2 * k * l1) / 50.0 + 282.55462;
  const double lambda = 360.0 * (l2 / 360.0 - std::trunc(l2 / 360.0));
  const double tc = (year - 2000) / 100.0;
  const double eps = 23.43929111 - (46.815 * tc + 0.00059 * tc * tc - 0.001813 * tc * tc * tc) / 3600.0;
  const double x = std::sin(eps * kDeg) * std::sin(lambda * kDeg);
  return std::atan(x / std::sqrt(1.0 - x * x)) * kRad + 0.00075;
}

int TerminatorLatitude(int h, double kappa) {
  if (!std::isfinite(kappa)) {
    // cos h is zero there: the product has no value; the equator stands in.
    const int m = ((h % 360) + 360) % 360;
    if (m == 90 || m == 270) return 0;
  }
  const double v = std::atan(-std::cos(h * kDeg) * kappa) * kRad + 0.5;
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::trunc(v));
}

int SubsolarColumnDegrees(double hourAngleDeg) {
  int s = 180 - static_cast<int>(std::trunc(hourAngleDeg + 0.5));
  if (s < 0) s += 360;
  if (s > 360) s -= 360;
  return s;
}

double EquationOfTimeMinutes(int day, int month, int year, double utHours) {
  return EquationOfTimeMinutesAt(DateToJD(year, month, day) + utHours / 24.0, DeltaT(year, month, day));
}

void TerminatorRuns(int density, int subsolarColumn, int declination, bool coarse, std::vector<ShadowRun>* out) {
  out->clear();
  const int d = density, s = subsolarColumn;
  const double kappa = declination == 0 ? INFINITY : 1.0 / std::tan(declination * kDeg);
  // The shadow runs from the terminator to the pole in darkness: the south
  // one while the Sun is north of the equator.
  const int end = declination >= 0 ? 60 * d - 2 : -2;
  const int step = coarse ? 4 : 2;
  int phi = TerminatorLatitude(-s, kappa) * d / 3;  // pixels north of the equator
  int last = -1;                                     // last darkened column
  for (int h = -s; h + s < 360; h += step) {
    const int x = (h + s) * d / 3;
    const int phiNext = TerminatorLatitude(h + 1, kappa) * d / 3;
    if (x > last) {
      // A step wider than two columns leaves one between: fill it (not while dragging).
      if (!coarse && x - last >= 2) out->push_back({x - 1, TerminatorRow(d, phi), end});
      out->push_back({x, TerminatorRow(d, phi), end});
      out->push_back({x + 1, TerminatorRow(d, (phi + phiNext) / 2), end});
      last = x + 1;
    }
    phi = phiNext;
  }
  // The 2-degree steps end at 358 degrees: at densities that are a multiple of
  // 4 the map's last column comes after the last step's x + 1.
  if (!coarse)
    for (int x = last + 1; x < 120 * d; ++x) out->push_back({x, TerminatorRow(d, phi), end});
}

double DayLengthHours(const SunEvent& rise, const SunEvent& set) {
  if (rise.course == DayCourse::kUpAllDay || set.course == DayCourse::kUpAllDay) return 24.0;
  if (rise.course == DayCourse::kDownAllDay || set.course == DayCourse::kDownAllDay) return 0.0;
  return std::clamp(set.hours - rise.hours, 0.0, 24.0);
}

namespace {

// How long the Sun stands above h0 between the date's local midnight and the
// next (hours), from its crossings within the date.
double HoursAboveInDay(const Site& site, double deltaT, int year, int month, int day, double h0) {
  const double deltaTs[3] = {deltaT, deltaT, deltaT};
  LimitCrossing crossings[kMaxDayCrossings];
  bool above = false;
  const int count = SunCrossingsAt(site, deltaTs, year, month, day, h0, crossings, &above);
  double hours = 0, from = 0;
  for (int i = 0; i < count; ++i) {
    if (above) hours += crossings[i].hours - from;
    from = crossings[i].hours;
    above = crossings[i].rising;
  }
  if (above) hours += 24.0 - from;
  return std::clamp(hours, 0.0, 24.0);
}

// The day length of a date: from the morning's rise to the evening's set;
// on a date that holds only one of them (the first sunrise after a polar
// night, the first sunset after the midnight Sun) the time the Sun is up
// within the date.
double DayLengthOf(const Site& site, double deltaT, int year, int month, int day, const SunEvent& rise,
                   const SunEvent& set) {
  // Without a morning's rise or an evening's set (a polar day or night, or
  // a date whose one crossing lies on the other side of noon) the Sun's
  // crossings within the date decide.
  if (rise.course == DayCourse::kCrosses && set.course == DayCourse::kCrosses) return DayLengthHours(rise, set);
  return HoursAboveInDay(site, deltaT, year, month, day, kSunStandardAltitude);
}

// The date's morning and evening at the altitude h0.
void SunTurns(const Site& site, double deltaT, int year, int month, int day, double h0, SunEvent* morning,
              SunEvent* evening) {
  *morning = SunMorningAt(site, deltaT, year, month, day, h0);
  *evening = SunEveningAt(site, deltaT, year, month, day, h0);
}

}  // namespace

void ComputeSunDayTimes(int year, int month, int day, SunDayTimes* out) {
  const Site site = SiteOf(ObserverSite);
  const double deltaT = DeltaT(year, month, day);
  // The day before with its own places and clock: the change is the
  // difference of two days' lengths, each from its own sunrise to its sunset.
  int by = year, bm = month, bd = day;
  AddDays(&by, &bm, &bd, -1);
  SunEvent rise, set;
  const double deltaTBefore = DeltaT(by, bm, bd);
  SunTurns(site, deltaTBefore, by, bm, bd, kSunStandardAltitude, &rise, &set);
  const double lengthBefore = DayLengthOf(site, deltaTBefore, by, bm, bd, rise, set);
  SunTurns(site, deltaT, year, month, day, kSunStandardAltitude, &out->rise, &out->set);
  out->dayLength = DayLengthOf(site, deltaT, year, month, day, out->rise, out->set);
  out->lengthChange = out->dayLength - lengthBefore;
  for (int i = 0; i < 3; ++i)
    SunTurns(site, deltaT, year, month, day, kTwilightAltitudes[i], &out->twilightRise[i], &out->twilightSet[i]);
}

void EquationOfTimeText(char* out, size_t size, double minutes) {
  const int m = static_cast<int>(std::trunc(minutes));
  const int total = static_cast<int>(std::trunc(minutes * 60.0));
  const int seconds = std::abs(total) - std::abs(m * 60);
  // Below one minute the minutes are 0 and carry no sign of their own.
  if (total < 0 && m == 0) std::snprintf(out, size, "-0m%02ds", seconds);
  else std::snprintf(out, size, "%02dm%02ds", m, seconds);
}

void DayLengthChangeText(char* out, size_t size, double hours) {
  // Whole seconds, to the nearest; an hour or more (the first day of a
  // polar summer) in hours and minutes, to the nearest minute.
  const long total = std::lround(std::fmin(std::fabs(hours), 48.0) * 3600.0);
  const char sign = hours < 0 && total > 0 ? '-' : '+';
  if (total >= 3600) {
    const long minutes = (total + 30) / 60;
    std::snprintf(out, size, " %c%02ldh%02ldm", sign, minutes / 60, minutes % 60);
    return;
  }
  std::snprintf(out, size, " %c%02ldm%02lds", sign, total / 60, total % 60);
}

void GmtOffsetText(char* out, size_t size, int minutes) {
  if (minutes % 60 == 0) {
    std::snprintf(out, size, "%+d", minutes / 60);
    return;
  }
  const int a = std::abs(minutes);
  std::snprintf(out, size, "%c%d:%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
}

const char* TwilightWords(const SunEvent& morning, const SunEvent& evening) {
  if (morning.course != evening.course) return nullptr;
  switch (morning.course) {
    case DayCourse::kUpAllDay: return kNoDarkHoursWords;
    case DayCourse::kDownAllDay: return kNoTwilightWords;
    default: return nullptr;
  }
}

void TwilightTimeText(char* out, size_t size, const SunEvent& event) {
  if (event.course != DayCourse::kCrosses) {
    std::snprintf(out, size, "none");
    return;
  }
  int days = 0;
  const int minutes = MinuteOfDay(event.hours, &days);
  std::snprintf(out, size, "%02dh%02dm%s", minutes / 60, minutes % 60, days < 0 ? " <" : days > 0 ? " >" : "");
}

void HoursMinutesText(char* out, size_t size, double hours) {
  const long minutes = std::lround(std::fmax(hours, 0.0) * 60.0);
  std::snprintf(out, size, "%02ldh%02ldm", minutes / 60, minutes % 60);
}

void SunDeclinationText(char* out, size_t size, int degrees) { std::snprintf(out, size, "%d\xB0", degrees); }
