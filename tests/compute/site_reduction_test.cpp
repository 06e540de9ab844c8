// Position reduction for the observing site in every correction mode.
#include "compute/site_reduction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "compute/altaz.h"
#include "compute/astrometry.h"
#include "compute/calendar.h"
#include "compute/reduction_matrices.h"
#include "compute/sidereal.h"
#include "ephemeris/observer_altaz.h"
#include "records/preferences.h"
#include "tests/support/default_site.h"
#include "tests/support/device_clock.h"
#include "tests/support/info_recorder.h"
#include "tests/support/saved_settings.h"

namespace {

// A user's Delta T for a year no case asks for: the model serves every date.
constexpr DeltaTSetting kModelDeltaT{0, 0.0};

struct Result {
  double ra, dec, alt, az;
};
Result Reduce(double ra, double dec, int mode, int year = 2021, int hour = 23) {
  Result r{-1, -1, -1000, -1000};
  ApparentAltAzAt(ProgramDefaultSite(), kModelDeltaT, ra, dec, &r.ra, &r.dec, &r.alt, &r.az, mode, year, 3, 20, hour, 15,
                  0);
  return r;
}

TEST(SiteReduction, NegativeModeConvertsThePlaceAsItIs) {
  // Against the quick conversion with the local mean sidereal time plus the
  // equation of the equinoxes: this shows that the west longitude and the GMT
  // offset are read the right way.
  const double jdTT = DateTimeToJD(2021, 3, 20, 23, 15, 0, 60) + DeltaTModel(2021, 3, 20) / 86400.0;
  double mobl, tobl, eqeq, dpsi, deps;
  earthtilt(jdTT, &mobl, &tobl, &eqeq, &dpsi, &deps);
  const double lst = LocalSiderealTime(2021, 3, 20, 23, 15, 0, 1.8, 60) + eqeq / 3600.0;
  for (double ra : {1.0, 7.5, 13.0, 20.0}) {
    for (double dec : {-20.0, 10.0, 60.0}) {
      const Result r = Reduce(ra, dec, -1);
      EXPECT_EQ(r.ra, ra);
      EXPECT_EQ(r.dec, dec);
      EXPECT_NEAR(r.alt, AltitudeDeg(lst, ra, dec, 48.1f), 1e-5);
      const double cosAlt = std::cos(r.alt * M_PI / 180.0);
      EXPECT_NEAR(std::remainder(r.az - AzimuthDeg(lst, ra, dec, 48.1f), 360.0) * cosAlt, 0.0, 1e-5);
    }
  }
}

TEST(SiteReduction, GeocentricAndTopocentricPlaces) {
  // Mode 0 gives the fast apparent place; mode 2 differs from it by the
  // diurnal aberration (under 0.33") only, for a star at 10 Mpc.
  const Result geo = Reduce(5.5, 22.0, 0);
  const Result topo = Reduce(5.5, 22.0, 2);
  EXPECT_NE(geo.ra, 5.5);
  EXPECT_NEAR(topo.ra, geo.ra, 0.33 / 15.0 / 3600.0 / std::cos(22.0 * M_PI / 180.0));
  EXPECT_NEAR(topo.dec, geo.dec, 0.33 / 3600.0);
  EXPECT_NEAR(topo.alt, geo.alt, 0.33 / 3600.0);
  EXPECT_GT(std::fabs(topo.ra - geo.ra) + std::fabs(topo.dec - geo.dec), 0.0);
  // A mode above 3 reduces as 2 without refraction.
  const Result high = Reduce(5.5, 22.0, 7);
  EXPECT_EQ(high.ra, topo.ra);
  EXPECT_EQ(high.alt, topo.alt);
}

TEST(SiteReduction, RefractionModes) {
  // A place low in the west: mode 3 lifts it by the refraction
  // and shifts ra and dec; mode 1 likewise against mode 0.
  const Result topo = Reduce(5.92, 7.4, 2, 2021, 23);
  const Result topoRefr = Reduce(5.92, 7.4, 3, 2021, 23);
  ASSERT_GT(topo.alt, 0.0);
  ASSERT_LT(topo.alt, 30.0);
  const double lift = topoRefr.alt - topo.alt;
  // Bennett's refraction at that altitude, 1013 mbar, 10 C.
  const double h = topoRefr.alt;
  const double expected = 0.016667 / std::tan((h + 7.31 / (h + 4.4)) * M_PI / 180.0) * 0.28 * 1013.0 / 283.0;
  EXPECT_NEAR(lift, expected, 1e-4);
  EXPECT_NEAR(topoRefr.az, topo.az, 1e-9);
  EXPECT_GT(std::fabs(topoRefr.ra - topo.ra) + std::fabs(topoRefr.dec - topo.dec), 1e-4);

  const Result geo = Reduce(5.92, 7.4, 0, 2021, 23);
  const Result geoRefr = Reduce(5.92, 7.4, 1, 2021, 23);
  EXPECT_NEAR(geoRefr.alt - geo.alt, lift, 1e-5);

  // Well below the horizon nothing is refracted: mode 1 gives the apparent place.
  const Result low = Reduce(17.0, -60.0, 0, 2021, 12);
  const Result lowRefr = Reduce(17.0, -60.0, 1, 2021, 12);
  ASSERT_LT(low.alt, -1.0);
  EXPECT_EQ(lowRefr.ra, low.ra);
  EXPECT_EQ(lowRefr.dec, low.dec);
  EXPECT_EQ(lowRefr.alt, low.alt);
}

TEST(SiteReduction, TopocentricErrorIsShownOnceAndPlacesStayDefined) {
  InfoRecorder info;
  // 2300 lies beyond the Earth ephemeris. Modes 2 and 3 fall back on the
  // geocentric reduction and say so once.
  for (int i = 0; i < 3; ++i) {
    const Result r = Reduce(5.5 + i, 22.0, 3, 2300);
    const Result g = Reduce(5.5 + i, 22.0, 1, 2300);
    EXPECT_EQ(r.ra, g.ra);
    EXPECT_EQ(r.dec, g.dec);
    EXPECT_EQ(r.alt, g.alt);
    EXPECT_EQ(r.az, g.az);
    EXPECT_TRUE(std::isfinite(r.alt));
  }
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "The Earth ephemeris does not reach this date:");
  EXPECT_EQ(info.messages()[0].text2, "positions are geocentric.");

  // A topocentric reduction that works re-arms the message.
  Reduce(5.5, 22.0, 2, 2021);
  Reduce(5.5, 22.0, 2, 2300);
  EXPECT_EQ(info.messages().size(), 2u);
}

TEST(SiteReduction, RefractedAltAzUsesThePlaceAsGiven) {
  const Result plain = Reduce(5.92, 7.4, -1, 2021, 23);
  Result r{};
  RefractedAltAzAt(ProgramDefaultSite(), kModelDeltaT, 5.92, 7.4, &r.ra, &r.dec, &r.alt, &r.az, 2021, 3, 20, 23, 15, 0);
  EXPECT_GT(r.alt, plain.alt);
  EXPECT_NEAR(r.az, plain.az, 1e-9);
}

TEST(SiteReduction, TheProgramsReductionsUseTheObservingSiteAndDeltaT) {
  const SavedSettings saved;
  ObserverSite = {};
  ObserverSite.Latitude = -33.5f;
  ObserverSite.Longitude = -151.25f;  // east
  ObserverSite.Elevation = 40;
  ObserverSite.GmtOffset = 600;
  ObserverSite.Temperature = 25;
  ObserverSite.Pressure = 990;
  Preferences.CurrentDeltaT = 75.0f;
  const DeviceClockAt clock({2021, 3, 20, 23, 15, 0});  // the user's Delta T serves 2021
  const Site site = SiteOf(ObserverSite);
  const DeltaTSetting user{2021, 75.0};
  for (int mode : {-1, 0, 3}) {
    Result a{}, b{};
    ApparentAltAz(5.5, -20.0, &a.ra, &a.dec, &a.alt, &a.az, mode, 2021, 3, 20, 23, 15, 0);
    ApparentAltAzAt(site, user, 5.5, -20.0, &b.ra, &b.dec, &b.alt, &b.az, mode, 2021, 3, 20, 23, 15, 0);
    EXPECT_EQ(a.ra, b.ra) << mode;
    EXPECT_EQ(a.dec, b.dec) << mode;
    EXPECT_EQ(a.alt, b.alt) << mode;
    EXPECT_EQ(a.az, b.az) << mode;
  }
  Result a{}, b{};
  RefractedAltAz(5.5, -20.0, &a.ra, &a.dec, &a.alt, &a.az, 2021, 3, 20, 23, 15, 0);
  RefractedAltAzAt(site, user, 5.5, -20.0, &b.ra, &b.dec, &b.alt, &b.az, 2021, 3, 20, 23, 15, 0);
  EXPECT_EQ(a.alt, b.alt);
  EXPECT_EQ(a.ra, b.ra);
  // The user's Delta T moves the instant, and with it the place in the sky.
  ApparentAltAzAt(site, kModelDeltaT, 5.5, -20.0, &b.ra, &b.dec, &b.alt, &b.az, 0, 2021, 3, 20, 23, 15, 0);
  Result c{};
  ApparentAltAz(5.5, -20.0, &c.ra, &c.dec, &c.alt, &c.az, 0, 2021, 3, 20, 23, 15, 0);
  EXPECT_NE(c.az, b.az);
}

// The J2000 place back from a place of date at a UT Julian date, in every
// mode, at local times across midnight and the year's end east and west of
// Greenwich (Delta T that of the local date, the user's for its year).
TEST(SiteReduction, J2000OfPlaceAtUndoesTheReductionAtTheSameInstant) {
  struct Case {
    int offset;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {780, 2027, 1, 1, 0, 30, 0},       // UT still 2026
      {-300, 2026, 12, 31, 21, 15, 30},  // UT already 2027
      {345, 2024, 2, 29, 0, 0, 0},
      {0, 2021, 3, 20, 23, 15, 0},
  };
  const DeltaTSetting user{2027, 100.0};
  for (const Case& c : cases) {
    Site site = ProgramDefaultSite();
    site.gmtOffsetMinutes = c.offset;
    const double jdUT = DateTimeToJD(c.year, c.month, c.day, c.hour, c.minute, c.second, c.offset);
    for (int mode : {0, 1, 2, 3}) {
      SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                        << c.minute << " at " << c.offset << " min, mode " << mode);
      Result r{};
      ApparentAltAzAt(site, user, 5.5, 20.0, &r.ra, &r.dec, &r.alt, &r.az, mode, c.year, c.month, c.day, c.hour,
                      c.minute, c.second);
      double ra2000 = 0, dec2000 = 0;
      J2000OfPlaceAt(site, user, r.ra, r.dec, mode, jdUT, &ra2000, &dec2000);
      const double cosDec = std::cos(20.0 * 0.0174532925199433);
      EXPECT_NEAR(ra2000 * 15 * 3600 * cosDec, 5.5 * 15 * 3600 * cosDec, 0.001);
      EXPECT_NEAR(dec2000 * 3600, 20.0 * 3600, 0.001);
    }
  }
}

}  // namespace
