#include "ephemeris/body_position.h"

#include <cmath>

double SolveKepler(double M, double e) {
  // Newton's method from E = M; for e < 0.21 it settles in a few steps. The
  // cap only guards against non-finite input, which would never settle.
  double E = M;
  for (int step = 0; step < 100; ++step) {
    const double dE = (M + e * std::sin(E) - E) / (1.0 - e * std::cos(E));
    E += dE;
    if (std::fabs(dE) <= 1e-9) break;
  }
  return E;
}

double DayNumber(int year, int month, int day, int hour, int minute, int second) {
  const int days = 367 * year - 7 * (year + (month + 9) / 12) / 4 + 275 * month / 9 + day - 730530;
  return days + (hour + minute / 60.0 + second / 3600.0) / 24.0;
}

double MeanObliquity(double T) {
  return 23.43929111111111 - (46.815 * T + 0.00059 * T * T - 0.001813 * T * T * T) / 3600.0;
}
