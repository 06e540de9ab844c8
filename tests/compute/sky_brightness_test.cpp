// Sky brightness and limiting magnitude at the default site, against the
// model's worked examples (age 2) and an independent Python implementation
// (tests/reference/gen_sky_brightness.py) for the age the Age row shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compute/sky_brightness.h"
#include "records/preferences.h"

namespace {

class SkyBrightnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPrefs_ = Preferences;
    savedSite_ = ObserverSite;
    // The program's default site and observer.
    ObserverSite.Latitude = 48.1f;
    ObserverSite.Longitude = 1.8f;
    ObserverSite.Elevation = 0;
    ObserverSite.GmtOffset = 60;
    ObserverSite.Temperature = 10;
    ObserverSite.Humidity = 40;
    ObserverSite.Condition = kCountry;
    Preferences.Experience = 1;  // Hobbyst
    Preferences.Age = 2;         // the row showing 35
    Preferences.Vision = 8;      // 10/10
  }
  void TearDown() override {
    Preferences = savedPrefs_;
    ObserverSite = savedSite_;
  }
  PreferencesRecord savedPrefs_;
  ObserverSiteRecord savedSite_;
};

SkyBrightnessRecord Evaluate(int y, int mo, int d, int h, int mi, double age) {
  SkyBrightnessRecord r{};
  SkyBrightness(&r, y, mo, d, h, mi);
  r.age = age;
  EvaluateSkyBrightness(&r, ObserverSite.GmtOffset, GetSkyQuality());
  return r;
}

}  // namespace

TEST_F(SkyBrightnessTest, FillsTheObserverFromTheSettings) {
  SkyBrightnessRecord r{};
  SkyBrightness(&r, 2007, 3, 20, 3, 0);
  EXPECT_EQ(r.objectAltitude, 89.0);
  EXPECT_EQ(r.objectAzimuth, 180.0);
  EXPECT_EQ(r.gmtHours, 1.0);
  EXPECT_DOUBLE_EQ(r.acuity, 1.0);
  EXPECT_EQ(r.age, 35.0);  // the age the row shows, not the row
  EXPECT_EQ(r.experience, 5.0);
  EXPECT_EQ(r.second, 0);
  EXPECT_FLOAT_EQ(r.latitude, 48.1f);

  struct Case { int row, years; };
  for (Case c : {Case{0, 15}, Case{2, 35}, Case{7, 85}, Case{8, 95}}) EXPECT_EQ(ObserverAgeYears(c.row), c.years);
}

// Rows with age 2 are the worked examples (the Age row read as years); rows
// with age 35 come from the Python model. Prints the worst difference.
TEST_F(SkyBrightnessTest, ReferenceCases) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/reference/sky_brightness.csv");
  std::string line;
  int rows = 0;
  double worstMag = 0, worstRel = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<double> v;
    std::istringstream fields(line);
    for (std::string f; std::getline(fields, f, ',');) v.push_back(std::stod(f));
    ASSERT_EQ(v.size(), 14u) << line;
    const SkyBrightnessRecord r = Evaluate(int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]), v[5]);
    const double tolRel = v[12], tolMag = v[13];
    if (!std::isnan(v[6])) {
      const double rel = std::fabs(r.skyBrightness - v[6]) / v[6];
      worstRel = std::max(worstRel, rel);
      EXPECT_LE(rel, tolRel) << line << " brightness " << r.skyBrightness;
    }
    const double got[] = {r.skyMagnitude, r.moonMagnitude, r.sunMagnitude, r.limitingMagnitude,
                          r.limitingMagnitudeError};
    const char* names[] = {"sky", "moon", "sun", "limit", "error"};
    for (int i = 0; i < 5; ++i) {
      if (std::isnan(v[7 + i])) continue;
      const double diff = std::fabs(got[i] - v[7 + i]);
      worstMag = std::max(worstMag, diff);
      EXPECT_LE(diff, tolMag) << line << ' ' << names[i] << ' ' << got[i];
    }
    ++rows;
  }
  EXPECT_EQ(rows, 6);
  std::printf("[ worst    ] sky brightness: %.2g relative, magnitudes %.4f\n", worstRel, worstMag);
}

TEST_F(SkyBrightnessTest, BodiesBelowTheHorizon) {
  // 2007-03-20 03:00: new Moon, Sun and Moon both down.
  const SkyBrightnessRecord r = Evaluate(2007, 3, 20, 3, 0, 35);
  EXPECT_EQ(r.moonMagnitude, 50.0);
  EXPECT_EQ(r.sunMagnitude, 50.0);
  EXPECT_EQ(r.moonSkyMagnitude, -500.0);
  EXPECT_EQ(r.moonSkyBrightness, -500.0);
  EXPECT_LT(r.moonIllumination, 0.05);
  // With the Moon 51 degrees up the moonlit part is computed.
  const SkyBrightnessRecord m = Evaluate(2007, 3, 26, 23, 0, 35);
  EXPECT_GT(m.moonSkyBrightness, 0.0);
  EXPECT_LT(m.moonSkyBrightness, m.skyBrightness);
  EXPECT_NEAR(m.moonIllumination, 0.62, 0.01);
}

TEST_F(SkyBrightnessTest, LightPollutionTerm) {
  // (log10(31 - q))^10 for the sky conditions: 0.0000061 to 7.955 magnitudes.
  SkyBrightnessRecord base = Evaluate(2007, 3, 20, 3, 0, 35);
  struct Case { int quality; double loss; };
  const Case cases[] = {{29, 0.0000061}, {24, 0.186}, {22, 0.626}, {19, 2.143}, {14, 7.955}};
  SkyBrightnessRecord none = base;
  EvaluateSkyBrightness(&none, 60, 30);  // log10(1) = 0: no loss
  for (const Case& c : cases) {
    SkyBrightnessRecord r = base;
    EvaluateSkyBrightness(&r, 60, c.quality);
    EXPECT_NEAR(none.limitingMagnitude - r.limitingMagnitude, c.loss, c.loss * 0.002 + 1e-7) << c.quality;
  }
}

TEST_F(SkyBrightnessTest, HumidityIsHeldBelowSaturation) {
  const SkyBrightnessRecord at99 = [] {
    ObserverSite.Humidity = 99;
    return Evaluate(2007, 3, 20, 3, 0, 35);
  }();
  for (int humidity : {100, 150}) {
    ObserverSite.Humidity = static_cast<int16_t>(humidity);
    const SkyBrightnessRecord r = Evaluate(2007, 3, 20, 3, 0, 35);
    EXPECT_TRUE(std::isfinite(r.limitingMagnitude)) << humidity;
    EXPECT_EQ(r.limitingMagnitude, at99.limitingMagnitude) << humidity;
    EXPECT_EQ(r.extinctionCoefficient, at99.extinctionCoefficient) << humidity;
  }
  ObserverSite.Humidity = 0;  // the aerosol humidity factor is then 1
  EXPECT_TRUE(std::isfinite(Evaluate(2007, 3, 20, 3, 0, 35).limitingMagnitude));
  ObserverSite.Humidity = -20;
  EXPECT_TRUE(std::isfinite(Evaluate(2007, 3, 20, 3, 0, 35).limitingMagnitude));
}

TEST(SkyBrightnessHelpers, AnglesAndExtremes) {
  struct Case { double x, y, angle; };
  const Case cases[] = {{-1, 0, 3.14159265358979}, {0, -1, 4.712388980384685},
                        {1, -1, 5.497787143782132}, {0, 0, 0.0}, {0, 2, 1.570796326794895},
                        {1, 1, M_PI / 4}};
  for (const Case& c : cases) EXPECT_NEAR(Atan2Positive(c.x, c.y), c.angle, 1e-14) << c.x << ' ' << c.y;

  const double arcsec = 1.0 / 3600;
  EXPECT_NEAR(AngularSeparation(5.0, 20.0, 5.0, 20.0 + arcsec), 4.8481e-6, 1e-10);
  EXPECT_EQ(AngularSeparation(7.3, -41.2, 7.3, -41.2), 0.0);  // not NaN
  // Close points on either side of 0h (0.00002 h apart, on the equator) are
  // compared the short way round.
  EXPECT_NEAR(AngularSeparation(23.99999, 0.0, 0.00001, 0.0), 0.00002 * 15 * M_PI / 180, 1e-12);
  EXPECT_NEAR(AngularSeparation(0.0, 0.0, 6.0, 0.0), M_PI / 2, 1e-12);

  EXPECT_EQ(MaxDouble(1, 2), 2);
  EXPECT_EQ(MinDouble(1, 2), 1);
}

TEST(SkyBrightnessHelpers, LowPrecisionSunAndMoon) {
  // Meeus, Astronomical Algorithms, example 25.a (1992 Oct 13.0 TD): the Sun
  // at RA 13h13m31.4s, Dec -7 47' 06"; the low-precision formulas hold to 0.01 deg.
  double ra, dec;
  LowPrecisionSun(2448908.5, &ra, &dec);
  EXPECT_NEAR(ra, 13.225389, 0.001);
  EXPECT_NEAR(dec, -7.785, 0.01);
  // Meeus example 47.a (1992 Apr 12.0 TD): geocentric RA 134.688470 deg, Dec
  // 13.768368 deg, distance 368409.7 km. An observer at the north pole moves
  // the Moon's direction only in declination, so the right ascension and the
  // distance less sin(dec) Earth radii can be compared; the formulas hold to
  // about 0.3 deg.
  double mra, mdec, dist;
  LowPrecisionMoon(2448724.5, 0.0, 90.0, &mra, &mdec, &dist);
  EXPECT_NEAR(mra * 15, 134.688470, 0.3);
  EXPECT_NEAR(dist, 368409.7 / 6378.14 - std::sin(13.768368 * M_PI / 180), 0.2);
}
