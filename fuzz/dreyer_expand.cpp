// The expansion of Dreyer's abbreviations on any text: always terminated,
// never past its 256 bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "catalog/dreyer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A guard after the destination shows any write past it.
  char out[kExpandedDescriptionSize + 8];
  std::memset(out, 0x5A, sizeof out);
  ExpandDreyerDescription(text.c_str(), out);
  if (std::memchr(out, 0, kExpandedDescriptionSize) == nullptr) __builtin_trap();
  for (size_t i = kExpandedDescriptionSize; i < sizeof out; ++i)
    if (out[i] != 0x5A) __builtin_trap();
  return 0;
}
