// The comet form's own state (2550): its date, the pages' views and what the
// Sky View computed; the pages draw from it and the form keeps it.
#pragma once

#include <cstdint>
#include <vector>

#include "catalog/feature_records.h"
#include "catalog/selection_list.h"
#include "shell/draw_target.h"
#include "shell/rect.h"
#include "skyevents/orbit_state.h"
#include "skyevents/orbit_view3d.h"

enum OrbitPageCode { kOrbitEphemeris = 0, kOrbit3DView = 1, kOrbitSkyView = 2, kOrbitData = 3 };

inline constexpr int kOrbitTrackPoints = 15;
inline constexpr int kOrbitStepCount = 9;
extern const int32_t OrbitStepDays[kOrbitStepCount];  // 1, 2, 5, 7, 10, 14, 30, 60, 90

// The comet index and the page are OrbitCometIndex and OrbitPage
// (skyevents/orbit_state.h). Fields marked kept survive closing.
struct OrbitFormStateRecord {
  int32_t year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;  // local civil
  int32_t screenWidth = 240, screenHeight = 320;
  Rect page{};  // the 3D View's and the Data page's area
  Rect sky{};   // the Sky View's area, as the star field takes it
  OffscreenWindow* surface = nullptr;
  int32_t angles[3] = {0, 0, 0};  // kept; whole degrees, 0..360
  int32_t zoom3d = 5;             // kept; 1..7, 1 AU = 2^zoom pixels
  int32_t bodyCount = kOrbitBodyCount;
  std::vector<OrbitBody> model;   // made at the first 3D View drawing
  int32_t stepIndex = 3;          // kept; row of OrbitStepDays
  std::vector<SelectionEntry> track;  // the Sky View's 15 points
  int32_t trackCount = 0;             // points computed (fewer for a damaged record)
  int32_t skyZoom = 0;            // kept; renderer zoom 0 (180 deg) .. 12 (0.5 deg)
  float skyCentre[2] = {0, 0};    // degrees; 0, 0 centres on the track
  int32_t centreX = 0, centreY = 0;  // where the next field-of-view change takes its centre
  int32_t lastX = 0, lastY = 0;
  int32_t moved = 1;              // 0 after a pen down, 1 after a Sky View drag
  int32_t isComet = 1;            // kept; the Data page's labels
  int32_t savedChartType = 0, savedObjNames = 0, savedKeyFlip = 0;  // words 117, 41, 76
  CometRecord record{};           // the shown record
  int32_t justOpened = 1;
  int32_t penDown = 0;
  bool open = false;
};
extern OrbitFormStateRecord OrbitFormState;
