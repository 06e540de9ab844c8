// The NexStar, Takahashi, ServoCat, SkyCommander and SiderealTech reply
// decoders: any bytes are refused or read as a position in range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scope/nexstar.h"
#include "scope/servocat.h"
#include "scope/siderealtech.h"
#include "scope/skycommander.h"
#include "scope/takahashi.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Terminated copies: the decoders read within the length they are given.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int n = static_cast<int>(size > 4096 ? 4096 : size);
  // One invariant for every drive: a position read is a place in the sky.
  const auto inSky = [](double ra, double dec) { return ra >= 0 && ra < 24 && dec >= -90 && dec <= 90; };
  double ra = -1, dec = -1000;
  if (ParseNexstarHexReply(text.c_str(), n, &ra, &dec)) Check(inSky(ra, dec));
  if (ParseNexstarBinaryReply(data, n, &ra, &dec)) Check(inSky(ra, dec));
  char side = 0;
  if (ParseTakahashiReply(text.c_str(), n, &ra, &dec, &side))
    Check(inSky(ra, dec) && (side == 'E' || side == 'W' || side == 'F'));
  if (ParseServoCatReply(text.c_str(), n, &ra, &dec)) Check(inSky(ra, dec));
  if (ParseSkyCommanderReply(text.c_str(), n, &ra, &dec)) Check(inSky(ra, dec));
  int32_t v = 0;
  if (ParseSiderealTechInteger(text.c_str(), n, &v) && v != 0) {
    const double az = SiderealTechAzimuth(v, 1000000);
    Check(az >= 0 && az <= 360);
  }
  for (int i = 0; i + 1 < n; ++i) Check(HexPairToInt(text.c_str() + i) <= 255);
  return 0;
}
