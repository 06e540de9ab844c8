// The description page of the object information: the raw text under
// "Dreyer desc." and its expansion under "Translation", by day and by
// night at 96 and 192 dpi; PNGs in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalog/catalog_set.h"
#include "catalog/dreyer.h"
#include "tests/catalog/star_fixture.h"
#include "tests/shell/drawing_fixture.h"
#include "tests/support/info_recorder.h"
#include "tools/ppcbuild/body_builder.h"

namespace {

// Paints the description page into an off-screen target and judges it by its pixels. SetUp builds
// the description file from the test data into a temporary folder and opens it in DescriptionSlot,
// which the page depends on. Each target starts filled with 0x1234, so a pixel that still has this
// value was not painted. The tests use that to tell the erased area, the text and the untouched
// surroundings apart.
class DescriptionPage : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    ResetCatalogs(folder.path());
    std::string log, error;
    ASSERT_TRUE(ppc::BuildDescriptionFile(std::string(ORV_TEST_DATA) + "/bodies/descriptions.txt",
                                          folder.data(), log, error))
        << error;
    ASSERT_EQ(OpenCatalogFile(DescriptionSlot, kDataFolder, kDescriptionFile), 1);
  }
  void TearDown() override {
    CloseAllCatalogs();
    ResetCatalogs(folder.path());
    DrawingTest::TearDown();
  }
  static ObjectRecord Object(uint32_t code, int32_t number, int32_t type = 6) {
    ObjectRecord o{};
    o.Catalog = code;
    o.Number = number;
    o.Type = type;
    return o;
  }
  ::TempFolder folder;
  InfoRecorder info;
};

TEST_F(DescriptionPage, DrawsTheTextAndItsTranslation) {
  const std::string out = std::string(ORV_BUILD_DIR) + "/test_files/catalog/";
  std::filesystem::create_directories(out);
  for (int scale : {1, 2}) {
    for (int night : {0, 2}) {
      Reset(96 * scale);
      Preferences.NightMode = night;
      InitColorScheme();
      SurfaceHolder screen(Target(240 * scale, 320 * scale, 0x1234));
      // The form's own font, as the window system gives it at this density.
      screen->dc->SetFont(plat::Font::Create({-12 * scale, 400, ""}));
      DrawTarget.fontSlot = 0;
      SetDrawTextColor(GetForeColor());
      SetBackColor(GetBackColor());
      const Rect area{4 * scale, 30 * scale, 232 * scale, 260 * scale};
      ASSERT_EQ(DreyerDescriptionPage(Object(42, 7009), area), 1);
      // The page is erased to the background, text drawn inside it only.
      const plat::Pixel back = screen.at(area.x + area.width - 1, area.y + area.height - 1);
      // back was sampled at the area's bottom right corner, (235, 289) at scale 1, so the text
      // must leave that corner blank.
      EXPECT_NE(back, 0x1234);
      int inked = 0;
      // Drawn lists the pixels that differ from back. Those outside the area are listed too, since
      // they still hold the fill; the rest count as text.
      for (const auto& [x, y] : Drawn(screen.s, back)) {
        if (x < area.x || x >= area.x + area.width || y < area.y || y >= area.y + area.height) {
          EXPECT_EQ(screen.at(x, y), 0x1234) << x << "," << y;
        } else {
          ++inked;
        }
      }
      // The pixel count grows with the square of the scale: 400 at 96 dpi, 1600 at 192.
      EXPECT_GT(inked, 400 * scale * scale);
      WritePng(*screen->bitmap, out + "ngc7009_" + std::to_string(scale) + "x" +
                                    (night ? "_night" : "_day") + ".png");
      // The target is detached before screen goes out of scope, and the fonts are dropped because
      // the next pass may use another density.
      SetDrawTarget(nullptr);
      DeleteFonts();
    }
  }
  EXPECT_TRUE(info.messages().empty());
}

TEST_F(DescriptionPage, StaysEmptyWithoutADescription) {
  const struct {
    ObjectRecord object;
    const char* why;
  } cases[] = {
      {Object(42, 7010), "no record"},
      {Object(42, 7009, 27), "a planet"},
      {Object(54, 7009), "a catalogue without descriptions"},
  };
  for (const auto& c : cases) {
    SurfaceHolder screen(Target(100, 100, 0x1234));
    EXPECT_EQ(DreyerDescriptionPage(c.object, Rect{10, 10, 80, 80}), 0) << c.why;
    const plat::Pixel back = screen.at(50, 50);
    EXPECT_NE(back, 0x1234) << c.why;  // erased
    // 10000 - 6400 = 3600 pixels differ from the background: the frame around the area, and
    // nothing inside it, so no text was drawn.
    EXPECT_EQ(Drawn(screen.s, back).size(), size_t(100 * 100 - 80 * 80)) << c.why;
    SetDrawTarget(nullptr);
  }
  // Object 7009 has a description in the test above, so the 0 here comes from the closed slot
  // alone.
  CloseCatalogFile(DescriptionSlot);
  SurfaceHolder screen(Target(100, 100, 0x1234));
  EXPECT_EQ(DreyerDescriptionPage(Object(42, 7009), Rect{10, 10, 80, 80}), 0);
  EXPECT_FALSE(DreyerDescriptionsInstalled());
  EXPECT_TRUE(info.messages().empty());
}

}  // namespace
