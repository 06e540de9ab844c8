// The builder's readers of the public catalogues on damaged lines: numbers
// beyond an int, counts that overflow, places off the sky, NaN and
// infinities, fields too short. Each line is read alone, between two good
// ones, and is either taken as the good lines are or left out.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/catalog/deepsky_fixture.h"
#include "tests/catalog/star_fixture.h"
#include "tools/ppcbuild/deepsky_sources.h"
#include "tools/ppcbuild/sources.h"

namespace {

class SourceReaders : public ::testing::Test {
 protected:
  // Each call overwrites the same file, since opening an ofstream truncates it, so a test holds
  // only one source at a time. The stream is a temporary: it is flushed and closed at the end of
  // its statement, before a reader opens the returned path.
  std::string Write(const std::string& text) {
    const std::string path = folder.path() + "/source";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  TempFolder folder;
};

TEST_F(SourceReaders, BrightStarsOffTheSkyAreLeftOut) {
  // Both copies of this line are kept by the reader, repeats included. The counts below rely on
  // that: 3 stars when the middle line is taken, 2 when it is left out.
  const std::string good = "-16.7161  6.7525 -1.46 \"  9Alp CMa\" 2491  48915 151881\n";
  const struct {
    const char* line;
    bool taken;
    // Compared only for lines that are taken; 0 stands for a star without a Flamsteed number, as
    // the "-12Alp" line must give.
    int flamsteed;
  } cases[] = {
      {" 38.7836 18.6156  0.03 \"  3Alp Lyr\" 7001 172167  67174", true, 3},
      {" 95.0000 18.6156  0.03 \"  3Alp Lyr\" 7001 172167  67174", false, 0},
      {" 38.7836 24.0000  0.03 \"  3Alp Lyr\" 7001 172167  67174", false, 0},
      {" 38.7836 -0.5000  0.03 \"  3Alp Lyr\" 7001 172167  67174", false, 0},
      {" 38.7836 18.6156  0.03 \"-12Alp Lyr\" 7001 172167  67174", true, 0},  // no Flamsteed number
      {" 38.7836 18.6156  0.03 \"  3Alp Lyr\" 4294967297 0 0", false, 0},     // HR beyond an int
  };
  for (const auto& c : cases) {
    std::vector<ppc::BscStar> stars;
    std::string error;
    ASSERT_TRUE(ppc::ReadBrightStars(Write(good + c.line + "\n" + good), stars, error)) << error;
    // An ASSERT, because stars[1] is the line under test only when all three lines were taken.
    ASSERT_EQ(stars.size(), c.taken ? 3u : 2u) << c.line;
    if (c.taken) {
      EXPECT_EQ(stars[1].flamsteed, c.flamsteed) << c.line;
    }
  }
}

TEST_F(SourceReaders, CrossIdentificationsBeyondAnIntAreRefusedNotWrapped) {
  // 2^32 + 1 once wrapped to HIP 1.
  const struct {
    const char* line;
    // The first and the fifth tab-separated fields; the fields between them may be empty.
    int hip, hr;  // 0: refused
  } cases[] = {
      {"24436\t\t131907\t34085\t1713", 24436, 1713},
      {"4294967297\t\t\t\t1713", 0, 0},
      {"24436\t\t\t\t4294967298", 0, 0},
      {"-5\t\t\t\t1713", 0, 0},
      {"99999999999999999999\t\t\t\t7", 0, 0},
  };
  for (const auto& c : cases) {
    ppc::CrossIds ids;
    std::string error;
    ASSERT_TRUE(ppc::ReadCrossIds(Write(std::string("7\t\t\t\t3\n") + c.line + "\n"), ids, error));
    // The good line gives HIP 7, so a refused line leaves one entry and a taken one makes two.
    // This also catches a wrapped HR number: 4294967298 cut to 32 bits is 2, which would show as
    // an extra entry for HIP 24436.
    EXPECT_EQ(ids.hipToHr.size(), c.hip ? 2u : 1u) << c.line;
    EXPECT_EQ(ids.hipToHr.count(1), 0u) << c.line;
    if (c.hip) {
      // at() throws on a missing key, where operator[] would quietly insert one with HR 0.
      EXPECT_EQ(ids.hipToHr.at(c.hip), c.hr);
    }
  }
}

TEST_F(SourceReaders, FigureLineCountsComeFromTheFile) {
  // A count near 2^30 once overflowed 2 * count in an int and read nothing.
  const struct {
    const char* line;
    // The count is of pairs, so "Ori 1" takes two of its four numbers. A count larger than the
    // line takes what the line has, a negative count or one beyond an int takes nothing, and a HIP
    // number of zero or less is skipped without losing its neighbours.
    std::vector<int> hips;
  } cases[] = {
      {"Ori 2  1 2 3 4", {1, 2, 3, 4}},
      {"Ori 1  1 2 3 4", {1, 2}},
      {"Ori 1151026231  1 2 3 4", {1, 2, 3, 4}},
      {"Ori 2147483647  5 6", {5, 6}},
      {"Ori -2  1 2", {}},
      {"Ori 2  1 -7 3 0", {1, 3}},
      {"Ori 99999999999  1 2", {}},
  };
  for (const auto& c : cases) {
    std::set<int> hips;
    std::string error;
    ASSERT_TRUE(ppc::ReadFigureStars(Write(std::string(c.line) + "\nPup 1  40000 28000\n"), hips,
                                     error));
    std::set<int> expected(c.hips.begin(), c.hips.end());
    // The second line must still be read as a line of its own, even after a count that promises
    // far more numbers than its line holds.
    expected.insert({40000, 28000});
    EXPECT_EQ(hips, expected) << c.line;
  }
}

TEST_F(SourceReaders, StarNamesNeedAPositiveHipNumber) {
  std::map<int, std::string> names;
  std::string error;
  // 4294967973 is 2^32 + 677, so a wrapped number would come out as 677. Comparing the whole map
  // shows that no such key slipped in beside Sirius.
  ASSERT_TRUE(ppc::ReadProperNames(Write(" 32349|_(\"Sirius\") 1,12\n"
                                         " -677|_(\"Alpheratz\") 1,12\n"
                                         " 4294967973|_(\"Mirach\") 12\n"),
                                   names, error));
  EXPECT_EQ(names, (std::map<int, std::string>{{32349, "Sirius"}}));
}

TEST_F(SourceReaders, BoundaryRowsAreCheckedFieldByField) {
  const struct {
    const char* line;
    bool taken;
    // Right ascension in hours and declination in degrees: 2:39:00 is 2 + 39/60 = 2.65, and -1:45
    // is -(1 + 45/60) = -1.75. For -0:30 the sign has to come from the text, because the integer
    // -0 is just 0. An upper end of exactly 24 hours is accepted.
    double raLow, raHigh, decLow;
  } cases[] = {
      {" 2:39:00  3:17:00 -1:45 Cet", true, 2.65, 3 + 17 / 60.0, -1.75},
      {"17:50:00 18:15:00 -0:30 Oph", true, 17 + 50 / 60.0, 18.25, -0.5},
      {" 0:00:00 24:00:00 88:00 UMi", true, 0, 24, 88},
      // Shorter than the columns the sign was once looked for in.
      {"0:0:0 0:0:0 0:0 Ori", true, 0, 0, 0},
      {"25:00:00 26:00:00 10:00 Ori", false, 0, 0, 0},
      {" 1:00:00  2:00:00 95:00 Ori", false, 0, 0, 0},
      {" 1:60:00  2:00:00  5:00 Ori", false, 0, 0, 0},
      {" 1:00:00  2:00:-1  5:00 Ori", false, 0, 0, 0},
      {" 0:00:00 24:00:00 -2147483648:00 Oct", false, 0, 0, 0},
      {" 0:00:00 24:00:00 -99999999999:00 Oct", false, 0, 0, 0},
      {" 0:00:00 24:00:00 -90 Oct", false, 0, 0, 0},
      {" 0:00:00 24:00:00", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<ppc::BoundaryRow> rows;
    std::string error;
    ASSERT_TRUE(ppc::ReadBoundaries(Write(std::string(c.line) + "\n 0:00:00 24:00:00 -90:00 Oct\n"),
                                    rows, error));
    ASSERT_EQ(rows.size(), c.taken ? 2u : 1u) << c.line;
    // When the line is refused, rows[0] is the Oct row that follows it, so there is nothing of
    // this case to compare.
    if (!c.taken) continue;
    EXPECT_NEAR(rows[0].raLow, c.raLow, 1e-12) << c.line;
    EXPECT_NEAR(rows[0].raHigh, c.raHigh, 1e-12) << c.line;
    EXPECT_NEAR(rows[0].decLow, c.decLow, 1e-12) << c.line;
  }
}

TEST_F(SourceReaders, HipparcosNumbersAreCheckedBeforeConversion) {
  // The numbers are passed as text so that a case can write what JSON has no number for, such as
  // nan or -inf. Only bv stands in quotes in the file.
  auto feature = [](const std::string& id, const std::string& mag, const std::string& bv,
                    const std::string& ra, const std::string& dec) {
    return "{\"type\":\"Feature\",\"id\":" + id + ",\"properties\":{\"mag\":" + mag +
           ",\"bv\":\"" + bv + "\"},\"geometry\":{\"type\":\"Point\",\"coordinates\":[" + ra +
           "," + dec + "]}}";
  };
  const struct {
    std::string feature;
    // A bad colour index costs the star only its colour, while a bad number, magnitude or place
    // costs the whole star.
    bool taken, hasBv;
  } cases[] = {
      {feature("32349", "-1.44", "0.009", "101.2872", "-16.7161"), true, true},
      {feature("32349", "-1.44", "0.009", "-179.5", "-16.7161"), true, true},
      {feature("32349", "-1.44", "nan", "101.2872", "-16.7161"), true, false},
      // An id beyond an int was converted (undefined behaviour).
      {feature("1.17671e+89", "-1.44", "0.009", "101.2872", "-16.7161"), false, false},
      {feature("4294967297", "-1.44", "0.009", "101.2872", "-16.7161"), false, false},
      {feature("0.5", "-1.44", "0.009", "101.2872", "-16.7161"), false, false},
      // NaN magnitudes and places broke the builder's sorting.
      {feature("32349", "nan", "0.009", "101.2872", "-16.7161"), false, false},
      {feature("32349", "-1.44", "0.009", "nan", "-16.7161"), false, false},
      {feature("32349", "-1.44", "0.009", "1e300", "-16.7161"), false, false},
      {feature("32349", "-1.44", "0.009", "101.2872", "95"), false, false},
      {feature("32349", "-1.44", "0.009", "101.2872", "-inf"), false, false},
  };
  const std::string good = feature("7", "5", "0.5", "10", "20");
  for (const auto& c : cases) {
    std::vector<ppc::HipStar> stars;
    std::string error;
    const std::string text = "{\"type\":\"FeatureCollection\",\"features\":[" + good + ",\n" +
                             c.feature + ",\n" + good + "]}";
    ASSERT_TRUE(ppc::ReadHipparcos(Write(text), stars, error)) << error;
    ASSERT_EQ(stars.size(), c.taken ? 3u : 2u) << c.feature;
    if (!c.taken) continue;
    EXPECT_EQ(stars[1].hip, 32349);
    // The file gives degrees from -180 to 180, so negative ones have to be turned into the range
    // from 0 up to 24 hours: -179.5 + 360 = 180.5 degrees, and 180.5 / 15 is about 12.03 hours.
    EXPECT_TRUE(stars[1].raHours >= 0 && stars[1].raHours < 24) << stars[1].raHours;
    EXPECT_EQ(stars[1].hasBv, c.hasBv) << c.feature;
  }
}

TEST_F(SourceReaders, OpenNgcRowsThatCantBePlacedAreLeftOut) {
  const double inf = std::numeric_limits<double>::infinity();
  auto row = [](const char* id, double ra, double dec, double mag, double major) {
    NgcRow r;
    r.id = id;
    r.entry.type = 8;
    r.entry.raDeg = ra;
    r.entry.decDeg = dec;
    r.entry.magnitude = mag;
    r.entry.majorArcmin = major;
    // Follows the major axis, so the row with an infinite size has both axes infinite.
    r.entry.minorArcmin = major / 2;
    return r;
  };
  const std::string path = folder.path() + "/OpenNGC.kscat";
  // The five rows in the middle each spoil one thing: right ascension, declination (infinite, then
  // beyond the pole), magnitude and size. The good rows stand first and last, so the reader has to
  // get past all five to reach the second.
  WriteOpenNgc(path, {row("NGC0224", 10.68, 41.27, 4.36, 177.8), row("NGC0001", inf, 10, 12, 1),
                      row("NGC0002", 10, -inf, 12, 1), row("NGC0003", 10, 95, 12, 1),
                      row("NGC0004", 10, 10, -inf, 1), row("NGC0005", 10, 10, 12, inf),
                      row("IC0002", 2.75, -12.8, 15.46, 0.98)});
  std::vector<ppc::NgcEntry> entries;
  std::string error;
  ASSERT_TRUE(ppc::ReadOpenNgc(path, entries, error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  // The number is the digits of the id without their leading zeros, and the entries keep the order
  // of the rows.
  EXPECT_EQ(entries[0].number, 224);
  EXPECT_EQ(entries[1].number, 2);
}

}  // namespace
