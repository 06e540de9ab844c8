// The built program run headless on a script, as a user's road through it:
// a fresh user folder, the tests' clock, and what the run left there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct ScriptRun {
  int status = -1;     // the exit status, -1 after a signal
  std::string errors;  // its standard error
};

// Runs ORV_BUILD_DIR/orvinelle headless on `home` (made afresh) with the
// script's lines and a quit at the end, in the UTC zone (the start site's
// offset is 0). A line "shot NAME" is a screenshot to home/NAME.png. The
// pen's coordinates are at 240 x 320: at scale 2 (480 x 640) the numbers of
// tap, drag, down, move and up lines double.
ScriptRun RunProgramScript(const std::filesystem::path& home, const std::vector<std::string>& lines, int scale = 1,
                           const std::string& clock = "2026-12-15T21:30:00");

// A file's bytes; empty when it cannot be read.
std::string BytesOf(const std::filesystem::path& path);

// The built catalogue files are there (scripts/build-data.sh).
bool HaveBuiltCatalogues();

// Roads run in a folder of the suite's own under the build's test_files
// (named by the suite and the process), made afresh and removed after.
class ScriptRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path root_;
};
