// The chart's state that outlives the chart form: the zoom tables, the chart
// frame the layers read, the object the chart is centred on and the chart's
// local sidereal time. Plain records; the clock that moves them is
// chart_time.h.
#pragma once

#include <array>
#include <cstdint>

#include "catalog/object_record_codec.h"

// Zoom levels 0 (widest, 180 degrees) .. 12 (0.5 degree).
inline constexpr int kZoomCount = 13;
// Q16 chart scale of the Sky Map and Horizon View per zoom (65536 = 1.0).
// Starts as kZoomScaleStart; the first drawing on a screen whose density is
// not 1 multiplies it once by the density (ApplyZoomScaleDensity).
inline constexpr std::array<int32_t, kZoomCount> kZoomScaleStart = {
    65536, 91750, 115015, 153354, 230031, 306708, 458752, 688128, 1376256, 2752512, 5505024, 13762560, 16500000};
extern std::array<int32_t, kZoomCount> ZoomScaleTable;
// Nominal field per zoom, tenths of a degree (the field label).
extern const std::array<int16_t, kZoomCount> ZoomFieldTenths;
// Texts of the zoom popup's rows, row = zoom.
extern const std::array<const char*, kZoomCount> ZoomListTexts;
// 2 / (nominal field in degrees), filled on first use by GetZoomSizeFactor.
extern std::array<float, kZoomCount> ZoomSizeFactorTable;
void FillZoomSizeFactorTable();
// The size factor of zoom (0.0 outside 0..12); fills the table first when
// entry 0 is still negative.
float GetZoomSizeFactor(int zoom);
// Multiplies ZoomScaleTable by density once (recognised by entry 0 still
// reading 65536); density 1 or less changes nothing.
void ApplyZoomScaleDensity(int density);
// Scope slew rate while the chart follows the scope: 0 below zoom 5, 1 below
// 8, 2 below 10, else 3.
int ZoomSlewRate(int zoom);

// Zoom of every mode but the Horizon View, and the Horizon View's own.
extern int32_t ZoomIndex;
extern int32_t HorizonZoomIndex;

struct ChartRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

// The drawing state of the Sky Map and Horizon View: written by the chart
// drawing, read by the layers and the input handlers.
struct ChartFrameRecord {
  int32_t zoom = 2;
  int32_t signX = 1, signY = 1;          // +1 / -1
  float starLimit = 0, objectLimit = 0;  // magnitudes
  int32_t starLimitInt = 0;
  int32_t objectLimitTenths = 0;
  int32_t width = 0, height = 0;  // chart area, pixels
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t scale = 65536;                       // Q16
  int32_t pixelScaleX = 65536, pixelScaleY = 65536;  // Q16, signed
  int32_t centreX = 0, centreY = 0;           // pixel of the chart-plane origin
  int32_t lastCentred = -1;                   // list row last centred; -2/-3 force a recentre
  int32_t dragX = 0, dragY = 0;
  int32_t shifted = 0;
  int32_t listProjected = 0;   // 1: list chart-plane positions current
  int32_t starsProjected = 0;  // 1: default-star chart-plane positions current
  int32_t turnAngle = 0;       // degrees the Sky Map is turned
  int32_t targetX = 0, targetY = 0;
  ChartRect chartRect, clipRect;
  int32_t fixedProjection = 1;  // 1: ProjectPoint, 0: ProjectPointFloat
  int32_t starFilePending = 1;
};
extern ChartFrameRecord ChartFrame;
void GetChartFrame(int32_t* centreX, int32_t* centreY, int32_t* pixelScaleX, int32_t* pixelScaleY);

// The chart's local sidereal time: hours (0..24) and the same angle as a
// FixAngle (hours x kFixPerHour, truncated).
struct ChartLstRecord {
  float hours = 0.0f;
  int32_t fix = 0;
};
extern ChartLstRecord ChartLst;
extern float LastChartLst;  // -1 at start
void GetChartLst(float* lstHours);

// Marks the chart's projected list positions stale (ChartFrame.listProjected).
void InvalidateChartCache();

// Seconds of the monotonic program clock at the last refresh; 0 never.
extern uint64_t ChartRefreshTime;

// The object the chart is centred on; all zero at start.
extern ObjectRecord ChartTarget;

// Copies target into ChartTarget; a null target does nothing.
void SetChartTarget(const ObjectRecord* target);
// Copies ChartTarget into out; a null out does nothing.
void GetChartTarget(ObjectRecord* out);

// The chart's screen density: 1 at 96 dpi, 2 at 192 dpi (DisplayScaleX
// truncated, at least 1). Sprite sizes, marker offsets and the zoom scales
// follow it.
int ChartDensity();
