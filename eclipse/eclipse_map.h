// The Map view of the eclipse form: the world map (two 1207 x 1207 halves,
// 2415 pixels for 360 degrees, left edge at 180 W) dragged with the stylus,
// the shadow's track every 5 minutes with the magnitude curves, and the
// lunar visibility curves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "eclipse/besselian.h"
#include "eclipse/eclipse_instant.h"
#include "eclipse/eclipse_list.h"
#include "ephemeris/lunar_phases.h"
#include "shell/rect.h"

inline constexpr int kEclipseMapWidth = 2415;
inline constexpr int kEclipseMapHeight = 1207;
inline constexpr int kEclipseTrackCapacity = 60;

struct EclipseTrackPoint {
  double latitude = 0.0;   // axis point, degrees
  double longitude = 0.0;  // degrees, positive west
  double utHours = 0.0;
  int32_t semiMajorAxis = 0;  // km
  int32_t shadowRadius = 0;   // km
  int32_t curveRows[10] = {};  // map rows: q = 0, .25, .5, .75, .99, each south then north
  int32_t screenX = 0, screenY = 0;
  int32_t majorAxisDirection = 0;
  int32_t trackDirection = 0;
  int32_t hour = 0, minute = 0;  // the step as requested
};

// A time label of the track as the map drew it: the point, its text and box.
struct EclipseTrackLabel {
  int point = 0;
  char text[8] = {};
  Rect box{0, 0, 0, 0};
};

struct EclipseTrack {
  EclipseTrackPoint* points = nullptr;
  int count = 0;
  std::vector<EclipseTrackLabel> labels;  // of the last full drawing, in time order
};

extern EclipseTrack EclipseTrackState;

// Allocates n zero-filled points when none are held (count 0).
void AllocEclipseTrack(int n);
void FreeEclipseTrack();

// Column and row of a place on the whole map.
int EclipseMapColumn(double longitude);
int EclipseMapRow(double latitude);

// The track of the solar eclipse `r` (fit and Delta T of its date) from the
// whole hour of `hour`: backwards then forwards by 5 minutes, each pass
// ending where the axis misses the Earth, 60 points at most in all. Works
// on copies of the date and time; `progress` (may be null) is told each
// computed step. Leaves `c` at the last computed instant.
void ComputeEclipseTrack(EclipseTrack* track, EclipseCircumstances* c, const BesselianFit& fit, const EclipseRecord& r,
                         int hour, double deltaT, void (*progress)(int hour, int minute) = nullptr);

// The label of a track point on a 10-minute mark of its step: its UT to the
// nearest minute, "HH:MM"; false for the points between.
bool EclipseTrackLabelText(const EclipseTrackPoint& p, char* out, size_t size);
// The order in which the map labels the points: by time, each instant once
// (both passes hold the start).
std::vector<int> EclipseTrackTimeOrder(const EclipseTrack& track);

// Whether two successive track points are joined (closer than 80 pixels).
inline bool EclipseTrackJoined(int x, int previousX) { return x - previousX < 80 && previousX - x < 80; }

// The horizon row of the Moon (declination decDeg, Greenwich hour angle
// ghaDeg) for map column i of a w x h plate carree map from 180 W, relative
// to the map's top. At declination 0 the horizon is the two meridians 90
// degrees from the sub-lunar point: rows 0 or h (a vertical edge).
int LunarHorizonRow(int i, int w, int h, double decDeg, double ghaDeg);

// The Moon's Greenwich hour angle (degrees, 0..360) and declination at the
// UT instant.
void MoonGreenwichPlace(int year, int month, int day, int hour, int minute, int second, double* gha,
                        double* dec);

// Draws the Map view: full (1) or quick (0) into `rect`.
void EclipseMapView(int full, Rect* rect);
void EclipseMapFreeSaved();
// The tapped place's box of local circumstances (longitude may exceed 180).
// `showPlace` is given the place, longitude wrapped into +-180, for the
// form's place fields.
void EclipseMapTapBox(int x, int y, double longitude, double latitude,
                      void (*showPlace)(double longitude, double latitude));
// What the last tap's box shows: the place (degrees, longitude west
// positive) and its times.
struct EclipseMapTap {
  double longitude = 0.0, latitude = 0.0;
  BesselianLocalTimes local;
};
extern EclipseMapTap EclipseMapLastTap;
// The lunar visibility curves over a w x h map at (x0, y0); contacts may be
// null (then computed).
void DrawLunarVisibilityMap(const EclipseList* list, const LunarEclipseContacts* contacts, int index, int x0,
                            int y0, int w, int h);
// The contact record of the lunar eclipse of a record.
LunarEclipseContacts LunarContactsOf(const EclipseRecord& r);
