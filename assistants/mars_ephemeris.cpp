/*
 * Works out how the disc of Mars faces the Earth, by two separate routes, and places its two moons
 * around that disc. MarsPhysicalEphemeris takes a geocentric place from the full ephemeris and
 * hands it to MarsOrientationFromPlace for the geometry. MarsPosition computes its own Sun and
 * Mars from short series, and the moon functions read De and P from its record. The one piece of
 * shared state changed on the way is Preferences.Correction, put back right after its call.
 */
#include "assistants/mars_ephemeris.h"

#include <cmath>

#include "compute/angles.h"
#include "compute/calendar.h"
#include "ephemeris/body_position.h"
#include "records/preferences.h"
#include "shell/display_scale.h"

namespace {

// The series' own rounded constants, kept as the theory gives them.
constexpr double kSeriesPi = 3.14159265;
constexpr double kSeriesTwoPi = 6.2831853;
constexpr double kArcsec = 206265.0;
// The satellites' degrees per radian: this value, not 180/pi, throughout.
constexpr double kMoonDeg = 57.29577957855229;

// floor rather than fmod, so negative angles land in the same range as positive ones: -30 gives
// 330, 725 gives 5.
double Reduce360(double x) { return x - 360.0 * std::floor(x / 360.0); }

// Into [0, 360] by whole turns, as the physical ephemeris brings its angles.
double Into360(double x) {
  while (x < 0.0) x += 360.0;
  while (x > 360.0) x -= 360.0;
  return x;
}

// Add turns while negative, then x - 360 trunc(x / 360).
double MoonReduce(double x) {
  // A NaN or an infinity would otherwise pass through to the moons' pixel offsets.
  if (!std::isfinite(x)) return 0.0;
  // -725 takes ceil(2.01) = 3 turns and becomes 355; -360 takes one and becomes 0.
  if (x < 0.0) x += 360.0 * std::ceil(-x / 360.0);
  return x - 360.0 * std::trunc(x / 360.0);
}

// Fractional part of a number of revolutions, in the series' radians.
double Revolutions(double r) { return (r - std::floor(r)) * kSeriesTwoPi; }

}  // namespace

// The pole is carried to equatorial coordinates and the planet to ecliptic ones, because De is
// formed in the ecliptic frame while the central meridian and P are formed in the equatorial one.
MarsDiscOrientation MarsOrientationFromPlace(double jdUT, const MarsApparentPlace& place) {
  const double T = (jdUT - 2451545.0) / 36525.0;
  const double lambda0 = (352.9065 + 1.1733 * T) * kDegToRad;
  const double beta0 = (63.2818 - 0.00394 * T) * kDegToRad;
  const double eps = (23.43916667 - 0.013004167 * T - 1.63889e-7 * T * T + 5.03611e-7 * T * T * T) * kDegToRad;
  const double se = std::sin(eps), ce = std::cos(eps);

  double alpha0 = std::atan2(ce * std::sin(lambda0) - se * std::tan(beta0), std::cos(lambda0));
  while (alpha0 < 0.0) alpha0 += kTwoPi;
  const double delta0 = std::asin(se * std::cos(beta0) * std::sin(lambda0) + ce * std::sin(beta0));

  const double alpha = place.raHours * 0.26179938779914946;
  const double delta = place.decDeg * kDegToRad;
  const double lambda = std::atan2(se * std::tan(delta) + ce * std::sin(alpha), std::cos(alpha));
  const double beta = std::asin(ce * std::sin(delta) - se * std::cos(delta) * std::sin(alpha));

  MarsDiscOrientation o{};
  // Minus the dot product of the pole and the direction from the Earth to Mars, which gives the
  // pole's tilt towards the Earth.
  o.De = std::asin(-std::sin(beta0) * std::sin(beta) - std::cos(beta0) * std::cos(beta) * std::cos(lambda0 - lambda)) *
         kRadToDeg;
  // Light time 0.0057755183 day per AU.
  const double W = std::fmod(11.504 + 350.89200025 * (jdUT - 0.0057755183 * place.distanceAU - 2433282.5), 360.0);
  const double da = alpha0 - alpha;
  const double xi = std::atan2(std::sin(delta0) * std::cos(delta) * std::cos(da) - std::sin(delta) * std::cos(delta0),
                               std::cos(delta) * std::sin(da)) *
                    kRadToDeg;
  // fmod leaves W between -360 and 360 and xi lies within 180 of zero, so two turns at most are
  // added: -359 - 180 = -539 ends at 181.
  o.centralMeridian = Into360(W - xi);
  o.P = Into360(std::atan2(std::cos(delta0) * std::sin(da),
                           std::sin(delta0) * std::cos(delta) - std::cos(delta0) * std::sin(delta) * std::cos(da)) *
                kRadToDeg);
  return o;
}

double MarsLocalToJD(int year, int month, int day, int hour, int minute) {
  return DateTimeToJD(year, month, day, hour, minute, 0, ObserverSite.GmtOffset);
}

// The central meridian takes JD(UT) where Meeus takes JDE: without Delta T it
// runs about 0.25 degree (a minute of rotation) behind today.
void MarsPhysicalEphemeris(int year, int month, int day, int hour, int minute, float* centralMeridian, float* P,
                           float* De, float* diameter) {
  const double jd = MarsLocalToJD(year, month, day, hour, minute);
  BodyPosition mars{};
  const int32_t savedCorrection = Preferences.Correction;
  // Preferences is shared, so the saved value goes back straight after the call; a return added in
  // between would leave the setting changed.
  Preferences.Correction = kGeocentric;
  ComputeBodyPosition(&mars, kBodyMars, year, month, day, hour, minute, 0);
  Preferences.Correction = savedCorrection;

  const MarsDiscOrientation o = MarsOrientationFromPlace(jd, {mars.ra, mars.dec, mars.distance});
  if (centralMeridian) *centralMeridian = static_cast<float>(o.centralMeridian);
  if (P) *P = static_cast<float>(o.P);
  if (De) *De = static_cast<float>(o.De);
  if (diameter) *diameter = static_cast<float>(mars.diameter);
}

int MarsPosition(double jdUT, MarsPositionRecord* out) {
  const double t = jdUT - 2451545.0;
  const double T = t / 36525.0 + 1.0;  // centuries from 1900.0

  // A phase in turns plus turns per day: at t = 100 the sum is 1.052863, and the fraction 0.052863
  // becomes 0.3321 radian.
  const double Ls = Revolutions(0.779072 + 0.00273790931 * t);
  const double Gs = Revolutions(0.993126 + 0.0027377785 * t);
  const double L4 = Revolutions(0.987353 + 0.00145575328 * t);
  const double G4 = Revolutions(0.053856 + 0.00145561327 * t);
  const double F4 = Revolutions(0.849694 + 0.00145569465 * t);
  const double G5 = Revolutions(0.056531 + 0.00023080893 * t);

  const double lambdaSun =
      Ls + (6910.0 * std::sin(Gs) + 72.0 * std::sin(2 * Gs) - 17.0 * T * std::sin(Gs) - 7.0 * std::cos(Gs - G5)) /
               kArcsec;
  const double Rs = 1.00014 - 0.01675 * std::cos(Gs) - 0.00014 * std::cos(2 * Gs);

  double S = 38451.0 * std::sin(G4);
  S += 2238.0 * std::sin(2 * G4);
  S += 181.0 * std::sin(3 * G4);
  S -= 52.0 * std::sin(2 * F4);
  S += 37.0 * T * std::sin(G4);
  S -= 22.0 * std::cos(G4 - 2 * G5);
  S -= 19.0 * std::sin(G4 - G5);
  S += 17.0 * std::cos(G4 - G5);
  S += 17.0 * std::sin(4 * G4);
  S -= 16.0 * std::cos(2 * G4 - 2 * G5);
  S += 13.0 * std::cos(Gs - 2 * G4);
  S -= 10.0 * std::sin(G4 - 2 * F4);
  S += 7.0 * std::cos(Gs - G4);
  S -= 7.0 * std::cos(2 * Gs - 3 * G4);
  const double l = L4 + S / kArcsec;
  const double b = (6603.0 * std::sin(F4) + 622.0 * std::sin(G4 - F4) + 615.0 * std::sin(G4 + F4) +
                    64.0 * std::sin(2 * G4 + F4)) /
                   kArcsec;
  const double r = 1.53031 - 0.1417 * std::cos(G4) - 0.0066 * std::cos(2 * G4) - 0.00047 * std::cos(3 * G4);

  // Earth-centred axes with x towards the Sun, which stands Rs along it. The angle found from x
  // and y is therefore measured from the Sun until lambdaSun is added.
  const double x = r * std::cos(b) * std::cos(l - lambdaSun) + Rs;
  const double y = r * std::cos(b) * std::sin(l - lambdaSun);
  double lambda = std::atan(y / x);
  // atan covers only the half-plane of positive x. At opposition x is about -0.5 and y is 0, so
  // atan gives 0 and this makes it half a turn from the Sun.
  if (x < 0.0) lambda += kSeriesPi;
  lambda += lambdaSun;
  const double delta = std::sqrt(x * x + y * y + r * r * std::sin(b) * std::sin(b));
  const double z = r * std::sin(b) / delta;
  const double beta = std::atan(z / std::sqrt(1.0 - z * z));

  const double eps = (84428.0 - 47.0 * T) / kArcsec;
  double alpha = std::atan((std::cos(eps) * std::sin(lambda) - std::sin(eps) * std::tan(beta)) / std::cos(lambda));
  if (std::cos(lambda) < 0.0) alpha += kSeriesPi;
  const double dec = std::asin(std::cos(eps) * std::sin(beta) + std::sin(eps) * std::cos(beta) * std::sin(lambda));

  const double Tc = T - 1.0;
  const double alpha0 = Reduce360(317.681 + 0.678 * Tc) * kDegToRad;
  const double delta0 = Reduce360(52.886 + 0.352 * Tc) * kDegToRad;
  const double da = alpha0 - alpha;

  const double xiDen = std::cos(dec) * std::sin(da);
  double xi = std::atan((std::sin(delta0) * std::cos(dec) * std::cos(da) - std::cos(delta0) * std::sin(dec)) / xiDen) *
              kRadToDeg;
  if (xiDen < 0.0) xi += 180.0;
  // The distance in AU becomes light time in days: 0.5 AU is 0.00289 day, about 1.01 degrees of
  // rotation.
  const double W = 176.655 + 350.891983 * (t - 0.0057755 * delta) + 0.62 * Tc;

  MarsPositionRecord m{};
  m.centralMeridian = Reduce360(W - xi);
  m.De = std::asin(-std::sin(delta0) * std::sin(dec) - std::cos(delta0) * std::cos(dec) * std::cos(da)) * kRadToDeg;
  const double pDen = std::sin(delta0) * std::cos(dec) - std::cos(delta0) * std::sin(dec) * std::cos(da);
  double P = std::atan(std::cos(delta0) * std::sin(da) / pDen) * kRadToDeg;
  if (pDen < 0.0) P += 180.0;
  if (P < 0.0) P += 360.0;
  // A tiny negative P can round to exactly 360 when the turn is added.
  if (P >= 360.0) P -= 360.0;
  m.P = P;
  const double c = (delta * delta + r * r - Rs * Rs) / (2.0 * r * delta);
  // Rounding can carry c just past 1 or -1, where acos would give NaN.
  m.phaseAngle = std::acos(std::fmax(-1.0, std::fmin(1.0, c))) * kRadToDeg;
  // Mars 170 degrees from the Sun gives -10, reduced to 350 and brought back to -10.
  double fromOpp = Reduce360((lambda - lambdaSun) * kRadToDeg - 180.0);
  if (fromOpp > 180.0) fromOpp -= 360.0;
  m.fromOpposition = fromOpp;
  m.distance = delta;
  if (out) *out = m;
  return 1;
}

void MarsMoonPositionsAt(double jdUT, const MarsPositionRecord& mars, double r0, double x[2], double y[2],
                         int32_t flags[2]) {
  struct Orbit {
    double epoch, period, radius;
  };
  // Epoch as a Julian date, period in days, radius in pixels. The radii are doubled further down,
  // so with r0 = 6 the orbits reach 12 and 36 pixels.
  const Orbit orbits[2] = {{2452821.84222, 0.318887909408, r0}, {2452822.06971, 1.26221055556, 3.0 * r0}};
  const double sinDe = std::sin(mars.De / kMoonDeg);
  for (int i = 0; i < 2; ++i) {
    const double theta = MoonReduce((jdUT - orbits[i].epoch) / orbits[i].period * 360.0) / kMoonDeg;
    const double X = orbits[i].radius * std::sin(theta);
    const double Y = orbits[i].radius * std::cos(theta) * sinDe;
    const double d = std::sqrt(X * X + Y * Y);
    // The 180 taken here and the 180 taken on the next line make one whole turn, so the net
    // rotation is P: 90 with P = 30 gives -60, then 300, then 120.
    const double a = MoonReduce(std::atan2(X, Y) * kMoonDeg + mars.P - 180.0);
    const double angle = (a - 180.0) / kMoonDeg;
    x[i] = 2.0 * d * std::sin(angle);
    y[i] = 2.0 * d * std::cos(angle);
    // Visible unless the test below hides it. With r0 = 6, a moon on the far half of its orbit is
    // hidden only when less than 5 pixels from the centre.
    flags[i] = 1;
    // Beyond the planet and inside its disc.
    if (theta > 1.571 && theta < 4.712 && std::sqrt(x[i] * x[i] + y[i] * y[i]) < r0 - 1.0) flags[i] = 0;
  }
}

void MarsMoonPositions(double jdUT, const MarsPositionRecord& mars, double x[2], double y[2], int32_t flags[2]) {
  MarsMoonPositionsAt(jdUT, mars, 6.0 * GetScreenDensity(), x, y, flags);
}
