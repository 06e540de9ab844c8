// The builder's parser of a Tycho-2 record, on any line: it must neither
// crash nor read past it, and what it accepts lies on the sky.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/ppcbuild/tycho_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact copy, so that a read past the end is caught.
  const std::string line(reinterpret_cast<const char*>(data), size);
  ppc::TychoStar star;
  std::string why;
  if (ppc::ParseTycho2Record(std::string_view(line), star, why) &&
      !(star.raDeg >= 0 && star.raDeg < 360 && star.decDeg >= -90 && star.decDeg <= 90))
    std::abort();
  return 0;
}
