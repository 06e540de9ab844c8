/*
 * Decides whether a catalogue file is well formed. CheckPpcFile picks the kind by file name, opens
 * the file, tests version and record layout, and only then hands the records to the check for that
 * kind, since those checks read at fixed offsets. Findings collect in one problem list, and a file
 * is ok when that list is empty. An index is also compared with its star file, read from the same
 * directory. PublishCatalogFile runs the same check on a temporary file before it replaces the
 * published one.
 */
#include "tools/ppcbuild/ppc_checker.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include <cmath>

#include "catalog/catalog_files.h"
#include "catalog/record_file.h"
#include "catalog/default_stars.h"
#include "catalog/star_files.h"
#include "tools/ppcbuild/body_checker.h"
#include "tools/ppcbuild/city_builder.h"
#include "tools/ppcbuild/deepsky_checker.h"
#include "tools/ppcbuild/ppc_writer.h"
#include "tools/ppcbuild/record_reader.h"

namespace fs = std::filesystem;

namespace ppc {

namespace {

// Put together byte by byte, so the little-endian value comes out the same on any host and at any
// alignment.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int16_t I16(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
float F32(const uint8_t* p) {
  uint32_t bits = U32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Adds nothing once the list holds 20, which keeps the report short; the list is then not empty,
// so the file still fails. Formats must use %ld, as both values are passed as long; a format with
// one place ignores b.
void PpcCheckerProblem(std::vector<std::string>& problems, const char* format, long a, long b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  if (problems.size() < 20) problems.push_back(text);
}

// What a file is, by its name: the checker knows these names and no others.
enum class FileKind {
  kStars,
  kStarIndex,
  kTychoIndex,
  kDefaultStars,
  kBrightStars,
  kCities,
  kObjects,
  kBodies
};

// Leaves kind unset when it returns false. Exact names are tried before the object and body name
// tests.
bool KindOf(const std::string& name, FileKind& kind) {
  for (const char* starFile : StarFileTable)
    if (name == starFile) {
      kind = FileKind::kStars;
      return true;
    }
  const std::pair<const char*, FileKind> others[] = {
      {kHrIndexFile, FileKind::kStarIndex},
      {kHipparcosIndexFile, FileKind::kStarIndex},
      {kTychoIndexFile, FileKind::kTychoIndex},
      {kDefaultStarFileName, FileKind::kDefaultStars},
      {kBrightStarFileName, FileKind::kBrightStars},
      {kCityFile, FileKind::kCities},
  };
  for (const auto& [known, k] : others)
    if (name == known) {
      kind = k;
      return true;
    }
  if (IsObjectFileName(name)) {
    kind = FileKind::kObjects;
    return true;
  }
  if (IsBodyFileName(name)) {
    kind = FileKind::kBodies;
    return true;
  }
  return false;
}

// Entries per block of a star file: 80 for files of more than 25000 blocks.
uint32_t StarsPerBlockOf(uint32_t count) { return count > 25000 ? 80 : 42; }

// Only star files need count: 1000 blocks give 12 * 42 = 504 bytes a block, 30000 blocks give 12 *
// 80 = 960.
uint32_t RecordSizeOf(FileKind kind, const std::string& name, uint32_t count) {
  switch (kind) {
    case FileKind::kStars: return 12 * StarsPerBlockOf(count);
    case FileKind::kStarIndex: return 2 * kIndexSlots;
    case FileKind::kTychoIndex: return 8;
    case FileKind::kDefaultStars: return 44;
    case FileKind::kBrightStars: return 20;
    case FileKind::kCities: return kCityRecordSize;
    case FileKind::kObjects: return ObjectFileRecordSize(name);
    case FileKind::kBodies: return BodyFileRecordSize(name);
  }
  return 0;
}

// Every star of a star file: (number, block), sorted by number.
struct StarFileContents {
  int perBlock = 0;
  long stars = 0;
  // In file order while CheckStarFile reads, by number once it has sorted them; padding isn't in
  // it.
  std::vector<std::pair<uint32_t, uint32_t>> blockOf;
};

// Expects declination never to fall through the whole file, with unused entries (number 0) only at
// the end of the last block. It also fills out for PpcCheckerCheckIndex, which needs blockOf
// sorted by number.
void CheckStarFile(RecordReader& file, StarFileContents& out, std::vector<std::string>& problems) {
  const int perBlock = int(StarsPerBlockOf(file.count()));
  out.perBlock = perBlock;
  // One arc second below the south pole (-90 * 3600 = -324000), so a first star at the pole passes
  // the order test.
  long previous = -324001;
  bool padding = false;
  const bool read = ForEachRecord(file, problems, [&](uint32_t b, const uint8_t* block) {
    for (int i = 0; i < perBlock; ++i) {
      const uint8_t* e = block + 12 * i;
      const uint32_t number = U32(e);
      // Six signed bytes: hours, minutes and seconds of right ascension, then degrees, minutes and
      // seconds of declination.
      const int8_t* p = reinterpret_cast<const int8_t*>(e + 4);
      if (number == 0) {
        if (b + 1 != file.count()) PpcCheckerProblem(problems, "empty entry in block %ld slot %ld", b, i);
        padding = true;
        continue;
      }
      if (padding) PpcCheckerProblem(problems, "star after the padding in block %ld", b);
      ++out.stars;
      out.blockOf.emplace_back(number, b);
      if (p[0] < 0 || p[0] > 23 || p[1] < 0 || p[1] > 59 || p[2] < 0 || p[2] > 59)
        PpcCheckerProblem(problems, "bad right ascension of star %ld", long(number));
      // Each nonzero part carries the sign, so 0 -30 -10 can be told from 0 30 10. Multiplying by
      // the sign must then leave none negative: 5 -30 0 fails, because its sign is -1 and the 5
      // turns into -5.
      const int sign = (p[3] < 0 || p[4] < 0 || p[5] < 0) ? -1 : 1;
      if (p[3] * sign < 0 || p[4] * sign < 0 || p[5] * sign < 0 || p[4] * sign > 59 ||
          p[5] * sign > 59 || p[3] * sign > 90)
        PpcCheckerProblem(problems, "bad declination of star %ld", long(number));
      // -5 -30 -10 gives -18000 - 1800 - 10 = -19810. The pole test needs this sum, since 90 30 0
      // passes the tests of the single parts.
      const long dec = p[3] * 3600L + p[4] * 60L + p[5];
      if (dec > 324000 || dec < -324000)
        PpcCheckerProblem(problems, "declination of star %ld beyond a pole", long(number));
      if (dec < previous) PpcCheckerProblem(problems, "star %ld out of declination order", long(number));
      previous = dec;
    }
  });
  // When the read fails, blockOf stays unsorted and duplicates aren't looked for.
  if (!read) return;
  std::stable_sort(out.blockOf.begin(), out.blockOf.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Equal numbers are neighbours after the sort, and as it is stable the later block is the one
  // named; three copies give two problems.
  for (size_t i = 1; i < out.blockOf.size(); ++i)
    if (out.blockOf[i].first == out.blockOf[i - 1].first)
      PpcCheckerProblem(problems, "star %ld appears twice (block %ld)", long(out.blockOf[i].first),
              long(out.blockOf[i].second));
}

// Opens and checks the star file an index belongs to.
[[nodiscard]] bool ReadStarFile(const std::string& path, StarFileContents& stars,
                                std::vector<std::string>& problems) {
  RecordReader file;
  // Problems of opening and layout stay here, as the caller has its own message for a false
  // result. Those about the stars go to problems, and the result is still true.
  std::vector<std::string> own;
  if (!file.Open(path, own) ||
      !file.CheckLayout(RecordSizeOf(FileKind::kStars, path, file.count()), own))
    return false;
  CheckStarFile(file, stars, problems);
  return true;
}

void PpcCheckerCheckIndex(RecordReader& file, const StarFileContents& stars,
                std::vector<std::string>& problems) {
  // Star numbers rise through the index; the stars are sorted by number.
  auto star = stars.blockOf.begin();
  // Walks slots and stars side by side; star only moves forward, so the records must come in
  // rising order.
  const bool read = ForEachRecord(file, problems, [&](uint32_t r, const uint8_t* record) {
    for (int s = 0; s < kIndexSlots; ++s) {
      const uint32_t number = r * kIndexSlots + uint32_t(s);
      const int16_t block = I16(record + 2 * s);
      while (star != stars.blockOf.end() && star->first < number) ++star;
      if (star == stars.blockOf.end() || star->first != number) {
        // 0 marks a missing star, yet is also right for a star in block 0, so the slot alone can't
        // tell the two apart.
        if (block != 0) PpcCheckerProblem(problems, "index gives a block for missing star %ld", number);
      } else if (block < 0 || uint32_t(block) != star->second) {
        PpcCheckerProblem(problems, "index gives block %ld for star %ld", block, long(number));
      }
    }
  });
  if (!read) return;
  // 64 bits, so the product can't wrap. A star numbered at or above it has no slot, which the walk
  // over the slots can't notice.
  const uint64_t covered = uint64_t(file.count()) * kIndexSlots;
  if (!stars.blockOf.empty() && stars.blockOf.back().first >= covered)
    PpcCheckerProblem(problems, "index ends before star %ld", long(stars.blockOf.back().first));
}

void CheckTychoIndex(RecordReader& file, std::vector<std::string>& problems) {
  (void)ForEachRecord(file, problems, [&](uint32_t r, const uint8_t* record) {
    const float low = F32(record), high = F32(record + 4);
    if (low == 99.0f && high == 99.0f) return;  // a region without stars: finds no block
    // Written as negated ranges so that NaN, which fails these comparisons, is reported too.
    if (!(low >= -90.0f && low <= 90.0f) || !(high >= -90.0f && high <= 90.0f))
      PpcCheckerProblem(problems, "region %ld: declinations beyond the poles", r);
  });
}

void CheckDefaultStars(RecordReader& file, std::vector<std::string>& problems) {
  if (file.count() > 1646)
    PpcCheckerProblem(problems, "%ld default stars, at most 1646 are read", file.count());
  // Starts at 0, so HR numbers have to be 1 or more and strictly rising; a repeat fails.
  int previous = 0;
  (void)ForEachRecord(file, problems, [&](uint32_t, const uint8_t* r) {
    const int hr = I16(r), constellation = I16(r + 2);
    const float ra = F32(r + 4), dec = F32(r + 8);
    const uint8_t letter = r[17];
    if (hr <= previous) PpcCheckerProblem(problems, "HR %ld not in ascending order", hr);
    previous = hr;
    if (constellation < 0 || constellation > 88 || constellation == 11)
      PpcCheckerProblem(problems, "bad constellation of HR %ld", hr);
    if (!(ra >= 0.0f && ra < 24.0f) || !(dec >= -90.0f && dec <= 90.0f))
      PpcCheckerProblem(problems, "bad position of HR %ld", hr);
    if (letter != 0 && (letter < 0x61 || letter > 0x79 || letter == 0x72))
      PpcCheckerProblem(problems, "bad Bayer letter of HR %ld", hr);
    if (int8_t(r[16]) < 0) PpcCheckerProblem(problems, "bad Flamsteed number of HR %ld", hr);
  });
}

void CheckBrightStars(RecordReader& file, std::vector<std::string>& problems) {
  if (file.count() % 2 != 0) PpcCheckerProblem(problems, "odd record count %ld", file.count());
  // The names are there twice: the first half is checked.
  auto check = [&](uint32_t i, const uint8_t* r) {
    if (std::memchr(r, 0, 18) == nullptr || r[0] == 0)
      PpcCheckerProblem(problems, "name of record %ld is empty or not terminated", i);
    // The same limit of 1646 stars as in CheckDefaultStars, counted from 0.
    const int index = I16(r + 18);
    if (index < 0 || index > 1645) PpcCheckerProblem(problems, "record %ld: bad star index %ld", i, index);
  };
  (void)ForEachRecord(file, problems, check, file.count() / 2);
}

// Terminated texts, angles in range, offsets within a day, sorted by region
// then city as CitySortKey orders them.
void CheckCities(RecordReader& file, std::vector<std::string>& problems) {
  std::string previous;
  auto check = [&](uint32_t i, const uint8_t* r) {
    if (std::memchr(r, 0, 24) == nullptr || std::memchr(r + 24, 0, 24) == nullptr || r[24] == 0)
      PpcCheckerProblem(problems, "texts of record %ld empty or not terminated", i);
    const float lat = ReadF32LE(r + 48), lon = ReadF32LE(r + 52);
    if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) PpcCheckerProblem(problems, "record %ld: bad position", i);
    const int32_t minutes = ReadI32LE(r + 56);
    if (minutes < -1439 || minutes > 1439) PpcCheckerProblem(problems, "record %ld: bad offset", i);
    // strnlen stops at 24, so a text without a terminator, reported above, is still read inside
    // its field.
    const std::string region(reinterpret_cast<const char*>(r), strnlen(reinterpret_cast<const char*>(r), 24));
    const std::string city(reinterpret_cast<const char*>(r + 24), strnlen(reinterpret_cast<const char*>(r + 24), 24));
    // The zero byte ends the region's key below any text byte, so cities are compared only within
    // the same region. Equal keys pass.
    const std::string key = CitySortKey(region) + '\0' + CitySortKey(city);
    if (key < previous) PpcCheckerProblem(problems, "record %ld out of order", i);
    previous = key;
  };
  (void)ForEachRecord(file, problems, check, file.count());
}

}  // namespace

// Folds case and accents for the comparison, then appends the original bytes so that names that
// fold alike still have a fixed order. 0xDC uses entry 28, "u"; left as it is, it would sort after
// z. The \x01 puts York before Yorkton.
std::string CitySortKey(const std::string& cp1252) {
  // Latin-1's letters 0xC0..0xFF by their base letters ("*" for the two signs).
  static const char* const kLatin1[64] = {
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
      "d", "n", "o", "o", "o", "o", "o",  "*", "o", "u", "u", "u", "u", "y", "th", "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
      "d", "n", "o", "o", "o", "o", "o",  "*", "o", "u", "u", "u", "u", "y", "th", "y"};
  std::string folded;
  for (const char ch : cp1252) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0xC0) folded += kLatin1[c - 0xC0];
    else if (c == 0x8A || c == 0x9A) folded += 's';
    else if (c == 0x8C || c == 0x9C) folded += "oe";
    else if (c == 0x8E || c == 0x9E) folded += 'z';
    else if (c == 0x9F) folded += 'y';
    else if (c >= 'A' && c <= 'Z') folded += static_cast<char>(c - 'A' + 'a');
    else folded += ch;
  }
  // The bytes after a separator below every text byte: alike folds in byte order.
  return folded + '\x01' + cp1252;
}

CheckResult CheckPpcFile(const std::string& path, const std::string& fileName) {
  CheckResult result;
  FileKind kind;
  if (!KindOf(fileName, kind)) {
    result.problems.push_back("no check for the file name " + fileName);
    result.summary = fileName + ": FAILED, not a catalogue file";
    return result;
  }
  RecordReader file;
  if (!file.Open(path, result.problems)) {
    result.summary = fileName + ": unreadable";
    return result;
  }
  // Only the low 16 bits are compared, while the message prints the whole value.
  if ((file.version() & 0xFFFF) != kFileVersion)
    result.problems.push_back("version " + std::to_string(file.version()) + ", expected " +
                              std::to_string(kFileVersion));
  std::string detail;
  if (file.CheckLayout(RecordSizeOf(kind, fileName, file.count()), result.problems)) {
    switch (kind) {
      case FileKind::kObjects:
        CheckObjectPpc(path, fileName, file, result.problems, detail);
        break;
      case FileKind::kBodies:
        CheckBodyPpc(path, fileName, file, result.problems, detail);
        break;
      case FileKind::kDefaultStars:
        CheckDefaultStars(file, result.problems);
        break;
      case FileKind::kCities:
        CheckCities(file, result.problems);
        break;
      case FileKind::kBrightStars:
        CheckBrightStars(file, result.problems);
        detail = ", " + std::to_string(file.count() / 2) + " names";
        break;
      case FileKind::kStars: {
        StarFileContents stars;
        CheckStarFile(file, stars, result.problems);
        // The last figure takes in the padding entries: 100 blocks of 42 give 4200, however many
        // stars they hold.
        detail = ", " + std::to_string(stars.perBlock) + " stars per block, " +
                 std::to_string(stars.stars) + " stars, star count " +
                 std::to_string(long(file.count()) * stars.perBlock);
        break;
      }
      case FileKind::kStarIndex: {
        // Replaces the last eight characters of the index name by .ppc. The star file has to lie
        // beside the index, so it must be published first.
        const std::string mainName = fileName.substr(0, fileName.size() - 8) + ".ppc";
        const std::string mainPath = (fs::path(path).parent_path() / mainName).string();
        StarFileContents stars;
        // Kept apart because the blocks are compared only when the star file shows no problem;
        // otherwise its problems fail the index.
        std::vector<std::string> starProblems;
        if (!ReadStarFile(mainPath, stars, starProblems))
          result.problems.push_back("its star file " + mainName + " can't be read");
        else if (!starProblems.empty())
          result.problems.insert(result.problems.end(), starProblems.begin(), starProblems.end());
        else
          PpcCheckerCheckIndex(file, stars, result.problems);
        detail = ", covers numbers below " + std::to_string(long(file.count()) * kIndexSlots);
        break;
      }
      case FileKind::kTychoIndex:
        CheckTychoIndex(file, result.problems);
        detail = ", " + std::to_string(file.count()) + " regions";
        break;
    }
  }
  result.ok = result.problems.empty();
  result.summary = fileName + ": " + (result.ok ? "ok" : "FAILED") + ", version " +
                   std::to_string(file.version() & 0xFFFF) + ", " +
                   std::to_string(file.count()) + " records of " + std::to_string(file.size()) +
                   " bytes" + detail;
  return result;
}

// Writes beside the target and renames at the end, so a failed write or check leaves the last
// published file in place.
bool PublishCatalogFile(const std::string& outDir, const std::string& name, uint32_t recordSize,
                        const std::vector<uint8_t>& records, std::string& log, std::string& error) {
  const std::string path = outDir + "/" + name;
  const std::string temp = path + ".tmp";
  if (!WriteCatalogFile(temp, recordSize, records, error)) {
    fs::remove(temp);
    return false;
  }
  CheckResult check = CheckPpcFile(temp, name);
  if (!check.ok) {
    fs::remove(temp);
    error = name + ": " + (check.problems.empty() ? "check failed" : check.problems.front());
    return false;
  }
  std::error_code ec;
  // Replaces an existing file of that name; the summary reaches the log only when this has worked.
  fs::rename(temp, path, ec);
  if (ec) {
    error = "cannot rename " + temp + ": " + ec.message();
    fs::remove(temp);
    return false;
  }
  log += check.summary + "\n";
  return true;
}

}  // namespace ppc
