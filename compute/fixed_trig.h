// Fixed-point trigonometry for the drawing loops: 32-bit integers only (64-bit
// products), no floating point.
//
// Q24: a signed 32-bit v stands for v / 2^24 (1.0 = 16777216). Sines, cosines,
// tangents and matrix entries are Q24. FixAngle is a Q24 number of radians:
// pi/2 = 26353589, 2pi = 105414356 (four times pi/2), one degree = 292818.
// The 16-bit variant is Q11 (v / 2048), 2pi = 12868.
// Matrices are nine values row by row; vectors three values.
#pragma once

#include <cstdint>

using FixAngle = int32_t;

inline constexpr int32_t kFixOne = 16777216;
inline constexpr FixAngle kFixHalfPi = 26353589;
inline constexpr FixAngle kFixPi = 52707178;
inline constexpr FixAngle kFixThreeHalfPi = 79060767;
inline constexpr FixAngle kFixTwoPi = 105414356;
inline constexpr int32_t kFixUnitsPerDegree = 292818;
// 2pi rounded (105414357.07): the chart's wrap of right ascension and
// azimuth and its information bar use it, one more than kFixTwoPi, which
// keeps the quadrant arithmetic of the sine exact.
inline constexpr FixAngle kFixTurn = 105414357;
// One degree truncated (292817.66): the drawing code's whole-degree angles
// (views, orbits, the chart's turn) are built with it.
inline constexpr int32_t kFixDegreeTruncated = 292817;
// 2^24 pi / 180 and 2^24 pi / 12: Q24 radians in a degree and in an hour.
inline constexpr double kFixPerDegree = 292817.658518273;
inline constexpr double kFixPerHour = 4392264.877774094;

inline constexpr int16_t kFix16HalfPi = 3217;
inline constexpr int16_t kFix16Pi = 6434;
inline constexpr int16_t kFix16ThreeHalfPi = 9651;
inline constexpr int16_t kFix16TwoPi = 12868;

// Final x, y, z of a CORDIC run (16-bit results sign-extended).
struct CordicState {
  int32_t x, y, z;
};

// (a * b) >> 24 with the product in 64 bits, shifted arithmetically
// (rounds toward minus infinity: FixedMul24(-1, 1) = -1).
int32_t FixedMul24(int32_t a, int32_t b);
// (a << 24) / b truncated, saturated to the 32-bit range; b = 0 gives the
// largest value of a's sign (0 for a = 0).
int32_t FixDiv24(int32_t a, int32_t b);

// Circular rotation, 25 steps: from (10188013, 0, theta), |theta| <= pi/2,
// x ends as cos theta and y as sin theta.
CordicState CordicRotate(int32_t x, int32_t y, int32_t z);
// Circular vectoring, 25 steps: from x >= 0, z = 0, z ends as atan(y / x).
CordicState CordicVector(int32_t x, int32_t y, int32_t z);
// Hyperbolic vectoring, 26 steps (4 and 13 twice): x ends as about
// 0.82816 * sqrt(x^2 - y^2).
CordicState CordicHyperVector(int32_t x, int32_t y, int32_t z);
// Q11 rotation, 12 steps, from (1243, 0, theta).
CordicState CordicRotate16(int16_t x, int16_t y, int16_t z);
// y + x * z for |z| < 1 (Q24) in y, by 24 shift-and-add steps; x unchanged.
CordicState FixLinearMulAdd(int32_t x, int32_t y, int32_t z);

// Cosine and sine (Q24) of any angle, in this order.
void FixSinCos(FixAngle angle, int32_t* cosine, int32_t* sine);
// Cosine and sine; only negative angles are reduced (callers pass [0, 2pi)).
int32_t FixCos(FixAngle angle);
int32_t FixSin(FixAngle angle);
// Tangent, saturated where the cosine is (near) 0.
int32_t FixTan(FixAngle angle);
// Polynomial sine (Taylor to x^9) and tangent (fitted, to x^13) of Q24 radians.
int32_t FixSinSeries(int32_t x);
int32_t FixTanSeries(int32_t x);
// Angle of (x, y) in [0, 2pi); y first. (0, 0) gives 0.
FixAngle FixAtan2(int32_t y, int32_t x);
// Arcsine of x in [-1, 1] (Q24; clamped), in [-pi/2, pi/2]: odd, never
// falling, within 0.54 unit of the exact arcsine everywhere. A polynomial up
// to sqrt(1/2); above, pi/2 less the arcsine of sqrt(1 - x^2).
FixAngle FixAsin(int32_t x);
// The same arcsine: one route serves the whole range, large magnitudes too.
FixAngle FixAsinLarge(int32_t x);
// Square root of a Q24 value; 0 for x <= 0.
int32_t FixSqrt(int32_t x);

// Q11 cosine and sine, in this order.
void FixSinCos16(int16_t angle, int16_t* cosine, int16_t* sine);

// vector = matrix * vector.
void FixMatVecMul(const int32_t matrix[9], int32_t vector[3]);
// The low byte of each component, as a signed integer, times matrix; results
// are whole numbers (the Q24 sums shifted down by 24).
void FixMatVecMulInt8(const int32_t matrix[9], int32_t vector[3]);
// R = A * B (R may not alias A or B).
void FixMatMul(const int32_t A[9], const int32_t B[9], int32_t R[9]);
// M = X(a) * Y(b) * Z(g), X(a) = [[1,0,0],[0,ca,sa],[0,-sa,ca]],
// Y(b) = [[cb,0,sb],[0,1,0],[-sb,0,cb]], Z(g) = [[cg,sg,0],[-sg,cg,0],[0,0,1]].
void FixRotationMatrix(int32_t M[9], FixAngle a, FixAngle b, FixAngle g);
// First two columns: the P and Q vectors of an orbit with argument of
// perihelion a1, longitude of the ascending node a2 and inclination a3.
void FixOrbitMatrix(int32_t M[9], FixAngle a1, FixAngle a2, FixAngle a3);
