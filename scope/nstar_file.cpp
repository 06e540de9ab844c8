/*
 * Turns a list of alignment stars into text and back. FormatNStarFile writes the header and one
 * line a star, putting spaces for characters a name may not hold. ParseNStarFile cuts the text
 * into views, has ParseStar check the star lines into a local array, and copies to the caller only
 * when nothing was refused. Writer and ParseStar share one field order, which must change in both
 * together.
 */
#include "scope/nstar_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kNameMax = 9;
constexpr int kFieldCount = 9;

// Locale-free shortest text that reads back to the same double.
void AppendNumber(std::string& out, double value) {
  char text[32];
  const auto r = std::to_chars(text, text + sizeof text, value);
  out.append(text, r.ptr);
}

// from_chars also takes "inf" and "nan", so finiteness is tested apart; comparing r.ptr with the
// end refuses trailing text such as "1.5x".
bool ReadDouble(std::string_view field, double* out) {
  if (field.empty()) return false;
  const auto r = std::from_chars(field.data(), field.data() + field.size(), *out);
  return r.ec == std::errc() && r.ptr == field.data() + field.size() && std::isfinite(*out);
}

bool ReadInt(std::string_view field, int32_t* out) {
  if (field.empty()) return false;
  const auto r = std::from_chars(field.data(), field.data() + field.size(), *out);
  return r.ec == std::errc() && r.ptr == field.data() + field.size();
}

bool Within(double v, double low, double high) { return v >= low && v <= high; }

bool ParseStar(std::string_view line, AlignStarRecord* star) {
  std::string_view fields[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) {
    const size_t end = line.find(';');
    // The ';' must be missing on the ninth field and on no other: a line of eight fields fails at
    // the eighth, one of ten at the ninth.
    if ((end == std::string_view::npos) != (i == kFieldCount - 1)) return false;
    fields[i] = line.substr(0, end);
    if (end != std::string_view::npos) line.remove_prefix(end + 1);
  }
  AlignStarRecord s{};
  s.source = s.catalogCode = 0;
  if (!ReadInt(fields[0], &s.source) || !ReadInt(fields[1], &s.catalogCode)) return false;
  const std::string_view name = fields[2];
  if (name.size() > kNameMax) return false;
  // Compared as unsigned, so that Windows-1252 letters above 0x7f pass where char is signed.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  std::memcpy(s.name, name.data(), name.size());
  if (!ReadDouble(fields[3], &s.Time) || !ReadDouble(fields[4], &s.Ra) || !ReadDouble(fields[5], &s.Dec) ||
      !ReadDouble(fields[6], &s.MHor) || !ReadDouble(fields[7], &s.MElv) || !ReadDouble(fields[8], &s.Lst))
    return false;
  // Readings lie within a turn either way; right ascension and times within one.
  if (!Within(s.Time, 0, 360) || !Within(s.Ra, 0, 360) || !Within(s.Dec, -90, 90) || !Within(s.Lst, 0, 24) ||
      !Within(s.MHor, -360, 360) || !Within(s.MElv, -360, 360))
    return false;
  *star = s;
  return true;
}

}  // namespace

std::string FormatNStarFile(const AlignStarRecord* stars, int n) {
  std::string out = kNStarFileHeader;
  out += '\n';
  for (int i = 0; i < n && i < kNStarCapacity; ++i) {
    const AlignStarRecord& s = stars[i];
    char head[64];
    std::snprintf(head, sizeof head, "%d;%d;", s.source, s.catalogCode);
    out += head;
    // A name is kept to what a line can hold back.
    for (size_t k = 0; k < kNameMax && k < sizeof s.name && s.name[k]; ++k) {
      const char c = s.name[k];
      // A ';' in a name would add a field and make ParseStar refuse the line: "A;B" is written "A
      // B".
      out += (c == ';' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    }
    for (double v : {s.Time, s.Ra, s.Dec, s.MHor, s.MElv, s.Lst}) {
      out += ';';
      AppendNumber(out, v);
    }
    out += '\n';
  }
  return out;
}

int ParseNStarFile(std::string_view text, AlignStarRecord out[kNStarCapacity], int* count) {
  // The writer ends every line: a last line without its end was cut short
  // and may have lost digits.
  const bool ended = !text.empty() && text.back() == '\n';
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  if (lines.empty() || lines[0] != kNStarFileHeader) return 1;
  // A header and two stars, the second without its '\n', give 3.
  if (!ended) return static_cast<int>(lines.size());
  AlignStarRecord read[kNStarCapacity];
  int n = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    // The text is known to end in '\n' here, so an empty last line is one extra blank line and is
    // let through; one further up goes to ParseStar and fails.
    if (lines[i].empty() && i + 1 == lines.size()) break;  // no final newline needed
    // The header is i = 0, so line numbers are i + 1: a 21st star gives 22.
    if (n == kNStarCapacity || !ParseStar(lines[i], &read[n])) return static_cast<int>(i) + 1;
    ++n;
  }
  for (int i = 0; i < n; ++i) out[i] = read[i];
  *count = n;
  return 0;
}
