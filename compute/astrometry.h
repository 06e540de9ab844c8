// Apparent and topocentric places of catalogue stars after NOVAS 2.0 (U.S.
// Naval Observatory): proper motion, light time, solar light deflection,
// aberration, IAU 1976 precession, IAU 1980 nutation, sidereal time.
//
// Conventions:
//  - Julian dates of Terrestrial Time (tjd) unless named otherwise; deltat is
//    TT - UT in seconds.
//  - Vectors are (x, y, z) = (cos d cos a, cos d sin a, sin d) times the
//    distance, equatorial, x towards the equinox: note the order differs from
//    the chart's direction vectors (see reduction_matrices.h).
//  - Positions in AU, velocities in AU per day.
//  - site_info longitude is EAST positive (the rest of the program counts
//    west positive; the site reduction negates it).
//  - Status: the NOVAS convention, 0 = success; any other code names the
//    failure.
// The routines keep small caches (last nutation, last Earth state) and are for
// the user-interface thread only.
#pragma once

#include <cstdint>

#include "compute/earth_ephemeris.h"
#include "compute/precession.h"

// A catalogue star, FK5, mean equator and equinox of J2000.0.
struct cat_entry {
  char catalog[4];        // e.g. "FK5"
  char starname[51];
  int32_t starnumber;
  double ra;              // hours
  double dec;             // degrees
  double promora;         // seconds of time per Julian century
  double promodec;        // arcseconds per Julian century
  double parallax;        // arcseconds; 0 or less: placed at 10 Mpc
  double radialvelocity;  // km/s
};

// The observer.
struct site_info {
  double latitude;     // degrees, north positive
  double longitude;    // degrees, EAST positive
  double height;       // metres above sea level
  double temperature;  // degrees C
  double pressure;     // millibars
};

// Apparent place of date (geocentric): ra hours, dec degrees. On failure of the
// Earth ephemeris ra = dec = 0 and its code is returned.
int16_t app_star(double tjd, const body& earth, const cat_entry& star, double* ra, double* dec);
// Topocentric place of date for the site.
int16_t topo_star(double tjd, const body& earth, double deltat, const cat_entry& star,
                  const site_info& location, double* ra, double* dec);

// The catalogue place (J2000 equator and equinox) of a star carried by its
// proper motion from J2000.0 to the Julian date tjd, linear in space (no
// parallax or radial velocity): mu_alpha cos delta and mu_delta in
// milliarcseconds per year; hours and degrees in and out.
void StarPlaceAtEpoch(double raHours, double decDeg, double pmRaCosDecMas, double pmDecMas, double tjd,
                      double* raHoursOut, double* decDegOut);

// Barycentric position (AU) and velocity (AU/day) of the star at J2000.0.
void starvectors(const cat_entry& star, double pos[3], double vel[3]);
void proper_motion(double tjd1, const double pos[3], const double vel[3], double tjd2, double pos2[3]);
// pos2 = pos - earthvector; lighttime in days.
void bary_to_geo(const double pos[3], const double earthvector[3], double pos2[3], double* lighttime);
// Deflection of light by the Sun; earthvector is the observer's heliocentric
// position.
int16_t sun_field(const double pos[3], const double earthvector[3], double pos2[3]);
// Relativistic aberration for an observer moving with vel (AU/day);
// lighttime 0 means "take it from |pos|".
int16_t aberration(const double pos[3], const double vel[3], double lighttime, double pos2[3]);
// IAU 1980 nutation: fn 0 mean -> true of date, otherwise true -> mean.
int16_t nutate(double tjd, int16_t fn, const double pos[3], double pos2[3]);
// Mean and true obliquity (degrees), equation of the equinoxes (seconds of
// time), nutation in longitude and obliquity (arcseconds). The nutation is
// reused for dates within 1e-6 day of the previous call.
void earthtilt(double tjd, double* mobl, double* tobl, double* eqeq, double* psi, double* eps);
// IAU 1980 nutation series, t in Julian centuries of TT from J2000.0; arcseconds.
int16_t nutation_angles(double t, double* longnutation, double* obliqnutation);
// Releases the work tables of the nutation series (at exit); the next
// nutation call allocates them again.
void FreeNutationTable();
// l, l', F, D, Om (IAU 1980) in radians, each in [0, 2 pi).
void fund_args(double t, double a[5]);
// Greenwich sidereal time (hours, [0, 24)) from the UT Julian date given in two
// parts and the equation of the equinoxes (seconds of time; 0 gives mean time).
void sidereal_time(double julianhi, double julianlo, double ee, double* gst);
// Observer's geocentric position (AU) and velocity (AU/day) in the true
// equator and equinox of date; st is the Greenwich apparent sidereal time (h).
void terra(const site_info& locale, double st, double pos[3], double vel[3]);
// 0, or 1 for a null vector (ra = dec = 0), 2 for a polar one (ra = 0).
int16_t vector2radec(const double pos[3], double* ra, double* dec);
