// orvinelle_mars.ppc: the Mars features of the Mars map and globe, from the
// IAU nomenclature that stellarium-data ships (data/nomenclature.dat, gzip'd
// text) and a short table of the landers' published places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ppcbuild/nomenclature.h"

namespace ppc {

inline constexpr char kMarsFeatureFile[] = "orvinelle_mars.ppc";
inline constexpr uint32_t kMarsFeatureRecordSize = 36;

// Names of at most 19 bytes; types 0 cavus .. 9 terra.
using MarsFeatureSource = NomenclatureFeature;

// The record type of an IAU descriptor code ("MO" mons ...), -1 when the
// file has no such type. Craters (AA) count only from minKm.
int MarsTypeOfDescriptor(const std::string& code);
// Map units of the 640 x 320 map: x = (lon + 180) 640 / 360, y = (90 - lat) 320 / 180.
int MarsMapX(double lonDeg);
int MarsMapY(double latDeg);

// The Mars lines of the nomenclature text (one feature a line, tab-separated:
// body, id, _("name","kind"), code, latitude, longitude east 0..360, size km),
// with the landing sites added; sorted by type, then name.
std::vector<MarsFeatureSource> ParseMarsNomenclature(const std::string& text);
// The 36-byte records of the features, each type's run contiguous.
std::vector<uint8_t> MarsFeatureRecords(const std::vector<MarsFeatureSource>& features);
// Reads the gzip'd nomenclature and writes outDir/orvinelle_mars.ppc.
[[nodiscard]] bool BuildMarsFeatureFile(const std::string& nomenclaturePath, const std::string& outDir,
                                        std::string& log, std::string& error);

}  // namespace ppc
