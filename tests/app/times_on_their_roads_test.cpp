// The built program on a user's road to times it shows, at sites kept in a
// prepared user folder, at 240 x 320 and 480 x 640: the planet assistant's
// event chosen at Sydney, the Sun's first rise after the polar night on the
// main menu and Day & Night at the South Pole, the Moon grazing its limit at
// McMurdo. Each screen's time is checked against the same text drawn by the
// program where it cannot be wrong (the date field of the assistant opened
// on that date, the main menu's local time at the reference's minute or one
// beside it), pixel for pixel; the screens are kept beside the build under
// roads/ for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"
#include "tests/support/script_run.h"

namespace times_on_their_roads_test {

namespace fs = std::filesystem;

using TimesOnTheirRoads = ScriptRoadsTest;

// At 240 x 320: the title menu's Assistants -> Planets.
const std::vector<std::string> kToPlanets{"tap 40 10", "wait 300", "tap 60 10", "wait 300", "tap 60 191",
                                          "wait 1500"};
// At 240 x 320: the title menu's Assistants -> Day/Night.
const std::vector<std::string> kToDayNight{"tap 40 10", "wait 300", "tap 60 10", "wait 300", "tap 60 261",
                                           "wait 1500"};

// A rectangle of a screenshot (at 240 x 320, scaled), row by row.
std::vector<plat::Pixel> Crop(const fs::path& png, int scale, int x, int y, int w, int h) {
  const plat::ImageResult image = plat::LoadImageFile(png.string());
  EXPECT_TRUE(image.ok()) << png << ": " << image.error;
  std::vector<plat::Pixel> out;
  if (!image.ok()) return out;
  for (int j = y * scale; j < (y + h) * scale; ++j)
    for (int i = x * scale; i < (x + w) * scale; ++i) out.push_back(image.surface.line(j)[i]);
  return out;
}

void Keep(const fs::path& from, const std::string& name) {
  fs::create_directories(fs::path(ORV_BUILD_DIR) / "roads");
  fs::copy_file(from, fs::path(ORV_BUILD_DIR) / "roads" / name, fs::copy_options::overwrite_existing);
}

// Sydney (GMT+10), the Events view from 2100-11-01: Mars and Jupiter meet
// 0 deg 37' apart on 2100-11-07 at 16:57 local (astronomy-engine,
// tests/reference/planet_event_instants.csv). Choosing the row sets the
// assistant's date field to 11/07/2100, as the assistant opened on that date
// writes it (it read 11/08/2100: the site's offset counted twice).
TEST_F(TimesOnTheirRoads, ThePlanetEventChosenAtSydneyIsOnItsDate) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  ScriptOptions options;
  options.keepHome = true;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fs::path home = root_ / ("events" + std::to_string(scale));
    ASSERT_FALSE(PrepareHomeAt(home, "Sydney", -33.8688, 151.2093, 600, options).empty());
    std::vector<std::string> road = RoadToSite2();
    road.insert(road.end(), kToPlanets.begin(), kToPlanets.end());
    // The view popup's Events row, the list, then its third row.
    road.insert(road.end(), {"tap 155 11", "wait 500", "tap 130 138", "wait 2000", "shot list", "tap 100 91",
                             "wait 1500", "shot chosen"});
    ScriptRun run = RunProgramScript(home, road, scale, "2100-11-01T21:00:00", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    const fs::path opened = root_ / ("opened" + std::to_string(scale));
    ASSERT_FALSE(PrepareHomeAt(opened, "Sydney", -33.8688, 151.2093, 600, options).empty());
    road = RoadToSite2();
    road.insert(road.end(), kToPlanets.begin(), kToPlanets.end());
    road.push_back("shot opened");
    run = RunProgramScript(opened, road, scale, "2100-11-07T12:00:00", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string suffix = "_" + std::to_string(240 * scale) + ".png";
    Keep(home / "list.png", "road_planet_events_sydney" + suffix);
    Keep(home / "chosen.png", "road_planet_event_chosen_sydney" + suffix);
    // The date field (96, 301, 72 wide).
    EXPECT_TRUE(Crop(home / "chosen.png", scale, 96, 301, 72, 14) == Crop(opened / "opened.png", scale, 96, 301, 72, 14))
        << "the chosen event's date is not 11/07/2100";
  }
}

// The main menu's value of a line (0 the site's, 1 the local time, 4 the
// Sun's rise, 7 and 8 the Moon's rise and set) at 240 x 320, scaled.
std::vector<plat::Pixel> MenuValue(const fs::path& png, int scale, int line) {
  return Crop(png, scale, 120, 113 + 13 * line, 80, 13);
}

// Whether the main menu's line, run at `minute` of the date, shows the
// local time of a run `slack` minutes before, at or after it: the main menu
// on a prepared folder at the site, at each of those minutes.
bool ReadsWithinAMinuteOf(const fs::path& root, const char* site, double lat, double lonEast, int offset,
                          const std::string& date, int minute, int line, int scale, const std::string& keep,
                          int slack = 1) {
  ScriptOptions options;
  options.keepHome = true;
  std::vector<std::vector<plat::Pixel>> locals;
  std::vector<plat::Pixel> value;
  for (int m = minute - slack; m <= minute + slack; ++m) {
    char clock[32];
    std::snprintf(clock, sizeof clock, "%sT%02d:%02d:00", date.c_str(), m / 60, m % 60);
    const fs::path home = root / (keep + "_" + std::to_string(scale) + "_" + std::to_string(m));
    EXPECT_FALSE(PrepareHomeAt(home, site, lat, lonEast, offset, options).empty());
    std::vector<std::string> road = RoadToSite2();
    road.push_back("shot menu");
    const ScriptRun run = RunProgramScript(home, road, scale, clock, options);
    EXPECT_EQ(run.status, 0) << run.errors;
    locals.push_back(MenuValue(home / "menu.png", scale, 1));
    if (m == minute) {
      value = MenuValue(home / "menu.png", scale, line);
      Keep(home / "menu.png", "road_main_menu_" + keep + "_" + std::to_string(240 * scale) + ".png");
    }
  }
  for (const auto& local : locals)
    if (!value.empty() && local == value) return true;
  return false;
}

// The South Pole (GMT+12) on 2027-09-21, the season's first sunrise at
// 14:45:08 (PyEphem, tests/reference/day_night_polar_days.csv): the main
// menu's Sun rise reads as its local time does within a minute of it (it
// read 14h26), and Day & Night shows the day length and its change in the
// row's width (kept for a look: it read "+573m44s").
TEST_F(TimesOnTheirRoads, TheFirstSunriseAtTheSouthPole) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  ScriptOptions options;
  options.keepHome = true;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    EXPECT_TRUE(ReadsWithinAMinuteOf(root_, "S Pole", -90.0, 0.0, 720, "2027-09-21", 14 * 60 + 45, 4, scale,
                                     "south_pole_rise"))
        << "the Sun's rise is not 14h45";
    const fs::path home = root_ / ("pole" + std::to_string(scale));
    ASSERT_FALSE(PrepareHomeAt(home, "S Pole", -90.0, 0.0, 720, options).empty());
    std::vector<std::string> road = RoadToSite2();
    road.insert(road.end(), kToDayNight.begin(), kToDayNight.end());
    road.push_back("shot day_night");
    const ScriptRun run = RunProgramScript(home, road, scale, "2027-09-21T14:45:00", options);
    EXPECT_EQ(run.status, 0) << run.errors;
    Keep(home / "day_night.png", "road_day_night_south_pole_" + std::to_string(240 * scale) + ".png");
  }
}

// McMurdo (GMT+13) on 2027-10-11: the Moon dips 3' below its limit, setting
// at 10:13:54 and rising at 10:59:19 (PyEphem,
// tests/reference/moon_grazes_pyephem.csv). The main menu's Moon lines read
// as its local time does at 10h14 and 10h59 (they read 10h09 and 11h04, then
// 10h13 and 11h00 with the limit of a site on the equator).
TEST_F(TimesOnTheirRoads, TheMoonGrazingItsLimitAtMcMurdo) {
  if (!HaveBuiltCatalogues()) GTEST_SKIP() << "no catalogue files built";
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    EXPECT_TRUE(ReadsWithinAMinuteOf(root_, "McMurdo", -77.85, 166.6667, 780, "2027-10-11", 10 * 60 + 14, 8, scale,
                                     "mcmurdo_moon_set", 0))
        << "the Moon's set is not 10h14";
    EXPECT_TRUE(ReadsWithinAMinuteOf(root_, "McMurdo", -77.85, 166.6667, 780, "2027-10-11", 10 * 60 + 59, 7, scale,
                                     "mcmurdo_moon_rise", 0))
        << "the Moon's rise is not 10h59";
  }
}

}  // namespace times_on_their_roads_test
