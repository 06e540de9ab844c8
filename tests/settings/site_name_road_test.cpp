// The built program on a user's road to a site's name: Location, the name
// typed, Ok; Location opened again; a restart. The site in use takes 11
// characters of the name and its stored copy the first 10, so the site taken
// from the stored one (a reopening of Location, the next run) has those 10.
// What the settings file keeps is read back after each run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/preferences.h"
#include "records/settings_file.h"
#include "tests/support/saved_settings.h"
#include "tests/support/script_run.h"
#include "tests/support/joined.h"

namespace site_name_road_test {

namespace fs = std::filesystem;

using SiteNameRoad = ScriptRoadsTest;

// Title menu -> Settings -> Location at 240 x 320, its name field and Ok.
const std::vector<std::string> kToLocation = {"wait 500",   "tap 40 10", "wait 300", "tap 120 10",
                                              "wait 300",   "tap 130 58", "wait 800"};
const std::vector<std::string> kOk = {"tap 24 308", "wait 800"};

struct Kept {
  std::string inUse, stored;
};

// The current site's name and Site1's as the settings file of home keeps them.
Kept KeptNames(const fs::path& home) {
  SavedSettings keep;  // the records the file is decoded into
  const std::string bytes = BytesOf(home / kSettingsFileName);
  EXPECT_TRUE(
      DecodeSettings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Preferences, ObserverSite));
  return {ObserverSite.Name, ObserverSite.Saved[0].Name};
}

TEST_F(SiteNameRoad, TheStoredSiteKeepsTenCharactersOfTheName) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  for (int scale : {1, 2}) {
    SCOPED_TRACE(Joined("x", std::to_string(scale)));
    const fs::path home = root_ / ("site_" + std::to_string(scale));
    std::vector<std::string> road = kToLocation;
    // The entry box takes 12 characters; the site 11 of them.
    road.insert(road.end(), {"tap 130 155", "wait 500", "type Backyard Observatory", "key return", "wait 500"});
    road.insert(road.end(), kOk.begin(), kOk.end());
    ScriptRun r = RunProgramScript(home, road, scale);
    ASSERT_EQ(r.status, 0) << r.errors;
    Kept k = KeptNames(home);
    EXPECT_EQ(k.inUse, "Backyard Ob");
    EXPECT_EQ(k.stored, "Backyard O");

    // Location opened again takes Site1: its 10 characters.
    road.insert(road.end(), kToLocation.begin(), kToLocation.end());
    road.insert(road.end(), kOk.begin(), kOk.end());
    r = RunProgramScript(home, road, scale);
    ASSERT_EQ(r.status, 0) << r.errors;
    k = KeptNames(home);
    EXPECT_EQ(k.inUse, "Backyard O");
    EXPECT_EQ(k.stored, "Backyard O");

    // The next run takes Site1 through Location as it is kept.
    std::vector<std::string> again = kToLocation;
    again.insert(again.end(), kOk.begin(), kOk.end());
    r = RunProgramScript(home, again, scale, "2026-12-16T21:30:00", ScriptOptions{.keepHome = true});
    ASSERT_EQ(r.status, 0) << r.errors;
    k = KeptNames(home);
    EXPECT_EQ(k.inUse, "Backyard O");
    EXPECT_EQ(k.stored, "Backyard O");
  }
}

}  // namespace site_name_road_test
