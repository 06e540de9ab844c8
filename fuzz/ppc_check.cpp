// ppccheck on any bytes, under each catalogue file name it knows: the first
// byte picks the name; for an index the next two give the length of its
// companion (the star file or the small object file), which comes first.
// The check must neither crash nor read outside a table or a record.
#include <cstdint>
#include <string>

#include "catalog/catalog_set.h"
#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/ppc_checker.h"

namespace {

struct Named {
  const char* name;
  const char* companion;  // or nullptr
};
constexpr Named kNames[] = {
    {"orvinelle_hr.ppc", nullptr},
    {"orvinelle_hip_16k.ppc", nullptr},
    {"orvinelle_tycho_2500k.ppc", nullptr},
    {"orvinelle_hr_idx.ppc", "orvinelle_hr.ppc"},
    {"orvinelle_hip_110k_idx.ppc", "orvinelle_hip_110k.ppc"},
    {"orvinelle_tycho_idx.ppc", nullptr},
    {"orvinelle_default_stars.ppc", nullptr},
    {"orvinelle_brightstar.ppc", nullptr},
    {kSmallObjectFile, nullptr},
    {kLargeObjectFile, nullptr},
    {kObjectIndexFile, kSmallObjectFile},
    {"unknown.ppc", nullptr},
};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Named& named = kNames[data[0] % kNameCount];
  ++data;
  --size;
  if (named.companion) {
    if (size < 2) return 0;
    size_t length = data[0] | (size_t(data[1]) << 8);
    data += 2;
    size -= 2;
    if (length > size) length = size;
    WriteFuzzFile(std::string("data/") + named.companion, data, length);
    data += length;
    size -= length;
  }
  const std::string path = WriteFuzzFile(std::string("data/") + named.name, data, size);
  const ppc::CheckResult result = ppc::CheckPpcFile(path, named.name);
  if (result.summary.empty() || (!result.ok && result.problems.empty())) __builtin_trap();
  return 0;
}
