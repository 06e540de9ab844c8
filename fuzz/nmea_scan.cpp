// The GPS reader's NMEA scanner on any bytes: it ends, and a position it
// reports is two well-formed texts within ±90° and ±180°.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "compute/angle_format.h"
#include "settings/gps_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  const GpsScan scan = ScanNmea(block);
  if (scan.outcome == GpsOutcome::Position) {
    if (std::strlen(scan.latitude) != 10 || std::strlen(scan.longitude) != 11) __builtin_trap();
    const double latitude = DMSStrToDeg(scan.latitude), longitude = DMSStrToDeg(scan.longitude);
    if (!(latitude >= 0 && latitude <= 90) || !(longitude >= 0 && longitude <= 180)) __builtin_trap();
  } else if (scan.latitude[0] || scan.longitude[0] || scan.fromGga) {
    __builtin_trap();
  }
  char out[8];
  NmeaField(block, 3, out, sizeof out);
  if (std::strlen(out) >= sizeof out) __builtin_trap();
  return 0;
}
