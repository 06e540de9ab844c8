// The planet views' colour table and orientation rows.
#include <cstddef>

#include <gtest/gtest.h>

#include "assistants/planet_views.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"

namespace {
// Checks the colours and mirror signs the planet views draw with, both held in globals. A test
// sets Preferences.NightMode first and then calls SetPlanetViewColors, because the table is filled
// from the mode in force at that call. Expected colours are packed with red in the low byte, then
// green, then blue.
constexpr uint32_t ViewRgb(int r, int g, int b) { return static_cast<uint32_t>(r | g << 8 | b << 16); }

class PlanetColours : public ::testing::Test {
 protected:
  // The mode and orientation are globals that outlive a test, so both go back to 0 here; the
  // colour table keeps its last contents until SetPlanetViewColors runs again.
  void TearDown() override {
    Preferences.NightMode = 0;
    SetPlanetViewOrientation(0);
  }
};

TEST_F(PlanetColours, DayAndNightTables) {
  Preferences.NightMode = 0;
  SetPlanetViewColors();
  const PlanetColorTableRecord& t = PlanetColorTable;
  const uint32_t day[5] = {ViewRgb(205, 205, 40), ViewRgb(0, 40, 220), ViewRgb(220, 0, 0), ViewRgb(0, 210, 40), ViewRgb(155, 150, 140)};
  uint32_t got[5];
  GetPlanetViewColors(got);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], day[i]) << i;
  EXPECT_EQ(t.stripBackground, ViewRgb(255, 255, 255));
  EXPECT_EQ(t.lightBand, ViewRgb(180, 180, 250));
  EXPECT_EQ(t.stripe, ViewRgb(0, 0, 120));

  // Level 1: L = 102; the reds step by 249 modulo 256.
  Preferences.NightMode = 1;
  // The reds below are worked out from 102, so another level stops the test here.
  ASSERT_EQ(GetNightRedLevel(), 102);
  SetPlanetViewColors();
  GetPlanetViewColors(got);
  // Adding 249 in a byte takes away 7: 102 + 249 = 351, less 256 is 95.
  const int reds[5] = {102, 95, 88, 81, 74};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], ViewRgb(reds[i], 0, 0)) << i;
  EXPECT_EQ(t.text, ViewRgb(102 - 25, 0, 0));
  // The strip and its cursor band in reds alone: no blue stripe at night.
  EXPECT_EQ(t.stripe, ViewRgb(51, 0, 0));
  EXPECT_EQ(t.stripBackground, t.stripe);
  EXPECT_EQ(t.lightBand, ViewRgb(25, 0, 0));
  EXPECT_EQ(t.black, 0u);
  EXPECT_EQ(t.cursorRed, ViewRgb(102, 0, 0));
  for (int level = 1; level <= 3; ++level) {
    Preferences.NightMode = level;
    SetPlanetViewColors();
    for (uint32_t c : PlanetColorTable.moons) EXPECT_NE(c, 0u) << level;  // never the view's black
    const PlanetColorTableRecord& n = PlanetColorTable;
    for (uint32_t c : {n.moons[0], n.moons[1], n.moons[2], n.moons[3], n.moons[4], n.text, n.stripe, n.lightBand,
                       n.stripBackground, n.cursorRed}) {
      // The mask covers the green and blue bytes, leaving out the low red one.
      EXPECT_EQ(c & 0xFFFF00u, 0u) << "level " << level << ": no green or blue, colour " << std::hex << c;
      EXPECT_LE(static_cast<int>(c & 0xFF), GetNightRedLevel()) << "level " << level << ": no brighter than its red";
    }
  }
}

// The satellite colours follow the black entry: moons[-1] is the background.
TEST_F(PlanetColours, BlackEntryPrecedesTheSatelliteColours) {
  // A field or padding between the two would make moons[-1] read something else.
  EXPECT_EQ(offsetof(PlanetColorTableRecord, moons), offsetof(PlanetColorTableRecord, black) + sizeof(uint32_t));
}

TEST_F(PlanetColours, OrientationRows) {
  const struct {
    int row, flipX, flipY;
  } rows[] = {{0, 1, 1}, {1, 1, -1}, {2, -1, -1}, {3, -1, 1}, {6, -1, -1}, {-1, -1, 1}};
  for (const auto& r : rows) {
    SetPlanetViewOrientation(r.row);
    EXPECT_EQ(PlanetViewOrientation.flipX, r.flipX) << r.row;
    EXPECT_EQ(PlanetViewOrientation.flipY, r.flipY) << r.row;
    // Rows wrap both ways: 6 gives 2, while -1 % 4 is -1 in C++, so adding 4 gives 3.
    EXPECT_EQ(GetPlanetViewOrientation(), ((r.row % 4) + 4) % 4);
  }
  EXPECT_EQ(PlanetFormDateRecord{}.minute, -1);
}
}  // namespace
