// Dialog 1700 "Choose Selection Criteria": its control ids and its template.
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlCriteriaTitle = 8013;
inline constexpr int kCtlCriteriaHelp = 1723;
// Section titles. The N-star form's label is also 138, so look an id up within its own form.
inline constexpr int kCtlCriteriaVisionLabel = 138;
inline constexpr int kCtlCriteriaObjectLabel = 139;
inline constexpr int kCtlCriteriaTimeLabel = 140;
// Only the vision and object sections have a trash button in the template; the date and time
// section has none.
inline constexpr int kCtlCriteriaVisionTrash = 1726;
inline constexpr int kCtlCriteriaObjectTrash = 1727;
// In each popup pair the first id is the trigger and the second its list, which starts hidden,
// right under the trigger.
inline constexpr int kCtlCriteriaVisibility = 1701, kCtlCriteriaVisibilityList = 1702;
inline constexpr int kCtlCriteriaEyepiece = 1703, kCtlCriteriaEyepieceList = 1704;
inline constexpr int kCtlCriteriaMagnitude = 1705, kCtlCriteriaMagnitudeList = 1706;
// Stands first in the object section although its ids are the highest of the popups.
inline constexpr int kCtlCriteriaCatalog = 1716, kCtlCriteriaCatalogList = 1717;
inline constexpr int kCtlCriteriaType = 1707, kCtlCriteriaTypeList = 1708;
inline constexpr int kCtlCriteriaConstellation = 1709, kCtlCriteriaConstellationList = 1710;
inline constexpr int kCtlCriteriaElevation = 1711, kCtlCriteriaElevationList = 1712;
inline constexpr int kCtlCriteriaDate = 1713;
inline constexpr int kCtlCriteriaTime = 1714;
inline constexpr int kCtlCriteriaNow = 1715;
inline constexpr int kCtlCriteriaBack = 1718;
inline constexpr int kCtlCriteriaNew = 1722;
inline constexpr int kCtlCriteriaAdd = 1719;
inline constexpr int kCtlCriteriaRemove = 1720;

inline constexpr int kBmpCriteriaAdd = 2249;     // +
inline constexpr int kBmpCriteriaRemove = 2250;  // -
inline constexpr int kBmpCriteriaNew = 2251;     // N
inline constexpr int kBmpCriteriaTrash = 1975;   // a waste bin
inline constexpr int kBmpCriteriaBack = 5074;

// Rows the long popups show at first; the first paint sets 19 or 13.
inline constexpr int kCriteriaPopupRows = 14;

// The reference points into a function static built on the first call; registering uses the same
// object.
const plat::DialogTemplate& CriteriaTemplate();
void RegisterCriteriaTemplate();
