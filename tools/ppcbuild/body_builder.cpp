/*
 * Turns comet and minor-planet orbits, satellite element sets, eyepiece rows and description lines
 * into fixed-size binary records, with one catalogue file for each kind. Each builder takes the
 * same path: a reader fills a vector, entries are filtered, ordered or counted out, a RecordWriter
 * lays the fields down in order, and PublishCatalogFile gets the bytes with the record size. The
 * order of the writes is therefore the file format, and the checks in body_checker.cpp read the
 * same offsets. A failure sets error and returns false, which ends the chain in BuildBodyFiles;
 * log collects the counts.
 */
#include "tools/ppcbuild/body_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

#include "catalog/catalog_set.h"
#include "catalog/dreyer.h"
#include "catalog/eyepieces.h"
#include "catalog/feature_records.h"
#include "catalog/object_tables.h"
#include "tools/ppcbuild/body_sources.h"
#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/ppc_writer.h"

namespace fs = std::filesystem;

namespace ppc {

namespace {

// Width of each of the three text fields of a satellite record: a line of 69 characters fits with
// its terminating zero. CheckSatellites steps through the record by the same 71 bytes, so both
// must change together.
constexpr int kSatelliteField = 71;

// The magnitude of a minor planet at a perihelic opposition, the Sun, the
// body and the Earth in a line: r = q, delta = q - 1. A body that comes
// inside the Earth's orbit is judged by H alone.
bool TelescopeCanShow(const OrbitSource& o) {
  // Example: q = 2 gives 5 log10(2 * 1) = 1.505, so H = 10.4 comes to 11.9 and is kept, while H =
  // 10.5 comes to 12.005 and is dropped. The test q > 1 also keeps the logarithm's argument
  // positive.
  if (o.q > 1.0) return o.h + 5.0 * std::log10(o.q * (o.q - 1.0)) <= 12.0;
  return o.h <= 15.0;
}

// The writes add up to 128 bytes and must match sizeof(CometRecord), the record size under which
// the file is published. A field added or widened here shifts all that follow it.
void WriteComet(RecordWriter& w, const OrbitSource& o) {
  w.I32(o.minorPlanet ? kCometTypeMinorPlanet : kCometTypeComet);
  w.Text(ToLatin1(o.name), 44);
  w.F32(float(o.day));
  w.Zeros(4);
  w.Zeros(32);  // working fields
  w.F32(float(o.q));
  w.Zeros(4);
  w.F32(float(o.e));
  w.F32(float(o.peri));
  w.F32(float(o.node));
  w.F32(float(o.incl));
  w.F32(float(o.h));
  w.F32(float(o.slope));
  w.Zeros(2);
  // The narrowing to 16 bits loses nothing, since both orbit readers drop years outside -32768 to
  // 32767 and months outside 1 to 12.
  w.I16(int16_t(o.year));
  w.I16(int16_t(o.month));
  w.Zeros(2);
}

[[nodiscard]] bool BuildCometFile(const BodySources& s, const std::string& outDir, std::string& log,
                                  std::string& error) {
  std::vector<OrbitSource> comets, planets;
  size_t offered = 0;
  if (!ReadCometElements(s.comets, comets, error) ||
      !ReadMinorPlanets(s.minorPlanets, planets, offered, error))
    return false;
  std::vector<OrbitSource> kept;
  for (const OrbitSource& o : planets)
    if (TelescopeCanShow(o)) kept.push_back(o);
  // By number; unnumbered bodies after them in the list's order.
  std::stable_sort(kept.begin(), kept.end(), [](const OrbitSource& a, const OrbitSource& b) {
    // Number 0 counts as none and sorts as INT32_MAX: 4, 0, 1 becomes 1, 4, 0. The sort has to be
    // stable, or the unnumbered bodies, which all compare equal, would lose their order.
    return (a.number ? a.number : INT32_MAX) < (b.number ? b.number : INT32_MAX);
  });
  if (comets.size() + kept.size() > 65535) {
    error = "too many comets and minor planets for one file";
    return false;
  }
  RecordWriter w;
  for (const OrbitSource& o : comets) WriteComet(w, o);
  for (const OrbitSource& o : kept) WriteComet(w, o);
  if (!PublishCatalogFile(outDir, kCometFile, sizeof(CometRecord), w.bytes(), log, error))
    return false;
  char line[160];
  // "Offered" is the row count of the source, so the difference from "kept" holds the rows the
  // reader dropped as damaged as well as the bodies too faint to keep.
  std::snprintf(line, sizeof line, "  %zu comets, %zu minor planets kept of %zu offered\n",
                comets.size(), kept.size(), offered);
  log += line;
  return true;
}

// A user's element-set file replaces both packaged sources. Without one, the visual list decides
// which satellites are written and in what order, and the sections supply their names and lines.
[[nodiscard]] bool BuildSatelliteFile(const BodySources& s, const std::string& outDir,
                                      std::string& log, std::string& error) {
  std::vector<ElementSet> sets;
  std::string origin;
  int skipped = 0;
  if (!s.tleFile.empty()) {
    if (!ReadElementSetFile(s.tleFile, sets, skipped, error)) return false;
    origin = s.tleFile;
  } else {
    std::map<int, ElementSet> sections;
    std::vector<int> visual;
    if (!ReadSatelliteSections(s.satellites, sections, error) ||
        !ReadSatelliteList(s.visualSatellites, visual, error))
      return false;
    for (int number : visual) {
      auto found = sections.find(number);
      // The lengths are tested apart from the checksums because ElementLineChecksumOk accepts
      // lines longer than 69 characters. A listed number without a section counts as skipped, just
      // like a damaged set.
      const bool good = found != sections.end() && found->second.line1.size() == 69 &&
                        found->second.line2.size() == 69 &&
                        ElementLineChecksumOk(found->second.line1) &&
                        ElementLineChecksumOk(found->second.line2);
      if (good)
        sets.push_back(found->second);
      else
        ++skipped;
    }
    origin = "the packaged list of bright satellites";
  }
  if (sets.size() > 65535) {
    error = "too many element sets for one file";
    return false;
  }
  RecordWriter w;
  for (const ElementSet& set : sets) {
    w.Text(ToLatin1(set.name), kSatelliteField);
    w.Text(set.line1, kSatelliteField);
    w.Text(set.line2, kSatelliteField);
  }
  if (!PublishCatalogFile(outDir, kSatelliteFile, sizeof(SatelliteRecord), w.bytes(), log, error))
    return false;
  log += "  " + std::to_string(sets.size()) + " satellites kept from " + origin + ", " +
         std::to_string(skipped) + " element sets skipped\n";
  return true;
}

// Keeps the order of the table. A single bad row makes ReadEyepieceTable fail, and with it this
// build.
[[nodiscard]] bool BuildEyepieceFile(const BodySources& s, const std::string& outDir,
                                     std::string& log, std::string& error) {
  std::vector<EyepieceSource> eyepieces;
  if (!ReadEyepieceTable(s.eyepieces, eyepieces, error)) return false;
  RecordWriter w;
  for (const EyepieceSource& e : eyepieces) {
    w.Zeros(28);
    // The reader limits the design to 3 bytes and the model to 31, which leaves room for the
    // terminating zero in these fields of 4 and 32.
    w.Text(e.design, 4);
    w.Text(e.model, 32);
    w.F32(float(e.focalMm));
    w.F32(float(e.fieldDeg));
  }
  return PublishCatalogFile(outDir, kEyepieceFile, kEyepieceRecordSize, w.bytes(), log, error);
}

[[nodiscard]] bool CheckBodySources(const BodySources& s, std::string& error) {
  // The pairs hold pointers to the paths, so the loop can tell by address which entries a user's
  // element-set file makes unnecessary.
  const std::pair<const std::string*, SourceFile> packaged[] = {
      {&s.comets, kCometSource},
      {&s.minorPlanets, kMinorPlanetSource},
      {&s.satellites, kSatelliteSource},
      {&s.visualSatellites, kVisualSatelliteSource},
  };
  for (const auto& [path, source] : packaged) {
    // A file of the user's takes the place of the packaged element sets.
    if (!s.tleFile.empty() && (path == &s.satellites || path == &s.visualSatellites)) continue;
    if (!fs::is_regular_file(*path)) {
      error =
          "missing " + *path + ": the comet and satellite files need the package " + source.package;
      return false;
    }
  }
  return CheckUserBodyFiles(s, error);
}

// CatalogCodeTable row of a prefix ("NGC" -> 42), -1 when unknown.
int CatalogCodeOf(const std::string& prefix) {
  // The match is exact, including case, and the row index itself is the code stored in the
  // description records.
  for (int code = 0; code < kCatalogCodes; ++code)
    if (prefix == CatalogCodeTable[code].Prefix) return code;
  return -1;
}

}  // namespace

// An empty path means the file was not given and is passed over. The test assigns error as it
// goes, so error is empty again after each file that passes.
bool CheckUserBodyFiles(const BodySources& s, std::string& error) {
  const std::pair<const std::string*, const char*> own[] = {
      {&s.eyepieces, "an eyepiece table"},
      {&s.tleFile, "an element-set file"},
      {&s.descriptions, "a description list"},
  };
  for (const auto& [path, what] : own)
    if (!path->empty() && !(error = InputFileProblem(*path, what)).empty()) return false;
  return true;
}

// Only joins paths and looks at no file. tleFile and descriptions stay empty, so unless the caller
// fills them the packaged element sets are used and no description file is built.
BodySources BodySourcesIn(const std::string& debianRoot) {
  auto in = [&](const SourceFile& f) { return debianRoot + "/" + f.relativePath; };
  BodySources s;
  s.comets = in(kCometSource);
  s.minorPlanets = in(kMinorPlanetSource);
  s.satellites = in(kSatelliteSource);
  s.visualSatellites = in(kVisualSatelliteSource);
  s.eyepieces = ORV_EYEPIECE_TABLE;
  return s;
}

// All sources are checked before the output folder is created. The builders then run in a fixed
// order and the first failure stops the rest; nothing here removes files published before it.
bool BuildBodyFiles(const BodySources& sources, const std::string& outDir, std::string& log,
                    std::string& error) {
  if (!CheckBodySources(sources, error)) return false;
  std::error_code ec;
  fs::create_directories(outDir, ec);
  return BuildCometFile(sources, outDir, log, error) &&
         BuildSatelliteFile(sources, outDir, log, error) &&
         BuildEyepieceFile(sources, outDir, log, error) &&
         (sources.descriptions.empty() ||
          BuildDescriptionFile(sources.descriptions, outDir, log, error));
}

bool BuildDescriptionFile(const std::string& listPath, const std::string& outDir, std::string& log,
                          std::string& error) {
  std::vector<DescriptionSource> list;
  int skipped = 0;
  if (!ReadDescriptionList(listPath, list, skipped, error)) return false;
  // The map does both the sorting and the weeding out of duplicates. Its order, by code and then
  // number, is the ascending order CheckDescriptions demands, and the first text given for a key
  // wins, later ones being counted as repeated.
  std::map<std::pair<uint32_t, uint32_t>, std::string> byKey;
  int unknown = 0, repeated = 0;
  for (const DescriptionSource& d : list) {
    const int code = CatalogCodeOf(d.prefix);
    if (code < 0) {
      ++unknown;
    } else if (!byKey.emplace(std::make_pair(uint32_t(code), uint32_t(d.number)), d.text).second) {
      ++repeated;
    }
  }
  // The extra one is the empty record 0, so at most 65534 descriptions fit.
  if (byKey.size() + 1 > 65535) {
    error = "too many descriptions for one file";
    return false;
  }
  RecordWriter w;
  w.Zeros(kDescriptionRecordSize);  // record 0: never reached by the search
  for (const auto& [key, text] : byKey) {
    w.U32(key.first);
    w.U32(key.second);
    w.Text(text, kDescriptionTextField);
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (!PublishCatalogFile(outDir, kDescriptionFile, kDescriptionRecordSize, w.bytes(), log, error))
    return false;
  char line[160];
  std::snprintf(line, sizeof line,
                "  %zu descriptions; left out: %d unreadable lines, %d unknown catalogues, %d "
                "repeated\n",
                byKey.size(), skipped, unknown, repeated);
  log += line;
  return true;
}

}  // namespace ppc
