// Constellations: the search by N. G. Roman's boundaries (against astropy,
// which uses the same table) and the figure lines of both sets.
#include "catalog/constellations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/constellation_lines.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace {

constexpr double kJ2000 = 2451545.0;

int RowOf(const std::string& abbreviation) {
  for (int i = 0; i < kConstellationRows; ++i)
    if (i != 11 && abbreviation == ConstellationTable[i].Abbreviation) return i;
  return -1;
}

TEST(FindConstellation, CasesOfTheTable) {
  const struct {
    double ra, dec, jd;
    int expected;
  } cases[] = {
      {0.0, 89.0, kJ2000, 84},             // Ursa Minor
      {5.5, 0.0, kJ2000, 60},              // Orion
      {0.0, -90.0, kJ2000, 58},            // the J2000 pole precesses into Octans
      {0.0, -90.0, kB1875JulianDate, -1},  // the pole of 1875 has no row
      {NAN, 10.0, kJ2000, -1},
      {10.0, INFINITY, kJ2000, -1},
      {10.0, 10.0, NAN, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindConstellation(c.ra, c.dec, c.jd), c.expected) << c.ra << " " << c.dec;
}

TEST(FindConstellation, APointOnALowerBoundaryBelongsToTheRowBelow) {
  // Row 189: Taurus from 3.5833 h to 4.6167 h above 0 deg (B1875), where
  // the position survives the round trip exactly; on the edge itself the
  // point lies in the constellation below (Eridanus).
  EXPECT_EQ(FindConstellation(4.0, 1e-4, kB1875JulianDate), 78);
  EXPECT_EQ(FindConstellation(4.0, 0.0, kB1875JulianDate), 36);
  EXPECT_EQ(FindConstellation(4.0, -1e-4, kB1875JulianDate), 36);
  // Every row: just above its lower edge, in the middle of its RA range,
  // the search never answers a row below it in the table.
  for (int r = 0; r < kConstellationBoundaryRows; ++r) {
    const ConstellationBoundary& b = ConstellationBoundaryTable[r];
    const double ra = (b.RaLow + b.RaHigh) / 2.0 / 3600.0, dec = b.DecLow / 3600.0 + 1e-6;
    const int found = FindConstellation(ra, dec, kB1875JulianDate);
    int first = -1;
    for (int k = 0; k <= r && first < 0; ++k) {
      const ConstellationBoundary& o = ConstellationBoundaryTable[k];
      if (o.RaLow <= ra * 3600 && ra * 3600 < o.RaHigh && dec * 3600 > o.DecLow) first = k;
    }
    ASSERT_GE(first, 0) << r;
    EXPECT_EQ(found, ConstellationBoundaryTable[first].Constellation) << "row " << r;
  }
}

TEST(FindConstellation, AgreesWithAstropy) {
  // constellations_astropy.csv: astropy's get_constellation of random
  // positions and of positions 3' from a boundary (tests/reference).
  std::ifstream in(std::string(ORV_TEST_DATA) + "/constellations_astropy.csv");
  ASSERT_TRUE(in);
  std::string line;
  std::getline(in, line);
  int rows = 0;
  while (std::getline(in, line)) {
    double ra = 0, dec = 0;
    char abbreviation[8] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%3[A-Za-z]", &ra, &dec, abbreviation), 3) << line;
    const int expected = RowOf(abbreviation);
    ASSERT_GE(expected, 0) << line;
    EXPECT_EQ(FindConstellation(ra, dec, kJ2000), expected) << line;
    ++rows;
  }
  EXPECT_GE(rows, 300);
}

TEST(FindConstellation, EachDateIsRotatedForItself) {
  // The rotation is kept for the last date: dates in turn must not reuse it.
  // (0 h, +88.0001) of 1875 lies in Ursa Minor; of J2000 it precesses to
  // about +87.3 in 1875, in Cepheus.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(FindConstellation(0.0, 88.0001, kB1875JulianDate), 84);
    EXPECT_EQ(FindConstellation(0.0, 88.0001, kJ2000), 16);
  }
}

TEST(ConstellationTable, RowElevenRepeatsCancerAndNothingUsesIt) {
  EXPECT_STREQ(ConstellationTable[11].Abbreviation, "Cnc");
  EXPECT_STREQ(ConstellationTable[22].Genitive, "Cancri");
  EXPECT_STREQ(ConstellationTable[60].Genitive, "Orionis");
  for (const ConstellationBoundary& b : ConstellationBoundaryTable) EXPECT_NE(b.Constellation, 11);
  EXPECT_EQ(ConstellationBoundaryTable[0].Constellation, 84);
  EXPECT_EQ(ConstellationBoundaryTable[kConstellationBoundaryRows - 1].Constellation, 58);
}

// Figure lines made by the builder from the small sources: set 0 holds Pup
// HR 3000-2326 and 2326-2100; set 1 Pup 3000-2326 and 2326-2326 (a star
// joined to itself); its CMa line reaches a star without an HR number and
// is left out. Default stars: 1713, 2100, 2326, 2491, 3000, 7001.
class ConstellationLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCatalogs(folder.path());
    ASSERT_EQ(BuildStarFixture(folder.path(), FixtureSources(), FixtureOptions()), "");
  }
  void TearDown() override { ResetCatalogs(folder.path()); }
  std::string File() const { return folder.data() + "/" + kConstellationFile; }
  void Write(const std::vector<std::vector<int16_t>>& records, uint32_t size = 8) {
    ppc::RecordWriter w;
    for (const auto& r : records) {
      for (int16_t v : r) w.I16(v);
      w.Zeros(size - 2 * r.size());
    }
    std::string error;
    ASSERT_TRUE(ppc::WriteCatalogFile(File(), size, w.bytes(), error)) << error;
  }
  std::vector<std::vector<int>> Lines() const {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < ConstellationLines.Count; ++i) {
      const ConstellationLine& l = ConstellationLines.Entries[size_t(i)];
      out.push_back({l.Value, l.Start, l.End});
    }
    return out;
  }
  TempFolder folder;
  InfoRecorder info;
};

TEST_F(ConstellationLinesTest, BothSetsFromTheBuiltFile) {
  using L = std::vector<std::vector<int>>;
  ASSERT_EQ(LoadConstellationLines(0), 1);
  EXPECT_EQ(Lines(), (L{{68, 4, 2}, {68, 2, 1}}));
  ASSERT_EQ(LoadConstellationLines(1), 1);
  EXPECT_EQ(Lines(), (L{{68, 4, 2}, {68, 2, 2}}));
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(ConstellationLinesTest, ASetLoadedTwiceReadsTheFileOnce) {
  ASSERT_EQ(LoadConstellationLines(1), 1);
  std::filesystem::remove(File());
  // The file is gone: only a load that reads it can notice.
  EXPECT_EQ(LoadConstellationLines(1), 1);
  EXPECT_EQ(ConstellationLines.Count, 2);
  EXPECT_TRUE(info.messages().empty());
  EXPECT_EQ(LoadConstellationLines(0), 0);
  EXPECT_EQ(ConstellationLines.Count, 0);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Could not find orvinelle_constellation.ppc");
  EXPECT_NE(info.messages()[0].text2.find("orvinelle_constellation.ppc in " + folder.data() + "/ is missing"),
            std::string::npos);
}

TEST_F(ConstellationLinesTest, AFailedLoadIsForgottenWhenTheCataloguesReopen) {
  std::filesystem::rename(File(), folder.path() + "/aside.ppc");
  EXPECT_EQ(LoadConstellationLines(0), 0);
  // Every drawing asks again: no retry, no further message.
  EXPECT_EQ(LoadConstellationLines(0), 1);
  EXPECT_EQ(info.messages().size(), 1u);
  std::filesystem::rename(folder.path() + "/aside.ppc", File());
  OpenAllCatalogs();  // the next form opening
  CloseAllCatalogs();
  info.clear();
  EXPECT_EQ(LoadConstellationLines(0), 1);
  EXPECT_EQ(ConstellationLines.Count, 2);
  // A good load is kept across the reopening.
  std::filesystem::remove(File());
  OpenAllCatalogs();
  CloseAllCatalogs();
  info.clear();
  EXPECT_EQ(LoadConstellationLines(0), 1);
  EXPECT_EQ(ConstellationLines.Count, 2);
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(ConstellationLinesTest, ASetZeroOnlyFileGivesSetOneNoLines) {
  Write({{0, 60, 0, 1}, {0, 60, 1, 2}});
  EXPECT_EQ(LoadConstellationLines(1), 0);
  EXPECT_EQ(ConstellationLines.Count, 0);
  EXPECT_EQ(LoadConstellationLines(0), 1);
  EXPECT_EQ(ConstellationLines.Count, 2);
}

TEST_F(ConstellationLinesTest, RecordsOutsideTheStarListOrTheSetsAreSkipped) {
  using L = std::vector<std::vector<int>>;
  Write({{0, 60, 0, 1},
         {0, 60, -1, 1},
         {0, 60, 1, 1646},
         {0, 60, 1645, 3},
         {2, 60, 0, 1},
         {-1, 60, 0, 1},
         {1, 60, 5, 5}});
  EXPECT_EQ(LoadConstellationLines(0), 1);
  EXPECT_EQ(Lines(), (L{{60, 0, 1}, {60, 1645, 3}}));
  EXPECT_EQ(LoadConstellationLines(1), 1);
  EXPECT_EQ(Lines(), (L{{60, 5, 5}}));
}

TEST_F(ConstellationLinesTest, RecordsSmallerThanTheLayoutCountAsAMissingFile) {
  Write({{0, 60, 0}}, 6);
  EXPECT_EQ(LoadConstellationLines(0), 0);
  EXPECT_EQ(ConstellationLines.Count, 0);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Could not read orvinelle_constellation.ppc");
}

TEST_F(ConstellationLinesTest, AFileCutShortIsRefusedNamingTheReason) {
  Write({{0, 60, 0, 1}, {0, 60, 1, 2}, {0, 60, 2, 3}});
  std::filesystem::resize_file(File(), std::filesystem::file_size(File()) - 3);
  EXPECT_EQ(LoadConstellationLines(0), 0);
  EXPECT_EQ(ConstellationLines.Count, 0);
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Could not read orvinelle_constellation.ppc");
  EXPECT_NE(info.messages()[0].text2.find("is cut short (37 of 40 bytes)"), std::string::npos);
}

}  // namespace
