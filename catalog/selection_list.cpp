#include "catalog/selection_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/feature_records.h"
#include "catalog/meteor_showers.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "catalog/record_file.h"
#include "catalog/text_lines.h"
#include "compute/angle_format.h"
#include "compute/number_text.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "shell/device_utils.h"

SelectionListRecord SelectionList;
int32_t SelectionFillLimit = -1;

namespace {
ChartCacheInvalidator chartCacheInvalidator = nullptr;

constexpr int kEntryNameMax = 14;
constexpr int kCatalogWestTycho = 60;  // names as prefix, zone-number-1
constexpr int kCatalogConstellation = 13;
constexpr int kSelectionListTypeConstellation = 14;
constexpr int kSelectionListTypeStar = 30;  // a star: its class code is its colour
constexpr int kCatalogNamedStar = 54;
constexpr char kListMemory[] = "Not enough memory for the object list.";

const char* CatalogPrefix(int code) {
  return code >= 0 && code < kCatalogCodes ? CatalogCodeTable[code].Prefix : "";
}

float ReadF32(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void WriteF32(uint8_t* p, float v) { std::memcpy(p, &v, sizeof v); }

// Truncates toward zero into the i16 range; non-finite values give 0.
int16_t TruncI16(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0f, 32767.0f));
}

int Sign(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

int32_t MagnitudeTenths(double magnitude) {
  // Tenths of the f32 value, as a record holds it: 0.7f gives 7.
  const float tenths = static_cast<float>(magnitude) * 10.0f;
  if (!std::isfinite(tenths)) return 0;
  return static_cast<int32_t>(std::clamp(std::round(tenths), -2147483648.0f, 2147483520.0f));
}

void MagnitudeToStr(char* out, double magnitude, size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  const int64_t tenths = MagnitudeTenths(magnitude);
  const int64_t whole = tenths < 0 ? -tenths : tenths;
  std::snprintf(out, outSize, "%s%lld.%lld", tenths < 0 ? "-" : "", static_cast<long long>(whole / 10),
                static_cast<long long>(whole % 10));
}

void SelectionEntry::SetName(const char* name) {
  std::memset(bytes, 0, kEntryNameMax + 1);  // byte 15 holds the class code's high byte
  if (name) std::snprintf(reinterpret_cast<char*>(bytes), kEntryNameMax + 1, "%.*s", kEntryNameMax, name);
}
int32_t SelectionEntry::ObjectNumber() const { return ReadI32LE(bytes + 16); }
void SelectionEntry::SetObjectNumber(int32_t number) { WriteU32LE(bytes + 16, uint32_t(number)); }
int16_t SelectionEntry::RecordIndex() const { return ReadI16LE(bytes + 20); }
void SelectionEntry::SetRecordIndex(int16_t v) { WriteU16LE(bytes + 20, uint16_t(v)); }
int16_t SelectionEntry::CatalogCode() const { return ReadI16LE(bytes + 22); }
void SelectionEntry::SetCatalogCode(int16_t v) { WriteU16LE(bytes + 22, uint16_t(v)); }
int16_t SelectionEntry::TypeIndex() const { return ReadI16LE(bytes + 24); }
void SelectionEntry::SetTypeIndex(int16_t v) { WriteU16LE(bytes + 24, uint16_t(v)); }
int16_t SelectionEntry::Constellation() const { return ReadI16LE(bytes + 26); }
void SelectionEntry::SetConstellation(int16_t v) { WriteU16LE(bytes + 26, uint16_t(v)); }
float SelectionEntry::Ra() const { return ReadF32(bytes + 28); }
float SelectionEntry::Dec() const { return ReadF32(bytes + 32); }
void SelectionEntry::SetPosition(float raHours, float decDegrees) {
  WriteF32(bytes + 28, raHours);
  WriteF32(bytes + 32, decDegrees);
}
int32_t SelectionEntry::Direction(int axis) const {
  return axis >= 0 && axis < 3 ? ReadI32LE(bytes + 36 + 4 * axis) : 0;
}
void SelectionEntry::SetDirection(int axis, int32_t v) {
  if (axis >= 0 && axis < 3) WriteU32LE(bytes + 36 + 4 * axis, uint32_t(v));
}
int16_t SelectionEntry::Size1() const { return ReadI16LE(bytes + 48); }
int16_t SelectionEntry::Size2() const { return ReadI16LE(bytes + 50); }
void SelectionEntry::SetSizes(int16_t size1, int16_t size2) {
  WriteU16LE(bytes + 48, uint16_t(size1));
  WriteU16LE(bytes + 50, uint16_t(size2));
}
uint16_t SelectionEntry::ListCodeValue() const { return ReadU16LE(bytes + 52); }
void SelectionEntry::SetListCode(uint16_t v) { WriteU16LE(bytes + 52, v); }
int SelectionEntry::ClassCode() const {
  if (TypeIndex() == kSelectionListTypeStar) return static_cast<int8_t>(bytes[55]);
  // A byte 15 that makes no class code (left by an older version) leaves the
  // low byte alone.
  const int code = bytes[55] | bytes[15] << 8;
  return code < kObjectClasses ? code : bytes[55];
}
void SelectionEntry::SetExtraAndClass(uint8_t extra, int classCode) {
  bytes[54] = extra;
  bytes[55] = static_cast<uint8_t>(classCode & 0xFF);
  // A negative code is a star's colour, whole in the low byte.
  bytes[15] = classCode > 0xFF ? static_cast<uint8_t>((classCode >> 8) & 0xFF) : 0;
}
int32_t SelectionEntry::Magnitude10() const { return ReadI32LE(bytes + 56); }
void SelectionEntry::SetMagnitude10(int32_t v) { WriteU32LE(bytes + 56, uint32_t(v)); }
int32_t SelectionEntry::ScreenX() const { return ReadI32LE(bytes + 60); }
int32_t SelectionEntry::ScreenY() const { return ReadI32LE(bytes + 64); }
void SelectionEntry::SetScreen(int32_t x, int32_t y) {
  WriteU32LE(bytes + 60, uint32_t(x));
  WriteU32LE(bytes + 64, uint32_t(y));
}
uint16_t SelectionEntry::ScreenMark() const { return ReadU16LE(bytes + 68); }
void SelectionEntry::SetScreenMark(uint16_t v) { WriteU16LE(bytes + 68, v); }
uint16_t SelectionEntry::ChartFlag() const { return bytes[70]; }
void SelectionEntry::SetChartFlag(uint16_t v) { bytes[70] = v != 0 ? 1 : 0; }
bool SelectionEntry::PlaceOfDate() const {
  // Any other byte (a damaged list) is read as an older list's 0.
  if (Frame() == kFrameOfDate || Frame() == kFrameJ2000) return Frame() == kFrameOfDate;
  if (!TypeIsOfDate(TypeIndex()) || EntryIsOwnLine(*this)) return false;
  return CatalogCode() != kCatPlanet || EntryIsProgramBody(*this);
}

int MaxSelectedCount() {
  const int row = Preferences.MaxSelectedItems;
  if (row <= 0 || row > 10) return 25;
  return 50 * row;
}

int GetCatalogCapacity() { return MaxSelectedCount() + std::max(BrightStarCount(), 0) + 5; }

void SetChartCacheInvalidator(ChartCacheInvalidator invalidate) { chartCacheInvalidator = invalidate; }
void NotifyChartCacheStale() {
  if (chartCacheInvalidator) chartCacheInvalidator();
}

int AllocSelectionList() {
  const size_t capacity = static_cast<size_t>(std::max(GetCatalogCapacity(), 1));
  FreeSelectionList();
  SelectionListRecord& l = SelectionList;
  try {
    l.shownIndex.assign(capacity, -1);
  } catch (const std::bad_alloc&) {
    ShowInfo(kListMemory, "");
    return 0;
  }
  try {
    l.entries.assign(capacity, SelectionEntry{});
  } catch (const std::bad_alloc&) {
    ShowInfo(kListMemory, "");
    return 0;
  }
  for (SelectionEntry& e : l.entries) e.SetObjectNumber(-1);
  try {
    l.shownEntries.resize(capacity);
  } catch (const std::bad_alloc&) {
    ShowInfo(kListMemory, "");
    FreeSelectionList();
    return 0;
  }
  for (size_t i = 0; i < capacity; ++i) l.shownEntries[i] = &l.entries[i];
  NotifyChartCacheStale();
  l.shownCount = -1;
  l.entryCount = 0;
  l.currentRow = -1;
  return 1;
}

void FreeSelectionList() {
  SelectionListRecord& l = SelectionList;
  l.entries = {};
  l.shownIndex = {};
  l.shownEntries = {};
  l.shownCount = -1;
  l.entryCount = -1;
  l.currentRow = -1;
}

bool SameObjectName(const char* a, const char* b) {
  auto trimmed = [](const char* s) {
    std::string_view v(s, strnlen(s, 20));
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v.substr(0, kEntryNameMax);
  };
  const std::string_view x = trimmed(a), y = trimmed(b);
  return x.size() == y.size() &&
         std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) {
           return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
         });
}

namespace {
// Whether a line's name is one of an object's names (SameObjectName).
bool NamesOneOf(const char* name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(std::min<size_t>(n.size(), 31)), n.data());
    if (text[0] && SameObjectName(name, text)) return true;
  }
  return false;
}

std::string Designation(int catalog, long number) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld", CatalogPrefix(catalog), number);
  std::string_view v(text);
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  return std::string(v);
}

// The angle between two places (hours, degrees), in radians.
double PlaceDistance(double ra1, double dec1, double ra2, double dec2) {
  constexpr double kRad = 0.017453292519943295;
  const double c = std::sin(dec1 * kRad) * std::sin(dec2 * kRad) +
                   std::cos(dec1 * kRad) * std::cos(dec2 * kRad) * std::cos((ra1 - ra2) * 15 * kRad);
  return std::acos(std::clamp(c, -1.0, 1.0));
}

// The record of the object file of that catalogue and number (its records
// are sorted by number), the nearest to the line's place among several of
// one number; -1 for none.

int32_t ObjectFileRecordOf(int catalog, int32_t number, float raHours, float decDegrees, ObjectRecord* out) {
  const CatalogCode& c = CatalogCodeTable[catalog];
  // No object file open: no object of it (and nothing to say of that here).
  const int32_t count = ObjectCount();
  if (c.FirstRecord >= c.EndRecord || count <= 0) return -1;
  const int64_t first = c.FirstRecord, last = std::min<int64_t>(c.EndRecord, count) - 1;
  int64_t lo = first, hi = last;
  while (lo <= hi) {
    const int64_t mid = (lo + hi) / 2;
    if (!GetObjectRecord(static_cast<int32_t>(mid), out)) return -1;
    if (out->Number == number && out->Catalog == uint32_t(catalog)) {
      // Records that share the number (the parts of one object) are told
      // apart by their place: the nearest to the line's.
      int64_t from = mid, to = mid;
      ObjectRecord other{};
      while (from > first && GetObjectRecord(static_cast<int32_t>(from - 1), &other) && other.Number == number) --from;
      while (to < last && GetObjectRecord(static_cast<int32_t>(to + 1), &other) && other.Number == number) ++to;
      int64_t best = -1;
      double nearest = 0;
      for (int64_t r = from; r <= to; ++r) {
        if (!GetObjectRecord(static_cast<int32_t>(r), &other) || other.Catalog != uint32_t(catalog)) continue;
        const double d = PlaceDistance(other.Ra, other.Dec, raHours, decDegrees);
        if (best < 0 || d < nearest) best = r, nearest = d, *out = other;
      }
      return static_cast<int32_t>(best);
    }
    if (number < out->Number)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return -1;
}
}  // namespace

int ProgramObjectOfLine(const ObjectRecord& rec, int32_t* index) {
  *index = rec.Number;
  const int n = rec.Number;
  const int cat = static_cast<int>(rec.Catalog);
  const int typeClass = ObjectTypeClass(rec.Type);
  switch (cat) {
    case kCatPlanet:
      if (typeClass == kListBody && n >= 0 && n <= 9 && SameObjectName(rec.Name, BodyNames[n])) return kListBody;
      return kListMemo;
    case kCatBrightStars: {
      BrightStarRecord star{};
      if (typeClass == kListStar && n >= 0 && n < BrightStarCount() && GetBrightStarRecord(n, &star) &&
          SameObjectName(rec.Name, star.Name))
        return kListStar;
      return kListMemo;
    }
    case kCatUser:
    case kCatNone:
      return kListMemo;
    case kCatMessier:
    case kCatCaldwell:
    case kCatHerschel:
    case kCatBestNgc: {
      // Numbered from 1; named by the list's designation ("M42") or by the
      // name its list entry shows ("NGC1976").
      ObjectRecord object{};
      const NamedList* list = FindNamedList(cat);
      if (!list || n < 1 || n > list->size || !list->get(n - 1, &object)) return kListMemo;
      const std::string own = Designation(cat, n), listed = Designation(int(object.Catalog), object.Number);
      if (!NamesOneOf(rec.Name, {own, listed})) return kListMemo;
      *index = n - 1;
      return cat == kCatMessier ? kListMessier : cat == kCatCaldwell ? kListCaldwell
                                                : cat == kCatHerschel ? kListHerschel : kListBestNgc;
    }
    case kCatComet: {
      CometRecord comet{};
      if (n < 0 || !PeekCometRecord(n, &comet)) return kListMemo;
      return NamesOneOf(rec.Name, {std::string_view(comet.Name, strnlen(comet.Name, sizeof comet.Name))})
                 ? kListComet
                 : kListMemo;
    }
    case kCatConstellation:
      if (n < 0 || n >= kConstellationRows) return kListMemo;
      return NamesOneOf(rec.Name, {ConstellationTable[n].Abbreviation, ConstellationTable[n].Genitive})
                 ? kListConstellation
                 : kListMemo;
    case kCatMeteorShower:
      if (n < 0 || n >= kMeteorShowers) return kListMemo;
      return NamesOneOf(rec.Name, {MeteorShowerTable[n].Name}) ? kListMeteorShower : kListMemo;
    case kCatHr:
    case kCatHipparcos:
    case kCatTycho: {
      // A star of the star file chosen under "Card Catalog", named by its
      // designation; none without one.
      if (Preferences.CardCatalog == 0) return kListMemo;
      const std::string own = cat == kCatTycho ? Designation(cat, n / 100000) + "-" + std::to_string(n % 100000) + "-1"
                                               : Designation(cat, n);
      return n >= 0 && NamesOneOf(rec.Name, {own}) ? kListStar : kListMemo;
    }
    default: {
      // A catalogue of the object file, named by its designation ("NGC224").
      if (cat < 0 || cat >= kCatalogCodes || !NamesOneOf(rec.Name, {Designation(cat, n)})) return kListMemo;
      ObjectRecord object{};
      const int32_t record = ObjectFileRecordOf(cat, n, rec.Ra, rec.Dec, &object);
      if (record < 0) return kListMemo;
      *index = record;
      return ObjectTypeClass(object.Type);
    }
  }
}

bool RecordIsProgramBody(const ObjectRecord& rec) {
  if (rec.Catalog != kCatPlanet) return false;
  int32_t index = 0;
  return ProgramObjectOfLine(rec, &index) == kListBody;
}

int SymbolTypeOf(const ObjectRecord& rec) {
  constexpr int kPlanetType = 27, kUserObjectType = 0;
  if (rec.Type != kPlanetType || rec.Catalog == kCatNone || RecordIsProgramBody(rec)) return rec.Type;
  return kUserObjectType;
}

namespace {
// What the line rule reads of an entry: its catalogue code, number (a
// body's entry holds its body in the record index), type and name.
ObjectRecord LineRecordOfEntry(const SelectionEntry& e) {
  ObjectRecord rec{};
  rec.Catalog = static_cast<uint32_t>(e.CatalogCode());
  rec.Number = e.ListCodeValue() == kListBody ? e.RecordIndex() : e.ObjectNumber();
  rec.Type = e.TypeIndex();
  std::snprintf(rec.Name, sizeof rec.Name, "%.14s", e.Name());
  return rec;
}
}  // namespace

bool EntryIsProgramBody(const SelectionEntry& e) { return RecordIsProgramBody(LineRecordOfEntry(e)); }

bool EntryIsOwnLine(const SelectionEntry& e) {
  // A body's entry of a hand-made list may lack its list code: its
  // catalogue, number and name still name the body.
  return e.CatalogCode() == kCatUser ||
         (e.ListCodeValue() == kListMemo && e.CatalogCode() != kCatNone && !EntryIsProgramBody(e));
}

uint32_t EntryRecordCatalog(const SelectionEntry& e) {
  return EntryIsOwnLine(e) ? uint32_t(kCatUser) : static_cast<uint32_t>(e.CatalogCode());
}

int EntrySymbolType(const SelectionEntry& e) {
  // A user's own single star, whatever its written catalogue, holds no
  // colour index: a user object's symbol stands for it, where a star's
  // sprite would be a white dot on a white row. The other star types keep
  // their symbols.
  constexpr int kUserObjectType = 0, kSingleStarType = 30;
  if (e.TypeIndex() == kSingleStarType && EntryIsOwnLine(e)) return kUserObjectType;
  return SymbolTypeOf(LineRecordOfEntry(e));
}

bool PlaceIsOfDate(const ObjectRecord& rec) {
  if (!TypeIsOfDate(rec.Type) || rec.Catalog == kCatUser) return false;
  return rec.Catalog != kCatPlanet || RecordIsProgramBody(rec);
}

int ObjectTypeClass(int typeIndex) {
  if (typeIndex < 0 || typeIndex >= kObjectTypes) return 99;
  switch (ObjectTypeTable[typeIndex].Class) {
    case 1: return 4;
    case 2: return 10;
    case 3: return 6;
    case 4: return 8;
    case 5: return 11;
    case 6: return 5;
    case 7: return 1;
    default: return 99;
  }
}

void UnnamedLineName(int catalog, int32_t number, char* out, size_t size) {
  // A blank prefix (the bodies' and bright stars' catalogues) is none: an
  // unnamed line of them is its number, as every road names it.
  const char* prefix = CatalogPrefix(catalog);
  while (*prefix == ' ') ++prefix;
  std::snprintf(out, size, "%s%d", prefix, static_cast<int>(number));
}

void MakeSelectionEntryName(SelectionEntry& entry, const ObjectRecord& rec) {
  char text[64] = "";
  const int code = entry.CatalogCode();
  const int32_t number = entry.ObjectNumber();
  const int index = entry.RecordIndex();
  const char* prefix = CatalogPrefix(code);
  char recName[20];
  std::snprintf(recName, sizeof recName, "%.*s", static_cast<int>(sizeof recName - 1), rec.Name);
  // A blank name field (as a memo writes an unnamed line) is no name.
  if (recName[std::strspn(recName, " ")] == 0) recName[0] = 0;
  switch (entry.ListCodeValue()) {
    case kListBody:
      if (index < 0 || index >= 10) return;  // name kept as it was
      std::snprintf(text, sizeof text, "%s", BodyNames[index]);
      break;
    case kListMessier:
      std::snprintf(text, sizeof text, "M%d", index + 1);
      break;
    case kListCaldwell:
      std::snprintf(text, sizeof text, "C%d", index + 1);
      break;
    case kListHerschel:
      std::snprintf(text, sizeof text, "%s%d", prefix, number);
      break;
    case kListStar:
      if (code == kCatalogNamedStar)
        std::snprintf(text, sizeof text, "%s", recName);
      else if (code == kCatalogWestTycho)
        std::snprintf(text, sizeof text, "%s%d-%d-1", prefix, number / 100000, number % 100000);
      else
        std::snprintf(text, sizeof text, "%s%d", prefix, number);
      break;
    default:
      // A user's own line goes by its own name, whatever its catalogue; an
      // unnamed one by its prefix and number, never by the name of the object
      // its number names in that catalogue (a constellation's abbreviation).
      if (entry.ListCodeValue() == kListMemo && code != kCatNone && recName[0] != 0) {
        std::snprintf(text, sizeof text, "%s", recName);
      } else if (entry.ListCodeValue() == kListMemo && code != kCatNone && code > 0 && code < 67) {
        UnnamedLineName(code, number, text, sizeof text);
      } else if (code >= 67 || code < 0) {
        std::snprintf(text, sizeof text, "NoCat%d %d", code, number);
      } else if (code == kCatalogConstellation || entry.TypeIndex() == kSelectionListTypeConstellation) {
        if (number >= 0 && number < kConstellationRows)
          std::snprintf(text, sizeof text, "%s", ConstellationTable[number].Abbreviation);
        else
          std::snprintf(text, sizeof text, "NoCat%d %d", code, number);
      } else if (code == kCatalogWestTycho) {
        std::snprintf(text, sizeof text, "%s%d-%d-1", prefix, number / 100000, number % 100000);
      } else if (recName[0] != 0) {
        std::snprintf(text, sizeof text, "%s", recName);
      } else {
        UnnamedLineName(code, number, text, sizeof text);
      }
      break;
  }
  entry.SetName(text);
}

namespace {
// Two places within a second of arc (RA in hours, Dec in degrees).
bool SamePlace(float ra1, float dec1, float ra2, float dec2) {
  constexpr double kArcSecond = 1.0 / 3600.0;  // degrees
  const double dDec = std::fabs(double(dec1) - dec2);
  double dRa = std::fabs(double(ra1) - ra2);
  if (dRa > 12.0) dRa = 24.0 - dRa;
  const double cosDec = std::cos((double(dec1) + dec2) * 0.5 * 0.017453292519943295);
  return dDec <= kArcSecond && dRa * 15.0 * std::fabs(cosDec) <= kArcSecond;
}
}  // namespace

namespace {
constexpr int kPlanetTypeIndex = 27;

// An object's number and catalogue code as one word, in an entry's byte
// order (bytes 16 to 23, the record index at 20 and 21 masked out): the
// pair test's first look, one compare of each stored entry against a word
// made once for the object looked for.
constexpr uint8_t kIdentityMaskBytes[8] = {0xff, 0xff, 0xff, 0xff, 0, 0, 0xff, 0xff};
uint64_t IdentityWordOf(const uint8_t* bytes16) {
  uint64_t word = 0, mask = 0;
  std::memcpy(&word, bytes16, sizeof word);
  std::memcpy(&mask, kIdentityMaskBytes, sizeof mask);
  return word & mask;
}
uint64_t IdentityWordOf(const SelectionEntry& e) { return IdentityWordOf(e.bytes + 16); }
uint64_t IdentityWord(int32_t number, int catalog) {
  uint8_t bytes[8] = {};
  WriteU32LE(bytes, uint32_t(number));
  WriteU16LE(bytes + 6, uint16_t(catalog));
  return IdentityWordOf(bytes);
}

// EntryStandsFor past its first look (the number and code are the same).
bool SameIdentityStandsFor(const SelectionEntry& entry, int32_t number, int catalog, const char* name,
                           float raHours, float decDegrees) {
  if (catalog == kCatNone) return entry.Ra() == raHours && entry.Dec() == decDegrees;
  // A user's own object of the planet type under a body's number is not
  // that body: the name tells them apart.
  if (catalog == kCatPlanet && entry.TypeIndex() == kPlanetTypeIndex) {
    ObjectRecord other{};
    other.Catalog = kCatPlanet;
    other.Number = number;
    other.Type = kPlanetTypeIndex;
    std::snprintf(other.Name, sizeof other.Name, "%.14s", name ? name : "");
    const bool body = RecordIsProgramBody(other);
    if (body != EntryIsProgramBody(entry)) return false;
    if (body) return true;
  } else if (entry.ListCodeValue() == kListBody || entry.PlaceOfDate()) {
    return true;
  }
  if (name && name[0] && std::strncmp(entry.Name(), name, kEntryNameMax) == 0) return true;
  return SamePlace(entry.Ra(), entry.Dec(), raHours, decDegrees);
}

// The first of entries[0..count) that stands for the object: the number and
// code compared as one word first, the rest only where they are the same.
int32_t FirstStandingFor(const SelectionEntry* entries, int32_t count, int32_t number, int catalog,
                         const char* name, float raHours, float decDegrees) {
  const uint64_t word = IdentityWord(number, catalog);
  for (int32_t i = 0; i < count; ++i)
    if (IdentityWordOf(entries[i]) == word &&
        SameIdentityStandsFor(entries[i], number, catalog, name, raHours, decDegrees))
      return i;
  return -1;
}
}  // namespace

bool EntryStandsFor(const SelectionEntry& entry, int32_t number, int catalog, const char* name, float raHours,
                    float decDegrees) {
  return IdentityWordOf(entry) == IdentityWord(number, catalog) &&
         SameIdentityStandsFor(entry, number, catalog, name, raHours, decDegrees);
}

bool EntriesAlike(const SelectionEntry& a, const SelectionEntry& b) {
  return EntryStandsFor(a, b.ObjectNumber(), b.CatalogCode(), b.Name(), b.Ra(), b.Dec());
}

int AddSelectionEntry(int32_t recordIndex, int32_t listCode, SelectionEntry* entries, const ObjectRecord& rec) {
  if (!entries) return 0;
  if (SelectionFillLimit < 0) SelectionFillLimit = MaxSelectedCount();
  const int32_t n = SelectionList.shownCount;
  if (n < 0 || n >= SelectionFillLimit) return 0;
  // The spare entry after the new one must exist to carry the end mark.
  if (&entries[0] == SelectionList.entries.data() && size_t(n) + 1 >= SelectionList.entries.size()) return 0;
  // The entry is made first: the name it gets is part of what tells it from
  // the entries before.
  SelectionEntry e{};
  e.SetRecordIndex(static_cast<int16_t>(recordIndex));
  e.SetCatalogCode(static_cast<int16_t>(rec.Catalog));
  e.SetConstellation(static_cast<int16_t>(rec.Constellation));
  e.SetTypeIndex(static_cast<int16_t>(rec.Type));
  e.SetListCode(static_cast<uint16_t>(listCode));
  e.SetObjectNumber(rec.Number);
  e.SetPosition(rec.Ra, rec.Dec);
  // A user's own line holds J2000.0 numbers whatever its catalogue and type.
  e.SetFrame(!EntryIsOwnLine(e) && PlaceIsOfDate(rec) ? kFrameOfDate : kFrameJ2000);
  e.SetMagnitude10(MagnitudeTenths(rec.Magnitude));
  const int16_t size1 = TruncI16(rec.Size1);
  const int16_t size2 = TruncI16(rec.Size2);
  e.SetSizes(size1, size2 == 0 ? size1 : size2);
  e.SetExtraAndClass(static_cast<uint8_t>(AxisPositionAngle(rec.PositionAngle)), rec.ClassCode);
  e.SetChartFlag(0);
  MakeSelectionEntryName(e, rec);
  e.bytes[14] = 0;
  if (FirstStandingFor(entries, n, e.ObjectNumber(), e.CatalogCode(), e.Name(), e.Ra(), e.Dec()) >= 0) return 0;
  if (entries == SelectionList.entries.data() && size_t(n) < SelectionList.shownIndex.size())
    SelectionList.shownIndex[size_t(n)] = n;
  entries[n] = e;
  return 1;
}

int FindSelectionEntry(const SelectionEntry* entries, const ObjectRecord& rec) {
  if (!entries) return -1;
  const int32_t n = std::min<int64_t>(SelectionList.entryCount, int64_t(SelectionList.entries.size()));
  return FirstStandingFor(entries, n, rec.Number, int16_t(rec.Catalog), rec.Name, rec.Ra, rec.Dec);
}

int DeleteSelectionEntry(int32_t i) {
  SelectionListRecord& l = SelectionList;
  const int32_t count = std::min<int64_t>(l.entryCount, int64_t(l.entries.size()));
  if (i < 0 || i >= count) return 0;
  l.entryCount = count - 1;
  l.shownCount -= 1;
  for (int32_t k = i + 1; k < count; ++k) l.entries[size_t(k - 1)] = l.entries[size_t(k)];
  SelectionEntry& end = l.entries[size_t(count - 1)];
  end.SetObjectNumber(-1);
  end.SetName("");
  return 1;
}

int FilterSelectionList(int32_t f, SelectionEntry* entries, int32_t n) {
  if (f >= 1 && f <= 6) {
    for (int t = 0; t < kObjectTypes; ++t) ObjectTypeTable[t].Display = ObjectTypeClass(t) == ClassFilterTable[f] ? 1 : 0;
  } else {
    for (ObjectType& row : ObjectTypeTable) row.Display = 1;
  }
  if (n < 1 || !entries) return 0;
  SelectionListRecord& l = SelectionList;
  const int32_t rows = std::min<int64_t>(n, std::min(l.shownIndex.size(), l.shownEntries.size()));
  int32_t k = 0;
  for (int32_t i = 0; i < rows; ++i) {
    const int type = entries[i].TypeIndex();
    if (f > 0 && (type < 0 || type >= kObjectTypes || ObjectTypeTable[type].Display == 0)) continue;
    l.shownIndex[size_t(k)] = i;
    l.shownEntries[size_t(k)] = &entries[i];
    ++k;
  }
  return k;
}

int SelectionEntryPassesFilter(int32_t entryIndex) {
  const SelectionListRecord& l = SelectionList;
  const int f = l.classFilter;
  if (f <= 0 || f > 6) return 1;
  if (entryIndex < 0 || entryIndex >= l.entryCount || size_t(entryIndex) >= l.entries.size()) return 1;
  return ObjectTypeClass(l.entries[size_t(entryIndex)].TypeIndex()) == ClassFilterTable[f] ? 1 : 0;
}

int FindShownSelectionRow(int32_t entryIndex) {
  const SelectionListRecord& l = SelectionList;
  const int32_t rows = std::min<int64_t>(l.shownCount, int64_t(l.shownIndex.size()));
  for (int32_t r = 0; r < rows; ++r)
    if (l.shownIndex[size_t(r)] == entryIndex) return r;
  return -1;
}

int ShownSelectionEntry(int32_t row) {
  const SelectionListRecord& l = SelectionList;
  if (row < 0 || size_t(row) >= l.shownIndex.size()) return -1;
  return l.shownIndex[size_t(row)];
}

std::string ShownSelectionName(int32_t row) {
  const int index = ShownSelectionEntry(row);
  const SelectionListRecord& l = SelectionList;
  if (index < 0 || index >= l.entryCount || size_t(index) >= l.entries.size()) return {};
  const char* name = l.entries[size_t(index)].Name();
  return std::string(name, strnlen(name, 14));
}

void SelectionEntryToChartObject(ObjectRecord& out, const SelectionEntry& entry) {
  out.Number = entry.RecordIndex() + 1;
  out.Type = entry.TypeIndex();
  out.Constellation = entry.Constellation();
  out.Ra = entry.Ra();
  out.Dec = entry.Dec();
  out.Magnitude = static_cast<float>(entry.Magnitude10()) / 10.0f;
  out.Size1 = entry.Size1();
  out.Size2 = entry.Size2();
  out.PositionAngle = entry.Extra();
  out.ClassCode = static_cast<int16_t>(entry.ClassCode());
}

int CompareByListCode(const SelectionEntry& a, const SelectionEntry& b) {
  if (const int c = Sign(a.ListCodeValue(), b.ListCodeValue())) return c;
  return Sign(a.RecordIndex(), b.RecordIndex());
}

int CompareByCatalogNumber(const SelectionEntry& a, const SelectionEntry& b) {
  if (const int c = Sign(a.CatalogCode(), b.CatalogCode())) return c;
  return Sign(a.ObjectNumber(), b.ObjectNumber());
}

int CompareByMagnitude(const SelectionEntry& a, const SelectionEntry& b) {
  if (const int c = Sign(a.Magnitude10(), b.Magnitude10())) return c;
  return CompareByCatalogNumber(a, b);
}

void SortSelectionByName(int32_t count) {
  std::vector<SelectionEntry>& v = SelectionList.entries;
  const auto n = static_cast<std::ptrdiff_t>(std::clamp<int64_t>(count, 0, int64_t(v.size())));
  const auto first = v.begin();
  std::sort(first, first + n, [](const SelectionEntry& a, const SelectionEntry& b) { return CompareByListCode(a, b) < 0; });
  auto tail = std::find_if(first, first + n, [](const SelectionEntry& e) {
    const uint16_t code = e.ListCodeValue();
    return code != kListBody && code != kListMessier && code != kListCaldwell;
  });
  if (first + n - tail >= 2)
    std::sort(tail, first + n, [](const SelectionEntry& a, const SelectionEntry& b) { return CompareByCatalogNumber(a, b) < 0; });
}

int FormatObjectLine(std::string& line, const SelectionEntry& entry) {
  const int code = entry.CatalogCode();
  AppendTextField(line, code >= 0 && code < kCatalogCodes ? CatalogCodeTable[code].Prefix : "");
  AppendLongField(line, entry.ObjectNumber());
  // A user's own line is never written under words that name the program's
  // object: an unnamed "M;43" goes by "M43" on every road, and comes back
  // from its line unnamed, its own object under that name again.
  ObjectRecord written = LineRecordOfEntry(entry);
  written.Ra = entry.Ra();
  written.Dec = entry.Dec();
  int32_t index = 0;
  const bool namesProgram = EntryIsOwnLine(entry) && ProgramObjectOfLine(written, &index) != kListMemo;
  AppendBoundedTextField(line, namesProgram ? "" : entry.Name(), 14);
  const int type = entry.TypeIndex();
  AppendTextField(line, type >= 0 && type < kObjectTypes ? ObjectTypeTable[type].Code : "");
  char text[kTxtBufferSize];
  ObjectClassToStr(text, entry.ClassCode());
  for (size_t n = std::strlen(text); n > 1 && text[n - 1] == ' ';) text[--n] = '\0';  // the reader pads it again
  AppendTextField(line, text);
  // The place in one format whatever the display shows, so that the line
  // reads back: "HH:MM:SS" and a signed "+DD:MM:SS".
  AppendTextField(line, HoursText(text, entry.Ra(), kAngleTextColons, sizeof text));
  DegreesText(text, entry.Dec(), kAngleTextColons, sizeof text);
  AppendTextField(line, (text[0] == '-' ? std::string(text) : std::string("+").append(text)).c_str());
  MagnitudeToStr(text, entry.Magnitude10() / 10.0, sizeof text);
  AppendTextField(line, text);
  AppendIntField(line, entry.Size1());
  AppendIntField(line, entry.Size2());
  AppendIntField(line, entry.Extra());
  line += '\n';
  return 1;
}
