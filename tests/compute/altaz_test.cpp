// Altitude and azimuth: worked cases. Reference tables against ERFA are in
// time_reference_test.cpp.
#include <gtest/gtest.h>

#include <cmath>

#include "compute/altaz.h"

namespace {

// Azimuths 0 and 360 - 1e-14 are the same direction.
double AzimuthGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TEST(AltAz, MeridianHorizonAndPole) {
  // The arcsine loses precision next to +-90 degrees: a few 1e-7 degrees.
  struct Case { double lst, ra, dec, lat, alt, az, altTol = 1e-9; };
  const Case cases[] = {
      {5, 5, 60, 48.1, 78.1, 0},        // on the meridian north of the zenith
      {5, 5, 20, 48.1, 61.9, 180},      // south of it
      {17, 5, -20, 48.1, -61.9, 0},     // lower culmination, below the northern horizon
      {5, 5, 48.1, 48.1, 90, 0, 2e-6},  // zenith: azimuth 0
      {5, 5, 0.08, 0.08, 90, 0, 2e-6},  // zenith where rounding passes 1 in the arcsine
      {5, 5, -0.08, 0.08, 89.84, 180},
      {0, 6, 0, 0, 0, 90},              // H = -6 h from the equator: rising due east
      {12, 6, 0, 0, 0, 270},            // H = +6 h: setting due west
      {3.3, 17.9, 90, 48.1, 48.1, 0},   // the pole at every sidereal time
      {21.7, 2.2, 90, 48.1, 48.1, 0},
      {0, 0, -60, -30, 60, 180},        // southern site: on the meridian toward the south pole
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(AltitudeDeg(c.lst, c.ra, c.dec, c.lat), c.alt, c.altTol)
        << c.lst << ' ' << c.ra << ' ' << c.dec << ' ' << c.lat;
    EXPECT_LT(AzimuthGap(AzimuthDeg(c.lst, c.ra, c.dec, c.lat), c.az), 1e-9) << c.lst << ' ' << c.ra << ' ' << c.dec << ' ' << c.lat;
  }
}

// A star a hair west of the meridian, north of the zenith, stands due north:
// the azimuth reads 0, never 360.
TEST(AltAz, AzimuthJustPastTheMeridianStaysBelow360) {
  struct Case { double ra, dec, lat; };
  const Case cases[] = {{3.2444046185190034, 84.83, 21.63}, {11.834830285971478, 81.58, 8.69},
                        {15.120672588598989, 82.44, -54.0}, {23.520179169079171, 69.94, -10.78}};
  for (const Case& c : cases) {
    for (double lst = c.ra; lst < c.ra + 1e-13; lst = std::nextafter(lst, 24.0)) {
      const double az = AzimuthDeg(lst, c.ra, c.dec, c.lat);
      EXPECT_GE(az, 0.0) << lst << ' ' << c.ra;
      EXPECT_LT(az, 360.0) << lst << ' ' << c.ra;
      EXPECT_LT(AzimuthGap(az, 0.0), 1e-9) << lst << ' ' << c.ra;
    }
  }
}

}  // namespace
