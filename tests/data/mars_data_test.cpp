// The Mars map pictures that scripts/build-data.sh made into the build
// folder's bitmaps/, and screenshots of the Mars drawings on them (240 x 320
// and 480 x 640, by day and at night) to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "services/globe.h"
#include "assistants/mars_drawings.h"
#include "services/mars_features.h"
#include "catalog/catalog_set.h"
#include "platform/core/files.h"
#include "platform/color.h"
#include "platform/image.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "tools/ppcbuild/mars_features.h"

namespace fs = std::filesystem;

namespace {

const std::string kBitmaps = std::string(ORV_BUILD_DIR) + "/bitmaps/";

double Luminance(const plat::Surface& s, int x, int y, int radius) {
  double sum = 0;
  int n = 0;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const plat::Color c = plat::ToColor(s.get(x + dx, y + dy));
      sum += 0.3 * plat::RedOf(c) + 0.59 * plat::GreenOf(c) + 0.11 * plat::BlueOf(c);
      ++n;
    }
  return sum / n;
}

// The 640 x 320 map unit of a place (longitude east positive).
int MapX(double lon) { return static_cast<int>((lon + 180.0) * 640.0 / 360.0); }
int MapY(double lat) { return static_cast<int>((90.0 - lat) * 320.0 / 180.0); }

class MarsData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(kBitmaps + "6012.png")) << "run scripts/build-data.sh " << ORV_BUILD_DIR << " first";
    prefs_ = Preferences;
    site_ = ObserverSite;
    ObserverSite.GmtOffset = 0;
    SetBitmapFolder(kBitmaps);
  }
  void TearDown() override {
    SetDrawTarget(nullptr);
    ReleaseMarsRotationSprite();
    SetBitmapFolder("");
    SetMarsFeatureSource(nullptr);
    DeleteFonts();
    Preferences = prefs_;
    ObserverSite = site_;
    InitDisplayScaleFromDpi(96, 96);
    ApplyNightColors(0);
  }

 private:
  PreferencesRecord prefs_;
  ObserverSiteRecord site_;
};

// East is to the right: Syrtis Major, the darkest large marking, lies in the
// east half and Hellas, a bright basin, south of it; Olympus Mons lies in the
// west half.
TEST_F(MarsData, MapHalvesAreOrientedEastRightNorthUp) {
  plat::ImageResult west = plat::LoadImageFile(kBitmaps + "6012.png");
  plat::ImageResult east = plat::LoadImageFile(kBitmaps + "6013.png");
  ASSERT_TRUE(west.ok() && east.ok());
  EXPECT_EQ(west.surface.width(), 320);
  EXPECT_EQ(west.surface.height(), 320);
  EXPECT_EQ(east.surface.width(), 320);
  // Syrtis Major Planum 8.4 N 69.5 E; Hellas Planitia 42.4 S 70.5 E;
  // Tharsis-side plains at 8 N 110 W for a west-half comparison.
  const double syrtis = Luminance(east.surface, MapX(69.5) - 320, MapY(8.4), 3);
  const double hellas = Luminance(east.surface, MapX(70.5) - 320, MapY(-42.4), 3);
  const double mirrored = Luminance(west.surface, MapX(-69.5), MapY(8.4), 3);
  std::printf("luminance: Syrtis %.0f, Hellas %.0f, 69.5 W %.0f\n", syrtis, hellas, mirrored);
  EXPECT_LT(syrtis + 30, hellas);
  EXPECT_LT(syrtis + 20, mirrored);
  EXPECT_LT(MapX(-133.8), 320);
  // No texel is pure black: the globe copies with black as its key.
  for (const plat::Surface* s : {&west.surface, &east.surface})
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 320; ++x) ASSERT_NE(s->get(x, y), 0);
  plat::ImageResult sprite = plat::LoadImageFile(kBitmaps + "6014.png");
  ASSERT_TRUE(sprite.ok());
  EXPECT_EQ(sprite.surface.width(), 528);
  EXPECT_EQ(sprite.surface.height(), 20);
}

// The records of the built feature file, read here byte by byte.
std::vector<MarsFeature> ReadFeatureFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<MarsFeature> out;
  if (bytes.size() < 16) return out;
  uint32_t count = 0, size = 0;
  std::memcpy(&count, bytes.data() + 8, 4);
  std::memcpy(&size, bytes.data() + 12, 4);
  if (size != 36 || bytes.size() != 16 + size_t{count} * size) return out;
  for (uint32_t i = 0; i < count; ++i) {
    MarsFeature f{};
    std::memcpy(&f, bytes.data() + 16 + size_t{i} * 36, 36);  // little-endian, as the host
    out.push_back(f);
  }
  return out;
}

// Olympus Mons, Hellas Planitia and Syrtis Major Planum at their places in
// the IAU Gazetteer of Planetary Nomenclature (east longitudes), in map units
// of x = (lon + 180) 640 / 360, y = (90 - lat) 320 / 180; each type's records
// in one run, landing sites included; the map dark at Syrtis Major.
TEST_F(MarsData, FeatureFileAgreesWithTheGazetteerAndTheMap) {
  const std::vector<MarsFeature> features = ReadFeatureFile(std::string(ORV_BUILD_DIR) + "/data/orvinelle_mars.ppc");
  ASSERT_GT(features.size(), 300u);
  struct Place {
    const char* name;
    int type;
    double lat, lonEast;
  } places[] = {{"Olympus Mons", kMarsMons, 18.6528, 226.1975},
                {"Hellas Planitia", kMarsPlanitia, -42.4301, 70.5025},
                {"Syrtis Major Planum", kMarsPlanum, 9.2007, 67.103},
                {"Curiosity", kMarsLanding, -4.59, 137.44}};
  for (const Place& p : places) {
    const MarsFeature* found = nullptr;
    for (const MarsFeature& f : features)
      if (std::strncmp(f.Name, p.name, sizeof f.Name) == 0) found = &f;
    ASSERT_NE(found, nullptr) << p.name;
    const double lon = p.lonEast > 180 ? p.lonEast - 360 : p.lonEast;
    EXPECT_EQ(found->Type, p.type) << p.name;
    EXPECT_NEAR(found->X, (lon + 180.0) * 640.0 / 360.0, 2.0) << p.name;
    EXPECT_NEAR(found->Y, (90.0 - p.lat) * 320.0 / 180.0, 2.0) << p.name;
    EXPECT_NEAR(found->Longitude, lon, 1e-3) << p.name;
    EXPECT_NEAR(found->Latitude, p.lat, 1e-3) << p.name;
  }
  int previous = -1;
  std::vector<bool> seen(kMarsFeatureTypeCount, false);
  for (const MarsFeature& f : features) {
    ASSERT_GE(f.Type, 0);
    ASSERT_LT(f.Type, kMarsFeatureTypeCount);
    if (f.Type != previous) {
      ASSERT_FALSE(seen[static_cast<size_t>(f.Type)]) << "type " << f.Type << " split";
      seen[static_cast<size_t>(f.Type)] = true;
      previous = f.Type;
    }
    ASSERT_GE(f.X, 0);
    ASSERT_LT(f.X, 640);
    ASSERT_LT(std::strlen(f.Name), sizeof f.Name);
    if (f.Type == kMarsCrater) {
      ASSERT_GE(f.DiameterKm, 100) << f.Name;
    }
  }
  for (int type = 0; type < kMarsFeatureTypeCount; ++type) EXPECT_TRUE(seen[static_cast<size_t>(type)]) << type;

  plat::ImageResult east = plat::LoadImageFile(kBitmaps + "6013.png");
  ASSERT_TRUE(east.ok());
  double sum = 0;
  for (int y = 40; y < 280; y += 4)
    for (int x = 0; x < 320; x += 4) sum += Luminance(east.surface, x, y, 0);
  const double mean = sum / (60 * 80);
  for (const MarsFeature& f : features)
    if (std::strcmp(f.Name, "Syrtis Major Planum") == 0) {
      EXPECT_LT(Luminance(east.surface, f.X - 320, f.Y, 2), 0.7 * mean);
    }
}

// The drawings read the built file through the catalogue's reader: the same
// records in the same order, each type's run where FindMarsFeatureGroup says.
TEST_F(MarsData, DrawingsReadTheBuiltFileThroughTheCatalogue) {
  const std::vector<MarsFeature> file = ReadFeatureFile(std::string(ORV_BUILD_DIR) + "/data/orvinelle_mars.ppc");
  ASSERT_FALSE(file.empty());
  CloseAllCatalogs();
  CatalogsOpened = false;
  plat::SetProgramFolder(ORV_BUILD_DIR);
  Preferences.CardCatalog = 0;
  ASSERT_EQ(OpenAllCatalogs(), 0);
  SetMarsFeatureSource(nullptr);
  ASSERT_EQ(MarsFeatureTotal(), static_cast<int32_t>(file.size()));
  for (int32_t i = 0; i < MarsFeatureTotal(); ++i) {
    MarsFeature f{};
    ASSERT_EQ(ReadMarsFeature(i, &f), 1);
    ASSERT_STREQ(f.Name, file[static_cast<size_t>(i)].Name);
    ASSERT_EQ(f.X, file[static_cast<size_t>(i)].X);
  }
  int32_t first = 0, count = 0;
  ASSERT_GE(FindMarsFeatureGroup(kMarsPlanitia, &first, &count), 0);
  for (int32_t i = first; i < first + count; ++i) EXPECT_EQ(file[static_cast<size_t>(i)].Type, kMarsPlanitia);
  CloseAllCatalogs();
  CatalogsOpened = false;
  plat::SetProgramFolder("");
}

// The builder's reading of the nomenclature lines.
TEST(MarsNomenclature, LinesToRecords) {
  const std::string text =
      "# comment\n"
      "Mars\t4453\t_(\"Olympus Mons\",\"mons\")\tMO\t18.652800\t226.197500\t610.13\n"
      "Mars\t1\t_(\"Small\",\"crater\")\tAA\t1.0\t10.0\t99.9\n"
      "Mars\t2\t_(\"Big\",\"crater\")\tAA\t-1.0\t350.0\t100\n"
      "Mars\t3\t_(\"Syrtis Major\",\"albedo feature\")\tAL\t9.9\t70.0\t0\n"
      "Moon\t4\t_(\"Copernicus\",\"crater\")\tAA\t9.6\t339.9\t96\n"
      "Mars\t5\t_(\"Noachis Terra and a very long tail\",\"terra\")\tTA\t-45\t355\t5500\n"
      "Mars\t6\t_(\"Broken\",\"mons\")\tMO\tx\t1\t1\n";
  const std::vector<ppc::MarsFeatureSource> f = ppc::ParseMarsNomenclature(text);
  // Mons, the large crater, ten landing sites and the terra, in type order.
  ASSERT_EQ(f.size(), 13u);
  EXPECT_EQ(f[0].name, "Olympus Mons");
  EXPECT_NEAR(f[0].lon, -133.8025, 1e-9);
  EXPECT_EQ(f[1].name, "Big");
  EXPECT_NEAR(f[1].lon, -10.0, 1e-9);
  EXPECT_EQ(f[2].type, 5);
  EXPECT_EQ(f[12].name, "Noachis Terra and a");  // 19 bytes
  EXPECT_EQ(ppc::MarsMapX(-180.0), 0);
  EXPECT_EQ(ppc::MarsMapX(180.0), 639);
  EXPECT_EQ(ppc::MarsMapY(-90.0), 319);
  EXPECT_EQ(ppc::MarsFeatureRecords(f).size(), 13u * 36u);
}

// Large regions with their IAU places, for the screenshots until the feature
// file is built.
struct Region {
  const char* name;
  int type;
  double lat, lon;
  int km;
};
const Region kRegions[] = {
    {"Olympus Mons", kMarsMons, 18.65, -133.8, 624},
    {"Hellas Planitia", kMarsPlanitia, -42.4, 70.5, 2300},
    {"Syrtis Major Planum", kMarsPlanum, 8.4, 69.5, 1350},
    {"Utopia Planitia", kMarsPlanitia, 46.7, 117.5, 3300},
    {"Amazonis Planitia", kMarsPlanitia, 24.8, -163.4, 2800},
    {"Arabia Terra", kMarsTerra, 22.8, 5.0, 5100},
    {"Terra Cimmeria", kMarsTerra, -34.7, 145.0, 5400},
    {"Noachis Terra", kMarsTerra, -45.0, -5.0, 5500},
    {"Solis Planum", kMarsPlanum, -26.4, -89.6, 1800},
    {"Argyre Planitia", kMarsPlanitia, -49.7, -43.4, 1800},
    {"Acidalia Planitia", kMarsPlanitia, 49.8, -20.6, 3000},
    {"Elysium Planitia", kMarsPlanitia, 2.0, 155.0, 3000},
    {"Gale", kMarsCrater, -5.4, 137.8, 154},
};
std::vector<MarsFeature> regions;
int32_t RegionCount() { return static_cast<int32_t>(regions.size()); }
int RegionGet(int32_t i, MarsFeature* out) {
  if (i < 0 || i >= RegionCount()) return 0;
  *out = regions[static_cast<size_t>(i)];
  return 1;
}
const MarsFeatureSource kRegionSource{RegionCount, RegionGet};

// The built feature file's records, else the table above.
void InstallRegions() {
  regions = ReadFeatureFile(std::string(ORV_BUILD_DIR) + "/data/orvinelle_mars.ppc");
  SetMarsFeatureSource(&kRegionSource);
  if (!regions.empty()) return;
  for (const Region& r : kRegions) {
    MarsFeature f{};
    std::snprintf(f.Name, sizeof f.Name, "%s", r.name);
    f.Type = static_cast<int16_t>(r.type);
    f.X = static_cast<int16_t>(MapX(r.lon));
    f.Y = static_cast<int16_t>(MapY(r.lat));
    f.DiameterKm = static_cast<int16_t>(r.km);
    f.Latitude = static_cast<float>(r.lat);
    f.Longitude = static_cast<float>(r.lon);
    regions.push_back(f);
  }
}

const MarsFeature& Named(const char* name) {
  for (const MarsFeature& f : regions)
    if (std::strncmp(f.Name, name, sizeof f.Name) == 0) return f;
  return regions.front();
}

std::string ShotPath(const std::string& name) {
  const fs::path dir = fs::path(ORV_BUILD_DIR) / "screenshots" / "mars";
  fs::create_directories(dir);
  return (dir / name).string();
}

// One screen of the given density and night level, black.
struct Screen {
  OffscreenWindow* s;
  int w, h;
  Screen(int dpi, int night) {
    InitDisplayScaleFromDpi(dpi, dpi);
    Preferences.NightMode = night;
    ApplyNightColors(night);
    DeleteFonts();
    ReleaseMarsRotationSprite();
    w = 240 * dpi / 96;
    h = 320 * dpi / 96;
    s = CreateOffscreenDIB(w, h, 16, 0);
    SetDrawTarget(s);
    DrawTarget.client = plat::Rect::FromSize(0, 0, w, h);
  }
  ~Screen() {
    SetDrawTarget(nullptr);
    DeleteOffscreen(s);
  }
  void Save(const std::string& name) const {
    std::string error;
    EXPECT_TRUE(plat::SavePng(*s->bitmap, ShotPath(name), &error)) << error;
  }
};

// The moons' colours as the form passes them: its own by day, reds at night.
const uint32_t* MoonColours() {
  static uint32_t colours[2];
  const bool night = Preferences.NightMode != 0;
  colours[0] = night ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::Rgb(255, 255, 255);
  colours[1] = night ? plat::Rgb(GetNightRedLevel() / 2, 0, 0) : plat::Rgb(120, 200, 255);
  return colours;
}

TEST_F(MarsData, OverviewScreenshots) {
  struct Date {
    int y, m, d, h, mi;
    const char* tag;
  } dates[] = {{2020, 10, 6, 0, 0, "2020-10-06"}, {2025, 1, 16, 2, 30, "2025-01-16"}, {2027, 2, 19, 21, 0, "2027-02-19"}};
  for (int dpi : {96, 192})
    for (int night : {0, 1})
      for (const Date& d : dates) {
        Screen screen(dpi, night);
        EXPECT_EQ(DrawMarsOverview(0, 0, screen.w, screen.h, d.y, d.m, d.d, d.h, d.mi, MoonColours(), 0), 0);
        // Something of the planet is drawn at the globe's centre.
        const int gx = static_cast<int>(80 * DisplayScaleX), gy = static_cast<int>(177 * DisplayScaleY);
        EXPECT_NE(screen.s->bitmap->get(gx, gy), 0) << d.tag;
        screen.Save(std::string("overview_") + d.tag + "_" + std::to_string(screen.w) + (night ? "_night" : "_day") +
                    ".png");
      }
}

TEST_F(MarsData, GlobePickScreenshot) {
  InstallRegions();
  Screen screen(96, 0);
  ASSERT_EQ(DrawMapOnSphere(kMarsMapBitmap, kMarsSmallMapBitmap, 120, 120, 1, 290, 20, 15, 0, -1, plat::Rgb(231, 134, 9)),
            1);
  int x = 0, y = 0;
  const MarsFeature& syrtis = Named("Syrtis Major Planum");
  ASSERT_EQ(SpherePoint(&x, &y, 120, 120, -syrtis.Longitude, syrtis.Latitude), 1);  // west-positive longitude
  MarsFeature picked{};
  ASSERT_EQ(PickGlobeFeature(&picked, 120, 120, x, y), 1);
  EXPECT_STREQ(picked.Name, "Syrtis Major Planum");
  // Syrtis Major is dark where SpherePoint puts it.
  EXPECT_LT(Luminance(*screen.s->bitmap, x, y + 6, 1), Luminance(*screen.s->bitmap, 120, 60, 1) + 60);
  screen.Save("globe_pick_240.png");
}

}  // namespace
