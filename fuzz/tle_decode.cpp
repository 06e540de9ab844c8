// Element-set records (name, line 1, line 2: 71 characters each, terminated
// when shorter) through the check; an accepted set is decoded and
// propagated. No read may leave the record, and no position that comes back
// with 1 may hold a NaN or an infinity.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "skyevents/look_angles.h"
#include "skyevents/sgp.h"
#include "skyevents/tle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kRecord = 3 * kTLEFieldSize;
  // Exactly one record on the heap, so that a read past it is caught.
  const std::unique_ptr<char[]> record(new char[kRecord]);
  memset(record.get(), 0, kRecord);
  memcpy(record.get(), data, size < kRecord ? size : kRecord);
  const std::string_view line1 = TLEFieldText(record.get() + kTLEFieldSize);
  const std::string_view line2 = TLEFieldText(record.get() + 2 * kTLEFieldSize);
  if (!CheckTLE(line1, line2, nullptr)) return 0;
  TLEElements el;
  DecodeTLE(line1, line2, &el);
  if (!(el.periodMin > 0 && std::isfinite(el.periodMin))) std::abort();
  for (double t : {0.0, -1440.0, 90.0, 1440.0, 30 * 1440.0, 3650 * 1440.0}) {
    StateVector pos, vel;
    if (PropagateSGP(t, &pos, &vel, el) &&
        !std::isfinite(pos.x + pos.y + pos.z + vel.x + vel.y + vel.z)) {
      std::abort();
    }
    SatelliteObserver observer;
    observer.latitude = 0.8;
    if (SatelliteLookAnglesAt(el.epochJD + t / 1440, &el, observer) &&
        !std::isfinite(el.elevationDeg + el.azimuthDeg + el.rangeKm + el.rangeRateKmS)) {
      std::abort();
    }
  }
  return 0;
}
