// The builder's reader of the DSO catalogue stream, on any bytes: it must
// neither crash nor read past the stream.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/ppcbuild/deepsky_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<ppc::DsoEntry> entries;
  std::string error;
  (void)ppc::DecodeDsoStream(bytes, entries, error);  // a refusal is as good as a read
  return 0;
}
