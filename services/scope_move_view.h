// What a held move shows: the scope-control form and the sky chart each pass
// their own drawing of the positions read while the mount moves.
#pragma once

#include <cstdint>

#include "catalog/selection_list.h"

// Where a mount points, as it reads it: RA hours, Dec degrees, and the frame
// of that place (EntryFrame). Every protocol reads back the place of date
// its goto was sent (ScopeGoto: topocentric, with refraction); none reads
// J2000.
struct ScopeReading {
  double ra = 0, dec = 0;
  uint8_t frame = kFrameOfDate;
};

// Draws a position of the scope read during a held move.
using ScopeMoveView = void (*)(const ScopeReading& reading);
