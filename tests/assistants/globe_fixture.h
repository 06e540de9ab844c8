// A small map pair for the globe tests: grey, with a red patch where
// longitude 0 meets the equator, a blue north cap and a green south cap (beyond 70 degrees).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/color.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "shell/bitmaps.h"

inline constexpr int kTestMap = 9600;  // and 9601

struct Centroid {
  int count = 0;
  double x = 0, y = 0;
};

inline std::string TestFolder(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "test_files" / "assistants" /
                                    (name + "_" + info->test_suite_name() + "_" + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

// Writes the two halves (size x size) into a folder of the test's own and
// makes it the bitmap folder.
inline void WriteTestMap(int size) {
  const std::string folder = TestFolder("maps");
  for (int half = 0; half < 2; ++half) {
    plat::Surface s(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        plat::Color c = plat::Rgb(128, 128, 128);
        const bool nearZero = half == 0 ? x >= size - size / 32 : x < size / 32;
        if (nearZero && std::abs(2 * y + 1 - size) <= size / 16) c = plat::Rgb(255, 0, 0);
        if (y < size / 9) c = plat::Rgb(0, 0, 255);
        if (y >= size - size / 9) c = plat::Rgb(0, 255, 0);
        s.set(x, y, plat::ToPixel(c));
      }
    std::string error;
    ASSERT_TRUE(plat::SavePng(s, folder + std::to_string(kTestMap + half) + ".png", &error)) << error;
  }
  SetBitmapFolder(folder);
}

// Where the pixels of one pure hue lie on a surface.
inline Centroid HueCentroid(const plat::Surface& s, int channel) {
  Centroid c;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      const plat::Color col = plat::ToColor(s.get(x, y));
      const int v[3] = {plat::RedOf(col), plat::GreenOf(col), plat::BlueOf(col)};
      if (v[channel] < 200 || v[(channel + 1) % 3] > 40 || v[(channel + 2) % 3] > 40) continue;
      ++c.count;
      c.x += x;
      c.y += y;
    }
  if (c.count) {
    c.x /= c.count;
    c.y /= c.count;
  }
  return c;
}
