#include "catalog/default_stars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/selected_object.h"
#include "catalog/selection_list.h"
#include "resources/ids.h"
#include "compute/fixed_trig.h"
#include "tests/catalog/star_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace {

class DefaultStarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCatalogs(folder.path());
    ASSERT_EQ(BuildStarFixture(folder.path(), FixtureSources(), FixtureOptions()), "");
    ASSERT_EQ(OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName), 1);
  }
  void TearDown() override { ResetCatalogs(folder.path()); }
  TempFolder folder;
  InfoRecorder info;
};

TEST_F(DefaultStarTest, FigureStarsThenTheBrightestSortedByHr) {
  // Figure stars HR 2100, 2326 and 3000 (faint) come first; Sirius, Vega and
  // Rigel are the brightest of the rest.
  const std::vector<int> expected = {1713, 2100, 2326, 2491, 3000, 7001};
  ASSERT_EQ(CatalogRecordCount(DefaultStarSlot, 1), int(expected.size()));
  DefaultStarRecord r{};
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(GetDefaultStarRecord(int(i), &r), 1);
    EXPECT_EQ(r.Hr, expected[i]);
  }
  // Designations: "  9Alp CMa" with B-V 0.009, V -1.46 and its Hipparcos
  // place (101.2872 degrees), finer than the bright-star list's 6.7525 h.
  ASSERT_EQ(GetDefaultStarRecord(3, &r), 1);
  EXPECT_EQ(r.Constellation, 20);
  EXPECT_EQ(r.Flamsteed, 9);
  EXPECT_EQ(r.BayerLetter, 'a');
  EXPECT_EQ(r.BayerIndex, 0);
  EXPECT_EQ(r.Magnitude16, -23);
  EXPECT_EQ(r.ColourCode, 0);
  EXPECT_FLOAT_EQ(r.RaHours, float(101.2872 / 15));
  EXPECT_FLOAT_EQ(r.DecDegrees, -16.7161f);
  // "19Bet Ori": letter b, B-V -0.03 rounds to 0.
  ASSERT_EQ(GetDefaultStarRecord(0, &r), 1);
  EXPECT_EQ(r.Constellation, 60);
  EXPECT_EQ(r.BayerLetter, 'b');
  // "139    Tau": a Flamsteed number past a signed byte is left out. Its
  // Hipparcos place lies 27' away: the bright-star list's place is kept.
  ASSERT_EQ(GetDefaultStarRecord(4, &r), 1);
  EXPECT_FLOAT_EQ(r.RaHours, 5.9f);
  EXPECT_EQ(r.Constellation, 78);
  EXPECT_EQ(r.Flamsteed, 0);
  EXPECT_EQ(r.BayerLetter, 0);
  // No designation: the constellation comes from the boundaries (Columba),
  // the colour from B-V 1.23.
  ASSERT_EQ(GetDefaultStarRecord(1, &r), 1);
  EXPECT_EQ(r.Constellation, 23);
  EXPECT_EQ(r.ColourCode, 12);
  EXPECT_EQ(r.Flamsteed, 0);
}

TEST_F(DefaultStarTest, LoadConvertsPositionsOnce) {
  ASSERT_EQ(LoadDefaultStars(0), 1);
  const DefaultStarRecord& star = DefaultStarList[1];  // RA 6h, Dec -30
  EXPECT_EQ(star.Hr, 2100);
  EXPECT_EQ(star.Ra, kFixHalfPi);
  EXPECT_EQ(star.Dec, -8784529);
  EXPECT_EQ(star.Flag, 0);
  // The fixture holds 6 records: the first missing one is reported once.
  ASSERT_EQ(info.messages().size(), 1u);
  EXPECT_EQ(info.messages()[0].text1, "Could not retrieve star record!");
  EXPECT_NE(info.messages()[0].text2.find("The star file orvinelle_default_stars.ppc"), std::string::npos);
  EXPECT_NE(info.messages()[0].text2.find("can't be read at record 6"), std::string::npos);

  // A second load reads nothing, even with the file gone.
  CloseCatalogFile(DefaultStarSlot);
  DefaultStarList[1].Flag = 7;
  EXPECT_EQ(LoadDefaultStars(0), 1);
  EXPECT_EQ(DefaultStarList[1].Flag, 7);
  EXPECT_EQ(info.messages().size(), 1u);
}

TEST_F(DefaultStarTest, RecordIndexOutsideTheListIsRefusedSilently) {
  DefaultStarRecord r{};
  EXPECT_EQ(GetDefaultStarRecord(1646, &r), 0);
  EXPECT_EQ(GetDefaultStarRecord(-1, &r), 0);
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(DefaultStarTest, BrightStarNamesAreTheFirstHalf) {
  // IAU names of default stars, by name: Canopus, Rigel, Sirius. Vega's name
  // is not the IAU's and HR 3000's is too long for the field.
  ASSERT_EQ(BrightStarCount(), 3);
  const struct {
    const char* name;
    int hr;
  } expected[] = {{"Canopus", 2326}, {"Rigel", 1713}, {"Sirius", 2491}};
  ASSERT_EQ(LoadDefaultStars(0), 1);
  BrightStarRecord r{};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(GetBrightStarRecord(i, &r), 1);
    EXPECT_STREQ(r.Name, expected[i].name);
    EXPECT_EQ(DefaultStarList[size_t(r.StarIndex)].Hr, expected[i].hr);
  }
}

TEST_F(DefaultStarTest, BrightStarCountIsHalfTheRecordsAndKept) {
  std::string error;
  ppc::RecordWriter w;
  for (int i = 0; i < 7; ++i) {
    w.Text("Star", 18);
    w.I16(int16_t(i));
  }
  ASSERT_TRUE(ppc::WriteCatalogFile(folder.data() + "/" + kBrightStarFileName, 20, w.bytes(), error));
  ForgetDefaultStars();
  EXPECT_EQ(BrightStarCount(), 3);
  std::filesystem::remove(folder.data() + "/" + kBrightStarFileName);
  EXPECT_EQ(BrightStarCount(), 3);
  // Read from the file held open since its first use.
  BrightStarRecord r{};
  EXPECT_EQ(GetBrightStarRecord(0, &r), 1);
  EXPECT_EQ(r.StarIndex, 0);
  ForgetDefaultStars();
  EXPECT_EQ(BrightStarCount(), 0);
  EXPECT_TRUE(info.messages().empty());
}

// A star of the HR or Hipparcos file reads the default star's signed
// magnitude (Sirius, V -1.46: -23 sixteenths), whatever its entry's unsigned
// byte holds; a star that is no default star (alpha-2 Centauri, HR 5460) and
// a Tycho star read the byte.
TEST_F(DefaultStarTest, AStarFileStarReadsTheDefaultStarsMagnitude) {
  ASSERT_EQ(LoadDefaultStars(0), 1);
  EXPECT_FLOAT_EQ(StarFileMagnitude(kCatHr, 2491, 0), -23 / 16.0f);
  EXPECT_FLOAT_EQ(StarFileMagnitude(kCatHipparcos, 32349, 0), -23 / 16.0f);
  EXPECT_FLOAT_EQ(StarFileMagnitude(kCatHr, 2326, 0), -12 / 16.0f);  // Canopus, V -0.72
  EXPECT_FLOAT_EQ(StarFileMagnitude(kCatHr, 5460, 21), 21 / 16.0f);
  EXPECT_FLOAT_EQ(StarFileMagnitude(kCatTycho, 2491, 7), 7 / 16.0f);
}

// A user-object line is the program's object only when its number names the
// object its name names, whatever its catalogue: a bright star (0 Canopus, 1
// Rigel, 2 Sirius) or body (4 Mars, 5 Jupiter) of the blank prefix, a
// constellation (row 5 Arietis, by abbreviation or genitive), a meteor
// shower (row 1, the Gamma Velids), a star of the star files by its
// designation ("HR424"). Any other is its own object, its number kept as the
// record index: a line with another object's name, with no name, or of the
// user's own prefix. The place, the rise and set, the symbol and the object
// information's kind all ask the same rule.
TEST_F(DefaultStarTest, ALineIsTheStarOrBodyItsNumberAndNameBothName) {
  constexpr int kStar = 30, kPlanet = 27, kGalaxy = 16, kConst = 14, kMeteor = 29;
  const struct {
    uint32_t catalog;
    int32_t number;
    int type;
    const char* name;
    int listCode;
  } cases[] = {
      {kCatConstellation, 5, kConst, "Ari", kListConstellation},
      {kCatConstellation, 5, kConst, " arietis", kListConstellation},
      {kCatConstellation, 5, kConst, "Ori", kListMemo},        // 5 names Aries
      {kCatConstellation, 5, kConst, "", kListMemo},
      {kCatConstellation, 89, kConst, "Ari", kListMemo},
      {kCatMeteorShower, 1, kMeteor, "Gamma Velids", kListMeteorShower},
      {kCatMeteorShower, 1, kMeteor, "Qux", kListMemo},
      {kCatMeteorShower, 0, kMeteor, "Gamma Velids", kListMemo},  // 0 names the Quadrantids
      {kCatMeteorShower, 1, kMeteor, "", kListMemo},
      {kCatHr, 424, kStar, "HR424", kListStar},
      {kCatHr, 424, kStar, "Quux", kListMemo},
      {kCatHr, 424, kStar, "HR425", kListMemo},
      {kCatHr, 424, kStar, "", kListMemo},
      {kCatHipparcos, 32349, kStar, "HIP32349", kListStar},
      {kCatHipparcos, 32349, kStar, "HR32349", kListMemo},
      {kCatUser, 424, kStar, "HR424", kListMemo},
      {kCatNone, 5, kGalaxy, "None5", kListMemo},
      {kCatBrightStars, 2, kStar, "Sirius", kListStar},
      {kCatBrightStars, 0, kStar, " canopus ", kListStar},   // case and blanks around it aside
      {kCatBrightStars, 0, kStar, "Sirius", kListMemo},      // 0 names Canopus
      {kCatBrightStars, 3, kStar, "Sirius", kListMemo},      // past the catalogue
      {kCatBrightStars, -1, kStar, "Sirius", kListMemo},
      {kCatBrightStars, 2, kStar, "Siriusly", kListMemo},
      {kCatBrightStars, 2, kGalaxy, "Sirius", kListMemo},    // no star's type
      {kCatUser, 2, kStar, "Sirius", kListMemo},             // the user's own prefix
      {kCatPlanet, 4, kPlanet, "Mars", kListBody},
      {kCatPlanet, 5, kPlanet, "Jupiter", kListBody},
      {kCatPlanet, 5, kPlanet, "Mars", kListMemo},           // 5 names Jupiter
      {kCatPlanet, 10, kPlanet, "Mars", kListMemo},
      {kCatPlanet, 5, kPlanet, "", kListMemo},               // no name names no body
      {kCatPlanet, 0, kPlanet, "", kListMemo},
      {kCatPlanet, 0, kPlanet, "SUN", kListBody},
      {kCatUser, 5, kPlanet, "Jupiter", kListMemo},          // the user's own prefix
      {kCatUser, 5, kPlanet, "", kListMemo},
      {kCatBrightStars, 1, kStar, "", kListMemo},
  };
  ASSERT_EQ(LoadDefaultStars(0), 1);
  // A star file chosen under "Card Catalog" holds the HR and HIP stars.
  const int32_t cardCatalog = Preferences.CardCatalog;
  Preferences.CardCatalog = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.number));
    ObjectRecord rec{};
    rec.Catalog = c.catalog;
    rec.Number = c.number;
    rec.Type = c.type;
    std::snprintf(rec.Name, sizeof rec.Name, "%s", c.name);
    int32_t index = -99;
    EXPECT_EQ(ProgramObjectOfLine(rec, &index), c.listCode);
    EXPECT_EQ(index, c.number);
    EXPECT_EQ(RecordIsProgramBody(rec), c.listCode == kListBody);
    // A planet-type line that is no body takes a user object's symbol, not
    // the disc its number names.
    EXPECT_EQ(SymbolTypeOf(rec), c.type == kPlanet && c.listCode != kListBody ? 0 : c.type);
    // Its numbers are J2000.0 unless it is the program's body, whose place
    // is computed for the moment.
    EXPECT_EQ(PlaceIsOfDate(rec), c.listCode == kListBody);
    EXPECT_EQ(ReductionModeOf(rec, 3), c.listCode == kListBody ? -1 : 3);
    if (c.catalog == kCatPlanet || c.catalog == kCatBrightStars || c.catalog == kCatUser) {
      // The information opens a body or bright star on its page, any other
      // line as the selected object.
      const int tab = KindToInfoTab(&rec);
      const int wantTab = c.listCode == kListBody   ? kInfoTabPlanets
                          : c.listCode == kListStar ? kInfoTabBrightStars
                          : c.catalog == kCatUser   ? kInfoTabUser
                                                    : kInfoTabFinder;
      EXPECT_EQ(tab, wantTab);
    }
  }
  // With no star file the program holds no HR star: the line is its own.
  Preferences.CardCatalog = 0;
  ObjectRecord hr{};
  hr.Catalog = kCatHr;
  hr.Number = 424;
  hr.Type = kStar;
  std::snprintf(hr.Name, sizeof hr.Name, "HR424");
  int32_t index = 0;
  EXPECT_EQ(ProgramObjectOfLine(hr, &index), kListMemo);
  Preferences.CardCatalog = cardCatalog;
}

}  // namespace
