// Taps on the sky chart through the whole program, run headless on a fresh
// user folder over the built catalogue files: the Messier list on the chart
// at 30 degrees with the Telrad circles on, then a tap on a star and one on
// empty sky. Away from the title, the information bar and the chosen
// object's marks (the one the chart was drawn for, and the last tapped), the
// chart is the drawing as it was before the taps, pixel for pixel: a tap
// leaves no piece of an earlier drawing (torn circles, doubled labels, the
// first object's picture), and a box closed over the chart brings none back.
// In the Whole Sky and the Sky Map, at 240 x 320 and 480 x 640; the pictures
// in screenshots/chart_tap_redraw/.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image.h"

namespace {

namespace fs = std::filesystem;

struct RedrawPoint {
  int x, y;
};

class ChartTapRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(ORV_BUILD_DIR) / "screenshots" / "chart_tap_redraw";
    fs::create_directories(root_);
  }

  // Runs the program at the size on a fresh user folder with the script;
  // standard error, empty when all went well.
  std::string Run(const std::string& screen, const std::string& lines) {
    const fs::path home = root_ / "home", script = root_ / "script.txt", errors = root_ / "stderr.txt";
    fs::remove_all(home);
    fs::create_directories(home);
    std::ofstream(script) << lines << "quit\n";
    const std::string command = std::string(ORV_BUILD_DIR) + "/orvinelle --headless --home " + home.string() +
                                " --clock 2026-12-15T21:30:00 --screen " + screen + " --script " + script.string() +
                                " 2>" + errors.string();
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) said += "\nstatus " + std::to_string(status);
    return said;
  }

  fs::path root_;
};

// A tap at 240 x 320 coordinates, doubled at 480 x 640.
std::string RedrawTap(RedrawPoint p, int scale) {
  return "tap " + std::to_string(p.x * scale) + " " + std::to_string(p.y * scale) + "\nwait 300\n";
}

TEST_F(ChartTapRedraw, TapsLeaveTheRestOfTheChartAsDrawn) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_obj_1k.ppc"))
    GTEST_SKIP() << "no catalogue files built";
  // Main menu "M" (the Messier list on the chart), the zoom popup's 30
  // degrees, the Telrad button; in 240 x 320 coordinates.
  const RedrawPoint kMessier{177, 258}, kZoom{55, 12}, kThirty{60, 125}, kTelrad{229, 131};
  const RedrawPoint kGear{33, 12}, kSkyMap{60, 109};
  const RedrawPoint kStar{97, 120}, kEmptySky{150, 230};  // beta Tauri; sky without a star near
  const struct {
    const char* name;
    bool skyMap;
    RedrawPoint centre;  // where the chart puts its object
  } modes[] = {{"whole_sky", false, {120, 170}}, {"sky_map", true, {120, 160}}};
  for (int scale : {1, 2}) {
    const std::string screen = scale == 1 ? "240x320" : "480x640";
    for (const auto& mode : modes) {
      const std::string name = std::string(mode.name) + "_" + screen;
      SCOPED_TRACE(name);
      const std::string before = (root_ / (name + "_before.png")).string();
      const std::string after = (root_ / (name + "_after.png")).string();
      std::string script = RedrawTap(kMessier, scale) + RedrawTap(kZoom, scale) + RedrawTap(kThirty, scale) +
                           RedrawTap(kTelrad, scale);
      if (mode.skyMap) script += RedrawTap(kGear, scale) + RedrawTap(kSkyMap, scale);
      script += "screenshot " + before + "\n" + RedrawTap(kStar, scale) + RedrawTap(kEmptySky, scale);
      script += "screenshot " + after + "\n";
      ASSERT_EQ(Run(screen, script), "");
      const plat::ImageResult a = plat::LoadImageFile(before), b = plat::LoadImageFile(after);
      ASSERT_TRUE(a.ok() && b.ok()) << a.error << b.error;
      ASSERT_EQ(a.surface.width(), 240 * scale);
      ASSERT_EQ(b.surface.height(), 320 * scale);
      // What may change, in 240 x 320 units: the title band with the
      // object's picture, the information bar with the compass, the first
      // object's marker and name, the last tap's marker.
      const auto changes = [&](int x, int y) {
        const double u = double(x) / scale, v = double(y) / scale;
        const auto near = [&](RedrawPoint p, int left, int right, int up, int down) {
          return u >= p.x - left && u <= p.x + right && v >= p.y - up && v <= p.y + down;
        };
        return v < 66 || v >= 248 || near(mode.centre, 9, 24, 9, 12) || near(kEmptySky, 12, 12, 12, 12);
      };
      int left = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < a.surface.height(); ++y)
        for (int x = 0; x < a.surface.width(); ++x)
          if (!changes(x, y) && a.surface.get(x, y) != b.surface.get(x, y) && left++ == 0) firstX = x, firstY = y;
      EXPECT_EQ(left, 0) << "pixels of the old drawing changed, the first at (" << firstX << ", " << firstY << "): "
                         << after;
      // The picture of the object the chart was drawn for (M1, at the top
      // left) goes once another is chosen.
      int picture = 0;
      for (int y = 21 * scale; y < 61 * scale; ++y)
        for (int x = 0; x < 40 * scale; ++x) picture += a.surface.get(x, y) == b.surface.get(x, y);
      EXPECT_LT(picture, 40 * 40 * scale * scale / 2) << "M1's picture is still shown: " << after;
    }
  }
}

// A star tapped in the Whole Sky, then a box over the chart left without a
// change: a popup closed with Escape, the NightMode settings open over the
// chart's top; by day and at night. Under the box and after it the chart is
// the one the tap left, pixel for pixel: the tapped star's mark and none
// where the object the chart was drawn for had its mark before the tap.
TEST_F(ChartTapRedraw, BoxesOverTheChartKeepTheTappedMark) {
  if (!fs::exists(fs::path(ORV_BUILD_DIR) / "data" / "orvinelle_obj_1k.ppc"))
    GTEST_SKIP() << "no catalogue files built";
  // In 240 x 320 coordinates: main menu "M", the zoom popup's 30 degrees,
  // beta Tauri, the gear's NightMode row; M1's mark before the tap.
  const RedrawPoint kMessier{177, 258}, kZoom{55, 12}, kThirty{60, 125}, kStar{97, 120};
  const RedrawPoint kGear{33, 12}, kNightMode{60, 45}, kM1{120, 170};
  const RedrawPoint kLevelOne{144, 70}, kNightOk{25, 70};  // in the NightMode settings
  const struct {
    const char* name;
    std::vector<RedrawPoint> open;  // taps that open the box
    int covers;                     // the box's height (240 x 320 units) while it is compared; 0: once closed
  } boxes[] = {{"zoom_popup", {kZoom}, 0}, {"gear_popup", {kGear}, 0}, {"night_mode", {kGear, kNightMode}, 88}};
  for (int scale : {1, 2}) {
    for (const bool night : {false, true}) {
      for (const auto& box : boxes) {
        const std::string screen = scale == 1 ? "240x320" : "480x640";
        const std::string name = std::string("box_") + box.name + "_" + screen + (night ? "_night" : "_day");
        SCOPED_TRACE(name);
        const std::string tapped = (root_ / (name + "_tapped.png")).string();
        const std::string shown = (root_ / (name + "_shown.png")).string();
        std::string script = RedrawTap(kMessier, scale);
        if (night)
          script += RedrawTap(kGear, scale) + RedrawTap(kNightMode, scale) + RedrawTap(kLevelOne, scale) +
                    RedrawTap(kNightOk, scale);
        script += RedrawTap(kZoom, scale) + RedrawTap(kThirty, scale) + RedrawTap(kStar, scale) + "screenshot " +
                  tapped + "\n";
        for (const RedrawPoint& p : box.open) script += RedrawTap(p, scale);
        if (box.covers)
          script += "screenshot " + shown + "\nkey escape\nwait 300\n";
        else
          script += "key escape\nwait 300\nscreenshot " + shown + "\n";
        ASSERT_EQ(Run(screen, script), "");
        const plat::ImageResult a = plat::LoadImageFile(tapped), b = plat::LoadImageFile(shown);
        ASSERT_TRUE(a.ok() && b.ok()) << a.error << b.error;
        ASSERT_EQ(a.surface.width(), b.surface.width());
        ASSERT_EQ(a.surface.height(), b.surface.height());
        int changed = 0, nearM1 = 0, firstX = -1, firstY = -1;
        for (int y = (box.covers + 2) * scale; y < a.surface.height(); ++y)
          for (int x = 0; x < a.surface.width(); ++x) {
            if (a.surface.get(x, y) == b.surface.get(x, y)) continue;
            if (changed++ == 0) firstX = x, firstY = y;
            nearM1 += std::abs(x / scale - kM1.x) <= 12 && std::abs(y / scale - kM1.y) <= 12;
          }
        EXPECT_EQ(changed, 0) << nearM1 << " of them around M1's old mark; the first at (" << firstX << ", " << firstY
                              << "): " << shown;
      }
    }
  }
}

}  // namespace
