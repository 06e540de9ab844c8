// The numeric fields of the preference pages: any typed text is either
// refused or gives a value within the field's range.
#include "fuzz/fuzz_text.h"
#include "settings/pref_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = FuzzText(data, size);
  for (int id : {1419, 1532, 1477, 1478}) {
    const FieldRange* range = FindFieldRange(id);
    if (!range) __builtin_trap();
    double value = -1e300;
    if (ParseFieldValue(*range, text.c_str(), &value) && !(value >= range->low && value <= range->high))
      __builtin_trap();
  }
  return 0;
}
