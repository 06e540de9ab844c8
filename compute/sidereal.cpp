#include "compute/sidereal.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/calendar.h"

// Tenths of a second, 1620 to 2008 in two-year steps, ten entries a line.
const std::array<int16_t, kDeltaTTableSize> DeltaTTable = {
    1210, 1120, 1030, 950, 880, 820, 770, 720, 680, 630,  // 1620
    600,  560,  530,  510, 480, 460, 440, 420, 400, 380,  // 1640
    350,  330,  310,  290, 260, 240, 220, 200, 180, 160,  // 1660
    140,  120,  110,  100, 90,  80,  70,  70,  70,  70,   // 1680
    70,   70,   80,   80,  90,  90,  90,  90,  90,  100,  // 1700
    100,  100,  100,  100, 100, 100, 100, 110, 110, 110,  // 1720
    110,  110,  120,  120, 120, 120, 130, 130, 130, 140,  // 1740
    140,  140,  140,  150, 150, 150, 150, 150, 160, 160,  // 1760
    160,  160,  160,  160, 160, 160, 150, 150, 140, 130,  // 1780
    131,  125,  122,  120, 120, 120, 120, 120, 120, 119,  // 1800
    116,  110,  102,  92,  82,  71,  62,  56,  54,  53,   // 1820
    54,   56,   59,   62,  65,  68,  71,  73,  75,  76,   // 1840
    77,   73,   62,   52,  27,  14,  -12, -28, -38, -48,  // 1860
    -55,  -53,  -56,  -57, -59, -60, -63, -65, -62, -47,  // 1880
    -28,  -1,   26,   53,  77,  104, 133, 160, 182, 202,  // 1900
    212,  224,  235,  238, 243, 240, 239, 239, 237, 240,  // 1920
    243,  253,  262,  273, 282, 291, 300, 307, 314, 322,  // 1940
    331,  340,  350,  365, 383, 402, 422, 445, 465, 485,  // 1960
    505,  522,  538,  549, 558, 569, 583, 600, 616, 630,  // 1980
    638,  643,  648,  649, 660,                           // 2000
};

// TT - UT1 on 1 January of 2000, 2001 .. 2026 in hundredths of a second: the
// monthly determinations of the IERS Rapid Service / Prediction Center at the
// U.S. Naval Observatory (file deltat.data, "Delta T (TT - UT1)"), rounded;
// that is 32.184 s + (TAI - UTC) - (UT1 - UTC) with the leap seconds and the
// observed UT1 - UTC.
const std::array<int16_t, kDeltaTObservedYears> DeltaTObserved = {
    6383, 6409, 6430, 6447, 6457, 6469, 6485, 6515, 6546, 6578,  // 2000
    6607, 6632, 6660, 6691, 6728, 6764, 6810, 6859, 6897, 6922,  // 2010
    6936, 6936, 6929, 6920, 6918, 6914, 6911,                    // 2020
};

namespace {
// The long-term formula in y, the fractional year: a quadratic in centuries
// from 2000 and, before 2100, a linear correction that vanishes there.
double DeltaTLongTerm(double y) {
  const double t = (y - 2000.0) / 100.0;
  double dt = 25.3 * t * t + 102.0 * t + 102.0;
  if (y < 2100.0) dt += 0.37 * (y - 2100.0);
  return dt;
}
}  // namespace

double SiderealTime0h(int year, int month, int day) {
  const double t = (DateToJD(year, month, day) - 2451545.0) / 36525.0;
  const double theta0 =
      ((0.000387933 - t / 38710000.0) * t + 36000.770053608) * t + 100.46061837;  // degrees
  return Mod360(theta0) / 15.0;
}

double LocalSiderealTime(int year, int month, int day, int hour, int minute, int second,
                         double lonWestDeg, int offsetMinutes) {
  // UT hours since 0h of the local date: may be negative or pass 24, which
  // the sidereal rate below carries over correctly.
  const double utHours = (minute - offsetMinutes + second / 60.0) / 60.0 + hour;
  double lst = SiderealTime0h(year, month, day) + utHours * 1.00273790935 - lonWestDeg / 15.0;
  while (lst < 0.0) lst += 24.0;
  while (lst > 24.0) lst -= 24.0;
  return lst;
}

double DeltaTFor(int year, int month, int day, const DeltaTSetting& setting) {
  if (year == setting.year) return setting.seconds;
  return DeltaTModel(year, month, day);
}

double DeltaTStartValue(int year) { return std::round(DeltaTModel(year, 1, 1) * 100.0) / 100.0; }

double DeltaTModel(int year, int month, int day) {
  const double y = DateToFractionalYear(year, month, day, 0, 0, 0);
  const double t = (y - 2000.0) / 100.0;  // centuries from 2000
  if (y < 948.0) {
    const double u = (y - 1820.0) / 100.0;
    return 31.0 * u * u;
  }
  if (y < 1620.0) return 22.5 * t * t + 67.5 * t + 50.6;
  if (y < kDeltaTObservedFirstYear) {
    const double steps = (y - 1620.0) / 2.0;
    const int i = static_cast<int>(steps);  // 0..189
    const double w = steps - i;
    return (DeltaTTable[i] + (DeltaTTable[i + 1] - DeltaTTable[i]) * w) / 10.0;
  }
  constexpr int kLast = kDeltaTObservedYears - 1;
  constexpr double kLastYear = kDeltaTObservedFirstYear + kLast;
  if (y < kLastYear) {
    const int i = static_cast<int>(y - kDeltaTObservedFirstYear);
    const double w = y - kDeltaTObservedFirstYear - i;
    return (DeltaTObserved[i] + (DeltaTObserved[i + 1] - DeltaTObserved[i]) * w) / 100.0;
  }
  if (y < 2100.0) {
    // From the last observed value on with the last observed yearly change,
    // bending (a quadratic) to meet the long-term formula's value at 2100.
    const double v0 = DeltaTObserved[kLast] / 100.0;
    const double s0 = (DeltaTObserved[kLast] - DeltaTObserved[kLast - 1]) / 100.0;
    const double span = 2100.0 - kLastYear, x = y - kLastYear;
    const double bend = (DeltaTLongTerm(2100.0) - v0 - s0 * span) / (span * span);
    return v0 + (s0 + bend * x) * x;
  }
  return DeltaTLongTerm(y);
}
