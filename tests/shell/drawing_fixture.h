// Shared set-up of the drawing tests: a clean draw target at a given scale,
// day colours, and 16-bit surfaces to draw on and read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "platform/image.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

using Points = std::set<std::pair<int, int>>;

// Owns a surface record for the length of a test.
struct SurfaceHolder {
  OffscreenWindow* s;
  explicit SurfaceHolder(OffscreenWindow* surface) : s(surface) {}
  ~SurfaceHolder() { DeleteOffscreen(s); }
  SurfaceHolder(const SurfaceHolder&) = delete;
  SurfaceHolder& operator=(const SurfaceHolder&) = delete;
  OffscreenWindow* operator->() const { return s; }
  plat::Pixel at(int x, int y) const { return s->bitmap->get(x, y); }
};

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(96); }
  void TearDown() override {
    SetDrawTarget(nullptr);
    FreeDrawContext();
    FreeIconStrips();
    DeleteFonts();
    SetBitmapFolder("");
    SetPictureFolder("");
    Preferences.NightMode = 0;
    Preferences.Background = 0;
    InitColorScheme();
  }
  static void Reset(int dpi) {
    InitDisplayScaleFromDpi(dpi, dpi);
    Preferences.NightMode = 0;
    InitColorScheme();
    FreeIconStrips();
    DeleteFonts();
  }
  // A device-independent surface as the draw target, filled with `fill`.
  static OffscreenWindow* Target(int w, int h, plat::Pixel fill = 0) {
    OffscreenWindow* s = CreateOffscreenDIB(w, h, 16, 0);
    s->bitmap->Fill(fill);
    SetDrawTarget(s);
    return s;
  }
  // Pixels of the surface that differ from `background`.
  static Points Drawn(const OffscreenWindow* s, plat::Pixel background = 0) {
    Points p;
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x)
        if (s->bitmap->get(x, y) != background) p.insert({x, y});
    return p;
  }
  // A folder of this test's own under the build tree for files it writes
  // (tests run in parallel processes).
  static std::string TempFolder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "test_files" / "shell" /
                                      (name + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }
  static void WritePng(const plat::Surface& s, const std::string& path) {
    std::string error;
    ASSERT_TRUE(plat::SavePng(s, path, &error)) << error;
  }
};
