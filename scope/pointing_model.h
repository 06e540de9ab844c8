// The pointing model: a linear model of a mount's errors fitted by least
// squares from stars with true and measured axis positions. It predicts
// measured minus true. Equatorial terms IH, ID, CH, NP, MA, ME (MA and ME on
// the hour angle); alt-azimuth terms in slots 1-7.
#pragma once

#include <cstdint>

#include "services/align_star.h"

inline constexpr int kPointingSlots = 8;
// Radians, slot 1 first; slot 8 is never fitted.
extern double PointingCoefficients[kPointingSlots];
// Slots in use: 4 after a three-star fit, 6 (equatorial) or 7 (alt-azimuth)
// after a fit of four or more.
extern int32_t PointingTermCount;

// The multipliers of each slot for one position: A first-axis and B
// second-axis angle, degrees; lstHours gives the hour angle of equatorial
// rows. corrected: the alt-azimuth first-axis row of the mount-error fit.
void PointingRows(double a, double b, double lstHours, int termCount, bool corrected, double first[kPointingSlots],
                  double second[kPointingSlots]);
// Fits from Hor, Elv, MHor, MElv, then writes CHor/CElv and CorrHor/CorrElv.
// 0, or the solver's status (-1: nothing could be fitted, coefficients 0).
int FitPointingModel(AlignStarRecord* stars, int n);
// The same from CorrHor and CorrElv, writing nothing into the stars.
int FitPointingModelCorrected(const AlignStarRecord* stars, int n);
// Degrees in, each gains its correction; lstHours is the sidereal time of
// the moment (hour angle of equatorial terms). 0, or -1 refused.
int ApplyPointingModel(double* first, double* second, double lstHours);
// Root mean square over the stars of the distance between measured readings
// and computed angles, degrees; 0 without stars.
double PointingRms(const AlignStarRecord* stars, int n);
// Zeroes the coefficients; the term count stays.
void ClearPointingModel();
