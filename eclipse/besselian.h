// Besselian elements of a solar eclipse, their polynomial fit over nine
// hourly instants, and what the fit gives: the central line, the curves of
// equal magnitude (limits) and the local circumstances at a place.
//
// x, y, l1, l2 are Earth equatorial radii; d and mu degrees in the fit; the
// polynomials run in tau = t_TT - t0 hours. Longitudes are degrees positive
// west, latitudes geodetic degrees, times UT hours of the eclipse's date,
// Delta T seconds.
#pragma once

// The elements at one instant.
struct BesselianInstant {
  double x = 0.0, y = 0.0;  // the axis in the fundamental plane, Earth radii
  double d = 0.0;           // declination of the axis, radians
  double mu = 0.0;          // Greenwich hour angle of the axis, degrees, not reduced
  double f1 = 0.0, f2 = 0.0;  // half-angles of the penumbral and umbral cones, radians
  double l1 = 0.0, l2 = 0.0;  // cone radii in the fundamental plane (l2 < 0: total)
};

struct BesselianFit {
  double t0 = 0.0;  // whole hour of the fit, read as TT
  double x[4] = {};
  double y[4] = {};
  double d[3] = {};   // degrees
  double mu[2] = {};  // degrees; mu[0] in [0, 360)
  double l1[3] = {};
  double l2[3] = {};
  double tanF1 = 0.0, tanF2 = 0.0;
};

// The elements at the date and time taken as TT (no Delta T added), with the
// engine's Sun and Moon and its nutation cache.
void BesselianElements(BesselianInstant* out, int year, int month, int day, int hour, int minute, int second);

// Fits the elements over t0 - 4 h .. t0 + 4 h (t0 = hour). The engine's
// nutation of the last run is used (computed here when there is none).
void FitBesselianPolynomials(BesselianFit* fit, int year, int month, int day, int hour);

// Latitude (degrees) at `longitude` of the curve of magnitude q (0 the
// partial limit, 1 the central limit) on the north (side >= 0) or south side;
// +90 / -90 by side when the iteration does not settle or leaves the globe.
// `latitude` is not used.
double CentralLinePosition(const BesselianFit& fit, double longitude, double latitude, double q,
                           double deltaT, int side);

// One step in time (tau, hours) and latitude (degrees) of that iteration.
void CentralLineStep(const BesselianFit& fit, double* tau, double longitude, double* latitude, double q,
                     double deltaT, int side);

// UT hours at which the shadow axis first and last touches the Earth. 0
// (outputs untouched) when the axis never meets it, else 1.
int CentralLineEnds(const BesselianFit& fit, double deltaT, double* begins, double* ends);

// The two instants (offsets from t0, hours) at which the axis is at the
// Earth's limb, extrapolated linearly from tau. 0 when the axis passes
// beside the Earth (outputs untouched), else 1.
int CentralLineEndStep(const BesselianFit& fit, double tau, double* first, double* last);

// The central line at UT hour t: place, central duration (s) and path width
// (km). 0 when the axis misses the Earth (outputs untouched), else 1.
int CentralLineCircumstances(const BesselianFit& fit, double t, double deltaT, double* latitude,
                             double* longitude, double* duration, double* width);

struct BesselianLocal {
  double centralDuration = 0.0;  // seconds
  double partialDuration = 0.0;  // seconds
  double magnitude = -1.0;
  double positionAngle = 0.0;  // degrees
  double vertexAngle = 0.0;    // degrees
  double altitude = 0.0;       // of the Sun, degrees
  double azimuth = 0.0;        // degrees from north through east
  double pathWidth = 0.0;      // km
  double obscuration = 0.0;    // percent
};

// One step of the iteration towards the first contact (mode -1), greatest
// eclipse (0) or last contact (+1) at the place (height in metres), from t
// (UT hours, updated). 1 on success; for a contact (mode -1 or +1) at a place
// the penumbra never reaches (|sin psi| > 1), 0 with t unchanged and a
// negative magnitude. Mode 0 steps on there, with a magnitude below 0.
int BesselianLocalCircumstances(const BesselianFit& fit, int mode, double latitude, double longitude,
                                double height, double deltaT, double* t, BesselianLocal* out);

// A place's partial eclipse: first contact, greatest eclipse and last
// contact (UT hours), each with whether it was found, and the obscuration
// (percent) at greatest.
struct BesselianLocalTimes {
  double times[3] = {0.0, 0.0, 0.0};  // first contact, greatest, last contact
  bool found[3] = {false, false, false};
  double obscuration = 0.0;
};

// The greatest eclipse is sought first from `guess` (UT hours, near the
// fit's middle); each contact is then sought from it, where the linear
// motion the steps assume holds. Nothing is found where the place sees no
// eclipse.
void BesselianLocalTimesAt(const BesselianFit& fit, double latitude, double longitude, double deltaT, double guess,
                           BesselianLocalTimes* out);
