// Position reduction for the observing site in every correction mode.
#include "compute/site_reduction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "compute/altaz.h"
#include "compute/astrometry.h"
#include "compute/calendar.h"
#include "compute/reduction_matrices.h"
#include "compute/sidereal.h"
#include "records/preferences.h"
#include "tests/support/info_recorder.h"

namespace {

class SiteReduction : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ObserverSite;
    ObserverSite.Latitude = 48.1f;
    ObserverSite.Longitude = 1.8f;  // west positive: 1.8 deg west
    ObserverSite.Elevation = 0;
    ObserverSite.GmtOffset = 60;
    ObserverSite.Temperature = 10;
    ObserverSite.Pressure = 1013;
  }
  void TearDown() override { ObserverSite = saved_; }

  struct Result {
    double ra, dec, alt, az;
  };
  Result Reduce(double ra, double dec, int mode, int year = 2021, int hour = 23) {
    Result r{-1, -1, -1000, -1000};
    ApparentAltAz(ra, dec, &r.ra, &r.dec, &r.alt, &r.az, mode, year, 3, 20, hour, 15, 0);
    return r;
  }

  ObserverSiteRecord saved_;
};

TEST_F(SiteReduction, NegativeModeConvertsThePlaceAsItIs) {
  // Against the quick conversion with the local mean sidereal time plus the
  // equation of the equinoxes: this shows that the west longitude and the GMT
  // offset are read the right way.
  const double jdTT = DateTimeToJD(2021, 3, 20, 23, 15, 0, 60) + DeltaT(2021, 3, 20) / 86400.0;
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

TEST_F(SiteReduction, GeocentricAndTopocentricPlaces) {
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

TEST_F(SiteReduction, RefractionModes) {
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

TEST_F(SiteReduction, TopocentricErrorIsShownOnceAndPlacesStayDefined) {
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
  EXPECT_EQ(info.messages()[0].text1, "Error from topo_star");
  EXPECT_EQ(info.messages()[0].text2, "");

  // A topocentric reduction that works re-arms the message.
  Reduce(5.5, 22.0, 2, 2021);
  Reduce(5.5, 22.0, 2, 2300);
  EXPECT_EQ(info.messages().size(), 2u);
}

TEST_F(SiteReduction, RefractedAltAzUsesThePlaceAsGiven) {
  const Result plain = Reduce(5.92, 7.4, -1, 2021, 23);
  Result r{};
  RefractedAltAz(5.92, 7.4, &r.ra, &r.dec, &r.alt, &r.az, 2021, 3, 20, 23, 15, 0);
  EXPECT_GT(r.alt, plain.alt);
  EXPECT_NEAR(r.az, plain.az, 1e-9);
}

}  // namespace
