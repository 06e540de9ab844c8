// The builder's reader of the HIP-HR cross-identifications on any bytes.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ppc::CrossIds ids;
  std::string error;
  if (!ppc::ReadCrossIds(WriteFuzzFile("cross-id.dat", data, size), ids, error)) return 0;
  for (const auto& [hip, hr] : ids.hipToHr)
    if (hip <= 0 || hr <= 0) __builtin_trap();
  return 0;
}
