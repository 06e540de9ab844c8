// ppcbuild --debian DIR --npm DIR --out DIR [--tycho2 DIR] [--tle FILE]
//          [--descriptions FILE] [--eyepieces FILE]
// ppcbuild --tycho2 DIR --out DIR
// ppcbuild --descriptions FILE --out DIR
// Builds the star, object, constellation, comet, satellite and eyepiece files
// from the unpacked source packages: DIR of --debian holds the files of the
// Debian packages under their own paths (usr/share/...), DIR of --npm the
// unpacked npm package (package/data/...). With --tycho2 it also builds the
// Tycho star files and their index from the Tycho-2 catalogue in DIR
// (tyc2.dat.00 to tyc2.dat.19 as CDS distributes them, gzip'd or not). --tle
// takes current element sets (three-line form) in place of the packaged
// ones; --descriptions builds the Dreyer description file from
// "prefix;number;text" lines; --eyepieces replaces our eyepiece table.
// --tycho2 or --descriptions given alone with --out builds only those. The
// element sets of --tle are kept in the output folder (kept_elements.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/ppcbuild/body_builder.h"
#include "tools/ppcbuild/city_builder.h"
#include "tools/ppcbuild/deepsky_builder.h"
#include "tools/ppcbuild/kept_elements.h"
#include "tools/ppcbuild/mars_features.h"
#include "tools/ppcbuild/moon_features.h"
#include "tools/ppcbuild/star_builder.h"
#include "tools/ppcbuild/tycho_source.h"
#include "tools/tool_usage.h"

namespace {

int Usage(bool asked = false) {
  return PrintUsage("usage: ppcbuild --debian DIR --npm DIR --out DIR [--tycho2 DIR] [--tle FILE]\n"
                    "                [--descriptions FILE] [--eyepieces FILE]\n"
                    "       ppcbuild --tycho2 DIR --out DIR\n"
                    "       ppcbuild --descriptions FILE --out DIR\n",
                    asked);
}

}  // namespace

int main(int argc, char** argv) {
  if (AskedForHelp(argc, argv)) return Usage(true);
  std::string debian, npm, out, tycho2, tle, descriptions, eyepieces;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::pair<const char*, std::string*> options[] = {
        {"--debian", &debian},       {"--npm", &npm}, {"--out", &out},
        {"--tycho2", &tycho2},       {"--tle", &tle}, {"--descriptions", &descriptions},
        {"--eyepieces", &eyepieces},
    };
    for (const auto& [name, value] : options)
      if (std::strcmp(argv[i], name) == 0) *value = argv[i + 1];
  }
  const bool packages = !debian.empty() && !npm.empty();
  const bool extrasOnly = debian.empty() && npm.empty() &&
                          (!tycho2.empty() || !descriptions.empty()) && tle.empty() &&
                          eyepieces.empty();
  if (out.empty() || (!packages && !extrasOnly)) return Usage();
  std::string log, error;
  // The user's own files are looked at before anything is built: one that
  // cannot be read ends the run at once, named with what it is.
  ppc::BodySources own;
  own.tleFile = tle;
  own.descriptions = descriptions;
  own.eyepieces = eyepieces;
  if (!ppc::CheckUserBodyFiles(own, error) || (!tycho2.empty() && !ppc::CheckTycho2Parts(tycho2, error))) {
    std::fprintf(stderr, "ppcbuild: %s\n", error.c_str());
    return 1;
  }
  bool ok = true;
  if (packages) {
    ppc::BodySources bodies = ppc::BodySourcesIn(debian);
    bodies.tleFile = tle;
    bodies.descriptions = descriptions;
    if (!eyepieces.empty()) bodies.eyepieces = eyepieces;
    ok = ppc::BuildStarFiles(ppc::StarSourcesIn(debian, npm), out, {}, log, error) &&
         ppc::BuildObjectFiles(ppc::DeepSkySourcesIn(debian), out, {}, log, error) &&
         ppc::BuildBodyFiles(bodies, out, log, error);
  } else if (!descriptions.empty()) {
    ok = ppc::BuildDescriptionFile(descriptions, out, log, error);
  }
  if (ok && packages)
    ok = ppc::BuildMarsFeatureFile(debian + "/usr/share/stellarium/data/nomenclature.dat", out, log, error);
  if (ok && packages)
    ok = ppc::BuildMoonFeatureFile(debian + "/usr/share/stellarium/data/nomenclature.dat", out, log, error);
  if (ok && packages) ok = ppc::BuildCityFile(debian + "/usr/share/kstars/citydb.sqlite", out, log, error);
  if (ok && !tycho2.empty()) ok = ppc::BuildTychoStarFiles(tycho2, out, {}, log, error);
  if (ok && packages && !tle.empty()) ok = ppc::KeepElementSets(tle, out, log, error);
  std::fputs(log.c_str(), stdout);
  if (!ok) {
    std::fprintf(stderr, "ppcbuild: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
