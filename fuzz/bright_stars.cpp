// The builder's reader of the bright-star list on any bytes: it must neither
// crash nor pass on a star the builder can't encode.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ppc::BscStar> stars;
  std::string error;
  if (!ppc::ReadBrightStars(WriteFuzzFile("BSC", data, size), stars, error)) return 0;
  for (const ppc::BscStar& s : stars) {
    if (s.hr <= 0 || s.flamsteed < 0 || s.bayerIndex < 0 || s.bayerIndex > 9) __builtin_trap();
    if (!(s.raHours >= 0 && s.raHours < 24) || !(s.decDegrees >= -90 && s.decDegrees <= 90) ||
        !std::isfinite(s.magnitude))
      __builtin_trap();
  }
  return 0;
}
