/*
 * Builds the Moon feature catalogue from the nomenclature text. Parsing drops the far side, gives
 * the limited places to the other kinds first and to the largest craters after them, and sorts by
 * name. Packing then writes that list twice, by name and by map x, so there are two records for
 * each feature when PublishCatalogFile checks and installs the file.
 */
#include "tools/ppcbuild/moon_features.h"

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

constexpr double kMoonFeaturesDeg = 0.017453292519943295;
// Scales a feature to the disc, whose radius on the map is 480 units.
constexpr double kMoonRadiusKm = 1737.4;

int MoonTypeOfDescriptor(const std::string& code) {
  static const std::pair<const char*, int> kCodes[] = {
      {"MO", 1}, {"AA", 2}, {"CA", 6}, {"OC", 10}, {"LC", 11}, {"ME", 12}};
  for (const auto& [c, type] : kCodes)
    if (code == c) return type;
  return -1;
}

}  // namespace

// Latitude 0, longitude 0 lands on 480, and longitude 90 at the equator on 960, so both ends of
// the range are in use. A far-side point would fall on top of a near-side one, which is why the
// parser drops those first.
int MoonMapX(double latDeg, double lonDeg) {
  const double x = 480.0 * (1.0 + std::sin(lonDeg * kMoonFeaturesDeg) * std::cos(latDeg * kMoonFeaturesDeg));
  return std::clamp(static_cast<int>(std::lround(x)), 0, 960);
}

int MoonMapY(double latDeg) {
  return std::clamp(static_cast<int>(std::lround(480.0 * (1.0 - std::sin(latDeg * kMoonFeaturesDeg)))), 0, 960);
}

// Takes a diameter: 93 km gives 480 * 46.5 / 1737.4 = 12.85, so 13. A size of 0 still gets radius
// 1.
int MoonMapRadius(double km) {
  return std::clamp(static_cast<int>(std::lround(480.0 * (km / 2.0) / kMoonRadiusKm)), 1, 960);
}

std::vector<MoonFeatureSource> ParseMoonNomenclature(const std::string& text, size_t limit) {
  std::vector<MoonFeatureSource> named, craters;
  for (MoonFeatureSource& s : ReadNomenclature(text, "Moon", MoonTypeOfDescriptor, 23)) {
    if (std::fabs(s.lon) > 90.0) continue;  // far side
    (s.type == 2 ? craters : named).push_back(std::move(s));
  }
  // Largest first, so the limit drops the smallest craters; equal sizes keep the order of the
  // text.
  std::stable_sort(craters.begin(), craters.end(),
                   [](const MoonFeatureSource& a, const MoonFeatureSource& b) { return a.km > b.km; });
  std::vector<MoonFeatureSource> out = std::move(named);
  // Past the limit the later lines of the text go, and no crater gets in.
  if (out.size() > limit) out.resize(limit);
  for (size_t i = 0; i < craters.size() && out.size() < limit; ++i) out.push_back(craters[i]);
  std::stable_sort(out.begin(), out.end(),
                   [](const MoonFeatureSource& a, const MoonFeatureSource& b) { return a.name < b.name; });
  return out;
}

std::vector<uint8_t> MoonFeatureRecords(const std::vector<MoonFeatureSource>& features) {
  // Indices are sorted instead of the features, so the name order stays intact for the first pass;
  // features with equal x keep that order too.
  std::vector<size_t> byX(features.size());
  for (size_t i = 0; i < byX.size(); ++i) byX[i] = i;
  std::stable_sort(byX.begin(), byX.end(), [&](size_t a, size_t b) {
    return MoonMapX(features[a].lat, features[a].lon) < MoonMapX(features[b].lat, features[b].lon);
  });
  RecordWriter w;
  auto put = [&w](const MoonFeatureSource& f) {
    w.I16(static_cast<int16_t>(f.type));
    w.I16(static_cast<int16_t>(MoonMapX(f.lat, f.lon)));
    w.I16(static_cast<int16_t>(MoonMapY(f.lat)));
    w.I16(static_cast<int16_t>(MoonMapRadius(f.km)));
    w.F32(static_cast<float>(-f.lat));  // south positive
    w.F32(static_cast<float>(f.lon));
    w.F32(static_cast<float>(f.km));
    w.Text(f.name, 24);
  };
  for (const MoonFeatureSource& f : features) put(f);
  for (size_t i : byX) put(features[i]);
  return w.bytes();
}

bool BuildMoonFeatureFile(const std::string& nomenclaturePath, const std::string& outDir, std::string& log,
                          std::string& error) {
  std::string text;
  if (!ReadWhole(nomenclaturePath, text, error)) return false;
  const std::vector<MoonFeatureSource> features = ParseMoonNomenclature(text);
  // Checked before it takes the place of the last one.
  if (!PublishCatalogFile(outDir, kMoonFeatureFile, kMoonFeatureRecordSize, MoonFeatureRecords(features), log, error)) return false;
  char line[96];
  std::snprintf(line, sizeof line, "%s: %zu Moon features\n", kMoonFeatureFile, features.size());
  log += line;
  return true;
}

}  // namespace ppc
