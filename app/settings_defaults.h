// The values the settings record and the observing site take at every start.
#pragma once

// Words marked set in the table take their value at every start; words kept
// in a range keep a value read from the settings file when it lies in the
// range, else take their replacement. Also sets SimulationFlag. Returns 1.
int InitPreferences();
