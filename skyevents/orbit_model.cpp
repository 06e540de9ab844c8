// The 3D view's model: pure arithmetic, no drawing.
#include <cmath>
#include <cstdio>

#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "ephemeris/fast_planets.h"
#include "ephemeris/orbit.h"
#include "ephemeris/planets.h"
#include "skyevents/orbit_view3d.h"

const char* const OrbitBodyNames[kOrbitBodyCount] = {"Sun",     "Moon",   "Mercury", "Venus",
                                                     "Mars",    "Jupiter", "Saturn", "Uranus",
                                                     "Neptune", "Pluto",  "Earth"};

// Truncates toward zero, so everything strictly between -2147483649 and 2147483648 fits. NaN,
// infinities and larger values return false with 0 stored, which lets callers that ignore the
// result go on with a defined number.
bool OrbitFixInt(double v, int32_t* out) {
  *out = 0;
  if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

namespace {

struct OrbitModelElements {
  double a = 0, e = 0, i = 0, omega = 0, node = 0;
};

// Rounds to whole degrees and folds into one turn: 123.4 becomes 123, while 359.6 becomes 360 and
// then 0.
int32_t FixDegrees(double deg) {
  int32_t whole;
  OrbitFixInt(deg + 0.5, &whole);
  whole %= 360;  // the elements are 0..360; larger values would overflow the product
  return whole * kFixDegreeTruncated;
}

// Position in AU to 12 + zoom fraction bits, truncated like the Q24 value
// shifted down; false beyond the 32-bit range.
bool FixPosition(double au, int zoom, int32_t* out) {
  const double q24 = au * 16777216.0;
  *out = 0;
  // The bound lies just under the 64-bit limit, because converting a larger double to int64_t is
  // undefined.
  if (!std::isfinite(q24) || std::fabs(q24) >= 9.0e18) return false;
  // At zoom 5 the shift is 7, which leaves 17 fraction bits, so 1 AU becomes 131072. The caller's
  // clamp of zoom to 1..7 keeps the shift between 5 and 11.
  const int64_t v = static_cast<int64_t>(q24) >> (12 - zoom);
  if (v > INT32_MAX || v < INT32_MIN) return false;
  *out = static_cast<int32_t>(v);
  return true;
}
}  // namespace

void BuildOrbitModel(const CometRecord* comet, int year, int month, int day, int hour, int minute,
                     int gmtOffset, int zoom, OrbitBody bodies[kOrbitBodyCount]) {
  if (zoom < 1) zoom = 1;
  if (zoom > 7) zoom = 7;
  const double scale = std::ldexp(1.0, zoom);
  float xyz[3 * kFastBodySlots] = {};
  float radec[2 * kFastBodySlots] = {};
  // Must run before the two lines below and before the comet's position is computed, since those
  // replace slots 0 and 1 of the array it fills.
  FastPlanetPositionsAt(year, month, day, hour, minute, gmtOffset, PlanetStripView, xyz, radec, 2, 2, 10);
  xyz[0] = xyz[1] = xyz[2] = 0.0f;
  xyz[3] = xyz[4] = xyz[5] = 0.0f;
  const double jd = DateTimeToJD(year, month, day, hour, minute, 0, gmtOffset);
  // Julian centuries from JD 2415020.0, the epoch 1900 January 0.5, as PlanetMeanElements takes
  // them.
  const double T = (jd - 2415020.0) / 36525.0;

  OrbitElements orbit{};
  CometRecord record{};
  bool cometOk = false;
  if (comet) {
    record = *comet;
    // The position is tried only when the elements succeed. If either fails, the comet stays
    // unplaced but keeps its name.
    cometOk = CometOrbitElements(&record, &orbit) == 1 && ComputeOrbitPosition(&orbit, jd, &xyz[3]) == 1;
  }

  for (int k = 0; k < kOrbitBodyCount; ++k) {
    OrbitBody& b = bodies[k];
    b = OrbitBody{};
    OrbitModelElements el;
    if (k == kOrbitCometBody) {
      // Names run to 43 characters; the model keeps 31.
      if (comet) std::snprintf(b.name, sizeof b.name, "%.31s", record.Name);
      if (cometOk) {
        el.e = orbit.Eccentricity;
        el.omega = orbit.ArgPerihelion;
        el.node = orbit.AscendingNode;
        el.i = orbit.Inclination;
        // No semi-major axis for a parabola or a hyperbola.
        el.a = el.e < 1.0 ? orbit.PerihelionDistance / (1.0 - el.e) : 0.0;
        // The kind follows eccentricity: 0.5 gives 0, 0.97 and 1.0 give 1, and 1.2 gives 2. Only
        // kind 0 gets axes below, so a long ellipse of 0.97 is described by q instead.
        b.kind = el.e < 0.9 ? 0 : (el.e <= 1.1 ? 1 : 2);
        OrbitFixInt(double(orbit.PerihelionDistance) * 16777216.0, &b.q);
      }
    } else {
      std::snprintf(b.name, sizeof b.name, "%s", OrbitBodyNames[k]);
      if (k >= 2 && k <= 9) {
        double L;
        PlanetMeanElements(k, T, &L, &el.a, &el.e, &el.i, &el.omega, &el.node);
      } else if (k == 10) {
        // Earth is a plain circle of 1 AU: e and the angles stay 0, so both half axes equal the
        // scale, 32 pixels at zoom 5.
        el.a = 1.0;
      }
    }
    // Kind 0 means e below 0.9 for the comet, so the square root stays real. With q = 1 and e =
    // 0.5, a is 2; at zoom 5 semiMajor is 64 and semiMinor 55. The focal distance ignores zoom and
    // keeps 12 fraction bits, here 4096.
    if (b.kind == 0) {
      OrbitFixInt(scale * el.a, &b.semiMajor);
      OrbitFixInt(scale * std::sqrt(1.0 - el.e * el.e) * el.a, &b.semiMinor);
      OrbitFixInt(el.e * el.a * 4096.0, &b.focal);
    }
    FixOrbitMatrix(b.matrix, FixDegrees(el.omega), FixDegrees(el.node), FixDegrees(el.i));
    b.placed = (k != kOrbitCometBody || cometOk) ? 1 : 0;
    for (int c = 0; c < 3 && b.placed; ++c)
      if (!FixPosition(xyz[3 * k + c], zoom, &b.pos[c])) b.placed = 0;
    // One coordinate out of range discards all three, so no half-filled position remains.
    if (!b.placed) b.pos[0] = b.pos[1] = b.pos[2] = 0;
  }

  OrbitBody& c = bodies[kOrbitCometBody];
  if (!c.placed) return;
  // From the orbit's plane to the ecliptic, in 64 bits so that a far comet
  // cannot wrap.
  int64_t p[3];
  for (int r = 0; r < 3; ++r) {
    int64_t s = 0;
    for (int j = 0; j < 3; ++j) s += int64_t(c.matrix[3 * r + j]) * c.pos[j];
    // The matrix has 24 fraction bits; the shift removes them and returns the sum to the scale of
    // pos.
    p[r] = s >> 24;
    if (p[r] > INT32_MAX || p[r] < INT32_MIN) c.placed = 0;
  }
  if (!c.placed) {
    c.pos[0] = c.pos[1] = c.pos[2] = 0;
    return;
  }
  // Written back only after all three rows are done, because each row needs the old x, y and z.
  for (int r = 0; r < 3; ++r) c.pos[r] = static_cast<int32_t>(p[r]);
  // Distances in doubles: right at any distance, not only below 11.3 AU.
  const double unit = std::ldexp(1.0, 12 + zoom);
  const OrbitBody& earth = bodies[10];
  double d2 = 0, s2 = 0;
  for (int r = 0; r < 3; ++r) {
    // Widening before the subtraction keeps the difference of two 32-bit coordinates from
    // overflowing. Dividing by unit gives AU; at zoom 5 unit is 131072.
    const double d = double(int64_t(c.pos[r]) - earth.pos[r]) / unit;
    const double s = double(c.pos[r]) / unit;
    d2 += d * d;
    s2 += s * s;
  }
  c.earthDistance = static_cast<float>(std::sqrt(d2));
  c.sunDistance = static_cast<float>(std::sqrt(s2));
}

// Hides orbits too large or too small for the current zoom. Jupiter, at 5.2 AU, is 665 pixels at
// zoom 7 and is left out; Earth is 8 pixels at zoom 3 and is left out too, but appears at zoom 4
// with 16. The comet is exempt from the upper limit, the Sun from the lower, and kinds 1 and 2
// pass the lower one because their semiMajor is never filled.
bool OrbitBodyDrawn(const OrbitBody& body, int k) {
  if (!body.placed) return false;
  if (k != kOrbitCometBody && body.semiMajor > 400) return false;
  if (k != 0 && body.semiMajor <= 10 && body.kind == 0) return false;
  return true;
}

void OrbitAxisEnd(const int32_t view[9], int k, int* dx, int* dy) {
  *dx = view[k] >> 20;
  *dy = view[3 + k] >> 20;
}
