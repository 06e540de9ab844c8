// Fonts, text extents and laid-out text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/core/cp1252.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/text.h"

namespace plat {
namespace {

constexpr Pixel kTextW = 0x7FFF;

Rect Ink(const Surface& s, Pixel background) {
  Rect r;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (s.get(x, y) != background) r = Union(r, {x, y, x + 1, y + 1});
  return r;
}

std::shared_ptr<Font> MakeFont(int height, int weight = 400, std::string face = "") {
  std::string error;
  auto f = Font::Create({height, weight, std::move(face)}, &error);
  EXPECT_TRUE(f) << error;
  return f;
}

TEST(Fonts, FacesResolveToFilesByName) {
  const std::string dir = "/usr/share/fonts/truetype/dejavu/";
  SetFontFolder("");
  EXPECT_EQ(FindFontFile("", 400), dir + "DejaVuSansCondensed.ttf");
  EXPECT_EQ(FindFontFile("", 700), dir + "DejaVuSansCondensed-Bold.ttf");
  EXPECT_EQ(FindFontFile("DejaVuSerif", 400), dir + "DejaVuSerif.ttf");
  EXPECT_EQ(FindFontFile("ZIDUVIR_", 700), dir + "DejaVuSans-Bold.ttf");
  EXPECT_EQ(FindFontFile("../../etc/passwd", 400), dir + "DejaVuSansCondensed.ttf");
  EXPECT_EQ(FindFontFile("NoSuchFace", 400), dir + "DejaVuSansCondensed.ttf");
  // The program's own fonts folder comes first.
  auto folder = std::filesystem::temp_directory_path() / ("orv_fonts_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(dir + "DejaVuSerif.ttf", folder / "ZIDUVIR_.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  SetFontFolder(folder.string());
  EXPECT_EQ(FindFontFile("ZIDUVIR_", 700), (folder / "ZIDUVIR_.ttf").string());
  SetFontFolder("");
  std::filesystem::remove_all(folder);
}

TEST(Fonts, ExtentsAddUpAndGrowWithSizeAndWeight) {
  auto f12 = MakeFont(-12), f24 = MakeFont(-24), bold = MakeFont(-12, 700);
  const auto& m = f12->metrics();
  EXPECT_EQ(m.height, m.ascent + m.descent);
  // An em of 12 pixels: the line is a little taller than 12, never twice that.
  EXPECT_GE(m.height, 12);
  EXPECT_LE(m.height, 18);
  EXPECT_EQ(f12->TextWidth(U""), 0);
  EXPECT_EQ(f12->TextWidth(U"Saturn"), f12->TextWidth(U"Sat") + f12->TextWidth(U"urn"));
  EXPECT_GT(f12->TextWidth(U"W"), f12->TextWidth(U"i"));
  EXPECT_GT(bold->TextWidth(U"Orvinelle Menu"), f12->TextWidth(U"Orvinelle Menu"));
  const int w12 = f12->TextWidth(U"Orvinelle Menu"), w24 = f24->TextWidth(U"Orvinelle Menu");
  EXPECT_NEAR(w24, 2 * w12, w12 / 8);
  // A positive height is the cell height.
  auto cell = MakeFont(20);
  EXPECT_NEAR(cell->metrics().height, 20, 1);
}

TEST(Fonts, GreekLettersStandAtTheSymbolCodes) {
  auto symbols = MakeFont(-11, 700, "ZIDUVIR_");
  const Glyph& alpha = symbols->glyph(0x0350 + 'a');  // U+03B1
  EXPECT_GT(alpha.width, 0);
  EXPECT_GT(alpha.advance, 0);
}

TEST(Text, DrawnInkStaysInsideTheExtent) {
  Surface s(200, 40);
  s.Fill(kTextW);
  DC dc(s);
  dc.SetFont(MakeFont(-12));
  dc.SetBackMode(BackMode::Transparent);
  const std::u32string text = U"Jupiter, Saturn & Mars";
  dc.TextOut(10, 5, text);
  Size ext = dc.TextExtent(text);
  Rect ink = Ink(s, kTextW);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, 10 - 1);  // a glyph such as J may hang out by a pixel
  EXPECT_LE(ink.right, 10 + ext.width + 1);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + ext.height);
}

TEST(Text, OpaqueBackgroundFillsTheCellTransparentDoesNot) {
  for (BackMode mode : {BackMode::Opaque, BackMode::Transparent}) {
    Surface s(100, 30);
    s.Fill(kTextW);
    DC dc(s);
    dc.SetBackMode(mode);
    dc.SetBackColor(Rgb(0, 0, 255));
    dc.SetTextColor(kBlack);
    dc.TextOut(2, 2, U"ii");
    // A point inside the cell but between the glyphs' strokes.
    Size ext = dc.TextExtent(U"ii");
    int blue = 0;
    for (int y = 2; y < 2 + ext.height; ++y)
      for (int x = 2; x < 2 + ext.width; ++x) blue += s.get(x, y) == 0x001F;
    if (mode == BackMode::Opaque)
      EXPECT_GT(blue, ext.width * ext.height / 2);
    else
      EXPECT_EQ(blue, 0);
    EXPECT_EQ(s.get(2 + ext.width + 2, 2), kTextW);  // nothing beyond the cell
  }
}

TEST(Text, WordBreakFitsLinesAndVerticalCentring) {
  auto font = MakeFont(-12);
  Surface s(120, 200);
  s.Fill(kTextW);
  DC dc(s);
  dc.SetFont(font);
  dc.SetBackMode(BackMode::Transparent);
  const std::u32string text = U"The Information button will give you help on each page.";
  Rect r{10, 10, 110, 190};
  Rect calc = r;
  int h = dc.DrawText(text, calc, text::kWordBreak | text::kCalcRect);
  const int line = font->metrics().height;
  EXPECT_EQ(h % line, 0);
  EXPECT_GE(h / line, 3);  // 100 pixels hold a few words a line
  EXPECT_EQ(calc.bottom, r.top + h);
  EXPECT_EQ(Ink(s, kTextW), Rect{});  // measuring draws nothing
  int drawn = dc.DrawText(text, r, text::kWordBreak | text::kVCenter);
  EXPECT_EQ(drawn, h);
  Rect ink = Ink(s, kTextW);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 110);
  const int inkMid = (ink.top + ink.bottom) / 2, boxMid = (r.top + r.bottom) / 2;
  EXPECT_NEAR(inkMid, boxMid, line);
  // Line breaks in the text are kept unless single-line.
  Rect two{0, 0, 300, 100};
  EXPECT_EQ(dc.DrawText(U"a\nb", two, text::kCalcRect), 2 * line);
  Rect one{0, 0, 300, 100};
  EXPECT_EQ(dc.DrawText(U"a\nb", one, text::kCalcRect | text::kSingleLine), line);
}

TEST(Text, ClippedToItsRectangleUnlessAskedNotTo) {
  Surface s(100, 40);
  s.Fill(kTextW);
  DC dc(s);
  dc.SetBackMode(BackMode::Transparent);
  Rect r{10, 10, 30, 30};
  dc.DrawText(U"A long line of text", r, text::kSingleLine);
  Rect ink = Ink(s, kTextW);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 30);
  dc.DrawText(U"A long line of text", r, text::kSingleLine | text::kNoClip);
  EXPECT_GT(Ink(s, kTextW).right, 30);
}

TEST(Text, EncodingsDecode) {
  EXPECT_EQ(Cp1252ToU32("\x95 a\xE9"), U"\u2022 a\u00E9");
  EXPECT_EQ(Utf8ToU32("\xCE\xB1\xE2\x82\xAC"), U"\u03B1\u20AC");
  EXPECT_EQ(Utf8ToU32("a\xFF" "b"), U"a\uFFFDb");
  EXPECT_EQ(Utf8ToU32("\xE2\x82"), U"\uFFFD\uFFFD");  // cut short
  EXPECT_EQ(U32ToUtf8(U"\u03B1x"), "\xCE\xB1x");
}

// Every byte of the code page goes to its code point and back; code points
// it lacks have no byte. Published mappings: 0x80 euro, 0x8A S caron, 0x96 en
// dash, 0x9F Y diaeresis; 0x81 unassigned.
TEST(Text, Windows1252BothWays) {
  for (int b = 0; b < 256; ++b) EXPECT_EQ(Cp1252Byte(Cp1252CodePoint(static_cast<unsigned char>(b))), b) << b;
  const struct {
    unsigned char byte;
    char32_t cp;
  } known[] = {{0x80, 0x20AC}, {0x8A, 0x0160}, {0x96, 0x2013}, {0x9F, 0x0178}, {0x81, 0x81}, {0xE9, 0xE9}};
  for (const auto& k : known) EXPECT_EQ(Cp1252CodePoint(k.byte), k.cp) << int(k.byte);
  for (const char32_t cp : {char32_t{0x0100}, char32_t{0x03B1}, char32_t{0x2015}}) EXPECT_EQ(Cp1252Byte(cp), -1);
}

// A file name or a file's text is taken as UTF-8 only when all of it is; an
// older Windows-1252 text ("M\xB0" "31") is not.
TEST(Text, Utf8IsToldFromOlderTexts) {
  const struct {
    std::string_view text;
    bool utf8;
  } cases[] = {
      {"", true},           {"M31", true},          {"M\xC2\xB0" "31", true}, {"\xEF\xBF\xBD", true},
      {"\xF0\x9F\x94\xAD", true},                  {"M\xB0" "31", false},     {"\xE9t\xE9", false},
      {"\xC2", false},       {"\xC0\xAF", false},    {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
}

}  // namespace
}  // namespace plat
