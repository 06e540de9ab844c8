#include "tools/ppcbuild/star_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "tools/ppcbuild/ppc_checker.h"
#include "tools/ppcbuild/ppc_writer.h"
#include "tools/ppcbuild/sky.h"
#include "tools/ppcbuild/sources.h"
#include "tools/ppcbuild/tycho_source.h"

namespace fs = std::filesystem;

namespace ppc {

namespace {

constexpr int kIndexSlots = 42;
constexpr int kDefaultStarRecordSize = 44;
constexpr int kBrightStarRecordSize = 20;
constexpr int kBrightNameField = 18;

struct StarRow {
  uint32_t number;
  double raHours, decDegrees, magnitude;
  int8_t colour;
};

// Blocks of entries sorted by declination; blockOf, when given, gets each
// number's block.
[[nodiscard]] bool EncodeStarFile(std::vector<StarRow> stars, std::vector<uint8_t>& records,
                                  int& perBlock, std::map<uint32_t, int>* blockOf,
                                  std::string& error) {
  std::sort(stars.begin(), stars.end(), [](const StarRow& a, const StarRow& b) {
    int32_t da = DecArcseconds(a.decDegrees), db = DecArcseconds(b.decDegrees);
    if (da != db) return da < db;
    if (a.raHours != b.raHours) return a.raHours < b.raHours;
    return a.number < b.number;
  });
  const size_t n = stars.size();
  perBlock = 42;
  if ((n + 41) / 42 > 25000) perBlock = 80;
  const size_t blocks = (n + size_t(perBlock) - 1) / size_t(perBlock);
  // A reader takes 80 entries per block only for files of more than 25000.
  if (blocks == 0 || blocks > 65535 || (perBlock == 80) != (blocks > 25000)) {
    error = "no block size fits " + std::to_string(n) + " stars";
    return false;
  }
  RecordWriter w;
  for (size_t i = 0; i < blocks * size_t(perBlock); ++i) {
    // The last block is filled with entries of number 0 at the last star's
    // place, too faint to be drawn.
    const bool pad = i >= n;
    const StarRow& s = pad ? stars.back() : stars[i];
    const Sexagesimal ra = RaParts(s.raHours), dec = DecParts(s.decDegrees);
    w.U32(pad ? 0 : s.number);
    w.I8(ra.a);
    w.I8(ra.b);
    w.I8(ra.c);
    w.I8(dec.a);
    w.I8(dec.b);
    w.I8(dec.c);
    w.U8(pad ? 255 : MagnitudeCode(s.magnitude));
    w.I8(pad ? 0 : s.colour);
    if (!pad && blockOf) (*blockOf)[s.number] = int(i / size_t(perBlock));
  }
  records = w.bytes();
  return true;
}

[[nodiscard]] bool EncodeIndex(const std::map<uint32_t, int>& blockOf,
                               std::vector<uint8_t>& records, std::string& error) {
  const uint32_t maxNumber = blockOf.empty() ? 0 : blockOf.rbegin()->first;
  const size_t count = maxNumber / kIndexSlots + 1;
  if (count > 65535) {
    error = "star numbers too large for an index";
    return false;
  }
  std::vector<int16_t> slots(count * kIndexSlots, 0);  // 0: not in the file
  for (const auto& [number, block] : blockOf) {
    if (block > 32767) {
      error = "block numbers too large for an index";
      return false;
    }
    slots[number] = int16_t(block);
  }
  RecordWriter w;
  for (int16_t b : slots) w.I16(b);
  records = w.bytes();
  return true;
}

[[nodiscard]] bool BuildStarFile(const std::string& outDir, const std::string& name,
                                 const std::vector<StarRow>& stars, const std::string& indexName,
                                 std::string& log, std::string& error) {
  std::vector<uint8_t> records;
  std::map<uint32_t, int> blockOf;
  int perBlock = 0;
  if (!EncodeStarFile(stars, records, perBlock, &blockOf, error) ||
      !PublishCatalogFile(outDir, name, uint32_t(12 * perBlock), records, log, error))
    return false;
  if (indexName.empty()) return true;
  std::vector<uint8_t> index;
  return EncodeIndex(blockOf, index, error) &&
         PublishCatalogFile(outDir, indexName, 2 * kIndexSlots, index, log, error);
}

[[nodiscard]] bool CheckSources(const StarSources& s, std::string& error) {
  const std::pair<const std::string*, SourceFile> needed[] = {
      {&s.brightStars, kBrightStarSource}, {&s.crossIds, kCrossIdSource},
      {&s.figures, kFigureSource},         {&s.names, kStarNameSource},
      {&s.boundaries, kBoundarySource},    {&s.hipparcos, kHipparcosSource},
      {&s.reyFigures, kReyFigureSource},
  };
  for (const auto& [path, source] : needed) {
    if (!fs::is_regular_file(*path)) {
      error = "missing " + *path + ": the star files need the package " + source.package;
      return false;
    }
  }
  return true;
}

// The public catalogues, read whole, and the lookups the stages share. The
// lookups point into the vectors, which are never resized once read.
struct StarCatalogues {
  std::vector<BscStar> bsc;
  CrossIds ids;
  std::set<int> figureHips;  // of both figure sets
  std::vector<FigureLine> figureLines[2];
  std::map<int, std::string> names;
  std::vector<HipStar> hipparcos;
  ConstellationFinder constellations;
  std::map<int, const HipStar*> hipByNumber;
  std::map<int, const BscStar*> bscByHr;
  std::map<int, ProperMotion> motions;  // by HIP
};

[[nodiscard]] bool ReadStarCatalogues(const StarSources& sources, StarCatalogues& c,
                                      std::string& error) {
  std::vector<BoundaryRow> boundaries;
  if (!CheckSources(sources, error) || !ReadBrightStars(sources.brightStars, c.bsc, error) ||
      !ReadCrossIds(sources.crossIds, c.ids, error) ||
      !ReadFigureLines(sources.figures, c.figureLines[0], error) ||
      !ReadFigureLines(sources.reyFigures, c.figureLines[1], error) ||
      !ReadProperNames(sources.names, c.names, error) ||
      !ReadBoundaries(sources.boundaries, boundaries, error) ||
      !ReadHipparcos(sources.hipparcos, c.hipparcos, error) ||
      !c.constellations.Init(boundaries, error))
    return false;
  if (!sources.properMotions.empty() && fs::is_regular_file(sources.properMotions) &&
      !ReadProperMotions(sources.properMotions, c.motions, error))
    return false;
  for (const HipStar& h : c.hipparcos) c.hipByNumber.emplace(h.hip, &h);
  for (const BscStar& s : c.bsc) c.bscByHr.emplace(s.hr, &s);
  for (const auto& set : c.figureLines)
    for (const FigureLine& f : set)
      for (int hip : {f.hip1, f.hip2})
        if (hip > 0) c.figureHips.insert(hip);
  return true;
}

// B-V code of an HR star from its Hipparcos entry; 0 when it has none.
int8_t ColourOfHr(const StarCatalogues& c, int hr) {
  auto id = c.ids.hrToHip.find(hr);
  if (id == c.ids.hrToHip.end()) return 0;
  auto h = c.hipByNumber.find(id->second);
  return h != c.hipByNumber.end() && h->second->hasBv ? ColourCode(h->second->bv) : 0;
}

// The bright-star list gives RA to 0.0001 h only: take the Hipparcos place
// of the same star where the two agree to an arcminute. Returns how many.
int TakeHipparcosPlaces(StarCatalogues& c) {
  int taken = 0;
  for (BscStar& s : c.bsc) {
    auto id = c.ids.hrToHip.find(s.hr);
    auto h = id == c.ids.hrToHip.end() ? c.hipByNumber.end() : c.hipByNumber.find(id->second);
    if (h == c.hipByNumber.end()) continue;
    const double dra = std::remainder(h->second->raHours - s.raHours, 24.0) * 15.0 *
                       std::cos(s.decDegrees * 3.14159265358979323846 / 180.0);
    if (std::hypot(dra, h->second->decDegrees - s.decDegrees) < 1.0 / 60.0) {
      s.raHours = h->second->raHours;
      s.decDegrees = h->second->decDegrees;
      ++taken;
    }
  }
  return taken;
}

struct DefaultStarChoice {
  std::vector<int> hr;  // HR numbers, ascending
  int figureStars = 0;
  int figureWithoutHr = 0;
};

// Default stars: every figure star with an HR number, then the brightest.
[[nodiscard]] bool ChooseDefaultStars(const StarCatalogues& c, int count, DefaultStarChoice& out,
                                      std::string& error) {
  std::set<int> chosen;
  for (int hip : c.figureHips) {
    auto hr = c.ids.hipToHr.find(hip);
    if (hr != c.ids.hipToHr.end() && c.bscByHr.count(hr->second))
      chosen.insert(hr->second);
    else
      ++out.figureWithoutHr;
  }
  out.figureStars = int(chosen.size());
  if (out.figureStars > count) {
    error = "more figure stars than default stars";
    return false;
  }
  std::vector<const BscStar*> byMagnitude;
  for (const BscStar& s : c.bsc) byMagnitude.push_back(&s);
  std::sort(byMagnitude.begin(), byMagnitude.end(), [](const BscStar* a, const BscStar* b) {
    return a->magnitude != b->magnitude ? a->magnitude < b->magnitude : a->hr < b->hr;
  });
  for (const BscStar* s : byMagnitude) {
    if (int(chosen.size()) >= count) break;
    chosen.insert(s->hr);
  }
  out.hr.assign(chosen.begin(), chosen.end());
  return true;
}

[[nodiscard]] bool WriteDefaultStars(const StarCatalogues& c, const DefaultStarChoice& choice,
                                     int hipparcosPlaces, const std::string& outDir,
                                     std::string& log, std::string& error) {
  RecordWriter defaults;
  int bigFlamsteed = 0, withMotion = 0;
  for (int hr : choice.hr) {
    const BscStar& s = *c.bscByHr.at(hr);
    int constellation = ConstellationIndex(s.constellation);
    if (constellation < 0) constellation = c.constellations.Find(s.raHours, s.decDegrees);
    if (constellation < 0) constellation = 58;  // the south pole itself: Octans
    // The Flamsteed field is a signed byte; larger numbers are left out.
    int flamsteed = s.flamsteed;
    if (flamsteed > 127) {
      flamsteed = 0;
      ++bigFlamsteed;
    }
    defaults.I16(int16_t(hr));
    defaults.I16(int16_t(constellation));
    defaults.F32(float(s.raHours));
    defaults.F32(float(s.decDegrees));
    defaults.I16(Magnitude16(s.magnitude));
    defaults.I16(ColourOfHr(c, hr));
    defaults.I8(int8_t(flamsteed));
    defaults.U8(BayerGlyph(s.bayer));
    defaults.I8(int8_t(BayerGlyph(s.bayer) ? s.bayerIndex : 0));
    // From offset 20, read by the program before the star layers' working
    // fields take those bytes: the proper motion (mu_alpha cos delta, mu_delta,
    // f32 mas/yr, 0 when unknown) and the HIP number (i32, 0 when none).
    defaults.U8(0);
    const auto hip = c.ids.hrToHip.find(hr);
    const auto motion = hip == c.ids.hrToHip.end() ? c.motions.end() : c.motions.find(hip->second);
    if (motion != c.motions.end()) ++withMotion;
    defaults.F32(motion == c.motions.end() ? 0.0f : float(motion->second.raCosDecMasPerYear));
    defaults.F32(motion == c.motions.end() ? 0.0f : float(motion->second.decMasPerYear));
    defaults.I32(hip == c.ids.hrToHip.end() ? 0 : int32_t(hip->second));
    defaults.Zeros(kDefaultStarRecordSize - 32);
  }
  if (!PublishCatalogFile(outDir, "orvinelle_default_stars.ppc", kDefaultStarRecordSize,
                          defaults.bytes(), log, error))
    return false;
  char line[160];
  std::snprintf(line, sizeof line,
                "  %d figure stars (%d without an HR number), %d Flamsteed numbers above 127 "
                "left out, %d places from Hipparcos, %d proper motions\n",
                choice.figureStars, choice.figureWithoutHr, bigFlamsteed, hipparcosPlaces, withMotion);
  log += line;
  return true;
}

// The figure lines of both sets, each end a default star found through its
// HR number; the carried value is the figure's ConstellationTable row. A line
// with an end that is no default star is left out and counted.
[[nodiscard]] bool WriteConstellationLines(const StarCatalogues& c,
                                           const std::vector<int>& defaultHr,
                                           const std::string& outDir, std::string& log,
                                           std::string& error) {
  std::map<int, int> indexOfHr;
  for (size_t i = 0; i < defaultHr.size(); ++i) indexOfHr[defaultHr[i]] = int(i);
  auto starIndex = [&](int hip) {
    auto hr = c.ids.hipToHr.find(hip);
    if (hr == c.ids.hipToHr.end()) return -1;
    auto index = indexOfHr.find(hr->second);
    return index == indexOfHr.end() ? -1 : index->second;
  };
  RecordWriter w;
  int kept[2] = {0, 0}, withoutStar[2] = {0, 0}, unknownFigure[2] = {0, 0};
  for (int set = 0; set < 2; ++set) {
    for (const FigureLine& f : c.figureLines[set]) {
      const int constellation = ConstellationIndex(f.constellation);
      const int a = starIndex(f.hip1), b = starIndex(f.hip2);
      if (constellation < 0) {
        ++unknownFigure[set];
      } else if (a < 0 || b < 0) {
        ++withoutStar[set];
      } else {
        w.I16(int16_t(set));
        w.I16(int16_t(constellation));
        w.I16(int16_t(a));
        w.I16(int16_t(b));
        ++kept[set];
      }
    }
  }
  if (!PublishCatalogFile(outDir, "orvinelle_constellation.ppc", 8, w.bytes(), log, error))
    return false;
  char line[240];
  std::snprintf(line, sizeof line,
                "  set 0 Classic: %d lines (%d left out without an HR number, %d of unknown "
                "figures); set 1 Rey Lines: %d lines (%d left out without an HR number, %d of "
                "unknown figures)\n",
                kept[0], withoutStar[0], unknownFigure[0], kept[1], withoutStar[1],
                unknownFigure[1]);
  log += line;
  return true;
}

// Proper names of default stars, by name; the file holds them twice.
[[nodiscard]] bool WriteBrightStarNames(const StarCatalogues& c, const std::vector<int>& defaultHr,
                                        const std::string& outDir, std::string& log,
                                        std::string& error) {
  std::vector<std::pair<std::string, int>> named;
  for (size_t i = 0; i < defaultHr.size(); ++i) {
    // A name belongs to the star whose HR number its HIP number gives.
    auto hip = c.ids.hrToHip.find(defaultHr[i]);
    if (hip == c.ids.hrToHip.end() || c.ids.hipToHr.at(hip->second) != defaultHr[i]) continue;
    auto name = c.names.find(hip->second);
    if (name != c.names.end() && name->second.size() < kBrightNameField)
      named.emplace_back(name->second, int(i));
  }
  std::sort(named.begin(), named.end());
  RecordWriter bright;
  for (int copy = 0; copy < 2; ++copy) {
    for (const auto& [name, index] : named) {
      bright.Text(name, kBrightNameField);
      bright.I16(int16_t(index));
    }
  }
  return PublishCatalogFile(outDir, "orvinelle_brightstar.ppc", kBrightStarRecordSize,
                            bright.bytes(), log, error);
}

[[nodiscard]] bool WriteHrStarFile(const StarCatalogues& c, const std::string& outDir,
                                   std::string& log, std::string& error) {
  std::vector<StarRow> hrStars;
  for (const BscStar& s : c.bsc)
    hrStars.push_back({uint32_t(s.hr), s.raHours, s.decDegrees, s.magnitude, ColourOfHr(c, s.hr)});
  return BuildStarFile(outDir, "orvinelle_hr.ppc", hrStars, "orvinelle_hr_idx.ppc", log, error);
}

// The extracts of the brightest stars, then the whole catalogue with its index.
[[nodiscard]] bool WriteHipparcosStarFiles(const StarCatalogues& c, const StarBuildOptions& options,
                                           const std::string& outDir, std::string& log,
                                           std::string& error) {
  std::vector<StarRow> hipStars;
  for (const HipStar& h : c.hipparcos)
    hipStars.push_back({uint32_t(h.hip), h.raHours, h.decDegrees, h.magnitude,
                        h.hasBv ? ColourCode(h.bv) : int8_t(0)});
  std::stable_sort(hipStars.begin(), hipStars.end(), [](const StarRow& a, const StarRow& b) {
    return a.magnitude != b.magnitude ? a.magnitude < b.magnitude : a.number < b.number;
  });
  for (const auto& [name, count] : options.hipparcosExtracts) {
    std::vector<StarRow> extract(hipStars.begin(),
                                 hipStars.begin() + std::min<long>(count, long(hipStars.size())));
    if (!BuildStarFile(outDir, name, extract, "", log, error)) return false;
  }
  return BuildStarFile(outDir, "orvinelle_hip_110k.ppc", hipStars, "orvinelle_hip_110k_idx.ppc",
                       log, error);
}

// Tycho stars by number (region x 100000 + star): one entry per number, the
// lowest component (the program names every star "-1"). V and B-V from the
// Tycho magnitudes by the transformations of the Hipparcos and Tycho
// Catalogues (ESA 1997, vol. 1, 1.3): V = VT - 0.090 (BT - VT),
// B-V = 0.850 (BT - VT); a star with one magnitude takes it as V.
struct TychoRows {
  std::vector<StarRow> rows;
  long read = 0, components = 0, withoutMagnitude = 0, observedPlaces = 0;
};

TychoRows MakeTychoRows(std::vector<TychoStar>& stars) {
  TychoRows out;
  out.read = long(stars.size());
  std::sort(stars.begin(), stars.end(), [](const TychoStar& a, const TychoStar& b) {
    if (a.region != b.region) return a.region < b.region;
    return a.star != b.star ? a.star < b.star : a.component < b.component;
  });
  for (size_t i = 0; i < stars.size(); ++i) {
    const TychoStar& s = stars[i];
    if (i > 0 && s.region == stars[i - 1].region && s.star == stars[i - 1].star) {
      ++out.components;
      continue;
    }
    const bool hasB = s.bt < 98, hasV = s.vt < 98;
    if (!hasB && !hasV) {
      ++out.withoutMagnitude;
      continue;
    }
    if (!s.meanPosition) ++out.observedPlaces;
    const double bt = hasB ? s.bt : s.vt, vt = hasV ? s.vt : s.bt;
    const uint32_t number = uint32_t(s.region) * 100000u + uint32_t(s.star);
    out.rows.push_back({number, s.raDeg / 15.0, s.decDeg, vt - 0.090 * (bt - vt),
                        hasB && hasV ? ColourCode(0.850 * (bt - vt)) : int8_t(0)});
  }
  return out;
}

// Declination of a star entry, degrees, as its parts encode it.
double EntryDeclination(const uint8_t* entry) {
  const int8_t* p = reinterpret_cast<const int8_t*>(entry + 7);
  return p[0] + p[1] / 60.0 + p[2] / 3600.0;
}

// The search range of each Tycho region over a star file. The program finds
// a region's stars from the blocks that FindStarBlockByDec gives for the two
// ends of the range, a search that compares whole arcminutes, and stars of
// one arcminute may fill several blocks. So the range opens 3' south of the
// first entry of the block holding the region's southernmost star and closes
// 3' north of its northernmost star: the blocks found then enclose every
// star of the region.
void WidenRegionRanges(const std::vector<uint8_t>& records, int perBlock,
                       std::vector<double>& low, std::vector<double>& high) {
  constexpr size_t kEntry = 12;
  const size_t entries = records.size() / kEntry;
  for (size_t i = 0; i < entries; ++i) {
    const uint8_t* e = records.data() + i * kEntry;
    const uint32_t number = uint32_t(e[0]) | (uint32_t(e[1]) << 8) | (uint32_t(e[2]) << 16) |
                            (uint32_t(e[3]) << 24);
    if (number == 0) continue;  // padding
    const size_t region = number / 100000u;
    if (region >= low.size()) {
      low.resize(region + 1, 99);
      high.resize(region + 1, -99);
    }
    const uint8_t* blockStart = records.data() + (i - i % size_t(perBlock)) * kEntry;
    low[region] = std::min(low[region], EntryDeclination(blockStart) - 0.05);
    high[region] = std::max(high[region], EntryDeclination(e) + 0.05);
  }
}

[[nodiscard]] bool WriteTychoIndex(const std::vector<double>& low, const std::vector<double>& high,
                                   const std::string& outDir, std::string& log,
                                   std::string& error) {
  RecordWriter index;
  for (size_t r = 0; r < low.size(); ++r) {
    // A region without stars: a range beyond the pole, which finds no block.
    const bool empty = low[r] > high[r];
    index.F32(empty ? 99.0f : float(std::max(low[r], -90.0)));
    index.F32(empty ? 99.0f : float(std::min(high[r], 90.0)));
  }
  return PublishCatalogFile(outDir, "orvinelle_tycho_idx.ppc", 8, index.bytes(), log, error);
}

}  // namespace

bool BuildTychoStarFiles(const std::string& tycho2Dir, const std::string& outDir,
                         const StarBuildOptions& options, std::string& log, std::string& error) {
  TychoRows tycho;
  {
    std::vector<TychoStar> stars;
    if (!ReadTycho2(tycho2Dir, stars, error)) return false;
    tycho = MakeTychoRows(stars);
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  std::stable_sort(tycho.rows.begin(), tycho.rows.end(), [](const StarRow& a, const StarRow& b) {
    return a.magnitude != b.magnitude ? a.magnitude < b.magnitude : a.number < b.number;
  });
  const std::pair<const char*, size_t> files[] = {
      {"orvinelle_tycho_390k.ppc", std::min(size_t(options.tychoExtract), tycho.rows.size())},
      {"orvinelle_tycho_2500k.ppc", tycho.rows.size()},
  };
  std::vector<double> low, high;
  for (const auto& [name, count] : files) {
    std::vector<uint8_t> records;
    int perBlock = 0;
    std::vector<StarRow> stars(tycho.rows.begin(), tycho.rows.begin() + long(count));
    if (!EncodeStarFile(std::move(stars), records, perBlock, nullptr, error) ||
        !PublishCatalogFile(outDir, name, uint32_t(12 * perBlock), records, log, error))
      return false;
    WidenRegionRanges(records, perBlock, low, high);
  }
  if (!WriteTychoIndex(low, high, outDir, log, error)) return false;
  char line[200];
  std::snprintf(line, sizeof line,
                "  Tycho-2: %ld records read; left out: %ld further components, %ld without a "
                "magnitude; %ld at their observed place (no mean position)\n",
                tycho.read, tycho.components, tycho.withoutMagnitude, tycho.observedPlaces);
  log += line;
  return true;
}

StarSources StarSourcesIn(const std::string& debianRoot, const std::string& npmRoot) {
  auto in = [](const std::string& root, const SourceFile& f) {
    return root + "/" + f.relativePath;
  };
  return {in(debianRoot, kBrightStarSource), in(debianRoot, kCrossIdSource),
          in(debianRoot, kFigureSource),     in(debianRoot, kStarNameSource),
          in(debianRoot, kBoundarySource),   in(npmRoot, kHipparcosSource),
          in(debianRoot, kReyFigureSource),  in(debianRoot, kProperMotionSource)};
}

bool BuildStarFiles(const StarSources& sources, const std::string& outDir,
                    const StarBuildOptions& options, std::string& log, std::string& error) {
  StarCatalogues catalogues;
  if (!ReadStarCatalogues(sources, catalogues, error)) return false;
  std::error_code ec;
  fs::create_directories(outDir, ec);
  const int hipparcosPlaces = TakeHipparcosPlaces(catalogues);
  DefaultStarChoice defaults;
  return ChooseDefaultStars(catalogues, options.defaultStarCount, defaults, error) &&
         WriteDefaultStars(catalogues, defaults, hipparcosPlaces, outDir, log, error) &&
         WriteConstellationLines(catalogues, defaults.hr, outDir, log, error) &&
         WriteBrightStarNames(catalogues, defaults.hr, outDir, log, error) &&
         WriteHrStarFile(catalogues, outDir, log, error) &&
         WriteHipparcosStarFiles(catalogues, options, outDir, log, error);
}

}  // namespace ppc
