// The low-precision Sun and Moon of the Astronomical Almanac, for the
// sky-brightness model (compute/sky_brightness), which needs where they stand
// to a fraction of a degree: the Sun to 0.01 degree and the Moon to about 0.3
// degree over 1950-2050. The ephemerides of the charts and the rise and set
// times are elsewhere (ephemeris/).
// Units: right ascensions in hours, declinations and latitudes in degrees;
// Julian dates as given (UT serves at this accuracy).
#pragma once

// Geocentric right ascension and declination of the Sun.
void LowPrecisionSun(double jd, double* raHours, double* decDeg);
// Topocentric right ascension and declination of the Moon for the local
// sidereal time (hours) and latitude (degrees); distance in Earth radii.
void LowPrecisionMoon(double jd, double lstHours, double latDeg, double* raHours, double* decDeg,
                      double* distanceEarthRadii);
