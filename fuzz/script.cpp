// The headless script file on any bytes: each line is taken as a step or
// refused with a message naming its line.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_file.h"
#include "platform/core/clock.h"
#include "platform/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::FakeClock clock;
  plat::HeadlessBackend backend(clock);
  const std::string path = WriteFuzzFile("script.txt", data, size);
  std::string error;
  if (!backend.LoadScript(path, &error) && error.rfind(path + ":", 0) != 0) __builtin_trap();
  return 0;
}
