// Two-line element sets (NORAD format): decoding, checking and the epoch's
// date, plus the small arithmetic that the satellite computation shares.
//
// Conventions: angles in radians and times in minutes unless a name says
// otherwise; lengths in earth radii of 6378.135 km (the SGP unit, WGS-72).
// A line is read by its 1-based NORAD columns; the readers take the column
// minus 1. Lines are the text of a 71-character record field: a read past the
// line's end (its terminator or the 71st character) sees a blank.
#pragma once

#include <string>
#include <string_view>

#include "compute/angles.h"  // kTwoPi

inline constexpr int kTLEFieldSize = 71;         // characters of a record's text field
inline constexpr double kEarthRadiusKm = 6378.135;  // WGS-72, the SGP length unit

// The element set of a satellite and the constants SGP derives from it once,
// then the results of the last propagation and of the pass search. Plain
// values only: copy freely.
struct TLEElements {
  // Written by DecodeTLE.
  double epoch = 0;          // YYDDD.dddddddd as written
  double epochJD = 0;        // UT Julian date of the epoch
  double meanMotion = 0;     // n0, rad/min
  double bstar = 0;          // 1/earth radii (SGP does not use it)
  double inclination = 0;    // i0
  double eccentricity = 0;   // e0
  double meanAnomaly = 0;    // M0
  double argPerigee = 0;     // omega0
  double ascendingNode = 0;  // Omega0
  double nDot2 = 0;          // first derivative of n / 2, rad/min^2
  double nDdot6 = 0;         // second derivative of n / 6, rad/min^3
  double ke = 0;             // earth radii^1.5 / min
  double cosI = 0, sinI = 0;
  double a0 = 0;             // semi-major axis, earth radii (0 when n0 <= 0)
  double q0 = 0;             // perigee distance, earth radii
  double L0 = 0;             // mean longitude M0 + omega0 + Omega0
  double nodeRate = 0;       // secular J2 rate of Omega, rad/min
  double perigeeRate = 0;    // secular J2 rate of omega, rad/min
  double periodMin = 0;      // period of the J2-corrected mean motion (0 when n0 <= 0)
  // Written by the look-angle functions.
  double lastJD = 0;         // UT Julian date of the last propagation
  double raHours = 0;        // topocentric, of date
  double decDeg = 0;
  double lonWestDeg = 0;     // sub-satellite point, -180..180, west positive
  double latDeg = 0;         // geodetic
  double altitudeKm = 0;     // above the ellipsoid
  double elevationDeg = 0;   // negative below the horizon
  double azimuthDeg = 0;     // from north through east, 0 to below 360
  double rangeKm = 0;
  double rangeRateKmS = 0;   // positive when receding
  // Written by the callers of FindAosLos.
  double aosJD = 0;          // 0 when none
  double losJD = 0;          // 0 when none
};

// The text of a record field: up to its terminator, at most 71 characters.
std::string_view TLEFieldText(const char* field);

// Fills the element and derived fields (not the result fields) from the two
// lines. No validation: blanks and other characters are skipped, so a
// damaged line gives whatever digits stand there (CheckTLE refuses those).
// A mean motion of 0 or below leaves a0, q0, the rates and the period 0.
void DecodeTLE(std::string_view line1, std::string_view line2, TLEElements* out);

// 1 when the lines make a usable element set, else 0 with the reason in
// `reason` (when given), such as "line 2 is shorter than 63 characters".
int CheckTLE(std::string_view line1, std::string_view line2, std::string* reason);

// UT Julian date of an epoch YYDDD.dddddddd; years 57-99 are 1957-1999,
// 00-56 are 2000-2056; day 1.0 is 1 January 0h.
double JulianDateOfEpoch(double epoch);
// Julian date of 0 January 0h UT (31 December 0h of the year before) of a
// Gregorian year.
double JulianDateOfYear(double year);

// The number in `length` characters from index `first`: digits accumulate, a
// point places the decimals, a minus makes it negative, anything else is
// skipped. A length of 0 or less gives 0.
double ReadTLEField(std::string_view line, int first, int length);
// The digits of the field as an integer, negative when it holds a minus.
int ReadTLEExponent(std::string_view line, int first, int length);

inline double Square(double x) { return x * x; }
inline double Cube(double x) { return x * x * x; }
double FractionalPart(double x);
// x modulo m in [0, m).
double PositiveModulo(double x, double m);
double WrapTwoPi(double x);
inline double DegToRad(double x) { return x * 0.017453292519943295; }
