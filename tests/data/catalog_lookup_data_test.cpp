// The lookup by catalogue and index on the catalogue files that
// scripts/build-data.sh wrote: the named lists name their objects, the star
// files give Sirius, the planets and comets are placed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/catalog_lookup.h"
#include "catalog/catalog_set.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/feature_records.h"
#include "catalog/object_record_codec.h"
#include "catalog/record_file.h"
#include "catalog/selected_object.h"
#include "compute/calendar.h"
#include "ephemeris/body_position.h"
#include "records/preferences.h"

namespace {

class LookupData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_directory(std::string(ORV_BUILD_DIR) + "/data"))
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    CloseAllCatalogs();
    CatalogsOpened = false;
    CurrentStarLevel = -1;
    SetProgramFolder(ORV_BUILD_DIR);
    Preferences.CardCatalog = 4;
    ObserverSite.GmtOffset = 0;
    ASSERT_EQ(OpenAllCatalogs(), 0);
  }
  void TearDown() override {
    CloseAllCatalogs();
    CloseCatalogFile(StarFileSlot);
    CurrentStarLevel = -1;
    SetDate(0, 0, 0, 0);  // no program date, as in a fresh process: the files' places stand
  }
  static void SetDate(int y, int mo, int d, int h) {
    CurrentYear = y, CurrentMonth = mo, CurrentDay = d, CurrentHour = h, CurrentMinute = 0, CurrentSecond = 0;
  }
};

double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
  const double k = M_PI / 180.0;
  const double c = std::sin(dec1 * k) * std::sin(dec2 * k) +
                   std::cos(dec1 * k) * std::cos(dec2 * k) * std::cos((ra1 - ra2) * 15.0 * k);
  return std::acos(std::fmin(1.0, c)) / k * 3600.0;
}

TEST(CatalogLookupData, NamedListsNameTheirObjects) {
  ASSERT_TRUE(std::filesystem::is_directory(std::string(ORV_BUILD_DIR) + "/data"))
      << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
  CloseAllCatalogs();
  CatalogsOpened = false;
  SetProgramFolder(ORV_BUILD_DIR);
  Preferences.CardCatalog = 0;
  ASSERT_EQ(OpenAllCatalogs(), 0);
  const struct { int code, index; const char* name; const char* second; int number; } cases[] = {
      {40, 0, "M1", "NGC1952", 0},   {40, 30, "M31", "NGC224", 30}, {9, 4, "C5", "IC342", 4},
      {25, 0, "NGC40", "", 40},      {25, 399, "NGC7814", "", 7814},
  };
  for (const auto& c : cases) {
    ObjectRecord r{};
    char name[32] = "", second[32] = "";
    ASSERT_EQ(GetCatalogObject(c.code, c.index, &r, name, second, 1, nullptr), 1) << c.name;
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(second, c.second);
    EXPECT_EQ(r.Number, c.number) << c.name;
    if (c.code != 25) {
      EXPECT_EQ(int(r.Catalog), c.code) << c.name;
    }
  }
  CloseAllCatalogs();
}

// M45 is the Pleiades: Melotte 22 at 3h47.0m +24 07' (J2000.0, SIMBAD), a
// cluster with nebulosity of 110'; the object file holds it under NGC 1432.
TEST_F(LookupData, M45IsThePleiades) {
  ObjectRecord r{};
  char name[32] = "", second[32] = "";
  ASSERT_EQ(GetCatalogObject(40, 44, &r, name, second, 1, nullptr), 1);
  EXPECT_STREQ(name, "M45");
  EXPECT_STREQ(second, "NGC1432");
  EXPECT_EQ(r.Number, 44);
  EXPECT_EQ(r.Type, 9);
  EXPECT_LT(SeparationArcsec(r.Ra, r.Dec, 3 + 47.0 / 60.0, 24 + 7 / 60.0), 60.0);
  EXPECT_GE(r.Size1, 100.0f);
  EXPECT_LT(r.Magnitude, 2.0f);
}

// Sirius, J2000.0: RA 6h45m08.917s, Dec -16 42'58.02" (Hipparcos). The star
// entries hold whole seconds, so the file's place is within 0.5 s of RA and
// 1" of Dec of it; both numbers give the same star.
TEST_F(LookupData, SiriusByItsHrAndHipparcosNumbers) {
  const double ra = 6 + 45 / 60.0 + 8.917 / 3600.0;
  const double dec = -(16 + 42 / 60.0 + 58.02 / 3600.0);
  const struct { int code, number; const char* name; } cases[] = {{28, 2491, "HR2491"}, {26, 32349, "HIP32349"}};
  ForgetDefaultStars();
  ASSERT_EQ(LoadDefaultStars(0), 1);  // as the program's start loads them
  for (const auto& c : cases) {
    ObjectRecord r{};
    char name[32] = "", second[32] = "kept";
    int symbol = -1;
    ASSERT_EQ(GetCatalogObject(c.code, c.number, &r, name, second, 1, &symbol), 1) << c.name;
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(r.Name, c.name);
    EXPECT_STREQ(second, "kept");
    EXPECT_EQ(symbol, 0);
    EXPECT_EQ(int(r.Catalog), c.code);
    EXPECT_EQ(r.Number, c.number);
    EXPECT_EQ(r.Type, 30);
    EXPECT_NEAR(r.Ra, ra, 0.5 / 3600.0 + 1e-6) << c.name;
    EXPECT_NEAR(r.Dec, dec, 1.0 / 3600.0) << c.name;
    // V -1.46 (Bright Star Catalogue): the default star's -23 sixteenths,
    // not the star entry's unsigned byte, which holds 0.
    EXPECT_FLOAT_EQ(r.Magnitude, -23 / 16.0f) << c.name;
    EXPECT_FLOAT_EQ(r.Size1, 0.2f);
    ASSERT_GE(r.Constellation, 0);
    EXPECT_STREQ(ConstellationTable[r.Constellation].Abbreviation, "CMa") << c.name;
  }
  ObjectRecord r{};
  EXPECT_EQ(GetCatalogObject(28, 9999, &r, nullptr, nullptr, 1, nullptr), 0);  // beyond the HR numbers
}

// The planets' places are the body engine's for the program's date.
TEST_F(LookupData, JupiterIsWhereTheEphemerisPutsIt) {
  SetDate(2024, 3, 15, 21);
  ObjectRecord r{};
  char name[32] = "";
  ASSERT_EQ(GetCatalogObject(45, 5, &r, name, nullptr, 1, nullptr), 1);
  BodyPosition p{};
  ASSERT_EQ(ComputeBodyPosition(&p, BodyId(5), 2024, 3, 15, 21, 0, 0), 1);
  EXPECT_STREQ(name, "Jupiter");
  EXPECT_FLOAT_EQ(r.Ra, float(p.ra));
  EXPECT_FLOAT_EQ(r.Dec, float(p.dec));
  EXPECT_FLOAT_EQ(r.Magnitude, float(p.magnitude));
  EXPECT_FLOAT_EQ(r.Size1, float(p.diameter));
  // PyEphem, ephem.Jupiter("2024/3/15 21:00"): 2h47m24.2s +15 13'36.6",
  // within the engine's 180" for Jupiter.
  EXPECT_LT(SeparationArcsec(r.Ra, r.Dec, 2.7900558, 15.2268200), 180.0);
}

// A comet of the file, placed by the lookup, against PyEphem from the
// source's elements (tests/reference/comet_places_pyephem.py).
TEST_F(LookupData, ACometOfTheFileIsWithinAnArcminuteOfPyEphem) {
  std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/catalog/data/comet_places_pyephem.csv");
  std::string line;
  std::getline(in, line);
  ASSERT_TRUE(std::getline(in, line));
  std::stringstream fields(line);
  std::vector<std::string> f;
  for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
  ASSERT_EQ(f.size(), 19u);
  ASSERT_EQ(f[0], "C/2021 P4 (ATLAS)");
  const double jd = std::stod(f[12]), ra = std::stod(f[13]), dec = std::stod(f[14]), mag = std::stod(f[18]);
  int y, mo, d, h, mi, sec;
  JDToDateTime(jd, &y, &mo, &d, &h, &mi, &sec);
  SetDate(y, mo, d, h);
  int32_t index = -1;
  for (int32_t i = 0; i < CometCount() && index < 0; ++i) {
    CometRecord c{};
    if (GetCometRecord(i, &c) && f[0] == c.Name) index = i;
  }
  ASSERT_GE(index, 0) << f[0] << " is not in the comet file";
  ObjectRecord r{};
  char name[32] = "";
  ASSERT_EQ(GetCatalogObject(12, index, &r, name, nullptr, 1, nullptr), 1);
  EXPECT_STREQ(name, "C/2021 P4 (ATLAS)");
  EXPECT_EQ(r.Catalog, 12u);
  EXPECT_EQ(r.Type, 13);
  EXPECT_EQ(r.Number, index);
  EXPECT_LT(SeparationArcsec(r.Ra, r.Dec, ra, dec), 60.0);
  EXPECT_NEAR(r.Magnitude, mag, 0.02);
  EXPECT_FLOAT_EQ(r.Size1, 0.5f);
}

}  // namespace
