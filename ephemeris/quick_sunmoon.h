// Short-series geometric positions of the Sun and the Moon, mean equinox of
// date, for code that needs many of them cheaply (rise and set, tables, views).
#pragma once

// Local civil date and time (the site's GMT offset gives UT, Delta T gives TT;
// day 0 and one past the month's end are the adjacent days) to RA in hours
// [0, 24) and Dec in degrees. Sun: mean elements with Kepler's equation,
// about 0.01 degree. Moon: 18 longitude and 14 latitude terms, a few arcmin.
void QuickSunPosition(double* raHours, double* decDeg, int year, int month, int day, int hour,
                      int minute, int second);
void QuickMoonPosition(double* raHours, double* decDeg, int year, int month, int day, int hour,
                       int minute, int second);

// The same lunar series for T in Julian centuries of TT from J2000.0: ecliptic
// longitude (radians, not reduced; may be negative before 2000), latitude
// (radians) and distance (AU, with 13 distance terms). Returns the distance.
double MoonPositionFromT(double t, double* longitudeRad, double* latitudeRad, double* distanceAu);
