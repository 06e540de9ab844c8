/*
 * Reports no alignment and returns 0 from the conversions, leaving outputs and angles as they
 * were.
 */
#include "scope/align_model.h"

int IsAlignDone() { return 0; }
int EquatorialToTelescope(AlignStarRecord*) { return 0; }
int TelescopeToEquatorial(double, double, double, double*, double*) { return 0; }
void ApplyMountErrors(double*, double*) {}
int ApplyPointingModel(double*, double*) { return 0; }
