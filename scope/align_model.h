// The two-star alignment, the mount errors and the pointing model as the
// drive dispatcher uses them. Until the alignment is built: never aligned,
// and the models change nothing.
#pragma once

#include <cstdint>

// One alignment star, 32 words.
struct AlignStarRecord {
  int32_t source = -1;
  char name[20] = {};
  double Time = 0;  // degrees of time
  double Ra = 0;    // degrees
  double Dec = 0;
  double Hor = 0, Elv = 0;    // axis readings, degrees
  double CHor = 0, CElv = 0;  // computed angles (radians after EquatorialToTelescope)
  double MHor = 0, MElv = 0;
  double CorrHor = 0, CorrElv = 0;
  double Lst = 0;
  int32_t catalogCode = 0;
  int32_t spare = 0;
};
static_assert(sizeof(AlignStarRecord) == 128);

int IsAlignDone();
// Fills CHor and CElv (radians) from Time, Ra and Dec; 0 when not aligned.
int EquatorialToTelescope(AlignStarRecord* star);
// Time in degrees of time, axis readings in degrees; 0 when not aligned.
int TelescopeToEquatorial(double time, double hor, double elv, double* raHours, double* decDeg);
// Elevation and horizontal angle, radians, replaced by the axis readings.
void ApplyMountErrors(double* elevation, double* horizontal);
// Both angles in degrees, each gains its model correction; 0, or -1 refused.
int ApplyPointingModel(double* first, double* second);
