/*
 * Reads the source files into vectors of plain entries for the record builders. The two orbit
 * lists are JSON, read through zlib and parsed whole; the others are text, split into lines by
 * ReadTextLines and taken apart line by line. A damaged entry is normally dropped alone, and some
 * readers count it, but in the eyepiece table one bad row fails the file. A source that yields no
 * entry at all is an error, so a changed format can't pass as an empty catalogue. The ranges
 * tested here are what lets the builders narrow values to the record's types.
 */
#include "tools/ppcbuild/body_sources.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "compute/calendar.h"
#include "platform/core/files.h"
#include "tools/ppcbuild/json_value.h"

namespace ppc {

// Appends to text without clearing it, so callers pass an empty string. After a failure text may
// hold the part read so far.
bool ReadWhole(const std::string& path, std::string& text, std::string& error) {
  gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (!f) {
    error = "cannot read " + path;
    return false;
  }
  char buffer[65536];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  // gzread returns 0 at the end of the data and a negative value on an error, so the last n tells
  // a complete read from a broken one.
  const bool ok = n == 0;
  gzclose(f);
  if (!ok) error = "cannot decompress " + path;
  return ok;
}

namespace {


// The lines of a text file read whole as `what` ("an element-set file"):
// a file that is no regular file, or larger than any such file can be, is
// refused unread; one that grows past that while it is read, at the bound.
[[nodiscard]] bool ReadTextLines(const std::string& path, const char* what, std::vector<std::string>& lines,
                                 std::string& error) {
  if (error = InputFileProblem(path, what); !error.empty()) return false;
  const plat::FileContent file = plat::ReadRegularFile(path, kMaxInputFileBytes);
  if (file.failure != plat::ReadFailure::None) {
    error = "cannot read " + path + ": " + file.reason;
    return false;
  }
  std::istringstream in(file.data);
  std::string line;
  while (std::getline(in, line)) {
    // Drops the carriage return of files with CRLF line ends. Left in place it would break the
    // tests for a closing bracket and for a length of exactly 69.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

std::string TrimBlanks(const std::string& s) {
  // Once a non-blank is found, the search from the end must find one too, so the length can't
  // underflow: "  ab " has its first at 2 and its last at 3, which gives 2 characters.
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A finite number: a JSON number, or a JSON string holding one whole.
bool NumberOf(const JsonValue* v, double& out) {
  if (!v) return false;
  if (v->kind == JsonValue::Kind::kNumber) {
    out = v->number;
  } else if (v->kind == JsonValue::Kind::kString && !v->text.empty()) {
    const char* p = v->text.c_str();
    char* end = nullptr;
    out = std::strtod(p, &end);
    // The conversion has to reach the end of the string: "12.5" is taken, "12.5x" refused.
    if (end == p || *end != '\0') return false;
  } else {
    return false;
  }
  // strtod also accepts "inf" and "nan"; these are refused here. out may have been changed even
  // when the result is false, so callers set their default after the call.
  return std::isfinite(out);
}

// Accepts a string only if all of it is one decimal number from lo to hi. errno is cleared first
// because strtol sets it on overflow but doesn't reset it on success. out is overwritten on
// failure too, for instance with 0 for a text without digits.
bool WholeNumber(const std::string& s, long lo, long hi, long& out) {
  const char* p = s.c_str();
  char* end = nullptr;
  errno = 0;
  out = std::strtol(p, &end, 10);
  return end != p && *end == '\0' && errno == 0 && out >= lo && out <= hi;
}

}  // namespace

// Converts UTF-8 to one byte per character. A character outside U+00A0 to U+00FF that isn't ASCII
// becomes a question mark, as does a broken sequence, so the result is never longer than the
// input.
std::string ToLatin1(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out += char(c);
      continue;
    }
    // The length of the sequence from its lead byte; continuation bytes
    // alone are skipped.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more == 0) continue;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // bytes to follow. Example: C3 A9 gives 3 from the lead, then 3 * 64 + 0x29 = 0xE9.
    unsigned cp = c & (0x3F >> more);
    int k = 0;
    for (; k < more && i + 1 < in.size(); ++k) {
      const unsigned char d = static_cast<unsigned char>(in[i + 1]);
      // The byte that breaks the sequence is not consumed but read again as a character of its
      // own: C3 41 becomes "?A".
      if ((d & 0xC0) != 0x80) break;
      cp = (cp << 6) | (d & 0x3F);
      ++i;
    }
    out += k == more && cp >= 0xA0 && cp <= 0xFF ? char(cp) : '?';
  }
  return out;
}

void CalendarOfJulianDate(double jd, int& year, int& month, double& day) {
  int d = 0, h = 0, m = 0, s = 0;
  JDToDate(jd, &year, &month, &d, &h, &m, &s);
  // The fraction is taken from the Julian dates themselves instead of h, m and s, so it isn't
  // limited to whole seconds.
  day = d + (jd - DateToJD(year, month, d));
}

// Expects a JSON array with one object per comet. An entry without a name, a perihelion date or
// one of the orbital elements is passed over; H, G and the orbit type may be missing.
bool ReadCometElements(const std::string& path, std::vector<OrbitSource>& out, std::string& error) {
  std::string text;
  JsonValue doc;
  if (!ReadWhole(path, text, error)) return false;
  if (!ParseJson(text, doc, error)) {
    error = path + ": " + error;
    return false;
  }
  if (doc.kind != JsonValue::Kind::kArray) {
    error = path + ": not a list of comets";
    return false;
  }
  for (const JsonValue& c : doc.items) {
    OrbitSource o;
    const JsonValue* name = c.Find("Designation_and_name");
    const JsonValue* type = c.Find("Orbit_type");
    double year = 0, month = 0;
    if (!name || name->kind != JsonValue::Kind::kString ||
        !NumberOf(c.Find("Year_of_perihelion"), year) ||
        !NumberOf(c.Find("Month_of_perihelion"), month) ||
        !NumberOf(c.Find("Day_of_perihelion"), o.day) ||
        !NumberOf(c.Find("Perihelion_dist"), o.q) || !NumberOf(c.Find("e"), o.e) ||
        !NumberOf(c.Find("Peri"), o.peri) || !NumberOf(c.Find("Node"), o.node) ||
        !NumberOf(c.Find("i"), o.incl))
      continue;
    // Tested while the values are still doubles, since converting one that doesn't fit an int is
    // undefined. The limits on month, distance and eccentricity are those CheckComets applies
    // later. Eccentricities of 1 and above stay in, unlike in ReadMinorPlanets.
    if (year < -32768 || year > 32767 || month < 1 || month > 12 || !(o.q > 0) || o.e < 0) continue;
    o.name = TrimBlanks(name->text);
    o.year = int(year);
    o.month = int(month);
    // Such a body stays in the comet list and so bypasses TelescopeCanShow, but it is written with
    // the minor-planet type. The builder's log counts it as a comet, the checker as a minor
    // planet.
    o.minorPlanet = type && type->kind == JsonValue::Kind::kString && type->text == "A";
    // Without an H the body gets magnitude 99, far too faint to be taken for a real brightness.
    if (!NumberOf(c.Find("H"), o.h)) o.h = 99;
    if (!NumberOf(c.Find("G"), o.slope)) o.slope = 0;
    out.push_back(std::move(o));
  }
  if (out.empty()) {
    error = "no comets in " + path;
    return false;
  }
  return true;
}

// Expects a table: "fields" names the columns and "data" holds the rows as arrays. rows receives
// the number of all rows, including those dropped below.
bool ReadMinorPlanets(const std::string& path, std::vector<OrbitSource>& out, size_t& rows,
                      std::string& error) {
  std::string text;
  JsonValue doc;
  if (!ReadWhole(path, text, error)) return false;
  if (!ParseJson(text, doc, error)) {
    error = path + ": " + error;
    return false;
  }
  const JsonValue* fields = doc.Find("fields");
  const JsonValue* data = doc.Find("data");
  if (!fields || !data || fields->kind != JsonValue::Kind::kArray ||
      data->kind != JsonValue::Kind::kArray) {
    error = path + ": no \"fields\" and \"data\"";
    return false;
  }
  std::map<std::string, size_t> column;
  for (size_t i = 0; i < fields->items.size(); ++i) column[fields->items[i].text] = i;
  // Every column used below has to exist. The lookup column[key] would otherwise insert a missing
  // name with index 0 and quietly read the first column in its place.
  for (const char* needed :
       {"full_name", "H", "G", "epoch_mjd", "e", "a", "q", "i", "om", "w", "ma"})
    if (!column.count(needed)) {
      error = path + ": no field " + needed;
      return false;
    }
  rows = data->items.size();
  for (const JsonValue& row : data->items) {
    auto at = [&](const char* key) -> const JsonValue* {
      const size_t k = column[key];
      // A row that is too short yields null, which NumberOf treats as no number.
      return k < row.items.size() ? &row.items[k] : nullptr;
    };
    OrbitSource o;
    o.minorPlanet = true;
    double epoch = 0, a = 0, ma = 0;
    const JsonValue* name = at("full_name");
    // a > 0 and e < 1 are required because the perihelion date below is worked out from the mean
    // motion of a closed orbit.
    if (!name || name->kind != JsonValue::Kind::kString || !NumberOf(at("H"), o.h) ||
        !NumberOf(at("epoch_mjd"), epoch) || !NumberOf(at("e"), o.e) || !NumberOf(at("a"), a) ||
        !NumberOf(at("q"), o.q) || !NumberOf(at("i"), o.incl) || !NumberOf(at("om"), o.node) ||
        !NumberOf(at("w"), o.peri) || !NumberOf(at("ma"), ma) || !(a > 0) || !(o.q > 0) ||
        o.e < 0 || o.e >= 1)
      continue;
    if (!NumberOf(at("G"), o.slope)) o.slope = 0.15;  // the usual slope when none is given
    // "     1 Ceres (A801 AA)": number and name; "(1988 RH9)": the designation.
    std::string full = TrimBlanks(name->text);
    // Example: in "1 Ceres (A801 AA)" the digits end at 1 and the bracket part starts at 7, so the
    // number is 1 and the name "1 Ceres". In "12345 (1988 RH9)" both positions are 5, so the whole
    // text stays, as there is no proper name to keep.
    const size_t open = full.rfind(" (");
    const size_t first = full.find_first_not_of("0123456789");
    long number = 0;
    if (first != 0 && first != std::string::npos &&
        WholeNumber(full.substr(0, first), 1, INT_MAX, number)) {
      o.number = int(number);
      o.name = open != std::string::npos && open > first ? full.substr(0, open) : full;
    } else {
      // Here o.number keeps its initial value, and BuildCometFile sorts a body whose number is 0
      // to the end.
      o.name = full.size() > 2 && full.front() == '(' && full.back() == ')'
                   ? full.substr(1, full.size() - 2)
                   : full;
    }
    // The perihelion passage before the epoch: T = epoch - M / n.
    const double n = 0.9856076686 / std::pow(a, 1.5);
    // n is the mean motion in degrees a day, and 2400000.5 turns the modified Julian date into a
    // Julian date. Example: a = 4 gives n = 0.9856 / 8 = 0.1232, so a mean anomaly of 90 puts the
    // passage about 730.5 days before the epoch.
    const double perihelion = epoch + 2400000.5 - ma / n;
    // A passage that no calendar of the record can hold is a damaged row.
    if (!std::isfinite(perihelion) || perihelion < 0 || perihelion > 1e7) continue;
    CalendarOfJulianDate(perihelion, o.year, o.month, o.day);
    if (o.month < 1 || o.month > 12 || o.year < -32768 || o.year > 32767) continue;
    out.push_back(std::move(o));
  }
  if (out.empty()) {
    error = "no minor planets in " + path;
    return false;
  }
  return true;
}

// Adds the digits of the first 68 characters, with a minus sign as 1 and other characters as 0;
// the last digit of the sum must stand at index 68. A sum of 47 needs a 7 there. Characters beyond
// the 69th are ignored, so callers test the length themselves.
bool ElementLineChecksumOk(const std::string& line) {
  if (line.size() < 69) return false;
  int sum = 0;
  for (size_t i = 0; i < 68; ++i) {
    const char c = line[i];
    if (c >= '0' && c <= '9') sum += c - '0';
    if (c == '-') sum += 1;
  }
  return line[68] == char('0' + sum % 10);
}

// Reads "[number]" headings followed by key=value lines. The sets are stored unverified and may be
// incomplete; BuildSatelliteFile tests lengths and checksums.
bool ReadSatelliteSections(const std::string& path, std::map<int, ElementSet>& out,
                           std::string& error) {
  std::vector<std::string> lines;
  if (!ReadTextLines(path, "a satellite file", lines, error)) return false;
  long current = -1;
  for (const std::string& line : lines) {
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      // The reset is needed because WholeNumber changes current even when it fails: "[0]" would
      // leave 0 there, and the lines after it would be stored as satellite 0.
      if (!WholeNumber(line.substr(1, line.size() - 2), 1, INT_MAX, current)) current = -1;
      continue;
    }
    if (current < 0) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // Creates the entry on the first key=value line of a section. If a number has two sections
    // they are merged, and later values replace earlier ones.
    ElementSet& set = out[int(current)];
    if (key == "NAME") set.name = TrimBlanks(value);
    if (key == "TLE1") set.line1 = value;
    if (key == "TLE2") set.line2 = value;
  }
  if (out.empty()) {
    error = "no satellites in " + path;
    return false;
  }
  return true;
}

// Lines that aren't a whole number, such as headings, are passed over without being counted. Order
// and repeats are kept, and the satellite file follows them.
bool ReadSatelliteList(const std::string& path, std::vector<int>& out, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadTextLines(path, "a satellite list", lines, error)) return false;
  for (const std::string& line : lines) {
    long number = 0;
    if (WholeNumber(TrimBlanks(line), 1, INT_MAX, number)) out.push_back(int(number));
  }
  if (out.empty()) {
    error = "no satellites listed in " + path;
    return false;
  }
  return true;
}

bool ReadElementSetFile(const std::string& path, std::vector<ElementSet>& out, int& skipped,
                        std::string& error) {
  std::vector<std::string> lines;
  if (!ReadTextLines(path, "an element-set file", lines, error)) return false;
  skipped = 0;
  auto isLine = [](const std::string& s, char n) {
    return s.size() >= 2 && s[0] == n && s[1] == ' ';
  };
  for (size_t i = 0; i < lines.size();) {
    if (TrimBlanks(lines[i]).empty()) {
      ++i;
      continue;
    }
    // A name line, then line 1 and line 2; anything else is a broken set.
    if (i + 2 >= lines.size() || isLine(lines[i], '1') || isLine(lines[i], '2') ||
        !isLine(lines[i + 1], '1') || !isLine(lines[i + 2], '2')) {
      // The line and the element lines right after it count as one skipped set. A lone name
      // followed by a complete set costs only the lone name, because the scan stops at the next
      // name.
      ++skipped;
      ++i;
      while (i < lines.size() && (isLine(lines[i], '1') || isLine(lines[i], '2'))) ++i;
      continue;
    }
    ElementSet set{TrimBlanks(lines[i]), TrimBlanks(lines[i + 1]), TrimBlanks(lines[i + 2])};
    // Some services open the name line with "0 ".
    if (set.name.size() > 2 && set.name.compare(0, 2, "0 ") == 0) set.name = set.name.substr(2);
    // Moves past the three lines before they are judged, so a set with a bad checksum is left
    // behind as a whole.
    i += 3;
    // Characters 2 to 6, the satellite number, must agree, or the lines of two satellites could be
    // joined in one set. The lengths are tested first, which keeps these positions inside both
    // strings.
    if (set.line1.size() != 69 || set.line2.size() != 69 || !ElementLineChecksumOk(set.line1) ||
        !ElementLineChecksumOk(set.line2) || set.line1.compare(2, 5, set.line2, 2, 5) != 0) {
      ++skipped;
      continue;
    }
    out.push_back(std::move(set));
  }
  if (out.empty()) {
    error = "no good element sets in " + path;
    return false;
  }
  return true;
}

// The first line is taken as the heading and never read as an eyepiece; blank lines and those
// starting with # are ignored. The message for a bad row counts lines from 1, hence n + 1.
bool ReadEyepieceTable(const std::string& path, std::vector<EyepieceSource>& out,
                       std::string& error) {
  std::vector<std::string> lines;
  if (!ReadTextLines(path, "an eyepiece table", lines, error)) return false;
  for (size_t n = 1; n < lines.size(); ++n) {
    if (TrimBlanks(lines[n]).empty() || lines[n][0] == '#') continue;
    std::vector<std::string> f;
    std::istringstream in(lines[n]);
    std::string part;
    while (std::getline(in, part, ',')) f.push_back(TrimBlanks(part));
    EyepieceSource e;
    char* end = nullptr;
    // end is set only when there are four fields. The test below therefore looks at f.size()
    // first, so it doesn't dereference a null end.
    if (f.size() == 4) {
      e.design = ToLatin1(f[0]);
      e.model = ToLatin1(f[1]);
      e.focalMm = std::strtod(f[2].c_str(), &end);
      if (*end == '\0') e.fieldDeg = std::strtod(f[3].c_str(), &end);
    }
    // Lengths are measured after the conversion to Latin-1, so an accented letter counts once. An
    // empty number field converts to 0 and fails its range, while an empty model is accepted.
    if (f.size() != 4 || *end != '\0' || e.design.empty() || e.design.size() > 3 ||
        e.model.size() > 31 || !(e.focalMm > 0 && e.focalMm < 1000) ||
        !(e.fieldDeg > 0 && e.fieldDeg < 180)) {
      error = path + ":" + std::to_string(n + 1) + ": not an eyepiece";
      return false;
    }
    out.push_back(std::move(e));
  }
  if (out.empty()) {
    error = "no eyepieces in " + path;
    return false;
  }
  return true;
}

// Reads "prefix;number;text" lines. Prefixes aren't looked up here; BuildDescriptionFile does that
// and counts the unknown ones apart from the lines skipped here.
bool ReadDescriptionList(const std::string& path, std::vector<DescriptionSource>& out, int& skipped,
                         std::string& error) {
  std::vector<std::string> lines;
  if (!ReadTextLines(path, "a description list", lines, error)) return false;
  skipped = 0;
  for (const std::string& line : lines) {
    if (TrimBlanks(line).empty() || line[0] == '#') continue;
    // Only the first two semicolons separate fields, so the text may contain more: "NGC;224;vB;vL"
    // gives the text "vB;vL". b is npos when either of the two is missing.
    const size_t a = line.find(';'), b = a == std::string::npos ? a : line.find(';', a + 1);
    DescriptionSource d;
    if (b == std::string::npos ||
        !WholeNumber(TrimBlanks(line.substr(a + 1, b - a - 1)), 0, UINT32_MAX, d.number)) {
      ++skipped;
      continue;
    }
    d.prefix = TrimBlanks(line.substr(0, a));
    d.text = ToLatin1(TrimBlanks(line.substr(b + 1)));
    out.push_back(std::move(d));
  }
  if (out.empty()) {
    error = "no descriptions in " + path;
    return false;
  }
  return true;
}

}  // namespace ppc
