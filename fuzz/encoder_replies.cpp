// The encoder boxes' replies: any bytes as the 13-byte text layout and as
// Dave Ek's four bytes. What is accepted turns into angles in range for any
// steps per turn and offset taken from the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scope/encoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t az = 0, alt = 0;
  const bool text = ParseEncoderText(reinterpret_cast<const char*>(data), size, &az, &alt);
  if (text && (az < -99999 || az > 999999 || alt < -99999 || alt > 999999)) __builtin_trap();
  if (!text && !ParseDaveEkReply(data, size, &az, &alt)) return 0;
  int32_t steps = 8192, offset = 0;
  if (size >= 8) {
    std::memcpy(&steps, data + size - 8, 4);
    std::memcpy(&offset, data + size - 4, 4);
  }
  if (steps == 0 || steps == INT32_MIN) return 0;
  const double a = EncoderAltitude(alt, steps, offset);
  const double z = EncoderAzimuth(az, steps, offset);
  if (!(a > -180 && a <= 180)) __builtin_trap();
  if (!(z >= 0 && z < 360)) __builtin_trap();
  return 0;
}
