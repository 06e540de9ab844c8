// Building every star file from the cached sources, and reading every block
// of the full Hipparcos file from BUILD_DIR/data (scripts/build-data.sh).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalog/catalog_files.h"
#include "catalog/record_file.h"
#include "catalog/star_files.h"
#include "records/preferences.h"
#include "tools/ppcbuild/star_builder.h"

namespace fs = std::filesystem;

namespace {

// ORV_CACHE is taken as it stands; without it the folder is .cache/orvinelle under HOME, and an
// unset HOME counts as empty text.
std::string CacheFolder() {
  const char* cache = std::getenv("ORV_CACHE");
  const char* home = std::getenv("HOME");
  return cache ? cache : std::string(home ? home : "") + "/.cache/orvinelle";
}

void BM_BuildAllStarFiles(benchmark::State& state) {
  const std::string cache = CacheFolder();
  const ppc::StarSources sources =
      ppc::StarSourcesIn(cache + "/src", cache + "/npm/d3-celestial");
  std::string out = (fs::temp_directory_path() / "orv-bench-XXXXXX").string();
  // mkdtemp replaces the six X characters in the string itself, so from here on out holds the real
  // folder name.
  if (mkdtemp(out.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  for (auto _ : state) {
    std::string log, error;
    if (!ppc::BuildStarFiles(sources, out, {}, log, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  // The break after a failed build also leads here, so the temporary folder is removed either way.
  fs::remove_all(out);
}
BENCHMARK(BM_BuildAllStarFiles)->Unit(benchmark::kMillisecond);

void BM_ReadEveryHipparcosBlock(benchmark::State& state) {
  SetProgramFolder(ORV_BUILD_DIR);
  Preferences.CardCatalog = 4;
  // Without this reset OpenStarFile would return 1 at once if level 8 were still marked as
  // current, and not open the file again.
  CurrentStarLevel = -1;
  // Level 8 maps to row 4 of the file table, orvinelle_hip_110k.ppc, and a setting of 4 does not
  // lower that row.
  if (!OpenStarFile(8)) {
    state.SkipWithError("no orvinelle_hip_110k.ppc: run scripts/build-data.sh first");
    return;
  }
  const int32_t blocks = CatalogRecordCount(StarFileSlot, 1);
  int64_t stars = 0;
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t b = 0; b < blocks; ++b) {
      const uint8_t* block = QueryRecord(StarFileSlot.File.get(), b);
      for (int i = 0; block && i < StarsPerBlock; ++i) {
        StarPosition star;
        // Entries are 12 bytes apart. Adding up the decoded values gives the loop a result, so the
        // decoding cannot be optimized away.
        sum += DecodeStarEntry(block + 12 * i, star) + star.Ra;
      }
    }
    benchmark::DoNotOptimize(sum);
    stars += int64_t(blocks) * StarsPerBlock;
  }
  state.SetItemsProcessed(stars);
  CloseCatalogFile(StarFileSlot);
  // The level must go back with the closed file, or the next request for level 8 would be answered
  // as already open.
  CurrentStarLevel = -1;
}
BENCHMARK(BM_ReadEveryHipparcosBlock)->Unit(benchmark::kMillisecond);

}  // namespace
