// Builds the star files of the data folder from the public catalogues.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ppc {

struct StarSources {
  std::string brightStars, crossIds, figures, names, boundaries, hipparcos;
  std::string reyFigures;  // figure set 1; set 0 is figures
  std::string properMotions;  // optional: the default stars carry none without it
};

// The sources below the folder of unpacked Debian packages and the folder of
// the unpacked npm package.
StarSources StarSourcesIn(const std::string& debianRoot, const std::string& npmRoot);

struct StarBuildOptions {
  int defaultStarCount = 1646;
  // Hipparcos extracts of the brightest stars, besides the full file.
  std::vector<std::pair<std::string, int>> hipparcosExtracts = {
      {"orvinelle_hip_16k.ppc", 16000},
      {"orvinelle_hip_32k.ppc", 32000},
      {"orvinelle_hip_64k.ppc", 64000},
  };
  // Stars of the Tycho extract of the brightest stars, besides the full file.
  int tychoExtract = 390000;
};

// Writes every star file into outDir, and the constellation figure lines of
// both sets, which join default stars. Each file is written under a temporary
// name, checked, then renamed, so a failure never leaves a half-built file.
// A missing source stops the build before anything is written, naming the
// package that ships it. log gets one line per file.
[[nodiscard]] bool BuildStarFiles(const StarSources& sources, const std::string& outDir,
                                  const StarBuildOptions& options, std::string& log,
                                  std::string& error);

// Writes the two Tycho star files and their index into outDir from the
// Tycho-2 catalogue in tycho2Dir (tyc2.dat.00 to tyc2.dat.19, gzip'd or
// not): orvinelle_tycho_390k.ppc with the brightest stars,
// orvinelle_tycho_2500k.ppc with every star, and orvinelle_tycho_idx.ppc with
// each region's declination range. log gets one line per file and the
// counts of what was left out.
[[nodiscard]] bool BuildTychoStarFiles(const std::string& tycho2Dir, const std::string& outDir,
                                       const StarBuildOptions& options, std::string& log,
                                       std::string& error);

}  // namespace ppc
