// The Messier picture tool of the data step: which texture is which Messier
// object, the credits of textures.json, and the shrinking conversion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "tools/messierpics/messier_pictures.h"

namespace {

namespace fs = std::filesystem;

// Checks the three steps that turn a folder of Messier pictures into small credited JPEGs: the
// object number read from a texture's file name, the credit texts gathered from the JSON, and the
// PNG to JPEG conversion. The first two tests work on strings alone, while the conversion test
// writes real files in a temporary folder and decodes the result again. The functions report
// failure by value, as 0, an empty map or false, and the last two also fill an error string.
TEST(MessierPictures, TextureNamesGiveMessierNumbers) {
  const struct {
    const char* name;
    int number;
  } cases[] = {
      {"m31.png", 31},       {"m1dumont.png", 1}, {"m101-vasey.png", 101}, {"m110.png", 110},
      {"pleiades.png", 45},  {"m111.png", 0},     {"m0.png", 0},           {"m031.png", 0},
      {"m.png", 0},          {"mars.png", 0},     {"m31.jpg", 0},          {"lmc_01.png", 0},
      {"ngc224.png", 0},     {"m31", 0},          {"m99999999999.png", 0},
  };
  // 0 stands for no Messier object. Letters may follow the digits, but a leading zero, a number
  // outside 1 to 110 or another extension gives 0.
  for (const auto& c : cases) EXPECT_EQ(messierpics::MessierNumberOf(c.name), c.number) << c.name;
}

TEST(MessierPictures, CreditsByImageName) {
  const std::string json = R"({
    "shortName": "Nebulae", "minResolution" : 0.05, "alphaBlend" : true,
    "subTiles" : [
      {"imageCredits": {"short" : "Stephane Dumont"}, "imageUrl" : "m1dumont.png",
       "worldCoords" : [[[83.6970, 21.9454], [-95.2, -32.5]]], "birthJD": 2106215.0},
      {"imageCredits" : {"Short": "Starhopper", "infoUrl": "https://example.org/M3.jpg"}, "imageUrl" : "m3.png"},
      {"imageUrl" : "m4.png", "subTiles" : [{"imageUrl": "m5.png", "imageCredits": {"short": "Nested \"N\""}}]}
    ]})";
  std::string error;
  const auto credits = messierpics::ReadCredits(json, &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(credits.size(), 3u);
  EXPECT_EQ(credits.at("m1dumont.png"), "Stephane Dumont");
  EXPECT_EQ(credits.at("m3.png"), "Starhopper https://example.org/M3.jpg");
  EXPECT_EQ(credits.at("m5.png"), "Nested \"N\"");
  // A tile without credits gets no entry, and its nested m5.png keeps its credit under its own
  // name.
  EXPECT_EQ(credits.count("m4.png"), 0u);

  for (const char* bad : {"", "{", "{\"a\": [1, 2}", "{\"imageUrl\": \"m1.png\"} trailing", "[[[[[[[[[["}) {
    // Without this, the message of the previous bad text would satisfy the check below.
    error.clear();
    EXPECT_TRUE(messierpics::ReadCredits(bad, &error).empty()) << bad;
    EXPECT_NE(error, "") << bad;
  }
}

// A wide picture comes out 480 pixels wide with its proportions; a small
// one keeps its size; a file that is no PNG is refused.
TEST(MessierPictures, ConversionShrinksToTheLongerSide) {
  const fs::path dir = fs::temp_directory_path() / "orv_messier_pictures_test";
  // A failed ASSERT returns before the removal at the end, so files of an earlier run may still be
  // here.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const struct {
    int w, h, outW, outH;
  } cases[] = {{1000, 500, 480, 240}, {300, 1200, 120, 480}, {200, 100, 200, 100}};
  // The longer side is brought down to 480: 300 x 1200 scales by 480/1200 to 120 x 480, while 200
  // x 100 is already under the limit.
  for (const auto& c : cases) {
    plat::Surface s(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) s.set(x, y, plat::ToPixel(x < c.w / 2 ? plat::Rgb(200, 40, 40) : plat::Rgb(40, 40, 200)));
    const std::string png = (dir / "in.png").string(), jpeg = (dir / "out.jpg").string();
    ASSERT_TRUE(plat::SavePng(s, png));
    std::string error;
    ASSERT_TRUE(messierpics::ConvertPngToJpeg(png, jpeg, 480, 85, &error)) << error;
    std::ifstream in(jpeg, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const plat::ImageResult image = plat::DecodeJpeg(bytes);
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.surface.width(), c.outW) << c.w;
    EXPECT_EQ(image.surface.height(), c.outH) << c.w;
    // The colours survive: red on the left, blue on the right.
    const plat::Color left = plat::ToColor(image.surface.get(c.outW / 4, c.outH / 2));
    const plat::Color right = plat::ToColor(image.surface.get(3 * c.outW / 4, c.outH / 2));
    // The source colours differ by 160 in these channels, so a margin of 100 leaves room for JPEG
    // loss. The samples lie mid-half, away from the blended edge.
    EXPECT_GT(plat::RedOf(left), plat::BlueOf(left) + 100);
    EXPECT_GT(plat::BlueOf(right), plat::RedOf(right) + 100);
  }
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // conversion reads it.
  std::ofstream(dir / "not.png") << "not a picture";
  std::string error;
  EXPECT_FALSE(messierpics::ConvertPngToJpeg((dir / "not.png").string(), (dir / "x.jpg").string(), 480, 85, &error));
  EXPECT_NE(error.find("not.png"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
