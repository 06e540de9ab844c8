#include "compute/precession.h"

#include "compute/angles.h"
#include "compute/series_trig.h"

namespace {

// IAU 1976 precession angles zeta0, z, theta ("): with T the centuries of the
// first epoch and t the centuries from it, (a0 + a1 T + a2 T^2) t +
// (b0 + b1 T) t^2 + c t^3.
struct PrecessionPolynomial {
  double a0, a1, a2, b0, b1, c;
};
constexpr PrecessionPolynomial kPrecessionAngles[3] = {
    {2306.2181, 1.39656, -0.000139, 0.30188, -0.000344, 0.017998},   // zeta0
    {2306.2181, 1.39656, -0.000139, 1.09468, 0.000066, 0.018203},    // z
    {2004.3109, -0.85330, -0.000217, -0.42665, -0.000217, -0.041833},  // theta
};

}  // namespace

void precession_angles(double tjd1, double tjd2, double angles[3], double rates[3]) {
  const double T = (tjd1 - kT0) / 36525.0;
  const double t = (tjd2 - tjd1) / 36525.0;
  const double t2 = t * t, t3 = t2 * t;
  for (int i = 0; i < 3; ++i) {
    const PrecessionPolynomial& p = kPrecessionAngles[i];
    const double a = p.a0 + p.a1 * T + p.a2 * T * T, b = p.b0 + p.b1 * T;
    angles[i] = a * t + b * t2 + p.c * t3;
    // d/dtjd1 with tjd2 fixed: T grows and t shrinks, both by 1/36525 a day.
    const double dT = (p.a1 + 2.0 * p.a2 * T) * t + p.b1 * t2;
    const double dt = a + 2.0 * b * t + 3.0 * p.c * t2;
    rates[i] = (dT - dt) / 36525.0;
  }
}

void precession(double tjd1, const double pos[3], double tjd2, double pos2[3]) {
  double angles[3], rates[3];
  precession_angles(tjd1, tjd2, angles, rates);
  const double zeta0 = angles[0], zee = angles[1], theta = angles[2];
  double cz0 = 0.0, sz0 = 0.0, cz = 0.0, sz = 0.0, ct = 0.0, st = 0.0;
  SeriesSinCos(zeta0 / kArcsecPerRadian, &sz0, &cz0);
  SeriesSinCos(zee / kArcsecPerRadian, &sz, &cz);
  SeriesSinCos(theta / kArcsecPerRadian, &st, &ct);
  const double xx = cz0 * ct * cz - sz0 * sz, yx = -sz0 * ct * cz - cz0 * sz, zx = -st * cz;
  const double xy = cz0 * ct * sz + sz0 * cz, yy = -sz0 * ct * sz + cz0 * cz, zy = -st * sz;
  const double xz = cz0 * st, yz = -sz0 * st, zz = ct;
  const double x = pos[0], y = pos[1], z = pos[2];
  pos2[0] = xx * x + yx * y + zx * z;
  pos2[1] = xy * x + yy * y + zy * z;
  pos2[2] = xz * x + yz * y + zz * z;
}
