// The built program on a user's road to the observing site's offset from UT:
// title menu, Location, a tap on GMT (min), a number typed, Return, Ok. The
// field's box opens with its text ("0" in the UTC zone) marked, so what is
// typed replaces it (it was added after the "0": "-300" gave "0-300" and was
// refused). What the settings file keeps is read back after the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/preferences.h"
#include "records/settings_file.h"
#include "tests/support/saved_settings.h"
#include "tests/support/script_run.h"

namespace gmt_entry_road_test {

namespace fs = std::filesystem;

// Title menu -> Tools -> Location at 240 x 320; the GMT field, the DayLight
// box and the form's Ok.
const std::vector<std::string> kToLocation = {"wait 500", "tap 40 10", "wait 300", "tap 120 10", "wait 300",
                                              "tap 130 58", "wait 800"};
constexpr char kTapGmt[] = "tap 105 246";
constexpr char kTapDayLight[] = "tap 150 246";
constexpr char kTapOk[] = "tap 24 308";

TEST(GmtEntryRoad, TheTypedOffsetReplacesTheShownOneAndIsKept) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  const fs::path home = fs::path(ORV_BUILD_DIR) / "test_files" / ("gmt_entry_" + std::to_string(getpid()));
  SavedSettings keep;  // the records the file is decoded into
  struct Case {
    const char* typed;
    bool dayLight;       // DayLight ticked before the entry
    int offset;          // the site's offset kept, minutes, daylight saving included
  };
  const Case cases[] = {
      {"-300", false, -300},  // UT-5
      {"123", false, 123},
      {"+60", false, 60},
      {"-0", false, 0},
      {"1439", false, 1439},
      {"-300", true, -240},   // the field shows the standard offset; summer time adds the hour
      {"1440", false, 0},     // out of range: refused, the site unchanged
      {"1380", true, 60},     // 1440 with the hour: refused, the ticked box's hour kept
  };
  for (const Case& c : cases) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(c.typed) + (c.dayLight ? " with DayLight" : "") + " x" + std::to_string(scale));
      std::vector<std::string> road = kToLocation;
      if (c.dayLight) road.insert(road.end(), {kTapDayLight, "wait 300"});
      road.insert(road.end(), {kTapGmt, "wait 500", std::string("type ") + c.typed, "key return", "wait 500", kTapOk,
                               "wait 500"});
      const ScriptRun r = RunProgramScript(home, road, scale);
      EXPECT_EQ(r.status, 0) << r.errors;
      const std::string bytes = BytesOf(home / kSettingsFileName);
      ASSERT_TRUE(DecodeSettings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Preferences,
                                 ObserverSite));
      EXPECT_EQ(ObserverSite.GmtOffset, c.offset);
      EXPECT_EQ(ObserverSite.DayLight, c.dayLight ? 1 : 0);
    }
  }
  fs::remove_all(home);
}

}  // namespace gmt_entry_road_test
