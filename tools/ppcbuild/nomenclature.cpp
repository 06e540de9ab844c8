/*
 * Picks one body's features out of the tab-separated nomenclature text. A line has to pass the
 * body prefix, the field count, the caller's type function and the name and number tests; one that
 * fails is skipped without a report. What passes gets its longitude brought into (-180, 180] and
 * its name converted to single bytes.
 */
#include "tools/ppcbuild/nomenclature.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace ppc {

namespace {

// UTF-8 to Windows-1252 (Latin-1 letters kept, others '?'), cut to limit bytes.
std::string NomenclatureToWindows1252(const std::string& utf8, size_t limit) {
  std::string out;
  // The limit counts output bytes, one for each code point, so a cut never splits a letter. C3 A9
  // gives 3 << 6 | 0x29 = 0xE9, which is kept; 0x101 becomes '?'.
  for (size_t i = 0; i < utf8.size() && out.size() < limit;) {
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

std::vector<NomenclatureFeature> ReadNomenclature(const std::string& text, const char* body,
                                                  DescriptorType typeOf, size_t nameBytes) {
  const std::string prefix = std::string(body) + "\t";
  std::vector<NomenclatureFeature> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string s; std::getline(fields, s, '\t');) f.push_back(s);
    if (f.size() < 7) continue;
    const int type = typeOf(f[3]);
    if (type < 0) continue;
    // For _("Tycho","AA") open is 0 and close is 8, so the name is the 5 bytes from 3. An empty
    // name fails the last test.
    const size_t open = f[2].find("_(\""), close = f[2].find("\",\"");
    if (open == std::string::npos || close == std::string::npos || close <= open + 3) continue;
    char* end = nullptr;
    const double lat = std::strtod(f[4].c_str(), &end);
    if (end == f[4].c_str()) continue;
    double lon = std::strtod(f[5].c_str(), &end);
    if (end == f[5].c_str()) continue;
    const double km = std::strtod(f[6].c_str(), &end);
    if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(km) || std::fabs(lat) > 90) continue;
    // 312.05 becomes -47.95, and -180 becomes 180, so a meridian has just one value.
    lon = std::fmod(lon, 360.0);
    if (lon > 180.0) lon -= 360.0;  // west negative
    if (lon <= -180.0) lon += 360.0;
    out.push_back({NomenclatureToWindows1252(f[2].substr(open + 3, close - open - 3), nameBytes), type, lat, lon, km});
  }
  return out;
}

}  // namespace ppc
