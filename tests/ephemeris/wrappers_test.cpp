// The ephemerides' entry points read the program's globals (the observing
// site, the correction mode, Delta T of the date, the planet strip's frame)
// and pass them to the cores that take them as arguments: each gives exactly
// what its core gives for those values. The site is lopsided so that a field
// passed in place of another shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "compute/angles.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/body_position.h"
#include "ephemeris/fast_planets.h"
#include "ephemeris/lunar_phases.h"
#include "ephemeris/moon_phase.h"
#include "ephemeris/quick_sunmoon.h"
#include "ephemeris/rise_set.h"
#include "records/preferences.h"

namespace {

// Runs each entry point and then its core, handing the core the same values explicitly, and
// demands bit-for-bit or exact equality instead of a tolerance. The fixture saves three global
// records, loads known values before a test and puts the saved ones back afterwards, so no test
// sees another's settings. Some tests repeat fixture values as literals, 120 for the offset and
// {7, 11, 300, 90} for the strip frame, so both places must change together.
class EphemerisGlobals : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = Preferences;
    site_ = ObserverSite;
    frame_ = PlanetStripView;
    ObserverSite.Latitude = 52.5f;
    ObserverSite.Longitude = -13.4f;  // west positive
    // The sine and cosine are stored beside the latitude, so a new latitude has to be entered in
    // all three assignments or the site contradicts itself.
    ObserverSite.SinLatitude = static_cast<float>(std::sin(52.5f * kDegToRad));
    ObserverSite.CosLatitude = static_cast<float>(std::cos(52.5f * kDegToRad));
    ObserverSite.Elevation = 480;
    ObserverSite.GmtOffset = 120;
    Preferences.Correction = kTopocentric;
    PlanetStripView = {7, 11, 300, 90};
  }
  // GoogleTest runs this even after a failed ASSERT has left the test body early, so the globals
  // are restored on that path too.
  void TearDown() override {
    Preferences = prefs_;
    ObserverSite = site_;
    PlanetStripView = frame_;
  }
  // Fills the day before, the day itself and the day after, in that order. The day is not
  // normalised here: for day 1 DeltaT is asked for days 0, 1 and 2.
  static void DeltaTAround(int year, int month, int day, double deltaT[3]) {
    for (int i = 0; i < 3; ++i) deltaT[i] = DeltaT(year, month, day - 1 + i);
  }

 private:
  PreferencesRecord prefs_;
  ObserverSiteRecord site_;
  PlanetStripFrame frame_;
};

TEST_F(EphemerisGlobals, BodyPosition) {
  for (BodyId body : {kBodySun, kBodyMoon, kBodySaturn, kBodyEarthShadow}) {
    for (int correction : {kGeocentric, kTopocentric}) {
      Preferences.Correction = correction;
      // Both records start zeroed because memcmp covers them whole: a field that a body leaves
      // unwritten must hold the same bytes in each.
      BodyPosition wrapped{}, core{};
      ASSERT_EQ(ComputeBodyPosition(&wrapped, body, 2019, 7, 16, 23, 31, 7), 1);
      ASSERT_TRUE(BodyPositionAt(&core, body, {2019, 7, 16, 23, 31, 7}, SiteOf(ObserverSite), correction,
                                 DeltaT(2019, 7, 16)));
      EXPECT_EQ(std::memcmp(&wrapped, &core, sizeof core), 0) << body << " " << correction;
    }
  }
}

TEST_F(EphemerisGlobals, RiseTransitSet) {
  const Site site = SiteOf(ObserverSite);
  double deltaT[3];
  DeltaTAround(2019, 7, 1, deltaT);  // day 0 is June 30

  const double ra[3] = {6.6, 6.7, 6.8}, dec[3] = {23.2, 23.1, 23.0};
  RiseTransitSetTimes core;
  double rise, transit, set;
  // The entry point takes the three positions as interleaved pairs, the core as two arrays; six
  // different numbers expose a swap.
  EXPECT_EQ(RiseTransitSet(2019, 7, 1, 0, 0, 0, ra[0], dec[0], ra[1], dec[1], ra[2], dec[2], -0.5667, &rise,
                           &transit, &set),
            RiseTransitSetAt(site, DeltaT(2019, 7, 1), {2019, 7, 1, 0, 0, 0}, ra, dec, -0.5667, &core));
  EXPECT_EQ(rise, core.rise);
  EXPECT_EQ(transit, core.transit);
  EXPECT_EQ(set, core.set);

  double twilight, coreTwilight;
  EXPECT_EQ(SunRiseSet(2019, 7, 1, &rise, &transit, &set, &twilight),
            SunRiseSetAt(site, deltaT, 2019, 7, 1, &core, &coreTwilight));
  EXPECT_EQ(rise, core.rise);
  EXPECT_EQ(transit, core.transit);
  EXPECT_EQ(set, core.set);
  EXPECT_EQ(twilight, coreTwilight);
  // One pointer for the set and the end of twilight ends up with the set.
  double shared;
  // This holds only while the set is stored after the twilight. The call leaves core alone, so
  // core.set is still the Sun's until the Moon call below overwrites it.
  SunRiseSet(2019, 7, 1, &rise, &transit, &shared, &shared);
  EXPECT_EQ(shared, core.set);

  EXPECT_EQ(MoonRiseSet(2019, 7, 1, &rise, &transit, &set), MoonRiseSetAt(site, deltaT, 2019, 7, 1, &core));
  EXPECT_EQ(rise, core.rise);
  EXPECT_EQ(transit, core.transit);
  EXPECT_EQ(set, core.set);
}

TEST_F(EphemerisGlobals, QuickPositionsAndPhase) {
  double ra, dec, coreRa, coreDec;
  QuickSunPosition(&ra, &dec, 2019, 7, 16, 23, 31, 7);
  QuickSunPositionAt(&coreRa, &coreDec, {2019, 7, 16, 23, 31, 7}, 120, DeltaT(2019, 7, 16));
  EXPECT_EQ(ra, coreRa);
  EXPECT_EQ(dec, coreDec);
  QuickMoonPosition(&ra, &dec, 2019, 7, 16, 23, 31, 7);
  QuickMoonPositionAt(&coreRa, &coreDec, {2019, 7, 16, 23, 31, 7}, 120, DeltaT(2019, 7, 16));
  EXPECT_EQ(ra, coreRa);
  EXPECT_EQ(dec, coreDec);

  // Different starting values make the comparison fail if neither call writes the age.
  int age = -1, coreAge = -2;
  EXPECT_EQ(MoonPhase(2019, 7, 16, 23.0, &age), MoonPhaseAt(2019, 7, 16, 23.0, 120, &coreAge));
  EXPECT_EQ(age, coreAge);
}

TEST_F(EphemerisGlobals, FastPlanets) {
  for (int mode = 0; mode < 3; ++mode) {
    // Zeroed buffers make elements that a mode leaves untouched compare equal, while a write by
    // only one side of a nonzero value still shows.
    float xyz[33] = {}, radec[22] = {}, coreXyz[33] = {}, coreRadec[22] = {};
    FastPlanetPositions(2019, 7, 16, 23, 31, xyz, radec, mode, 2, 10);
    FastPlanetPositionsAt(2019, 7, 16, 23, 31, 120, {7, 11, 300, 90}, coreXyz, coreRadec, mode, 2, 10);
    EXPECT_EQ(std::memcmp(xyz, coreXyz, sizeof xyz), 0) << mode;
    EXPECT_EQ(std::memcmp(radec, coreRadec, sizeof radec), 0) << mode;
  }
}

// The partial lunar eclipse of 2019 July 16 (lunation 241, full moon).
TEST_F(EphemerisGlobals, LunarPhase) {
  const int year = 2019, month = 7, day = 16;
  // Passed by non-const pointer, so the core below gets the literal 241 and not whatever the call
  // leaves here.
  int lunation = 241;
  double type = 0, greatest = 0;
  LunarEclipseContacts contacts{};
  const double jd =
      MoonPhaseAndEclipse(0.5, 1, &type, &greatest, &lunation, &day, &month, &year, 0, 0, &contacts);
  LunarPhaseEvent core{};
  ASSERT_TRUE(LunarPhaseEventOf(241, 0.5, true, DeltaT(year, month, day), &core));
  // Without an eclipse the contacts could match merely because both records are still zero, so the
  // type is pinned first.
  ASSERT_EQ(core.type, kEclipsePartial);
  EXPECT_EQ(jd, core.jd);
  EXPECT_EQ(type, core.type);
  EXPECT_EQ(greatest, core.greatest);
  EXPECT_EQ(std::memcmp(&contacts, &core.contacts, sizeof contacts), 0);
}

}  // namespace
