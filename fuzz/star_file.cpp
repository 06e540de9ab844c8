// Catalogue files of any content: the star-file, default-star and bright-star
// readers must neither crash nor read outside their records.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/default_stars.h"
#include "catalog/record_file.h"
#include "catalog/star_files.h"
#include "fuzz/fuzz_file.h"
#include "records/preferences.h"

namespace {

// A program folder of its own, made for each input and removed after it:
// the fuzzer may end without running destructors.
const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/orv-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    SetProgramFolder(pattern);
    return std::string(pattern);
  }();
  return folder;
}

// The header fitted to the records: the opening refuses any other file.
void Write(const std::string& name, const uint8_t* data, size_t size) {
  const std::vector<uint8_t> image = FittedCatalogImage(data, size);
  std::FILE* f = std::fopen((Folder() + "/data/" + name).c_str(), "wb");
  if (!f) std::abort();
  if (!image.empty()) std::fwrite(image.data(), 1, image.size(), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::filesystem::create_directories(Folder() + "/data");
  for (const char* name : {"orvinelle_hr.ppc", "orvinelle_hr_idx.ppc", kTychoIndexFile,
                           kDefaultStarFileName, kBrightStarFileName})
    Write(name, data, size);
  CloseCatalogFile(StarFileSlot);
  CurrentStarLevel = -1;
  StarsPerBlock = 42;
  Preferences.CardCatalog = 1;
  if (OpenStarFile(0)) {
    for (float dec : {-90.0f, -12.5f, 0.0f, 45.0f, 90.0f}) FindStarBlockByDec(dec);
    StarPosition star{};
    for (int32_t i : {0, 1, 41, 42, 1000}) GetStarEntry(i, star);
    FindStarByNumber(42, star);
    // The Tycho index's declinations come from the file too.
    for (int32_t t : {42, 100042, 6500042}) FindTychoStar(t, star);
  }
  CloseCatalogFile(StarFileSlot);

  ForgetDefaultStars();
  OpenCatalogFile(DefaultStarSlot, kDataFolder, kDefaultStarFileName);
  LoadDefaultStars(0);
  CloseCatalogFile(DefaultStarSlot);
  BrightStarRecord bright{};
  if (BrightStarCount() > 0) GetBrightStarRecord(0, &bright);
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  return 0;
}
