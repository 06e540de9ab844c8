/*
 * Checks the table of font slots, the text drawn and measured with them, and the check of font
 * files made at the start. Begin gives the draw window a base font, FontSet builds the slots and
 * selects one, and the text functions then work with the selected slot. The current index and the
 * slots are shared state: DeleteFonts drops the fonts but keeps the index. The last test works on
 * font files in folders of its own instead of on a draw window.
 */
#include "drawing_fixture.h"

#include <fstream>
#include <functional>

#include "shell/angle_draw.h"
#include "platform/font.h"
#include "shell/text_buffer.h"

namespace {

class FontsTest : public DrawingTest {
 protected:
  // A draw window on `screen_` whose DC holds a font of em height `base`.
  void Begin(int dpi, int base) {
    // Reset also deletes the slots, so the next FontSet builds them for the new dpi and base
    // height.
    Reset(dpi);
    screen_ = plat::Surface(200, 60);
    screen_.Fill(0x7FFF);
    plat::DC dc(screen_);
    dc.SetFont(plat::Font::Create({base, 400, ""}));
    SetDrawWindow(0, dc);
    // FontSet returns the previous index, so a known starting slot is needed for that result to be
    // predictable.
    DrawTarget.fontSlot = 0;
    SetDrawTextColor(0x000000);
  }
  // Counts the pixels that differ from the white Begin filled in, whatever their colour.
  int Inked() const {
    int n = 0;
    for (int y = 0; y < screen_.height(); ++y)
      for (int x = 0; x < screen_.width(); ++x) n += screen_.get(x, y) != 0x7FFF;
    return n;
  }
  // A member and not a local of Begin, because drawing goes on after Begin returns. TearDown
  // releases the draw target before this surface is destroyed.
  plat::Surface screen_;
};

TEST_F(FontsTest, SlotHeightsWeightsAndFaces) {
  const struct {
    int dpi, base;
    int heights[8];
  } cases[] = {
      {96, -12, {-12, -11, -9, -8, -11, -10, -11, -8}},
      {192, -24, {-24, -21, -18, -15, -21, -18, -21, -15}},
      {144, -18, {-18, -17, -14, -13, -17, -16, -17, -13}},
  };
  for (const auto& c : cases) {
    Begin(c.dpi, c.base);
    // Selecting one slot builds the whole table, which the loop below depends on.
    FontSet(0);
    for (int i = 0; i < kFontSlotCount; ++i) {
      ASSERT_NE(FontSlots[i], nullptr) << i;
      EXPECT_EQ(FontSlots[i]->spec().height, c.heights[i]) << c.dpi << " slot " << i;
      // Slots 1, 3 and 5 to 7 are bold; 6 and 7 also use the symbol face.
      const bool bold = i == 1 || i == 3 || i >= 5;
      EXPECT_EQ(FontSlots[i]->spec().weight, bold ? 700 : 400) << i;
      EXPECT_EQ(FontSlots[i]->spec().face, i >= 6 ? "ZIDUVIR_" : "") << i;
    }
    DeleteFonts();
  }
}

TEST_F(FontsTest, FontSetSelectsAndRemembersTheIndex) {
  Begin(96, -12);
  EXPECT_EQ(FontSet(4), 0);
  EXPECT_EQ(GetDrawDC()->fontHandle(), FontSlots[4]);
  // An index past the table is still remembered, so the current index reads 9 while the DC keeps
  // the font of slot 4. The return value is the index before the call.
  EXPECT_EQ(FontSet(9), 4);  // selects nothing
  EXPECT_EQ(GetCurrentFont(), 9);
  EXPECT_EQ(GetDrawDC()->fontHandle(), FontSlots[4]);
  DeleteFonts();
  EXPECT_EQ(GetCurrentFont(), 9);
}

TEST_F(FontsTest, DrawTextAtUsesSlotTwoForSlotZero) {
  Begin(96, -12);
  FontSet(0);
  DrawTextAt("Saturn", 6, 0, 0);
  // With slot 0 current the text borrows slot 2, and the index, the font and the back mode must be
  // in place again afterwards.
  EXPECT_EQ(GetCurrentFont(), 0);
  EXPECT_EQ(GetDrawDC()->fontHandle(), FontSlots[0]);
  EXPECT_EQ(GetDrawDC()->backMode(), plat::BackMode::Opaque);
  FontSet(2);
  EXPECT_EQ(CharsWidth("Saturn", 6), FontSlots[2]->TextWidth(U"Saturn"));
}

TEST_F(FontsTest, CharsAreCutToTheLength) {
  Begin(96, -12);
  FontSet(0);
  const struct {
    int length;
    // A length beyond the text stops at its end, and zero or a negative length measures as empty
    // text.
    const char32_t* drawn;
  } cases[] = {{3, U"Sat"}, {10, U"Saturn"}, {0, U""}, {-4, U""}};
  for (const auto& c : cases)
    EXPECT_EQ(CharsWidth("Saturn", c.length), FontSlots[0]->TextWidth(c.drawn)) << c.length;
  EXPECT_EQ(CharsHeight(), FontSlots[0]->metrics().height);
}

TEST_F(FontsTest, TransparentTextLeavesTheBackground) {
  Begin(96, -12);
  FontSet(1);
  // Black behind a blank makes a filled cell visible on the white screen.
  SetBackColor(0x000000);
  DrawTextAt(" ", 1, 0, 0);
  EXPECT_EQ(Inked(), 0);  // a blank on a transparent background draws nothing
  SetTransparentText(0);
  DrawTextAt(" ", 1, 0, 0);
  // TearDown makes no call for this setting, so it is put back here.
  SetTransparentText(1);
  EXPECT_GT(Inked(), 0);  // the cell is filled with the back colour
}

TEST_F(FontsTest, SymbolCodesLandOnGreekLetters) {
  Begin(96, -12);
  FontSet(6);
  const plat::Font& symbols = *FontSlots[6];
  const struct {
    int code;
    char32_t ch;
  } cases[] = {{'a', U'\u03B1'}, {'b', U'\u03B2'}, {'y', U'\u03C9'}, {5, U'\u0355'}, {255, U'\u034F'}};
  // The code is a signed byte added to 0x350: 'a' is 0x61 and gives 0x3B1, while 255 counts as -1
  // and gives 0x34F. A glyph is required just for the letters.
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<char32_t>(0x350 + static_cast<int8_t>(c.code & 0xFF)), c.ch);
    if (c.code >= 'a' && c.code <= 'z') {
      EXPECT_FALSE(symbols.glyph(c.ch).coverage.empty()) << c.code;
    }
  }
  DrawSymbolChar('a', 10, 10);
  EXPECT_GT(Inked(), 0);
}

TEST_F(FontsTest, AngleWithHemisphereIsDrawnAsText) {
  Begin(96, -12);
  FontSet(0);
  // TearDown does not reset DecFormat, so the test keeps the old value and restores it at the end.
  const int before = Preferences.DecFormat;
  Preferences.DecFormat = 1;
  DrawAngleWithHemisphere(-33.5, 'N', 'S', 2, 2);
  // A negative angle takes the second letter and loses its sign, and half a degree becomes 30.0
  // minutes. The literal is split because \xB0 would otherwise take the following digits into the
  // escape.
  EXPECT_STREQ(txtBuffer, "33\xB0" "30.0S");
  EXPECT_EQ(Preferences.DecFormat, 1);
  EXPECT_GT(Inked(), 0);
  Preferences.DecFormat = before;
}

// The start's font check on a system folder and a program folder of our own:
// a missing, unreadable or cut file is named, and only then.
TEST_F(FontsTest, TheStartCheckNamesAFontFileThatCannotBeLoaded) {
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
  const std::string system = TempFolder("system"), own = TempFolder("own");
  auto garbage = [](const std::string& path) { std::ofstream(path) << "not a font, just some text\n"; };
  auto cut = [&](const std::string& path) {
    // Keeps the first twentieth of a real font, which begins correctly but ends early, unlike the
    // plain text written by garbage.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 20);
  };
  const struct {
    const char* what;
    // Each step runs inside the loop, after the folders are whole again, so one case's damage does
    // not reach the next.
    std::function<void()> damage;
    std::string named;  // empty: the check passes
  } cases[] = {
      {"all there", [] {}, ""},
      {"no default face", [&] { std::filesystem::remove(system + "DejaVuSansCondensed.ttf"); },
       system + "DejaVuSansCondensed.ttf not found"},
      {"no symbol face", [&] { std::filesystem::remove(system + "DejaVuSans-Bold.ttf"); },
       system + "DejaVuSans-Bold.ttf not found"},
      {"bold face damaged", [&] { garbage(system + "DejaVuSansCondensed-Bold.ttf"); },
       system + "DejaVuSansCondensed-Bold.ttf"},
      {"default face cut short", [&] { cut(system + "DejaVuSansCondensed.ttf"); },
       system + "DejaVuSansCondensed.ttf"},
      {"own symbol face damaged", [&] { garbage(own + "ZIDUVIR_.ttf"); }, own + "ZIDUVIR_.ttf"},
      {"own default face damaged", [&] { garbage(own + "DejaVuSansCondensed.ttf"); },
       own + "DejaVuSansCondensed.ttf"},
  };
  plat::SetSystemFontFolder(system);
  plat::SetFontFolder(own);
  for (const auto& c : cases) {
    std::filesystem::remove_all(own);
    // The program folder starts empty and may stay so: the first case passes with the system fonts
    // alone.
    std::filesystem::create_directories(own);
    for (const char* name : {"DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf", "DejaVuSans-Bold.ttf"})
      std::filesystem::copy_file(dejavu + name, system + name, std::filesystem::copy_options::overwrite_existing);
    c.damage();
    std::string error;
    const bool ok = CheckProgramFonts(&error);
    EXPECT_EQ(ok, c.named.empty()) << c.what << ": " << error;
    if (!c.named.empty()) {
      // Looks for the path anywhere in the message, so the wording around it is free to change.
      EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
    }
  }
  // TearDown leaves the font folders alone, so both are set back here for the tests that follow.
  plat::SetSystemFontFolder("");
  plat::SetFontFolder("");
}

}  // namespace
