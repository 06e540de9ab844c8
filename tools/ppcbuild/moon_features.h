// orvinelle_moon.ppc: the named near-side features of the Moon map, from the
// IAU nomenclature that stellarium-data ships (data/nomenclature.dat, gzip'd
// text). The file holds the features sorted by name, then the same features
// sorted by map x, at most 1000 records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ppcbuild/nomenclature.h"

namespace ppc {

inline constexpr char kMoonFeatureFile[] = "orvinelle_moon.ppc";
inline constexpr uint32_t kMoonFeatureRecordSize = 44;
inline constexpr size_t kMoonFeatureLimit = 500;

// Names of at most 23 bytes; types 1 mons, 2 crater, 6 catena, 10 oceanus,
// 11 lacus, 12 mare; lon in [-90, 90].
using MoonFeatureSource = NomenclatureFeature;

// Map units of the 960 x 960 orthographic mosaic (north up, east right).
int MoonMapX(double latDeg, double lonDeg);
int MoonMapY(double latDeg);
int MoonMapRadius(double km);

// The near-side Moon lines of the nomenclature text: every mare, lacus,
// oceanus, catena and mons, then the largest craters, up to `limit` features
// in all, sorted by name (bytes).
std::vector<MoonFeatureSource> ParseMoonNomenclature(const std::string& text,
                                                     size_t limit = kMoonFeatureLimit);
// The 44-byte records: the features in their order, then sorted by map x.
std::vector<uint8_t> MoonFeatureRecords(const std::vector<MoonFeatureSource>& features);
[[nodiscard]] bool BuildMoonFeatureFile(const std::string& nomenclaturePath, const std::string& outDir,
                                        std::string& log, std::string& error);

}  // namespace ppc
