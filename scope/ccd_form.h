// The CCD field of view assistant (form 1550, "CCD Assistant"): a camera
// chip behind the telescope, its field and pixel scale. The values live in
// the settings words 48-53, where the chart's CCD frame reads them.
#pragma once

#include <cstdint>

#include "platform/messages.h"

struct CcdCameraRow {
  const char* name;
  int32_t chipWidth, chipHeight;    // 0.01 mm
  int32_t pixelWidth, pixelHeight;  // 0.01 um
};
inline constexpr int kCcdCameraRows = 15;
extern const CcdCameraRow CcdCameraTable[kCcdCameraRows];

// Field of view of a chip (mm) at a focal length (mm), degrees, and the sky
// angle of a pixel (0.01 um) in arcseconds cut to two decimals. A focal
// length of 0 or less gives zeros.
struct CcdFieldOfView {
  double widthDeg = 0.0, heightDeg = 0.0, diagonalDeg = 0.0;
  double pixelWidthArcsec = 0.0, pixelHeightArcsec = 0.0;
};
CcdFieldOfView ComputeCcdFieldOfView(double chipWidthMm, double chipHeightMm, int32_t pixelWidth, int32_t pixelHeight,
                                     double focalMm);

intptr_t CCDAssistantFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);
void CcdFormInit();
void CcdFill();
void CcdCompute();
