#include "tests/app/app_fixture.h"

#include "catalog/selection_list.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include <string>
#include <vector>

#include "catalog/object_files.h"
#include "catalog/record_file.h"
#include "tools/ppcbuild/ppc_writer.h"

void AppTest::SetUp() {
  ProgramTest::SetUp();
  WriteCatalogues(home_ / "program");
}

void AppTest::WriteCatalogues(const std::filesystem::path& programFolder) {
  std::filesystem::create_directories(programFolder / "data");
  std::string error;
  ASSERT_TRUE(ppc::WriteCatalogFile((programFolder / "data" / kDefaultStarFileName).string(), 44,
                                    std::vector<uint8_t>(44, 0), error))
      << error;
  std::vector<uint8_t> objects;
  for (int i = 1; i <= 3; ++i) {
    ObjectRecord r{};
    r.Catalog = kCatNgc;
    r.Number = i;
    r.Magnitude = 99;
    uint8_t bytes[60];
    EncodeObjectRecord(r, bytes);
    objects.insert(objects.end(), bytes, bytes + 60);
  }
  ASSERT_TRUE(ppc::WriteCatalogFile((programFolder / "data" / kSmallObjectFile).string(), 60, objects, error))
      << error;
  CloseAllCatalogs();
  CatalogsOpened = false;
  SetProgramFolder(programFolder.string());
}
