// ppcbuild --debian DIR --npm DIR --out DIR [--tycho2 DIR]
// ppcbuild --tycho2 DIR --out DIR
// Builds the star and object files from the unpacked source packages: DIR of --debian
// holds the files of the Debian packages under their own paths (usr/share/...),
// DIR of --npm the unpacked npm package (package/data/...). With --tycho2 it
// also builds the Tycho star files and their index from the Tycho-2
// catalogue in DIR (tyc2.dat.00 to tyc2.dat.19 as CDS distributes them,
// gzip'd or not); given alone with --out, it builds only those.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/ppcbuild/deepsky_builder.h"
#include "tools/ppcbuild/mars_features.h"
#include "tools/ppcbuild/star_builder.h"

int main(int argc, char** argv) {
  std::string debian, npm, out, tycho2;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--debian") == 0)
      debian = argv[i + 1];
    else if (std::strcmp(argv[i], "--npm") == 0)
      npm = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      out = argv[i + 1];
    else if (std::strcmp(argv[i], "--tycho2") == 0)
      tycho2 = argv[i + 1];
  }
  const bool packages = !debian.empty() && !npm.empty();
  const bool tychoOnly = debian.empty() && npm.empty() && !tycho2.empty();
  if (out.empty() || (!packages && !tychoOnly)) {
    std::fprintf(stderr,
                 "usage: ppcbuild --debian DIR --npm DIR --out DIR [--tycho2 DIR]\n"
                 "       ppcbuild --tycho2 DIR --out DIR\n");
    return 2;
  }
  std::string log, error;
  bool ok = true;
  if (packages)
    ok = ppc::BuildStarFiles(ppc::StarSourcesIn(debian, npm), out, {}, log, error) &&
         ppc::BuildObjectFiles(ppc::DeepSkySourcesIn(debian), out, {}, log, error);
  if (ok && packages)
    ok = ppc::BuildMarsFeatureFile(debian + "/usr/share/stellarium/data/nomenclature.dat", out, log, error);
  if (ok && !tycho2.empty()) ok = ppc::BuildTychoStarFiles(tycho2, out, {}, log, error);
  std::fputs(log.c_str(), stdout);
  if (!ok) {
    std::fprintf(stderr, "ppcbuild: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
