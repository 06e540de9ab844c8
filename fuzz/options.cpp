// The command line and ORVINELLE_DPI on any bytes: the value of
// ORVINELLE_DPI, then the arguments, split at NUL bytes. What is accepted
// stays within the documented ranges.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) parts.emplace_back();
    else parts.back() += char(data[i]);
  }
  setenv("ORVINELLE_DPI", parts[0].c_str(), 1);
  const std::vector<std::string> args(parts.begin() + 1, parts.end());
  plat::Options options;
  std::string error;
  if (!plat::ParseOptions(args, options, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (options.zoom < 1 || options.zoom > 8) __builtin_trap();
  if (options.dpi != 0 && (options.dpi < 48 || options.dpi > 960)) __builtin_trap();
  for (int display : {0, 47, 96, 961, -5}) {
    const int dpi = plat::ResolveDpi(options, display);
    if (dpi < 48 || dpi > 960) __builtin_trap();
    int width = 0, height = 0;
    plat::ResolveScreen(options, dpi, width, height);
    if (width < 1 || height < 1 || width > 4096 || height > 4096) __builtin_trap();
  }
  if (options.clock) {
    // The fake clock counts on from the given time for a century.
    plat::FakeClock clock(*options.clock);
    clock.Advance(uint64_t(100) * 366 * 86400 * 1000);
    const plat::DateTime t = clock.LocalTime();
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23) __builtin_trap();
  }
  if (plat::ResolveHome(options).empty()) __builtin_trap();
  return 0;
}
