#include "ephemeris/lunar_eclipse.h"

#include <cmath>
#include <initializer_list>

#include "ephemeris/moon.h"
#include "ephemeris/sun.h"

namespace {

constexpr double kEarthRadiusKm = 6378.137;  // equatorial
constexpr double kAuKm = 149597870.7;
constexpr double kMoonAuKm = 149597870.0;  // the Moon theory's AU
constexpr double kSunRadiusKm = 696000.0;
// The Moon's radius in Earth equatorial radii (the value of lunar eclipse
// canons; 1737.9 km).
constexpr double kMoonRadiusRatio = 0.272488;
// Aberration, radians at 1 AU (20.4898").
constexpr double kAberration = 20.4898 / 206264.80624709636;
// Danjon's enlargement of the shadow: the Earth's radius grows by 1/85 for
// its atmosphere and shrinks by 1/594 for its flattening, 1 + 1/85 - 1/594
// = 1.01, applied to the Moon's parallax: radii 1.01 pi_m + pi_s +- s_s,
// as the eclipse canons give their contacts. (The older 2 % rule,
// 1.02 (0.99834 pi_m + pi_s +- s_s), makes the umbra some 10" and the
// penumbra some 50" wider.)
constexpr double kDanjon = 1.01;
constexpr double kNoTime = -1.0;

struct LunarEclipseVec {
  double x, y, z;
};

LunarEclipseVec FromEcliptic(double longitude, double latitude, double r) {
  return {r * std::cos(latitude) * std::cos(longitude), r * std::cos(latitude) * std::sin(longitude),
          r * std::sin(latitude)};
}

double LunarEclipseDot(const LunarEclipseVec& a, const LunarEclipseVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double CrossLength(const LunarEclipseVec& a, const LunarEclipseVec& b) {
  return std::hypot(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Which contact: the Moon's far limb on the outer edge of the penumbra, on
// the outer edge of the umbra, or its near limb on the umbra's edge.
enum class Edge { kPenumbra, kUmbraOuter, kUmbraInner };

// Separation less the contact distance: negative inside the phase.
double Margin(const EarthShadowAtMoon& s, Edge edge) {
  switch (edge) {
    case Edge::kPenumbra:
      return s.separation - (s.penumbra + s.moonRadius);
    case Edge::kUmbraOuter:
      return s.separation - (s.umbra + s.moonRadius);
    case Edge::kUmbraInner:
      break;
  }
  return s.separation - (s.umbra - s.moonRadius);
}

// The instant of least separation from a start within an hour or two: the
// squared separation is nearly a parabola in time (the Moon's motion across
// the shadow is nearly uniform), so a few vertex steps settle it.
double LeastSeparation(double t, double deltaT) {
  for (double h : {0.02, 0.004, 0.0005}) {
    const double a = std::pow(EarthShadowAt(t - h, deltaT).separation, 2);
    const double b = std::pow(EarthShadowAt(t, deltaT).separation, 2);
    const double c = std::pow(EarthShadowAt(t + h, deltaT).separation, 2);
    const double curvature = a - 2 * b + c;
    if (!(curvature > 0.0)) break;
    double step = 0.5 * h * (a - c) / curvature;
    if (step > 0.1) step = 0.1;
    if (step < -0.1) step = -0.1;
    t += step;
  }
  return t;
}

// The contact on one side (direction -1 before, +1 after) of greatest, where
// the margin is negative: a secant search kept inside a bracket that
// shrinks with every value (bisection when the secant leaves it).
double Contact(double greatest, double guess, int direction, Edge edge, double deltaT) {
  double inside = greatest, outside = greatest + direction * 0.3;
  double fInside = Margin(EarthShadowAt(inside, deltaT), edge);
  double fOutside = Margin(EarthShadowAt(outside, deltaT), edge);
  if (!(fInside < 0.0) || !(fOutside > 0.0)) return kNoTime;
  double t0 = guess, t1 = guess + direction * 0.0007;  // a minute on
  double f0 = Margin(EarthShadowAt(t0, deltaT), edge);
  for (int i = 0; i < 60; ++i) {
    const double lo = std::fmin(inside, outside), hi = std::fmax(inside, outside);
    if (!(t1 > lo && t1 < hi)) t1 = 0.5 * (inside + outside);
    const double f1 = Margin(EarthShadowAt(t1, deltaT), edge);
    if (f1 < 0.0) {
      inside = t1, fInside = f1;
    } else {
      outside = t1, fOutside = f1;
    }
    if (std::fabs(outside - inside) < 1e-7 || f1 == 0.0) return t1;  // 0.01 s
    double next = (f1 != f0) ? t1 - f1 * (t1 - t0) / (f1 - f0) : 0.5 * (inside + outside);
    if (std::fabs(next - t1) < 1e-7) return next;
    t0 = t1, f0 = f1, t1 = next;
  }
  return 0.5 * (inside + outside);
}

}  // namespace

EarthShadowAtMoon EarthShadowAt(double jdUt, double deltaTSeconds) {
  const double T = (jdUt + deltaTSeconds / 86400.0 - 2451545.0) / 36525.0;
  double sunLon = 0, sunLat = 0, sunR = 0, moonLon = 0, moonLat = 0, moonR = 0;
  SunEclipticPosition(T, &sunLon, &sunLat, &sunR);
  MoonEclipticPosition(T, &moonLon, &moonLat, &moonR);
  // The shadow's axis runs from the Sun where its light left it: opposite
  // the apparent Sun (aberration), nutation being common to both bodies.
  const double axisLon = sunLon - kAberration / sunR + 3.141592653589793;
  const double axisLat = -sunLat;
  const LunarEclipseVec axis = FromEcliptic(axisLon, axisLat, 1.0);
  const LunarEclipseVec moon = FromEcliptic(moonLon, moonLat, 1.0);
  EarthShadowAtMoon s{};
  s.separation = std::atan2(CrossLength(moon, axis), LunarEclipseDot(moon, axis));
  const double moonKm = moonR * kMoonAuKm, sunKm = sunR * kAuKm;
  s.parallax = std::asin(kEarthRadiusKm / moonKm);
  const double sunParallax = std::asin(kEarthRadiusKm / sunKm);
  const double sunRadius = std::asin(kSunRadiusKm / sunKm);
  s.penumbra = kDanjon * s.parallax + sunParallax + sunRadius;
  s.umbra = kDanjon * s.parallax + sunParallax - sunRadius;
  s.moonRadius = std::asin(kMoonRadiusRatio * kEarthRadiusKm / moonKm);
  s.north = moonLat - axisLat;
  return s;
}

bool FindLunarEclipse(double jdNear, double deltaTSeconds, LunarEclipseGeometry* out) {
  const double greatest = LeastSeparation(jdNear, deltaTSeconds);
  const EarthShadowAtMoon s = EarthShadowAt(greatest, deltaTSeconds);
  const double penumbral = (s.penumbra + s.moonRadius - s.separation) / (2.0 * s.moonRadius);
  if (!(penumbral > 0.0)) return false;
  const double umbral = (s.umbra + s.moonRadius - s.separation) / (2.0 * s.moonRadius);
  // The Moon's speed across the shadow (radians a day) for the first guesses.
  const double h = 0.01;
  const double before = EarthShadowAt(greatest - h, deltaTSeconds).separation;
  const double after = EarthShadowAt(greatest + h, deltaTSeconds).separation;
  const double speed2 = (before * before + after * after - 2 * s.separation * s.separation) / (2 * h * h);
  const double speed = speed2 > 0.0 ? std::sqrt(speed2) : 0.2;
  LunarEclipseGeometry g{};
  g.greatest = greatest;
  struct Phase {
    Edge edge;
    double radius;
    bool occurs;
    double *first, *last;
  } phases[] = {
      {Edge::kPenumbra, s.penumbra + s.moonRadius, true, &g.p1, &g.p4},
      {Edge::kUmbraOuter, s.umbra + s.moonRadius, umbral > 0.0, &g.u1, &g.u4},
      {Edge::kUmbraInner, s.umbra - s.moonRadius, umbral > 1.0, &g.u2, &g.u3},
  };
  for (const Phase& p : phases) {
    *p.first = *p.last = kNoTime;
    if (!p.occurs) continue;
    const double reach = p.radius * p.radius - s.separation * s.separation;
    const double half = reach > 0.0 ? std::sqrt(reach) / speed : 0.0;
    *p.first = Contact(greatest, greatest - half, -1, p.edge, deltaTSeconds);
    *p.last = Contact(greatest, greatest + half, 1, p.edge, deltaTSeconds);
    // A phase is as long as its contacts are found; none is half there.
    if (!(*p.first > 0.0) || !(*p.last > 0.0)) *p.first = *p.last = kNoTime;
  }
  g.penumbralMagnitude = penumbral;
  g.umbralMagnitude = umbral;
  const double earthRadius = std::sin(s.parallax);
  g.gamma = std::copysign(std::sin(s.separation) / earthRadius, s.north);
  g.penumbralRadius = std::sin(s.penumbra) / earthRadius;
  g.umbralRadius = std::sin(s.umbra) / earthRadius;
  *out = g;
  return true;
}
