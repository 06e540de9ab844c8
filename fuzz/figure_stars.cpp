// The builder's reader of the constellation figures on any bytes (a line
// count of 2^30 or more once overflowed).
#include <cstdint>
#include <set>
#include <string>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::set<int> hips;
  std::string error;
  if (!ppc::ReadFigureStars(WriteFuzzFile("constellationship.fab", data, size), hips, error))
    return 0;
  if (*hips.begin() <= 0) __builtin_trap();
  return 0;
}
