#include "catalog/text_lines.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "catalog/constellations.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "compute/angle_format.h"
#include "compute/number_text.h"
#include "resources/ids.h"

namespace {

constexpr int kTextFieldChars = 30;
constexpr int kNumberFieldChars = 29;

bool IsSeparator(char c) { return c == ';' || c == '\r' || c == '\n' || c == '\0'; }

// A field that begins a line, of an empty text or after a line break, takes
// no separator: writers may append lines to a text of several.
void Separate(std::string& line) {
  if (!line.empty() && line.back() != '\n') line += ';';
}

// Appends at most n bytes of text, up to its terminator, with the characters
// that would split a line replaced.
void AppendCleanText(std::string& line, const char* text, size_t n) {
  for (size_t i = 0; i < n && text[i]; ++i) {
    char c = text[i];
    if (c == ';') c = ',';
    if (c == '\r' || c == '\n') c = ' ';
    line += c;
  }
}

int CatalogCodeOfPrefix(const char* prefix) {
  // The first character is compared inline: most entries differ there.
  for (int code = 0; code <= 66; ++code)
    if (CatalogCodeTable[code].Prefix[0] == prefix[0] && std::strcmp(CatalogCodeTable[code].Prefix, prefix) == 0)
      return code;
  return kCatUser;
}

// Three catalogues share one blank prefix: the constellations (13), the Sun,
// Moon and planets (45) and the bright stars (54). A line of one of them is
// told by its type: a planet's, a star's (single or variable), or any other.
int BlankPrefixCatalog(int type) {
  constexpr int kTypePlanet = 27, kClassStar = 5;
  if (type == kTypePlanet) return kCatPlanet;
  if (type >= 0 && type < kObjectTypes && ObjectTypeTable[type].Class == kClassStar) return kCatBrightStars;
  return kCatConstellation;
}

int TypeIndexOfCode(const char* code) {
  for (int t = 0; t < kObjectTypes; ++t)
    if (ObjectTypeTable[t].Code[0] == code[0] && std::strcmp(ObjectTypeTable[t].Code, code) == 0) return t;
  return 0;
}

// The class whose 8-character text agrees with the field's first 7
// characters, the field padded with blanks.
int ClassCodeOfText(const char* text) {
  char padded[kTextFieldChars + 9];
  std::snprintf(padded, sizeof padded, "%s        ", text);
  // The whole text first: a few classes agree in their first 7 characters
  // ("II 1 p" and "II 1 p n"), and each must come back as itself.
  for (int code = 1; code < kObjectClasses; ++code)
    if (std::strncmp(ObjectClassTable[code].Text, padded, 8) == 0) return code;
  for (int code = 1; code < kObjectClasses; ++code)
    if (ObjectClassTable[code].Text[0] == padded[0] && std::strncmp(ObjectClassTable[code].Text, padded, 7) == 0)
      return code;
  return 0;
}

}  // namespace

void AppendFloatField(std::string& line, double value, int decimals) {
  Separate(line);
  char text[64];
  DoubleToStr(text, value, decimals, sizeof text);
  line += text;
}

void AppendIntField(std::string& line, int32_t value) {
  Separate(line);
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  line += text;
}

void AppendLongField(std::string& line, int64_t value) {
  Separate(line);
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  line += text;
}

void AppendBoundedTextField(std::string& line, const char* text, size_t n) {
  Separate(line);
  if (!text || n == 0 || text[0] == '\0') {
    line += ' ';
    return;
  }
  AppendCleanText(line, text, n);
}

void AppendQuotedTextField(std::string& line, const char* text, size_t n) {
  Separate(line);
  const size_t length = text ? strnlen(text, n) : 0;
  if (length == 0) {
    line += ' ';
    return;
  }
  const std::string_view field(text, length);
  const bool quoted = field.find_first_of(";\"") != std::string_view::npos;
  if (quoted) line += '"';
  for (char c : field) {
    if (c == '\r' || c == '\n') c = ' ';
    if (c == '"') line += '"';
    line += c;
  }
  if (quoted) line += '"';
}

void AppendTextField(std::string& line, const char* text) {
  AppendBoundedTextField(line, text, text ? std::strlen(text) : 0);
}

void AppendTextLine(std::string& line, const char* text) {
  if (text) line += text;
  line += '\n';
}

int ReadField(const char* text, char* dest, int limit) {
  int i = 0;
  int stored = 0;
  while (!IsSeparator(text[i])) {
    if (stored < limit) dest[stored++] = text[i];
    ++i;
  }
  dest[stored] = '\0';
  return i + 1;
}

int ReadTextField(const char* text, char* dest, int size) { return ReadField(text, dest, size - 1); }

int ReadFloatField(const char* text, double* out) {
  char field[kNumberFieldChars + 1];
  const int n = ReadField(text, field, kNumberFieldChars);
  *out = StrToDouble(field);
  return n;
}

int ReadIntField(const char* text, int32_t* out) {
  char field[kNumberFieldChars + 1];
  const int n = ReadField(text, field, kNumberFieldChars);
  *out = StrToInt(field);
  return n;
}

int ParseUserObjectLine(const char* text, ObjectRecord* rec) {
  const size_t length = std::strlen(text);
  size_t pos = 0;
  char field[kTextFieldChars + 1];
  // Moves past a field; false once the text or its line ended before the
  // next field (a short line never borrows fields of the next).
  auto advance = [&](int consumed) {
    pos += static_cast<size_t>(consumed);
    return pos <= length && text[pos - 1] == ';';
  };
  if (!advance(ReadTextField(text + pos, field, sizeof field))) return -1;
  rec->Catalog = static_cast<uint32_t>(CatalogCodeOfPrefix(field));
  int32_t number = 0;
  if (!advance(ReadIntField(text + pos, &number))) return -1;
  rec->Number = number;
  if (!advance(ReadTextField(text + pos, field, sizeof field))) return -1;
  std::memset(rec->Name, 0, sizeof rec->Name);
  std::memcpy(rec->Name, field, strnlen(field, 18));
  if (!advance(ReadTextField(text + pos, field, sizeof field))) return -1;
  rec->Type = TypeIndexOfCode(field);
  // The blank prefix reads as its first catalogue, the constellations.
  if (rec->Catalog == kCatConstellation) rec->Catalog = static_cast<uint32_t>(BlankPrefixCatalog(rec->Type));
  if (!advance(ReadTextField(text + pos, field, sizeof field))) return -1;
  rec->ClassCode = static_cast<int16_t>(ClassCodeOfText(field));
  if (!advance(ReadTextField(text + pos, field, sizeof field))) return -1;
  rec->Ra = static_cast<float>(DMSStrToDeg(field));
  if (!advance(ReadTextField(text + pos, field, sizeof field))) return -1;
  rec->Dec = static_cast<float>(DMSStrToDeg(field));
  double value = 0.0;
  if (!advance(ReadFloatField(text + pos, &value))) return -1;
  rec->Magnitude = static_cast<float>(value);
  if (!advance(ReadFloatField(text + pos, &value))) return -1;
  rec->Size1 = static_cast<float>(value);
  if (!advance(ReadFloatField(text + pos, &value))) return -1;
  rec->Size2 = static_cast<float>(value);
  pos += static_cast<size_t>(ReadFloatField(text + pos, &value));
  rec->PositionAngle = AxisPositionAngle(value);
  rec->Constellation = FindConstellation(rec->Ra, rec->Dec, kJd2000Midnight);
  return static_cast<int>(pos);
}

int FormatMemoLines(std::string& text, const char* fields) {
  for (int i = 0; i < 3; ++i) {
    const char* field = fields + 71 * i;
    text.append(field, strnlen(field, 71));
    text += '\n';
  }
  return 1;
}
