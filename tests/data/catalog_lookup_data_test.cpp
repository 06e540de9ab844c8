// The lookup by catalogue and index on the catalogue files that
// scripts/build-data.sh wrote: the named lists name their objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalog/catalog_lookup.h"
#include "catalog/catalog_set.h"
#include "catalog/object_record_codec.h"
#include "catalog/record_file.h"
#include "records/preferences.h"

namespace {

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

}  // namespace
