// The builder's reading of the nomenclature's Mars lines on any text: it must
// neither crash nor pass on a feature that the record cannot hold.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/ppcbuild/mars_features.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<ppc::MarsFeatureSource> features = ppc::ParseMarsNomenclature(text);
  int previousType = -1;
  for (const ppc::MarsFeatureSource& f : features) {
    if (f.type < 0 || f.type > 9 || f.type < previousType || f.name.size() > 19) __builtin_trap();
    if (!(f.lat >= -90 && f.lat <= 90) || !(f.lon > -180 && f.lon <= 180) || !std::isfinite(f.km)) __builtin_trap();
    const int x = ppc::MarsMapX(f.lon), y = ppc::MarsMapY(f.lat);
    if (x < 0 || x > 639 || y < 0 || y > 319) __builtin_trap();
    previousType = f.type;
  }
  if (ppc::MarsFeatureRecords(features).size() != features.size() * ppc::kMarsFeatureRecordSize) __builtin_trap();
  return 0;
}
