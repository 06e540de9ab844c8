// Comets and asteroids from osculating elements: the position in the orbit's
// plane for elliptic, parabolic, near-parabolic and hyperbolic orbits, and the
// geocentric place. The Earth of that place is the star reductions' Earth
// ephemeris (compute/earth_ephemeris.h); outside its span (1694 to 2296) the
// low-accuracy Sun of Meeus, Astronomical Algorithms, ch. 25 (0.01 degree).
// Status: functions that report success return 1 for success, 0 for failure.
#pragma once

// Working copy of one object's elements, referred to the ecliptic and equinox
// of J2000.0. The perihelion time is a double: a float Julian date resolves
// only to 0.25 day, minutes of arc for a comet near perihelion.
struct OrbitElements {
  double PerihelionJD;       // T, Julian date (TT and UT are not told apart)
  float Eccentricity;        // e
  float SemiMajorAxis;       // AU, q / (1 - e); written by callers, not read here
  float PerihelionDistance;  // q, AU
  float ArgPerihelion;       // omega, degrees
  float AscendingNode;       // Omega, degrees
  float Inclination;         // i, degrees
  float Equinox;             // 2000.0; not read here
};

// Position in the orbit's plane at jd: x towards perihelion, y along the motion,
// z = 0, in AU. Each returns 1 with the position written, or 0 (position
// untouched) when q = 0 or the iteration does not converge in 80 passes.
int SolveEllipticOrbit(const OrbitElements* elements, double jd, float position[3]);
int SolveParabolicOrbit(const OrbitElements* elements, double jd, float position[3]);
// Eccentricities from 0.98 up, hyperbolic ones included; an ellipse only
// within a small part of its period from perihelion.
int SolveNearParabolicOrbit(const OrbitElements* elements, double jd, float position[3]);
// e above 1: the hyperbolic Kepler equation e sinh H - H = M solved by
// Newton's method in double precision, which holds for any e > 1 at any
// distance (0 for e <= 1).
int SolveHyperbolicOrbit(const OrbitElements* elements, double jd, float position[3]);

// Picks the solver by eccentricity: elliptic below 0.98, parabolic at exactly
// 1, hyperbolic above 1, near-parabolic from 0.98 to 1, except on an ellipse
// more than 0.003 of its period from perihelion, which is solved as an ellipse. On failure returns 0 and writes (0, 0, 0), a
// point no orbit reaches.
int ComputeOrbitPosition(const OrbitElements* elements, double jd, float position[3]);

// Geocentric astrometric place (light time included) at jd, a UT Julian date
// (the orbit and the Earth are taken at TT = UT + DeltaT), the longitudes
// carried from J2000.0 to equinoxYear by 50" a year: raHours in [0, 24), decDeg, distanceAu, elongationRad (angle at
// the Earth between the Sun and the object). Returns the solver's result; on
// failure all four outputs are 0 (a distance of 0 marks "no position").
int ComputeCometPosition(const OrbitElements* elements, double jd, int equinoxYear, float* raHours,
                         float* decDeg, float* distanceAu, float* elongationRad);
