/*
 * Builds a 3x3 matrix that turns equatorial direction cosines into telescope ones, and fits the
 * mount's error terms around it. InitAlignMatrix derives the matrix from two stars;
 * EquatorialToTelescope applies it and TelescopeToEquatorial its inverse, and both refuse until it
 * is built. They share AlignMatrix, AlignRefTime and MountErrorTerms, so after a change to Z1, Z2
 * or Z3 the matrix must be built again before results agree. FitMountErrors does that through
 * EvaluateAlignment for each trial value, then fits the pointing model to the corrected angles.
 */
#include "scope/alignment.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "compute/angle_format.h"
#include "compute/matrix.h"
#include "records/preferences.h"
#include "scope/encoders.h"
#include "scope/pointing_model.h"
#include "platform/core/info.h"
#include "shell/device_utils.h"
#include "shell/fields.h"
#include "shell/text_buffer.h"

double AlignMatrix[9];
double AlignRefTime;
double MountErrorTerms[5];

namespace {

constexpr double kDegToRadian = 0.0174532925199433;
constexpr double kRadianToDeg = 57.29577951308232;
constexpr double kTurnRad = 6.283185307179586;
constexpr int kMeanErrorField = 2112;

int alignDone = 0;

bool AltAzimuth() { return Preferences.MountType == 1; }

// Telescope direction cosines of an elevation and a (mirrored) horizontal
// angle, radians, through the Z1-Z3 model.
void TelescopeCosines(double e, double h, double out[3]) {
  // Z1 and Z2 enter as first-order additions, so the vector is slightly longer than one: its
  // squared length is 1 + (z2 - z1 sin(e + z3))^2. With all terms zero it is the plain unit vector
  // of the two angles.
  const double z1 = MountErrorTerms[0], z2 = MountErrorTerms[1], z3 = MountErrorTerms[2];
  const double ce = std::cos(e + z3), se = std::sin(e + z3), ch = std::cos(h), sh = std::sin(h);
  out[0] = ch * ce - sh * z2 + sh * se * z1;
  out[1] = sh * ce + ch * z2 - ch * se * z1;
  out[2] = se;
}

void EquatorialCosines(double a, double dec, double out[3]) {
  out[0] = std::cos(dec) * std::cos(a);
  out[1] = std::cos(dec) * std::sin(a);
  out[2] = std::sin(dec);
}

// l1 x l2 scaled to one; false when shorter than 1e-7.
bool UnitCross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
  const double length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  // Written as a negated >= so that a NaN length is refused as well.
  if (!(length >= 1e-7)) return false;
  for (int i = 0; i < 3; ++i) out[i] /= length;
  return true;
}

void Columns(const double c1[3], const double c2[3], const double c3[3], double m[9]) {
  for (int r = 0; r < 3; ++r) {
    m[r * 3] = c1[r];
    m[r * 3 + 1] = c2[r];
    m[r * 3 + 2] = c3[r];
  }
}

// Tests just the five fields that enter the matrix; the computed angles may hold anything.
bool Finite(const AlignStarRecord& s) {
  return std::isfinite(s.Time) && std::isfinite(s.Ra) && std::isfinite(s.Dec) && std::isfinite(s.Hor) &&
         std::isfinite(s.Elv);
}

// The result lies above -pi and up to +pi: 359 degrees becomes -1, and exactly -pi is moved to
// +pi.
double WrapHalfTurn(double angle) {
  angle = std::remainder(angle, kTurnRad);
  return angle <= -std::numbers::pi ? angle + kTurnRad : angle;
}

}  // namespace

int IsAlignDone() { return alignDone; }
void SetAlignDone() { alignDone = 1; }
void ClearAlignDone() { alignDone = 0; }

// A reading of 30 becomes 330, and mirroring again gives 30 back. A reading of 0 becomes 360, not
// 0, which makes no difference to the sines and cosines taken of it.
double MirrorHorizontalDeg(double readingDeg) { return AltAzimuth() ? 360.0 - readingDeg : readingDeg; }
double MirrorHorizontalRad(double angleRad) { return AltAzimuth() ? kTurnRad - angleRad : angleRad; }

// A negative difference means the clock passed midnight. With T0 at 23:00 (345 degrees) and a star
// timed 01:00 (15 degrees), -330 becomes 30 degrees, two hours.
double SinceRefTimeRad(double timeDeg) {
  double t = timeDeg * kDegToRadian - AlignRefTime;
  if (t < 0) t += kTurnRad;
  return t;
}

bool SiderealTermApplies() { return AltAzimuth() || IsEncoderDrive(); }

// One hour after T0 (15 degrees) the turn is 15.041 degrees, so a right ascension of 90 degrees
// becomes 74.959. TelescopeToEquatorial adds the same turn back; the two must stay in step.
double AlignHourAngleRad(double raRad, double sinceRefRad) {
  return SiderealTermApplies() ? raRad - kSiderealRate * sinceRefRad : raRad;
}

void SetAlignStar(AlignStarRecord* star, const char* time, const char* ra, const char* dec, const char* hor,
                  const char* elv, const char* name) {
  if (!star || !time || !ra || !dec || !hor || !elv) return;
  if (*time) star->Time = HMSStrToDeg(time);
  if (*ra) star->Ra = HMSStrToDeg(ra);
  if (*dec) star->Dec = DMSStrToDeg(dec);
  if (*hor) star->Hor = DMSStrToDeg(hor);
  if (*elv) star->Elv = DMSStrToDeg(elv);
  if (name && *name) std::snprintf(star->name, sizeof star->name, "%s", name);
}

// Each frame gets three columns: the two star directions and their unit normal. The matrix is the
// telescope columns times the inverse of the equatorial ones, so it carries both stars exactly
// onto their readings.
int InitAlignMatrix(const char* timeText, const AlignStarRecord* star1, const AlignStarRecord* star2) {
  // Cleared first, so a rebuild that fails leaves the program unaligned and not working with the
  // previous matrix.
  ClearAlignDone();
  if (!timeText || !star1 || !star2) return 0;
  const double t0 = HMSStrToDeg(timeText) * kDegToRadian;
  // Text that is no number must not reach the matrix.
  if (!std::isfinite(t0) || !Finite(*star1) || !Finite(*star2)) return 0;
  // Must be stored before the loop, since SinceRefTimeRad counts each star's time from it.
  AlignRefTime = t0;
  double l[3][3], e[3][3];
  const AlignStarRecord* stars[2] = {star1, star2};
  for (int i = 0; i < 2; ++i) {
    const AlignStarRecord& s = *stars[i];
    const double a = AlignHourAngleRad(s.Ra * kDegToRadian, SinceRefTimeRad(s.Time));
    TelescopeCosines(s.Elv * kDegToRadian, MirrorHorizontalDeg(s.Hor) * kDegToRadian, l[i]);
    EquatorialCosines(a, s.Dec * kDegToRadian, e[i]);
  }
  // Two directions alone do not fix a rotation in space; the normal supplies the third. When the
  // readings are parallel there is no normal and the columns could not be inverted.
  if (!UnitCross(l[0], l[1], l[2])) {
    // Two readings of one place (the mount not moved between its Reads)
    // span no plane: say which, and what to do.
    const bool same = l[0][0] * l[1][0] + l[0][1] * l[1][1] + l[0][2] * l[1][2] > 0;
    ShowInfo(same ? "Both scope readings are the same place." : "The two scope readings are opposite places.",
             "Move the mount to each star, then tap its Read.");
    return 0;
  }
  if (!UnitCross(e[0], e[1], e[2])) return 0;
  double tel[9], eq[9], eqInverse[9];
  Columns(l[0], l[1], l[2], tel);
  Columns(e[0], e[1], e[2], eq);
  if (!MatInverse3(eq, eqInverse)) return 0;
  MatMul3(tel, eqInverse, AlignMatrix);
  SetAlignDone();
  return 1;
}

// Uses the error terms as they stand now, so it agrees with InitAlignMatrix only while those are
// unchanged. Readings that are not finite give false, so false alone does not mean that the pair
// is usable.
bool ReadingsSpanNoPlane(const AlignStarRecord& star1, const AlignStarRecord& star2) {
  double l1[3], l2[3], cross[3];
  TelescopeCosines(star1.Elv * kDegToRadian, MirrorHorizontalDeg(star1.Hor) * kDegToRadian, l1);
  TelescopeCosines(star2.Elv * kDegToRadian, MirrorHorizontalDeg(star2.Hor) * kDegToRadian, l2);
  return Finite(star1) && Finite(star2) && !UnitCross(l1, l2, cross);
}

int EquatorialToTelescope(AlignStarRecord* star) {
  if (!IsAlignDone() || !star) return 0;
  double eq[3], v[3];
  EquatorialCosines(AlignHourAngleRad(star->Ra * kDegToRadian, SinceRefTimeRad(star->Time)),
                    star->Dec * kDegToRadian, eq);
  MatVecMul3(AlignMatrix, eq, v);
  // The error terms keep the matrix from being an exact rotation, so the third cosine can pass 1,
  // outside the range of asin. Scaling leaves the horizontal angle alone, as atan2 depends only on
  // the ratio and signs.
  if (std::fabs(v[2]) > 1) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 1e-8)
      for (double& c : v) c /= length;
  }
  double h = std::atan2(v[1], v[0]);
  if (h < 0) h += kTurnRad;
  star->CHor = MirrorHorizontalRad(h);
  star->CElv = std::asin(std::fmax(-1.0, std::fmin(1.0, v[2])));
  return 1;
}

int TelescopeToEquatorial(double time, double hor, double elv, double* raHours, double* decDeg) {
  if (!IsAlignDone()) return 0;
  double l[3], inverse[9], v[3];
  TelescopeCosines(elv * kDegToRadian, MirrorHorizontalDeg(hor) * kDegToRadian, l);
  if (!MatInverse3(AlignMatrix, inverse)) return 0;
  MatVecMul3(inverse, l, v);
  *decDeg = std::asin(std::fmax(-1.0, std::fmin(1.0, v[2]))) * kRadianToDeg;
  double ra = std::atan2(v[1], v[0]);
  // Puts back the sidereal turn that AlignHourAngleRad took off when the matrix was built.
  if (SiderealTermApplies()) ra += kSiderealRate * SinceRefTimeRad(time);
  ra = std::fmod(ra, kTurnRad);
  if (ra < 0) ra += kTurnRad;
  *raHours = ra * kRadianToDeg / 15;
  // A tiny negative angle plus a whole turn can round to the full turn, which would read as 24
  // hours and not 0.
  if (*raHours >= 24) *raHours -= 24;
  return 1;
}

// Undoes TelescopeCosines to first order: the Z1 and Z2 terms have the opposite signs and Z3 is
// subtracted where it was added there. The horizontal result is brought into one turn before Z5 is
// taken off, so it may end slightly outside 0 to 2 pi.
void ApplyMountErrors(double* elevation, double* horizontal) {
  const double z1 = MountErrorTerms[0], z2 = MountErrorTerms[1];
  // Both inputs are copied first because the new horizontal angle depends on the old elevation
  // too.
  const double e = *elevation, h = *horizontal;
  const double ce = std::cos(e), se = std::sin(e), ch = std::cos(h), sh = std::sin(h);
  const double l = ch * ce + sh * z2 - sh * se * z1;
  const double m = sh * ce - ch * z2 + ch * se * z1;
  double out = std::atan2(m, l);
  if (out < 0) out += kTurnRad;
  *horizontal = out - MountErrorTerms[4];
  *elevation = e - MountErrorTerms[2] - MountErrorTerms[3];
}

// Expects CHor and CElv in degrees, as EvaluateAlignment leaves them, not the radians straight
// from EquatorialToTelescope.
double MeanAlignError(const AlignStarRecord* stars, int n) {
  if (!stars || n < 1) return 0;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const AlignStarRecord& s = stars[i];
    double l[3];
    TelescopeCosines(s.MElv * kDegToRadian, MirrorHorizontalDeg(s.MHor) * kDegToRadian, l);
    double a = std::atan2(l[1], l[0]);
    if (a < 0) a += kTurnRad;
    // A star near the zero of the axis must not count a whole turn.
    const double dh = WrapHalfTurn(MirrorHorizontalDeg(s.CHor) * kDegToRadian - a);
    const double de = s.CElv * kDegToRadian - std::asin(std::fmax(-1.0, std::fmin(1.0, l[2])));
    sum += std::sqrt(de * de + dh * dh);
  }
  return sum / n;
}

double EvaluateAlignment(const char* timeText, const AlignStarRecord* star1, const AlignStarRecord* star2,
                         AlignStarRecord* stars, int n) {
  // The error terms shape the two stars' telescope cosines, so each trial value needs its own
  // matrix.
  InitAlignMatrix(timeText, star1, star2);
  for (int i = 0; i < n; ++i) {
    if (i % 5 == 0) ShowWaitCursor(1);
    EquatorialToTelescope(&stars[i]);
    stars[i].CHor *= kRadianToDeg;
    stars[i].CElv *= kRadianToDeg;
  }
  return MeanAlignError(stars, n);
}

double ShowMeanError(const AlignStarRecord* stars, int n) {
  // AlignMethod chooses which error is shown: the pointing model's own figure or the mean over the
  // stars.
  const double value = Preferences.AlignMethod != 0 ? PointingRms(stars, n) : MeanAlignError(stars, n) * kRadianToDeg;
  if (n >= 1 && stars) {
    DMSToStr(txtBuffer, value, sizeof txtBuffer);
    SetField(kMeanErrorField, txtBuffer);
  } else {
    SetField(kMeanErrorField, "No stars");
  }
  return value;
}

// A search along one term at a time. The step runs from 10 degrees down to 1e-7 degree in factors
// of ten, and at each size the three terms are swept in order of sensitivity. MountErrorTerms, the
// matrix and the stars' computed angles are overwritten throughout.
int FitMountErrors(const char* timeText, const AlignStarRecord* star1, const AlignStarRecord* star2,
                   AlignStarRecord* stars, int n) {
  double* z = MountErrorTerms;
  z[0] = z[1] = z[2] = 0;
  const double base = EvaluateAlignment(timeText, star1, star2, stars, n);
  constexpr double kProbeRad = 1.7453292519943297e-9;  // 1e-7 degree
  double gradient[3];
  for (int j = 0; j < 3; ++j) {
    z[j] += kProbeRad;
    // Only the ranking of the three figures is used, so the common divisor does not affect the
    // search.
    gradient[j] = (EvaluateAlignment(timeText, star1, star2, stars, n) - base) / 1e-7;
  }
  // The most sensitive term first; ties keep Z1, Z2, Z3.
  int order[3] = {0, 1, 2};
  for (int i = 1; i < 3; ++i)
    for (int k = i; k > 0 && std::fabs(gradient[order[k]]) > std::fabs(gradient[order[k - 1]]); --k)
      std::swap(order[k], order[k - 1]);
  // Takes the probe amounts out again, so the search starts from the same zero terms as base.
  z[0] = z[1] = z[2] = 0;
  int count = 5;
  double step = 1.74532925199433;  // 100 degrees
  // Z1 and Z2 are coupled: one sweep per step size leaves the search far up
  // the valley between them, so each step size sweeps again while a sweep
  // still lowers the error. Equal errors at both ends of a bracket end that
  // term only, not the whole fit.
  constexpr double kSweepGainRad = 1e-10;
  constexpr int kMaxSweeps = 100;
  double error = base;
  do {
    step /= 10;
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
      const double before = error;
      for (int k = 0; k < 3; ++k) {
        double& term = z[order[k]];
        // With the term at 0 and a step of 10 degrees the bracket is -10 to 10. If the error is
        // larger at 10, b moves to 0 and the bracket is -10 to 0. At most seven halvings bring its
        // width below step / 50.
        double a = term - step, b = term + step;
        term = a;
        double fa = EvaluateAlignment(timeText, star1, star2, stars, n);
        term = b;
        double fb = EvaluateAlignment(timeText, star1, star2, stars, n);
        bool atB = true;  // the term keeps the value it was last evaluated at
        count += 2;
        ShowMeanError(stars, n);
        while (std::fabs(b - a) >= step / 50 && std::fabs(std::fabs(fb) - std::fabs(fa)) >= 1e-8) {
          if (std::fabs(fb) > std::fabs(fa)) {
            b = a + (b - a) / 2;
            term = b;
            fb = EvaluateAlignment(timeText, star1, star2, stars, n);
            atB = true;
          } else {
            a = b - (b - a) / 2;
            term = a;
            fa = EvaluateAlignment(timeText, star1, star2, stars, n);
            atB = false;
          }
          ++count;
        }
        // The last evaluation was made at the value the term keeps, so error, the matrix and the
        // stars' computed angles belong together when the next term starts.
        error = atB ? fb : fa;
      }
      if (!(before - error >= kSweepGainRad)) break;
    }
  } while (step >= 1e-8);

  // Zeroed before the loop because ApplyMountErrors subtracts both; old values would otherwise be
  // part of the offsets measured below.
  z[3] = z[4] = 0;
  ClearPointingModel();
  double minEl = 0, maxEl = 0, minAz = 0, maxAz = 0;
  for (int i = 0; i < n; ++i) {
    // Works on a copy, since EquatorialToTelescope writes radians and stars keeps its computed
    // angles in degrees.
    AlignStarRecord copy = stars[i];
    EquatorialToTelescope(&copy);
    // Mirrors back to the telescope's own direction, which ApplyMountErrors works in; CorrHor
    // below returns to the reading's direction.
    copy.CHor = MirrorHorizontalRad(copy.CHor);
    ApplyMountErrors(&copy.CElv, &copy.CHor);
    // An equatorial mount's reading is the angle itself.
    stars[i].CorrHor = AltAzimuth() ? 360 - copy.CHor * kRadianToDeg : copy.CHor * kRadianToDeg;
    stars[i].CorrElv = copy.CElv * kRadianToDeg;
    const double dEl = stars[i].CorrElv - stars[i].MElv;
    // Wrapped so that 359.9 against a measured 0.1 counts as -0.2 and not 359.8, which would ruin
    // the midrange.
    const double dAz = WrapHalfTurn((stars[i].CorrHor - stars[i].MHor) * kDegToRadian) * kRadianToDeg;
    // Elevation offsets from -0.1 to 0.3 give a Z4 of 0.1 degree, leaving -0.2 to 0.2. With no
    // stars the limits stay 0, and so do Z4 and Z5.
    if (i == 0 || dEl < minEl) minEl = dEl;
    if (i == 0 || dEl > maxEl) maxEl = dEl;
    if (i == 0 || dAz < minAz) minAz = dAz;
    if (i == 0 || dAz > maxAz) maxAz = dAz;
  }
  FitPointingModelCorrected(stars, n);
  // Midranges of the offsets left; the horizontal sign follows the mirror.
  z[3] = (minEl + maxEl) / 2 * kDegToRadian;
  z[4] = (AltAzimuth() ? -1 : 1) * (minAz + maxAz) / 2 * kDegToRadian;
  HideWaitCursor(0);
  int used = std::snprintf(txtBuffer, sizeof txtBuffer, "Converge in %d iteration", count);
  // snprintf returns the length it needed, so used can pass the buffer's size; the test stops the
  // loop before the remaining size would wrap around.
  for (int k = 0; k < 3 && used >= 0 && used < static_cast<int>(sizeof txtBuffer); ++k) {
    char angle[64];
    DMSToStr(angle, z[k] * kRadianToDeg, sizeof angle);
    used += std::snprintf(txtBuffer + used, sizeof txtBuffer - used, "\nz%d :%s", k, angle);
  }
  ShowInfo(txtBuffer, "");
  return count;
}
