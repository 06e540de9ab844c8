/*
 * Maps directions of the sky to pixels of the last star field drawn, and pixels back to sky or
 * horizon positions. StarFieldPlace is the forward projection in fixed point, and UnprojectView
 * undoes it in doubles; the two must change together. Both directions read StarFieldView, which
 * the drawing has to fill first, and the way back also depends on the rotation held in
 * ProjectionState. ScreenToHorizon and FrameToHorizon each build a direction vector and share
 * DirectionToHorizon for the angles.
 */
#include "skyview/star_field_view.h"

#include <algorithm>
#include <cmath>

#include "skyview/projection_engine.h"
#include "skyview/projection_state.h"
#include "records/preferences.h"

StarFieldViewRecord StarFieldView;

// Turns the direction by the centre's longitude, then tilts it by the centre's latitude. The
// centre itself comes out as X = Y = 0 with depth 1.0. X and Y are written even when the result is
// false, and DrawStarFieldStars relies on that.
bool StarFieldPlace(const StarFieldViewRecord& view, int32_t x, int32_t y, int32_t z, int32_t* X, int32_t* Y) {
  int32_t cA, sA, cD, sD;
  FixSinCos(view.centreRa, &cA, &sA);
  FixSinCos(view.centreDec, &cD, &sD);
  const int32_t u = FixedMul24(x, sA) + FixedMul24(y, cA);
  const int32_t depth = FixedMul24(z, sD) + FixedMul24(u, cD);
  *X = FixedMul24(x, cA) - FixedMul24(y, sA);
  *Y = FixedMul24(z, cD) - FixedMul24(u, sD);
  // A point exactly on the rim, depth 0, counts as behind the viewer.
  return depth > 0;
}

namespace {
constexpr double kStarFieldViewQ24 = 16777216.0;
constexpr double kStarFieldViewTwoPi = 6.283185307179586;

FixAngle StarFieldViewToFix(double radians) { return static_cast<FixAngle>(radians * kStarFieldViewQ24); }

// Frame direction (unit vector, doubles) under the tangent-plane point (X, Y)
// in Q24; a point beyond the unit circle goes to the rim (depth 0).
void UnprojectView(int64_t X, int64_t Y, double e[3]) {
  double px = static_cast<double>(X) / kStarFieldViewQ24, py = static_cast<double>(Y) / kStarFieldViewQ24;
  const double r2 = px * px + py * py;
  double d = 0.0;
  if (r2 > 1.0) {
    const double r = std::sqrt(r2);
    // Scales the point back to the unit circle along its own direction: (3, 4) becomes (0.6, 0.8).
    px /= r;
    py /= r;
  } else {
    // On the unit sphere the squares of X, Y and depth sum to 1; the positive root is the half
    // facing the viewer.
    d = std::sqrt(1.0 - r2);
  }
  const double a = StarFieldView.centreRa / kStarFieldViewQ24, dl = StarFieldView.centreDec / kStarFieldViewQ24;
  // The two rotations of StarFieldPlace undone in reverse order: the tilt first, then the turn by
  // longitude.
  const double u = d * std::cos(dl) - py * std::sin(dl);
  e[2] = py * std::cos(dl) + d * std::sin(dl);
  e[0] = px * std::cos(a) + u * std::sin(a);
  e[1] = u * std::cos(a) - px * std::sin(a);
}

// Inverse of the pixel scaling: 100 pixels at scale 200 give 0.5 in Q24, or 8388608. A zero scale,
// as before the first drawing, gives the view centre instead of a division by zero.
int64_t ToPlane(int64_t pixels, int32_t scale) { return scale ? (pixels << 24) / scale : 0; }

// Corrects by one turn at most, which is enough for the sums passed here.
double Wrap(double angle) {
  if (angle < 0) angle += kStarFieldViewTwoPi;
  if (angle >= kStarFieldViewTwoPi) angle -= kStarFieldViewTwoPi;
  return angle;
}
}  // namespace

int SkyToScreen(FixAngle ra, FixAngle dec, int32_t* x, int32_t* y) {
  int32_t v[3];
  RaDecToVector(ra, dec, &v[0], &v[1], &v[2]);
  int32_t X, Y;
  // On a 0 return x and y are left as they were.
  if (!StarFieldPlace(StarFieldView, v[0], v[1], v[2], &X, &Y)) return 0;
  *x = StarFieldView.centreX - FixedMul24(StarFieldView.scaleX, X);
  *y = StarFieldView.centreY - FixedMul24(StarFieldView.scaleY, Y);
  return 1;
}

void ScreenToSky(int x, int y, FixAngle* ra, FixAngle* dec) {
  double e[3];
  UnprojectView(ToPlane(StarFieldView.centreX - x, StarFieldView.scaleX),
                ToPlane(StarFieldView.centreY - y, StarFieldView.scaleY), e);
  if (ProjectionState.rotate != 0 || ProjectionState.ofDate) {
    // Back from the horizon or the equator of date (the rotations are
    // orthogonal: their transposes), then the aberration taken off.
    const double* m = ProjectionState.rotate != 0 ? ProjectionState.fullD : ProjectionState.equatorialD;
    const double* b = ProjectionState.betaD;
    double q[3];
    // Reads the matrix by columns, which multiplies by its transpose.
    for (int i = 0; i < 3; ++i) q[i] = m[i] * e[0] + m[3 + i] * e[1] + m[6 + i] * e[2];
    const double dot = q[0] * b[0] + q[1] * b[1] + q[2] * b[2];
    // Takes off the part of b at right angles to q; a part along q would change nothing. The
    // result is not exactly of unit length, so the asin below is clamped.
    for (int i = 0; i < 3; ++i) e[i] = q[i] - (b[i] - dot * q[i]);
  }
  *ra = StarFieldViewToFix(Wrap(std::atan2(e[0], e[1])));
  *dec = StarFieldViewToFix(std::asin(std::clamp(e[2], -1.0, 1.0)));
}

namespace {
// Azimuth and altitude of a direction of the frame of the vectors.
void DirectionToHorizon(const double e[3], FixAngle* azimuth, FixAngle* altitude) {
  // Horizon-frame components are (west, north, zenith).
  const double a = Wrap(std::atan2(e[0], -e[1]) + kStarFieldViewTwoPi / 2);
  const double b = std::asin(std::clamp(e[2], -1.0, 1.0));
  // In the horizon frame a is already the azimuth: north (0, 1, 0) gives pi + pi, wrapped to 0,
  // and east (-1, 0, 0) gives pi / 2.
  if (ProjectionState.rotate != 0) {
    *azimuth = StarFieldViewToFix(a);
    *altitude = StarFieldViewToFix(b);
    return;
  }
  // Equatorial view: (a, b) is a sky position with a = 2pi - RA.
  const double lat = ObserverSite.Latitude / 57.29577951308232;
  double h = (ProjectionState.hourAngleOrigin / kStarFieldViewQ24 - a) + kStarFieldViewTwoPi / 2;
  while (h > kStarFieldViewTwoPi / 2) h -= kStarFieldViewTwoPi;
  while (h < -kStarFieldViewTwoPi / 2) h += kStarFieldViewTwoPi;
  const double alt = std::asin(std::clamp(std::cos(b) * std::cos(h) * std::cos(lat) + std::sin(b) * std::sin(lat), -1.0, 1.0));
  double w = std::atan2(-std::cos(b) * std::sin(h), std::sin(b) * std::cos(lat) - std::cos(b) * std::cos(h) * std::sin(lat));
  // w runs opposite to the azimuth, so it is subtracted from a full turn; w = 0 would give 2pi,
  // which Wrap brings to 0.
  if (w < 0) w += kStarFieldViewTwoPi;
  *azimuth = StarFieldViewToFix(Wrap(kStarFieldViewTwoPi - w));
  *altitude = StarFieldViewToFix(alt);
}
}  // namespace

// Here centreX and centreY count from the rectangle's corner, unlike in ScreenToSky: with rectX 40
// and centreX 60, pixel 100 is the view centre.
int ScreenToHorizon(int rectX, int rectY, int x, int y, FixAngle* azimuth, FixAngle* altitude) {
  double e[3];
  UnprojectView(ToPlane(static_cast<int64_t>(rectX) - x + StarFieldView.centreX, StarFieldView.scaleX),
                ToPlane(static_cast<int64_t>(rectY) - y + StarFieldView.centreY, StarFieldView.scaleY), e);
  DirectionToHorizon(e, azimuth, altitude);
  return 1;
}

void FrameToHorizon(FixAngle longitude, FixAngle latitude, FixAngle* azimuth, FixAngle* altitude) {
  const double l = longitude / kStarFieldViewQ24, b = latitude / kStarFieldViewQ24;
  // Sine goes to x and cosine to y, matching a longitude taken as atan2 of x and y.
  const double e[3] = {std::sin(l) * std::cos(b), std::cos(l) * std::cos(b), std::sin(b)};
  DirectionToHorizon(e, azimuth, altitude);
}
