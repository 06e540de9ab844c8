#include "tools/ppcbuild/moon_features.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/ppcbuild/body_sources.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace ppc {

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kMoonRadiusKm = 1737.4;

int MoonTypeOfDescriptor(const std::string& code) {
  static const std::pair<const char*, int> kCodes[] = {
      {"MO", 1}, {"AA", 2}, {"CA", 6}, {"OC", 10}, {"LC", 11}, {"ME", 12}};
  for (const auto& [c, type] : kCodes)
    if (code == c) return type;
  return -1;
}

// UTF-8 to Windows-1252 (Latin-1 letters kept, others '?'), cut to 23 bytes.
std::string NameToWindows1252(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size() && out.size() < 23;) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t n = 1;
    if (c >= 0xF0) n = 4, cp = c & 0x07;
    else if (c >= 0xE0) n = 3, cp = c & 0x0F;
    else if (c >= 0xC0) n = 2, cp = c & 0x1F;
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    out.push_back(cp < 0x80 || (cp >= 0xA0 && cp < 0x100) ? static_cast<char>(cp) : '?');
  }
  return out;
}

}  // namespace

int MoonMapX(double latDeg, double lonDeg) {
  const double x = 480.0 * (1.0 + std::sin(lonDeg * kDeg) * std::cos(latDeg * kDeg));
  return std::clamp(static_cast<int>(std::lround(x)), 0, 960);
}

int MoonMapY(double latDeg) {
  return std::clamp(static_cast<int>(std::lround(480.0 * (1.0 - std::sin(latDeg * kDeg)))), 0, 960);
}

int MoonMapRadius(double km) {
  return std::clamp(static_cast<int>(std::lround(480.0 * (km / 2.0) / kMoonRadiusKm)), 1, 960);
}

std::vector<MoonFeatureSource> ParseMoonNomenclature(const std::string& text, size_t limit) {
  std::vector<MoonFeatureSource> named, craters;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Moon\t", 0) != 0) continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string s; std::getline(fields, s, '\t');) f.push_back(s);
    if (f.size() < 7) continue;
    const int type = MoonTypeOfDescriptor(f[3]);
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
    lon = std::fmod(lon, 360.0);
    if (lon > 180.0) lon -= 360.0;
    if (lon <= -180.0) lon += 360.0;
    if (std::fabs(lon) > 90.0) continue;  // far side
    MoonFeatureSource s{NameToWindows1252(f[2].substr(open + 3, close - open - 3)), type, lat, lon, km};
    (type == 2 ? craters : named).push_back(std::move(s));
  }
  std::stable_sort(craters.begin(), craters.end(),
                   [](const MoonFeatureSource& a, const MoonFeatureSource& b) { return a.km > b.km; });
  std::vector<MoonFeatureSource> out = std::move(named);
  if (out.size() > limit) out.resize(limit);
  for (size_t i = 0; i < craters.size() && out.size() < limit; ++i) out.push_back(craters[i]);
  std::stable_sort(out.begin(), out.end(),
                   [](const MoonFeatureSource& a, const MoonFeatureSource& b) { return a.name < b.name; });
  return out;
}

std::vector<uint8_t> MoonFeatureRecords(const std::vector<MoonFeatureSource>& features) {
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
  if (!WriteCatalogFile(outDir + "/" + kMoonFeatureFile, kMoonFeatureRecordSize, MoonFeatureRecords(features),
                        error))
    return false;
  char line[96];
  std::snprintf(line, sizeof line, "%s: %zu Moon features\n", kMoonFeatureFile, features.size());
  log += line;
  return true;
}

}  // namespace ppc
