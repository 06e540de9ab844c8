// The built program on a user's roads to the telescope with a time set by
// hand: Date & Time set to 02:00 while the computer's clock reads 21:30, then
// the main menu's telescope button (scope control on a mount simulator's
// pseudo-terminal, Ok) or the chart's Goto Object on the Moon. The chosen
// time stays the program's: the main menu shows what it showed before, the
// settings keep 02:00 as the time to come back to. At 240 x 320 and
// 480 x 640; the screens are kept beside the build under roads/ for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image.h"
#include "records/preferences.h"
#include "records/settings_file.h"
#include "tests/support/saved_settings.h"
#include "tests/support/script_run.h"
#include "tools/mountsim/mountsim.h"

namespace chosen_time_roads_test {

namespace fs = std::filesystem;

class ChosenTimeRoads : public ScriptRoadsTest {
 protected:
  void TearDown() override {
    ::unsetenv("ORVINELLE_SERIAL");
    ScriptRoadsTest::TearDown();
  }
};

// At 240 x 320: the main menu's clock, the hour 2 and the minute 00 of the
// Date & Time form, Ok.
const std::vector<std::string> kTimeByHand{"wait 500", "tap 77 137", "wait 800", "tap 161 83", "wait 300",
                                           "tap 224 52", "wait 300", "tap 25 308", "wait 800"};

// A user folder whose settings name the first serial port (the mount's) as
// the scope port; the LX200 drive is every start's.
void PrepareScopeHome(const fs::path& home, const std::string& port) {
  ScriptOptions fresh;
  fresh.noSimulation = true;
  RunProgramScript(home, {"wait 300"}, 1, "2026-12-15T21:30:00", fresh);
  const std::string bytes = BytesOf(home / kSettingsFileName);
  const SavedSettings keep;
  SerialPortPaths ports;
  ASSERT_TRUE(DecodeSettings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Preferences, ObserverSite,
                             &ports));
  Preferences.ScopePort = 1;
  ports.scope = port;
  const std::vector<uint8_t> image = EncodeSettings(Preferences, ObserverSite, ports);
  std::ofstream(home / kSettingsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// The date and time the settings keep for the next start (year, month, day,
// hour, minute).
std::vector<int> KeptDateTime(const fs::path& home) {
  const std::string bytes = BytesOf(home / kSettingsFileName);
  const SavedSettings keep;
  if (!DecodeSettings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Preferences, ObserverSite))
    return {};
  const int32_t* t = Preferences.ExitDateTime;
  return {t[0], t[1], t[2], t[3], t[4]};
}

// The main menu's summary (the site's date, the times, the Sun's and the
// Moon's lines, the phase) of a screenshot, row by row.
std::vector<plat::Pixel> Summary(const fs::path& png, int scale) {
  const plat::ImageResult image = plat::LoadImageFile(png.string());
  EXPECT_TRUE(image.ok()) << png << ": " << image.error;
  std::vector<plat::Pixel> out;
  if (!image.ok()) return out;
  for (int j = 110 * scale; j < 245 * scale; ++j)
    for (int i = 60 * scale; i < 220 * scale; ++i) out.push_back(image.surface.line(j)[i]);
  return out;
}

void Keep(const fs::path& from, const std::string& name) {
  fs::create_directories(fs::path(ORV_BUILD_DIR) / "roads");
  fs::copy_file(from, fs::path(ORV_BUILD_DIR) / "roads" / name, fs::copy_options::overwrite_existing);
}

// The scope control opened from the main menu polls the mount and shows its
// place now; Ok back on the main menu, which reads 02h00 and the Moon's 29 %
// as before (it read 21h30 and 37 %: the poll wrote the clock into the
// program's time).
TEST_F(ChosenTimeRoads, LookingAtTheTelescopeKeepsTheChosenTime) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  mountsim::PtyServer mount;
  ASSERT_TRUE(mount.ok());
  ::setenv("ORVINELLE_SERIAL", mount.path().c_str(), 1);
  ScriptOptions options;
  options.keepHome = true;
  options.noSimulation = true;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fs::path home = root_ / ("menu" + std::to_string(scale));
    PrepareScopeHome(home, mount.path());
    if (HasFatalFailure()) return;
    std::vector<std::string> road = kTimeByHand;
    road.insert(road.end(), {"shot chosen", "tap 16 177", "wait 3000", "shot scope", "tap 30 283", "wait 800",
                             "shot back"});
    const size_t before = mount.received().size();
    const ScriptRun run = RunProgramScript(home, road, scale, "2026-12-15T21:30:00", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(mount.received().find(":GR#", before), std::string::npos) << "the mount was not read";
    const std::string size = "_" + std::to_string(240 * scale) + ".png";
    Keep(home / "scope.png", "road_scope_control_time_by_hand" + size);
    Keep(home / "back.png", "road_main_menu_after_scope_control" + size);
    EXPECT_TRUE(Summary(home / "back.png", scale) == Summary(home / "chosen.png", scale))
        << "the main menu no longer shows the chosen time";
    EXPECT_EQ(KeptDateTime(home), (std::vector<int>{2026, 12, 15, 2, 0}));
  }
}

// The chart's Goto Object on the Moon sends the mount to the Moon's place now
// and follows it on the scope control, which says so under the target; the
// chart and the main menu keep 02:00.
TEST_F(ChosenTimeRoads, AGotoFromTheChartKeepsTheChosenTime) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  // A mount that is there at its first reading: the follow ends at once.
  mountsim::Lx200Mount::Options quick;
  quick.slewDegPerSec = 1e6;
  mountsim::PtyServer mount(quick);
  ASSERT_TRUE(mount.ok());
  ::setenv("ORVINELLE_SERIAL", mount.path().c_str(), 1);
  ScriptOptions options;
  options.keepHome = true;
  options.noSimulation = true;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fs::path home = root_ / ("goto" + std::to_string(scale));
    PrepareScopeHome(home, mount.path());
    if (HasFatalFailure()) return;
    std::vector<std::string> road = kTimeByHand;
    // The main menu's sky chart, the object popup's Moon, the scope menu's
    // Goto Object; the scope control, Ok; the chart, its Back.
    road.insert(road.end(), {"shot chosen", "tap 16 77", "wait 2000", "tap 160 10", "wait 800", "tap 150 41",
                             "wait 1500", "tap 77 10", "wait 800", "tap 115 61", "wait 1500", "shot goto",
                             "tap 30 283", "wait 1500", "shot chart", "tap 8 10", "wait 1500", "shot back"});
    const ScriptRun run = RunProgramScript(home, road, scale, "2026-12-15T21:30:00", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(mount.received().find(":MS#"), std::string::npos) << "no goto was sent";
    const std::string size = "_" + std::to_string(240 * scale) + ".png";
    Keep(home / "goto.png", "road_goto_time_by_hand" + size);
    Keep(home / "chart.png", "road_chart_after_goto_time_by_hand" + size);
    EXPECT_TRUE(Summary(home / "back.png", scale) == Summary(home / "chosen.png", scale))
        << "the main menu no longer shows the chosen time";
    EXPECT_EQ(KeptDateTime(home), (std::vector<int>{2026, 12, 15, 2, 0}));
  }
}

}  // namespace chosen_time_roads_test
