// Builds the object files of the data folder: the large and the small object
// file and the object index, from the DSO catalogue of stellarium-data and
// OpenNGC of kstars-data.
#pragma once

#include <string>
#include <vector>

#include "catalog/object_record_codec.h"
#include "tools/ppcbuild/deepsky_sources.h"
#include "tools/ppcbuild/sky.h"

namespace ppc {

struct DeepSkySources {
  std::string dsoCatalog, openNgc, boundaries;
};
DeepSkySources DeepSkySourcesIn(const std::string& debianRoot);

struct DeepSkyOptions {
  // UGC galaxies without an NGC or IC number are taken down to this V (else
  // B) magnitude; the whole UGC would crowd the file.
  double ugcMagnitudeLimit = 14.0;
};

// ObjectTypeTable row of an object of the DSO catalogue and of OpenNGC, at
// its place (clusters and nebulae of the Magellanic Clouds have rows of
// their own).
int DsoObjectType(uint32_t dsoType, double raHours, double decDeg);
int NgcObjectType(int ngcType, double raHours, double decDeg);
// Class code of a morphology text for an object of the type row; the type's
// own class ("SNR", "PN", "OCL" ...) when the text names none.
int MorphologyClass(const std::string& morphology, int objectType);

// The three files' contents and the report of what each catalogue got.
struct ObjectFiles {
  std::vector<ObjectRecord> large, small;
  std::vector<ObjectIndexEntry> index;  // padded to whole records
  std::string report;
};
[[nodiscard]] bool MakeObjectFiles(const std::vector<DsoEntry>& dso,
                                   const std::vector<NgcEntry>& ngc,
                                   const ConstellationFinder& constellations,
                                   const DeepSkyOptions& options, ObjectFiles& out,
                                   std::string& error);

// Writes orvinelle_obj_18k.ppc, orvinelle_obj_1k.ppc and
// orvinelle_obj_1k_idx.ppc into outDir, each under a temporary name,
// checked, then renamed. log gets the report and one line per file.
[[nodiscard]] bool WriteObjectFiles(const ObjectFiles& files, const std::string& outDir,
                                    std::string& log, std::string& error);
// Reads the sources (a missing one stops the build, naming its package)
// and writes the object files.
[[nodiscard]] bool BuildObjectFiles(const DeepSkySources& sources, const std::string& outDir,
                                    const DeepSkyOptions& options, std::string& log,
                                    std::string& error);

}  // namespace ppc
