/*
 * Fits a mount's pointing errors to stars and corrects positions with the result. A fit gathers
 * true and measured angles, and Solve gives each star two equations, one per axis, with
 * multipliers from PointingRows; the solution lands in PointingCoefficients. ApplyPointingModel
 * builds uncorrected rows for a position and adds the weighted sums to both angles. The
 * coefficients and PointingTermCount are shared state, so a new fit changes what later calls
 * apply. PointingRms compares the readings with CHor and CElv, which FitPointingModel fills.
 */
#include "scope/pointing_model.h"

#include <cmath>
#include <memory>
#include <new>

#include "compute/matrix.h"
#include "records/preferences.h"
#include "platform/core/info.h"
#include "shell/device_utils.h"
#include "shell/program_slips.h"

double PointingCoefficients[kPointingSlots];
int32_t PointingTermCount = 7;

namespace {

constexpr double kPointingModelDegToRadian = 0.0174532925199433;
constexpr double kPointingModelRadianToDeg = 57.29577951308232;

bool PointingModelAltAzimuth() { return Preferences.MountType == 1; }

// Terms a fit of n >= 3 stars solves. An equatorial model has six: its
// seventh slot is empty in both rows and would leave the system singular.
int FitTermCount(int n) {
  // Three stars give six equations, too few for seven unknowns, so only the first four terms are
  // fitted; four stars already give eight.
  if (n == 3) return 4;
  return PointingModelAltAzimuth() ? 7 : 6;
}

struct Fit {
  double a, b, p, q, lst;
};

// Least squares over the stars; 0 with the coefficients filled, else the
// solver's status with every coefficient 0.
int Solve(const Fit* rows, int n, bool corrected) {
  for (double& c : PointingCoefficients) c = 0;
  // One or two stars yield just the two constant offsets, each the mean error of its axis: errors
  // of 0.2 and 0.4 degrees give 0.3 degrees, stored as about 0.005236 radians. PointingTermCount
  // keeps its earlier value, and the other slots, being 0, add nothing.
  if (n < 3) {
    double first = 0, second = 0;
    for (int i = 0; i < n; ++i) {
      first += (rows[i].p - rows[i].a) * kPointingModelDegToRadian;
      second += (rows[i].q - rows[i].b) * kPointingModelDegToRadian;
    }
    PointingCoefficients[0] = first / n;
    PointingCoefficients[1] = second / n;
    return 0;
  }
  const int terms = FitTermCount(n);
  PointingTermCount = terms;
  const int m = 2 * n;
  std::unique_ptr<double[]> system(new (std::nothrow) double[static_cast<size_t>(m) * terms]());
  std::unique_ptr<double[]> rhs(new (std::nothrow) double[m + 2]());
  if (!system || !rhs) return -1;
  ShowWaitCursor(1);
  for (int i = 0; i < n; ++i) {
    double first[kPointingSlots], second[kPointingSlots];
    PointingRows(rows[i].a, rows[i].b, rows[i].lst, terms, corrected, first, second);
    for (int k = 0; k < terms; ++k) {
      system[(2 * i) * terms + k] = first[k];
      system[(2 * i + 1) * terms + k] = second[k];
    }
    rhs[2 * i] = (rows[i].p - rows[i].a) * kPointingModelDegToRadian;
    rhs[2 * i + 1] = (rows[i].q - rows[i].b) * kPointingModelDegToRadian;
  }
  int status = 0;
  // The solver works in place: on success the first entries of rhs are the coefficients, no longer
  // the errors. A NaN or infinity among them turns the status into -1, and the coefficients stay
  // 0.
  LeastSquaresSolve(system.get(), rhs.get(), m, terms, &status);
  if (status == 0)
    for (int k = 0; k < terms; ++k) status |= std::isfinite(rhs[k]) ? 0 : -1;
  if (status == 0)
    for (int k = 0; k < terms; ++k) PointingCoefficients[k] = rhs[k];
  HideWaitCursor(0);
  return status;
}

int FitFrom(const AlignStarRecord* stars, int n, bool corrected) {
  std::unique_ptr<Fit[]> rows(new (std::nothrow) Fit[n]);
  if (!rows) return -1;
  for (int i = 0; i < n; ++i) {
    const AlignStarRecord& s = stars[i];
    // The corrected fit starts from CorrHor and CorrElv, so it sees only the error that the
    // earlier correction left.
    rows[i] = corrected ? Fit{s.CorrHor, s.CorrElv, s.MHor, s.MElv, s.Lst} : Fit{s.Hor, s.Elv, s.MHor, s.MElv, s.Lst};
  }
  return Solve(rows.get(), n, corrected);
}

}  // namespace

void PointingRows(double a, double b, double lstHours, int termCount, bool corrected, double first[kPointingSlots],
                  double second[kPointingSlots]) {
  for (int k = 0; k < kPointingSlots; ++k) first[k] = second[k] = 0;
  const double ar = a * kPointingModelDegToRadian, br = b * kPointingModelDegToRadian;
  const double cb = std::cos(br), sb = std::sin(br), tb = std::tan(br);
  first[0] = 1;
  second[1] = 1;
  if (PointingModelAltAzimuth() && corrected) {
    first[2] = std::tan(ar) * sb;
    first[3] = std::tan(ar) * cb;
  } else {
    // Both multipliers grow steeply as b nears 90 degrees: at 60 degrees 1 / cb is 2, so a
    // coefficient worth 0.1 degree moves the first axis by 0.2.
    first[2] = 1 / cb;
    first[3] = tb;
  }
  if (termCount <= 4) return;
  if (PointingModelAltAzimuth()) {
    second[4] = cb;
    if (!corrected) first[5] = std::sin(ar) * tb;
    second[5] = std::cos(ar);
    if (!corrected) first[6] = -std::cos(ar) * tb;
    second[6] = std::sin(ar);
  } else {
    // Polar-axis misalignment acts on the hour angle.
    const double h = (lstHours * 15 - a) * kPointingModelDegToRadian;
    first[4] = -std::cos(h) * tb;
    second[4] = std::sin(h);
    first[5] = std::sin(h) * tb;
    second[5] = std::cos(h);
  }
}

// The stars are written only after a successful solve; on failure they keep their earlier angles.
// Each prediction uses the star's own Lst.
int FitPointingModel(AlignStarRecord* stars, int n) {
  if (n < 1 || !stars) return 0;
  const int status = FitFrom(stars, n, false);
  if (status != 0) return status;
  for (int i = 0; i < n; ++i) {
    AlignStarRecord& s = stars[i];
    double first = s.Hor, second = s.Elv;
    ApplyPointingModel(&first, &second, s.Lst);
    s.CHor = s.CorrHor = first;
    s.CElv = s.CorrElv = second;
  }
  return 0;
}

int FitPointingModelCorrected(const AlignStarRecord* stars, int n) {
  if (n < 1 || !stars) return 0;
  return FitFrom(stars, n, true);
}

int ApplyPointingModel(double* first, double* second, double lstHours) {
  // The row arrays hold kPointingSlots entries, so a larger count would read past their end; both
  // angles stay unchanged then.
  if (PointingTermCount > kPointingSlots) {
    ReportProgramSlip("more pointing terms than slots:", PointingTermCount);
    return -1;
  }
  double rowA[kPointingSlots], rowB[kPointingSlots];
  PointingRows(*first, *second, lstHours, PointingTermCount, false, rowA, rowB);
  double da = 0, db = 0;
  for (int k = 0; k < PointingTermCount; ++k) {
    da += rowA[k] * PointingCoefficients[k];
    db += rowB[k] * PointingCoefficients[k];
  }
  *first += da * kPointingModelRadianToDeg;
  *second += db * kPointingModelRadianToDeg;
  return 0;
}

double PointingRms(const AlignStarRecord* stars, int n) {
  if (n < 1 || !stars) return 0;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double dh = stars[i].MHor - stars[i].CHor, de = stars[i].MElv - stars[i].CElv;
    sum += dh * dh + de * de;
  }
  return std::sqrt(sum / n);
}

void ClearPointingModel() {
  for (double& c : PointingCoefficients) c = 0;
}
