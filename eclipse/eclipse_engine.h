// The Sun and Moon of the solar-eclipse engine: apparent places from the full
// ephemerides or from five-point tables around the eclipse, the engine's own
// short nutation, and the engine's working record.
//
// Conventions: instants are Julian centuries of TT from J2000.0 (JD
// 2451545.0); angles are radians unless a name says otherwise; right
// ascensions kept in the record are hours; distances astronomical units;
// longitudes of places degrees positive west.
#pragma once

#include <cstdint>

// The engine's working record; one global instance, EclipseEngine.
struct EclipseEngineState {
  // Time
  double daysToDate = 0.0;        // days from J2000.0 to 0 h UT of the date
  double utHours = 0.0;           // UT hour of the instant
  double minusDeltaTHours = 0.0;  // UT - TT, hours
  double T = 0.0;                 // the instant, Julian centuries TT
  // Sidereal time, hours, not reduced
  double sidereal0h = 0.0;  // mean sidereal time at 0 h UT less Delta T, plus the equation of the equinoxes
  double sidereal = 0.0;    // apparent sidereal time at Greenwich at the instant
  // Nutation cache; both 0 means empty
  double dpsi = 0.0;     // nutation in longitude
  double epsilon = 0.0;  // true obliquity
  // Sun (geocentric)
  double sunRaHours = 0.0, sunDec = 0.0, sunDistance = 0.0;
  // Moon (topocentric after TopocentricPlace)
  double moonRaHours = 0.0, moonDec = 0.0, moonDistance = 0.0;
  double moonParallax = 0.0;  // equatorial horizontal parallax
  // Place, degrees (geodetic latitude; longitude positive west)
  double latitude = 0.0, longitude = 0.0;
  double previousLatitude = 0.0, previousLongitude = 0.0;
  int32_t axisHitsEarth = 0;
  double altitude = 0.0;  // of the body last placed
  double azimuth = 0.0;   // from north through east, [0, 2pi)
  // Shadow: ellipse A u^2 + 2B u w + C w^2 = 1 (1/km^2), u along the track, w north
  double ellipseA = 0.0, ellipseB = 0.0, ellipseC = 0.0;
  double centralDuration = 0.0;  // seconds
  double sinZ = 0.0, cosZ = 0.0, sinZTheta = 0.0, cosZTheta = 0.0;  // Z Sun's azimuth, theta track direction
  // Search (observer)
  double greatestUT = 0.0;         // hours UT
  double greatestMagnitude = 0.0;
  double twiceSeparation = 0.0;     // radians
  double separationSunRadii = 0.0;  // in units of the Sun's apparent radius
};

extern EclipseEngineState EclipseEngine;

// Nonzero: the Sun and Moon come from the five-point tables (when built) and
// the nutation is computed once per run. 1 at start.
extern int32_t FastEphemerisFlag;

// Five rows at T0 + k step, k = 0..4: instant (centuries TT), geocentric
// ecliptic longitude (radians, unwrapped so that each row lies within pi of
// the one before, plus the builder's offset), latitude (radians), distance
// (AU). An absent table (built false) leaves the readers' outputs alone.
struct FivePointTable {
  bool built = false;
  double t[5] = {};
  double longitude[5] = {};
  double latitude[5] = {};
  double distance[5] = {};
};

extern FivePointTable SunTable;
extern FivePointTable MoonTable;

// Stores the flag and clears the nutation cache.
void EclipseSetFastEphemeris(int flag);

// Apparent geocentric places at T: right ascension radians [0, 2pi),
// declination radians, distance AU; also stored (right ascension in hours) in
// the record's Sun or Moon fields. They use the nutation cache as it stands.
// In the fast mode without a built table the full ephemerides are used.
void SunApparentPosition(double T, double* ra, double* dec, double* distance);
void MoonApparentPosition(double T, double* ra, double* dec, double* distance);

// Right ascension hours [0, 24) and declination radians of ecliptic lambda,
// beta (radians, mean equinox of date) with the cache's nutation and obliquity.
void EclipticToEquatorial(double lambda, double beta, double* raHours, double* dec);

// Nutation in longitude and true obliquity (radians) from the first eighteen
// rows of the IAU 1980 series (Meeus, Table 22.A).
void NutationShort(double T, double* dpsi, double* epsilon);

// Mean elongation D, Moon's anomaly M', Sun's anomaly M, argument of latitude
// F, node Omega, mean obliquity eps0 and Moon's mean longitude L' (radians).
// Returns eps0.
double FundamentalArguments(double T, double* D, double* Mp, double* M, double* F, double* Om,
                            double* eps0, double* Lp);

// Build a table from T0 by step (centuries), adding offset (radians) to the
// longitudes. The previous table is freed first.
void MakeSunTable(double T0, double step, double longitudeOffset);
void MakeMoonTable(double T0, double step, double longitudeOffset);
void FreeSunTable();
void FreeMoonTable();

// The interpolated row at T; outputs untouched when the table is absent.
void SunFromTable(double T, double* longitude, double* latitude, double* distance);
void MoonFromTable(double T, double* longitude, double* latitude, double* distance);

// Value at x of the polynomial through (xs[i], ys[i]), i < n; 0 when n < 1.
double LagrangeInterpolate(double x, int n, const double* xs, const double* ys);

// The one conversion of a computed double to an integer: truncates toward
// zero; NaN gives 0 and values beyond the int32 range the nearest bound.
int32_t EclipseTruncToInt(double value);

// The nutation rows (generated: tools/gen_eclipse_nutation.py).
struct EclipseNutationRow {
  int8_t D, M, Mp, F, Om;  // multipliers of the arguments
  double A, At;            // dpsi, 0.0001" (times sin)
  double B, Bt;            // deps, 0.0001" (times cos)
};
inline constexpr int kEclipseNutationRowCount = 18;
extern const EclipseNutationRow kEclipseNutationRows[kEclipseNutationRowCount];
