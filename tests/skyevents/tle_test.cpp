// Element sets: the field readers, the epoch's date, decoding and the check
// that refuses damaged sets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/skyevents/fixture_sets.h"
#include "skyevents/tle.h"

namespace {

constexpr double kRevPerDay = 6.283185307179586 / 1440.0;  // rad/min per rev/day

TEST(TLEFields, ReaderCases) {
  struct Case { const char* text; int first, length; double value; };
  const Case cases[] = {
      {" 51.6400", 0, 8, 51.64},       // a leading blank is skipped
      {"-.00002182", 0, 10, -2.182e-5},  // minus before the point
      {" .00002182", 0, 10, 2.182e-5},
      {"0006703", 0, 7, 6703},          // the implied point is the caller's
      {"12.5 ", 0, 5, 1.25},            // a trailing blank counts after the point
      {"+123", 0, 4, 123},
      {"123", 1, 0, 0},                 // no length
      {"123", 1, 5, 23},                // past the line's end reads blanks
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ReadTLEField(c.text, c.first, c.length), c.value, 1e-12) << c.text;
  }
  EXPECT_EQ(ReadTLEExponent("-4", 0, 2), -4);
  EXPECT_EQ(ReadTLEExponent("+1", 0, 2), 1);
  EXPECT_EQ(ReadTLEExponent("-0", 0, 2), 0);
  EXPECT_EQ(ReadTLEExponent("7", 0, 0), 0);
}

TEST(TLEFields, EpochDates) {
  // Independent Julian dates: 1 January 2056 0h, 1 January 1957 0h, J2000.0.
  EXPECT_DOUBLE_EQ(JulianDateOfEpoch(56001.0), 2471998.5);
  EXPECT_DOUBLE_EQ(JulianDateOfEpoch(57001.0), 2435839.5);
  EXPECT_DOUBLE_EQ(JulianDateOfEpoch(1.5), 2451545.0);
  EXPECT_DOUBLE_EQ(JulianDateOfYear(2000), 2451543.5);  // 31 December 1999 0h
  // The report's test set: 1980 day 275.98708465 (2 October 1980, 23:41:24 UT).
  EXPECT_NEAR(JulianDateOfEpoch(80275.98708465), 2444514.48708465, 1e-8);
}

TEST(TLEFields, Arithmetic) {
  EXPECT_DOUBLE_EQ(PositiveModulo(-1, 360), 359);
  EXPECT_DOUBLE_EQ(PositiveModulo(725, 360), 5);
  EXPECT_DOUBLE_EQ(WrapTwoPi(-1e-18), 0.0);  // never 2 pi itself
  EXPECT_DOUBLE_EQ(FractionalPart(-0.25), 0.75);
  EXPECT_DOUBLE_EQ(Cube(-2), -8);
  EXPECT_DOUBLE_EQ(DegToRad(180), 3.141592653589793);
}

TEST(DecodeTLE, ReportTestSet) {
  const TLEElements el = DecodedFixture("stm3.tle");
  EXPECT_NEAR(el.inclination, 72.8435 * M_PI / 180, 1e-12);
  EXPECT_NEAR(el.ascendingNode, 115.9689 * M_PI / 180, 1e-12);
  EXPECT_NEAR(el.eccentricity, 0.0086731, 1e-12);
  EXPECT_NEAR(el.meanMotion, 16.05824518 * kRevPerDay, 1e-13);
  EXPECT_NEAR(el.nDot2, 0.00073094 * kRevPerDay / 1440, 1e-16);
  EXPECT_NEAR(el.nDdot6, 0.13844e-3 * kRevPerDay / (1440.0 * 1440.0), 1e-20);
  EXPECT_NEAR(el.bstar, 0.66816e-4, 1e-15);
  EXPECT_NEAR(el.ke, 0.0743669161, 1e-10);
  // The period of 16.058 rev/day is close to 89.7 minutes.
  EXPECT_NEAR(el.periodMin, 1440 / 16.05824518, 0.2);
}

TEST(DecodeTLE, FieldCases) {
  const FixtureSet iss = ReadFixture("iss_like.tle");
  struct Case {
    int line, column;
    std::string text;
    double TLEElements::*field;
    double value;
  };
  const Case cases[] = {
      {1, 54, "-11606-4", &TLEElements::bstar, -0.11606e-4},
      {1, 54, " 00000-0", &TLEElements::bstar, 0.0},
      {1, 54, " 12345+1", &TLEElements::bstar, 1.2345},
      {1, 34, "-.00012345", &TLEElements::nDot2, -0.00012345 * kRevPerDay / 1440},
      {2, 27, "0006703", &TLEElements::eccentricity, 0.0006703},
      {2, 9, " 51.6400", &TLEElements::inclination, 51.64 * M_PI / 180},
  };
  for (const Case& c : cases) {
    const std::string l1 = c.line == 1 ? WithColumns(iss.line1, c.column, c.text) : iss.line1;
    const std::string l2 = c.line == 2 ? WithColumns(iss.line2, c.column, c.text) : iss.line2;
    TLEElements el;
    DecodeTLE(l1, l2, &el);
    EXPECT_NEAR(el.*c.field, c.value, std::fabs(c.value) * 1e-12 + 1e-18) << c.text;
  }
}

TEST(DecodeTLE, ZeroMeanMotionDividesByNothing) {
  const FixtureSet iss = ReadFixture("iss_like.tle");
  TLEElements el;
  DecodeTLE(iss.line1, WithColumns(iss.line2, 53, " 0.00000000"), &el);
  EXPECT_EQ(el.meanMotion, 0.0);
  EXPECT_EQ(el.a0, 0.0);
  EXPECT_EQ(el.periodMin, 0.0);
  EXPECT_TRUE(std::isfinite(el.nodeRate) && std::isfinite(el.perigeeRate));
}

TEST(CheckTLE, AcceptsTheFixtures) {
  for (const char* file : {"stm3.tle", "iss_like.tle", "geostationary.tle", "molniya_like.tle",
                           "polar.tle"}) {
    const FixtureSet set = ReadFixture(file);
    std::string reason;
    EXPECT_EQ(CheckTLE(set.line1, set.line2, &reason), 1) << file << ": " << reason;
  }
  // Without checksum digits (the report prints none), or cut after them.
  const FixtureSet stm = ReadFixture("stm3.tle");
  EXPECT_EQ(CheckTLE(stm.line1.substr(0, 68), stm.line2.substr(0, 68), nullptr), 1);
  EXPECT_EQ(CheckTLE(stm.line1.substr(0, 61), stm.line2.substr(0, 63), nullptr), 1);
}

TEST(CheckTLE, RefusesDamagedSetsWithTheReason) {
  const FixtureSet iss = ReadFixture("iss_like.tle");
  std::string badSum = iss.line1;
  badSum[68] = static_cast<char>('0' + (badSum[68] - '0' + 1) % 10);
  struct Case {
    const char* what;
    std::string line1, line2;
    const char* reason;  // a part of the reason given
  };
  const Case cases[] = {
      {"line cut at column 50", iss.line1.substr(0, 50), iss.line2, "line 1 is shorter"},
      {"line 2 cut at column 62", iss.line1, iss.line2.substr(0, 62), "line 2 is shorter"},
      {"checksum off by one", badSum, iss.line2, "checksum"},
      {"O for 0 in the mean motion", iss.line1, WithColumns(iss.line2, 53, "15.5O000000"),
       "mean motion holds 'O'"},
      {"mean motion 0", iss.line1, WithColumns(iss.line2, 53, " 0.00000000"), "mean motion"},
      {"mean motion 18", iss.line1, WithColumns(iss.line2, 53, "18.00000000"), "mean motion"},
      {"inclination 181", iss.line1, WithColumns(iss.line2, 9, "181.0000"), "inclination"},
      {"catalogue 25544 against 25545", WithColumns(iss.line1, 3, "25544"),
       WithColumns(iss.line2, 3, "25545"), "catalogue numbers"},
      {"lines swapped", iss.line2, iss.line1, "line numbers"},
      {"letter in the epoch", WithColumns(iss.line1, 19, "24l00"), iss.line2, "epoch holds 'l'"},
      {"blank eccentricity", iss.line1, WithColumns(iss.line2, 27, "       "), "no digit"},
      // e 0.9 at 2 rev/day: perigee 0.1 a, some 2,650 km from the centre.
      {"perigee inside the Earth", iss.line1,
       WithColumns(WithColumns(iss.line2, 27, "9000000"), 53, " 2.00000000"), "perigee"},
      // e 0.9999 at 15 rev/day and i 90: the J2 term of a0 is no longer
      // small and throws the semi-major axis out to millions of earth radii.
      {"near-parabolic low orbit", iss.line1,
       WithColumns(WithColumns(WithColumns(iss.line2, 9, " 90.0000"), 27, "9999000"), 53,
                   "15.00000000"),
       "perigee"},
      // e 0.9999999 with a good checksum: the perigee at the Earth's centre,
      // told as a depth a reader can picture, not the thrown-out a0's.
      {"e 0.9999999 at 15.5 rev/day", iss.line1, WithColumns(iss.line2, 27, "9999999"),
       "eccentricity 0.9999999: the perigee lies 6378 km below the Earth's surface"},
      {"two points in the mean motion", iss.line1, WithColumns(iss.line2, 53, "1.5.5000000"),
       "mean motion"},
      {"minus inside the drag term", WithColumns(iss.line1, 54, "123-45"), iss.line2,
       "drag term"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(CheckTLE(c.line1, c.line2, &reason), 0) << c.what;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

TEST(CheckTLE, ReadsNoFurtherThanTheRecordField) {
  // A 71-character field without a terminator: nothing after it is read.
  const FixtureSet iss = ReadFixture("iss_like.tle");
  char field[kTLEFieldSize + 8];
  std::fill(std::begin(field), std::end(field), '9');
  iss.line2.copy(field, iss.line2.size());
  std::fill(field + iss.line2.size(), field + kTLEFieldSize, ' ');
  EXPECT_EQ(TLEFieldText(field).size(), static_cast<size_t>(kTLEFieldSize));
  EXPECT_EQ(CheckTLE(iss.line1, TLEFieldText(field), nullptr), 1);
}

}  // namespace
