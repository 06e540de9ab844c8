// Tonight's list: the limits, the criteria test, the altitude test, the build
// over the object files, the removal and the moving entries.
#include "catalog/list_build.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/list_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "compute/calendar.h"
#include "records/preferences.h"
#include "tests/catalog/deepsky_fixture.h"
#include "tests/support/info_recorder.h"
#include "tests/catalog/star_fixture.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace {

ObjectRecord Record(int type, float magnitude, uint32_t catalog = 42, int constellation = 0) {
  ObjectRecord r{};
  r.Catalog = catalog;
  r.Number = 1;
  r.Type = type;
  r.Magnitude = magnitude;
  r.Constellation = constellation;
  r.Size1 = r.Size2 = 5.0f;
  return r;
}

TEST(ListCriteria, TelescopeLimitFromWholeCentimetres) {
  const struct { int mm; float limit; } cases[] = {{203, 14.0f}, {254, 14.5f}, {100, 12.5f}, {60, 11.4f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TelescopeLimitingMagnitude(c.mm), c.limit) << c.mm;
}

TEST(ListCriteria, MagnitudeTypeClassCatalogueAndConstellation) {
  SelectionCriteriaRecord c{};
  const int nebulaClass = ObjectTypeTable[19].Class;
  struct Case {
    const char* what;
    int16_t magnitudeRow, type, classCode, catalog, constellationRow;
    ObjectRecord rec;
    int pass;
  };
  const Case cases[] = {
      {"<4 passes 3.9", 3, 0, 0, 0, 0, Record(16, 3.9f), 1},
      {"<4 fails 4.1", 3, 0, 0, 0, 0, Record(16, 4.1f), 0},
      {"<4 passes -0.5", 3, 0, 0, 0, 0, Record(16, -0.5f), 1},
      {"<4 fails 0.0 (taken as 99)", 3, 0, 0, 0, 0, Record(16, 0.0f), 0},
      {"<14 passes 14.0", 8, 0, 0, 0, 0, Record(16, 14.0f), 1},
      {"Nebula takes every nebula type", 0, 19, int16_t(nebulaClass), 0, 0, Record(25, 9.0f), 1},
      {"Nebula refuses a galaxy", 0, 19, int16_t(nebulaClass), 0, 0, Record(16, 9.0f), 0},
      {"Planet refuses a galaxy", 0, 27, 0, 0, 0, Record(16, 9.0f), 0},
      {"Planet takes a body", 0, 27, 0, 0, 0, Record(27, -2.0f, 45), 1},
      {"NGC refuses IC", 0, 0, 0, 42, 0, Record(16, 9.0f, 29), 0},
      {"Messier is judged by its own list", 0, 0, 0, 40, 0, Record(16, 9.0f, 29), 1},
      {"constellation row k is index k - 1", 0, 0, 0, 0, 1, Record(16, 9.0f, 42, 0), 1},
      {"another constellation", 0, 0, 0, 0, 2, Record(16, 9.0f, 42, 0), 0},
  };
  for (const Case& k : cases) {
    c.MagnitudeRow = k.magnitudeRow;
    c.TypeIndex = k.type;
    c.ClassCode = k.classCode;
    c.CatalogCode = k.catalog;
    c.ConstellationRow = k.constellationRow;
    ObjectRecord rec = k.rec;
    EXPECT_EQ(ObjectPassesCriteria(c, rec), k.pass) << k.what;
  }
}

// Best eyepiece for an 80 mm f/10 (800 mm) under a sky of 22 mag/arcsec^2,
// worked by hand from the visibility method for a 6th-magnitude object of
// 5' x 2.5': the best magnification converges on 30.9, rounded 31, and
// 800 / 31 = 25 mm in integer division. The test passes |1 - E / 25| <= 0.6.
TEST(ListCriteria, EyepieceAgainstTheBestEyepiece) {
  const int diameter = Preferences.Diameter, ratio = Preferences.FRatio, condition = ObserverSite.Condition;
  Preferences.Diameter = 2;  // 80 mm
  Preferences.FRatio = 6;    // f/10
  ObserverSite.Condition = 2;  // 22
  ASSERT_EQ(GetApertureMm(), 80);
  ASSERT_EQ(GetFRatio(), 10);
  ASSERT_EQ(GetSkyQuality(), 22);
  const struct { int16_t focal; int pass; } cases[] = {{10, 1}, {9, 0}, {25, 1}, {40, 1}, {41, 0}};
  for (const auto& k : cases) {
    SelectionCriteriaRecord c{};
    c.EyepieceNumber = 1;
    c.EyepieceFocal = k.focal;
    ObjectRecord rec = Record(16, 6.0f);
    rec.Size1 = 5.0f;
    rec.Size2 = 2.5f;
    EXPECT_EQ(ObjectPassesCriteria(c, rec), k.pass) << k.focal << " mm";
  }
  Preferences.Diameter = diameter;
  Preferences.FRatio = ratio;
  ObserverSite.Condition = condition;
}

TEST(ListCriteria, VisibilityRowsIncludeBothBounds) {
  const struct { int row; double rating; int pass; } cases[] = {
      {2, 1.5, 1}, {2, 2.0, 1}, {2, std::nextafter(1.5, 0.0), 0}, {2, std::nextafter(2.0, 3.0), 0},
      {1, 2.0, 1}, {1, 10.0, 1}, {1, 10.5, 0}, {3, 1.5, 1}, {3, 1.0, 1}, {4, 0.5, 1}, {4, 0.49, 0},
      {0, -3.0, 1},
  };
  for (const auto& k : cases)
    EXPECT_EQ(RatingInVisibilityRow(k.row, k.rating), k.pass) << "row " << k.row << " rating " << k.rating;
}

// Altitudes from ERFA (hd2ae) of stars at sites and sidereal times:
// ra hours, dec degrees, latitude degrees, sidereal time hours, altitude.
struct AltitudeCase {
  double ra, dec, lat, lst, altitude;
};
constexpr AltitudeCase kErfaAltitudes[] = {
    {5.919, 7.407, 40.0, 3.5, 44.0439},   {18.615, 38.780, 51.5, 20.1, 69.9249},
    {6.752, -16.716, -33.9, 4.0, 49.2719}, {14.261, 19.180, 0.0, 10.0, 24.5380},
    {0.712, 41.270, 48.8, 23.9, 78.5886},  {10.139, 11.967, -45.0, 16.2, -9.0713},
    {20.690, 45.280, 35.0, 8.0, -9.1753},
};

void SetLatitude(double lat) {
  CriteriaSinLatitude = static_cast<int32_t>(std::sin(lat * M_PI / 180.0) * 16777216.0);
  CriteriaCosLatitude = static_cast<int32_t>(std::cos(lat * M_PI / 180.0) * 16777216.0);
}

TEST(ListCriteria, AltitudeTestAgreesWithErfaWithinTheFixedPoint) {
  // The Q24 sine and cosine hold about 1e-6; 0.02 degree either side of the
  // true altitude decides.
  for (const AltitudeCase& c : kErfaAltitudes) {
    SetLatitude(c.lat);
    EXPECT_EQ(IsAboveMinimumAltitude(float(c.lst), float(c.ra), float(c.dec), AltitudeSine(c.altitude - 0.02)), 1)
        << c.ra << " " << c.dec;
    EXPECT_EQ(IsAboveMinimumAltitude(float(c.lst), float(c.ra), float(c.dec), AltitudeSine(c.altitude + 0.02)), 0)
        << c.ra << " " << c.dec;
  }
}

TEST(ListCriteria, AltitudeTestOfPlacesOutOfRange) {
  // Places come from list files and user catalogues: an hour angle of many
  // turns is the same hour angle; a declination beyond the pole or not a
  // number is below every horizon; none reaches the fixed-point conversion
  // outside its range.
  const AltitudeCase& star = kErfaAltitudes[0];
  SetLatitude(star.lat);
  const int32_t below = AltitudeSine(star.altitude - 0.02), above = AltitudeSine(star.altitude + 0.02);
  for (const double turns : {-100.0, -1.0, 1.0, 2.0, 100.0}) {
    const float ra = float(star.ra + 24.0 * turns);
    EXPECT_EQ(IsAboveMinimumAltitude(float(star.lst), ra, float(star.dec), below), 1) << turns;
    EXPECT_EQ(IsAboveMinimumAltitude(float(star.lst), ra, float(star.dec), above), 0) << turns;
  }
  SetLatitude(90.0);
  const int32_t lowest = AltitudeSine(-89.0);
  const struct { float ra, dec; } bad[] = {
      {1.0f, 91.0f}, {1.0f, -1e20f}, {1.0f, 1e20f}, {1e30f, 10.0f}, {-1e30f, 10.0f},
      {1.0f, std::numeric_limits<float>::quiet_NaN()}, {std::numeric_limits<float>::infinity(), 10.0f},
  };
  for (const auto& k : bad) {
    const int expected = std::isfinite(k.ra) && std::fabs(k.dec) <= 90.0f ? 1 : 0;
    EXPECT_EQ(IsAboveMinimumAltitude(0.0f, k.ra, k.dec, lowest), expected) << k.ra << " " << k.dec;
  }
}

TEST(ListCriteria, ElevationRowsAndNotVisible) {
  // Row 5 is ">30": an object at 29 degrees fails, one at 31 passes; row 10
  // passes only objects below the horizon altitude.
  SetLatitude(90.0);  // at the pole the altitude is the declination
  SelectionCriteriaRecord c{};
  CriteriaSiderealTime = 0.0f;
  const struct { int16_t row; float dec; int pass; } cases[] = {
      {5, 29.0f, 0}, {5, 31.0f, 1}, {10, -1.0f, 1}, {10, 1.0f, 0}, {1, 1.0f, 1}, {1, -1.0f, 0}};
  Preferences.Horizon = 0;
  for (const auto& k : cases) {
    c.ElevationRow = k.row;
    MinAltitudeSine = AltitudeSine(MinimumAltitudeForRow(k.row));
    ObjectRecord rec = Record(16, 5.0f);
    rec.Dec = k.dec;
    EXPECT_EQ(ObjectPassesCriteria(c, rec), k.pass) << k.row << " " << k.dec;
  }
}

class ListBuild : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    ASSERT_EQ(BuildObjectFixture(folder_->path()), "");
  }
  static void TearDownTestSuite() {
    CloseAllCatalogs();
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    ResetObjectCatalogs(folder_->path());
    ForgetDefaultStars();
    ASSERT_EQ(OpenAllCatalogs(), 0);
    Preferences.MaxSelectedItems = 2;  // 100 entries
    Preferences.ChartType = 2;         // no elevation criterion
    Preferences.TimeUpdate = 1;
    ObserverSite = {};
    ObserverSite.CosLatitude = 1.0f;
    SetCurrentDateTime(2007, 3, 5, 21, 7, 0);
    SelectionFillLimit = -1;
    SelectionList.classFilter = 0;
    ASSERT_EQ(AllocSelectionList(), 1);
    SelectionList.shownCount = 0;
  }
  void TearDown() override {
    FreeSelectionList();
    CloseAllCatalogs();
  }
  void Build(int classCode, int catalog, int type) {
    PresetSelectionCriteria(classCode, catalog, type);
    BuildSelectionList();
  }
  static TempFolder* folder_;
  InfoRecorder info_;
};
TempFolder* ListBuild::folder_ = nullptr;

// The bright-star file is opened once, with the other catalogue files, and
// every record of a build is read from it: removed after the first build,
// the second still finds every bright star, and nothing is told, until the
// files are opened again.
TEST_F(ListBuild, TheBrightStarsAreReadFromTheFileOpenedOnce) {
  const std::string file = folder_->data() + "/" + kBrightStarFileName;
  ppc::RecordWriter w;
  for (int i = 0; i < 4; ++i) {
    w.Text(i == 0 ? "Alpha" : i == 1 ? "Beta" : "", 18);
    w.I16(int16_t(i));
  }
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile(file, 20, w.bytes(), error)) << error;
  ASSERT_EQ(OpenAllCatalogs(), 0);
  const auto brightEntries = [] {
    std::vector<std::string> names;
    for (int32_t i = 0; i < SelectionList.shownCount; ++i) {
      const SelectionEntry& e = SelectionList.entries[size_t(i)];
      if (e.CatalogCode() == kCatBrightStars) names.emplace_back(e.Name());
    }
    return names;
  };
  Build(0, 0, 0);
  const std::vector<std::string> first = brightEntries();
  EXPECT_EQ(first, (std::vector<std::string>{"Alpha", "Beta"}));
  std::filesystem::remove(file);
  SelectionList.shownCount = 0;
  SelectionFillLimit = -1;
  Build(0, 0, 0);
  EXPECT_EQ(brightEntries(), first);
  EXPECT_TRUE(info_.messages().empty()) << info_.messages()[0].text1;
  // Opened again, the files say the bright stars' file is gone.
  ASSERT_EQ(OpenAllCatalogs(), 0);
  EXPECT_EQ(BrightStarCount(), 0);
}

// A list built with the bright stars says why none came: a file that is not
// there could not be found; one that is there but damaged (a record changed
// under its check sum) could not be read.
TEST_F(ListBuild, TheBrightStarsBoxSaysWhetherTheFileIsMissingOrDamaged) {
  const std::string file = folder_->data() + "/" + kBrightStarFileName;
  struct Case {
    const char* what;
    bool damaged;
    const char* title;
  } cases[] = {
      {"missing", false, "Could not find orvinelle_brightstar.ppc catalog."},
      {"damaged", true, "Could not read orvinelle_brightstar.ppc catalog."},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(file);
    if (c.damaged) {
      ppc::RecordWriter w;
      for (int i = 0; i < 4; ++i) {
        w.Text("Star", 18);
        w.I16(int16_t(i));
      }
      std::string error;
      ASSERT_TRUE(ppc::WriteCatalogFile(file, 20, w.bytes(), error)) << error;
      std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
      io.seekp(16);
      io.put('X');
    }
    ForgetDefaultStars();
    ForgetCatalogFaults();
    info_.clear();
    Build(0, 0, 0);
    ASSERT_FALSE(info_.messages().empty()) << c.what;
    EXPECT_EQ(info_.messages()[0].text1, c.title) << c.what;
  }
  std::filesystem::remove(file);
  ForgetDefaultStars();
}

TEST_F(ListBuild, MessierOnlyInMessierOrder) {
  Build(0, kCatMessier, 0);
  ASSERT_EQ(SelectionList.entryCount, 100);  // the fill limit of row 2
  int previous = -1;
  for (int i = 0; i < SelectionList.entryCount; ++i) {
    const SelectionEntry& e = SelectionList.entries[size_t(i)];
    EXPECT_EQ(e.ListCodeValue(), kListMessier) << i;
    EXPECT_GT(e.RecordIndex(), previous) << i;
    previous = e.RecordIndex();
  }
  EXPECT_STREQ(SelectionList.entries[0].Name(), "M1");
  EXPECT_EQ(SelectionList.entries[100].ObjectNumber(), -1);
}

TEST_F(ListBuild, PlanetTypeGivesOnlyTheBodies) {
  Build(0, 0, 27);
  ASSERT_EQ(SelectionList.entryCount, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(SelectionList.entries[size_t(i)].ListCodeValue(), kListBody);
    EXPECT_EQ(SelectionList.entries[size_t(i)].RecordIndex(), i);
  }
}

TEST_F(ListBuild, NoCriteriaListsEachObjectOncePerCatalogue) {
  Preferences.MaxSelectedItems = 10;  // 500
  Build(0, 0, 0);
  const int n = SelectionList.entryCount;
  ASSERT_GT(n, 20);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const SelectionEntry& a = SelectionList.entries[size_t(i)];
      const SelectionEntry& b = SelectionList.entries[size_t(j)];
      ASSERT_FALSE(a.ObjectNumber() == b.ObjectNumber() && a.CatalogCode() == b.CatalogCode()) << i << " " << j;
    }
  // Bodies first, then Messier in order.
  EXPECT_EQ(SelectionList.entries[0].ListCodeValue(), kListBody);
  EXPECT_EQ(SelectionList.entries[10].ListCodeValue(), kListMessier);
}

TEST_F(ListBuild, RemovalReachesEntriesBeyondTheFillLimit) {
  // As after a build with bright stars: 28 entries, a fill limit of 25.
  Preferences.MaxSelectedItems = 0;
  ASSERT_EQ(AllocSelectionList(), 1);
  SelectionList.shownCount = 0;
  SelectionFillLimit = 40;
  for (int i = 0; i < 28; ++i) {
    ObjectRecord r = Record(16, i % 2 ? 3.0f : 9.0f);
    r.Number = i + 1;
    ASSERT_EQ(AddSelectionEntry(i, 4, SelectionList.entries.data(), r), 1);
    ++SelectionList.shownCount;
  }
  SelectionList.entryCount = 28;
  SelectionCriteriaRecord& c = SelectionCriteria;
  c = {};
  c.MagnitudeRow = 3;  // "<4": removes the 14 bright ones
  EXPECT_EQ(RemoveMatchingEntries(), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(SelectionList.entries[size_t(i)].Magnitude10(), 90) << i;
  EXPECT_EQ(SelectionList.entries[14].ObjectNumber(), -1);
}

// A memo line under Messier 31 that names M31 takes the list's record; one
// under another name is the user's own object.
TEST_F(ListBuild, MemoLineOfMessier31TakesTheListsRecord) {
  ASSERT_EQ(ImportListText("M;31;M31;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35\n"
                           "M;31;Andromeda;GALXY;Sb;00:42:44;+41:16:09;3.4;178;63;35\n"),
            1);
  ASSERT_EQ(SelectionList.entryCount, 2);
  EXPECT_STREQ(SelectionList.entries[0].Name(), "M31");
  EXPECT_EQ(SelectionList.entries[0].ListCodeValue(), kListMessier);
  EXPECT_EQ(SelectionList.entries[0].RecordIndex(), 30);
  EXPECT_STREQ(SelectionList.entries[1].Name(), "Andromeda");
  EXPECT_EQ(SelectionList.entries[1].ListCodeValue(), kListMemo);
  EXPECT_EQ(SelectionList.entries[1].CatalogCode(), kCatMessier);  // the line's words, for its export
  EXPECT_EQ(SelectionList.entries[1].RecordIndex(), 31);
  EXPECT_TRUE(EntryIsOwnLine(SelectionList.entries[1]));
  EXPECT_FALSE(EntryIsOwnLine(SelectionList.entries[0]));
}

TEST_F(ListBuild, PlanetMagnitudeFollowsTheDate) {
  // Mars by PyEphem: 1.26 on 2007 March 5, -1.49 on 2007 December 24 (21h UT).
  Build(0, kCatPlanet, 0);
  ASSERT_EQ(SelectionList.entries[4].RecordIndex(), 4);
  EXPECT_NEAR(SelectionList.entries[4].Magnitude10(), 13, 2);
  UpdateMovingSelectionEntries(2007, 12, 24, 21, 0);
  EXPECT_NEAR(SelectionList.entries[4].Magnitude10(), -15, 2);
}

}  // namespace
