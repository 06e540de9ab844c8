// Readers of the deep-sky catalogues the object files are built from: the
// DSO catalogue of stellarium-data (a gzip'd big-endian Qt data stream) and
// OpenNGC as kstars-data ships it (an SQLite database).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ppcbuild/sources.h"

namespace ppc {

inline constexpr SourceFile kDsoCatalogSource{"usr/share/stellarium/nebulae/default/catalog.dat",
                                              "stellarium-data (Debian)"};
inline constexpr SourceFile kOpenNgcSource{"usr/share/kstars/OpenNGC.kscat",
                                           "kstars-data (Debian)"};

// One object of the DSO catalogue; 0 or an empty text where a catalogue has
// no number for it.
struct DsoEntry {
  uint32_t id = 0;
  double raRad = 0, decRad = 0;  // J2000.0
  double bMag = 99, vMag = 99;   // 99 none; for dark nebulae vMag is an opacity
  uint32_t type = 0;             // the catalogue's own object type, 0 to 36
  std::string morphology;        // Hubble type, Trumpler class ... or empty
  double majorDeg = 0, minorDeg = 0;
  int32_t orientationDeg = 0;
  uint32_t ngc = 0, ic = 0, m = 0, c = 0, b = 0, sh2 = 0, vdb = 0, rcw = 0, ldn = 0, lbn = 0,
           cr = 0, mel = 0, pgc = 0, ugc = 0, arp = 0, vv = 0, dwb = 0, tr = 0, st = 0, ru = 0,
           vdbha = 0;
  std::string ced, pk, png, snrg, aco, hcg, eso, vdbh;
};

// Object types of the DSO catalogue that the builder tells apart.
enum DsoType : uint32_t {
  kDsoGalaxy = 0, kDsoActiveGalaxy = 1, kDsoRadioGalaxy = 2, kDsoInteractingGalaxy = 3,
  kDsoQuasar = 4, kDsoCluster = 5, kDsoOpenCluster = 6, kDsoGlobularCluster = 7,
  kDsoAssociation = 8, kDsoStarCloud = 9, kDsoNebula = 10, kDsoPlanetary = 11, kDsoDark = 12,
  kDsoReflection = 13, kDsoBipolar = 14, kDsoEmission = 15, kDsoClusterNebula = 16,
  kDsoHii = 17, kDsoSnr = 18, kDsoIsm = 19, kDsoEmissionObject = 20, kDsoBlLac = 21,
  kDsoBlazar = 22, kDsoMolecularCloud = 23, kDsoYso = 24, kDsoPossibleQuasar = 25,
  kDsoPossiblePlanetary = 26, kDsoProtoPlanetary = 27, kDsoStar = 28, kDsoSymbiotic = 29,
  kDsoEmissionStar = 30, kDsoSnCandidate = 31, kDsoSnrCandidate = 32, kDsoGalaxyCluster = 33,
  kDsoPartOfGalaxy = 34, kDsoRegion = 35, kDsoUnknown = 36,
};

// Reads the whole catalogue (versions 3.x of the stream layout).
[[nodiscard]] bool ReadDsoCatalog(const std::string& path, std::vector<DsoEntry>& out,
                                  std::string& error);
// Decodes an already decompressed stream (the tests hand in their own).
[[nodiscard]] bool DecodeDsoStream(const std::vector<uint8_t>& bytes, std::vector<DsoEntry>& out,
                                   std::string& error);

// One NGC or IC entry of OpenNGC. Components ("NGC 5194A", "IC 80 NED01")
// carry the number of their object and are marked: they are no objects of
// their own, but a duplicate entry may name one.
struct NgcEntry {
  bool ic = false;
  int32_t number = 0;
  int type = 0;              // the database's object type (8 galaxy, 3 open cluster ...)
  double raDeg = 0, decDeg = 0;  // J2000.0
  double magnitude = 99;     // 99 none
  double majorArcmin = 0, minorArcmin = 0;  // 0 none
  double positionAngle = 0;
  bool component = false;
};

enum NgcType : int {
  kNgcStar = 0, kNgcCatalogStar = 1, kNgcOpenCluster = 3, kNgcGlobularCluster = 4,
  kNgcGaseousNebula = 5, kNgcPlanetary = 6, kNgcSnr = 7, kNgcGalaxy = 8, kNgcAsterism = 13,
  kNgcGalaxyCluster = 14, kNgcDarkNebula = 15, kNgcMultipleStar = 17,
  // Duplicates, lost objects and the like; a duplicate lies exactly at the
  // place of the entry it repeats.
  kNgcUnknown = 255,
};

[[nodiscard]] bool ReadOpenNgc(const std::string& path, std::vector<NgcEntry>& out,
                               std::string& error);

}  // namespace ppc
