// Integer fields.
#include "fuzz/fuzz_text.h"

// Traps when text starting with neither a digit nor a sign converts to anything but 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzText(data, size);
  const int value = StrToInt(text.c_str());
  if (!text.empty() && (text[0] < '0' || text[0] > '9') && text[0] != '-' && text[0] != '+' &&
      value != 0)
    __builtin_trap();
  return 0;
}
