/*
 * Computes solar eclipse circumstances from Besselian elements, which describe the Moon's shadow
 * in a plane through the Earth's centre. BesselianElements derives them for one instant, and
 * FitBesselianPolynomials turns nine hourly samples into short polynomials in tau, the hours of TT
 * from t0. The central-line and local routines work from that fit alone, so it must be made first.
 * Lengths are in equatorial radii, rates are per hour, and longitudes are positive west. Times
 * passed in and out of those routines are UT hours on the date of t0, with Delta T linking them to
 * tau.
 */
#include "eclipse/besselian.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "compute/calendar.h"
#include "compute/matrix.h"
#include "eclipse/eclipse_engine.h"

namespace {

constexpr double kBesselianPi = std::numbers::pi;
constexpr double kDeg = 0.0174532925199433;
constexpr double kBesselianRadToDeg = 57.29577951308232;
constexpr double kMoonRadius = 0.2725076;  // Earth equatorial radii
constexpr double kSolarParallax = 4.2635232641020645e-5;  // 8.794148"
constexpr double kSunSemiDiameter = 0.004652417528031441;  // 959.63" at 1 AU
// Belongs with kPolarRatio: 1 - 0.99664719 squared gives this value, so the two must change
// together.
constexpr double kE2 = 0.006694385;
constexpr double kPolarRatio = 0.99664719;
// The Earth's sidereal turning rate, 360.9856 degrees in 86400 s. A Delta T of 70 s shifts the
// hour angle by 0.29 degree.
constexpr double kHourAngleRate = 0.00417807;  // degrees per second of Delta T

double Clamp1(double v) { return std::clamp(v, -1.0, 1.0); }

// The fitted elements and their rates at tau (hours from t0, TT).
struct Elements {
  // Where the shadow axis crosses the plane, x to the east and y to the north, and how fast that
  // point moves.
  double x, y, dx, dy;
  double dDeg, dRate;    // degrees, degrees per hour
  double muDeg, muRate;  // degrees, degrees per hour
  // Radii of the penumbra and umbra in the plane; l2 is negative when the eclipse is total there.
  double l1, l2;
};

// Horner evaluation of the fit. The rate of d is taken as its constant linear term, so it does not
// change with tau.
Elements At(const BesselianFit& f, double tau) {
  Elements e;
  e.x = f.x[0] + tau * (f.x[1] + tau * (f.x[2] + tau * f.x[3]));
  e.y = f.y[0] + tau * (f.y[1] + tau * (f.y[2] + tau * f.y[3]));
  e.dx = f.x[1] + tau * (2.0 * f.x[2] + 3.0 * tau * f.x[3]);
  e.dy = f.y[1] + tau * (2.0 * f.y[2] + 3.0 * tau * f.y[3]);
  e.dDeg = f.d[0] + tau * (f.d[1] + tau * f.d[2]);
  e.dRate = f.d[1];
  e.muDeg = f.mu[0] + tau * f.mu[1];
  e.muRate = f.mu[1];
  e.l1 = f.l1[0] + tau * (f.l1[1] + tau * f.l1[2]);
  e.l2 = f.l2[0] + tau * (f.l2[1] + tau * f.l2[2]);
  return e;
}

// The observer against the shadow at tau.
struct Observer {
  Elements el;
  double sinD, cosD, H;  // H radians
  double rhoSin, rhoCos;
  // The observer in the axes of the shadow: xi and eta lie in the plane like x and y, zeta is the
  // height above it toward the Sun.
  double xi, eta, zeta;
  // u and v are the offset of the axis from the observer, a and b its hourly change, n the
  // relative speed.
  double u, v, a, b, n;
  // Shadow radii at the observer's own height, the distance m from the axis, and the magnitude M.
  double L1, L2, m, M;
};

Observer Observe(const BesselianFit& f, double tau, double latitude, double longitude, double height,
                 double deltaT) {
  Observer o;
  o.el = At(f, tau);
  const double d = o.el.dDeg * kDeg;
  o.sinD = std::sin(d);
  o.cosD = std::cos(d);
  // The fitted mu treats TT as if it were UT; the Delta T term takes out the turn the Earth has
  // not yet made.
  o.H = (o.el.muDeg - longitude - kHourAngleRate * deltaT) * kDeg;
  const double phi = latitude * kDeg;
  // Reduced latitude, which puts the observer on the flattened Earth; the height in metres is then
  // added along the geographic vertical.
  const double U = std::atan(kPolarRatio * std::tan(phi));
  o.rhoSin = kPolarRatio * std::sin(U) + height / 6378140.0 * std::sin(phi);
  o.rhoCos = std::cos(U) + height / 6378140.0 * std::cos(phi);
  const double sinH = std::sin(o.H), cosH = std::cos(o.H);
  o.xi = o.rhoCos * sinH;
  o.eta = o.rhoSin * o.cosD - o.rhoCos * cosH * o.sinD;
  o.zeta = o.rhoCos * cosH * o.cosD + o.rhoSin * o.sinD;
  // The observer is carried round by the Earth's rotation, so his own speed has to be taken from
  // the shadow's to get a and b.
  const double xiRate = 0.01745329 * o.el.muRate * o.rhoCos * cosH;
  const double etaRate = 0.01745329 * (o.el.muRate * o.xi * o.sinD - o.el.dRate * o.zeta);
  o.u = o.el.x - o.xi;
  o.v = o.el.y - o.eta;
  o.a = o.el.dx - xiRate;
  o.b = o.el.dy - etaRate;
  o.n = std::sqrt(o.a * o.a + o.b * o.b);
  // The cones change width with height, so the radii in the plane are corrected by zeta.
  o.L1 = o.el.l1 - o.zeta * f.tanF1;
  o.L2 = o.el.l2 - o.zeta * f.tanF2;
  o.m = std::sqrt(o.u * o.u + o.v * o.v);
  // Zero at the penumbra's edge, where m = L1. On the axis, L1 = 0.54 and L2 = -0.01 give 0.54 /
  // 0.53 = 1.019.
  o.M = (o.L1 - o.m) / (o.L1 + o.L2);
  return o;
}

}  // namespace

// The date and time are TT, hence the zero offset. FitBesselianPolynomials passes minutes from
// -240 to 240, so nothing here may assume 0 to 59.
void BesselianElements(BesselianInstant* out, int year, int month, int day, int hour, int minute, int second) {
  const double T = (DateTimeToJD(year, month, day, hour, minute, second, 0) - 2451545.0) / 36525.0;
  double sunRa, sunDec, R, moonRa, moonDec, Delta;
  SunApparentPosition(T, &sunRa, &sunDec, &R);
  MoonApparentPosition(T, &moonRa, &moonDec, &Delta);
  const double parallax = std::asin(6378.14 / (Delta * 149597870.0));
  const double sinPar = std::sin(parallax);
  // The Moon's distance as a fraction of the Sun's, so that the vector g below points from the
  // Moon to the Sun, along the shadow axis.
  const double b = std::sin(kSolarParallax) / (R * sinPar);
  const double gx = std::cos(sunDec) * std::cos(sunRa) - b * std::cos(moonDec) * std::cos(moonRa);
  const double gy = std::cos(sunDec) * std::sin(sunRa) - b * std::cos(moonDec) * std::sin(moonRa);
  const double gz = std::sin(sunDec) - b * std::sin(moonDec);
  const double a = std::atan2(gy, gx);
  const double d = std::atan(gz * std::cos(a) / gx);
  const double g = std::sqrt(gx * gx + gy * gy + gz * gz);  // gz / sin d, defined at d = 0 too
  const double h = moonRa - a;
  out->x = std::cos(moonDec) * std::sin(h) / sinPar;
  out->y = (std::sin(moonDec) * std::cos(d) - std::cos(moonDec) * std::sin(d) * std::cos(h)) / sinPar;
  const double z = (std::cos(moonDec) * std::cos(d) * std::cos(h) + std::sin(moonDec) * std::sin(d)) / sinPar;
  out->d = d;
  // The Sun's and Moon's radii add for the penumbral cone and subtract for the umbral one, over
  // the distance g * R between the two bodies.
  const double sinF1 = (std::sin(kSunSemiDiameter) + kMoonRadius * std::sin(kSolarParallax)) / (g * R);
  const double sinF2 = (std::sin(kSunSemiDiameter) - kMoonRadius * std::sin(kSolarParallax)) / (g * R);
  out->f1 = std::asin(sinF1);
  out->f2 = std::asin(sinF2);
  out->l1 = z * sinF1 + kMoonRadius;
  // The sign tells the kind of eclipse: z = 57 and sinF2 = 0.00465 give 0.2651 - 0.2725 = -0.0074,
  // an umbra that reaches the plane.
  out->l2 = z * sinF2 - kMoonRadius;
  // Mean sidereal time (Meeus 12.3 with T of the instant) less the axis's
  // right ascension; not reduced so that the samples grow steadily.
  out->mu = 100.46061837 + 36000.770053608 * T + 0.000387933 * T * T - T * T * T / 3.871e7 +
            15.0 * (hour + minute / 60.0 + second / 3600.0) - a * kBesselianRadToDeg;
}

void FitBesselianPolynomials(BesselianFit* fit, int year, int month, int day, int hour) {
  EclipseEngineState& e = EclipseEngine;
  // The nutation is kept in the shared engine state and computed only while both fields are zero.
  // Values already there are used as they stand, so they must belong to this eclipse or be cleared
  // first.
  if (e.dpsi == 0.0 && e.epsilon == 0.0) {
    const double T = (DateTimeToJD(year, month, day, hour, 0, 0, 0) - 2451545.0) / 36525.0;
    NutationShort(T, &e.dpsi, &e.epsilon);
  }
  fit->t0 = hour;
  double tau[9], x[9], y[9], d[9], mu[9], l1[9], l2[9];
  for (int i = -4; i <= 4; ++i) {
    BesselianInstant s;
    // The hour stays fixed and the minutes carry the step: hour 2 with i = -4 passes minute -240,
    // which is 22h of the day before.
    BesselianElements(&s, year, month, day, hour, 60 * i, 0);
    const int k = i + 4;
    tau[k] = i;
    x[k] = s.x;
    y[k] = s.y;
    d[k] = s.d * kBesselianRadToDeg;
    mu[k] = s.mu;
    l1[k] = s.l1;
    l2[k] = s.l2;
    // One tangent per cone, from the middle sample, serves the whole span.
    if (i == 0) {
      fit->tanF1 = std::tan(s.f1);
      fit->tanF2 = std::tan(s.f2);
    }
  }
  // The last argument is the number of coefficients, which must match the powers At evaluates:
  // four for x and y, three for d, l1 and l2, two for mu.
  PolyFitLeastSquares(tau, x, fit->x, 9, 4);
  PolyFitLeastSquares(tau, y, fit->y, 9, 4);
  PolyFitLeastSquares(tau, d, fit->d, 9, 3);
  PolyFitLeastSquares(tau, mu, fit->mu, 9, 2);
  // Reduced only after the fit: a wrap from 360 to 0 among the samples would spoil the slope. Only
  // the constant term changes.
  fit->mu[0] = std::fmod(fit->mu[0], 360.0);
  PolyFitLeastSquares(tau, l1, fit->l1, 9, 3);
  PolyFitLeastSquares(tau, l2, fit->l2, 9, 3);
}

// One Newton-like correction at a fixed longitude: tau moves to the closest approach of the axis,
// and the latitude moves until the axis passes at the distance that belongs to magnitude q. Side 1
// or -1 picks the limit on either side. Both corrections come from one Observe call, so they are
// applied together at the end.
void CentralLineStep(const BesselianFit& fit, double* tau, double longitude, double* latitude, double q,
                     double deltaT, int side) {
  const Observer o = Observe(fit, *tau, *latitude, longitude, 0.0, deltaT);
  const double n2 = o.n * o.n;
  const double dTau = -(o.a * o.u + o.b * o.v) / n2;
  // The formula for M solved for the distance: q = 0 gives L1, the edge of the penumbra, and q = 1
  // gives -L2, the edge of a total umbra.
  const double mq = o.L1 - q * (o.L1 + o.L2);
  const double S = (o.a * o.v - o.b * o.u) / o.n;
  // How far the observer moves across the shadow's track for one degree of latitude.
  const double D = ((o.rhoSin * std::cos(o.H) * o.sinD + o.rhoCos * o.cosD) * o.a +
                    o.b * o.rhoSin * std::sin(o.H)) /
                   (kBesselianRadToDeg * o.n);
  *latitude += (side * std::fabs(mq) + S) / D;
  *tau += dTau;
}

double CentralLinePosition(const BesselianFit& fit, double longitude, double /*latitude*/, double q,
                           double deltaT, int side) {
  double tau = 0.0, phi = 0.0, previous = 0.0;
  // Starts at the equator at t0 and takes six steps; the change made by the last one is the test
  // of convergence.
  for (int i = 0; i < 6; ++i) {
    previous = phi;
    CentralLineStep(fit, &tau, longitude, &phi, q, deltaT, side);
  }
  // 100 is out of range on purpose, so the next line returns a pole. A result of 90 or -90 can
  // therefore mean that no latitude was found.
  if (!(std::fabs(phi - previous) <= 5.0)) phi = 100.0;  // also NaN
  if (!(std::fabs(phi) <= 90.0)) return side >= 0 ? 90.0 : -90.0;
  return phi;
}

// Finds when the axis crosses the Earth's outline, as two offsets in hours from tau. Scaling y by
// rho1 makes the flattened outline a unit circle, and the motion is taken as a straight line at
// the speed it has at tau.
int CentralLineEndStep(const BesselianFit& fit, double tau, double* first, double* last) {
  const Elements el = At(fit, tau);
  const double cosD = std::cos(el.dDeg * kDeg);
  const double rho1 = 1.0 / std::sqrt(1.0 - kE2 * cosD * cosD);
  const double y1 = rho1 * el.y, y1Rate = rho1 * el.dy;
  const double n = std::sqrt(el.dx * el.dx + y1Rate * y1Rate);
  const double B = (y1 * el.dx - y1Rate * el.x) / n;
  const double tau0 = -(y1Rate * y1 + el.dx * el.x) / (n * n);
  const double inside = 1.0 - B * B;
  // A closest approach B beyond 1 means the axis misses the Earth. Written with negations so that
  // NaN also ends here, before the outputs are touched.
  if (!(inside >= 0.0) || !(n > 0.0)) return 0;
  const double delta = std::sqrt(inside) / n;
  *first = tau0 - delta;
  *last = tau0 + delta;
  return 1;
}

int CentralLineEnds(const BesselianFit& fit, double deltaT, double* begins, double* ends) {
  double first, last, dummy;
  // The first pass uses the elements at t0 for both ends; each end is then refined once with the
  // elements of its own time. The results can fall outside 0 to 24: t0 = 1 with an offset of -2.5
  // gives -1.5 before Delta T, the evening before.
  if (!CentralLineEndStep(fit, 0.0, &first, &last)) return 0;
  double firstStep, lastStep;
  if (!CentralLineEndStep(fit, first, &firstStep, &dummy)) return 0;
  if (!CentralLineEndStep(fit, last, &dummy, &lastStep)) return 0;
  first += firstStep;
  last += lastStep;
  *begins = fit.t0 - deltaT / 3600.0 + first;
  *ends = fit.t0 - deltaT / 3600.0 + last;
  return 1;
}

// Gives the point under the shadow axis at UT hour t, or 0 with the outputs untouched when the
// axis misses the Earth.
int CentralLineCircumstances(const BesselianFit& fit, double t, double deltaT, double* latitude,
                             double* longitude, double* duration, double* width) {
  const double tau = t + deltaT / 3600.0 - fit.t0;
  const Elements el = At(fit, tau);
  const double muRate = el.muRate * kDeg;
  const double d = el.dDeg * kDeg;
  const double sinD = std::sin(d), cosD = std::cos(d);
  const double rho1 = 1.0 / std::sqrt(1.0 - kE2 * cosD * cosD);
  const double y1 = rho1 * el.y;
  const double sinD1 = rho1 * sinD, cosD1 = kPolarRatio * rho1 * cosD;
  const double zeta2 = 1.0 - el.x * el.x - y1 * y1;
  if (!(zeta2 >= 0.0)) return 0;
  const double zeta1 = std::sqrt(zeta2);
  const double across = zeta1 * cosD1 - y1 * sinD1;  // cos phi1 cos H
  const double H = std::atan2(el.x, across) * kBesselianRadToDeg;
  // Sine of the latitude on the sphere the Earth was scaled to; the factor 1.003364089, which is 1
  // / kPolarRatio, turns it into geographic latitude below.
  const double sinPhi1 = zeta1 * sinD1 + y1 * cosD1;
  const double cosPhi1 = std::hypot(el.x, across);  // = x / sin H, without 0/0 at H = 0
  *latitude = std::atan2(1.003364089 * sinPhi1, cosPhi1) * kBesselianRadToDeg;
  double lon = el.muDeg - H - kHourAngleRate * deltaT;
  lon = std::fmod(lon, 360.0);
  // Folds the longitude into -180 to 180: 200 becomes -160.
  if (lon < -180.0) lon += 360.0;
  if (lon > 180.0) lon -= 360.0;
  *longitude = lon;
  const double L2 = el.l2 - zeta1 * fit.tanF2;
  const double bRate = el.dy - muRate * el.x * sinD;
  const double aRate = el.dx + muRate * el.y * sinD - muRate * zeta1 * cosD;
  // Speed of the shadow over the turning ground. The duration is the umbra's diameter over this
  // speed, with 2 * 3600 = 7200 giving seconds.
  const double n = std::sqrt(aRate * aRate + bRate * bRate);
  *duration = 7200.0 * std::fabs(L2) / n;
  // The shadow is stretched where the axis strikes the ground at a slant. With the axis vertical
  // the divisor is 1, and L2 = -0.01 gives a path 128 km wide.
  const double along = (aRate * el.x + bRate * el.y) / n;
  *width = 12756.0 * std::fabs(L2) / std::sqrt(zeta1 * zeta1 + along * along);
  return 1;
}

// One step toward the first contact (mode -1), greatest eclipse (0) or last contact (1). The
// results describe the time passed in, and *t is then moved, so the caller repeats until it
// settles. On failure *t stays as it was and the magnitude is negative.
int BesselianLocalCircumstances(const BesselianFit& fit, int mode, double latitude, double longitude,
                                double height, double deltaT, double* t, BesselianLocal* out) {
  const double tau = *t + deltaT / 3600.0 - fit.t0;
  const Observer o = Observe(fit, tau, latitude, longitude, height, deltaT);
  // Least distance of the axis from the observer over the penumbra's radius, signed by the side it
  // passes on.
  const double sinPsi = (o.a * o.v - o.b * o.u) / (o.L1 * o.n);
  // A contact needs the place to enter the penumbra (|sin psi| <= 1); the
  // step to the greatest eclipse does not.
  const bool reaches = std::fabs(sinPsi) <= 1.0;
  if (!std::isfinite(o.M) || (mode != 0 && !reaches)) {
    out->magnitude = std::isfinite(o.M) && o.M < 0.0 ? o.M : -1.0;
    return 0;
  }
  // Half the time the place spends in the penumbra; the contacts lie this far on either side of
  // the greatest eclipse.
  const double half = reaches ? o.L1 * std::sqrt(1.0 - sinPsi * sinPsi) / o.n : 0.0;
  const double dt = mode * half - (o.a * o.u + o.b * o.v) / (o.n * o.n);
  // Ratio of the Moon's apparent diameter to the Sun's: L1 = 0.54 and L2 = -0.01 give 0.55 / 0.53
  // = 1.038.
  const double A = (o.L1 - o.L2) / (o.L1 + o.L2);

  const double phi = latitude * kDeg;
  const double sinH = std::sin(o.H), cosH = std::cos(o.H);
  const double altitude = std::asin(Clamp1(std::cos(phi) * cosH * o.cosD + std::sin(phi) * o.sinD));
  double azimuth = std::atan2(-sinH * o.cosD, std::cos(phi) * o.sinD - std::sin(phi) * cosH * o.cosD) * kBesselianRadToDeg;
  azimuth = std::fmod(azimuth + 360.0, 360.0);
  const double q = std::asin(Clamp1(sinH * std::cos(phi) / std::cos(altitude))) * kBesselianRadToDeg;
  const double qPrime = o.eta < 0.0 ? 180.0 - q : q;
  double P = std::atan(o.u / o.v) * kBesselianRadToDeg;
  // atan covers only half the circle, so a southern offset needs the other half: u = v = -1 gives
  // 45 + 180 = 225.
  if (o.v < 0.0) P += 180.0;

  const double cosD = o.cosD;
  const double rho1 = 1.0 / std::sqrt(1.0 - kE2 * cosD * cosD);
  const double zeta2 = 1.0 - o.el.x * o.el.x - (rho1 * o.el.y) * (rho1 * o.el.y);
  // A place can see a partial eclipse while the axis itself misses the Earth; the root is then
  // taken as 0.
  const double zeta1 = std::sqrt(std::max(zeta2, 0.0));
  const double along = (o.a * o.el.x + o.b * o.el.y) / o.n;

  double obscuration;
  if (o.M <= 0.0) {
    obscuration = 0.0;
  } else if (o.M >= 1.0) {
    obscuration = 100.0;
  } else {
    double G;
    // The Moon's disc lies wholly within the Sun's, so the covered share is the ratio of their
    // areas.
    if (o.L2 >= 0.0 && std::fabs(o.L2) >= o.m) {
      G = A * A;  // inside the antumbra
    } else {
      // Two partly overlapping discs: c, B and C are the angles of the triangle that sum to pi and
      // give the overlap as a share of the Sun's area. Clamp1 absorbs rounding where the discs
      // just touch.
      const double c = std::acos(Clamp1((o.L1 * o.L1 + o.L2 * o.L2 - 2.0 * o.m * o.m) / (o.L1 * o.L1 - o.L2 * o.L2)));
      const double B = std::acos(Clamp1((o.L1 * o.L2 + o.m * o.m) / (o.m * (o.L1 + o.L2))));
      const double C = kBesselianPi - B - c;
      G = (A * A * C + B - A * std::sin(c)) / kBesselianPi;
    }
    obscuration = (1000.0 * G + 0.5) / 10.0;
  }

  out->centralDuration = 7200.0 * std::fabs(o.L2) / o.n;
  out->partialDuration = 7200.0 * std::fabs(o.L1) / o.n;
  out->magnitude = o.M;
  out->positionAngle = P;
  out->vertexAngle = P - qPrime;
  out->altitude = altitude * kBesselianRadToDeg;
  out->azimuth = azimuth;
  out->pathWidth = 12756.0 * std::fabs(o.L2) / std::sqrt(zeta1 * zeta1 + along * along);
  out->obscuration = obscuration;
  *t += dt;
  return 1;
}

void BesselianLocalTimesAt(const BesselianFit& fit, double latitude, double longitude, double deltaT, double guess,
                           BesselianLocalTimes* out) {
  *out = BesselianLocalTimes{};
  // Steps until the time settles (a tenth of a second); false when a step
  // fails or the time runs away.
  const auto iterate = [&](int mode, double* t, BesselianLocal* local) {
    // Both ways out besides success count as not found: leaving the 12 hours around the guess,
    // which includes a time that is not finite, and twelve steps without settling.
    for (int n = 0; n < 12; ++n) {
      const double before = *t;
      if (!BesselianLocalCircumstances(fit, mode, latitude, longitude, 0.0, deltaT, t, local)) return false;
      if (!std::isfinite(*t) || std::fabs(*t - guess) > 12.0) return false;
      if (std::fabs(*t - before) < 0.1 / 3600.0) return true;
    }
    return false;
  };
  BesselianLocal local;
  double greatest = guess;
  // The greatest eclipse comes first, because it decides whether there is an eclipse at this place
  // and gives both contacts their starting time. Without a positive magnitude everything stays
  // marked as not found.
  if (!iterate(0, &greatest, &local) || !(local.magnitude > 0.0)) return;
  out->times[1] = greatest;
  out->found[1] = true;
  out->obscuration = std::isfinite(local.obscuration) ? local.obscuration : 0.0;
  // Index 0 is the first contact (mode -1) and 2 the last (mode 1). Each is searched and marked on
  // its own, so one can be found without the other.
  for (int m : {0, 2}) {
    double t = greatest;
    BesselianLocal contact;
    out->found[m] = iterate(m - 1, &t, &contact);
    if (out->found[m]) out->times[m] = t;
  }
}
