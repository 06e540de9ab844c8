// The compass chart (form 2830 "CompassChart"): where the Sun, the Moon and
// one object of tonight's list stand now, their altitudes on a bar and their
// azimuths on a compass rose, and on tall screens the chosen body's altitude
// and azimuth over the next day.
#pragma once

#include <cstdint>

#include "catalog/object_record_codec.h"
#include "platform/messages.h"
#include "shell/rect.h"

// The chosen object; kept while the program runs.
struct CompassObjectRecord {
  float ra = -1.0f;           // hours; -1 when no object is chosen
  float dec = 0.0f;           // degrees
  char name[15] = "";         // the entry's name, 14 characters at most
  int32_t type = 0;           // type index (symbol)
  int32_t recordIndex = 0;    // symbol variant (a body's BodyId)
  int32_t listCode = 0;
  int32_t entryIndex = -1;    // in the selection list; -1 none
  int32_t state = 0;          // 0: the Sun carries the labels and path; 2: the object does
  int32_t valid = 0;          // 1 once an object has been taken from the list
  int32_t takeSelection = 0;  // 1 after the finder button: the next draw takes its selection
  ObjectRecord record{};      // the entry as an object for the information form
};
extern CompassObjectRecord CompassObject;

// What the last paint placed, in screen pixels: per body (0 Sun, 1 Moon,
// 2 object) whether it was placed, its altitude and azimuth (degrees), its
// mark on the bar and on the rose; the labelled body; the path's points.
struct CompassPaintRecord {
  int placed[3] = {};
  double altitude[3] = {}, azimuth[3] = {};
  int barX[3] = {}, barY[3] = {};
  int roseX[3] = {}, roseY[3] = {};
  int labelled = 0;
  int radius = 0, barLeft = 0, centreX = 0, centreY = 0;
  int trackTop = -1, trackHeight = 0;  // -1: no path area drawn
};
extern CompassPaintRecord CompassPaint;

// What the last DrawAltitudeTrack drew: the azimuth scale's start, its
// letters and degree labels (text and x), the drawn points and segments.
struct CompassTrackRecord {
  int a0 = 0;
  int letters = 0;
  char letter[8] = {};
  int letterX[8] = {};
  int labels = 0;
  int label[8] = {};
  int points = 0;
  int pointX[25] = {}, pointY[25] = {};
  double pointAltitude[25] = {}, pointAzimuth[25] = {};
  int pointHour[25] = {};  // k of hour + k
  int segments = 0;
};
extern CompassTrackRecord CompassTrack;

intptr_t CompassChartFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void CompassChartLayout(plat::WindowId dialog, int width, int height);
// The draw handler: takes the finder's object or the list's row, then paints.
void CompassChartDraw();
void CompassChartPaint();
void DrawCompassRose(int cx, int cy, int radius, int mode);
void DrawAltitudeBar(int x, int y, int w, int h);
void DrawAltitudeTrack(int x, int y, int w, int h, double ra, double dec, int year, int month, int day, int hour,
                       int minute);
// 1 when handled.
int CompassChartCommand(int id);
// Row painter of the object list and its trigger (row -1: the chosen entry).
void DrawCompassListRow(int16_t row, Rect* bounds, int selected);
void CompassChartRelease();
void CompassChartClose(plat::WindowId dialog);
