// Low-accuracy Earth ephemeris for the star reductions (the solsys3 variant of
// NOVAS 2.0): the Earth is the negated geocentric Sun of a 50-term solar
// series (Bretagnon and Simon 1986) and the solar-system barycentre is
// estimated from Jupiter, Saturn, Uranus and Neptune on circular orbits.
// Valid from JD 2340000.5 to 2560000.5 (1694 August 8 to 2296 December 10).
// Vectors: mean equator and equinox of J2000.0, (x, y, z) order, AU and AU/day.
// Status: the NOVAS convention, 0 = success; any other code names the failure.
#pragma once

#include <cstdint>

// The body whose state the reductions ask for; always the Earth (0, 3).
struct body {
  int16_t type;    // 0 major planet, 1 minor planet
  int16_t number;
  char name[100];
};

inline constexpr double kEphemerisFirstJD = 2340000.5;
inline constexpr double kEphemerisLastJD = 2560000.5;

// Barycentric and heliocentric state of the Earth at tjd (TT) and the TDB of
// that instant, from one evaluation of the solar series: the velocity is the
// rate of the position (each term differentiated with it, and the turning of
// the equator of date). 0, or the code of solarsystem (1 outside the span, 2
// for an unknown body) with the outputs untouched. Reuses the last state for
// dates within 1e-6 day.
int16_t get_earth(double tjd, const body& earth, double* tdb, double bary_earthp[3],
                  double bary_earthv[3], double helio_earthp[3], double helio_earthv[3]);
// State of body 0, 1 or 10 (the Sun) or 2, 3 (the Earth) at tjd (TDB);
// origin 0 barycentre, 1 Sun's centre. 0, 1 outside the span, 2 unknown body.
int16_t solarsystem(double tjd, int16_t body, int16_t origin, double pos[3], double vel[3]);
// Geocentric Sun, mean equator and equinox of date: ra hours, dec degrees, AU.
void sun_eph(double jd, double* ra, double* dec, double* dis);
void radec2vector(double ra, double dec, double dist, double vector[3]);
// tdb taken as TDB; gives the TT Julian date and TDB - TT in seconds.
void tdb2tdt(double tdb, double* tdtjd, double* secdiff);
// 0, 1 for a type other than 0 or 1, 2 for a bad number.
int16_t set_body(int16_t type, int16_t number, const char* name, body* cel_obj);
