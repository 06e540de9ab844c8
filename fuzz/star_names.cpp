// The builder's reader of the star names on any bytes.
#include <cstdint>
#include <map>
#include <string>

#include "fuzz/fuzz_file.h"
#include "tools/ppcbuild/sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::map<int, std::string> names;
  std::string error;
  if (!ppc::ReadProperNames(WriteFuzzFile("star_names.fab", data, size), names, error)) return 0;
  for (const auto& [hip, name] : names)
    if (hip <= 0 || name.empty()) __builtin_trap();
  return 0;
}
