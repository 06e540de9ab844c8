// Template and control ids of the Jupiter, Saturn and Mars form (2460).
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlPfTitle = 8025;
inline constexpr int kCtlPfPage = 2466;
inline constexpr int kCtlPfPageList = 2467;
inline constexpr int kCtlPfInfo = 2469;
inline constexpr int kCtlPfBack = 2461;
// Shares the bottom left with the orientation trigger and the adjust button. The template starts
// camera and adjust hidden, which leaves the orientation trigger showing.
inline constexpr int kCtlPfCamera = 2408;
inline constexpr int kCtlPfOrientation = 2406;
inline constexpr int kCtlPfOrientationList = 2407;
inline constexpr int kCtlPfSpan = 2463;
inline constexpr int kCtlPfSpanList = 2464;
inline constexpr int kCtlPfAdjust = 2468;
inline constexpr int kCtlPfMarsType = 2518;
inline constexpr int kCtlPfMarsTypeList = 2519;
// The trigger spans x 104 to 234, across the date, time and clock, and starts hidden; showing it
// without hiding those three makes them overlap.
inline constexpr int kCtlPfFeature = 2515;
inline constexpr int kCtlPfFeatureList = 2516;
inline constexpr int kCtlPfDate = 2465;
inline constexpr int kCtlPfTime = 2459;
inline constexpr int kCtlPfClock = 2458;

inline constexpr int kBmpCamera = 1941;

const plat::DialogTemplate& PlanetFormTemplate();
void RegisterPlanetFormTemplate();
