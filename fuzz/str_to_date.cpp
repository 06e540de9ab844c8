// Date fields: read, then written back in both date forms.
#include "fuzz/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzText(data, size);
  int day, month, year;
  StrToDate(text.c_str(), &day, &month, &year);
  char out[8];
  out[sizeof out - 1] = 'X';
  DateToStr(out, day, month, year, sizeof out - 1);
  DateToStrShort(out, day, month, year, sizeof out - 1);
  if (out[sizeof out - 1] != 'X') __builtin_trap();
  return 0;
}
