#include "tools/ppcbuild/tycho_source.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tools/ppcbuild/sources.h"

namespace fs = std::filesystem;

namespace ppc {

namespace {

// Columns of a record, from 0: where a field starts and how wide it is.
struct TychoSourceColumn {
  size_t at, width;
};
constexpr TychoSourceColumn kTyc1{0, 4}, kTyc2{5, 5}, kTyc3{11, 1}, kPositionFlag{13, 1}, kMeanRa{15, 12},
    kMeanDec{28, 12}, kBt{110, 6}, kVt{123, 6}, kObservedRa{152, 12}, kObservedDec{165, 12};
// Separators that fix the layout, checked on every record.
constexpr size_t kBars[] = {12, 14, 27, 40, 116, 122, 129, 164, 177};
// Everything read lies before this column.
constexpr size_t kReadWidth = 178;

// The field's text without its blanks; empty when the field is blank.
std::string_view Field(std::string_view line, TychoSourceColumn c) {
  std::string_view f = line.substr(c.at, c.width);
  while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
  while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
  return f;
}

// A whole number of at most the field's digits.
[[nodiscard]] bool ParseWhole(std::string_view text, int& out) {
  if (text.empty() || text.size() > 9) return false;
  out = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    out = out * 10 + (ch - '0');
  }
  return true;
}

// A plain decimal number ([-]digits[.digits]) filling the whole (non-blank)
// text: strtod alone would also take exponents, hexadecimal and "inf".
[[nodiscard]] bool ParseDecimal(std::string_view text, double& out) {
  char buffer[24];
  if (text.empty() || text.size() >= sizeof buffer) return false;
  size_t digits = 0, points = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') ++digits;
    else if (ch == '.') ++points;
    else if (ch != '-' || i != 0) return false;
  }
  if (digits == 0 || points > 1) return false;
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  char* end = nullptr;
  out = std::strtod(buffer, &end);
  return end == buffer + text.size() && std::isfinite(out);
}

// A magnitude field: 99 when blank. Tycho's magnitudes lie between about -1
// and 17; a value outside -2 to 20 is damage, not a star.
[[nodiscard]] bool ParseMagnitude(std::string_view line, TychoSourceColumn c, double& out) {
  const std::string_view text = Field(line, c);
  if (text.empty()) {
    out = 99;
    return true;
  }
  return ParseDecimal(text, out) && out >= -2 && out <= 20;
}

}  // namespace

bool ParseTycho2Record(std::string_view line, TychoStar& out, std::string& why) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() < kReadWidth) {
    why = "a record of " + std::to_string(line.size()) + " characters";
    return false;
  }
  for (size_t bar : kBars) {
    if (line[bar] != '|') {
      why = "no field separator at column " + std::to_string(bar + 1);
      return false;
    }
  }
  TychoStar s;
  if (!ParseWhole(Field(line, kTyc1), s.region) || !ParseWhole(Field(line, kTyc2), s.star) ||
      !ParseWhole(Field(line, kTyc3), s.component) || s.region < 1 || s.star < 1) {
    why = "a bad TYC identifier";
    return false;
  }
  // Flag X: no mean position; the observed one (epoch about 1991.5) is taken.
  s.meanPosition = line[kPositionFlag.at] != 'X';
  const TychoSourceColumn ra = s.meanPosition ? kMeanRa : kObservedRa;
  const TychoSourceColumn dec = s.meanPosition ? kMeanDec : kObservedDec;
  if (!ParseDecimal(Field(line, ra), s.raDeg) || !ParseDecimal(Field(line, dec), s.decDeg) ||
      s.raDeg < 0 || s.raDeg >= 360 || s.decDeg < -90 || s.decDeg > 90) {
    why = "a bad position";
    return false;
  }
  if (!ParseMagnitude(line, kBt, s.bt) || !ParseMagnitude(line, kVt, s.vt)) {
    why = "a bad magnitude";
    return false;
  }
  out = s;
  return true;
}

std::string Tycho2PartPath(const std::string& dir, int part) {
  char name[32];
  std::snprintf(name, sizeof name, "tyc2.dat.%02d", part);
  const std::string plain = dir + "/" + name;
  // Whatever is there under the .gz name is the part (and is refused below
  // when it is no file).
  std::error_code ec;
  return fs::exists(plain + ".gz", ec) ? plain + ".gz" : plain;
}

bool CheckTycho2Parts(const std::string& dir, std::string& error) {
  for (int part = 0; part < kTycho2Parts; ++part) {
    const std::string path = Tycho2PartPath(dir, part);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      error = "missing " + path + " (or its .gz): the Tycho-2 catalogue comes in " +
              std::to_string(kTycho2Parts) + " parts, tyc2.dat.00 to tyc2.dat.19";
      return false;
    }
    if (error = InputFileProblem(path, "a part of the Tycho-2 catalogue"); !error.empty()) return false;
  }
  return true;
}

bool ReadTycho2(const std::string& dir, std::vector<TychoStar>& out, std::string& error) {
  out.clear();
  if (!CheckTycho2Parts(dir, error)) return false;
  for (int part = 0; part < kTycho2Parts; ++part) {
    const std::string path = Tycho2PartPath(dir, part);
    // zlib reads a file that is not gzip'd as it is; one named .gz must be
    // (an empty or cut download would otherwise pass as a part of no records).
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) {
      error = "cannot open " + path;
      return false;
    }
    if (path.ends_with(".gz") && gzdirect(f)) {
      gzclose(f);
      error = path + ": not gzip'd";
      return false;
    }
    char buffer[512];
    long lineNumber = 0, records = 0;
    bool ok = true;
    for (;;) {
      // Cleared before each read, so that a newline found is this line's.
      std::memset(buffer, 0, sizeof buffer);
      if (!gzgets(f, buffer, sizeof buffer)) break;
      ++lineNumber;
      // gzgets ends the text at the newline; a NUL before it cuts the line.
      const void* newline = std::memchr(buffer, '\n', sizeof buffer - 1);
      std::string_view line(buffer);
      if (newline && line.size() < size_t(static_cast<const char*>(newline) - buffer)) {
        error = path + " line " + std::to_string(lineNumber) + ": a NUL character";
        ok = false;
        break;
      }
      int zcode = Z_OK;
      gzerror(f, &zcode);
      if (zcode != Z_OK && zcode != Z_STREAM_END) break;  // a cut stream: said below
      if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
      } else if (!gzeof(f)) {
        error = path + " line " + std::to_string(lineNumber) + ": longer than a record";
        ok = false;
        break;
      }
      if (line.empty() || line == "\r") continue;
      TychoStar s;
      std::string why;
      if (!ParseTycho2Record(line, s, why)) {
        error = path + " line " + std::to_string(lineNumber) + ": " + why;
        ok = false;
        break;
      }
      out.push_back(s);
      ++records;
    }
    int code = Z_OK;
    const char* message = gzerror(f, &code);
    if (ok && code != Z_OK && code != Z_STREAM_END) {
      error = "cannot decompress " + path + ": " + message;
      ok = false;
    }
    gzclose(f);
    if (!ok) return false;
    // Every part of the catalogue holds records.
    if (records == 0) {
      error = path + " holds no records";
      return false;
    }
  }
  return true;
}

}  // namespace ppc
