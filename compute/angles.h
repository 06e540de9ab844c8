// Angle constants and small angle helpers shared by all computation.
// Angles are radians unless a name says degrees or hours.
#pragma once

#include <cmath>

inline void SinCos(double radians, double* sine, double* cosine) {
  if (sine) *sine = std::sin(radians);
  if (cosine) *cosine = std::cos(radians);
}
