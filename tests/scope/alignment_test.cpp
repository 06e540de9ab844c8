// The two-star matrix, the mount-error model and its fit, and the pointing
// model. References: tests/reference/alignment_tables.inc, made by
// tests/reference/gen_alignment_reference.py (ERFA's hour-angle-to-horizon
// conversion; numpy least squares).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "records/preferences.h"
#include "scope/alignment.h"
#include "scope/pointing_model.h"
#include "tests/support/info_recorder.h"

namespace {

struct HorizonRow {
  double time, ra, dec, az, alt;
};
struct PointingRow {
  double a, b, p, q, lst;
};
#include "tests/reference/alignment_tables.inc"

constexpr double kAlignD2R = M_PI / 180, kR2D = 180 / M_PI;
constexpr double kArcsecRad = kAlignD2R / 3600;

double AlignAngleDiffDeg(double a, double b) { return std::remainder(a - b, 360.0); }

class AlignmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences = {};
    Preferences.ScopeDrive = 5;  // a goto drive: no sidereal term on an equatorial mount
    ClearAlignDone();
    for (double& z : MountErrorTerms) z = 0;
    ClearPointingModel();
    PointingTermCount = 7;
  }
  void TearDown() override {
    ClearAlignDone();
    for (double& z : MountErrorTerms) z = 0;
    Preferences = {};
  }
  bool Said(const std::string& text) const {
    for (const auto& m : info_.messages())
      if (m.text1 == text) return true;
    return false;
  }
  InfoRecorder info_;
};

AlignStarRecord Star(double time, double ra, double dec, double hor, double elv) {
  AlignStarRecord s;
  s.Time = time, s.Ra = ra, s.Dec = dec, s.Hor = hor, s.Elv = elv;
  return s;
}

// A mount whose frame is the equatorial frame turned by R, with the errors
// z1-z3 (radians): the axis readings (degrees) at which it shows a star,
// built from the error model's own definition, plus fixed offsets.
struct SyntheticMount {
  double r[9];
  double z1, z2, z3;
  double t0;  // radians of time
  bool siderealTerm, mirrored;
  void Readings(AlignStarRecord* s, double offHor = 0, double offElv = 0) const {
    double t = s->Time * kAlignD2R - t0;
    if (t < 0) t += 2 * M_PI;
    const double a = s->Ra * kAlignD2R - (siderealTerm ? 1.002737909350795 * t : 0);
    const double e[3] = {std::cos(s->Dec * kAlignD2R) * std::cos(a), std::cos(s->Dec * kAlignD2R) * std::sin(a),
                         std::sin(s->Dec * kAlignD2R)};
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = r[i * 3] * e[0] + r[i * 3 + 1] * e[1] + r[i * 3 + 2] * e[2];
    const double elv = std::asin(v[2]) - z3;
    // With c = cos(e + z3) and s = z2 - sin(e + z3) z1, (L, M) is (c, s) turned by h.
    const double c = std::cos(elv + z3), sdev = z2 - std::sin(elv + z3) * z1;
    double h = std::atan2(v[1], v[0]) - std::atan2(sdev, c);
    h = std::fmod(h + 4 * M_PI, 2 * M_PI);
    double hor = h * kR2D;
    if (mirrored) hor = 360 - hor;
    s->Hor = s->MHor = std::fmod(hor + offHor + 720, 360);
    s->Elv = s->MElv = elv * kR2D + offElv;
  }
};

SyntheticMount Turned(double angleDeg, double tiltDeg, bool sidereal, bool mirrored) {
  const double c = std::cos(angleDeg * kAlignD2R), s = std::sin(angleDeg * kAlignD2R);
  const double ct = std::cos(tiltDeg * kAlignD2R), st = std::sin(tiltDeg * kAlignD2R);
  // Rz(angle) then a tilt about x.
  SyntheticMount m{{c, -s, 0, ct * s, ct * c, -st, st * s, st * c, ct}, 0, 0, 0, 0, sidereal, mirrored};
  return m;
}

}  // namespace

// A perfectly aligned alt-azimuth mount shows every star where ERFA's
// conversion puts it, the azimuth in the reading's own direction.
TEST_F(AlignmentTest, AlignedAltAzimuthMountAgreesWithErfa) {
  Preferences.MountType = 1;
  const HorizonRow& a = kErfaHorizon[0];
  const HorizonRow& b = kErfaHorizon[2];
  AlignStarRecord s1 = Star(a.time, a.ra, a.dec, a.az, a.alt), s2 = Star(b.time, b.ra, b.dec, b.az, b.alt);
  ASSERT_EQ(InitAlignMatrix("20:00:00", &s1, &s2), 1);
  for (const HorizonRow& row : kErfaHorizon) {
    SCOPED_TRACE(row.ra);
    AlignStarRecord s = Star(row.time, row.ra, row.dec, 0, 0);
    ASSERT_EQ(EquatorialToTelescope(&s), 1);
    EXPECT_NEAR(AlignAngleDiffDeg(s.CHor * kR2D, row.az), 0, 1e-8);
    EXPECT_NEAR(s.CElv * kR2D, row.alt, 1e-8);
    double ra, dec;
    ASSERT_EQ(TelescopeToEquatorial(row.time, row.az, row.alt, &ra, &dec), 1);
    EXPECT_NEAR(AlignAngleDiffDeg(ra * 15, row.ra), 0, 1e-8);
    EXPECT_NEAR(dec, row.dec, 1e-8);
  }
}

// Sky to telescope and back, for each mount and drive the time rule tells apart.
TEST_F(AlignmentTest, SkyTelescopeSkyRoundTrips) {
  struct Case {
    int mountType, drive;
    bool sidereal;
  } const cases[] = {{0, 5, false}, {0, 1, true}, {1, 5, true}, {1, 12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive + 100 * c.mountType);
    Preferences.MountType = c.mountType;
    Preferences.ScopeDrive = c.drive;
    EXPECT_EQ(SiderealTermApplies(), c.sidereal);
    SyntheticMount m = Turned(37, 20, c.sidereal, c.mountType == 1);
    m.t0 = 45 * kAlignD2R;
    AlignStarRecord s1 = Star(50, 80, 20, 0, 0), s2 = Star(52, 200, -10, 0, 0);
    m.Readings(&s1);
    m.Readings(&s2);
    ASSERT_EQ(InitAlignMatrix("03:00:00", &s1, &s2), 1);
    for (double ra = 5; ra < 360; ra += 47)
      for (double dec = -80; dec <= 80; dec += 32) {
        AlignStarRecord s = Star(30 + ra / 10, ra, dec, 0, 0);  // some before T0
        ASSERT_EQ(EquatorialToTelescope(&s), 1);
        double raHours, decDeg;
        ASSERT_EQ(TelescopeToEquatorial(s.Time, s.CHor * kR2D, s.CElv * kR2D, &raHours, &decDeg), 1);
        EXPECT_GE(raHours, 0);
        EXPECT_LT(raHours, 24);
        EXPECT_NEAR(AlignAngleDiffDeg(raHours * 15, ra) * kAlignD2R, 0, 1e-9);
        EXPECT_NEAR((decDeg - dec) * kAlignD2R, 0, 1e-9);
        // The synthetic mount itself reads the same angles.
        AlignStarRecord expected = s;
        m.Readings(&expected);
        EXPECT_NEAR(AlignAngleDiffDeg(s.CHor * kR2D, expected.Hor), 0, 1e-9);
        EXPECT_NEAR(s.CElv * kR2D, expected.Elv, 1e-9);
      }
  }
}

TEST_F(AlignmentTest, StarsThatCannotAlignLeaveTheProgramNotAligned) {
  AlignStarRecord s1 = Star(10, 80, 20, 80, 20), s2 = s1;
  EXPECT_EQ(InitAlignMatrix("00:00:00", &s1, &s2), 0);
  EXPECT_TRUE(Said("Both scope readings are the same place."));
  EXPECT_TRUE(ReadingsSpanNoPlane(s1, s2));
  EXPECT_EQ(IsAlignDone(), 0);
  // Opposite telescope positions.
  s2 = Star(10, 80, 20, 260, -20);
  EXPECT_EQ(InitAlignMatrix("00:00:00", &s1, &s2), 0);
  EXPECT_TRUE(Said("The two scope readings are opposite places."));
  info_.clear();
  // One sky position, two telescope positions: no message.
  s2 = Star(10, 80, 20, 120, 30);
  EXPECT_EQ(InitAlignMatrix("00:00:00", &s1, &s2), 0);
  EXPECT_TRUE(info_.messages().empty());
  EXPECT_EQ(IsAlignDone(), 0);
  // Opposite sky positions (180 degrees apart): no plane through them either.
  s2 = Star(10, 260, -20, 120, 30);
  EXPECT_EQ(InitAlignMatrix("00:00:00", &s1, &s2), 0);
  EXPECT_TRUE(info_.messages().empty());
  EXPECT_EQ(IsAlignDone(), 0);
  // A matrix of a good pair, then a bad pair: not aligned any more.
  s2 = Star(10, 200, -10, 200, -10);
  ASSERT_EQ(InitAlignMatrix("00:00:00", &s1, &s2), 1);
  s2.Ra = NAN;
  EXPECT_EQ(InitAlignMatrix("00:00:00", &s1, &s2), 0);
  EXPECT_EQ(IsAlignDone(), 0);
  AlignStarRecord s;
  EXPECT_EQ(EquatorialToTelescope(&s), 0);
  EXPECT_EQ(s.CHor, 0);
  double ra = -1, dec = -1;
  EXPECT_EQ(TelescopeToEquatorial(0, 10, 10, &ra, &dec), 0);
  EXPECT_EQ(ra, -1);
}

// A star observed before T0 is taken one turn later: the same as observing it
// at that clock time on the next day.
TEST_F(AlignmentTest, AStarBeforeTheReferenceTimeGainsATurn) {
  Preferences.MountType = 1;
  SyntheticMount m = Turned(10, 40, true, true);
  m.t0 = 150 * kAlignD2R;
  AlignStarRecord s1 = Star(150, 80, 20, 0, 0), s2 = Star(155, 200, -10, 0, 0);
  m.Readings(&s1);
  m.Readings(&s2);
  ASSERT_EQ(InitAlignMatrix("10:00:00", &s1, &s2), 1);
  AlignStarRecord before = Star(140, 120, 30, 0, 0), nextDay = Star(500, 120, 30, 0, 0);
  EquatorialToTelescope(&before);
  EquatorialToTelescope(&nextDay);
  EXPECT_NEAR(before.CHor, nextDay.CHor, 1e-12);
  EXPECT_NEAR(before.CElv, nextDay.CElv, 1e-12);
  EXPECT_NEAR(SinceRefTimeRad(140), (350 + 140 - 150 + 10) * kAlignD2R, 1e-12);
}

TEST_F(AlignmentTest, AnAltAzimuthReadingEntersMirrored) {
  Preferences.MountType = 1;
  EXPECT_DOUBLE_EQ(MirrorHorizontalDeg(10), 350);
  Preferences.MountType = 0;
  EXPECT_DOUBLE_EQ(MirrorHorizontalDeg(10), 10);
}

TEST_F(AlignmentTest, SetAlignStarParsesTextsAndKeepsFieldsOfEmptyOnes) {
  AlignStarRecord s = Star(1, 2, 3, 4, 5);
  SetAlignStar(&s, "21:27:56", "", "-18.038", "310.98", "29.038", "Vega");
  EXPECT_NEAR(s.Time, (21 + 27 / 60.0 + 56 / 3600.0) * 15, 1e-9);
  EXPECT_EQ(s.Ra, 2);
  EXPECT_NEAR(s.Dec, -18.038, 1e-9);
  EXPECT_NEAR(s.Hor, 310.98, 1e-9);
  EXPECT_NEAR(s.Elv, 29.038, 1e-9);
  EXPECT_STREQ(s.name, "Vega");
  SetAlignStar(&s, "", "01:30:00", "", "", "", "A name much longer than nineteen");
  EXPECT_NEAR(s.Ra, 22.5, 1e-9);
  EXPECT_NEAR(s.Time, (21 + 27 / 60.0 + 56 / 3600.0) * 15, 1e-9);
  EXPECT_EQ(std::string(s.name).size(), 19u);
  // A missing text changes nothing.
  SetAlignStar(&s, "01:00:00", "02:00:00", nullptr, "1", "1", "");
  EXPECT_NEAR(s.Ra, 22.5, 1e-9);
}

TEST_F(AlignmentTest, MeanErrorWrapsTheHorizontalDifference) {
  AlignStarRecord s;
  s.CHor = 359.99, s.CElv = 10, s.MHor = 0.01, s.MElv = 10;
  EXPECT_NEAR(MeanAlignError(&s, 1) * kR2D, 0.02, 1e-9);
  s.CHor = 0.01, s.MHor = 359.99;
  EXPECT_NEAR(MeanAlignError(&s, 1) * kR2D, 0.02, 1e-9);
}

// Synthetic mounts with known Z1-Z3: the fit finds them again.
TEST_F(AlignmentTest, FitMountErrorsRecoversTheErrorTerms) {
  struct Case {
    int mountType;
    double z1, z2, z3;  // degrees
  } const cases[] = {{0, 0.3, -0.2, 0.4}, {1, -0.25, 0.15, -0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mountType);
    SetUp();
    Preferences.MountType = c.mountType;
    const bool sidereal = c.mountType == 1;
    SyntheticMount m = Turned(25, c.mountType == 1 ? 41 : 0, sidereal, c.mountType == 1);
    m.z1 = c.z1 * kAlignD2R, m.z2 = c.z2 * kAlignD2R, m.z3 = c.z3 * kAlignD2R, m.t0 = 300 * kAlignD2R;
    AlignStarRecord s1 = Star(300, 279.23, 38.78, 0, 0), s2 = Star(302, 88.79, 7.41, 0, 0);
    m.Readings(&s1);
    m.Readings(&s2);
    AlignStarRecord stars[10];
    for (int i = 0; i < 10; ++i) {
      stars[i] = Star(303 + i, 20 + i * 34, -20 + (i * 23) % 80, 0, 0);
      m.Readings(&stars[i]);
    }
    const int count = FitMountErrors("20:00:00", &s1, &s2, stars, 10);
    EXPECT_GT(count, 5);
    EXPECT_NEAR(MountErrorTerms[0] * kR2D, c.z1, 0.02);
    EXPECT_NEAR(MountErrorTerms[1] * kR2D, c.z2, 0.02);
    EXPECT_NEAR(MountErrorTerms[2] * kR2D, c.z3, 0.02);
    EXPECT_LT(MeanAlignError(stars, 10) * kR2D, 0.005);
    ASSERT_FALSE(info_.messages().empty());
    EXPECT_EQ(info_.messages().back().text1.rfind("Converge in " + std::to_string(count) + " iteration\nz0 :", 0),
              0u);
    EXPECT_EQ(IsAlignDone(), 1);
  }
}

// Offsets of the N-star readings against the two-star matrix: what the Z1-Z3
// search leaves is centred by Z4 and Z5 (the midrange, with the sign of each
// mount type), also when every offset is negative.
TEST_F(AlignmentTest, FitMountErrorsCentresTheOffsetsLeft) {
  struct Case {
    int mountType;
    double offHor, offElv;
  } const cases[] = {{0, 0.5, 0.3}, {0, -0.4, -0.6}, {1, 0.5, 0.3}, {1, -0.4, -0.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mountType) + " " + std::to_string(c.offHor));
    SetUp();
    Preferences.MountType = c.mountType;
    const bool sidereal = c.mountType == 1;
    SyntheticMount m = Turned(25, c.mountType == 1 ? 41 : 0, sidereal, c.mountType == 1);
    m.t0 = 300 * kAlignD2R;
    AlignStarRecord s1 = Star(300, 279.23, 38.78, 0, 0), s2 = Star(302, 88.79, 7.41, 0, 0);
    m.Readings(&s1);
    m.Readings(&s2);
    AlignStarRecord stars[8];
    for (int i = 0; i < 8; ++i) {
      stars[i] = Star(303 + i, 20 + i * 41, -10 + (i * 17) % 60, 0, 0);
      m.Readings(&stars[i], c.offHor, c.offElv);
    }
    FitMountErrors("20:00:00", &s1, &s2, stars, 8);
    double lowHor = 1e9, highHor = -1e9, lowElv = 1e9, highElv = -1e9;
    for (const AlignStarRecord& s : stars) {
      AlignStarRecord copy = s;
      ASSERT_EQ(EquatorialToTelescope(&copy), 1);
      copy.CHor = MirrorHorizontalRad(copy.CHor);
      ApplyMountErrors(&copy.CElv, &copy.CHor);
      copy.CHor = MirrorHorizontalRad(copy.CHor);
      const double dHor = AlignAngleDiffDeg(copy.CHor * kR2D, s.MHor), dElv = copy.CElv * kR2D - s.MElv;
      lowHor = std::min(lowHor, dHor), highHor = std::max(highHor, dHor);
      lowElv = std::min(lowElv, dElv), highElv = std::max(highElv, dElv);
    }
    EXPECT_NEAR(lowHor + highHor, 0, 1e-9);
    EXPECT_NEAR(lowElv + highElv, 0, 1e-9);
  }
}

// Injected terms with a little noise: the fit gives numpy's least-squares
// solution, six terms for an equatorial mount and seven for an alt-azimuth one.
TEST_F(AlignmentTest, PointingFitMatchesNumpy) {
  struct Case {
    int mountType;
    const PointingRow* rows;
    int n;
    const double* solution;
    int terms;
  } const cases[] = {{0, kEquatorialStars, 12, kEquatorialSolution, 6},
                     {1, kAltAzimuthStars, 12, kAltAzimuthSolution, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mountType);
    Preferences.MountType = c.mountType;
    AlignStarRecord stars[12];
    for (int i = 0; i < c.n; ++i) {
      stars[i] = Star(0, 0, 0, c.rows[i].a, c.rows[i].b);
      stars[i].MHor = c.rows[i].p, stars[i].MElv = c.rows[i].q, stars[i].Lst = c.rows[i].lst;
    }
    ASSERT_EQ(FitPointingModel(stars, c.n), 0);
    EXPECT_EQ(PointingTermCount, c.terms);
    for (int k = 0; k < c.terms; ++k) EXPECT_NEAR(PointingCoefficients[k], c.solution[k], 0.1 * kArcsecRad) << k;
    for (int k = c.terms; k < kPointingSlots; ++k) EXPECT_EQ(PointingCoefficients[k], 0);
    // The stars now carry the model's prediction, within the noise.
    for (int i = 0; i < c.n; ++i) {
      EXPECT_NEAR(stars[i].CHor, stars[i].MHor, 3.0 / 3600);
      EXPECT_NEAR(stars[i].CorrElv, stars[i].MElv, 3.0 / 3600);
    }
    EXPECT_LT(PointingRms(stars, c.n), 3.0 / 3600);
  }
}

// The equatorial polar terms act on the hour angle: an hour later, a star one
// hour further east gets the same correction.
TEST_F(AlignmentTest, EquatorialModelHoldsAnHourLater) {
  AlignStarRecord stars[12];
  for (int i = 0; i < 12; ++i) {
    stars[i] = Star(0, 0, 0, kEquatorialStars[i].a, kEquatorialStars[i].b);
    stars[i].MHor = kEquatorialStars[i].p, stars[i].MElv = kEquatorialStars[i].q;
    stars[i].Lst = kEquatorialStars[i].lst;
  }
  ASSERT_EQ(FitPointingModel(stars, 12), 0);
  double a1 = 40, b1 = 30, a2 = 55, b2 = 30;
  ApplyPointingModel(&a1, &b1, 5.0);
  ApplyPointingModel(&a2, &b2, 6.0);
  EXPECT_NEAR(a1 - 40, a2 - 55, 1e-12);
  EXPECT_NEAR(b1, b2, 1e-12);
  EXPECT_GT(std::fabs(b1 - 30), 1e-3);  // the model does correct
}

TEST_F(AlignmentTest, FewStarsFitFewerTerms) {
  Preferences.MountType = 1;
  AlignStarRecord stars[3];
  for (int i = 0; i < 3; ++i) {
    stars[i] = Star(0, 0, 0, kAltAzimuthStars[i * 4].a, kAltAzimuthStars[i * 4].b);
    stars[i].MHor = kAltAzimuthStars[i * 4].p, stars[i].MElv = kAltAzimuthStars[i * 4].q;
  }
  ASSERT_EQ(FitPointingModel(stars, 3), 0);
  EXPECT_EQ(PointingTermCount, 4);
  // Three stars, six equations, four terms: the residual is not forced to 0,
  // but slots 5-8 stay empty.
  for (int k = 4; k < kPointingSlots; ++k) EXPECT_EQ(PointingCoefficients[k], 0);
  // One or two stars: the mean offsets of both axes; the count stays.
  for (int n = 1; n <= 2; ++n) {
    ASSERT_EQ(FitPointingModel(stars, n), 0);
    double dh = 0, de = 0;
    for (int i = 0; i < n; ++i) dh += stars[i].MHor - stars[i].Hor, de += stars[i].MElv - stars[i].Elv;
    EXPECT_NEAR(PointingCoefficients[0] * kR2D, dh / n, 1e-12);
    EXPECT_NEAR(PointingCoefficients[1] * kR2D, de / n, 1e-12);
    for (int k = 2; k < kPointingSlots; ++k) EXPECT_EQ(PointingCoefficients[k], 0);
    EXPECT_EQ(PointingTermCount, 4);
  }
  ClearPointingModel();
  EXPECT_EQ(PointingTermCount, 4);
  for (double c : PointingCoefficients) EXPECT_EQ(c, 0);
  double a = 12.5, b = 33.25;
  EXPECT_EQ(ApplyPointingModel(&a, &b, 3), 0);
  EXPECT_EQ(a, 12.5);
  EXPECT_EQ(b, 33.25);
}

TEST_F(AlignmentTest, UnsolvableFitsLeaveNoCorrection) {
  AlignStarRecord stars[4];
  for (AlignStarRecord& s : stars) {
    s = Star(0, 0, 0, 10, 20);
    s.MHor = 10.5, s.MElv = 20.5, s.Lst = 2;
  }
  EXPECT_EQ(FitPointingModel(stars, 4), -1);
  for (double c : PointingCoefficients) EXPECT_EQ(c, 0);
  PointingTermCount = 9;
  double a = 1, b = 2;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ApplyPointingModel(&a, &b, 0), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "orvinelle: more pointing terms than slots: 9\n");
  EXPECT_TRUE(info_.messages().empty());
  EXPECT_EQ(a, 1);
}

TEST_F(AlignmentTest, PointingRmsIsARootMeanSquare) {
  AlignStarRecord stars[4];
  for (int i = 0; i < 4; ++i) {
    stars[i].CHor = 100, stars[i].CElv = 40;
    stars[i].MHor = i % 2 ? 101 : 100;
    stars[i].MElv = i % 2 ? 40 : 41;
  }
  EXPECT_NEAR(PointingRms(stars, 4), 1.0, 1e-12);
  EXPECT_EQ(PointingRms(stars, 0), 0);
}

TEST_F(AlignmentTest, EquatorRowsOfTheEquatorialModel) {
  double first[kPointingSlots], second[kPointingSlots];
  PointingRows(30, 0, 4, 6, false, first, second);
  EXPECT_DOUBLE_EQ(first[2], 1);  // CH
  EXPECT_NEAR(first[3], 0, 1e-15);  // NP
  EXPECT_NEAR(first[4], 0, 1e-15);  // MA
  EXPECT_NEAR(first[5], 0, 1e-15);  // ME
  // Hour angle 30 degrees: MA and ME on the second axis.
  EXPECT_NEAR(second[4], 0.5, 1e-12);
  EXPECT_NEAR(second[5], std::sqrt(3) / 2, 1e-12);
}
