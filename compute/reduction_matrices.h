// Rotation matrices of the reductions for converting many directions at one
// instant, and the fast apparent place built on them.
//
// Direction vectors here (and in the chart) are ordered
//   u = (cos d sin a, cos d cos a, sin d),
// unlike the (cos d cos a, cos d sin a, sin d) of astrometry.h. Matrices are
// nine doubles row by row and act as M . u (MatVecMul3).
//
// A J2000.0 direction reaches the true equator and equinox of date as
// N . (P . u): precession first, then nutation. Combine them as
// Horizon . Nutation . Precession.
#pragma once

#include "compute/site.h"

// IAU 1976 precession, J2000.0 -> mean equator and equinox of jd (TT).
void PrecessionMatrix(double jd, double m[9]);
// IAU 1980 nutation of jd (TT): mean -> true equator and equinox of date.
void NutationMatrix(double jd, double m[9]);
// Equator of date -> local horizon of ObserverSite at the local civil date and
// time: gives (west, north, zenith) components; altitude = asin(third),
// azimuth (north through east) = atan2(-first, second). Uses the local mean
// sidereal time.
void HorizonMatrix(int year, int month, int day, int hour, int minute, int second, double m[9]);
// The same for the site given (its latitude, west longitude and GMT offset).
void HorizonMatrixAt(const Site& site, int year, int month, int day, int hour, int minute, int second,
                     double m[9]);
// Apparent place of date of a J2000.0 place without proper motion or parallax
// (ra hours, dec degrees, both in and out; ra in [0, 24)): precession,
// nutation, annual aberration and light deflection, as app_star gives them.
// jd is TT. The matrices and the Earth's state are kept while jd repeats.
// Outside the span of the Earth ephemeris the place has precession and
// nutation only.
void ApparentPlaceFast(double jd, double* ra, double* dec);
