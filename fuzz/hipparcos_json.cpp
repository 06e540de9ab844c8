// The builder's reader of the Hipparcos JSON on any bytes: it must neither
// crash nor pass on a star the builder can't sort or encode.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ppc::HipStar> stars;
  std::string error;
  if (!ppc::ReadHipparcos(WriteFuzzFile("stars.14.json", data, size), stars, error)) return 0;
  for (const ppc::HipStar& s : stars) {
    if (s.hip <= 0 || !(s.raHours >= 0 && s.raHours < 24) ||
        !(s.decDegrees >= -90 && s.decDegrees <= 90) || !std::isfinite(s.magnitude) ||
        !std::isfinite(s.bv))
      __builtin_trap();
  }
  return 0;
}
