/*
 * Turns the rows of an SQLite city table into fixed-size records and publishes them as one
 * catalogue file. BuildCityFile drives the chain: ReadCityDatabase collects raw text rows,
 * CityRecords parses, converts, sorts and packs them, and PublishCatalogFile gets the bytes. A
 * failed read stops the build with the reason in error, whereas a place with unusable angles is
 * merely dropped and counted.
 */
#include "tools/ppcbuild/city_builder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/core/cp1252.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace ppc {

namespace {

// Code points U+0100..U+017F (Latin Extended-A) by their base letter.
constexpr char kExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUu"
    "WwYyYZzZzZzs";

// SQL NULL becomes an empty string. The text is copied at once because SQLite's pointer lasts only
// until the next step or finalize.
std::string Column(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// Bytes other than digits and '-' merely separate the numbers, so the degree sign's encoding
// doesn't matter. The sign is kept apart and applied last: "-121° 17' 00\"" gives 121 + 17/60 =
// 121.283, then -121.283, and "-0° 30'" still gives -0.5. On failure *degrees is left untouched.
bool ParseCityAngle(const std::string& text, double* degrees) {
  double parts[3] = {0, 0, 0};
  int found = 0;
  bool negative = false;
  const char* p = text.c_str();
  while (*p && found < 3) {
    if (*p == '-') negative = true;
    if (*p >= '0' && *p <= '9') {
      char* end = nullptr;
      parts[found++] = std::strtod(p, &end);
      p = end;
      continue;
    }
    ++p;
  }
  // One number is enough; absent minutes and seconds stay 0.
  if (found == 0 || parts[1] >= 60 || parts[2] >= 60) return false;
  const double value = parts[0] + parts[1] / 60 + parts[2] / 3600;
  *degrees = negative ? -value : value;
  return true;
}

std::string ToWindows1252(const std::string& utf8, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < utf8.size() && out.size() < maxBytes;) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t length = 1;
    if (c >= 0xF0) cp = c & 0x07, length = 4;
    else if (c >= 0xE0) cp = c & 0x0F, length = 3;
    else if (c >= 0xC0) cp = c & 0x1F, length = 2;
    else if (c >= 0x80) length = 0;  // a stray continuation byte
    // Only the lead byte is consumed here, so the bytes after a broken sequence are examined
    // afresh.
    if (length == 0 || i + length > utf8.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    // Windows-1252 goes first so that letters it has, such as U+0160, keep their marks. U+0159
    // (bytes C5 99) isn't in it and takes entry 0x59 of the table, 'r'.
    if (Cp1252Byte(cp) >= 0) out.push_back(static_cast<char>(Cp1252Byte(cp)));
    else if (cp >= 0x100 && cp < 0x100 + sizeof kExtendedA - 1) out.push_back(kExtendedA[cp - 0x100]);
    else out.push_back('?');
  }
  return out;
}

std::vector<uint8_t> CityRecords(const std::vector<CitySource>& places, size_t* count, size_t* skipped) {
  std::map<std::pair<std::string, std::string>, int> uses;
  // Counts every source row, including those dropped below for their angles.
  for (const CitySource& p : places) ++uses[{p.country, p.name}];
  struct Row {
    std::string region, city;
    std::string regionKey, cityKey;  // CitySortKey's
    double lat, lon;
    int minutes;
  };
  std::vector<Row> rows;
  size_t bad = 0;
  for (const CitySource& p : places) {
    Row r;
    // The order matters: lat and lon are unset until their parse succeeds, and || stops before
    // fabs would read them.
    if (!ParseCityAngle(p.latitude, &r.lat) || !ParseCityAngle(p.longitude, &r.lon) || std::fabs(r.lat) > 90 ||
        std::fabs(r.lon) > 180) {
      ++bad;
      continue;
    }
    std::string city = p.name;
    if (uses[{p.country, p.name}] > 1 && !p.province.empty()) city += ", " + p.province;
    // 23 bytes, one less than the 24-byte field. The province is appended before the cut, so a
    // long name can lose part of it.
    r.region = ToWindows1252(p.country, 23);
    r.city = ToWindows1252(city, 23);
    // Rounded to whole minutes: 5.5 hours gives 330.
    r.minutes = static_cast<int>(std::lround(p.zoneHours * 60));
    rows.push_back(std::move(r));
  }
  for (Row& r : rows) {
    // Keys come from the converted, cut text, and are made once per row rather than in each
    // comparison.
    r.regionKey = CitySortKey(r.region);
    r.cityKey = CitySortKey(r.city);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.regionKey != b.regionKey ? a.regionKey < b.regionKey : a.cityKey < b.cityKey;
  });
  RecordWriter w;
  for (const Row& r : rows) {
    // The fields add up to kCityRecordSize: 24 + 24 + 4 + 4 + 4 + 4 = 64.
    w.Text(r.region, 24);
    w.Text(r.city, 24);
    w.F32(static_cast<float>(r.lat));
    w.F32(static_cast<float>(r.lon));
    w.I32(r.minutes);
    w.Zeros(4);
  }
  if (count) *count = rows.size();
  if (skipped) *skipped = bad;
  return w.bytes();
}

bool ReadCityDatabase(const std::string& path, std::vector<CitySource>& places, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + path;
    // SQLite usually hands out a handle even when opening fails, and it must still be closed.
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* statement = nullptr;
  const char* query = "SELECT Name, Province, Country, Latitude, Longitude, TZ FROM city";
  bool ok = sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK;
  int step = SQLITE_DONE;
  while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW) {
    CitySource p;
    p.name = Column(statement, 0);
    p.province = Column(statement, 1);
    p.country = Column(statement, 2);
    p.latitude = Column(statement, 3);
    p.longitude = Column(statement, 4);
    p.zoneHours = sqlite3_column_double(statement, 5);
    places.push_back(std::move(p));
  }
  // Any end other than SQLITE_DONE is a failure; rows read before it stay in places.
  ok = ok && step == SQLITE_DONE;
  // The message belongs to the connection, so it is copied before finalize and close.
  if (!ok) error = path + ": " + sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ok;
}

bool BuildCityFile(const std::string& databasePath, const std::string& outDir, std::string& log,
                   std::string& error) {
  std::vector<CitySource> places;
  if (!ReadCityDatabase(databasePath, places, error)) return false;
  size_t count = 0, skipped = 0;
  const std::vector<uint8_t> records = CityRecords(places, &count, &skipped);
  char line[96];
  std::snprintf(line, sizeof line, "%s: %zu places (%zu left out)\n", kCityFile, count, skipped);
  log += line;
  return PublishCatalogFile(outDir, kCityFile, kCityRecordSize, records, log, error);
}

}  // namespace ppc
