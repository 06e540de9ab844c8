#include "skyevents/sgp.h"

#include <algorithm>
#include <cmath>

namespace {

// The report's constants for WGS-72 (earth radii, minutes).
constexpr double kCk2 = 5.413079e-4;
constexpr double kJ3 = -2.53881e-6;
constexpr double kSmallestEccentricity = 1e-6;
constexpr double kKeplerTolerance = 1e-6;  // rad, on the change of E + omega
constexpr int kKeplerIterations = 10;
// A Newton step of Kepler's equation is limited to this (rad), so an
// eccentric orbit cannot run away from its root.
constexpr double kKeplerStepLimit = 1.0;
// 1 + cos i is floored here, so an inclination of exactly 180 deg divides by
// no zero in the long-period L term.
constexpr double kSmallestOnePlusCosI = 1.5e-12;

}  // namespace

double VectorMagnitude(StateVector* v) {
  v->w = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  return v->w;
}

double DotProduct(const StateVector& a, const StateVector& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

int PropagateSGP(double t, StateVector* position, StateVector* velocity, const TLEElements& el,
                 SGPMeanValues* mean) {
  const double n0 = el.meanMotion;
  if (!(n0 > 0 && el.a0 > 0)) return 0;

  // Secular effects of drag (through the mean motion's derivatives) and J2.
  const double n = n0 + (2 * el.nDot2 + 3 * el.nDdot6 * t) * t;
  if (!(n > 0)) return 0;
  const double a = el.a0 * std::pow(n0 / n, 2.0 / 3.0);
  const double e = a > el.q0 ? 1 - el.q0 / a : kSmallestEccentricity;
  const double p = a * (1 - e * e);
  const double nodeS = el.ascendingNode + el.nodeRate * t;
  const double perigeeS = el.argPerigee + el.perigeeRate * t;
  const double lS = el.L0 + (n0 + el.perigeeRate + el.nodeRate + (el.nDot2 + el.nDdot6 * t) * t) * t;

  // Long-period J3 terms.
  const double sinI = el.sinI, cosI = el.cosI;
  const double ayNSL = e * std::sin(perigeeS) - kJ3 * sinI / (4 * kCk2 * p);
  const double axNSL = e * std::cos(perigeeS);
  const double onePlusCosI = std::max(1 + cosI, kSmallestOnePlusCosI);
  const double l = lS - kJ3 * axNSL * sinI * (3 + 5 * cosI) / (8 * kCk2 * p * onePlusCosI);
  const double u0 = WrapTwoPi(WrapTwoPi(l) - nodeS);

  // Kepler's equation for E + omega.
  double ew = u0;
  for (int i = 0; i < kKeplerIterations; ++i) {
    const double s = std::sin(ew), c = std::cos(ew);
    double delta = (u0 - ayNSL * c + axNSL * s - ew) / (1 - ayNSL * s - axNSL * c);
    delta = std::clamp(delta, -kKeplerStepLimit, kKeplerStepLimit);
    ew += delta;
    if (std::fabs(delta) <= kKeplerTolerance) break;
  }
  if (mean) *mean = {n, a, e, u0, ew, axNSL, ayNSL};
  const double sinEw = std::sin(ew), cosEw = std::cos(ew);
  const double eCosE = axNSL * cosEw + ayNSL * sinEw;
  const double eSinE = axNSL * sinEw - ayNSL * cosEw;
  const double eL2 = axNSL * axNSL + ayNSL * ayNSL;
  if (!(eL2 < 1)) return 0;  // no ellipse left
  const double pL = a * (1 - eL2);
  const double r = a * (1 - eCosE);
  if (!(r > 0)) return 0;
  const double rDot = el.ke * std::sqrt(a) * eSinE / r;
  const double rUDot = el.ke * std::sqrt(pL) / r;
  const double root = 1 + std::sqrt(1 - eL2);
  const double sinU = a / r * (sinEw - ayNSL - axNSL * eSinE / root);
  const double cosU = a / r * (cosEw - axNSL + ayNSL * eSinE / root);
  const double u = std::atan2(sinU, cosU);

  // Short-period J2 corrections.
  const double sin2u = std::sin(2 * u), cos2u = std::cos(2 * u);
  const double pL2 = pL * pL;
  const double rk = r + kCk2 / 2 * sinI * sinI * cos2u / pL;
  const double uk = u - kCk2 / 4 * (7 * cosI * cosI - 1) * sin2u / pL2;
  const double nodeK = nodeS + 1.5 * kCk2 * cosI * sin2u / pL2;
  const double ik = el.inclination + 1.5 * kCk2 * sinI * cosI * cos2u / pL2;
  if (!(rk >= 1.0)) return 0;  // below the Earth's surface: decayed

  // Orientation vectors.
  const double sinNode = std::sin(nodeK), cosNode = std::cos(nodeK);
  const double sinIk = std::sin(ik), cosIk = std::cos(ik);
  const double sinUk = std::sin(uk), cosUk = std::cos(uk);
  const double mx = -sinNode * cosIk, my = cosNode * cosIk, mz = sinIk;
  const double nx = cosNode, ny = sinNode;
  const double ux = mx * sinUk + nx * cosUk, uy = my * sinUk + ny * cosUk, uz = mz * sinUk;
  const double vx = mx * cosUk - nx * sinUk, vy = my * cosUk - ny * sinUk, vz = mz * cosUk;

  const StateVector pos{rk * ux, rk * uy, rk * uz, 0};
  const StateVector vel{rDot * ux + rUDot * vx, rDot * uy + rUDot * vy, rDot * uz + rUDot * vz, 0};
  if (!std::isfinite(pos.x + pos.y + pos.z + vel.x + vel.y + vel.z)) return 0;
  position->x = pos.x, position->y = pos.y, position->z = pos.z;
  velocity->x = vel.x, velocity->y = vel.y, velocity->z = vel.z;
  return 1;
}
