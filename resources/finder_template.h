// Dialog 2350 "FinderAssistant": its control ids and its template.
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlFinderTitle = 8018;
inline constexpr int kCtlFinderHelp = 2369;
inline constexpr int kCtlFinderCatalog = 2351, kCtlFinderCatalogList = 2352;
inline constexpr int kCtlFinderObject = 2376, kCtlFinderObjectList = 2377;
inline constexpr int kCtlFinderNumber = 2353;
inline constexpr int kCtlFinderCamera = 2373;
inline constexpr int kCtlFinderDescription = 2374;
// The digit ids run without a gap, so the id of digit d is kCtlFinderDigit0 + d: digit 7 is 2355 +
// 7 = 2362. Renumbering one digit alone would break that sum.
inline constexpr int kCtlFinderDigit0 = 2355;  // 2356 .. 2364 are digits 1 .. 9
inline constexpr int kCtlFinderDigit9 = 2364;
inline constexpr int kCtlFinderGoto = 2368;
inline constexpr int kCtlFinderFind = 2372;
// 2354 lies directly below digit 0, so a range test for the digit keys has to start at
// kCtlFinderDigit0 and end at kCtlFinderDigit9, 2364.
inline constexpr int kCtlFinderOk = 2354;
inline constexpr int kCtlFinderSky = 2366;
inline constexpr int kCtlFinderClear = 2371;
inline constexpr int kCtlFinderRating = 2379;

inline constexpr int kBmpFinderCamera = 1941;
inline constexpr int kBmpFinderRedEye = 1943;
inline constexpr int kBmpFinderRatingDay = 5002, kBmpFinderRatingNight = 5007;
inline constexpr int kBmpFinderDescription = 5125;

const plat::DialogTemplate& FinderTemplate();
// RegisterFormTemplates calls this along with the other forms' registrations.
void RegisterFinderTemplate();
