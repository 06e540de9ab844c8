// ComputeBodyPosition against Swiss Ephemeris: 200 instants over 1900-2100,
// apparent geocentric places of date (tests/reference/bodies_swetest.py wrote
// data/bodies_swetest.csv with the swetest program). Each instant is a whole
// hour of TT; the call passes the seconds less Delta T so that the engine
// lands on the same TT. The tolerances are the accuracy each theory reaches
// here, with a small margin; the test prints the worst errors it met.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "compute/sidereal.h"
#include "ephemeris/body_position.h"
#include "records/preferences.h"

namespace {

constexpr double kRad = 57.29577951308232;
constexpr int kTopoMoon = 101;  // the file's id for the Moon seen from its site

struct Row {
  int year, month, day, hour;
  double jdTT;
  int body;
  double raDeg, decDeg, distAu, elongDeg, illum, mag, diamArcmin;
};

std::vector<Row> ReadReference() {
  std::vector<Row> rows;
  std::ifstream in(ORV_TEST_DATA "/bodies_swetest.csv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'y') continue;
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream s(line);
    Row r{};
    s >> r.year >> r.month >> r.day >> r.hour >> r.jdTT >> r.body >> r.raDeg >> r.decDeg >> r.distAu;
    if (r.body != kTopoMoon) s >> r.elongDeg >> r.illum >> r.mag >> r.diamArcmin;
    rows.push_back(r);
  }
  return rows;
}

// Angle between two directions, arcseconds.
double SeparationArcsec(double ra1Deg, double dec1Deg, double ra2Deg, double dec2Deg) {
  const double a1 = ra1Deg / kRad, d1 = dec1Deg / kRad, a2 = ra2Deg / kRad, d2 = dec2Deg / kRad;
  const double x = std::cos(d1) * std::cos(a1) - std::cos(d2) * std::cos(a2);
  const double y = std::cos(d1) * std::sin(a1) - std::cos(d2) * std::sin(a2);
  const double z = std::sin(d1) - std::sin(d2);
  return 2 * std::asin(std::sqrt(x * x + y * y + z * z) / 2) * kRad * 3600;
}

// The body at the row's TT instant (GMT offset 0).
BodyPosition At(const Row& r, BodyId body) {
  const int dt = static_cast<int>(std::trunc(DeltaT(r.year, r.month, r.day)));
  BodyPosition p{};
  EXPECT_EQ(ComputeBodyPosition(&p, body, r.year, r.month, r.day, r.hour, 0, -dt), 1);
  return p;
}

class SettingsScope {
 public:
  SettingsScope() : prefs_(Preferences), site_(ObserverSite) {}
  ~SettingsScope() {
    Preferences = prefs_;
    ObserverSite = site_;
  }

 private:
  PreferencesRecord prefs_;
  ObserverSiteRecord site_;
};

struct Tolerance {
  const char* name;
  double sepArcsec;  // angle between our place and the reference
  double distRel;    // relative distance error
  double elongDeg;   // elongation (planets)
  double illum;      // illuminated fraction
  double mag;        // magnitude (planets)
};

// Accuracy reached by each theory. The Sun and Moon series reach arcseconds.
// The planets come from mean elements of 1900 with the principal giant-planet
// perturbations, geometric (no light time, aberration or nutation), so their
// level is arcminutes; Pluto's seven leading terms are precessed from J2000 to
// the equinox of date in longitude only. Magnitudes follow older formulas than the reference.
// The topocentric shift uses TT for the sidereal time, about a minute of hour
// angle off, hence the 20" of its worst error.
const std::map<int, Tolerance> kTolerances = {
    // measured worst: 0.86", 1.8e-6
    {kBodySun, {"Sun", 1.5, 3e-6, 0, 0, 0}},
    // 6.3", 1.7e-5; illumination from the quick phase at the whole hour 0.0032
    {kBodyMoon, {"Moon", 10, 2.5e-5, 0, 0.006, 0}},
    // 77", 1.1e-4, 0.010 deg, 0.0004, 0.96 mag
    {kBodyMercury, {"Mercury", 120, 3e-4, 0.03, 0.002, 1.2}},
    // 75", 2.7e-4, 0.009 deg, 0.0001, 0.25 mag
    {kBodyVenus, {"Venus", 120, 5e-4, 0.03, 0.002, 0.4}},
    // 238", 1.1e-3, 0.070 deg, 0.0001, 0.07 mag
    {kBodyMars, {"Mars", 360, 2e-3, 0.1, 0.002, 0.15}},
    // 111", 2.7e-4, 0.034 deg, 0.03 mag
    {kBodyJupiter, {"Jupiter", 180, 5e-4, 0.06, 0.002, 0.1}},
    // 167", 4.1e-4, 0.058 deg, 0.17 mag
    {kBodySaturn, {"Saturn", 240, 6e-4, 0.08, 0.002, 0.3}},
    // 109", 1.1e-4, 0.035 deg, 0.05 mag
    {kBodyUranus, {"Uranus", 180, 2e-4, 0.06, 0.002, 0.1}},
    // 83", 5.7e-5, 0.015 deg, 0.13 mag
    {kBodyNeptune, {"Neptune", 120, 1e-4, 0.03, 0.002, 0.2}},
    // 113", 1.8e-4, 0.027 deg, 0.00 mag
    {kBodyPluto, {"Pluto", 180, 3e-4, 0.05, 0.002, 0.1}},
};

TEST(BodyPositionReference, GeocentricPlacesAgainstSwissEphemeris) {
  SettingsScope scope;
  Preferences.Correction = kGeocentric;
  ObserverSite.GmtOffset = 0;
  const std::vector<Row> rows = ReadReference();
  ASSERT_EQ(rows.size(), 2200u);

  struct Worst {
    double sep = 0, dist = 0, elong = 0, illum = 0, mag = 0, diam = 0;
  };
  std::map<int, Worst> worst;
  std::map<double, Row> sunAt;  // for the shadow: the Sun of each instant
  for (const Row& r : rows) {
    if (r.body == kTopoMoon) continue;
    const Tolerance& tol = kTolerances.at(r.body);
    const BodyPosition p = At(r, r.body);
    Worst& w = worst[r.body];
    const double sep = SeparationArcsec(p.ra * 15, p.dec, r.raDeg, r.decDeg);
    const double dist = std::fabs(p.distance / r.distAu - 1);
    w.sep = std::max(w.sep, sep);
    w.dist = std::max(w.dist, dist);
    EXPECT_LE(sep, tol.sepArcsec) << tol.name << " " << r.year << "-" << r.month << "-" << r.day;
    EXPECT_LE(dist, tol.distRel) << tol.name << " " << r.year << "-" << r.month << "-" << r.day;
    EXPECT_GE(p.ra, 0.0);
    EXPECT_LT(p.ra, 24.0);
    if (r.body == kBodyMoon) {
      const double di = std::fabs(p.illumination - r.illum);
      w.illum = std::max(w.illum, di);
      EXPECT_LE(di, tol.illum) << r.year << "-" << r.month << "-" << r.day;
    }
    if (r.body >= kBodyMercury) {
      const double de = std::fabs(p.elongation - r.elongDeg), di = std::fabs(p.illumination - r.illum);
      const double dm = std::fabs(p.magnitude - r.mag);
      w.elong = std::max(w.elong, de);
      w.illum = std::max(w.illum, di);
      w.mag = std::max(w.mag, dm);
      EXPECT_LE(de, tol.elongDeg) << tol.name << " " << r.year;
      EXPECT_LE(di, tol.illum) << tol.name << " " << r.year;
      EXPECT_LE(dm, tol.mag) << tol.name << " " << r.year;
    }
    if (r.body == kBodySun || r.body == kBodyMoon) {
      // Planet diameters rest on other adopted radii than the reference's;
      // the Sun's and the Moon's agree closely.
      const double dd = std::fabs(p.diameter / r.diamArcmin - 1);
      w.diam = std::max(w.diam, dd);
      EXPECT_LE(dd, 2e-3) << tol.name << " " << r.year;
    }
    if (r.body == kBodySun) sunAt[r.jdTT] = r;
  }

  // The shadow is the antisolar point at the Moon's distance.
  double worstShadow = 0;
  for (const Row& r : rows) {
    if (r.body != kBodyMoon) continue;
    const Row& sun = sunAt.at(r.jdTT);
    const BodyPosition p = At(r, kBodyEarthShadow);
    const double sep = SeparationArcsec(p.ra * 15, p.dec, sun.raDeg + 180, -sun.decDeg);
    worstShadow = std::max(worstShadow, sep);
    EXPECT_LE(sep, 1.5) << r.year;  // measured worst 0.78"
    EXPECT_NEAR(p.distance, r.distAu, 2.5e-5 * r.distAu);
  }

  std::printf("worst errors against Swiss Ephemeris, 200 instants 1900-2100:\n");
  for (const auto& [body, w] : worst)
    std::printf("  %-8s place %8.2f\"  distance %.1e  elongation %.3f deg  illumination %.4f  "
                "magnitude %.2f  diameter %.1e\n",
                kTolerances.at(body).name, w.sep, w.dist, w.elong, w.illum, w.mag, w.diam);
  std::printf("  shadow   place %8.2f\" from the antisolar point\n", worstShadow);
}

TEST(BodyPositionReference, TopocentricMoonParallax) {
  SettingsScope scope;
  ObserverSite.GmtOffset = 0;
  ObserverSite.Latitude = -30.25f;
  ObserverSite.Longitude = 71.0f;  // west positive
  ObserverSite.Elevation = 2200;
  const std::vector<Row> rows = ReadReference();
  std::map<double, Row> geo;
  for (const Row& r : rows)
    if (r.body == kBodyMoon) geo[r.jdTT] = r;

  double worst = 0, largest = 0;
  for (const Row& r : rows) {
    if (r.body != kTopoMoon) continue;
    const Row& g = geo.at(r.jdTT);
    Preferences.Correction = kGeocentric;
    const BodyPosition pg = At(r, kBodyMoon);
    Preferences.Correction = kTopocentric;
    const BodyPosition pt = At(r, kBodyMoon);
    // The shift of ours against the shift of the reference, arcseconds.
    double dRa = (pt.ra - pg.ra) * 15 - (r.raDeg - g.raDeg);
    dRa = std::remainder(dRa, 360.0) * std::cos(r.decDeg / kRad);
    const double dDec = (pt.dec - pg.dec) - (r.decDeg - g.decDeg);
    const double err = std::hypot(dRa, dDec) * 3600;
    worst = std::max(worst, err);
    largest = std::max(largest, SeparationArcsec(r.raDeg, r.decDeg, g.raDeg, g.decDeg));
    EXPECT_LE(err, 30.0) << r.year << "-" << r.month << "-" << r.day;  // measured worst 20.2"
    EXPECT_EQ(pt.distance, pg.distance);
    EXPECT_EQ(pt.magnitude, pg.magnitude);
  }
  std::printf("topocentric Moon: parallax up to %.0f\", worst error of the shift %.1f\"\n", largest,
              worst);
}

}  // namespace
