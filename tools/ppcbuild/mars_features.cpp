/*
 * Turns the nomenclature text into the Mars feature catalogue. BuildMarsFeatureFile reads the
 * text, ParseMarsNomenclature filters it, adds the landers and sorts, MarsFeatureRecords packs the
 * result, and PublishCatalogFile checks and installs the file. The field widths in the packing
 * must add up to kMarsFeatureRecordSize.
 */
#include "tools/ppcbuild/mars_features.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "tools/ppcbuild/body_sources.h"
#include "tools/ppcbuild/nomenclature.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace ppc {

namespace {

// In km; applied to type 2 alone, so smaller features of the other types stay.
constexpr double kMinCraterKm = 100.0;

// The landers' published places (degrees, east positive), type 5.
struct Lander {
  const char* name;
  double lat, lon;
};
constexpr Lander kLanders[] = {
    {"Viking 1", 22.27, -47.95},     {"Viking 2", 47.64, -134.29}, {"Mars Pathfinder", 19.13, -33.22},
    {"Spirit", -14.57, 175.47},      {"Opportunity", -1.95, -5.53}, {"Phoenix", 68.22, -125.75},
    {"Curiosity", -4.59, 137.44},    {"InSight", 4.50, 135.62},    {"Perseverance", 18.44, 77.45},
    {"Zhurong", 25.07, 109.93},
};

}  // namespace

int MarsTypeOfDescriptor(const std::string& code) {
  // No code gives 5, the type of the landers added from the table above.
  static const std::pair<const char*, int> kCodes[] = {{"CB", 0}, {"MO", 1}, {"AA", 2}, {"PL", 3}, {"PM", 4},
                                                       {"CA", 6}, {"CH", 7}, {"RU", 8}, {"TA", 9}};
  for (const auto& [c, type] : kCodes)
    if (code == c) return type;
  return -1;
}

int MarsMapX(double lonDeg) { return std::clamp(static_cast<int>(std::lround((lonDeg + 180.0) * 640.0 / 360.0)), 0, 639); }
int MarsMapY(double latDeg) { return std::clamp(static_cast<int>(std::lround((90.0 - latDeg) * 320.0 / 180.0)), 0, 319); }

std::vector<MarsFeatureSource> ParseMarsNomenclature(const std::string& text) {
  std::vector<MarsFeatureSource> out;
  // 19 bytes leave room for a terminating zero in the 20-byte field that MarsFeatureRecords
  // writes.
  for (MarsFeatureSource& f : ReadNomenclature(text, "Mars", MarsTypeOfDescriptor, 19)) {
    if (f.type == 2 && f.km < kMinCraterKm) continue;
    out.push_back(std::move(f));
  }
  for (const Lander& l : kLanders) out.push_back({l.name, 5, l.lat, l.lon, 0.0});
  // Has to come after the landers are appended, or the runs of each type would not be contiguous.
  std::stable_sort(out.begin(), out.end(), [](const MarsFeatureSource& a, const MarsFeatureSource& b) {
    return a.type != b.type ? a.type < b.type : a.name < b.name;
  });
  return out;
}

std::vector<uint8_t> MarsFeatureRecords(const std::vector<MarsFeatureSource>& features) {
  RecordWriter w;
  for (const MarsFeatureSource& f : features) {
    w.Text(f.name, 20);
    w.I16(static_cast<int16_t>(f.type));
    w.I16(static_cast<int16_t>(MarsMapX(f.lon)));
    w.I16(static_cast<int16_t>(MarsMapY(f.lat)));
    // Clamped before the narrowing, as a size above 32767 doesn't fit in 16 bits.
    w.I16(static_cast<int16_t>(std::clamp(std::lround(f.km), 0L, 32767L)));
    w.F32(static_cast<float>(f.lat));
    w.F32(static_cast<float>(f.lon));
  }
  return w.bytes();
}

bool BuildMarsFeatureFile(const std::string& nomenclaturePath, const std::string& outDir, std::string& log,
                          std::string& error) {
  std::string text;
  if (!ReadWhole(nomenclaturePath, text, error)) return false;
  const std::vector<MarsFeatureSource> features = ParseMarsNomenclature(text);
  // Checked before it takes the place of the last one.
  if (!PublishCatalogFile(outDir, kMarsFeatureFile, kMarsFeatureRecordSize, MarsFeatureRecords(features), log, error)) return false;
  char line[96];
  std::snprintf(line, sizeof line, "%s: %zu Mars features\n", kMarsFeatureFile, features.size());
  log += line;
  return true;
}

}  // namespace ppc
