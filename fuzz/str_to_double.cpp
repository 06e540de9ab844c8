// Decimal fields: read, then written back with every number of decimals.
#include "fuzz/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzText(data, size);
  const double value = StrToDouble(text.c_str());
  char out[16];
  for (int decimals = -1; decimals <= 8; ++decimals) {
    out[sizeof out - 1] = 'X';
    DoubleToStr(out, value, decimals, sizeof out - 1);
    if (out[sizeof out - 1] != 'X') __builtin_trap();
  }
  return 0;
}
