/*
 * Rates how far an extended object's contrast exceeds the eye's threshold. VisibilityRating drives
 * the rest: it rejects unusable input, takes magnification bounds from the telescope, and gets the
 * object's contrast from ObjectContrast. BestMagnification then alternates between background and
 * optimum angle until they agree, and ThresholdContrast interpolates the table there. Contrast and
 * threshold are both log10, so their difference is the rating. The tables are constant and no call
 * leaves state behind.
 */
#include "catalog/visibility.h"

#include <algorithm>
#include <cmath>

// The first row must stay ascending, since OptimumAngle searches it for the enclosing interval.
const double OptimumAngleTable[2][kOptimumAnglePoints] = {
    {4, 9, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
    {0.97, 1.01, 1.04, 1.07, 1.11, 1.14, 1.2, 1.26, 1.36, 1.49, 1.62, 1.71, 1.79, 1.83, 1.86, 1.9, 1.96, 2.07},
};

const double ThresholdSizeColumns[kThresholdColumns] = {-0.2255, 0.5563, 0.9859, 1.2601, 1.7419, 2.0828, 2.5563};

const double ThresholdContrastTable[kThresholdRows][kThresholdColumns] = {
    {-0.376911, -1.806444, -2.336825, -2.460093, -2.546943, -2.560968, -2.565971},  // 4
    {-0.331451, -1.774717, -2.333688, -2.460781, -2.546521, -2.560729, -2.565756},
    {-0.268183, -1.734482, -2.331011, -2.460521, -2.546681, -2.560819, -2.565837},
    {-0.198177, -1.685101, -2.313951, -2.457228, -2.548051, -2.561529, -2.56646},
    {-0.123815, -1.625192, -2.279119, -2.446245, -2.546321, -2.55969, -2.56457},  // 8
    {-0.042444, -1.552937, -2.229734, -2.421422, -2.534318, -2.55013, -2.555202},
    {0.049842, -1.465538, -2.165945, -2.376266, -2.504717, -2.526875, -2.533309},
    {0.159558, -1.358054, -2.081004, -2.303572, -2.449928, -2.482261, -2.49371},
    {0.293354, -1.22564, -1.967364, -2.196521, -2.363052, -2.40917, -2.431807},  // 12
    {0.455739, -1.067267, -1.818647, -2.053094, -2.24449, -2.308296, -2.349087},
    {0.64999, -0.884068, -1.629165, -1.874059, -2.098851, -2.184839, -2.250534},
    {0.880777, -0.668706, -1.39667, -1.661059, -1.92837, -2.041067, -2.137519},
    {1.15584, -0.395243, -1.126426, -1.417576, -1.729969, -1.872722, -2.003406},  // 16
    {1.482228, -0.041944, -0.824314, -1.147481, -1.502126, -1.676828, -1.842016},
    {1.855923, 0.345791, -0.492425, -0.856105, -1.266128, -1.472054, -1.662449},
    {2.266949, 0.696, -0.131546, -0.550963, -1.056193, -1.28921, -1.482659},
    {2.676, 1.088, 0.206, -0.321, -0.88, -1.137, -1.362},  // 20
    {2.776553, 1.206474, 0.346695, -0.13774, -0.736142, -0.9964, -1.2439},
    {2.930431, 1.382138, 0.535251, 0.032813, -0.560534, -0.8606, -1.1187},
    {3.163406, 1.610655, 0.770789, 0.253144, -0.3895, -0.703, -0.968133},
    {3.464285, 1.903381, 1.033812, 0.494252, -0.203342, -0.525901, -0.8288},  // 24
    {3.821092, 2.256431, 1.326535, 0.760529, 0.0172, -0.2992, -0.6394},
    {4.221, 2.632, 1.699, 1.132, 0.286, -0.051, -0.408},
    {4.61, 3.066, 2.132, 1.585, 0.652, 0.241, -0.121},  // 27
};

namespace {
constexpr int kMaxPasses = 50;

// The value of one threshold row at log10 size l.
double RowValue(const double* row, double l) {
  // Below the first column the value stays flat; above the last, the final segment's slope
  // continues. Between them, j stops at 5 at the latest, so j + 1 stays inside the row.
  const double* col = ThresholdSizeColumns;
  if (l <= col[0]) return row[0];
  if (l >= col[6]) return row[5] + (l - col[5]) / (col[6] - col[5]) * (row[6] - row[5]);
  int j = 0;
  while (j < 5 && !(col[j] < l && l <= col[j + 1])) ++j;
  return row[j] + (l - col[j]) / (col[j + 1] - col[j]) * (row[j + 1] - row[j]);
}
}  // namespace

TelescopeLimits TelescopeLimit(double apertureMm) {
  // For 200 mm this gives magnitude 15.2 and, from 26.6 rounded, a lowest magnification of 27.
  return {2.5 * std::log10(apertureMm * apertureMm) + 3.7,
          static_cast<int32_t>(apertureMm / 25.4 * 3.375 + 0.5)};
}

Contrast ObjectContrast(double m, double a, double b, double sky) {
  // Spreads the magnitude over the ellipse with axes a and b. Magnitude 10 and 1 by 1 arcminute
  // give 18.63; under a sky of 21 the log10 contrast is 0.95.
  const double sb = m + 2.5 * std::log10(a * b * 2827.0);
  return {sb, -0.4 * (sb - sky), b < a ? b : a};
}

double OptimumAngle(double background) {
  const double* x = OptimumAngleTable[0];
  const double* y = OptimumAngleTable[1];
  double v;
  if (background >= 27) {
    // Continues the slope of the last two table points, repeated here as literals: change them
    // together with the table.
    v = 1.96 + (background - 26) * (2.07 - 1.96);
  } else if (background <= x[0]) {
    v = y[0];
  } else {
    int i = 0;
    while (i < kOptimumAnglePoints - 2 && !(x[i] < background && background <= x[i + 1])) ++i;
    v = y[i] + (background - x[i]) / (x[i + 1] - x[i]) * (y[i + 1] - y[i]);
  }
  // Bounds the exponent so the power stays finite.
  v = std::clamp(v, -37.0, 37.0);
  const double angle = std::pow(10.0, v);
  return angle > 360 ? 0 : angle;
}

double ThresholdContrast(double angleArcmin, double background) {
  // Row r stands for background r + 4, and r + 1 must exist too. Background 21.5 gives r = 17 and
  // blends rows 21 and 22 equally. The inner clamp keeps the integer conversion in range.
  const int r = std::clamp(static_cast<int>(std::trunc(std::clamp(background, -1e6, 1e6))) - 4, 0, kThresholdRows - 2);
  const double l = std::log10(angleArcmin);
  const double p = RowValue(ThresholdContrastTable[r], l);
  const double q = RowValue(ThresholdContrastTable[r + 1], l);
  double v;
  if (background < 4)
    v = p;
  else if (background < 27)
    v = p + (background - std::trunc(background)) * (q - p);
  else
    v = q + (background - 27) * (q - p);
  return std::pow(10.0, std::clamp(v, -37.0, 37.0));
}

BestView BestMagnification(double sky, double smallerSize, double apertureMm, int32_t lowest, int32_t highest) {
  const double k = apertureMm * 2.833487 / 25.4;
  double m = 100;
  double next = m;
  double background = sky;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    // Magnifying darkens the background: with 200 mm, k is 22.3, so 100x turns sky 21 into 24.26.
    // The optimum angle is then about 74 arcminutes, so a 1-arcminute object tries 74x next.
    background = sky + 5 * std::log10(m / k);
    next = OptimumAngle(background) / smallerSize;
    // This also catches the 0 that OptimumAngle returns for very dark backgrounds.
    if (next < lowest) next = lowest;
    if (std::fabs(next - m) <= 0.1) break;
    m = next;
  }
  int32_t best = static_cast<int32_t>(std::clamp(next + 0.5, -2e9, 2e9));
  if (best < lowest) best = lowest;
  if (best > highest) best = highest;
  return {best, std::log10(ThresholdContrast(best * smallerSize, background))};
}

double VisibilityRating(double apertureMm, double focalMm, double sky, double m, double a, double b,
                        int32_t* bestMagnification) {
  int32_t unused;
  int32_t& best = bestMagnification ? *bestMagnification : unused;
  // Set before the checks, so each early return leaves 0.
  best = 0;
  for (double v : {apertureMm, focalMm, sky, m, a, b})
    if (!std::isfinite(v)) return 0;
  if (a <= 0 || apertureMm <= 0 || focalMm <= 0) return 0;
  if (b <= 0) b = a;
  const TelescopeLimits limits = TelescopeLimit(apertureMm);
  int32_t lowest = limits.lowestMagnification;
  // With 200 mm aperture and 2000 mm focal length, 40 replaces 27 as lowest, and highest stays
  // 300.
  if (lowest < focalMm / 50) lowest = static_cast<int32_t>(focalMm / 50);
  int32_t highest = static_cast<int32_t>(1.5 * apertureMm);
  if (highest > focalMm / 4) highest = static_cast<int32_t>(focalMm / 4);
  if (m > limits.limitingMagnitude) return 0;
  const Contrast c = ObjectContrast(m, a, b, sky);
  const BestView view = BestMagnification(sky, c.smallerSize, apertureMm, lowest, highest);
  best = view.magnification;
  const double rating = c.log10Contrast - view.log10Threshold;
  // Finite but extreme sizes can still overflow in a * b; the rating is then 0, though best stays
  // set.
  return std::isfinite(rating) ? rating : 0;
}
