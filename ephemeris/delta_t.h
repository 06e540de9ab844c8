// The program's Delta T: the user's value (Preferences.CurrentDeltaT) for the
// device clock's year, the model for every other year. The computation takes
// the setting as an argument (DeltaTFor in compute/sidereal.h); these read it.
#pragma once

#include "compute/sidereal.h"

// The setting the program holds: the device clock's year and
// Preferences.CurrentDeltaT.
DeltaTSetting CurrentDeltaTSetting();

// DeltaTFor with CurrentDeltaTSetting(). Callers needing whole seconds
// truncate.
double DeltaT(int year, int month, int day);
