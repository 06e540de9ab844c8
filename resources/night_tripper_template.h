// Dialog 1800 "NightTripper": its control ids and its template.
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlTripTitle = 8014;
inline constexpr int kCtlTripHelp = 1834;
// The popup's trigger and its list, which starts hidden.
inline constexpr int kCtlTripFilter = 1801, kCtlTripFilterList = 1802;
inline constexpr int kCtlTripAdd = 1719;
inline constexpr int kCtlTripDel = 1720;
inline constexpr int kCtlTripList = 1803;
inline constexpr int kCtlTripSortName = 1836;
inline constexpr int kCtlTripSortMag = 1838;
inline constexpr int kCtlTripName = 1799;
inline constexpr int kCtlTripPicture = 1809;
// Ids need to be unique only within one dialog: the orbit form uses 140, 141, 145 and 146 for
// labels of its own.
inline constexpr int kCtlTripPositionLabel = 145;
inline constexpr int kCtlTripRa = 1804, kCtlTripDec = 1805, kCtlTripAz = 1806, kCtlTripAlt = 1807;
// Labels cannot be paired with values by a fixed step: the values run Az 1806, Alt 1807, the
// labels Alt 1846, Az 1847. RA is 40 apart, but Alt 39 and Az 41.
inline constexpr int kCtlTripRaLabel = 1844, kCtlTripDecLabel = 1845, kCtlTripAltLabel = 1846,
                     kCtlTripAzLabel = 1847;
inline constexpr int kCtlTripInfoLabel = 146;
inline constexpr int kCtlTripMagLabel = 1841, kCtlTripMag = 1819;
inline constexpr int kCtlTripRating = 1808;
inline constexpr int kCtlTripConstellation = 1821;
inline constexpr int kCtlTripType = 1822;
inline constexpr int kCtlTripSizeLabel = 1843, kCtlTripSize = 1824;
inline constexpr int kCtlTripEyepieceLabel = 1842, kCtlTripEyepiece = 1823;
// A label with no value control of its own; like the transit and eyepiece rows it starts hidden.
inline constexpr int kCtlTripRiseSetLabel = 140;
inline constexpr int kCtlTripTransitLabel = 141, kCtlTripTransit = 1817;
inline constexpr int kCtlTripBack = 1830;
inline constexpr int kCtlTripChart = 1832;
inline constexpr int kCtlTripGoto = 1833;
inline constexpr int kCtlTripListManager = 2248;
inline constexpr int kCtlTripCriteria = 1831;
inline constexpr int kCtlTripSlideShow = 1840;
inline constexpr int kCtlTripTrash = 2247;

inline constexpr int kBmpTripSlideShow = 5150;
inline constexpr int kBmpTripBack = 5074;
inline constexpr int kBmpTripTrash = 1975;
inline constexpr int kBmpTripListManager = 5148;
inline constexpr int kBmpTripCriteria = 5096;
// A night id is not a fixed step from its day id: the chart's are 44 apart (5094, 5138), the
// goto's 66 (5070, 5136), so both are named.
inline constexpr int kBmpTripChart = 5094, kBmpTripChartNight = 5138;
inline constexpr int kBmpTripGoto = 5070, kBmpTripGotoNight = 5136;
inline constexpr int kBmpTripPicture = 1941;
inline constexpr int kBmpTripRatingDay = 5002, kBmpTripRatingNight = 5007;

const plat::DialogTemplate& NightTripperTemplate();
void RegisterNightTripperTemplate();
