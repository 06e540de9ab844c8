// Templates and control ids of the day and night map (form 2423) and the
// twilight form (form 2410).
#pragma once

#include "platform/dialog.h"

// Form 2423.
inline constexpr int kCtlDayNightTitle = 8024;
inline constexpr int kCtlDayNightHelp = 2425;
inline constexpr int kCtlDayNightSite = 2433;
// Stands left of the longitude although its id is the higher one; the ids do not follow the order
// on the screen.
inline constexpr int kCtlDayNightLatitude = 2435;
inline constexpr int kCtlDayNightLongitude = 2434;
inline constexpr int kCtlDayNightDate = 2426;
inline constexpr int kCtlDayNightGmt = 2431;
inline constexpr int kCtlDayNightTime = 2427;
inline constexpr int kCtlDayNightUt = 2428;
// Placed between the LST label and its value.
inline constexpr int kCtlDayNightClock = 2432;
inline constexpr int kCtlDayNightLst = 2429;
inline constexpr int kCtlDayNightEquation = 2436;
inline constexpr int kCtlDayNightSunDec = 2437;
inline constexpr int kCtlDayNightBack = 2424;
// Labels (no role of their own).
inline constexpr int kCtlDayNightLabelDate = 2470;
// The labels have separate ids instead of one shared by all plain texts, so each can be found by
// itself.
inline constexpr int kCtlDayNightLabelGmt = 2471;
inline constexpr int kCtlDayNightLabelTime = 2472;
inline constexpr int kCtlDayNightLabelUt = 2473;
inline constexpr int kCtlDayNightLabelLst = 2474;
inline constexpr int kCtlDayNightLabelEquation = 2475;
inline constexpr int kCtlDayNightLabelSunDec = 2476;

// Form 2410.
inline constexpr int kCtlTwilightTitle = 8022;
// Trigger of the time popup; the next id is its list, hidden at first.
inline constexpr int kCtlTwilightTime = 2419;
inline constexpr int kCtlTwilightTimeList = 2420;
inline constexpr int kCtlTwilightHelp = 2413;
inline constexpr int kCtlTwilightBack = 2414;
inline constexpr int kCtlTwilightFinder = 2418;
// Trigger and list again, this time in the bottom row.
inline constexpr int kCtlTwilightPlanet = 2421;
inline constexpr int kCtlTwilightPlanetList = 2422;
inline constexpr int kCtlTwilightDate = 2416;
inline constexpr int kCtlTwilightClock = 2417;

// The back bitmaps of the compass chart and criteria forms have the same number, so a new picture
// under it affects them too.
inline constexpr int kBmpDayNightBack = 5074;
// This day and night pair has the same numbers as the compass chart's finder bitmaps.
inline constexpr int kBmpFinderDay = 5124;    // white is transparent
inline constexpr int kBmpFinderNight = 5134;  // opaque
inline constexpr int kBmpGlobePopup = 5152;   // white is transparent
inline constexpr int kBmpWorldMapSmall = 1221;  // 240 x 120, screens of density 1
inline constexpr int kBmpWorldMap = 6010;       // 240 x 120 (and its @2x)

const plat::DialogTemplate& DayNightTemplate();
const plat::DialogTemplate& TwilightTemplate();
// Registers the map first, then the twilight form, building either one if it has not been
// requested yet.
void RegisterDayNightTemplates();
