// The eclipse form's place and time fields: any typed text is refused or
// gives a latitude within 90, a longitude within 180 and a time of the clock.
#include "eclipse/eclipse_form.h"
#include "fuzz/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzText(data, size);
  double v = 0.0;
  if (ParseEclipseLatitude(text.c_str(), &v) && !(v >= -90.0 && v <= 90.0)) __builtin_trap();
  if (ParseEclipseLongitude(text.c_str(), &v) && !(v >= -180.0 && v <= 180.0)) __builtin_trap();
  int h = -1, m = -1, s = -1;
  if (ParseEclipseTime(text.c_str(), &h, &m, &s) && !(h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59))
    __builtin_trap();
  return 0;
}
