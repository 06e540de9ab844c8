// The figure-line file of any content: the loader must neither crash nor
// keep a line whose stars lie outside the default-star list.
#include "catalog/constellation_lines.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/default_stars.h"
#include "platform/core/info.h"

namespace {

char folderPath[32] = "/tmp/orv-fuzz-XXXXXX";

const std::string& Folder() {
  static const std::string folder = [] {
    if (!mkdtemp(folderPath)) std::abort();
    std::string f = folderPath;
    std::filesystem::create_directories(f + "/data");
    // A plain array outlives the exit handlers; the string may not.
    std::atexit([] { std::filesystem::remove_all(folderPath); });
    SetProgramFolder(f);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/data/" + kConstellationFile;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  SetInfoSink([](std::string_view, std::string_view) {});
  for (int set : {0, 1}) {
    ForgetConstellationLines();
    LoadConstellationLines(set);
    if (ConstellationLines.Count != int32_t(ConstellationLines.Entries.size())) __builtin_trap();
    for (const ConstellationLine& l : ConstellationLines.Entries)
      if (l.Start < 0 || l.Start >= kDefaultStarCount || l.End < 0 || l.End >= kDefaultStarCount)
        __builtin_trap();
  }
  return 0;
}
