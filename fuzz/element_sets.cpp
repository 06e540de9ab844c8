// The builder's reader of a user's element-set file on any bytes: the sets
// it keeps have two lines of 69 characters that pass their checksums.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/body_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ppc::ElementSet> sets;
  int skipped = 0;
  std::string error;
  if (!ppc::ReadElementSetFile(WriteFuzzFile("elements.txt", data, size), sets, skipped, error))
    return 0;
  for (const ppc::ElementSet& s : sets)
    if (!ppc::ElementLineChecksumOk(s.line1) || !ppc::ElementLineChecksumOk(s.line2) ||
        s.line1.size() != 69 || s.line2.size() != 69)
      __builtin_trap();
  return 0;
}
