// Horizon coordinates and refraction after NOVAS 2.0: equatorial place of date
// to zenith distance and azimuth for a site, Bennett's refraction (1982)
// scaled for pressure and temperature, and the refracted place.
#pragma once

#include <cstdint>

#include "compute/astrometry.h"

// tjd: TT Julian date; deltat: TT - UT (s); x, y: polar motion ("), always 0
// here. ra (hours) and dec (degrees) refer to the true equator and equinox of
// date. ref_option: 0 none, 2 the site's temperature and pressure, any other
// value the standard atmosphere.
// Out: zenith distance (deg), azimuth (deg from north through east, [0, 360);
// 0 at the zenith and the nadir), and the place shifted by the refraction
// (the input place when none applies).
void equ2hor(double tjd, double deltat, double x, double y, const site_info& location, double ra, double dec,
             int16_t ref_option, double* zd, double* az, double* rar, double* decr);
// Refraction (degrees) at the observed zenith distance zd_obs (degrees);
// 0 outside 0.1 to 91 degrees.
double refract(const site_info& location, int16_t ref_option, double zd_obs);
// Earth-fixed vector to the true equator of date (tjd 0) or to J2000.0.
void pnsw(double tjd, double gast, double x, double y, const double vece[3], double vecs[3]);
// Rotation by the sidereal time st (hours) about the z axis.
void spin(double st, const double pos1[3], double pos2[3]);
// Polar motion x, y (arcseconds).
void wobble(double x, double y, const double pos1[3], double pos2[3]);
