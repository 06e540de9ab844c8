// Right ascension fields: read, then written back in every format.
#include "fuzz/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzText(data, size);
  const double degrees = HMSStrToDeg(text.c_str());
  WriteInEveryFormat(degrees);
  return 0;
}
