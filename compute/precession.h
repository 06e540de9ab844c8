// IAU 1976 precession (Lieske 1977) as NOVAS 2.0 gives it, for the star
// reductions and the Earth ephemeris. Julian dates of Terrestrial Time;
// vectors (x, y, z) = (cos d cos a, cos d sin a, sin d) as in astrometry.h.
#pragma once

inline constexpr double kT0 = 2451545.0;  // J2000.0, TT Julian date

// IAU 1976 precession from tjd1 to tjd2 (both general epochs).
void precession(double tjd1, const double pos[3], double tjd2, double pos2[3]);
// Its angles zeta0, z, theta (arcseconds) and their rates (arcseconds per day)
// as tjd1 moves with tjd2 fixed. The rotation is R3(-z) R2(theta) R3(-zeta0).
void precession_angles(double tjd1, double tjd2, double angles[3], double rates[3]);
