// The builder's reader of OpenNGC (an SQLite database) on any bytes.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/deepsky_sources.h"

// Stores the bytes as a file for ReadOpenNgc and, unless it refuses them, traps on a kept entry
// that breaks the limits below.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ppc::NgcEntry> entries;
  std::string error;
  if (!ppc::ReadOpenNgc(WriteFuzzFile("OpenNGC.kscat", data, size), entries, error)) return 0;
  for (const ppc::NgcEntry& e : entries) {
    if (e.number <= 0 || e.number > 9999) __builtin_trap();
    // The declination test is negated so that a NaN, which fails both comparisons, traps too.
    if (!std::isfinite(e.raDeg) || !(e.decDeg >= -90 && e.decDeg <= 90) ||
        !std::isfinite(e.magnitude) || !std::isfinite(e.majorArcmin) ||
        !std::isfinite(e.minorArcmin) || !std::isfinite(e.positionAngle))
      __builtin_trap();
  }
  return 0;
}
