/*
 * Checks the contents of the seven kinds of body file, record by record, on the raw little-endian
 * bytes. BodyFileRecordSize decides from the file name whether a file belongs here, and
 * CheckBodyPpc hands it to the checker of its kind. The checkers walk the file with ForEachRecord
 * and add a line to problems for each fault found, going on to the next record, so one run can
 * report many; some also put a summary into detail. The offsets used here must agree with the
 * order in which the builders write the fields.
 */
#include "tools/ppcbuild/body_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/constellation_lines.h"
#include "catalog/dreyer.h"
#include "catalog/eyepieces.h"
#include "catalog/feature_records.h"
#include "tools/ppcbuild/body_sources.h"
#include "tools/ppcbuild/mars_features.h"
#include "tools/ppcbuild/moon_features.h"
#include "tools/ppcbuild/record_reader.h"

namespace fs = std::filesystem;

namespace ppc {

namespace {

// Caps the list at 20 entries, counting those already in it when the checker starts, so a badly
// damaged file doesn't flood the output. Later problems are dropped silently: a full list means 20
// or more.
void BodyProblem(std::vector<std::string>& problems, const std::string& text) {
  if (problems.size() < 20) problems.push_back(text);
}

// True when a zero byte lies within the n bytes, so that reading the field as a C string ends
// inside it.
bool Terminated(const uint8_t* field, size_t n) { return std::memchr(field, 0, n) != nullptr; }

// Each line joins two stars by their index in the default-star file, so that file has to be open
// before any record can be judged. If it can't be opened, one problem is reported in place of the
// reader's own messages and no line is checked.
void CheckConstellationLines(const std::string& path, RecordReader& file,
                             std::vector<std::string>& problems, std::string& detail) {
  RecordReader stars;
  std::vector<std::string> own;
  const std::string starPath = (fs::path(path).parent_path() / kDefaultStarFileName).string();
  if (!stars.Open(starPath, own)) {
    BodyProblem(problems,
            std::string("its default-star file ") + kDefaultStarFileName + " can't be read");
    return;
  }
  // A longer star file doesn't widen the range: indexes run from 0 to 1645 at most, and a shorter
  // file lowers that limit.
  const long starCount = std::min<long>(stars.count(), 1646);
  long lines[2] = {0, 0};
  (void)ForEachRecord(file, problems, [&](uint32_t i, const uint8_t* r) {
    const int set = ReadI16LE(r), value = ReadI16LE(r + 2);
    const int a = ReadI16LE(r + 4), b = ReadI16LE(r + 6);
    const std::string at = "record " + std::to_string(i);
    // Has to come before the count below, since set is the index into the two elements of lines.
    // The rest of such a record is not checked.
    if (set != 0 && set != 1) {
      BodyProblem(problems, at + ": figure set " + std::to_string(set));
      return;
    }
    ++lines[set];
    if (value < 0 || value > 88 || value == 11)
      BodyProblem(problems, at + ": bad constellation " + std::to_string(value));
    if (a < 0 || a >= starCount || b < 0 || b >= starCount)
      BodyProblem(problems, at + ": star beyond the " + std::to_string(starCount) + " default stars");
  });
  detail = ", set 0: " + std::to_string(lines[0]) + " lines, set 1: " + std::to_string(lines[1]);
}

// The tally is indexed by the comparison itself: 0 for comets, 1 for minor planets. A record of
// another type is reported and counted in neither, so the two figures can add up to less than the
// file's records.
void CheckComets(RecordReader& file, std::vector<std::string>& problems, std::string& detail) {
  long counts[2] = {0, 0};
  (void)ForEachRecord(file, problems, [&](uint32_t i, const uint8_t* b) {
    const std::string at = "record " + std::to_string(i);
    CometRecord c;
    DecodeCometRecord(b, &c);
    if (c.Type != kCometTypeComet && c.Type != kCometTypeMinorPlanet)
      BodyProblem(problems, at + ": object type " + std::to_string(c.Type));
    else
      ++counts[c.Type == kCometTypeMinorPlanet];
    // Tested on the raw bytes: the 44-byte name follows the 4-byte type, as WriteComet lays them
    // down.
    if (!Terminated(b + 4, 44) || b[4] == 0)
      BodyProblem(problems, at + ": name empty or not terminated");
    const float elements[] = {c.PerihelionDay, c.PerihelionDistance, c.Eccentricity,
                              c.ArgPerihelion, c.AscendingNode,      c.Inclination};
    bool finite = true;
    for (float e : elements) finite = finite && std::isfinite(e);
    // An eccentricity of 1 or more is accepted, as open orbits occur among comets. The day carries
    // the time of day as a fraction: 31.9 passes and 32.0 doesn't.
    if (!finite || !(c.PerihelionDistance > 0) || c.Eccentricity < 0 || c.PerihelionMonth < 1 ||
        c.PerihelionMonth > 12 || !(c.PerihelionDay >= 0 && c.PerihelionDay < 32))
      BodyProblem(problems, at + ": bad elements");
  });
  detail =
      ", " + std::to_string(counts[0]) + " comets, " + std::to_string(counts[1]) + " minor planets";
}

void CheckSatellites(RecordReader& file, std::vector<std::string>& problems) {
  (void)ForEachRecord(file, problems, [&](uint32_t i, const uint8_t* b) {
    const std::string at = "record " + std::to_string(i);
    for (int f = 0; f < 3; ++f)
      if (!Terminated(b + 71 * f, 71)) BodyProblem(problems, at + ": a text not terminated");
    SatelliteRecord s;
    DecodeSatelliteRecord(b, &s);
    if (s.Name[0] == 0) BodyProblem(problems, at + ": no name");
    // The leading "1 " and "2 " catch lines stored in swapped order, which would still pass their
    // checksums. A line cut short fails in ElementLineChecksumOk, which demands 69 characters.
    if (std::strncmp(s.Line1, "1 ", 2) != 0 || std::strncmp(s.Line2, "2 ", 2) != 0 ||
        !ElementLineChecksumOk(s.Line1) || !ElementLineChecksumOk(s.Line2))
      BodyProblem(problems, at + ": element lines malformed or failing their checksums");
  });
}

// The offsets follow BuildEyepieceFile: 28 zero bytes, the design in 4, the model in 32, then two
// floats at 64 and 68, making 72 bytes. An empty label is no problem here, only one without its
// terminating zero.
void CheckEyepieces(RecordReader& file, std::vector<std::string>& problems) {
  (void)ForEachRecord(file, problems, [&](uint32_t i, const uint8_t* b) {
    const std::string at = "record " + std::to_string(i);
    if (!Terminated(b + 28, 4) || !Terminated(b + 32, 32))
      BodyProblem(problems, at + ": a label not terminated");
    const float focal = ReadF32LE(b + 64), field = ReadF32LE(b + 68);
    // The finite test is needed beside the comparison, because infinity is also greater than zero.
    if (!(std::isfinite(focal) && focal > 0 && std::isfinite(field) && field > 0))
      BodyProblem(problems, at + ": focal length or field not positive");
  });
}

void CheckDescriptions(RecordReader& file, std::vector<std::string>& problems) {
  uint64_t previous = 0;
  (void)ForEachRecord(file, problems, [&](uint32_t i, const uint8_t* b) {
    if (i == 0) return;  // never searched
    const std::string at = "record " + std::to_string(i);
    // With the code in the upper half and the number in the lower, one comparison orders by code
    // first: code 42 with number 7840 comes before code 43 with number 1.
    const uint64_t key = (uint64_t(ReadU32LE(b)) << 32) | ReadU32LE(b + 4);
    // Record 1 has no predecessor to be compared with; without the test i > 1, a first key of 0
    // would fail against the starting value. Equal keys are refused too, so each key can occur
    // only once.
    if (i > 1 && key <= previous) BodyProblem(problems, at + ": keys not in ascending order");
    // Taken over even after a problem, so the next record is measured against its direct
    // neighbour: keys 5, 9, 3, 7 give one complaint, at 3.
    previous = key;
    if (!Terminated(b + 8, kDescriptionTextField)) BodyProblem(problems, at + ": text not terminated");
  });
}

// Terminated names, types of the file's own list, places on the map and on
// the globe; each type's features in one run (the Mars form finds a type's
// group as the first run of it).
void CheckMarsFeatures(RecordReader& file, std::vector<std::string>& problems, std::string& detail) {
  int previousType = -1;
  bool seen[10] = {};
  (void)ForEachRecord(file, problems, [&](uint32_t i, const uint8_t* r) {
    const std::string at = "record " + std::to_string(i);
    if (!Terminated(r, 20) || r[0] == 0) BodyProblem(problems, at + ": name empty or not terminated");
    const int type = ReadI16LE(r + 20), x = ReadI16LE(r + 22), y = ReadI16LE(r + 24);
    const float lat = ReadF32LE(r + 28), lon = ReadF32LE(r + 32);
    // Leaves before type is used as an index into seen, which has ten elements. previousType keeps
    // its value, so such a record doesn't split the run around it.
    if (type < 0 || type > 9) {
      BodyProblem(problems, at + ": type " + std::to_string(type));
      return;
    }
    // Types 2, 2, 5, 2 are reported at the last record: 2 was seen before but isn't the type just
    // passed.
    if (type != previousType && seen[type]) BodyProblem(problems, at + ": type " + std::to_string(type) + " split in two runs");
    seen[type] = true;
    previousType = type;
    if (x < 0 || x > 640 || y < 0 || y > 320) BodyProblem(problems, at + ": beyond the map");
    // Written as negated comparisons so that a NaN, for which every comparison is false, is
    // reported as well.
    if (!(std::fabs(lat) <= 90) || !(lon >= -360 && lon <= 360)) BodyProblem(problems, at + ": bad position");
    if (ReadI16LE(r + 26) < 0) BodyProblem(problems, at + ": negative diameter");
  });
  detail = ", " + std::to_string(file.count()) + " features";
}

// The features sorted by name, then the same features sorted by map x: an
// even count of at most 1000 records, names terminated, places on the near
// side of the 960 x 960 map.
void CheckMoonFeatures(RecordReader& file, std::vector<std::string>& problems, std::string& detail) {
  // An odd count is reported, yet the check goes on with the half rounded down, so the order tests
  // still run.
  const uint32_t half = file.count() / 2;
  if (file.count() % 2 != 0 || file.count() > 1000)
    BodyProblem(problems, std::to_string(file.count()) + " records, not twice the features (at most 1000)");
  std::string previousName;
  long previousX = -1;
  std::vector<std::string> byName, byX;
  (void)ForEachRecord(file, problems, [&](uint32_t i, const uint8_t* r) {
    const std::string at = "record " + std::to_string(i);
    const int type = ReadI16LE(r), x = ReadI16LE(r + 2), y = ReadI16LE(r + 4), radius = ReadI16LE(r + 6);
    const float lat = ReadF32LE(r + 8), lon = ReadF32LE(r + 12), km = ReadF32LE(r + 16);
    // Must come before the string below is built, which reads up to the first zero byte. A record
    // that fails here enters neither list of names.
    if (!Terminated(r + 20, 24) || r[20] == 0) {
      BodyProblem(problems, at + ": name empty or not terminated");
      return;
    }
    const std::string name(reinterpret_cast<const char*>(r + 20));
    if (type < 0 || type > 12) BodyProblem(problems, at + ": type " + std::to_string(type));
    if (x < 0 || x > 960 || y < 0 || y > 960 || radius < 0) BodyProblem(problems, at + ": beyond the map");
    if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 90) || !(km >= 0)) BodyProblem(problems, at + ": bad position");
    if (i < half) {
      // Names are compared byte by byte, so capitals sort before small letters. Equal neighbours
      // are allowed, both here and for x in the second half.
      if (name < previousName) BodyProblem(problems, at + ": out of name order");
      previousName = name;
      byName.push_back(name);
    } else {
      if (x < previousX) BodyProblem(problems, at + ": out of map order");
      previousX = x;
      byX.push_back(name);
    }
  });
  // Sorting brings the second half into name order, so the two lists match when both halves hold
  // the same names, repeats included. byName is not sorted here and relies on the order tested
  // above. Only names are compared, not positions.
  std::sort(byX.begin(), byX.end());
  if (byX != byName) BodyProblem(problems, "the second half holds other features than the first");
  detail = ", " + std::to_string(half) + " features";
}

}  // namespace

// Size 0 serves as "not one of these files". A new kind of file needs its size in
// BodyFileRecordSize as well as its branch in CheckBodyPpc; with the size alone it would be
// accepted with its records unchecked.
bool IsBodyFileName(const std::string& n) { return BodyFileRecordSize(n) != 0; }

uint32_t BodyFileRecordSize(const std::string& n) {
  if (n == kConstellationFile) return kConstellationLineRecordSize;
  if (n == kCometFile) return sizeof(CometRecord);
  if (n == kSatelliteFile) return sizeof(SatelliteRecord);
  if (n == kEyepieceFile) return kEyepieceRecordSize;
  if (n == kDescriptionFile) return kDescriptionRecordSize;
  if (n == kMarsFile) return kMarsFeatureRecordSize;
  if (n == kMoonFile) return kMoonFeatureRecordSize;
  return 0;
}

// A name outside the list leaves problems and detail as they came. Satellite, eyepiece and
// description files get no summary in detail.
void CheckBodyPpc(const std::string& path, const std::string& n, RecordReader& file,
                  std::vector<std::string>& problems, std::string& detail) {
  if (n == kConstellationFile) CheckConstellationLines(path, file, problems, detail);
  if (n == kCometFile) CheckComets(file, problems, detail);
  if (n == kSatelliteFile) CheckSatellites(file, problems);
  if (n == kEyepieceFile) CheckEyepieces(file, problems);
  if (n == kDescriptionFile) CheckDescriptions(file, problems);
  if (n == kMarsFile) CheckMarsFeatures(file, problems, detail);
  if (n == kMoonFile) CheckMoonFeatures(file, problems, detail);
}

}  // namespace ppc
