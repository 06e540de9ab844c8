/*
 * Reads the builder's source catalogues from text into plain structures. The readers share one
 * pattern: a line or feature that can't be understood is skipped, and a reader fails only when its
 * file can't be read or nothing usable was found. Results are added to the caller's container
 * without clearing it, so it should be passed in empty; otherwise the final test for an empty
 * result means nothing. InputFileProblem stands apart and examines a path without opening it.
 */
#include "tools/ppcbuild/sources.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ppc {

// Returns an empty text when the file will do, otherwise the message to show. stat follows
// symbolic links, so a link to a regular file is accepted.
std::string InputFileProblem(const std::string& path, const char* what, uint64_t maxBytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return "missing " + path;
    return "cannot read " + path + ": " + std::strerror(errno);
  }
  const char* kind = S_ISREG(st.st_mode)    ? nullptr
                     : S_ISDIR(st.st_mode)  ? "a folder"
                     : S_ISFIFO(st.st_mode) ? "a named pipe"
                     : S_ISCHR(st.st_mode)  ? "a character device"
                     : S_ISBLK(st.st_mode)  ? "a block device"
                     : S_ISSOCK(st.st_mode) ? "a socket"
                                            : "a special file";
  if (kind) return path + " is " + kind + ", not " + what;
  // The size is rounded up to whole MB: one byte over a limit of 10 MB is reported as 11 MB, not
  // as a puzzling 10.
  if (uint64_t(st.st_size) > maxBytes)
    return path + " is " + std::to_string((uint64_t(st.st_size) + (1u << 20) - 1) >> 20) + " MB, larger than " + what +
           " can be (" + std::to_string(maxBytes >> 20) + " MB at most)";
  return {};
}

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
    // getline removes only the line feed, so a file with CR LF ends would keep a carriage return
    // in its last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

// Empty fields are kept so that columns hold their positions: "a", two tabs and "b" give three
// fields, the middle one empty. An empty line gives one empty field.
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

// A whole decimal field that fits an int; a larger number is refused, never
// wrapped.
[[nodiscard]] bool ParseInt(const std::string& s, int& v) {
  const char* p = s.c_str();
  char* end = nullptr;
  errno = 0;
  long x = std::strtol(p, &end, 10);
  // ERANGE catches what a long can't hold, the INT limits what a 64-bit long can but an int can't.
  // No digits at all leaves end at p. On failure v keeps its old value.
  if (end == p || errno == ERANGE || x < INT_MIN || x > INT_MAX) return false;
  while (*end == ' ') ++end;
  // Only blanks may follow the number: "12 " passes, "12x" doesn't. Blanks in front are skipped by
  // strtol.
  if (*end != '\0') return false;
  v = int(x);
  return true;
}

// "h:m:s" or "d:m": n whole numbers joined by ':', the first of at most 360,
// the others (minutes, seconds) from 0 to 59.
[[nodiscard]] bool ParseParts(const std::string& field, int* parts, int n) {
  std::istringstream in(field);
  std::string part;
  for (int i = 0; i < n; ++i) {
    // The last part is read up to a zero byte, in effect to the end of the field, so one part too
    // many is refused: in "1:2:3:4" with n = 3 the last part is "3:4", which ParseInt rejects.
    if (!std::getline(in, part, i + 1 < n ? ':' : '\0') || !ParseInt(part, parts[i])) return false;
    // Widened to 64 bits first, because the absolute value of INT_MIN doesn't fit an int.
    if (i == 0 ? std::abs(int64_t(parts[i])) > 360 : parts[i] < 0 || parts[i] > 59) return false;
  }
  return true;
}

// A place on the sky: right ascension in hours from 0 up to 24, declination
// from pole to pole. NaN fails both.
bool OnTheSky(double raHours, double decDegrees) {
  return raHours >= 0 && raHours < 24 && decDegrees >= -90 && decDegrees <= 90;
}

// Strips blanks only, not tabs; a text of nothing but blanks becomes empty.
std::string SourcesTrim(const std::string& s) {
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
      // The lead bytes C2 and C3 cover U+0080 to U+00FF. For é, C3 A9, the lead gives 3 << 6 = C0
      // and the second byte 29, together E9.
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
    // With no first quote q2 is npos as well, so the one test below covers both quotes.
    size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
    if (q2 == std::string::npos) continue;
    BscStar star;
    std::istringstream head(line.substr(0, q1));
    if (!(head >> star.decDegrees >> star.raHours >> star.magnitude)) continue;
    if (!OnTheSky(star.raHours, star.decDegrees)) continue;
    std::istringstream tail(line.substr(q2 + 1));
    if (!(tail >> star.hr) || star.hr <= 0) continue;
    std::string name = line.substr(q1 + 1, q2 - q1 - 1);
    // The name is cut by column, so it is taken apart only at its full width. " 21Alp And" gives
    // Flamsteed 21, Bayer "Alp", no index and "And". A star with a name of another length is still
    // kept, without these parts.
    if (name.size() == 10) {
      // Columns: Flamsteed (3), Bayer (3), Bayer index (1), constellation (3).
      // A blank or a number below 1 is none.
      if (!ParseInt(SourcesTrim(name.substr(0, 3)), star.flamsteed) || star.flamsteed < 0)
        star.flamsteed = 0;
      // Trimmed because two-letter abbreviations are padded: "Pi " has to become "Pi" to match the
      // table in BayerGlyph.
      star.bayer = SourcesTrim(name.substr(3, 3));
      if (name[6] >= '1' && name[6] <= '9') star.bayerIndex = name[6] - '0';
      star.constellation = SourcesTrim(name.substr(7, 3));
    }
    out.push_back(star);
  }
  if (out.empty()) {
    error = "no stars in " + path;
    return false;
  }
  return true;
}

bool ReadProperMotions(const std::string& path, std::map<int, ProperMotion>& out, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    int hip = 0;
    double ra = 0, dec = 0;
    // Anything after the three numbers is ignored.
    if (std::sscanf(line.c_str(), "%d %lf %lf", &hip, &ra, &dec) != 3 || hip <= 0) continue;
    if (!std::isfinite(ra) || !std::isfinite(dec) || std::fabs(ra) > 20000 || std::fabs(dec) > 20000) continue;
    // When a HIP number comes twice, the later line replaces the earlier one.
    out[hip] = {ra, dec};
  }
  if (out.empty()) {
    error = "no proper motions in " + path;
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
    // The field count is tested first, as f[4] would otherwise lie past the end. A star without an
    // HR number has an empty field there, which ParseInt refuses, so its line is dropped.
    if (f.size() < 5 || !ParseInt(f[0], hip) || !ParseInt(f[4], hr)) continue;
    if (hip <= 0 || hr <= 0) continue;
    // Each pair is entered in both directions, so a lookup can start from either number.
    out.hipToHr.emplace(hip, hr);
    out.hrToHip.emplace(hr, hip);
  }
  if (out.hipToHr.empty()) {
    error = "no HR numbers in " + path;
    return false;
  }
  return true;
}

bool ReadFigureLines(const std::string& path, std::vector<FigureLine>& out, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    // Abbreviation, number of lines, then two HIP numbers per line.
    // The count comes from the file: the numbers are read while there are
    // any, up to twice the count, counted in 64 bits.
    std::istringstream in(line);
    std::string abbreviation;
    int count = 0;
    // The extraction succeeded, so the abbreviation has at least one character and its first can
    // be looked at. Entries that start with a dot are left out.
    if (!(in >> abbreviation >> count) || count < 0 || abbreviation[0] == '.') continue;
    FigureLine f{abbreviation};
    for (int64_t i = 0; i < int64_t(count) && (in >> f.hip1 >> f.hip2); ++i) out.push_back(f);
  }
  if (out.empty()) {
    error = "no figure lines in " + path;
    return false;
  }
  return true;
}

// Gathers the ends of all figure lines; the set keeps a star shared by several lines once. Numbers
// below 1 are dropped here, so the result can be empty even though ReadFigureLines found lines.
bool ReadFigureStars(const std::string& path, std::set<int>& hips, std::string& error) {
  std::vector<FigureLine> lines;
  if (!ReadFigureLines(path, lines, error)) return false;
  for (const FigureLine& f : lines)
    for (int hip : {f.hip1, f.hip2})
      if (hip > 0) hips.insert(hip);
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
        !ParseInt(SourcesTrim(line.substr(0, bar)), hip))
      continue;
    // Takes the first word after the closing quote and bracket as the list of references. Its
    // items are compared whole, so "112" doesn't count as "12".
    std::istringstream refs(line.substr(q2 + 2));
    std::string list;
    refs >> list;
    bool iau = false;
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ','))
      if (item == "12") iau = true;
    std::string name;
    // The name starts two characters after q1, past the bracket and the quote. In the example
    // above q1 is 7 and q2 is 18, which leaves 18 - 7 - 2 = 9 letters. The first accepted name of
    // a HIP number stays, since emplace doesn't replace; a name that Latin-1 can't hold is left
    // out.
    if (iau && hip > 0 && Utf8ToLatin1(line.substr(q1 + 2, q2 - q1 - 2), name) && !name.empty())
      names.emplace(hip, name);
  }
  if (names.empty()) {
    error = "no proper names in " + path;
    return false;
  }
  return true;
}

// Rows are kept in the order of the file, and ConstellationFinder depends on it because it takes
// the first row that fits.
bool ReadBoundaries(const std::string& path, std::vector<BoundaryRow>& rows, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines, error)) return false;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    // " 0:00:00 24:00:00 88:00 UMi": RA from, RA to (h:m:s), Dec (d:m), abbreviation.
    std::istringstream in(line);
    std::string from, to, dec, abbreviation;
    int raLow[3], raHigh[3], decLow[2];
    if (!(in >> from >> to >> dec >> abbreviation) || !ParseParts(from, raLow, 3) ||
        !ParseParts(to, raHigh, 3) || !ParseParts(dec, decLow, 2))
      continue;
    BoundaryRow row;
    row.raLow = raLow[0] + raLow[1] / 60.0 + raLow[2] / 3600.0;
    row.raHigh = raHigh[0] + raHigh[1] / 60.0 + raHigh[2] / 3600.0;
    // The sign is the field's: "-0:30" is half a degree south.
    row.decLow = std::abs(decLow[0]) + decLow[1] / 60.0;
    // The minutes were added to the absolute degrees, so they count away from zero: "-10:30"
    // becomes -10.5 and not -9.5.
    if (dec[0] == '-') row.decLow = -row.decLow;
    // ParseParts lets the first part go up to 360 either way; the real limits are set here. An
    // upper right ascension of exactly 24 is allowed, as a row may end there.
    if (raLow[0] < 0 || raHigh[0] < 0 || row.raLow > 24 || row.raHigh > 24 || row.decLow > 90 ||
        row.decLow < -90)
      continue;
    row.constellation = abbreviation.substr(0, 7);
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
  // The whole file is held in memory, and the lambdas below search it by position. There is no
  // JSON parser: keys are found as literal text, so a blank between a key's closing quote and its
  // colon would hide it.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Features of a GeoJSON collection: "id":N, "mag":V, "bv":"B-V",
  // "coordinates":[RA degrees from -180 to 180, Dec degrees].
  auto number = [&](size_t pos, double& v) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '"')) ++pos;
    // Blanks and quotes have been skipped, so 0.65 and "0.65" read alike. strtod stops at the
    // first character that isn't part of a number, at the latest at the zero that ends c_str().
    const char* p = text.c_str() + pos;
    char* end = nullptr;
    v = std::strtod(p, &end);
    return end != p;
  };
  size_t pos = text.find("\"id\":");
  while (pos != std::string::npos) {
    // A feature reaches from its "id" to the next one, so its other keys must come after its "id".
    size_t next = text.find("\"id\":", pos + 5);
    size_t limit = next == std::string::npos ? text.size() : next;
    auto field = [&](const char* key) {
      size_t at = text.find(key, pos);
      // The search may run on into the next feature; the limit stops a star from taking its
      // neighbour's value. A key that isn't found gives npos, which is never below the limit.
      return at < limit ? at + std::char_traits<char>::length(key) : std::string::npos;
    };
    double id = 0, mag = 0, bv = 0, ra = 0, dec = 0;
    size_t magAt = field("\"mag\":"), bvAt = field("\"bv\":"), coordAt = field("\"coordinates\":[");
    if (number(pos + 5, id) && magAt != std::string::npos && number(magAt, mag) &&
        coordAt != std::string::npos && number(coordAt, ra)) {
      // The declination follows the comma after the right ascension.
      size_t comma = text.find(',', coordAt);
      // The numbers are any the text holds: an id beyond an int, NaN or an
      // infinity is refused before it is converted or sorted.
      if (comma < limit && number(comma + 1, dec) && id >= 1 && id <= INT_MAX &&
          std::isfinite(mag) && ra >= -180 && ra <= 360) {
        HipStar star;
        star.hip = int(id);
        star.magnitude = mag;
        // Degrees west of zero are brought to 0 to 360 and divided by 15: -90 becomes 270, which
        // is 18 hours.
        star.raHours = (ra < 0 ? ra + 360.0 : ra) / 15.0;
        // 360 degrees gives 24 hours, which OnTheSky would refuse, so it becomes 0.
        if (star.raHours >= 24.0) star.raHours -= 24.0;
        star.decDegrees = dec;
        // The colour is optional: an absent or empty "bv" leaves the star in the list with hasBv
        // false and bv 0.
        star.hasBv = bvAt != std::string::npos && number(bvAt, bv) && std::isfinite(bv);
        star.bv = star.hasBv ? bv : 0.0;
        if (OnTheSky(star.raHours, star.decDegrees)) out.push_back(star);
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
