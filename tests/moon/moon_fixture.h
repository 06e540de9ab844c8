// A small Moon feature file written into a temporary program folder: the
// features in the given order, then the same sorted by map x.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/feature_records.h"
#include "catalog/record_file.h"
#include "tools/ppcbuild/ppc_writer.h"

struct FixtureFeature {
  const char* name;
  int type;
  double latNorth;  // degrees, north positive (stored south positive)
  double lonEast;   // degrees
  double diameterKm;
};

// The map point of the 960 x 960 mosaic, as the feature file builder puts it.
inline int FixtureMapX(double lat, double lon) {
  const double d = 0.0174532925199433;
  return int(std::lround(480.0 * (1.0 + std::sin(lon * d) * std::cos(lat * d))));
}
inline int FixtureMapY(double lat) {
  return int(std::lround(480.0 * (1.0 - std::sin(lat * 0.0174532925199433))));
}

// Writes folder/data/<Moon file>: the features in the given order, then the
// same sorted by map x.
inline bool WriteMoonFixtureFile(const std::string& folder, const std::vector<FixtureFeature>& features,
                                 std::string* error) {
  std::vector<size_t> byX(features.size());
  for (size_t i = 0; i < byX.size(); ++i) byX[i] = i;
  std::stable_sort(byX.begin(), byX.end(), [&](size_t a, size_t b) {
    return FixtureMapX(features[a].latNorth, features[a].lonEast) <
           FixtureMapX(features[b].latNorth, features[b].lonEast);
  });
  ppc::RecordWriter w;
  auto put = [&w](const FixtureFeature& f) {
    w.I16(int16_t(f.type));
    w.I16(int16_t(FixtureMapX(f.latNorth, f.lonEast)));
    w.I16(int16_t(FixtureMapY(f.latNorth)));
    w.I16(int16_t(std::max(1.0, 480.0 * f.diameterKm / 2 / 1737.4)));
    w.F32(float(-f.latNorth));
    w.F32(float(f.lonEast));
    w.F32(float(f.diameterKm));
    w.Text(f.name, 24);
  };
  for (const FixtureFeature& f : features) put(f);
  for (size_t i : byX) put(features[i]);
  std::filesystem::create_directories(folder + "/data");
  return ppc::WriteCatalogFile(folder + "/data/" + kMoonFile, 44, w.bytes(), *error);
}

class MoonFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-moon-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/data");
    CloseCatalogFile(MoonSlot);
    SetProgramFolder(folder_);
  }
  void TearDown() override {
    CloseCatalogFile(MoonSlot);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  void WriteFeatures(const std::vector<FixtureFeature>& features) {
    std::string error;
    ASSERT_TRUE(WriteMoonFixtureFile(folder_, features, &error)) << error;
    ASSERT_EQ(OpenCatalogFile(MoonSlot, kDataFolder, kMoonFile), 1);
  }
  std::string folder_;
};
