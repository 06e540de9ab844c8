// Object and object-index files of any content: opening the catalogue set,
// the named lists, the record reads and the declination search must neither
// crash nor read outside their records.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/catalog_set.h"
#include "catalog/named_lists.h"
#include "catalog/object_files.h"
#include "catalog/object_tables.h"
#include "catalog/record_file.h"
#include "compute/fixed_trig.h"
#include "fuzz/fuzz_file.h"
#include "platform/core/info.h"
#include "records/preferences.h"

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
    // An empty default-star file, so that the object files are opened.
    const std::vector<uint8_t> header = CatalogFileImage(24, 44, nullptr, 0);
    std::FILE* d = std::fopen((f + "/data/orvinelle_default_stars.ppc").c_str(), "wb");
    if (!d) std::abort();
    std::fwrite(header.data(), 1, header.size(), d);
    std::fclose(d);
    return f;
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
  Folder();
  SetInfoSink([](std::string_view, std::string_view) {});
  Write(kSmallObjectFile, data, size);
  Write(kObjectIndexFile, data, size);
  Preferences.CardCatalog = 0;
  OpenAllCatalogs();
  ObjectRecord r;
  for (int32_t n = -1; n <= 110; ++n) GetMessierObject(n, &r);
  for (int32_t n = 0; n < 400; n += 7) GetHerschelObject(n, &r);
  for (int code = 0; code < kCatalogCodes; ++code) {
    GetObjectRecord(CatalogCodeTable[code].FirstRecord, &r);
    GetObjectRecord(CatalogCodeTable[code].EndRecord - 1, &r);
  }
  for (int32_t dec : {-kFixHalfPi, -1, 0, 1, kFixHalfPi}) FindObjectBlockByDec(dec);
  char text[9];
  ObjectClassToStr(text, r.ClassCode);
  CloseAllCatalogs();
  return 0;
}
