#include "tools/ppcbuild/sources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ppc {

namespace {

[[nodiscard]] bool ReadLines(const std::string& path, std::vector<std::string>& lines,
                             std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

[[nodiscard]] bool ParseInt(const std::string& s, int& v) {
  const char* p = s.c_str();
  char* end = nullptr;
  long x = std::strtol(p, &end, 10);
  if (end == p) return false;
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  v = int(x);
  return true;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// UTF-8 to Latin-1, the program's 8-bit text; false for other characters.
bool Utf8ToLatin1(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out += char(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < in.size()) {
      unsigned char d = static_cast<unsigned char>(in[++i]);
      if ((d & 0xC0) != 0x80) return false;
      out += char(((c & 0x03) << 6) | (d & 0x3F));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadBrightStars(const std::string& path, std::vector<BscStar>& out, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    // Dec RA Mag "Name" HR HD SAO
    size_t q1 = line.find('"');
    size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
    if (q2 == std::string::npos) continue;
    BscStar star;
    std::istringstream head(line.substr(0, q1));
    if (!(head >> star.decDegrees >> star.raHours >> star.magnitude)) continue;
    std::istringstream tail(line.substr(q2 + 1));
    if (!(tail >> star.hr) || star.hr <= 0) continue;
    std::string name = line.substr(q1 + 1, q2 - q1 - 1);
    if (name.size() == 10) {
      // Columns: Flamsteed (3), Bayer (3), Bayer index (1), constellation (3).
      if (!ParseInt(Trim(name.substr(0, 3)), star.flamsteed)) star.flamsteed = 0;  // blank: none
      star.bayer = Trim(name.substr(3, 3));
      if (name[6] >= '1' && name[6] <= '9') star.bayerIndex = name[6] - '0';
      star.constellation = Trim(name.substr(7, 3));
    }
    out.push_back(star);
  }
  if (out.empty()) {
    error = "no stars in " + path;
    return false;
  }
  return true;
}

bool ReadCrossIds(const std::string& path, CrossIds& out, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    // HIP, component, SAO, HD, HR
    std::vector<std::string> f = SplitTabs(line);
    int hip = 0, hr = 0;
    if (f.size() < 5 || !ParseInt(f[0], hip) || !ParseInt(f[4], hr)) continue;
    if (hip <= 0 || hr <= 0) continue;
    out.hipToHr.emplace(hip, hr);
    out.hrToHip.emplace(hr, hip);
  }
  if (out.hipToHr.empty()) {
    error = "no HR numbers in " + path;
    return false;
  }
  return true;
}

bool ReadFigureStars(const std::string& path, std::set<int>& hips, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    // Abbreviation, number of lines, then two HIP numbers per line.
    std::istringstream in(line);
    std::string abbreviation;
    int count = 0;
    if (!(in >> abbreviation >> count)) continue;
    int hip = 0;
    for (int i = 0; i < 2 * count && (in >> hip); ++i) hips.insert(hip);
  }
  if (hips.empty()) {
    error = "no figure lines in " + path;
    return false;
  }
  return true;
}

bool ReadProperNames(const std::string& path, std::map<int, std::string>& names,
                     std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    // "  677|_("Alpheratz") 1,2,5,6,11,12"
    size_t bar = line.find('|');
    size_t q1 = line.find("(\"");
    size_t q2 = q1 == std::string::npos ? q1 : line.find("\")", q1 + 2);
    int hip = 0;
    if (bar == std::string::npos || q2 == std::string::npos ||
        !ParseInt(Trim(line.substr(0, bar)), hip))
      continue;
    std::istringstream refs(line.substr(q2 + 2));
    std::string list;
    refs >> list;
    bool iau = false;
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ','))
      if (item == "12") iau = true;
    std::string name;
    if (iau && Utf8ToLatin1(line.substr(q1 + 2, q2 - q1 - 2), name) && !name.empty())
      names.emplace(hip, name);
  }
  if (names.empty()) {
    error = "no proper names in " + path;
    return false;
  }
  return true;
}

bool ReadBoundaries(const std::string& path, std::vector<BoundaryRow>& rows, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    // " 0:00:00 24:00:00 88:00 UMi": RA from, RA to (h:m:s), Dec (d:m), abbreviation.
    int h1, m1, s1, h2, m2, s2, dd, dm;
    char abbreviation[8] = {};
    if (std::sscanf(line.c_str(), " %d:%d:%d %d:%d:%d %d:%d %7s", &h1, &m1, &s1, &h2, &m2, &s2,
                    &dd, &dm, abbreviation) != 9)
      continue;
    const bool south = Trim(line.substr(18)).rfind('-', 0) == 0;
    BoundaryRow row;
    row.raLow = h1 + m1 / 60.0 + s1 / 3600.0;
    row.raHigh = h2 + m2 / 60.0 + s2 / 3600.0;
    row.decLow = std::abs(dd) + dm / 60.0;
    if (south) row.decLow = -row.decLow;
    row.constellation = abbreviation;
    rows.push_back(row);
  }
  if (rows.empty()) {
    error = "no boundaries in " + path;
    return false;
  }
  return true;
}

bool ReadHipparcos(const std::string& path, std::vector<HipStar>& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Features of a GeoJSON collection: "id":N, "mag":V, "bv":"B-V",
  // "coordinates":[RA degrees from -180 to 180, Dec degrees].
  auto number = [&](size_t pos, double& v) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '"')) ++pos;
    const char* p = text.c_str() + pos;
    char* end = nullptr;
    v = std::strtod(p, &end);
    return end != p;
  };
  size_t pos = text.find("\"id\":");
  while (pos != std::string::npos) {
    size_t next = text.find("\"id\":", pos + 5);
    size_t limit = next == std::string::npos ? text.size() : next;
    auto field = [&](const char* key) {
      size_t at = text.find(key, pos);
      return at < limit ? at + std::char_traits<char>::length(key) : std::string::npos;
    };
    double id = 0, mag = 0, bv = 0, ra = 0, dec = 0;
    size_t magAt = field("\"mag\":"), bvAt = field("\"bv\":"), coordAt = field("\"coordinates\":[");
    if (number(pos + 5, id) && magAt != std::string::npos && number(magAt, mag) &&
        coordAt != std::string::npos && number(coordAt, ra)) {
      size_t comma = text.find(',', coordAt);
      if (comma < limit && number(comma + 1, dec)) {
        HipStar star;
        star.hip = int(id);
        star.magnitude = mag;
        star.raHours = (ra < 0 ? ra + 360.0 : ra) / 15.0;
        if (star.raHours >= 24.0) star.raHours -= 24.0;
        star.decDegrees = dec;
        star.hasBv = bvAt != std::string::npos && number(bvAt, bv);
        star.bv = star.hasBv ? bv : 0.0;
        if (star.hip > 0) out.push_back(star);
      }
    }
    pos = next;
  }
  if (out.empty()) {
    error = "no stars in " + path;
    return false;
  }
  return true;
}

}  // namespace ppc
