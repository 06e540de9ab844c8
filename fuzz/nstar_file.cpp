// The N-star list file: any bytes are refused or accepted whole, and a list
// that is accepted is written and read back to the same stars.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scope/nstar_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AlignStarRecord stars[kNStarCapacity];
  int count = -1;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (ParseNStarFile(text, stars, &count) != 0) {
    if (count != -1) __builtin_trap();  // a refused file leaves nothing
    return 0;
  }
  if (count < 0 || count > kNStarCapacity) __builtin_trap();
  AlignStarRecord again[kNStarCapacity];
  int countAgain = -1;
  if (ParseNStarFile(FormatNStarFile(stars, count), again, &countAgain) != 0 || countAgain != count) __builtin_trap();
  for (int i = 0; i < count; ++i) {
    const AlignStarRecord& a = stars[i];
    const AlignStarRecord& b = again[i];
    if (std::memchr(a.name, 0, sizeof a.name) == nullptr || std::strcmp(a.name, b.name) != 0) __builtin_trap();
    if (a.source != b.source || a.catalogCode != b.catalogCode || a.Time != b.Time || a.Ra != b.Ra ||
        a.Dec != b.Dec || a.MHor != b.MHor || a.MElv != b.MElv || a.Lst != b.Lst)
      __builtin_trap();
    if (!(a.Ra >= 0 && a.Ra <= 360 && a.Dec >= -90 && a.Dec <= 90 && a.Lst >= 0 && a.Lst <= 24)) __builtin_trap();
  }
  return 0;
}
