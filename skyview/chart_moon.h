// The Moon state of the charts' symbols: its phase icon, age and
// parallactic angle at the site for a local date and hour.
#pragma once

#include <cstdint>

inline constexpr int kBmpMoonIconFirst = 6050, kBmpMoonIconLast = 6063;

struct MoonStateRecord {
  int32_t icon = 0;              // bitmap 6050..6063, 0 before the first computation
  int32_t age = 0;               // whole days 0..29
  int32_t parallacticAngle = 0;  // whole degrees
};
extern MoonStateRecord MoonState;

// Moon phase icon, age and parallactic angle for a local date and hour at
// ObserverSite; returns the icon id. Computed on every screen density.
int ComputeMoonState(int year, int month, int day, int hour);
