// The running program with the two catalogue files that every form opening
// looks for, so that no start complains.
#pragma once

#include <filesystem>

#include "tests/support/program_fixture.h"

class AppTest : public ProgramTest {
 protected:
  void SetUp() override;

  // A default star and a few NGC objects in the program folder's data.
  static void WriteCatalogues(const std::filesystem::path& programFolder);
};
