// The mount's position replies: any bytes, in both precisions, are refused or
// read as a right ascension in [0, 24) hours and a declination within ±90°;
// what is accepted formats back into the same command shape.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scope/lx200.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  for (int high = 0; high < 2; ++high) {
    double hours = -1, degrees = -100;
    if (ParseMeadeRa(text, size, high, &hours)) {
      if (!(hours >= 0 && hours < 24)) __builtin_trap();
      char command[32];
      FormatMeadeRa(command, sizeof command, hours, high);
      if (std::strlen(command) != (high ? 14u : 13u)) __builtin_trap();
    }
    if (ParseMeadeDec(text, size, high, &degrees)) {
      if (!(degrees >= -90 && degrees <= 90)) __builtin_trap();
      char command[32];
      FormatMeadeDec(command, sizeof command, degrees, high);
      if (std::strlen(command) != (high ? 14u : 11u)) __builtin_trap();
    }
  }
  return 0;
}
