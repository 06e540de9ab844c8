/*
 * Reads feature records through an exchangeable source and turns a feature's type into its info
 * text and picture name. Counts and reads go to the source installed last, the catalogue's by
 * default, and are tidied on the way: a negative count becomes 0 and a name read is terminated.
 */
#include "services/mars_features.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/core/files.h"

namespace {

// The catalogue's reader of orvinelle_mars.ppc.
int32_t CatalogCount() { return MarsFeatureCount(); }
int CatalogGet(int32_t index, MarsFeature* out) { return GetMarsFeatureRecord(index, out); }
const MarsFeatureSource kCatalogSource{CatalogCount, CatalogGet};
const MarsFeatureSource* const kDefaultSource = &kCatalogSource;

const MarsFeatureSource* installed = kDefaultSource;

// A row's index in kTypes is the feature's type number, so the rows must keep the order of
// MarsFeatureType.
struct TypeText {
  const char* info;
  const char* prefix;
};
// The info texts are the program's own, spelling included.
constexpr TypeText kTypes[kMarsFeatureTypeCount] = {
    {"Cavus %d km ", "cavus_"},     {"Mons %d km ", "mons_"},       {"Crater %d km ", "crater_"},
    {"Plannitia %d km ", "planitia_"}, {"Planum %d km ", "planum_"}, {"Landing %d km ", "landing_"},
    {"Catena %d km ", "catena_"},   {"Chasma %d km ", "chasma_"},   {"Rupes %d km ", "rupes_"},
    {"Terra %d km ", "terra_"},
};

}  // namespace

const MarsFeatureSource* SetMarsFeatureSource(const MarsFeatureSource* source) {
  const MarsFeatureSource* previous = installed;
  // The pointer is thus never null, and passing back the returned source restores the earlier
  // state.
  installed = source ? source : kDefaultSource;
  return previous;
}

int32_t MarsFeatureTotal() {
  if (!installed || !installed->count) return 0;
  const int32_t n = installed->count();
  return n > 0 ? n : 0;
}

int ReadMarsFeature(int32_t index, MarsFeature* out) {
  if (!installed || !installed->get || !out) return 0;
  if (!installed->get(index, out)) return 0;
  out->Name[sizeof out->Name - 1] = '\0';
  return 1;
}

const char* MarsFeatureInfoFormat(int type) {
  return type >= 0 && type < kMarsFeatureTypeCount ? kTypes[type].info : nullptr;
}

const char* MarsFeaturePicturePrefix(int type) {
  return type >= 0 && type < kMarsFeatureTypeCount ? kTypes[type].prefix : nullptr;
}

bool MarsFeaturePictureName(const MarsFeature& feature, char* out, int size) {
  if (!out || size <= 0) return false;
  out[0] = '\0';
  const char* prefix = MarsFeaturePicturePrefix(feature.Type);
  if (!prefix) return false;
  const std::string_view name(feature.Name, strnlen(feature.Name, sizeof feature.Name));
  // Without a blank, find gives npos and the whole name is taken. Olympus Mons with type 1 becomes
  // mons_Olympus.
  const std::string_view word = name.substr(0, name.find(' '));
  char composed[64];
  // n is the length before any cutting, so a name too long for out is refused, not shortened.
  const int n = std::snprintf(composed, sizeof composed, "%s%.*s", prefix, static_cast<int>(word.size()),
                              word.data());
  // The name comes from the catalogue: it must stay a file of the folder.
  if (n <= 0 || n >= size || word.empty() || !plat::IsSafeFileName(composed)) return false;
  std::snprintf(out, static_cast<size_t>(size), "%s", composed);
  return true;
}
