// Template and control ids of the planet assistant (form 2450).
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlPlanetTitle = 8021;
inline constexpr int kCtlPlanetView = 2449;
// One below its trigger, while the other popups here have the list one above, so a list's id can't
// be worked out from its trigger's.
inline constexpr int kCtlPlanetViewList = 2448;
inline constexpr int kCtlPlanetInfo = 2453;
inline constexpr int kCtlPlanetBack = 2451;
inline constexpr int kCtlPlanetNow = 2457;
inline constexpr int kCtlPlanetSkyChart = 2446;
inline constexpr int kCtlPlanetDate = 2455;
inline constexpr int kCtlPlanetTime = 2456;
// The chart popup runs from x 4 to 144 on the row that also holds the period and filter controls,
// so the two sets overlap when shown together.
inline constexpr int kCtlPlanetChart = 2438;
inline constexpr int kCtlPlanetChartList = 2439;
inline constexpr int kCtlPlanetEvents = 2447;
inline constexpr int kCtlPlanetPeriodLabel = 2443;
inline constexpr int kCtlPlanetSpan = 2444;
inline constexpr int kCtlPlanetSpanList = 2445;
inline constexpr int kCtlPlanetFilterLabel = 2440;
inline constexpr int kCtlPlanetFilter = 2441;
inline constexpr int kCtlPlanetFilterList = 2442;
inline constexpr int kCtlPlanetSkyPeriod = 2509;
inline constexpr int kCtlPlanetSkyPeriodList = 2510;
inline constexpr int kCtlPlanetSkyField = 2511;
inline constexpr int kCtlPlanetSkyFieldList = 2512;

inline constexpr int kBmpPlanetBack = 5074;
inline constexpr int kBmpSkyChartDay = 5094;
inline constexpr int kBmpSkyChartNight = 5138;
inline constexpr int kBmpFullMoon = 6064;
inline constexpr int kBmpNewMoon = 6065;
inline constexpr int kBmpSolarEclipseBase = 4072;  // + kind 2..4
// Kinds 1 to 4 give 4077 to 4080, right after the solar range of 4074 to 4076. Kind 0 would give
// 4076, the solar bitmap of kind 4.
inline constexpr int kBmpLunarEclipseBase = 4076;  // + kind 1..4

const plat::DialogTemplate& PlanetAssistantTemplate();
void RegisterPlanetAssistantTemplate();
