// The built program on a user's roads to the screens of high orbits and polar
// days: the Pass page of a Molniya-type set at Paris from local midnight
// (two passes a day), the same page for a geostationary set (no pass, a
// word on where it stands), and Day & Night at the North Pole on the day of
// its first sunrise. Each road runs on a prepared user folder whose settings
// keep the site in a slot the road chooses on the Location form; its screens
// are kept beside the build for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/feature_records.h"
#include "catalog/record_file.h"
#include "tests/skyevents/fixture_sets.h"
#include "tests/support/script_run.h"
#include "tests/support/joined.h"

namespace polar_and_pass_roads_test {

namespace fs = std::filesystem;

using PolarAndPassRoads = ScriptRoadsTest;

// Title menu -> Assistants -> Satellites at 240 x 320, then the page popup
// (Info, Sky, Pass, ...) and its Pass row.
const std::vector<std::string> kToPassPage = {"wait 500", "tap 40 10", "wait 300", "tap 60 10", "wait 300",
                                              "tap 60 212", "wait 1500", "tap 185 11", "wait 300", "tap 175 58",
                                              "wait 3000"};
// The satellite popup and its rows: 16 pixels each from y 17 at 240 x 320;
// at 480 x 640 31 pixels from y 52 (in the script's halved numbers).
std::vector<std::string> ChooseSatellite(int row, int scale) {
  const int y = scale == 1 ? 17 + 16 * row : 26 + (31 * row) / 2;
  return {"tap 60 34", "wait 300", "tap 60 " + std::to_string(y), "wait 3000"};
}

void WriteSatellites(const fs::path& data, const std::vector<std::string>& files) {
  std::vector<SatelliteRecord> records;
  for (const std::string& file : files) {
    const FixtureSet set = ReadFixture(file);
    SatelliteRecord r{};
    std::snprintf(r.Name, sizeof r.Name, "%s", set.name.c_str());
    std::snprintf(r.Line1, sizeof r.Line1, "%s", set.line1.c_str());
    std::snprintf(r.Line2, sizeof r.Line2, "%s", set.line2.c_str());
    records.push_back(r);
  }
  const std::vector<uint8_t> image =
      CatalogFileImage(1, sizeof(SatelliteRecord), records.data(), static_cast<uint32_t>(records.size()));
  std::ofstream(data / kSatelliteFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

void Keep(const fs::path& shot, const std::string& name) {
  if (fs::exists(shot))
    fs::copy_file(shot, fs::path(ORV_BUILD_DIR) / "skyevents" / name, fs::copy_options::overwrite_existing);
}

TEST_F(PolarAndPassRoads, PassPageOfAMolniyaOrbitAndOfAStationKeeper) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  fs::create_directories(fs::path(ORV_BUILD_DIR) / "skyevents");
  ScriptOptions options;
  options.program = ProgramFolderOf(root_ / "program", {kSatelliteFile});
  WriteSatellites(root_ / "program" / "data",
                  {"molniya_dec2026.tle", "geostationary_dec2026.tle", "tundra_dec2026.tle", "igso_dec2026.tle"});
  options.keepHome = true;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fs::path home = root_ / ("home" + std::to_string(scale));
    const std::string settings = PrepareHomeAt(home, "Paris", 48.8566, 2.3522, 60, options);
    ASSERT_FALSE(settings.empty());
    std::vector<std::string> road = RoadToSite2();
    road.insert(road.end(), kToPassPage.begin(), kToPassPage.end());
    road.push_back("shot molniya");
    for (const std::string& line : ChooseSatellite(1, scale)) road.push_back(line);
    road.push_back("shot geostationary");
    road.insert(road.end(), {"key return", "wait 500"});  // the word on where it stands
    for (const std::string& line : ChooseSatellite(2, scale)) road.push_back(line);
    road.push_back("shot tundra");
    for (const std::string& line : ChooseSatellite(3, scale)) road.push_back(line);
    road.push_back("shot igso");
    road.insert(road.end(), {"key return", "wait 500", "shot after"});
    const ScriptRun run = RunProgramScript(home, road, scale, "2026-12-16T00:00:00", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string molniya = BytesOf(home / "molniya.png"), geo = BytesOf(home / "geostationary.png");
    ASSERT_FALSE(molniya.empty());
    ASSERT_FALSE(geo.empty());
    EXPECT_TRUE(molniya != geo) << "the second satellite was not chosen";
    const std::string suffix = Joined("_", std::to_string(240 * scale), ".png");
    Keep(home / "molniya.png", "road_pass_molniya_paris" + suffix);
    Keep(home / "geostationary.png", "road_pass_geostationary_paris" + suffix);
    Keep(home / "tundra.png", "road_pass_tundra_paris" + suffix);
    Keep(home / "igso.png", "road_pass_igso_paris" + suffix);
  }
}

// Day & Night at the North Pole on 18 March 2027, the day of its first
// sunrise (17:58 UT): the page shows about six hours of day where it showed
// none.
TEST_F(PolarAndPassRoads, DayAndNightOnTheDayOfTheFirstSunrise) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  fs::create_directories(fs::path(ORV_BUILD_DIR) / "skyevents");
  ScriptOptions options;
  options.keepHome = true;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fs::path home = root_ / ("home" + std::to_string(scale));
    ASSERT_FALSE(PrepareHomeAt(home, "Pole", 90.0, 0.0, 0, options).empty());
    std::vector<std::string> road = RoadToSite2();
    road.insert(road.end(), {"shot menu", "tap 40 10", "wait 300", "tap 60 10", "wait 300", "tap 60 261",
                             "wait 1500", "shot day_night"});
    const ScriptRun run = RunProgramScript(home, road, scale, "2027-03-18T12:00:00", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string menu = BytesOf(home / "menu.png"), page = BytesOf(home / "day_night.png");
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(menu != page) << "Day & Night did not open";
    Keep(home / "day_night.png", "road_day_night_pole_" + std::to_string(240 * scale) + ".png");
  }
}

}  // namespace polar_and_pass_roads_test
