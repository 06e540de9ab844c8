// Sky brightness and limiting magnitude at the default site, against the
// model's worked examples (age 2) and an independent Python implementation
// (tests/reference/gen_sky_brightness.py) for the age the Age row shows.
#include "compute/sky_brightness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/default_site.h"
#include "tests/support/reference_table.h"
#include "tests/support/saved_settings.h"

namespace {

// The start-up site's sky condition, Country.
constexpr int kCountryQuality = 24;

// A hobbyist with 10/10 vision.
SkyBrightnessRecord Evaluate(int y, int mo, int d, int h, int mi, double age, const Site& site = ProgramDefaultSite()) {
  return SkyBrightnessAt(site, kCountryQuality, SkyObserver{1.0, age, 5.0}, y, mo, d, h, mi);
}

TEST(SkyBrightness, FillsTheObserverFromTheSettings) {
  const SavedSettings saved;
  ObserverSite.Latitude = 48.1f;
  ObserverSite.Longitude = 1.8f;
  ObserverSite.Elevation = 0;
  ObserverSite.GmtOffset = 60;
  ObserverSite.Temperature = 10;
  ObserverSite.Humidity = 40;
  ObserverSite.Condition = kCountry;
  Preferences.Experience = 1;  // Hobbyist
  Preferences.Age = 2;         // the row showing 35
  Preferences.Vision = 8;      // 10/10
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
  EXPECT_EQ(r.humidity, 40.0);
  // The same sky as the model for that site and observer.
  EXPECT_EQ(r.limitingMagnitude, Evaluate(2007, 3, 20, 3, 0, 35).limitingMagnitude);

  struct Case { int row, years; };
  for (Case c : {Case{0, 15}, Case{2, 35}, Case{7, 85}, Case{8, 95}}) EXPECT_EQ(ObserverAgeYears(c.row), c.years);
}

// Rows with age 2 are the worked examples (the Age row read as years); rows
// with age 35 come from the Python model. Prints the worst difference.
TEST(SkyBrightness, ReferenceCases) {
  const ReferenceTable table("sky_brightness.csv");
  WorstError worstRel("sky brightness", "relative"), worstMag("sky, Moon, Sun and limiting magnitudes", "mag");
  const char* names[] = {"sky_mag", "moon_mag", "sun_mag", "limiting_mag", "limiting_error"};
  for (const ReferenceTable::Row& row : table) {
    const auto I = [&](const char* column) { return static_cast<int>(row(column)); };
    const SkyBrightnessRecord r =
        Evaluate(I("year"), I("month"), I("day"), I("hour"), I("minute"), row("age"));
    const double brightness = row("brightness_nL");
    if (!std::isnan(brightness)) {
      const double rel = std::fabs(r.skyBrightness - brightness) / brightness;
      worstRel.Add(rel, row.index());
      EXPECT_LE(rel, row("tol_brightness_rel")) << "row " << row.index() << " brightness " << r.skyBrightness;
    }
    const double got[] = {r.skyMagnitude, r.moonMagnitude, r.sunMagnitude, r.limitingMagnitude,
                          r.limitingMagnitudeError};
    for (int i = 0; i < 5; ++i) {
      const double want = row(names[i]);
      if (std::isnan(want)) continue;
      const double diff = std::fabs(got[i] - want);
      worstMag.Add(diff, row.index());
      EXPECT_LE(diff, row("tol_mag")) << "row " << row.index() << ' ' << names[i] << ' ' << got[i];
    }
  }
  EXPECT_EQ(table.size(), 6u);
  worstRel.Report();
  worstMag.Report();
}

TEST(SkyBrightness, BodiesBelowTheHorizon) {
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

TEST(SkyBrightness, LightPollutionTerm) {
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

TEST(SkyBrightness, HumidityIsHeldBelowSaturation) {
  Site site = ProgramDefaultSite();
  site.humidityPercent = 99;
  const SkyBrightnessRecord at99 = Evaluate(2007, 3, 20, 3, 0, 35, site);
  for (double humidity : {100.0, 150.0}) {
    site.humidityPercent = humidity;
    const SkyBrightnessRecord r = Evaluate(2007, 3, 20, 3, 0, 35, site);
    EXPECT_TRUE(std::isfinite(r.limitingMagnitude)) << humidity;
    EXPECT_EQ(r.limitingMagnitude, at99.limitingMagnitude) << humidity;
    EXPECT_EQ(r.extinctionCoefficient, at99.extinctionCoefficient) << humidity;
  }
  for (double humidity : {0.0, -20.0}) {  // at 0 the aerosol humidity factor is 1
    site.humidityPercent = humidity;
    EXPECT_TRUE(std::isfinite(Evaluate(2007, 3, 20, 3, 0, 35, site).limitingMagnitude)) << humidity;
  }
}

TEST(SkyBrightnessHelpers, LargerAndSmaller) {
  EXPECT_EQ(MaxDouble(1, 2), 2);
  EXPECT_EQ(MinDouble(1, 2), 1);
  EXPECT_TRUE(std::signbit(MaxDouble(-0.0, 0.0)));  // a when equal
  EXPECT_TRUE(std::signbit(MinDouble(-0.0, 0.0)));
}

}  // namespace
