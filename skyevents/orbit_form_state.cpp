/*
 * Holds the single form state the pages share and the day steps its stepIndex picks from.
 */
#include "skyevents/orbit_form_state.h"

const int32_t OrbitStepDays[kOrbitStepCount] = {1, 2, 5, 7, 10, 14, 30, 60, 90};
OrbitFormStateRecord OrbitFormState;
