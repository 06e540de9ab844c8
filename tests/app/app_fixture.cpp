/*
 * Writes minimal catalogues for each test, then points the program at their folder.
 */
#include "tests/app/app_fixture.h"

#include <string>

#include "catalog/catalog_set.h"
#include "catalog/record_file.h"
#include "catalog/selection_list.h"
#include "tests/support/minimal_catalogues.h"

void AppTest::SetUp() {
  ProgramTest::SetUp();
  WriteCatalogues(home_ / "program");
}

void AppTest::WriteCatalogues(const std::filesystem::path& programFolder) {
  std::string error;
  // A failed write returns here, before the catalogues are closed or the program folder changes.
  ASSERT_TRUE(WriteMinimalCatalogues(programFolder, error)) << error;
  CloseAllCatalogs();
  CatalogsOpened = false;
  SetProgramFolder(programFolder.string());
}
