/*
 * Checks the object files and the object index record by record and reports what breaks their
 * rules as texts in a list shared with the caller. CheckObjectPpc picks the path by file name. An
 * object file is decoded whole, tested field by field, split into runs of one catalogue code, and
 * then its runs, the fixed object lists and the repeated records are compared. An index is
 * compared with the small object file, which is loaded for that purpose. Later steps lean on
 * earlier ones: the run split decides which records count as shared, and the list lookups use only
 * those.
 */
#include "tools/ppcbuild/deepsky_checker.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "catalog/catalog_set.h"
#include "catalog/named_list_tables.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_tables.h"
#include "tools/ppcbuild/record_reader.h"

namespace fs = std::filesystem;

namespace ppc {

namespace {

template <typename... Args>
void DeepSkyProblem(std::vector<std::string>& problems, const char* format, Args... args) {
  // A message longer than 199 characters is cut by snprintf. Once the list holds 20 texts further
  // ones are dropped, so its size tells that something failed, not how often.
  char text[200];
  std::snprintf(text, sizeof text, format, args...);
  if (problems.size() < 20) problems.push_back(text);
}

// The reasons for a failure stay in the local list and are lost; the caller reports a single
// problem in their place. The vector gets its full size before the loop because the callback
// writes by index.
[[nodiscard]] bool LoadRecords(const std::string& path, std::vector<ObjectRecord>& out) {
  RecordReader file;
  std::vector<std::string> problems;
  if (!file.Open(path, problems) || !file.CheckLayout(kObjectRecordSize, problems)) return false;
  out.resize(file.count());
  return ForEachRecord(file, problems,
                       [&](uint32_t i, const uint8_t* record) { DecodeObjectRecord(record, out[i]); });
}

// "NGC224", or the bare code and number when the code is beyond the table.
std::string Designation(uint32_t code, int32_t number) {
  if (code < uint32_t(kCatalogCodes)) return CatalogCodeTable[code].Prefix + std::to_string(number);
  return "code " + std::to_string(code) + " number " + std::to_string(number);
}

void CheckObjects(RecordReader& file, std::vector<std::string>& problems, std::string& detail) {
  const uint32_t count = file.count();
  std::vector<ObjectRecord> recs(count);
  if (!ForEachRecord(file, problems,
                     [&](uint32_t i, const uint8_t* record) { DecodeObjectRecord(record, recs[i]); }))
    return;
  // The record count decides this, not the file name: 1999 records are checked as the small file,
  // 2000 as the large one.
  const bool small = count < 2000;
  for (uint32_t i = 0; i < count; ++i) {
    const ObjectRecord& r = recs[i];
    // The range test has to come first: the code is a raw 32-bit value from the file, and only one
    // below kCatalogCodes goes on to the cast and the lookup.
    const bool codeOk = r.Catalog < uint32_t(kCatalogCodes) &&
                        (CatalogHasObjectRecords(int(r.Catalog)) || r.Catalog == kCatMessier);
    if (!codeOk) DeepSkyProblem(problems, "record %u: catalogue code %u", i, r.Catalog);
    if (small && r.Catalog != kCatIc && r.Catalog != kCatNgc)
      DeepSkyProblem(problems, "record %u: the small file holds IC and NGC objects only", i);
    if (r.Type < 0 || r.Type >= kObjectTypes) DeepSkyProblem(problems, "record %u: type %d", i, r.Type);
    if (r.Constellation < 0 || r.Constellation > 88 || r.Constellation == 11)
      DeepSkyProblem(problems, "record %u: constellation %d", i, r.Constellation);
    // Written as negated ranges so that a NaN, which fails every comparison, is reported too. 24
    // hours is out of range, while both poles are allowed.
    if (!(r.Ra >= 0 && r.Ra < 24) || !(r.Dec >= -90 && r.Dec <= 90))
      DeepSkyProblem(problems, "record %u: position %g %g", i, double(r.Ra), double(r.Dec));
    // The isfinite test is needed for NaN, which would pass both of the comparisons after it.
    if (!std::isfinite(r.Magnitude) || r.Magnitude < -30 || r.Magnitude > 99)
      DeepSkyProblem(problems, "record %u: magnitude %g", i, double(r.Magnitude));
    if (!(r.Size1 >= 0) || !(r.Size2 >= 0)) DeepSkyProblem(problems, "record %u: negative size", i);
    if (r.PositionAngle < 0 || r.PositionAngle >= 360)
      DeepSkyProblem(problems, "record %u: position angle %d", i, r.PositionAngle);
    if (r.ClassCode < 0 || r.ClassCode >= kObjectClasses)
      DeepSkyProblem(problems, "record %u: class %d", i, r.ClassCode);
    // Stops at the first non-zero character, so a filled name costs one message and not one per
    // letter.
    for (char ch : r.Name)
      if (ch != 0) {
        DeepSkyProblem(problems, "record %u: name not empty", i);
        break;
      }
  }
  // Runs of one code: the shared IC, NGC, Messier and Caldwell runs first,
  // then each other code once, in the record order, numbers ascending.
  // The codes come from the file: any 32-bit value, looked up only when
  // below kCatalogCodes.
  std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> runs;
  // Each run is a half-open range of record indexes. The codes NGC, NGC, IC, NGC give the runs 0
  // to 2, 2 to 3 and 3 to 4, so a code that comes back later starts a new run.
  for (uint32_t i = 0; i < count; ++i) {
    if (runs.empty() || runs.back().first != recs[i].Catalog)
      runs.push_back({recs[i].Catalog, {i, i + 1}});
    else
      runs.back().second.second = i + 1;
  }
  // Neighbours are compared only within a run, so numbers may start again at a run's border. Equal
  // numbers are reported as well.
  for (auto& [code, range] : runs)
    for (uint32_t i = range.first + 1; i < range.second; ++i)
      if (recs[i].Number <= recs[i - 1].Number)
        DeepSkyProblem(problems, "record %u: %s out of order", i,
                Designation(code, recs[i].Number).c_str());
  std::map<uint32_t, int> rank;
  for (int i = 0; i < kCatalogRecordOrderCount; ++i) rank[uint32_t(CatalogRecordOrder[i])] = i;
  auto isShared = [](uint32_t code) {
    return code == uint32_t(kCatIc) || code == uint32_t(kCatNgc) ||
           code == uint32_t(kCatMessier) || code == uint32_t(kCatCaldwell);
  };
  // The shared part ends at the first code that isn't one of the four or that has had its run
  // already. With IC, NGC, Messier, Caldwell, IC the second IC run opens the ordered part.
  size_t first = 0;  // the first run of the ordered part
  std::set<uint32_t> sharedSeen;
  while (first < runs.size()) {
    const uint32_t code = runs[first].first;
    if (!isShared(code) || sharedSeen.count(code)) break;
    sharedSeen.insert(code);
    ++first;
  }
  int lastRank = -1;
  // A code missing from the order table gets -1, which is never above lastRank, so it is reported.
  // lastRank then follows the run even after a problem: ranks 2, 5, 3, 4 give one message, for the
  // 3.
  for (size_t k = first; k < runs.size(); ++k) {
    auto it = rank.find(runs[k].first);
    const int r = it == rank.end() ? -1 : it->second;
    if (r <= lastRank)
      DeepSkyProblem(problems, "records from %u: catalogue %u out of the record order",
              runs[k].second.first, runs[k].first);
    lastRank = r;
  }
  // Every listed object among the shared records (their codes are below
  // kCatalogCodes).
  std::map<std::pair<int, int32_t>, uint32_t> sharedAt;
  for (size_t k = 0; k < first; ++k)
    for (uint32_t i = runs[k].second.first; i < runs[k].second.second; ++i)
      sharedAt[{int(runs[k].first), recs[i].Number}] = i;
  long resolved = 0, absent = 0;
  // An entry missing from the shared records is a problem, except in the small file when it is
  // listed under a code other than IC or NGC. Those are only counted, since that file can't hold
  // them.
  auto need = [&](int code, int32_t number) {
    if (sharedAt.count({code, number})) {
      ++resolved;
    } else if (small && code != kCatIc && code != kCatNgc) {
      ++absent;
    } else {
      DeepSkyProblem(problems, "listed object %s%d is not among the shared records",
              CatalogCodeTable[code].Prefix, number);
    }
  };
  for (const ListedObject& l : kMessierList) need(l.Catalog, l.Number);
  for (const ListedObject& l : kCaldwellList) need(l.Catalog, l.Number);
  for (int16_t n : kHerschelNgcList) need(kCatNgc, n);
  for (int16_t n : kBestNgcList) need(kCatNgc, n);
  // In the large file each shared IC and NGC object is repeated in its
  // catalogue's full range.
  if (!small) {
    // Built from the ordered part alone; taking in the shared runs would compare a record with
    // itself.
    std::map<std::pair<int, int32_t>, uint32_t> fullAt;
    for (size_t k = first; k < runs.size(); ++k)
      if (runs[k].first == uint32_t(kCatIc) || runs[k].first == uint32_t(kCatNgc))
        for (uint32_t i = runs[k].second.first; i < runs[k].second.second; ++i)
          fullAt[{int(runs[k].first), recs[i].Number}] = i;
    for (auto& [key, at] : sharedAt) {
      if (key.first != kCatIc && key.first != kCatNgc) continue;
      auto it = fullAt.find(key);
      bool same = false;
      if (it != fullAt.end()) {
        // The first record is copied out before the second Read, so the comparison doesn't depend
        // on the first pointer outliving that call.
        const uint8_t* shared = file.Read(at);
        std::array<uint8_t, kObjectRecordSize> copy{};
        if (shared) std::memcpy(copy.data(), shared, copy.size());
        const uint8_t* full = shared ? file.Read(it->second) : nullptr;
        same = full && std::memcmp(copy.data(), full, copy.size()) == 0;
      }
      // Reached in three cases: no full-range record, a failed read, or bytes that differ.
      if (!same)
        DeepSkyProblem(problems, "shared %s%d differs from its full-range record",
                CatalogCodeTable[key.first].Prefix, key.second);
    }
  }
  // Begins with a comma because it continues a line of the caller's, as in ", 300 shared records,
  // 250 list entries found".
  detail = ", " + std::to_string(sharedAt.size()) + " shared records, " +
           std::to_string(resolved) + " list entries found" +
           (absent ? ", " + std::to_string(absent) + " left to the large file" : std::string());
  if (count > 32767) DeepSkyProblem(problems, "%u records: record indexes must fit 16-bit signed values", count);
}

void CheckIndex(const std::string& path, RecordReader& file, std::vector<std::string>& problems,
                std::string& detail) {
  std::vector<ObjectRecord> objects;
  const std::string objectPath = (fs::path(path).parent_path() / kSmallObjectFile).string();
  if (!LoadRecords(objectPath, objects)) {
    DeepSkyProblem(problems, "its object file %s can't be read", kSmallObjectFile);
    return;
  }
  const uint32_t entries = file.count() * uint32_t(kIndexEntriesPerRecord);
  // Starts below every declination an entry can hold, so the first entry passes the order test.
  int64_t previous = INT64_MIN;
  long real = 0;
  std::set<uint16_t> seen;
  std::vector<ObjectIndexEntry> index(entries);
  // Entries are 20 bytes apart in a record. Entry k of record r lands at r *
  // kIndexEntriesPerRecord + k, which keeps the file's order for the declination test.
  if (!ForEachRecord(file, problems, [&](uint32_t r, const uint8_t* record) {
        for (int k = 0; k < kIndexEntriesPerRecord; ++k)
          DecodeObjectIndexEntry(record + 20 * k, index[size_t(r) * kIndexEntriesPerRecord + k]);
      }))
    return;
  for (uint32_t k = 0; k < entries; ++k) {
    const ObjectIndexEntry& e = index[k];
    // Equal declinations are in order. Padding is tested too, as the skip comes after this line,
    // so its declination must not fall below that of the entry before it.
    if (e.Dec < previous) DeepSkyProblem(problems, "entry %u out of declination order", k);
    previous = e.Dec;
    if (e.Magnitude10 == 32767 && e.Number == 0) continue;  // padding
    ++real;
    // Must stay ahead of the lookup in objects, which has no bounds check of its own.
    if (e.Record >= objects.size()) {
      DeepSkyProblem(problems, "entry %u: record %u beyond the object file", k, unsigned(e.Record));
      continue;
    }
    seen.insert(e.Record);
    const ObjectRecord& r = objects[e.Record];
    // The index holds angles in radians times 2^24, the object file hours and degrees. 6 h is
    // 1.570796 rad, stored as about 26353589. The tolerance of 1e-6 rad is nearly 17 of these
    // units, which leaves room for rounding.
    const double raErr = std::fabs(e.Ra / 16777216.0 - r.Ra * 3.14159265358979 / 12);
    const double decErr = std::fabs(e.Dec / 16777216.0 - r.Dec * 3.14159265358979 / 180);
    if (uint32_t(r.Number) != e.Number || int(r.Catalog) != e.Catalog || r.Type != e.Type ||
        raErr > 1e-6 || decErr > 1e-6)
      DeepSkyProblem(problems, "entry %u doesn't match object record %u", k, unsigned(e.Record));
  }
  // seen holds only indexes below objects.size(), so equal sizes mean that each object has an
  // entry. Two entries for one object count once here.
  if (seen.size() != objects.size())
    DeepSkyProblem(problems, "%zu of %zu objects indexed", seen.size(), objects.size());
  detail = ", " + std::to_string(real) + " objects indexed";
}

}  // namespace

bool IsObjectFileName(const std::string& fileName) {
  return fileName == kLargeObjectFile || fileName == kSmallObjectFile ||
         fileName == kObjectIndexFile;
}

void CheckObjectPpc(const std::string& path, const std::string& fileName, RecordReader& file,
                    std::vector<std::string>& problems, std::string& detail) {
  if (fileName == kObjectIndexFile) {
    CheckIndex(path, file, problems, detail);
    return;
  }
  const bool large = fileName == kLargeObjectFile;
  // Both sides are truth values, so this reports a large file with too few records and a small one
  // with too many. CheckObjects still runs afterwards and goes by the count.
  if (large != (file.count() >= 2000))
    DeepSkyProblem(problems, "%u records: the large file needs 2000 or more, the small one fewer",
            file.count());
  CheckObjects(file, problems, detail);
}

uint32_t ObjectFileRecordSize(const std::string& fileName) {
  return fileName == kObjectIndexFile ? kObjectIndexRecordSize : kObjectRecordSize;
}

}  // namespace ppc
