// The builder's readers of the comet and minor-planet element lists (JSON)
// on any bytes: what they keep has a positive perihelion distance and a
// month of the calendar.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/body_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("elements.json", data, size);
  std::vector<ppc::OrbitSource> comets, planets;
  std::string error;
  size_t rows = 0;
  (void)ppc::ReadCometElements(path, comets, error);
  (void)ppc::ReadMinorPlanets(path, planets, rows, error);
  for (const auto* list : {&comets, &planets})
    for (const ppc::OrbitSource& o : *list)
      if (!(o.q > 0) || o.month < 1 || o.month > 12) __builtin_trap();
  return 0;
}
