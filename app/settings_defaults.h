// The values the settings record and the observing site take at every start.
#pragma once

#include "records/preferences.h"

// Words marked set in the table take their value at every start; words kept
// in a range keep a value read from the settings file when it lies in the
// range, else take their replacement. Also sets SimulationFlag. Returns 1.
int InitPreferences();

// After InitPreferences at a start that read the settings file: the choices
// the user stores on the preference pages (drive, telescope, observer,
// colours, chart, limits, views, check boxes, Telrad radii, formats, GRS
// longitude) take the file's values back. A value outside its popup's rows or
// its field's range keeps the start value. The words of the run (time update,
// date, last form) and the site stay as InitPreferences left them.
void KeepStoredChoices(const PreferencesRecord& stored);
