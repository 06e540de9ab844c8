// The body engine against Swiss Ephemeris: 200 instants over 1900-2100,
// apparent geocentric places of date (tests/reference/bodies_swetest.py wrote
// data/bodies_swetest.csv with the swetest program). Each instant is a whole
// hour of TT, given to the engine's core with Delta T 0 and GMT offset 0 (the
// topocentric Moon: as the UT of the reference's Delta T, whole seconds). The
// tolerances are the accuracy each theory reaches here, with a small margin;
// the test prints the worst errors it met. Mars and Saturn are also checked
// against PyEphem's geometric places, at the level of their series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "compute/angles.h"
#include "ephemeris/body_position.h"
#include "ephemeris/planets.h"
#include "tests/support/reference_table.h"

namespace {

constexpr int kTopoMoon = 101;  // the file's id for the Moon seen from its site

const ReferenceTable& Reference() {
  static const ReferenceTable table(ORV_TEST_DATA "/bodies_swetest.csv");
  return table;
}

int Body(const ReferenceTable::Row& r) { return static_cast<int>(r("body")); }

// Angle between two directions, arcseconds.
double SeparationArcsec(double ra1Deg, double dec1Deg, double ra2Deg, double dec2Deg) {
  const double a1 = ra1Deg * kDegToRad, d1 = dec1Deg * kDegToRad;
  const double a2 = ra2Deg * kDegToRad, d2 = dec2Deg * kDegToRad;
  const double x = std::cos(d1) * std::cos(a1) - std::cos(d2) * std::cos(a2);
  const double y = std::cos(d1) * std::sin(a1) - std::cos(d2) * std::sin(a2);
  const double z = std::sin(d1) - std::sin(d2);
  return 2 * std::asin(std::sqrt(x * x + y * y + z * z) / 2) * kArcsecPerRadian;
}

// The body at the row's TT instant, given as the UT that Delta T (whole
// seconds, as the engine adds them) turns into it.
BodyPosition At(const ReferenceTable::Row& r, BodyId body, const Site& site, int correction,
                int deltaTSeconds = 0) {
  const CivilTime ut{static_cast<int>(r("year")), static_cast<int>(r("month")), static_cast<int>(r("day")),
                     static_cast<int>(r("hour")), 0, -deltaTSeconds};
  BodyPosition p{};
  EXPECT_TRUE(BodyPositionAt(&p, body, ut, site, correction, deltaTSeconds));
  return p;
}

std::string Where(const ReferenceTable::Row& r) {
  return r.text("year") + "-" + r.text("month") + "-" + r.text("day") + " (row " + std::to_string(r.index()) + ")";
}

struct Tolerance {
  const char* name;
  double sepArcsec;  // angle between our place and the reference
  double distRel;    // relative distance error
  double elongDeg;   // elongation (planets)
  double illum;      // illuminated fraction
  double mag;        // magnitude (planets)
};

// Accuracy reached by each theory. The Sun and Moon series reach arcseconds.
// Mars and Saturn come from their VSOP87D series, the other planets from mean
// elements of 1900 with the principal giant-planet perturbations (arcminutes);
// all are geometric (no light time, aberration or nutation), which alone
// moves them up to about 55" from these apparent places. Pluto's seven
// leading terms are precessed from J2000 to the equinox of date in longitude
// only. Magnitudes follow older formulas than the reference.
const std::map<int, Tolerance> kTolerances = {
    // measured worst: 0.86", 1.8e-6
    {kBodySun, {"Sun", 1.5, 3e-6, 0, 0, 0}},
    // 6.3", 1.7e-5; illumination from the quick phase at the whole hour 0.0032
    {kBodyMoon, {"Moon", 10, 2.5e-5, 0, 0.006, 0}},
    // 75", 5.4e-5, 0.010 deg, 0.0004, 0.96 mag
    {kBodyMercury, {"Mercury", 100, 1e-4, 0.03, 0.002, 1.2}},
    // 67", 1.0e-4, 0.010 deg, 0.0001, 0.25 mag
    {kBodyVenus, {"Venus", 90, 2e-4, 0.03, 0.002, 0.4}},
    // 55", 1.5e-5, 0.007 deg, 0.0000, 0.07 mag
    {kBodyMars, {"Mars", 70, 3e-5, 0.02, 0.002, 0.15}},
    // 108", 2.6e-4, 0.031 deg, 0.03 mag
    {kBodyJupiter, {"Jupiter", 180, 5e-4, 0.06, 0.002, 0.1}},
    // 44", 5.3e-6, 0.010 deg, 0.17 mag
    {kBodySaturn, {"Saturn", 60, 1e-5, 0.02, 0.002, 0.3}},
    // 109", 1.1e-4, 0.032 deg, 0.05 mag
    {kBodyUranus, {"Uranus", 180, 2e-4, 0.06, 0.002, 0.1}},
    // 82", 5.7e-5, 0.012 deg, 0.13 mag
    {kBodyNeptune, {"Neptune", 120, 1e-4, 0.03, 0.002, 0.2}},
    // 113", 1.8e-4, 0.025 deg, 0.00 mag
    {kBodyPluto, {"Pluto", 180, 3e-4, 0.05, 0.002, 0.1}},
};

TEST(BodyPositionReference, GeocentricPlacesAgainstSwissEphemeris) {
  const Site geocentre{};  // GMT offset 0; the site plays no part
  const ReferenceTable& rows = Reference();
  ASSERT_EQ(rows.size(), 2200u);

  struct Worst {
    double sep = 0, dist = 0, elong = 0, illum = 0, mag = 0, diam = 0;
  };
  std::map<int, Worst> worst;
  std::map<std::string, const ReferenceTable::Row*> sunAt;  // for the shadow: the Sun of each instant
  for (const ReferenceTable::Row& r : rows) {
    const int body = Body(r);
    if (body == kTopoMoon) continue;
    const Tolerance& tol = kTolerances.at(body);
    const BodyPosition p = At(r, body, geocentre, kGeocentric);
    Worst& w = worst[body];
    const double sep = SeparationArcsec(p.ra * 15, p.dec, r("ra_deg"), r("dec_deg"));
    const double dist = std::fabs(p.distance / r("dist_au") - 1);
    w.sep = std::max(w.sep, sep);
    w.dist = std::max(w.dist, dist);
    EXPECT_LE(sep, tol.sepArcsec) << tol.name << " " << Where(r);
    EXPECT_LE(dist, tol.distRel) << tol.name << " " << Where(r);
    EXPECT_GE(p.ra, 0.0);
    EXPECT_LT(p.ra, 24.0);
    if (body == kBodyMoon) {
      const double di = std::fabs(p.illumination - r("illum"));
      w.illum = std::max(w.illum, di);
      EXPECT_LE(di, tol.illum) << Where(r);
    }
    if (body >= kBodyMercury) {
      const double de = std::fabs(p.elongation - r("elong_deg")), di = std::fabs(p.illumination - r("illum"));
      const double dm = std::fabs(p.magnitude - r("mag"));
      w.elong = std::max(w.elong, de);
      w.illum = std::max(w.illum, di);
      w.mag = std::max(w.mag, dm);
      EXPECT_LE(de, tol.elongDeg) << tol.name << " " << Where(r);
      EXPECT_LE(di, tol.illum) << tol.name << " " << Where(r);
      EXPECT_LE(dm, tol.mag) << tol.name << " " << Where(r);
    }
    if (body == kBodySun || body == kBodyMoon) {
      // Planet diameters rest on other adopted radii than the reference's;
      // the Sun's and the Moon's agree closely.
      const double dd = std::fabs(p.diameter / r("diam_arcmin") - 1);
      w.diam = std::max(w.diam, dd);
      EXPECT_LE(dd, 2e-3) << tol.name << " " << Where(r);
    }
    if (body == kBodySun) sunAt[r.text("jd_tt")] = &r;
  }

  // The shadow is the antisolar point at the Moon's distance.
  WorstError worstShadow("shadow place from the antisolar point", "arcsec");
  for (const ReferenceTable::Row& r : rows) {
    if (Body(r) != kBodyMoon) continue;
    const ReferenceTable::Row& sun = *sunAt.at(r.text("jd_tt"));
    const BodyPosition p = At(r, kBodyEarthShadow, geocentre, kGeocentric);
    const double sep = SeparationArcsec(p.ra * 15, p.dec, sun("ra_deg") + 180, -sun("dec_deg"));
    worstShadow.Add(sep, r.index());
    EXPECT_LE(sep, 1.5) << Where(r);  // measured worst 0.78"
    EXPECT_NEAR(p.distance, r("dist_au"), 2.5e-5 * r("dist_au"));
  }

  std::printf("worst errors against Swiss Ephemeris, 200 instants 1900-2100:\n");
  for (const auto& [body, w] : worst)
    std::printf("  %-8s place %8.2f\"  distance %.1e  elongation %.3f deg  illumination %.4f  "
                "magnitude %.2f  diameter %.1e\n",
                kTolerances.at(body).name, w.sep, w.dist, w.elong, w.illum, w.mag, w.diam);
  worstShadow.Report();
}

TEST(BodyPositionReference, TopocentricMoonParallax) {
  Site site;
  site.latitudeDeg = -30.25;
  site.longitudeWestDeg = 71.0;  // west positive
  site.elevationM = 2200;
  const ReferenceTable& rows = Reference();
  std::map<std::string, const ReferenceTable::Row*> geo;
  for (const ReferenceTable::Row& r : rows)
    if (Body(r) == kBodyMoon) geo[r.text("jd_tt")] = &r;

  WorstError worst("topocentric shift of the Moon", "arcsec");
  WorstError worstPlace("topocentric place of the Moon", "arcsec");
  double largest = 0;
  for (const ReferenceTable::Row& r : rows) {
    if (Body(r) != kTopoMoon) continue;
    const ReferenceTable::Row& g = *geo.at(r.text("jd_tt"));
    // The reference's own Delta T: the sidereal time of the shift is that of
    // UT (a second of UT moves the shift by up to 0.3").
    const int deltaT = static_cast<int>(std::trunc(r("delta_t")));
    const BodyPosition pg = At(r, kBodyMoon, site, kGeocentric, deltaT);
    const BodyPosition pt = At(r, kBodyMoon, site, kTopocentric, deltaT);
    // The shift of ours against the shift of the reference, arcseconds.
    double dRa = (pt.ra - pg.ra) * 15 - (r("ra_deg") - g("ra_deg"));
    dRa = std::remainder(dRa, 360.0) * std::cos(r("dec_deg") * kDegToRad);
    const double dDec = (pt.dec - pg.dec) - (r("dec_deg") - g("dec_deg"));
    const double err = std::hypot(dRa, dDec) * 3600;
    worst.Add(err, r.index());
    largest = std::max(largest, SeparationArcsec(r("ra_deg"), r("dec_deg"), g("ra_deg"), g("dec_deg")));
    EXPECT_LE(err, 1.5) << Where(r);  // measured worst 0.63"
    // The whole topocentric place, the lunar series' own error included.
    const double place = SeparationArcsec(pt.ra * 15, pt.dec, r("ra_deg"), r("dec_deg"));
    worstPlace.Add(place, r.index());
    EXPECT_LE(place, kTolerances.at(kBodyMoon).sepArcsec) << Where(r);
    EXPECT_EQ(pt.distance, pg.distance);
    EXPECT_EQ(pt.magnitude, pg.magnitude);
  }
  std::printf("topocentric Moon: parallax up to %.0f\"\n", largest);
  worst.Report();
  worstPlace.Report();
}

// Mars and Saturn against PyEphem's VSOP87 (tests/reference/planet_places_pyephem.py):
// 160 TT instants over 1900-2100. The mean elements of 1900 missed Mars by
// up to 2.5' and Saturn by 3.1' in heliocentric longitude.
const ReferenceTable& PlanetPlaces() {
  static const ReferenceTable table(ORV_TEST_DATA "/planet_places.csv");
  return table;
}

TEST(PlanetPlacesReference, HeliocentricMarsAndSaturn) {
  ASSERT_EQ(PlanetPlaces().size(), 320u);
  WorstError worstL("heliocentric longitude of Mars and Saturn", "arcsec");
  WorstError worstB("heliocentric latitude of Mars and Saturn", "arcsec");
  for (const ReferenceTable::Row& r : PlanetPlaces()) {
    const BodyId body = static_cast<BodyId>(Body(r));
    double l = 0, b = 0, dist = 0;
    ASSERT_TRUE(PlanetSeriesPosition(body, (r("jd_tt") - 2451545.0) / 36525.0, &l, &b, &dist));
    const double dl = std::remainder(l * kRadToDeg - r("hlon_deg"), 360.0) * std::cos(b) * 3600;
    const double db = (b * kRadToDeg - r("hlat_deg")) * 3600;
    worstL.Add(std::fabs(dl), r.index());
    worstB.Add(std::fabs(db), r.index());
    // The series are cut to about an arcsecond (measured 1.15" and 0.73").
    EXPECT_LE(std::fabs(dl), 2.0) << body << " " << Where(r);
    EXPECT_LE(std::fabs(db), 1.5) << body << " " << Where(r);
    EXPECT_LE(std::fabs(dist / r("r_au") - 1), 1e-5) << body << " " << Where(r);
    EXPECT_GE(l, 0.0);
    EXPECT_LT(l, 2 * kPi);
  }
  worstL.Report();
  worstB.Report();
  // Other bodies keep their mean elements.
  double l = -1, b = -1, dist = -1;
  for (BodyId body : {kBodyMercury, kBodyJupiter, kBodyPluto, kBodySun}) {
    EXPECT_FALSE(PlanetSeriesPosition(body, 0.0, &l, &b, &dist));
    EXPECT_EQ(l, -1.0);
  }
}

// The engine's place is geometric (no light time, aberration or nutation):
// against the geometric place it must agree to the theories' own accuracy,
// which needs the Earth of the precise Sun too (the mean-element Sun's
// 0.01 degree moves Mars near opposition by up to 48").
TEST(PlanetPlacesReference, GeometricGeocentricMarsAndSaturn) {
  const Site geocentre{};
  // arcsec; measured 2.5" and 1.2"
  const std::map<int, double> tolerance = {{kBodyMars, 5.0}, {kBodySaturn, 2.5}};
  std::map<int, WorstError> worst;
  worst.emplace(kBodyMars, WorstError("geometric place of Mars", "arcsec"));
  worst.emplace(kBodySaturn, WorstError("geometric place of Saturn", "arcsec"));
  for (const ReferenceTable::Row& r : PlanetPlaces()) {
    const int body = Body(r);
    const BodyPosition p = At(r, static_cast<BodyId>(body), geocentre, kGeocentric);
    const double sep = SeparationArcsec(p.ra * 15, p.dec, r("ra_h") * 15, r("dec_deg"));
    worst.at(body).Add(sep, r.index());
    EXPECT_LE(sep, tolerance.at(body)) << body << " " << Where(r);
    EXPECT_LE(std::fabs(p.distance / r("dist_au") - 1), 1e-5) << body << " " << Where(r);
  }
  for (auto& [body, w] : worst) w.Report();
}

}  // namespace
