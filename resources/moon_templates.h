// Templates and control ids of the Moon assistant (form 6000) and the Moon
// map (form 6020).
#pragma once

#include "platform/dialog.h"

// Form 6000.
inline constexpr int kCtlMoonTitle = 8027;
inline constexpr int kCtlMoonView = 6018;
inline constexpr int kCtlMoonViewList = 6019;
inline constexpr int kCtlMoonHelp = 6004;
inline constexpr int kCtlMoonType = 5995;
inline constexpr int kCtlMoonTypeList = 5996;
inline constexpr int kCtlMoonFeature = 5997;
inline constexpr int kCtlMoonFeatureList = 5998;
inline constexpr int kCtlMoonSize = 5990;
inline constexpr int kCtlMoonSizeList = 5991;
// The ids run name, size, latitude, but the template places the buttons as Size (x 70), Name
// (102), Lat (138); the order on screen cannot be taken from the ids.
inline constexpr int kCtlMoonSortName = 5992;
inline constexpr int kCtlMoonSortSize = 5993;
inline constexpr int kCtlMoonSortLat = 5994;
inline constexpr int kCtlMoonTerminatorList = 6011;
inline constexpr int kCtlMoonPicture = 5984;
inline constexpr int kCtlMoonBack = 5989;
// Has the same rectangle as kCtlMoonBack but starts hidden; the separate id lets the two be
// addressed apart.
inline constexpr int kCtlMoonBackHidden = 6001;
inline constexpr int kCtlMoonDate = 6002;
inline constexpr int kCtlMoonTime = 5988;
inline constexpr int kCtlMoonToday = 5987;

// Form 6020.
inline constexpr int kCtlMoonMapBack = 6022;
// This id, the next and 5983 lie among form 6000's numbers. No value occurs twice across the two
// forms' lists, so check a new id against both.
inline constexpr int kCtlMoonMapOrientation = 5985;
inline constexpr int kCtlMoonMapOrientationList = 5986;
inline constexpr int kCtlMoonMapPicture = 5983;
inline constexpr int kCtlMoonMapInfo = 6021;
inline constexpr int kCtlMoonMapFeature = 6046;
inline constexpr int kCtlMoonMapFeatureList = 6047;
inline constexpr int kCtlMoonMapZoomOut = 6037;
inline constexpr int kCtlMoonMapZoomIn = 6038;
inline constexpr int kCtlMoonMapDate = 6039;

inline constexpr int kBmpMoonBack = 5074;
inline constexpr int kBmpMoonPicture = 1941;
inline constexpr int kBmpMoonInfo = 5125;
inline constexpr int kBmpMoonCalendarFull = 6094;
inline constexpr int kBmpMoonCalendarNew = 6095;

// The references stay valid until the program ends, as they point into function-local statics.
const plat::DialogTemplate& MoonAssistantTemplate();
const plat::DialogTemplate& MoonMapTemplate();
void RegisterMoonTemplates();
