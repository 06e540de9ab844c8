/*
 * Turns the distances between the Sun, the Earth and a body into what an observer sees: angular
 * size, elongation, phase and brightness. No state is kept between calls. PhaseAndMagnitude solves
 * the triangle for its angles and feeds the phase angle, in degrees, to a formula chosen by
 * planet. Saturn's value there leaves out the rings, whose share SaturnRingTerm gives separately.
 */
#include "ephemeris/magnitude.h"

#include <algorithm>
#include <cmath>

#include "compute/angles.h"

namespace {

// Diameters at 1 AU, arcseconds, by body 0..9.
constexpr double kDiameterAt1Au[10] = {1919.26, 1873.7, 6.74, 16.96, 9.36,
                                       196.94,  165.6,  65.8, 62.2,  6.36};

// acos of a cosine formed from the triangle's sides; rounding can push a
// degenerate (aligned) triangle just past +-1.
double AcosDeg(double c) { return std::acos(std::clamp(c, -1.0, 1.0)) * kRadToDeg; }

}  // namespace

double ApparentDiameter(BodyId body, double distance) {
  if (body < 0 || body > 9) return 0.0;
  // Arcseconds to arcminutes: the Sun at 1 AU gives 1919.26 / 60 = 31.99.
  return kDiameterAt1Au[body] / distance / 60.0;
}

int PhaseAndMagnitude(BodyId body, double Delta, double r, double R, double* magnitude,
                      double* illumination, double* elongation) {
  if (body < kBodyMercury || body > kBodyPluto) return -1;
  // Law of cosines, with psi the angle at the Earth and i the angle at the body. For R = 1, r =
  // 5.2, Delta = 4.2 the cosine is (1 + 17.64 - 27.04) / 8.4 = -1, so psi is 180 degrees, an
  // opposition.
  const double psi = AcosDeg((R * R + Delta * Delta - r * r) / (2.0 * Delta * R));
  const double i = AcosDeg((r * r + Delta * Delta - R * R) / (2.0 * Delta * r));
  // Zero when r * Delta is 1, so each constant below is the magnitude at unit distances and zero
  // phase angle.
  const double m0 = 5.0 * std::log10(r * Delta);
  double m = 0.0;
  switch (body) {
    case kBodyMercury: m = -0.42 + m0 + 0.038 * i - 0.000273 * i * i + 0.000002 * i * i * i; break;
    case kBodyVenus: m = -4.4 + m0 + 0.0009 * i + 0.000239 * i * i - 0.00000065 * i * i * i; break;
    case kBodyMars: m = -1.52 + m0 + 0.016 * i; break;
    case kBodyJupiter: m = -9.4 + m0 + 0.005 * i; break;
    case kBodySaturn: m = -8.88 + m0 + 0.044 * i; break;
    case kBodyUranus: m = -7.19 + m0; break;
    case kBodyNeptune: m = -6.87 + m0; break;
    default: m = -1.0 + m0; break;  // Pluto
  }
  *elongation = psi;
  *illumination = (1.0 + std::cos(i * kDegToRad)) / 2.0;
  *magnitude = m;
  return 0;
}

double SaturnRingTerm(double lambda, double beta, double d) {
  // Ring plane: fixed inclination 28.06 deg, node moving slowly.
  const double node = (169.51 + 0.0000382 * d) * kDegToRad;
  const double incl = 28.06 * kDegToRad;
  const double B = std::asin(std::sin(beta) * std::cos(incl) -
                             std::cos(beta) * std::sin(incl) * std::sin(lambda - node));
  const double s = std::sin(B);
  // fabs makes both faces of the rings count alike; edge-on (s = 0) the term vanishes, and at |s|
  // = 0.47 it is about -0.96.
  return -2.6 * std::fabs(s) + 1.2 * s * s;
}
