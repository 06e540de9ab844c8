/*
 * Checks the colours of each night level, the system palette that is swapped along with them, and
 * the filter that reduces pixels to red. Enter sets the level in Preferences and applies it, as
 * both are read by the code under test, and Palette takes a snapshot to compare before and after.
 */
#include "drawing_fixture.h"

#include "platform/syscolor.h"

namespace {

namespace sc = plat::syscolor;

class ColorSchemeTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    plat::ResetSysColors();
    // The palette and this flag outlive a test. Left set, the flag would let a later change to
    // level 0 install colours saved by another test.
    savedSysColorsValid = 0;
  }
  void TearDown() override {
    plat::ResetSysColors();
    savedSysColorsValid = 0;
    DrawingTest::TearDown();
  }
  static void Enter(int level) {
    Preferences.NightMode = level;
    ApplyNightColors(level);
  }
  static std::array<uint32_t, sc::kCount> Palette() {
    std::array<uint32_t, sc::kCount> p{};
    for (int i = 0; i < sc::kCount; ++i) p[static_cast<size_t>(i)] = plat::GetSysColor(i);
    return p;
  }
};

TEST_F(ColorSchemeTest, SchemeByLevel) {
  const struct {
    int level;
    uint32_t back, fore, select, selectText, menu, buttonFace;
  } cases[] = {
      {1, 0x000000, 0x000066, 0x000066, 0x000000, 0x00000F, 0x000066},
      {2, 0x000000, 0x00008C, 0x00008C, 0x000000, 0x000014, 0x00008C},
      {3, 0x000000, 0x0000CC, 0x0000CC, 0x000000, 0x000019, 0x0000CC},
  };
  for (const auto& c : cases) {
    Enter(c.level);
    EXPECT_EQ(GetBackColor(), c.back) << c.level;
    EXPECT_EQ(GetForeColor(), c.fore) << c.level;
    EXPECT_EQ(GetSelectColor(), c.select) << c.level;
    EXPECT_EQ(GetSelectTextColor(), c.selectText) << c.level;
    EXPECT_EQ(plat::GetSysColor(sc::kMenu), c.menu) << c.level;
    EXPECT_EQ(plat::GetSysColor(sc::kButtonFace), c.buttonFace) << c.level;
    EXPECT_EQ(plat::GetSysColor(sc::kWindowText), c.fore) << c.level;
    EXPECT_EQ(plat::GetSysColor(sc::kWindow), 0x000001u) << c.level;
  }
}

TEST_F(ColorSchemeTest, DayLevelChangesNoPaletteUnlessSaved) {
  const auto before = Palette();
  Enter(0);
  EXPECT_EQ(GetForeColor(), 0x000000u);
  EXPECT_EQ(GetSelectColor(), 0xC8403Eu);
  EXPECT_EQ(GetSelectTextColor(), 0xFFFFFFu);
  EXPECT_EQ(GetBackColor(), 0xFFFFFFu);
  EXPECT_EQ(Palette(), before);
}

TEST_F(ColorSchemeTest, LeavingNightRestoresTheColoursOfBeforeTheFirstNight) {
  const auto before = Palette();
  Enter(1);
  // Going from one night level to another must not save again, or the red palette of level 1 would
  // replace the day colours to be restored.
  Enter(3);
  EXPECT_NE(Palette(), before);
  Enter(0);
  EXPECT_EQ(Palette(), before);
}

TEST_F(ColorSchemeTest, DefaultSetIsInstalledOnLeavingNight) {
  // Loading a set counts as saving one, so entering level 0 installs it although no night level
  // came before.
  LoadDefaultSysColors(2005);
  Enter(0);
  EXPECT_EQ(plat::GetSysColor(sc::kActiveCaption), 0xD39137u);
  EXPECT_EQ(plat::GetSysColor(sc::kMenuText), 0x7F4E0Cu);
  LoadDefaultSysColors(2003);
  Enter(0);
  EXPECT_EQ(plat::GetSysColor(sc::kButtonFace), 0xC0CCD9u);
}

// Only red survives: white and pure red both give 0x7800 at level 3, and green gives black. Levels
// outside 1 to 3 leave the pixel as it is.
TEST_F(ColorSchemeTest, NightFilterValues) {
  const struct {
    int level;
    plat::Pixel in, out;
  } cases[] = {
      {3, 0x7FFF, 0x7800}, {3, 0x03E0, 0x0000}, {3, 0x7C00, 0x7800}, {1, 0x7FFF, 0x3800},
      {1, 0x03E0, 0x0000}, {1, 0x0001, 0x0000}, {2, 0x7FFF, 0x5000}, {2, 0x0800, 0x0000},
      {2, 0x7C00, 0x5000}, {0, 0x1234, 0x1234}, {4, 0x1234, 0x1234},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NightFilterPixel(c.in, c.level), c.out) << c.level << " " << std::hex << c.in;
    SurfaceHolder s(CreateOffscreenDIB(3, 2, 16, 0));  // the padding column is filtered too
    s->bitmap->Fill(c.in);
    Preferences.NightMode = c.level;
    ApplyNightFilter(s.s);
    // Three 16-bit pixels take 6 bytes and a row is padded to 8, so this loop sees 8 pixels, not
    // 6.
    for (plat::Pixel p : s->bitmap->memory()) EXPECT_EQ(p, c.out);
  }
}

// Keys are filtered as 24-bit colours and pictures as 15-bit pixels. Both ways must end on the
// same pixel, or a key would no longer match and the picture's background would be drawn.
TEST_F(ColorSchemeTest, FilteredKeyColourMatchesFilteredPixels) {
  for (int level = 1; level <= 3; ++level)
    for (uint32_t key : {0xFFFFFFu, 0x000000u, 0x00FF00u})
      EXPECT_EQ(plat::ToPixel(NightFilterColor(key, level)), NightFilterPixel(plat::ToPixel(key), level))
          << level << " " << std::hex << key;
}

}  // namespace
