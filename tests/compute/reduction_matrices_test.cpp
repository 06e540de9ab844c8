// Cached precession, nutation and horizon matrices and the fast apparent place.
#include "compute/reduction_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compute/angles.h"
#include "compute/astrometry.h"
#include "compute/earth_ephemeris.h"
#include "compute/matrix.h"
#include "compute/sidereal.h"
#include "records/preferences.h"
#include "tests/support/info_recorder.h"
#include "tests/support/reference_table.h"
#include "tests/support/saved_settings.h"
#include "tests/support/joined.h"

namespace {

using Row = ReferenceTable::Row;

// For a small rotation, the change in a matrix element is at most about the angle in radians, so
// element errors can be stated in milliarcseconds.
constexpr double kMasPerRad = kArcsecPerRadian * 1000.0;

// Element (i, j) of the matrix in a reference table's columns m00 .. m22.
double M(const Row& r, int i, int j) { return r(Joined("m", std::to_string(i), std::to_string(j))); }

// Element (i, j) of an (x, y, z)-ordered matrix in the chart's (y, x, z) order.
int Swap(int i) { return i == 0 ? 1 : (i == 1 ? 0 : 2); }

// Puts y first: on the equator, RA 6h gives (1, 0, 0) and RA 0h gives (0, 1, 0). Right ascension
// therefore comes back as atan2(u[0], u[1]).
void ChartDirection(double raHours, double decDeg, double u[3]) {
  const double a = raHours * M_PI / 12.0, d = decDeg * M_PI / 180.0;
  u[0] = std::cos(d) * std::sin(a);
  u[1] = std::cos(d) * std::cos(a);
  u[2] = std::sin(d);
}

TEST(ReductionMatrices, PrecessionWorkedValues) {
  double m[9];
  PrecessionMatrix(2451545.0, m);
  // Indices 0, 4 and 8 are the diagonal, so the matrix at J2000 must be the identity.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], i % 4 == 0 ? 1.0 : 0.0, 1e-16);

  // Theta Persei's J2000 direction precessed to jd 2462088.69:
  // 2h46m10.341s, +49 20' 57.15".
  double u[3], v[3];
  ChartDirection(2.0 + 44.0 / 60.0 + 11.986 / 3600.0, 49.0 + 13.0 / 60.0 + 42.48 / 3600.0, u);
  PrecessionMatrix(2462088.69, m);
  MatVecMul3(m, u, v);
  double ra = std::atan2(v[0], v[1]) * 12.0 / M_PI;
  const double dec = std::asin(v[2]) * 180.0 / M_PI;
  // Both tolerances are just over half a unit of the last digit in the expected place, 0.001s and
  // 0.01".
  EXPECT_NEAR(ra, 2.0 + 46.0 / 60.0 + 10.341 / 3600.0, 0.0006 / 3600.0);
  EXPECT_NEAR(dec, 49.0 + 20.0 / 60.0 + 57.15 / 3600.0, 0.006 / 3600.0);
}

TEST(ReductionMatrices, AgainstErfa) {
  // eraPmat76 (J2000 -> date) and eraNutm80 (mean -> true), reordered for
  // the chart's vectors. Tolerance 0.001 mas per element.
  WorstError worstP("precession matrix", "mas"), worstN("nutation matrix", "mas");
  for (const Row& r : ReferenceTable("reductions_precession.csv")) {
    // PrecessionMatrix takes only the final date and starts from J2000, so rows with another
    // starting epoch cannot be compared.
    if (r("jd1") != 2451545.0) continue;
    double m[9];
    PrecessionMatrix(r("jd2"), m);
    // The other axis order exchanges rows and columns alike: m[1], chart element (0, 1), is
    // compared with column m10 of the table.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        worstP.Add(std::fabs(m[i * 3 + j] - M(r, Swap(i), Swap(j))) * kMasPerRad, r.index());
  }
  for (const Row& r : ReferenceTable("reductions_nutation.csv")) {
    double m[9];
    NutationMatrix(r("jd"), m);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        worstN.Add(std::fabs(m[i * 3 + j] - M(r, Swap(i), Swap(j))) * kMasPerRad, r.index());
  }
  worstP.Report();
  worstN.Report();
  EXPECT_LT(worstP.value(), 0.001);
  EXPECT_LT(worstN.value(), 0.001);
}

TEST(ReductionMatrices, FastPlaceAgreesWithAppStar) {
  // Stars without proper motion or parallax over 1900-2100 and near the poles
  // and 0h: within 0.01".
  body earth{};
  ASSERT_EQ(set_body(0, 3, "Earth", &earth), 0);
  struct Case {
    double jd, ra, dec;
  } cases[] = {
      {2462088.69, 2.7366627777777778, 49.22846666666667},
      {2415020.5, 23.9999999, -89.9},
      {2488069.5, 0.0, 89.95},
      {2451545.0, 12.0, 0.0},
      {2455197.5, 6.0, -30.0},
  };
  WorstError worst("ApparentPlaceFast - app_star", "arcsec");
  auto check = [&](double jd, double ra, double dec, int row) {
    cat_entry star{};
    star.ra = ra;
    star.dec = dec;
    // ApparentPlaceFast replaces the coordinates it is given, so it works on copies, while
    // app_star has separate outputs.
    double ra1, dec1, ra2 = ra, dec2 = dec;
    // ASSERT_EQ returns from the lambda only: a failure drops this star and the loops below go on.
    ASSERT_EQ(app_star(jd, earth, star, &ra1, &dec1), 0);
    ApparentPlaceFast(jd, &ra2, &dec2);
    EXPECT_GE(ra2, 0.0);
    EXPECT_LT(ra2, 24.0);
    // The places are compared as directions because near a pole, or across 0h, a large difference
    // in right ascension can be a tiny angle on the sky.
    double a[3], b[3];
    radec2vector(ra1, dec1, 1.0, a);
    radec2vector(ra2, dec2, 1.0, b);
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    // The length of the cross product resolves small angles. At 0.01" the dot product is only
    // 1.2e-15 below 1, about ten steps of a double, too coarse for an arccosine.
    const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
    worst.Add(std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * kArcsecPerRadian, row);
  };
  // Row -1 marks a case from the list above, not one from the reference table.
  for (const Case& c : cases) check(c.jd, c.ra, c.dec, -1);
  for (const Row& r : ReferenceTable("reductions_apparent.csv"))
    check(r("jd_tt"), r("ra_h"), r("dec_deg"), r.index());
  worst.Report();
  EXPECT_LT(worst.value(), 0.01);
}

TEST(ReductionMatrices, FastPlaceBeyondTheEphemeris) {
  // In 2300 the place has precession and nutation only, without a message.
  InfoRecorder info;
  const double jd = 2561117.5;
  double tt, secdiff;
  tdb2tdt(jd, &tt, &secdiff);
  double p[9], n[9], np[9], u[3], v[3];
  // secdiff is in seconds, hence the division by 86400. Both matrices must be taken at this
  // shifted date to match ApparentPlaceFast to 1e-12.
  PrecessionMatrix(jd + secdiff / 86400.0, p);
  NutationMatrix(jd + secdiff / 86400.0, n);
  // Precession acts on the vector first and nutation second, so n stands on the left of the
  // product.
  MatMul3(n, p, np);
  ChartDirection(5.0, 20.0, u);
  MatVecMul3(np, u, v);
  double ra = 5.0, dec = 20.0;
  ApparentPlaceFast(jd, &ra, &dec);
  EXPECT_NEAR(ra, std::atan2(v[0], v[1]) * 12.0 / M_PI, 1e-12);
  EXPECT_NEAR(dec, std::asin(v[2]) * 180.0 / M_PI, 1e-12);
  EXPECT_TRUE(info.messages().empty());
}

TEST(ReductionMatrices, NutationTurnsMeanIntoTrue) {
  // Same rotation as nutate with flag 0, in the chart's order.
  const double jd = 2457000.5;
  double m[9];
  NutationMatrix(jd, m);
  // Rotating the unit vector along axis j yields column j of the matrix that nutate applies; Swap
  // then finds the same element in chart order.
  for (int j = 0; j < 3; ++j) {
    double e[3] = {0, 0, 0}, col[3];
    e[j] = 1.0;
    nutate(jd, 0, e, col);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[Swap(i) * 3 + Swap(j)], col[i], 1e-15);
  }
}

// The three components are west, north and up. An hour angle of 2.5 (west of the meridian) makes
// w[0] positive, and w[2] is the sine of the altitude. The expected values come from the textbook
// formulas, so sidereal time and matrix are checked together.
TEST(ReductionMatrices, HorizonMatrixComponents) {
  Site site;
  site.latitudeDeg = 40.0;
  site.longitudeWestDeg = 75.0;
  site.gmtOffsetMinutes = -300;
  const int date[6] = {2021, 8, 14, 22, 30, 0};
  const double lst = LocalSiderealTime(date[0], date[1], date[2], date[3], date[4], date[5], 75.0, -300);
  double m[9];
  HorizonMatrixAt(site, date[0], date[1], date[2], date[3], date[4], date[5], m);
  const double phi = 40.0 * M_PI / 180.0;
  for (double hourAngle : {-9.0, -3.0, 0.0, 2.5, 11.0}) {
    for (double dec : {-60.0, 0.0, 40.0, 85.0}) {
      double u[3], w[3];
      // The right ascension may fall below 0 or pass 24 hours here; sine and cosine make a wrap
      // unnecessary.
      ChartDirection(lst - hourAngle, dec, u);
      MatVecMul3(m, u, w);
      const double h = hourAngle * M_PI / 12.0, d = dec * M_PI / 180.0;
      EXPECT_NEAR(w[0], std::cos(d) * std::sin(h), 1e-6);
      EXPECT_NEAR(w[1], std::cos(phi) * std::sin(d) - std::sin(phi) * std::cos(d) * std::cos(h), 1e-6);
      EXPECT_NEAR(w[2], std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(h), 1e-6);
      // On the meridian the north component reduces to sin(dec - latitude). Declination 40 equals
      // the latitude and puts the star at the zenith, where that component is 0 and has no sign to
      // test, so it is left out.
      if (hourAngle == 0.0 && dec < 40.0) {
        // On the meridian south of the zenith: azimuth 180.
        EXPECT_NEAR(w[0], 0.0, 1e-6);
        EXPECT_LT(w[1], 0.0);
      }
    }
  }
}

TEST(ReductionMatrices, HorizonMatrixOfTheObservingSite) {
  const SavedSettings saved;
  // These values are exact in float as well as in double, which lets the two matrices be compared
  // for equality without a tolerance.
  ObserverSite.Latitude = -33.5f;
  ObserverSite.Longitude = -151.25f;  // east
  ObserverSite.GmtOffset = 600;
  double fromSettings[9], fromSite[9];
  HorizonMatrix(2021, 8, 14, 22, 30, 0, fromSettings);
  Site site;
  site.latitudeDeg = -33.5;
  site.longitudeWestDeg = -151.25;
  site.gmtOffsetMinutes = 600;
  HorizonMatrixAt(site, 2021, 8, 14, 22, 30, 0, fromSite);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(fromSettings[i], fromSite[i]) << i;
}

}  // namespace
