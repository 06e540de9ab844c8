// What the 2-star and N-star forms share: the device clock a star is stamped
// with, its fields, the star picked on the sky chart and the mount's reading
// of it. Angles in degrees; right ascension in hours where named so.
#pragma once

#include <cstdint>

#include "platform/messages.h"

struct AlignClock {
  int year, month, day, hour, minute, second;
};
// The device's local date and time, read once for a star.
AlignClock ReadAlignClock();
// The time of day in degrees of time (hours x 15).
double AlignTimeOfDayDeg(const AlignClock& c);
// The local sidereal time at the observer's site, hours.
double AlignClockLst(const AlignClock& c);

// A field of an alignment form, set only while that form is the active one.
void ShowAlignAngle(plat::WindowId form, int id, double deg);
// A horizontal reading: hours for an equatorial mount, else degrees.
void ShowAlignHorizontal(plat::WindowId form, int id, double deg);

// The sky chart opens to pick a star: the chart type and pick mode it is
// opened in.
void BeginAlignStarPick();
// Adds the bright stars to the object list; true when it holds any entry
// (shown by its filter or not).
bool SelectAlignStars();
// Puts the chart's time at the clock and its target on the list's first
// entry, the cursor on it.
void TargetFirstSelectionEntry(const AlignClock& c);
// The object-list entry under the chart's cursor; -1 when there is none.
int CursorSelectionEntry();
// Sets the form's pending pick and opens the sky chart.
void OpenChartToPick(int32_t* pending);
// The apparent place (RA hours, Dec degrees) and horizon place at the clock's
// moment of a J2000 place, topocentric with refraction.
void AlignApparentPlace(const AlignClock& c, double raHours, double decDeg, double* apparentRa, double* apparentDec,
                        double* altitude, double* azimuth);

// The mount's reading with its own connection: the horizontal axis in
// degrees (an equatorial mount's hours times 15) and the elevation. Nothing
// is written when the read fails (the dispatcher has said why).
bool ReadMountDegrees(double* hor, double* elv);
