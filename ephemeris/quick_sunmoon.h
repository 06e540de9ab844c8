// The quick Sun and Moon: short-series geometric positions, mean equinox of
// date, for code that needs many of them cheaply: rise, transit and set
// (ephemeris/rise_set.h), the Moon assistant's tables, the planet assistant's
// views, the chart's Moon, the eclipse screens and the twilight forms.
// Sun: the mean-element Sun of 1900.0 (ephemeris/mean_sun.h), about 0.01
// degree. Moon: the leading terms of Meeus's chapter 47 series (18 in
// longitude, 14 in latitude, 13 in distance), a few arcminutes.
#pragma once

#include "ephemeris/civil_time.h"

// Local civil date and time (the site's GMT offset gives UT, Delta T gives TT;
// day 0 and one past the month's end are the adjacent days) to RA in hours
// [0, 24) and Dec in degrees. Sun: mean elements with Kepler's equation,
// about 0.01 degree. Moon: 18 longitude and 14 latitude terms, a few arcmin.
void QuickSunPosition(double* raHours, double* decDeg, int year, int month, int day, int hour,
                      int minute, int second);
void QuickMoonPosition(double* raHours, double* decDeg, int year, int month, int day, int hour,
                       int minute, int second);

// The same with the GMT offset (minutes, local time minus UT) and Delta T
// (seconds, truncated to whole seconds) as arguments.
void QuickSunPositionAt(double* raHours, double* decDeg, const CivilTime& when, int gmtOffsetMinutes,
                        double deltaTSeconds);
void QuickMoonPositionAt(double* raHours, double* decDeg, const CivilTime& when, int gmtOffsetMinutes,
                         double deltaTSeconds);

// The same lunar series for T in Julian centuries of TT from J2000.0: ecliptic
// longitude (radians, not reduced; may be negative before 2000), latitude
// (radians) and distance (AU, with 13 distance terms). Returns the distance.
double MoonPositionFromT(double t, double* longitudeRad, double* latitudeRad, double* distanceAu);
