// The Info, Path and Diagram views of a lunar eclipse.
#pragma once

#include "eclipse/eclipse_list.h"
#include "eclipse/eclipse_map.h"

void DrawLunarEclipseInfo(const EclipseList* list, int index, int W, int H, int hour, int minute, int second,
                          double longitude, double latitude);
void DrawLunarEclipsePath(const EclipseList* list, int index, int W, int H);
// Returns the left of the "(Greatest at ...)" note on the heading's line
// (the width W when nothing was drawn).
int DrawLunarEclipseDiagram(const EclipseList* list, int index, double unusedLatitude, double unusedLongitude, int W,
                             int H);

// Right-ascension offset (hours, reduced into -12..12) scaled to minutes of
// arc on the sky at declination decDeg: 900 x offset x cos dec.
double LunarSkyOffsetArcmin(double raHours, double centreRaHours, double decDeg);

// One contact line of the lunar Info view: P1, U1, U2, greatest, U3, U4, P4.
// Contacts are UT to the nearest second; the greatest line is the record's
// hour and minute.
struct LunarInfoLine {
  const char* label;
  const char* prefix;
  int year, month, day, hour, minute, second;
  bool shown;
};
void LunarInfoLines(const EclipseRecord& r, const LunarEclipseContacts& c, LunarInfoLine out[7]);
