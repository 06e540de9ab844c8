// Small annotations of a star field and the sky chart: the field-of-view
// label of a zoom, the altitude-azimuth indicator, the info bar under a star
// field, and the thumbnail of a list object.
#pragma once

#include <cstddef>

#include "compute/fixed_trig.h"
#include "shell/rect.h"

struct OffscreenWindow;
struct SelectionEntry;

// A filled disc of radius r in the drawing colour (FillCircle fills with the
// scheme's brush, not the star field's colours).
void FillDisc(int cx, int cy, int r);
// Nominal field of a zoom in tenths of a degree (the chart's zoom list).
int NominalFovTenths(int zoom);
// The field label's two lines ("FOV 2.5°", "O<10, S<6" or "All, S<6");
// 0 for a zoom outside 0..12.
int FormatFovLabel(int zoom, char* line1, char* line2, std::size_t size);
// Whole degrees the indicator prints: azimuth truncated (brought into
// [0, 360)), altitude rounded down.
void IndicatorDegrees(FixAngle azimuth, FixAngle altitude, int* azimuthDeg, int* altitudeDeg);
// The info bar's second line: "RA  Dec " (a taken into [0, 2pi] first), or
// "alt  az " with altAz.
void FormatInfoCoordinates(FixAngle a, FixAngle b, int altAz, char* out, std::size_t size);
// The info bar's a and b with "Alt/Az Grid" for a direction of the view's
// frame (longitude: atan2 of the vector's x and y; latitude): its azimuth
// and altitude, in the equatorial frame as in the horizon frame.
void InfoBarAltAz(FixAngle longitude, FixAngle latitude, FixAngle* a, FixAngle* b);
// The info bar's a and b for a right ascension (hours) and declination
// (degrees).
void InfoBarRaDec(double raHours, double decDeg, FixAngle* a, FixAngle* b);
// "FOV 2.5 deg" and "O<%d, S<%d" (or "All, S<%d") at (x + 1, y) and one line
// below, in slot 0 on the star field's background; nothing for a zoom
// outside 0..12. The extent drawn goes to *drawn when given.
void DrawFovLabel(int x, int y, int zoom, Rect* drawn = nullptr);
// Height of the field label's two lines (slot 0).
int FovLabelHeight();
// Altitude and azimuth dials at (x, y); nothing with "Hide Compass".
void DrawAltAzIndicator(int x, int y, FixAngle azimuth, FixAngle altitude);
// Width and height of the indicator's box in the current font; 0 with
// "Hide Compass".
int AltAzIndicatorWidth();
int AltAzIndicatorHeight();
// Info bar: rect.height is the bottom edge on the surface; a, b the
// coordinates printed (RA and Dec, or azimuth and altitude with "Alt/Az
// Grid"); ra, dec the view centre for the indicator. entry is not read.
void DrawStarFieldInfo(const Rect& rect, const SelectionEntry* entry, FixAngle a, FixAngle b, FixAngle ra,
                       FixAngle dec);
// The information bar over the bottom rows of the sky chart and the star
// field, from the
// bottom up: the coordinates line (slot 0) and the date line (the small
// font), both from the left edge clear of the buttons on the right; above
// them at the left the compass indicator's box, whose place the field label
// takes after a zoom change. ChartInfoBarLayout gives the places (widths of
// the boxes; the lines' widths are known once written); ChartInfoBar holds
// what was drawn last (empty rectangles for what was not).
struct ChartInfoBarRecord {
  Rect indicator, fieldLabel, date, coordinates;
  int bottom = 0;  // of the bar drawn last; 0 before the first
};
ChartInfoBarRecord ChartInfoBarLayout(int bottom);
extern ChartInfoBarRecord ChartInfoBar;
// The compass indicator of the view's centre in its place above the
// information bar (nothing with "Hide Compass").
void DrawChartIndicator(int bottom, int32_t azimuth, int32_t altitude);
// The field label of a zoom in the place of the indicator drawn last (over
// a bar whose bottom is that given before the first).
void DrawChartFieldLabel(int bottom, int zoom);
// Thumbnail, name and camera mark of shown list row entryIndex at (x, y).
void DrawListObjectPicture(OffscreenWindow* window, int x, int y, int entryIndex, int classCode);
