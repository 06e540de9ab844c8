// The built Moon feature file: its size and two sorted halves, the places of
// well-known features against the Gazetteer, and a tap on Copernicus picking
// Copernicus at both zooms and in every orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "assistants/moon_map.h"
#include "catalog/catalog_set.h"
#include "catalog/feature_records.h"
#include "catalog/record_file.h"
#include "platform/color.h"
#include "platform/image.h"
#include "platform/surface.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/draw_target.h"

namespace {

class MoonData : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseCatalogFile(MoonSlot);
    SetProgramFolder(ORV_BUILD_DIR);
    ASSERT_EQ(OpenCatalogFile(MoonSlot, kDataFolder, kMoonFile), 1)
        << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    saved_ = MoonMapState;
  }
  void TearDown() override {
    MoonMapState = saved_;
    CloseCatalogFile(MoonSlot);
  }
  static int32_t Find(const char* name) {
    for (int32_t i = 0; i < MoonFeatureCount(); ++i) {
      MoonFeatureRecord r{};
      if (GetMoonFeatureRecord(i, &r) && std::strcmp(r.Name, name) == 0) return i;
    }
    return -1;
  }
  MoonMapStateRecord saved_;
};

TEST_F(MoonData, HalvesSortedByNameAndByMapX) {
  const int32_t n = MoonFeatureCount();
  ASSERT_GT(n, 100);
  ASSERT_LE(2 * n, 1000);
  MoonFeatureRecord prev{}, r{};
  for (int32_t i = 0; i < 2 * n; ++i) {
    ASSERT_EQ(GetMoonFeatureRecord(i, &r), 1) << i;
    EXPECT_LE(std::strlen(r.Name), 23u);
    EXPECT_LE(std::fabs(r.Longitude), 90.0f) << r.Name;
    if (i > 0 && i < n) {
      EXPECT_LT(std::strcmp(prev.Name, r.Name), 0) << prev.Name << " " << r.Name;
    }
    if (i > n) {
      EXPECT_LE(prev.X, r.X) << i;
    }
    prev = r;
  }
  // Every type the assistant's type popup offers has features.
  for (int type : {1, 2, 6, 10, 11, 12}) {
    bool found = false;
    for (int32_t i = 0; i < n && !found; ++i) found = GetMoonFeatureRecord(i, &r) && r.Type == type;
    EXPECT_TRUE(found) << type;
  }
}

// IAU/USGS Gazetteer of Planetary Nomenclature: centre latitude (north) and
// longitude (east).
struct Gazetteer {
  const char* name;
  double lat, lon;
};
constexpr Gazetteer kKnown[] = {
    {"Copernicus", 9.62, -20.08},
    {"Tycho", -43.30, -11.22},
    {"Plato", 51.62, -9.38},
    {"Mare Crisium", 16.18, 59.10},
};

TEST_F(MoonData, KnownFeaturesSitWhereTheGazetteerPutsThem) {
  const double d = 0.0174532925199433;
  for (const Gazetteer& g : kKnown) {
    const int32_t i = Find(g.name);
    ASSERT_GE(i, 0) << g.name;
    MoonFeatureRecord r{};
    ASSERT_EQ(GetMoonFeatureRecord(i, &r), 1);
    EXPECT_NEAR(-r.Latitude, g.lat, 0.02) << g.name;
    EXPECT_NEAR(r.Longitude, g.lon, 0.02) << g.name;
    EXPECT_NEAR(r.X, 480 * (1 + std::sin(g.lon * d) * std::cos(g.lat * d)), 2) << g.name;
    EXPECT_NEAR(r.Y, 480 * (1 - std::sin(g.lat * d)), 2) << g.name;
  }
  // Copernicus at about (318, 400) of the mosaic.
  MoonFeatureRecord c{};
  ASSERT_EQ(GetMoonFeatureRecord(Find("Copernicus"), &c), 1);
  EXPECT_NEAR(c.X, 318, 2);
  EXPECT_NEAR(c.Y, 400, 2);
}

TEST_F(MoonData, TapOnCopernicusPicksIt) {
  MoonFeatureRecord c{};
  ASSERT_EQ(GetMoonFeatureRecord(Find("Copernicus"), &c), 1);
  for (int mapSize : {320, 960}) {
    for (int row = 0; row < 4; ++row) {
      MoonMapState.mapSize = mapSize;
      MoonOrientationMirror(row, &MoonMapState.mirrorX, &MoonMapState.mirrorY);
      // The picture pixel of Copernicus, as the mirrored map shows it.
      const int ux = MoonMapState.mirrorX ? 960 - c.X : c.X;
      const int uy = MoonMapState.mirrorY ? 960 - c.Y : c.Y;
      const int px = ux * mapSize / 960, py = uy * mapSize / 960;
      MoonMapState.savedScrollX = std::max(0, px - 100);
      MoonMapState.savedScrollY = std::max(0, py - 100);
      int mx = 0, my = 0;
      MoonMapTapToUnits(px - MoonMapState.savedScrollX, py - MoonMapState.savedScrollY, &mx, &my);
      const int32_t picked = FindNearestFeatureAt(mx, my);
      MoonFeatureRecord r{};
      ASSERT_EQ(GetMoonFeatureRecord(picked, &r), 1) << mapSize << " " << row;
      EXPECT_STREQ(r.Name, "Copernicus") << mapSize << " " << row;
    }
  }
}

// The map pictures face the right way: the bright rays of Copernicus stand
// where Copernicus is and not at its east-west mirror point (Mare
// Tranquillitatis), and the dark Mare Crisium is not at its north-south
// mirror point (the highlands by Langrenus). Checked on the whole Moon and on
// the mosaic's tiles.
TEST(MoonPictures, FaceTheRightWay) {
  const double d = 0.0174532925199433;
  for (int size : {320, 960}) {
    auto brightness = [&](double lat, double lon) {
      const double x = size / 2.0 * (1 + std::sin(lon * d) * std::cos(lat * d));
      const double y = size / 2.0 * (1 - std::sin(lat * d));
      const int tile = size == 320 ? 6036 : 6025 + int(x) / 320 + 3 * (int(y) / 320);
      const plat::ImageResult img =
          plat::LoadImageFile(std::string(ORV_BUILD_DIR) + "/bitmaps/" + std::to_string(tile) + ".png");
      if (!img.ok()) return -1.0;
      double sum = 0;
      int n = 0;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          const int px = int(x) % 320 + dx, py = int(y) % 320 + dy;
          if (px < 0 || py < 0 || px >= 320 || py >= 320) continue;
          const plat::Color c = plat::ToColor(img.surface.get(px, py));
          sum += plat::RedOf(c) + plat::GreenOf(c) + plat::BlueOf(c);
          ++n;
        }
      }
      return sum / n;
    };
    const double copernicus = brightness(9.62, -20.08), tranquillitatis = brightness(9.62, 20.08);
    const double crisium = brightness(16.18, 59.10), langrenus = brightness(-16.18, 59.10);
    ASSERT_GE(copernicus, 0) << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    EXPECT_GT(copernicus, tranquillitatis + 30) << size;
    EXPECT_LT(crisium + 30, langrenus) << size;
  }
}

// The shaded map at the Moon's four quarters of December 2026 (PyEphem's
// times, UT): the lit side by its brightness left and right of the centre,
// pictures saved for a look.
TEST(MoonPictures, ShadedAtTheFourQuarters) {
  SetBitmapFolder(std::string(ORV_BUILD_DIR) + "/bitmaps/");
  const int32_t savedOffset = ObserverSite.GmtOffset;
  const int32_t savedNight = Preferences.NightMode;
  ObserverSite.GmtOffset = 0;
  Preferences.NightMode = 0;
  struct Case {
    const char* name;
    int day, hour, minute;
    bool leftLit, rightLit;
  };
  const Case cases[] = {
      {"new", 9, 0, 52, false, false},
      {"first_quarter", 17, 5, 43, false, true},
      {"full", 24, 1, 28, true, true},
      {"last_quarter", 1, 6, 8, true, false},
  };
  const std::filesystem::path dir = std::filesystem::path(ORV_BUILD_DIR) / "screenshots" / "moon";
  std::filesystem::create_directories(dir);
  for (int zoom : {1, 2}) {
    for (const Case& c : cases) {
      OffscreenWindow* map = DrawMoonMap(zoom, 2026, 12, c.day, c.hour, c.minute, 0, 0);
      ASSERT_NE(map, nullptr) << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
      ASSERT_EQ(map, MoonMapState.surface);
      const plat::Surface& s = *map->bitmap;
      const int size = s.width();
      auto mean = [&](int x0) {
        double sum = 0;
        for (int y = size * 3 / 8; y < size * 5 / 8; ++y) {
          for (int x = x0; x < x0 + size / 8; ++x) {
            const plat::Color col = plat::ToColor(s.get(x, y));
            sum += plat::RedOf(col) + plat::GreenOf(col) + plat::BlueOf(col);
          }
        }
        return sum / (size * size / 32.0);
      };
      const double left = mean(size / 4), right = mean(size * 5 / 8);
      std::string error;
      EXPECT_TRUE(plat::SavePng(s, (dir / (std::string(c.name) + "_zoom" + std::to_string(zoom) + ".png")).string(),
                                &error))
          << error;
      // Darkened pixels lose 5 of 31 in each field: about 120 of 765.
      if (c.leftLit != c.rightLit) {
        EXPECT_GT(c.leftLit ? left - right : right - left, 60) << c.name << " zoom " << zoom;
      }
      FreeMoonMapSurface();
    }
  }
  SetBitmapFolder("");
  ObserverSite.GmtOffset = savedOffset;
  Preferences.NightMode = savedNight;
}

}  // namespace
