// The IAU 1980 nutation series (106 terms) and the plan by which its
// arguments are built from the five fundamental arguments by angle addition.
// The table itself is generated: tools/gen_nutation_table.py.
#pragma once

#include <cstdint>

inline constexpr int kNutationTermCount = 106;
inline constexpr int kNutationSlotCount = 107;

// One term: argument = sign * slot's argument; coefficients in 0.0001".
// dpsi += (A + At T) sin(arg), deps += (B + Bt T) cos(arg).
struct NutationTerm {
  int16_t slot;
  int8_t sign;
  double A, At, B, Bt;
};

// Slot k (k >= 5) holds sa * slot[a] + sb * slot[b], a and b earlier slots;
// slots 0..4 are l, l', F, D, Om themselves (a = b = -1).
struct NutationStep {
  int16_t a;
  int8_t sa;
  int16_t b;
  int8_t sb;
};

extern const NutationTerm kNutationTerms[kNutationTermCount];
extern const NutationStep kNutationSteps[kNutationSlotCount];
// Terms with a non-zero coefficient for each sum, smallest magnitude first.
extern const int16_t kNutationOrderLongSin[];
extern const int kNutationOrderLongSinCount;
extern const int16_t kNutationOrderLongSinT[];
extern const int kNutationOrderLongSinTCount;
extern const int16_t kNutationOrderOblCos[];
extern const int kNutationOrderOblCosCount;
extern const int16_t kNutationOrderOblCosT[];
extern const int kNutationOrderOblCosTCount;
