/*
 * Works out the Moon's phase icon and the tilt of its disc for one hour at the observer's site,
 * and keeps them with the age in MoonState.
 */
#include "skyview/chart_moon.h"

#include <cmath>

#include "compute/sidereal.h"
#include "ephemeris/moon_phase.h"
#include "ephemeris/quick_sunmoon.h"
#include "records/preferences.h"

MoonStateRecord MoonState;

namespace {
constexpr double kDegToRad = 0.0174532925199433;
}  // namespace

int ComputeMoonState(int year, int month, int day, int hour) {
  int age = 0;
  const double f0 = MoonPhase(year, month, day, hour, &age);
  const double lst =
      LocalSiderealTime(year, month, day, hour, 0, 0, ObserverSite.Longitude, ObserverSite.GmtOffset);
  double ra = 0, dec = 0;
  QuickMoonPosition(&ra, &dec, year, month, day, hour, 0, 0);
  // Hour angle in hours, brought into -12 to 12.
  double h = lst - ra;
  while (h > 12) h -= 24;
  while (h < -12) h += 24;
  const double hr = h * 0.26179938779914946, d = dec * kDegToRad, lat = ObserverSite.Latitude * kDegToRad;
  MoonState.parallacticAngle = static_cast<int32_t>(
      std::atan2(std::sin(hr), std::cos(d) * std::tan(lat) - std::sin(d) * std::cos(hr)) * 57.29577951308232);
  double earlier, later;
  // The phase is compared with the next hour's to tell waxing from waning; at 23 the hour before
  // is used, as hour 24 would leave the day.
  if (hour < 23) {
    later = MoonPhase(year, month, day, hour + 1, &age);
    earlier = f0;
  } else {
    later = f0;
    earlier = MoonPhase(year, month, day, hour - 1, &age);
  }
  MoonState.age = age;
  // Waxing: 6050 (new) .. 6057 (full); waning: 6057 .. 6063 (nearly new).
  MoonState.icon = earlier < later ? kBmpMoonIconFirst + static_cast<int>(7 * earlier)
                                   : kBmpMoonIconLast - static_cast<int>(6 * earlier);
  return MoonState.icon;
}
