// How well an extended object shows in the user's telescope under the user's
// sky, after R. N. Clark's visual detection method: the object's contrast
// against the sky compared with the eye's threshold contrast at the
// magnification where the object shows best. Pure computation.
#pragma once

#include <cstdint>

// Background brightness (mag/arcsec^2) against log10 of the optimum apparent
// size (arcminutes).
inline constexpr int kOptimumAnglePoints = 18;
extern const double OptimumAngleTable[2][kOptimumAnglePoints];
// log10 threshold contrast: rows for backgrounds 4 to 27 mag/arcsec^2,
// columns for the log10 apparent sizes of ThresholdSizeColumns.
inline constexpr int kThresholdRows = 24;
inline constexpr int kThresholdColumns = 7;
extern const double ThresholdSizeColumns[kThresholdColumns];
extern const double ThresholdContrastTable[kThresholdRows][kThresholdColumns];

struct TelescopeLimits {
  double limitingMagnitude;
  int32_t lowestMagnification;
};
// D aperture in mm.
TelescopeLimits TelescopeLimit(double apertureMm);

struct Contrast {
  double surfaceBrightness;  // mag/arcsec^2
  double log10Contrast;
  double smallerSize;        // arcminutes
};
// m magnitude, a and b sizes in arcminutes (b > 0), S sky in mag/arcsec^2.
Contrast ObjectContrast(double m, double a, double b, double sky);

struct BestView {
  int32_t magnification;
  double log10Threshold;
};
// The magnification at which an object of the smaller size s shows best
// (between lowest and highest; highest wins when they cross) and the log10
// threshold contrast there. The search stops after 50 passes.
BestView BestMagnification(double sky, double smallerSize, double apertureMm, int32_t lowest, int32_t highest);
// The eye's threshold contrast for an apparent size (arcminutes) on a
// background B (mag/arcsec^2); the tables are extended linearly beyond their
// ends.
double ThresholdContrast(double angleArcmin, double background);
// The apparent size (arcminutes) at which an object is easiest to see on a
// background B; 0 above 360.
double OptimumAngle(double background);

// D aperture and F focal length in mm, S sky in mag/arcsec^2, m magnitude,
// a and b sizes in arcminutes (b <= 0: a disc). Sets the best magnification
// (0 when the object is too faint or has no size) and returns the rating in
// log10 units: above 0 detectable, the larger the easier. Non-finite inputs
// give 0 and 0.
double VisibilityRating(double apertureMm, double focalMm, double sky, double m, double a, double b,
                        int32_t* bestMagnification);
