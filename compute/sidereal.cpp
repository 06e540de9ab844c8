#include "compute/sidereal.h"

#include "compute/angles.h"
#include "compute/calendar.h"
#include "platform/core/clock.h"
#include "records/preferences.h"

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

DeltaTSetting CurrentDeltaTSetting() {
  return {plat::GetClock().LocalTime().year, Preferences.CurrentDeltaT};
}

double DeltaT(int year, int month, int day) {
  return DeltaTFor(year, month, day, CurrentDeltaTSetting());
}

double DeltaTFor(int year, int month, int day, const DeltaTSetting& setting) {
  if (year == setting.year) return setting.seconds;
  return DeltaTModel(year, month, day);
}

double DeltaTModel(int year, int month, int day) {
  const double y = DateToFractionalYear(year, month, day, 0, 0, 0);
  const double t = (y - 2000.0) / 100.0;  // centuries from 2000
  if (y < 948.0) {
    const double u = (y - 1820.0) / 100.0;
    return 31.0 * u * u;
  }
  if (y < 1620.0) return 22.5 * t * t + 67.5 * t + 50.6;
  if (y <= 2006.0) {
    const double steps = (y - 1620.0) / 2.0;
    const int i = static_cast<int>(steps);  // 0..193; entry 194 only ever with weight 0
    const double w = steps - i;
    const double next = i + 1 < kDeltaTTableSize ? DeltaTTable[i + 1] : DeltaTTable[i];
    return (DeltaTTable[i] + (next - DeltaTTable[i]) * w) / 10.0;
  }
  double dt = 25.3 * t * t + 102.0 * t + 102.0;
  if (y < 2100.0) dt += 0.37 * (y - 2100.0);
  return dt;
}
