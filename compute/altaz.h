// Quick equatorial to horizontal conversion: no refraction, parallax or other
// reduction (the full reduction chain is used where accuracy matters).
//
// Conventions: local sidereal time and right ascension in hours; declination,
// latitude, altitude and azimuth in degrees; latitude positive north; azimuth
// from north through east.
// NormalizeHours, which brings the hour angle into [-12, 12], is in
// compute/angles.h.
#pragma once

// Altitude in degrees, -90..90.
double AltitudeDeg(double lstHours, double raHours, double decDeg, double latDeg);

// Azimuth in degrees, 0 to below 360. At the zenith (declination equal to the
// latitude, on the meridian) it is 0.
double AzimuthDeg(double lstHours, double raHours, double decDeg, double latDeg);
