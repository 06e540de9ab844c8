// Dialog 2830 "CompassChart": its control ids and its template.
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlCompassTitle = 8023;
// Trigger and list of the object popup; in the template the hidden list lies over its trigger, not
// below it.
inline constexpr int kCtlCompassObject = 2837, kCtlCompassObjectList = 2838;
inline constexpr int kCtlCompassHelp = 2831;
inline constexpr int kCtlCompassBack = 2832;
inline constexpr int kCtlCompassFinder = 2833;
inline constexpr int kCtlCompassInfo = 2840;
inline constexpr int kCtlCompassChart = 2842;
inline constexpr int kCtlCompassPicture = 2841;
inline constexpr int kCtlCompassDate = 2834;
inline constexpr int kCtlCompassTime = 2836;
inline constexpr int kCtlCompassNow = 2835;
inline constexpr int kCtlCompassUnused = 2839;

// The criteria form and the day and night form use the same number for their back bitmaps.
inline constexpr int kBmpCompassBack = 5074;
inline constexpr int kBmpCompassFinderDay = 5124, kBmpCompassFinderNight = 5134;
inline constexpr int kBmpCompassInfo = 5125;
inline constexpr int kBmpCompassChartDay = 5094, kBmpCompassChartNight = 5138;
inline constexpr int kBmpCompassPicture = 1941;

// Built on the first call and kept in a function static, so the reference stays valid until the
// program ends.
const plat::DialogTemplate& CompassChartTemplate();
void RegisterCompassChartTemplate();
