// The projection engine's cached frame (projection_engine.h): the date and
// time its matrices were computed for and the matrices themselves, read by
// the star-field renderer and its inverse projections.
#pragma once

#include <cstdint>

#include "compute/fixed_trig.h"

struct ProjectionStateRecord {
  int32_t rotate = 0;  // 0 equatorial, other horizon frame, -1 cache invalid
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  int32_t second = 0;     // kept, not compared
  int32_t gmtOffset = 0;  // site's, minutes, at the last computation
  int32_t active[9] = {};
  int32_t activeIsFull = 0;  // active holds full: J2000 places get the aberration
  int32_t full[9] = {};     // horizon x equatorial: J2000 to the horizon of date
  double fullD[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int32_t horizon[9] = {};  // horizon alone
  // Places of date (true equinox) to the mean equinox of date (equinox) and
  // on to the horizon (horizonOfDate): no precession, nutation or aberration.
  int32_t equinox[9] = {};
  int32_t horizonOfDate[9] = {};
  // Equatorial frame of date (RA from the mean equinox): equation of the
  // equinoxes x nutation x precession, and the annual aberration (Earth's
  // velocity over c, J2000 frame). Applied at rotate 0 while ofDate is set.
  int32_t equatorial[9] = {};
  int32_t beta[3] = {};
  double equatorialD[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double betaD[3] = {};
  int32_t ofDate = 0;
  FixAngle hourAngleOrigin = 0;  // pi - LST in [0, 2pi)
  int32_t trackLines = 0;   // DrawStarField joins a track's entries when set
  int32_t defaultMode = 1;  // stored, read by nothing
};
extern ProjectionStateRecord ProjectionState;
