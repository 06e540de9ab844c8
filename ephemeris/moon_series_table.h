// Meeus's Tables 47.A and 47.B of the Moon's periodic terms.
#pragma once

#include <cstdint>

// Multipliers of D, M, M', F; longitude in 1e-6 degree (sine), distance in
// 1e-3 km (cosine); a zero coefficient means the row has no such term.
struct MoonTermLR {
  int8_t d, m, mp, f;
  int32_t sigmaL, sigmaR;
};
struct MoonTermB {
  int8_t d, m, mp, f;
  int32_t sigmaB;  // 1e-6 degree (sine)
};

extern const MoonTermLR kMoonTable47A[60];
extern const MoonTermB kMoonTable47B[60];
