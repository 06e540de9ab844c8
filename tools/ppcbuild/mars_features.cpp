#include "tools/ppcbuild/mars_features.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/ppcbuild/body_sources.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace ppc {

namespace {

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

// UTF-8 to Windows-1252 (Latin-1 letters kept, others '?'), cut to 19 bytes.
std::string ToWindows1252(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size() && out.size() < 19;) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t n = 1;
    if (c >= 0xF0) n = 4, cp = c & 0x07;
    else if (c >= 0xE0) n = 3, cp = c & 0x0F;
    else if (c >= 0xC0) n = 2, cp = c & 0x1F;
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    out.push_back(cp < 0x80 || (cp >= 0xA0 && cp < 0x100) ? static_cast<char>(cp) : '?');
  }
  return out;
}

}  // namespace

int MarsTypeOfDescriptor(const std::string& code) {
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
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Mars\t", 0) != 0) continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string s; std::getline(fields, s, '\t');) f.push_back(s);
    if (f.size() < 7) continue;
    const int type = MarsTypeOfDescriptor(f[3]);
    if (type < 0) continue;
    const size_t open = f[2].find("_(\""), close = f[2].find("\",\"");
    if (open == std::string::npos || close == std::string::npos || close <= open + 3) continue;
    char* end = nullptr;
    const double lat = std::strtod(f[4].c_str(), &end);
    if (end == f[4].c_str()) continue;
    double lon = std::strtod(f[5].c_str(), &end);
    if (end == f[5].c_str()) continue;
    const double km = std::strtod(f[6].c_str(), &end);
    if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(km) || std::fabs(lat) > 90) continue;
    if (type == 2 && km < kMinCraterKm) continue;
    lon = std::fmod(lon, 360.0);
    if (lon > 180.0) lon -= 360.0;  // west negative
    if (lon <= -180.0) lon += 360.0;
    out.push_back({ToWindows1252(f[2].substr(open + 3, close - open - 3)), type, lat, lon, km});
  }
  for (const Lander& l : kLanders) out.push_back({l.name, 5, l.lat, l.lon, 0.0});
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
  if (!WriteCatalogFile(outDir + "/" + kMarsFeatureFile, kMarsFeatureRecordSize, MarsFeatureRecords(features), error))
    return false;
  char line[96];
  std::snprintf(line, sizeof line, "%s: %zu Mars features\n", kMarsFeatureFile, features.size());
  log += line;
  return true;
}

}  // namespace ppc
