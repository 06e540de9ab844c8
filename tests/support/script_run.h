// The built program run headless on a script, as a user's road through it:
// a fresh user folder, the tests' clock, and what the run left there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/serial_patience.h"

struct ScriptRun {
  int status = -1;     // the exit status, -1 after a signal
  std::string errors;  // its standard error
};

// Runs ORV_BUILD_DIR/orvinelle headless on `home` (made afresh) with the
// script's lines and a quit at the end, in the UTC zone (the start site's
// offset is 0), its serial time-outs as patient as this process's. A line
// "shot NAME" is a screenshot to home/NAME.png. The pen's coordinates are at
// 240 x 320: at scale 2 (480 x 640) the numbers of tap, drag, down, move and
// up lines double.
ScriptRun RunProgramScript(const std::filesystem::path& home, const std::vector<std::string>& lines, int scale = 1,
                           const std::string& clock = "2026-12-15T21:30:00");

// A run on a folder prepared beforehand (kept as it is), or of a program in a
// folder of its own (ProgramFolderOf).
struct ScriptOptions {
  bool keepHome = false;
  std::filesystem::path program;  // empty: ORV_BUILD_DIR/orvinelle
  bool noSimulation = false;      // --no-simulation: the mount on ORVINELLE_SERIAL's port
};
ScriptRun RunProgramScript(const std::filesystem::path& home, const std::vector<std::string>& lines, int scale,
                           const std::string& clock, const ScriptOptions& options);

// A program folder made afresh at `folder` that runs the built program on the
// built files, except the data files named in `own`, which the caller
// writes into folder/data: the program linked in (it finds its files beside
// itself), the build's folders and data files linked. Returns the program.
std::filesystem::path ProgramFolderOf(const std::filesystem::path& folder, const std::vector<std::string>& own);

// Makes `home` a user folder whose settings keep a site at a place in the
// Location form's second slot ("Site2": latitude north, longitude east,
// degrees; GMT offset, minutes; sea level, no summer hour): a first run
// leaves the program's own settings there, then the slot is written in them
// (every start begins at the start-up site; a stored site is chosen on the
// Location form, RoadToSite2). Returns the settings' bytes, empty when the
// first run left none.
std::string PrepareHomeAt(const std::filesystem::path& home, const char* name, double latitudeDeg,
                          double longitudeEastDeg, int gmtOffsetMinutes, const ScriptOptions& options = {});
// The road at 240 x 320 that makes the site of the slot Site2 the observing
// site: title menu -> Settings -> Location, the site popup's Site2, Ok.
std::vector<std::string> RoadToSite2();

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
  // A mount on a pseudo-terminal is a simulator's thread.
  SerialPatience serialPatience_;
};
