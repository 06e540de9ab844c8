// Helpers shared by the text fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "compute/angle_format.h"
#include "records/preferences.h"

// The fuzz input as a terminated text, as a field's contents would be.
inline std::string FuzzText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes value in every RA and Dec format into a small buffer and checks that
// nothing is written past its end.
inline void WriteInEveryFormat(double degrees) {
  PreferencesRecord saved = Preferences;
  char out[12];
  for (int format = -1; format <= 4; ++format) {
    Preferences.RaFormat = format;
    Preferences.DecFormat = format;
    out[sizeof out - 1] = 'X';
    HMSToStr(out, degrees / 15.0, sizeof out - 1);
    DMSToStr(out, degrees, sizeof out - 1);
    DegToHMSStr(out, degrees, sizeof out - 1);
    AngleWithHemisphereToStr(out, degrees, 'N', 'S', sizeof out - 1);
    if (degrees > -1e9 && degrees < 1e9) {
      const int32_t fix = static_cast<int32_t>(degrees);
      HmsFixToStr(out, fix < 0 ? -fix : fix, sizeof out - 1);
      DmsFixToStr(out, fix, sizeof out - 1);
    }
    if (out[sizeof out - 1] != 'X') __builtin_trap();
  }
  Preferences = saved;
}
