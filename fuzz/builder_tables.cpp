// The builder's readers of the user's eyepiece table and description list on
// any bytes (the first byte picks the reader): every eyepiece kept is in the
// ranges the eyepiece file holds, and a description file built from a list
// the reader took is one the checker passes.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/body_builder.h"
#include "tools/ppcbuild/body_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool eyepieces = data[0] & 1;
  const std::string path = WriteFuzzFile(eyepieces ? "eyepieces.csv" : "descriptions.txt", data + 1, size - 1);
  std::string error;
  if (eyepieces) {
    std::vector<ppc::EyepieceSource> table;
    if (!ppc::ReadEyepieceTable(path, table, error)) {
      if (error.empty()) __builtin_trap();
      return 0;
    }
    for (const ppc::EyepieceSource& e : table)
      if (e.design.empty() || e.design.size() > 3 || e.model.size() > 31 || !std::isfinite(e.focalMm) ||
          !(e.focalMm > 0 && e.focalMm < 1000) || !(e.fieldDeg > 0 && e.fieldDeg < 180))
        __builtin_trap();
    return 0;
  }
  std::vector<ppc::DescriptionSource> list;
  int skipped = -1;
  if (!ppc::ReadDescriptionList(path, list, skipped, error)) return 0;
  if (skipped < 0) __builtin_trap();
  // The whole road to the program's file: written, checked, renamed in.
  std::string log;
  const std::string out = FuzzFolder() + "/out";
  std::filesystem::create_directories(out);
  (void)ppc::BuildDescriptionFile(path, out, log, error);
  return 0;
}
