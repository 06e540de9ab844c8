#include "ephemeris/galilean_satellites.h"

#include <array>
#include <cmath>

#include "compute/angles.h"
#include "ephemeris/galilean_series_table.h"
#include "ephemeris/planets.h"
#include "ephemeris/sun.h"

namespace {

using Vec = std::array<double, 3>;

Vec Add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Scale(const Vec& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
Vec Unit(const Vec& a) { return Scale(a, 1 / Norm(a)); }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double SinD(double deg) { return std::sin(ReducedRad(deg)); }
double CosD(double deg) { return std::cos(ReducedRad(deg)); }

constexpr double kUnitKm = 71410;                         // E5's radii: the mean distances against the measured ones
constexpr double kAuUnits = 149597870.7 / kUnitKm;        // one AU in those radii
constexpr double kLightDaysPerUnit = kUnitKm / 299792.458 / 86400;
constexpr double kLightDaysPerAu = 1 / 173.1446327;
// Jupiter's IAU radii, 71492 km and 66854 km, in E5's unit.
constexpr double kEquator = 71492.0 / kUnitKm;
constexpr double kPole = 66854.0 / kUnitKm;
constexpr double kMeanDistance[4] = {5.90569, 9.39657, 14.98832, 26.36273};
constexpr double kMeanMotion[4] = {203.488955790, 101.374724735, 50.317609207, 21.571071177};  // degrees a day

// E5 places, in the frame of Jupiter's equator and its node psi on the
// ecliptic: u = L - psi, latitude B, radius R.
struct E5Place {
  double u, B, R;
};

void E5Places(double jde, E5Place out[4], double* psi) {
  const double t = jde - 2443000.5;
  double a[kGalileanAngles] = {};
  const double l[4] = {106.07719 + kMeanMotion[0] * t, 175.73161 + kMeanMotion[1] * t,
                       120.55883 + kMeanMotion[2] * t, 84.44459 + kMeanMotion[3] * t};
  for (int i = 0; i < 4; ++i) a[i] = l[i];
  a[4] = 97.0881 + 0.16138586 * t;  // perijoves
  a[5] = 154.8663 + 0.04726307 * t;
  a[6] = 188.1840 + 0.00712734 * t;
  a[7] = 335.2868 + 0.00184000 * t;
  a[8] = 312.3346 - 0.13279386 * t;  // nodes on Jupiter's equator
  a[9] = 100.4411 - 0.03263064 * t;
  a[10] = 119.1942 - 0.00717703 * t;
  a[11] = 322.6186 - 0.00175934 * t;
  a[12] = 316.5182 - 0.00000208 * t;  // psi
  a[13] = 13.469942;                  // Jupiter's perihelion
  // The great inequality folded into Jupiter's mean anomaly.
  const double gamma = 0.33033 * SinD(163.679 + 0.0010512 * t) + 0.03439 * SinD(34.486 - 0.0161731 * t);
  a[14] = 30.23756 + 0.0830925701 * t + gamma;
  a[15] = 31.97853 + 0.0334597339 * t;
  a[16] = 199.6766 + 0.17379190 * t;  // libration of the inner three
  // Precession in longitude from B1950 (Meeus's P) turns E5's longitudes to
  // the equinox of date.
  const double T0 = (jde - 2433282.423) / 36525;
  const double P = 1.3966626 * T0 + 0.0003088 * T0 * T0;
  *psi = a[12] + P;
  const auto sum = [&a](const GalileanSpan& span, double sigma, bool cosine) {
    double s = 0;
    for (int k = 0; k < span.count; ++k) {
      const GalileanTerm& term = span.terms[k];
      double arg = term.phase + term.sigma * sigma;
      for (int j = 0; j < kGalileanAngles; ++j)
        if (term.m[j] != 0) arg += term.m[j] * a[j];
      s += term.amplitude * (cosine ? CosD(arg) : SinD(arg));
    }
    return s;
  };
  for (int i = 0; i < 4; ++i) {
    const GalileanSeries& series = kGalileanSeries[i];
    const double sigma = sum(series.longitude, 0, false);
    a[17] = l[i] + sigma;  // the true longitude, which the latitude terms take
    out[i].B = std::atan(sum(series.latitude, sigma, false));
    out[i].R = kMeanDistance[i] * (1 + sum(series.radius, 0, true));
    out[i].u = ReducedRad(a[17] - a[12]);
  }
}

// From Jupiter's equatorial frame (x toward psi) to the ecliptic of date:
// the equator's inclination I on the orbit, the orbit's node Omega and
// inclination i (Meeus, Table 31.A).
struct EquatorToEcliptic {
  double cI, sI, cPhi, sPhi, ci, si, cO, sO;
  EquatorToEcliptic(double jde, double psi) {
    const double T = (jde - 2451545.0) / 36525;
    const double T1900 = (jde - 2415020.5) / 36525;
    const double I = 3.120262 + 0.0006 * T1900;
    const double node = 100.464407 + T * (1.0209774 + T * (0.00040315 + T * 0.000000404));
    const double incl = 1.303267 + T * (-0.0054965 + T * (0.00000466 - T * 0.000000002));
    cI = CosD(I), sI = SinD(I);
    cPhi = CosD(psi - node), sPhi = SinD(psi - node);
    ci = CosD(incl), si = SinD(incl);
    cO = CosD(node), sO = SinD(node);
  }
  Vec operator()(const Vec& v) const {
    const double x1 = v[0], y1 = v[1] * cI - v[2] * sI, z1 = v[1] * sI + v[2] * cI;
    const double x2 = x1 * cPhi - y1 * sPhi, y2 = x1 * sPhi + y1 * cPhi;
    const double y3 = y2 * ci - z1 * si, z3 = y2 * si + z1 * ci;
    return {x2 * cO - y3 * sO, x2 * sO + y3 * cO, z3};
  }
};

Vec Rectangular(double l, double b, double r) {
  return {r * std::cos(b) * std::cos(l), r * std::cos(b) * std::sin(l), r * std::sin(b)};
}

Vec JupiterHeliocentric(double jde) {
  double l, b, r;
  JupiterSeriesPosition((jde - 2451545.0) / 36525, &l, &b, &r);
  return Rectangular(l, b, r);
}

// v turned by `angle` radians about the unit vector n.
Vec Turn(const Vec& v, const Vec& n, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return Add(Add(Scale(v, c), Scale(Cross(n, v), s)), Scale(n, Dot(n, v) * (1 - c)));
}

// The parameters at which p + s d meets Jupiter's spheroid (pole n); false
// when it misses.
bool Meets(const Vec& p, const Vec& d, const Vec& n, double* s0, double* s1) {
  const double k = kEquator / kPole;
  const auto squash = [&](const Vec& v) { return Add(v, Scale(n, (k - 1) * Dot(v, n))); };
  const Vec q = squash(p), e = squash(d);
  const double a = Dot(e, e), b = 2 * Dot(q, e), c = Dot(q, q) - kEquator * kEquator;
  const double disc = b * b - 4 * a * c;
  if (disc <= 0) return false;
  const double root = std::sqrt(disc);
  *s0 = (-b - root) / (2 * a);
  *s1 = (-b + root) / (2 * a);
  return true;
}

}  // namespace

void GalileanPlaces(double jdTT, double places[4][3], double pole[3]) {
  E5Place p[4];
  double psi = 0;
  E5Places(jdTT, p, &psi);
  const EquatorToEcliptic toEcliptic(jdTT, psi);
  for (int i = 0; i < 4; ++i) {
    const Vec v = toEcliptic(
        {p[i].R * std::cos(p[i].u) * std::cos(p[i].B), p[i].R * std::sin(p[i].u) * std::cos(p[i].B),
         p[i].R * std::sin(p[i].B)});
    for (int k = 0; k < 3; ++k) places[i][k] = v[k];
  }
  const Vec n = toEcliptic({0, 0, 1});
  for (int k = 0; k < 3; ++k) pole[k] = n[k];
}

void GalileanSkyAt(double jdTT, GalileanSky* out) {
  GalileanSky& g = *out;
  g = GalileanSky{};
  // The Earth from the Sun at the instant, Jupiter from the Sun when its
  // light left it (AU, ecliptic and mean equinox of date).
  double sl, sb, sr;
  SunEclipticPosition((jdTT - 2451545.0) / 36525, &sl, &sb, &sr);
  const Vec earth = Scale(Rectangular(sl, sb, sr), -1);
  double tau = 0;
  Vec jupiter{};
  for (int k = 0; k < 3; ++k) {
    jupiter = JupiterHeliocentric(jdTT - tau);
    tau = Norm(Sub(jupiter, earth)) * kLightDaysPerAu;
  }
  const double jde = jdTT - tau;
  const Vec velocity = Sub(jupiter, JupiterHeliocentric(jde - 1));  // AU a day
  const Vec toEarth = Scale(Sub(earth, jupiter), kAuUnits);
  const Vec sun = Scale(jupiter, -kAuUnits);
  double places[4][3], poleArray[3];
  GalileanPlaces(jde, places, poleArray);
  const Vec n{poleArray[0], poleArray[1], poleArray[2]};

  const double distance = Norm(toEarth);
  const Vec w = Scale(toEarth, 1 / distance);
  const Vec north = Unit(Sub(n, Scale(w, Dot(n, w))));
  const Vec west = Cross(north, w);
  const double sinD = Dot(n, w);
  g.stretch = kEquator / std::sqrt(kEquator * kEquator * sinD * sinD + kPole * kPole * (1 - sinD * sinD));
  const auto sky = [&](const Vec& v, double* x, double* y) {
    const double f = distance / (distance - Dot(v, w)) / kEquator;
    *x = f * Dot(v, west);
    *y = f * Dot(v, north);
  };

  for (int i = 0; i < 4; ++i) {
    const Vec place{places[i][0], places[i][1], places[i][2]};
    const double rate = kMeanMotion[i] * kDegToRad;  // radians a day
    // Seen: where the satellite was when its light left it, its distance
    // beyond Jupiter's centre later than Jupiter's.
    const Vec seen = Turn(place, n, rate * Dot(place, w) * kLightDaysPerUnit);
    g.z[i] = -Dot(seen, w) / kEquator;
    sky(seen, &g.x[i], &g.y[i]);
    g.shadowX[i] = g.x[i];
    g.shadowY[i] = g.y[i];
    const Vec sight = Sub(seen, toEarth);
    double s0 = 0, s1 = 0;
    if (Meets(seen, sight, n, &s0, &s1)) {
      g.transit[i] = s0 > 0;
      g.occultation[i] = s1 < 0;
    }
    // Sunlight through the satellite, turned by Jupiter's motion
    // (aberration); the satellite in Jupiter's shadow when the line back
    // toward the Sun meets the disc.
    const auto ray = [&](const Vec& at) { return Sub(Unit(Sub(at, sun)), Scale(velocity, kLightDaysPerAu)); };
    if (Meets(seen, ray(seen), n, &s0, &s1) && s1 < 0) g.eclipse[i] = !g.occultation[i];
    // Its shadow on the disc: cast when the light passed the satellite, the
    // satellite's distance before it reached Jupiter.
    const Vec caster = Turn(place, n, -rate * Norm(place) * kLightDaysPerUnit);
    const Vec light = ray(caster);
    if (Meets(caster, light, n, &s0, &s1) && s0 > 0) {
      const Vec spot = Add(caster, Scale(light, s0));
      const Vec normal = Add(spot, Scale(n, (kEquator * kEquator / (kPole * kPole) - 1) * Dot(spot, n)));
      if (Dot(normal, Sub(toEarth, spot)) > 0) {
        g.shadow[i] = true;
        sky(spot, &g.shadowX[i], &g.shadowY[i]);
      }
    }
  }
}
