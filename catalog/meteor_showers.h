// The built-in meteor showers: the catalogue of code 41.
#pragma once

#include <cstdint>

// One built-in meteor shower, 40 bytes.
struct MeteorShower {
  char Name[22];
  char Code[4];
  int8_t FirstDay, FirstMonth;
  int8_t LastDay, LastMonth;
  int8_t PeakDay, PeakMonth;  // 0 and 0 without a fixed maximum
  int16_t RadiantRa100;       // hundredths of an hour
  int16_t RadiantDec;         // degrees
  uint8_t Velocity;           // km/s
  uint8_t Zhr;                // 0 for a variable rate
  uint8_t Class;              // 1 major .. 4 minor
  uint8_t Zero;
};
static_assert(sizeof(MeteorShower) == 40);
inline constexpr int kMeteorShowers = 70;
extern const MeteorShower MeteorShowerTable[kMeteorShowers];
