/*
 * Keeps the shared view record and the field-of-view table, and projects direction vectors onto
 * the view's tangent plane by two fixed-point rotations.
 */
#include "chart/star_field.h"

#include <cstddef>

StarFieldViewRecord StarFieldView;

const std::array<float, 13> ZoomFovTable = {110.0f, 100.0f, 92.0f, 87.0f, 70.0f, 55.1f, 38.1f,
                                            27.15f, 13.6f,  7.1f,   3.55f, 1.55f, 0.7f};

float GetZoomFovDeg(int zoom) {
  // The range test comes before the cast, since a negative zoom would turn into a huge index.
  if (zoom < 0 || zoom >= static_cast<int>(ZoomFovTable.size())) return 75.0f;
  return ZoomFovTable[static_cast<std::size_t>(zoom)];
}

bool StarFieldPlace(const StarFieldViewRecord& view, int32_t x, int32_t y, int32_t z, int32_t* X, int32_t* Y) {
  int32_t cA, sA, cD, sD;
  FixSinCos(view.centreRa, &cA, &sA);
  FixSinCos(view.centreDec, &cD, &sD);
  // u is the part of the direction along the centre's RA; the Dec rotation then splits u and z
  // into depth and Y.
  const int32_t u = FixedMul24(x, sA) + FixedMul24(y, cA);
  const int32_t depth = FixedMul24(z, sD) + FixedMul24(u, cD);
  *X = FixedMul24(x, cA) - FixedMul24(y, sA);
  *Y = FixedMul24(z, cD) - FixedMul24(u, sD);
  // X and Y are written even when the result is false.
  return depth > 0;
}

int DrawStarField(SelectionEntry*, int, const Rect&, OffscreenWindow*, int, float, float, int) { return -1; }
void DrawStarFieldGrid(int, int, int32_t, int32_t, int, FixAngle, FixAngle) {}
void DrawEclipticLine(int, int, int32_t, int32_t, int, FixAngle, FixAngle) {}
