// The comet record of any 128 bytes: the decode terminates the name and the
// orbit either refuses the elements or hands finite ones to the solver.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "catalog/feature_records.h"
#include "ephemeris/orbit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t bytes[sizeof(CometRecord)] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  CometRecord c;
  DecodeCometRecord(bytes, &c);
  if (std::memchr(c.Name, 0, sizeof c.Name) == nullptr) __builtin_trap();
  OrbitElements orbit;
  if (!CometOrbitElements(&c, &orbit)) return 0;
  if (!std::isfinite(orbit.PerihelionDistance) || !std::isfinite(orbit.Inclination))
    __builtin_trap();
  float ra = 0, dec = 0, distance = 0, elongation = 0;
  ComputeCometPosition(&orbit, 2460000.5, 2023, &ra, &dec, &distance, &elongation);
  return 0;
}
