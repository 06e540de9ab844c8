// Contact sheets for looking at: every bitmap resource at 1x and 2x, by day and
// at each night level, with the transparent strips and the Moon phase drawing,
// and a sheet of text in every font slot. Written under the build tree.
#include "drawing_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Takes the ids from the file names: 3993.png gives 3993, and a name with anything but digits is
// left out. Folders are listed in no set order, so sorting keeps the sheets alike from run to run.
std::vector<int> BitmapIds() {
  std::vector<int> ids;
  for (const auto& e : std::filesystem::directory_iterator(std::string(ORV_SOURCE_DIR) + "/resources/bitmaps")) {
    const std::string stem = e.path().stem().string();
    if (e.path().extension() == ".png" && !stem.empty() &&
        std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
      ids.push_back(std::stoi(stem));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Each sheet goes through the same steps: Reset for the scale, a canvas as target, drawing,
// SavePng, and then letting go of the target and the strips or fonts.
class SheetsTest : public DrawingTest {
 protected:
  // A canvas as the draw target, its DC holding the default face at the scale.
  OffscreenWindow* Canvas(int w, int h, int scale, plat::Pixel fill) {
    OffscreenWindow* s = Target(w, h, fill);
    // The face goes into the DC directly and not through FontSet, so the slot number is set to
    // match by hand. At scale 2 the size is -24.
    s->dc->SetFont(plat::Font::Create({-12 * scale, 400, ""}));
    DrawTarget.fontSlot = 0;
    return s;
  }
  static void Label(const char* text, int x, int y, uint32_t colour) {
    SetDrawTextColor(colour);
    DrawTextAt(text, static_cast<int>(std::strlen(text)), x, y);
  }
  static std::string Out(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "sheets";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
};

TEST_F(SheetsTest, EveryBitmapAtEachScaleAndNightLevel) {
  const std::vector<int> ids = BitmapIds();
  ASSERT_FALSE(ids.empty());
  for (int scale : {1, 2}) {
    for (int level = 0; level <= 3; ++level) {
      Reset(96 * scale);
      Preferences.NightMode = level;
      InitColorScheme();
      const int width = 900 * scale, height = 1400 * scale;  // room for the Messier thumbnails
      SurfaceHolder sheet(Canvas(width, height, scale, 0x2108));  // dark grey shows black keys
      char text[64];
      std::snprintf(text, sizeof text, "scale %d, night level %d", scale, level);
      Label(text, 4 * scale, 2 * scale, 0xFFFFFF);
      int x = 4 * scale, y = 20 * scale, rowHeight = 0;
      for (int id : ids) {
        OffscreenWindow* probe = LoadBitmapOffscreen16(id);
        ASSERT_NE(probe, nullptr) << id;
        const int w = probe->width * scale, h = probe->height * scale;
        DeleteOffscreen(probe);
        // A bitmap that would cross the right margin starts a new row. At scale 1 the limit is
        // 896, so one 100 wide at x = 800 moves to x = 4. The 16 added below the row leaves space
        // for the ids.
        if (x + w > width - 4 * scale) {
          x = 4 * scale;
          y += rowHeight + 16 * scale;
          rowHeight = 0;
        }
        DrawBitmap(id, x, y);
        std::snprintf(text, sizeof text, "%d", id);
        Label(text, x, y + h + scale, 0xFFFFFF);
        // Small bitmaps still take a column 30 wide, which helps to keep the labels apart: at
        // scale 1, width 16 moves x by 38 and width 50 by 58.
        x += std::max(w, 30 * scale) + 8 * scale;
        rowHeight = std::max(rowHeight, h);
      }
      // Transparent stamps: chart symbols on black and white charts, body icons.
      y += rowHeight + 20 * scale;
      const struct {
        int style;
        uint32_t back;
      } charts[] = {{0, 0x000000}, {2, 0xFFFFFF}};
      for (const auto& c : charts) {
        SetForeColor(c.back);
        const Rect band{4 * scale, y, 8 * 26 * scale + 8, 26 * scale};
        FillRectangle(&band, 0);
        LoadChartIconStrip(c.style);
        // Cells are 26 wide and placed by their middle: at scale 1, cell 2 is drawn at x = 4 + 13
        // + 52 = 69.
        for (int cell = 0; cell < 8; ++cell) DrawChartIcon(cell, 4 * scale + 13 * scale + cell * 26 * scale, y + 13 * scale);
        y += 30 * scale;
      }
      for (int cell = 0; cell < 14; ++cell) DrawIconStrip(cell, 0, 4 * scale + 16 * scale + cell * 32 * scale, y + 16 * scale);
      y += 36 * scale;
      const double phases[] = {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9};
      for (int i = 0; i < 7; ++i)
        DrawMoonPhaseImage(3993, 3994, 64 * scale, 64 * scale, 4 * scale + i * 70 * scale, y, phases[i]);
      // More bitmaps make the rows reach lower; the test stops here when the Moon row no longer
      // fits, and height has to grow.
      ASSERT_LT(y + 64 * scale, height);
      std::snprintf(text, sizeof text, "bitmaps_%dx_night%d.png", scale, level);
      std::string error;
      EXPECT_TRUE(plat::SavePng(*sheet->bitmap, Out(text), &error)) << error;
      SetDrawTarget(nullptr);
      FreeIconStrips();
    }
  }
}

TEST_F(SheetsTest, TextInEverySlot) {
  for (int scale : {1, 2}) {
    Reset(96 * scale);
    SurfaceHolder sheet(Canvas(360 * scale, 150 * scale, scale, 0x7FFF));
    char text[96];
    int y = 2 * scale;
    for (int slot = 0; slot < kFontSlotCount; ++slot) {
      FontSet(slot);
      SetDrawTextColor(0x000000);
      std::snprintf(text, sizeof text, "%d", slot);
      DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), 2 * scale, y);
      if (slot < 6) {
        // The literal is split after \xB0 because a hex escape takes in all the hex digits that
        // follow, and the 45 would become part of it.
        std::snprintf(text, sizeof text, "Jupiter 23h45.0 -70\xB0" "45.0 Mira \x95 M31 Hobbyist");
        DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), 20 * scale, y);
      } else {
        int x = 20 * scale;
        for (char c = 'a'; c <= 'x'; ++c) {
          DrawSymbolChar(c, x, y);
          // The glyph is looked up by its own code, 0x3B1 for 'a' (0x61) and 0x3C8 for 'x' (0x78),
          // and its advance sets where the next symbol starts.
          x += FontSlots[static_cast<size_t>(slot)]->glyph(static_cast<char32_t>(0x350 + c)).advance;
        }
      }
      y += FontSlots[static_cast<size_t>(slot)]->metrics().height + 2 * scale;
    }
    FontSet(0);
    Label("DrawTextAt in slot 2 for slot 0", 20 * scale, y, 0x0000FF);
    std::snprintf(text, sizeof text, "text_%dx.png", scale);
    std::string error;
    EXPECT_TRUE(plat::SavePng(*sheet->bitmap, Out(text), &error)) << error;
    SetDrawTarget(nullptr);
    DeleteFonts();
  }
}

}  // namespace
