/*
 * Gives catalogue tests a scratch folder, star files built into it and a reset loader state.
 * TempFolder makes the folder together with the data subfolder that BuildStarFixture writes into.
 * ResetCatalogs drops what an earlier test loaded before it points the program at the new folder.
 * PatchRecords alters a file that is already built, while the two synthetic writers make source
 * text for the builder, not finished star files.
 */
#include "tests/catalog/star_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "catalog/catalog_files.h"
#include "catalog/constellation_lines.h"
#include "catalog/default_stars.h"
#include "catalog/record_file.h"
#include "records/preferences.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "orv-catalog-XXXXXX").string();
  // mkdtemp overwrites the six X's in pattern itself, so path_ can only be taken after the call.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  fs::create_directories(data());
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void ResetCatalogs(const std::string& folder) {
  CloseCatalogFile(DefaultStarSlot);
  CloseCatalogFile(StarFileSlot);
  CurrentStarLevel = -1;
  StarsPerBlock = 42;
  ForgetDefaultStars();
  ForgetConstellationLines();
  SetProgramFolder(folder);
}

void PatchRecords(const std::string& path, long offset, const void* bytes, size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // Equal lengths keep later records in place. The check sum below must follow this step, since it
  // covers the new bytes.
  file.replace(size_t(offset), size, static_cast<const char*>(bytes), size);
  auto* data = reinterpret_cast<uint8_t*>(file.data());
  CatalogCheck check(data);
  check.Add(data + kCatalogHeaderSize, file.size() - kCatalogHeaderSize);
  WriteU32LE(data + 4, check.value());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(file.data(), std::streamsize(file.size()));
}

ppc::StarSources FixtureSources() {
  const std::string root = std::string(ORV_TEST_DATA) + "/sources";
  return ppc::StarSourcesIn(root, root);
}

ppc::StarBuildOptions FixtureOptions() {
  ppc::StarBuildOptions options;
  options.defaultStarCount = 6;
  options.hipparcosExtracts = {{"orvinelle_hip_16k.ppc", 4}};
  return options;
}

std::string BuildStarFixture(const std::string& folder, const ppc::StarSources& sources,
                             const ppc::StarBuildOptions& options) {
  std::string log, error;
  if (!ppc::BuildStarFiles(sources, folder + "/data", options, log, error)) return error;
  return {};
}

void WriteSyntheticHipparcos(const std::string& path, int n, double decFrom, double decStep) {
  std::ofstream out(path);
  out << "{\"type\":\"FeatureCollection\",\"features\":[";
  char feature[200];
  for (int i = 1; i <= n; ++i) {
    // Longitudes step by 7 and wrap within -179 to 178: star 1 is at -172, star 52 at -173.
    std::snprintf(feature, sizeof feature,
                  "%s{\"type\":\"Feature\",\"id\":%d,\"properties\":{\"mag\":8.0,\"bv\":\"0.5\"},"
                  "\"geometry\":{\"type\":\"Point\",\"coordinates\":[%.4f,%.4f]}}",
                  i == 1 ? "" : ",", i, -179.0 + (i * 7) % 358, decFrom + (i - 1) * decStep);
    out << feature;
  }
  out << "]}\n";
}

void WriteSyntheticBrightStars(const std::string& path, int n) {
  std::ofstream out(path);
  char line[120];
  for (int hr = 1; hr <= n; ++hr) {
    // The first column climbs to 89 at hr == n; with n = 2 it holds 0, then 89. Magnitudes cycle
    // from 3.00 to 5.99.
    std::snprintf(line, sizeof line, "%8.4f %7.4f %5.2f \"          \" %4d      0      0\n",
                  -89.0 + 178.0 * hr / n, (hr * 13 % 2400) / 100.0, 3.0 + (hr % 300) / 100.0, hr);
    out << line;
  }
}
