// The builder's reader of the constellation boundaries on any bytes, and the
// finder built from what it accepts.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/sky.h"
#include "tools/ppcbuild/sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ppc::BoundaryRow> rows;
  std::string error;
  if (!ppc::ReadBoundaries(WriteFuzzFile("constellations_spans.dat", data, size), rows, error))
    return 0;
  for (const ppc::BoundaryRow& r : rows)
    if (!(r.raLow >= 0 && r.raLow <= 24) || !(r.raHigh >= 0 && r.raHigh <= 24) ||
        !(r.decLow >= -90 && r.decLow <= 90))
      __builtin_trap();
  ppc::ConstellationFinder finder;
  if (finder.Init(rows, error)) {
    const int found = finder.Find(12.0, 45.0);
    if (found < -1 || found > 88 || found == 11) __builtin_trap();
  }
  return 0;
}
