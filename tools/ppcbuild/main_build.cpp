// ppcbuild --debian DIR --npm DIR --out DIR
// Builds the star and object files from the unpacked source packages: DIR of --debian
// holds the files of the Debian packages under their own paths (usr/share/...),
// DIR of --npm the unpacked npm package (package/data/...).
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/ppcbuild/deepsky_builder.h"
#include "tools/ppcbuild/star_builder.h"

int main(int argc, char** argv) {
  std::string debian, npm, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--debian") == 0)
      debian = argv[i + 1];
    else if (std::strcmp(argv[i], "--npm") == 0)
      npm = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      out = argv[i + 1];
  }
  if (debian.empty() || npm.empty() || out.empty()) {
    std::fprintf(stderr, "usage: ppcbuild --debian DIR --npm DIR --out DIR\n");
    return 2;
  }
  std::string log, error;
  const bool ok =
      ppc::BuildStarFiles(ppc::StarSourcesIn(debian, npm), out, {}, log, error) &&
      ppc::BuildObjectFiles(ppc::DeepSkySourcesIn(debian), out, {}, log, error);
  std::fputs(log.c_str(), stdout);
  if (!ok) {
    std::fprintf(stderr, "ppcbuild: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
