/*
 * Defines the chart state shared by drawing, layers and input, with small accessors around it. Two
 * tables change at run time, and each uses its own entry 0 to tell whether that has happened: the
 * size factors are filled on first request, and the zoom scales are multiplied once by the screen
 * density.
 */
#include "skyview/chart_state.h"

#include <cstring>

#include "shell/display_scale.h"

namespace {
constexpr int32_t kUnitScale = 65536;
}  // namespace

std::array<int32_t, kZoomCount> ZoomScaleTable = kZoomScaleStart;
const std::array<int16_t, kZoomCount> ZoomFieldTenths = {1800, 1500, 1200, 900, 600, 450, 300,
                                                         200,  100,  50,   25,  10,  5};
const std::array<const char*, kZoomCount> ZoomListTexts = {"180\xB0", "150\xB0", "120\xB0", "90\xB0", "60\xB0",
                                                           "45\xB0",  "30\xB0",  "20\xB0",  "10\xB0", "5\xB0",
                                                           "2.5\xB0", "1\xB0",   "0.5\xB0"};
// The negative entry 0 means not filled yet.
std::array<float, kZoomCount> ZoomSizeFactorTable = {-1.0f, -1.0f};
int32_t ZoomIndex = 2;
int32_t HorizonZoomIndex = 2;
ChartFrameRecord ChartFrame;
ChartLstRecord ChartLst;
float LastChartLst = -1.0f;
uint64_t ChartRefreshTime = 0;
ObjectRecord ChartTarget = {};

void FillZoomSizeFactorTable() {
  ZoomSizeFactorTable = {1.0f / 90, 1.0f / 75, 1.0f / 60, 1.0f / 45, 1.0f / 30, 1.0f / 22.5f, 1.0f / 15,
                         0.1f,      0.2f,      0.4f,      0.8f,      2.0f,      4.0f};
}

float GetZoomSizeFactor(int zoom) {
  if (ZoomSizeFactorTable[0] < 0.0f) FillZoomSizeFactorTable();
  if (zoom < 0 || zoom >= kZoomCount) return 0.0f;
  return ZoomSizeFactorTable[static_cast<size_t>(zoom)];
}

void ApplyZoomScaleDensity(int density) {
  // After scaling, entry 0 is no longer 65536 (density 2 makes it 131072), so repeated calls do
  // nothing. The largest entry becomes 33000000 at density 2, well within 32 bits.
  if (density <= 1 || ZoomScaleTable[0] != kUnitScale) return;
  for (int32_t& s : ZoomScaleTable) s *= density;
}

int ZoomSlewRate(int zoom) {
  if (zoom < 5) return 0;
  if (zoom < 8) return 1;
  if (zoom < 10) return 2;
  return 3;
}

void GetChartFrame(int32_t* centreX, int32_t* centreY, int32_t* pixelScaleX, int32_t* pixelScaleY) {
  if (centreX) *centreX = ChartFrame.centreX;
  if (centreY) *centreY = ChartFrame.centreY;
  if (pixelScaleX) *pixelScaleX = ChartFrame.pixelScaleX;
  if (pixelScaleY) *pixelScaleY = ChartFrame.pixelScaleY;
}

void GetChartLst(float* lstHours) {
  if (lstHours) *lstHours = ChartLst.hours;
}

// Touches the list positions only; starsProjected keeps its value.
void InvalidateChartCache() { ChartFrame.listProjected = 0; }

void SetChartTarget(const ObjectRecord* target) {
  // Copies the whole record, so the caller's object may change or go away afterwards.
  if (target) std::memcpy(&ChartTarget, target, sizeof ChartTarget);
}

void GetChartTarget(ObjectRecord* out) {
  if (out) std::memcpy(out, &ChartTarget, sizeof ChartTarget);
}

int ChartDensity() {
  // Truncates, so a display scale of 1.5 still counts as density 1.
  const int d = static_cast<int>(DisplayScaleX);
  return d < 1 ? 1 : d;
}
