// Form 2600 "ObserverLog": the list of notes and the note being written or
// edited, with the sky of its date beside the fields.
#pragma once

#include <cstdint>
#include <string>

// 0 or 1 list mode, 2 new note, 3 the note read from its file.
extern int32_t ObsLogMode;
// 1 when OpenObserverLogEntry opened the form: saving or cancelling goes back.
extern int32_t ObsLogReturnFlag;
struct ObsLogDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// The local date and time of the note shown.
extern ObsLogDateTime ObsLogTime;

// A new note for the chart list's current object; the form returns to the
// form that called it.
void OpenObserverLogEntry(int unused = 0);

// The date form lies above the catalogue: the program's start installs its
// SelectDateTime (six local values in and out; 1 when a moment was chosen).
using ObsLogDateSelector = int (*)(int* year, int* month, int* day, int* hour, int* minute, int* second);
void SetObsLogDateSelector(ObsLogDateSelector select);

// The picture of a note: "%04d%02d%02d%s" of the date and the name, cut at
// its first ','.
std::string ObsLogPictureName(int year, int month, int day, const char* name);
