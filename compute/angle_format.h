// Angle and time texts: right ascensions, declinations, hours and angles as
// the user sees and types them, in one of four formats:
//   0 decimal ("23.7500"), 1 colons ("23:45:00", "-70:45:00"),
//   2 unit letters ("23h45m00", "-70°45'00"), 3 tenths of a minute
//   ("23h45.0", "-70°45.0").
// The writers named ...Text take the format; the program's named writers
// (HMSToStr, DMSToStr ...) read the RA and Dec format settings
// (Preferences.RaFormat, Preferences.DecFormat) at every call.
// Texts are Windows-1252; the degree sign is the byte 0xB0. Writers fill the
// caller's buffer (its size defaults to kTxtBufferSize), cut to fit, and
// return it. ParseSexagesimal, which reads the typed forms, is in
// compute/number_text.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compute/fixed_trig.h"
#include "compute/number_text.h"

// Degrees from "-12:30:00", "12:30.5" or decimal "12.5"; the sign is taken from
// the text's first character, so "-00:30" is -0.5.
double DMSStrToDeg(const char* text);
// The same operation under the name some callers use.
double DecStrToDeg(const char* text);
// Degrees from an hours text ("01:30:00" or "1.5" give 22.5); no sign handling.
double HMSStrToDeg(const char* text);

// A form field's typed angle or time, checked: blanks, an optional sign,
// then one to three numbers ("12:30:15", "12h30m15s", "-70\xB0 45' 00",
// "12:30.5", "12.5"), the second and third below 60, a decimal fraction on
// the last only, each followed by blanks or a mark (":", "h", "m", "s", "d",
// "'", '"', "*", the degree sign). True with the value (the text's own unit)
// when it lies in [low, high]; false for anything else, a run of more than
// nine digits included, leaving value as it was.
bool ReadTypedAngle(const char* text, double low, double high, double* value);

enum AngleTextFormat : int {
  kAngleTextDecimal = 0,
  kAngleTextColons = 1,
  kAngleTextUnitLetters = 2,
  kAngleTextTenthsOfMinute = 3,
};

// Hours (brought into [0, 24]) in the format, rounded to the second (format
// 3: to the tenth of a minute). An unknown format writes "23h45m00" and says
// so.
char* HoursText(char* out, double hours, int format, size_t outSize = kTxtBufferSize);
// Signed degrees in the format, rounded to the second (format 3 truncates to
// the tenth of a minute); unknown formats use colons, silently.
char* DegreesText(char* out, double degrees, int format, size_t outSize = kTxtBufferSize);
// Fixed-point hours (292818 units per hour: a right ascension's FixAngle
// divided by 15, 0 or more) in the format; format 0 gives thousandths of an
// hour, format 3 hundredths of a minute. An unknown format writes "05h30m00"
// and says so.
char* FixHoursText(char* out, int32_t fixHours, int format, size_t outSize = kTxtBufferSize);
// A FixAngle (292818 units per degree) in the format; format 0 gives
// thousandths of a degree.
char* FixDegreesText(char* out, FixAngle angle, int format, size_t outSize = kTxtBufferSize);

// A time of day to the nearest minute: minutes from the day's midnight, 0
// to 1439; days, when given, receives how many days after the date (below
// 0: before) the rounded time falls: 23.9995 h gives 0 and 1. Every time of
// an event shown to the minute is rounded so (half a minute up), never cut.
// A time that is not finite gives 0.
int MinuteOfDay(double hours, int* days = nullptr);
// Hours to the nearest minute (MinuteOfDay) in the format, without seconds:
// "23:45" (format 1), "23h45" (formats 2 and 3), "23.75" (decimal: the
// rounded minute in hundredths of an hour). An unknown format writes "23h45".
char* HoursToMinuteText(char* out, double hours, int format, size_t outSize = kTxtBufferSize);
// Signed degrees to the nearest minute of arc in the format, without
// seconds: "-70:45", "-70\xB045" (formats 2 and 3), "-70.75"; no sign when it
// rounds to 0.
char* DegreesToMinuteText(char* out, double degrees, int format, size_t outSize = kTxtBufferSize);

// The program's writers, in the formats of the settings.
// HoursText in the RA format.
char* HMSToStr(char* out, double hours, size_t outSize = kTxtBufferSize);
// DegreesText in the Dec format.
char* DMSToStr(char* out, double degrees, size_t outSize = kTxtBufferSize);
// FixHoursText in the RA format.
char* HmsFixToStr(char* out, int32_t fixHours, size_t outSize = kTxtBufferSize);
// FixDegreesText in the Dec format.
char* DmsFixToStr(char* out, FixAngle angle, size_t outSize = kTxtBufferSize);

// HoursToMinuteText in the RA format.
char* HMToStr(char* out, double hours, size_t outSize = kTxtBufferSize);
// DegreesToMinuteText in the Dec format.
char* DMToStr(char* out, double degrees, size_t outSize = kTxtBufferSize);

// Degrees (brought into [0, 360]) as hours "%02d:%02d:%02d", truncated,
// whatever the formats.
char* DegToHMSStr(char* out, double degrees, size_t outSize = kTxtBufferSize);
// |angle| in tenths of a minute followed by posLetter (angle >= 0) or
// negLetter: -33.5 with 'N', 'S' gives "33°30.0S", whatever the Dec format.
char* AngleWithHemisphereToStr(char* out, double angle, char posLetter, char negLetter,
                               size_t outSize = kTxtBufferSize);
