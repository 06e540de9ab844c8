// The program's own telescope alignment: Taki's two-star matrix, the model of
// three mount errors and its fit, and the alignment kept between runs.
//
// Angles: star records hold degrees (Time and Ra in degrees of time), except
// CHor and CElv straight after EquatorialToTelescope (radians). The matrix
// carries equatorial direction cosines into the telescope's own frame.
#pragma once

#include "services/align_star.h"

inline constexpr double kSiderealRate = 1.002737909350795;

// T, row by row: telescope cosines = T x equatorial cosines.
extern double AlignMatrix[9];
// T0, radians of time.
extern double AlignRefTime;
// Z1 axes non-perpendicular, Z2 collimation, Z3 elevation zero point (these
// enter the direction cosines), Z4 elevation and Z5 horizontal offsets (only
// in ApplyMountErrors). Radians; index 0 is Z1.
extern double MountErrorTerms[5];

int IsAlignDone();
void SetAlignDone();
void ClearAlignDone();

// Alt-azimuth mounts count the horizontal axis the other way: 360 - reading.
double MirrorHorizontalDeg(double readingDeg);
double MirrorHorizontalRad(double angleRad);
// Radians of time since T0 for a time in degrees of time, within one turn.
double SinceRefTimeRad(double timeDeg);
// The equatorial angle (radians) of a right ascension (radians) at that time:
// less the sidereal turn for alt-azimuth mounts and encoder boxes.
double AlignHourAngleRad(double raRad, double sinceRefRad);
bool SiderealTermApplies();

// Replaces the fields whose text is not empty: times as hours, angles as
// degrees (plain decimals accepted); a name of at most 19 characters. Nothing
// when the record or an angle text is missing.
void SetAlignStar(AlignStarRecord* star, const char* time, const char* ra, const char* dec, const char* hor,
                  const char* elv, const char* name);
// The matrix from two stars; 1, or 0 (not aligned). Readings of one
// telescope position (or of opposite ones) say so in a box; one sky position
// fails silently.
int InitAlignMatrix(const char* timeText, const AlignStarRecord* star1, const AlignStarRecord* star2);
// True when the two stars' readings are one telescope position or opposite
// ones: InitAlignMatrix refuses them, and has said why.
bool ReadingsSpanNoPlane(const AlignStarRecord& star1, const AlignStarRecord& star2);
// CHor and CElv (radians; CHor in the reading's direction) from Time, Ra and
// Dec; 0 and nothing written when not aligned.
int EquatorialToTelescope(AlignStarRecord* star);
// Time in degrees of time, readings in degrees; right ascension in hours
// (0-24) and declination in degrees. 0 when not aligned.
int TelescopeToEquatorial(double time, double hor, double elv, double* raHours, double* decDeg);
// Ideal elevation and horizontal angle (radians) replaced by the axis
// readings; the caller mirrors an alt-azimuth angle before and after.
void ApplyMountErrors(double* elevation, double* horizontal);
// Mean angular distance (radians) of the computed angles (degrees) from the
// measured readings taken through the error model.
double MeanAlignError(const AlignStarRecord* stars, int n);
// New matrix, the stars' computed angles in degrees; MeanAlignError.
double EvaluateAlignment(const char* timeText, const AlignStarRecord* star1, const AlignStarRecord* star2,
                         AlignStarRecord* stars, int n);
// The error in degrees into the active form's "Mean Error :" field.
double ShowMeanError(const AlignStarRecord* stars, int n);
// Fits Z1-Z5 over the stars and refits the pointing model; the evaluation count.
int FitMountErrors(const char* timeText, const AlignStarRecord* star1, const AlignStarRecord* star2,
                   AlignStarRecord* stars, int n);
