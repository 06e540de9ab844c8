// Any text typed into a position field.
#include "fuzz/fuzz_text.h"

// Traps unless parsing gives 0 or 1, and unless empty text gives 0 with all three parts,
// uninitialised here, set to zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzText(data, size);
  int first, second, third;
  const int result = ParseSexagesimal(text.c_str(), ':', &first, &second, &third);
  if (result != 0 && result != 1) __builtin_trap();
  if (text.empty() && (result != 0 || first != 0 || second != 0 || third != 0)) __builtin_trap();
  return 0;
}
