// Builds the comet, satellite, eyepiece and description files.
#pragma once

#include <string>

namespace ppc {

struct BodySources {
  std::string comets, minorPlanets, satellites, visualSatellites;
  std::string eyepieces;  // our own table
  // Optional files of the user's: current element sets in place of the
  // packaged ones, and Dreyer descriptions.
  std::string tleFile, descriptions;
};

// The packaged sources below the folder of unpacked Debian packages, and the
// eyepiece table of the source tree.
BodySources BodySourcesIn(const std::string& debianRoot);

// The user's files among the sources (element sets, descriptions, an
// eyepiece table other than ours), those given: false, with error naming the
// first that is missing, no regular file or larger than such a file can be.
[[nodiscard]] bool CheckUserBodyFiles(const BodySources& sources, std::string& error);

// Writes orvinelle_comet.ppc, orvinelle_satellites.ppc and
// orvinelle_eyepiece.ppc into outDir, and orvinelle_obj_18k_desc.ppc when a
// description list is given. Every file is checked before it is renamed into
// place; a missing source stops the build before anything is written, naming
// its package. log gets the checker's line of each file and the counts.
[[nodiscard]] bool BuildBodyFiles(const BodySources& sources, const std::string& outDir,
                                  std::string& log, std::string& error);

// Only the description file, from "prefix;number;text" lines; records
// sorted by catalogue code and number, record 0 empty.
[[nodiscard]] bool BuildDescriptionFile(const std::string& listPath, const std::string& outDir,
                                        std::string& log, std::string& error);

}  // namespace ppc
