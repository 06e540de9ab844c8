// Dialog 112 "ObjectInfo": its control ids and its template.
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlInfoTitle = 1040;
// The tab's list id does not follow its trigger: 1103 comes right after the object list's 1102, so
// look up each list by its name.
inline constexpr int kCtlInfoTab = 1045, kCtlInfoTabList = 1103;
inline constexpr int kCtlInfoObject = 1101, kCtlInfoObjectList = 1102;
inline constexpr int kCtlInfoPicture = 1048;  // camera: the object's picture file
inline constexpr int kCtlInfoRa = 1111, kCtlInfoDec = 1112;
// The template shows azimuth above altitude, at y 80 and 96, in the order of these ids.
inline constexpr int kCtlInfoAz = 1115, kCtlInfoAlt = 1116;
inline constexpr int kCtlInfoConstellation = 1125;
inline constexpr int kCtlInfoType = 1126;
inline constexpr int kCtlInfoMagnitude = 1127;
inline constexpr int kCtlInfoEyepiece = 1128;
inline constexpr int kCtlInfoSize = 1131;
inline constexpr int kCtlInfoHelp = 1132;
inline constexpr int kCtlInfoClass = 1133;
inline constexpr int kCtlInfoBack = 1134;
inline constexpr int kCtlInfoFinder = 1135;
inline constexpr int kCtlInfoChart = 1136;
inline constexpr int kCtlInfoGoto = 1137;
inline constexpr int kCtlInfoClock = 1138;
inline constexpr int kCtlInfoDetails = 1139;
// These three labels are numbered apart from the other labels, which start at 1150; code that
// walks the range 1150 to 1156 does not reach them.
inline constexpr int kCtlInfoSizeLabel = 1140;
inline constexpr int kCtlInfoMagnitudeLabel = 1141;
inline constexpr int kCtlInfoEyepieceLabel = 1142;
inline constexpr int kCtlInfoThumbnail = 1046;  // 20 x 20, the object's picture bitmap
inline constexpr int kCtlInfoRating = 1047;
inline constexpr int kCtlInfoDate = 1108, kCtlInfoTime = 1109;
// Labels without an action.
inline constexpr int kCtlInfoRaLabel = 1150, kCtlInfoDecLabel = 1151, kCtlInfoAzLabel = 1152,
                     kCtlInfoAltLabel = 1153, kCtlInfoConstellationLabel = 1154, kCtlInfoRiseSetLabel = 1155,
                     kCtlInfoBestPeriodLabel = 1156;

inline constexpr int kBmpInfoDetails = 5125;
inline constexpr int kBmpInfoThumbnail = 3030;
// The same pair of bitmaps as the NightTripper rating, under other names. If the numbers change,
// both headers have to follow.
inline constexpr int kBmpInfoRating = 5002, kBmpInfoRatingNight = 5007;
inline constexpr int kBmpInfoFinder = 5124, kBmpInfoFinderNight = 5134;
inline constexpr int kBmpInfoChart = 5094, kBmpInfoChartNight = 5138;
inline constexpr int kBmpInfoGoto = 5070, kBmpInfoGotoNight = 5136;
inline constexpr int kBmpInfoCamera = 1941;

// The template is built on the first call, and later calls return the same object.
const plat::DialogTemplate& ObjectInfoTemplate();
void RegisterObjectInfoTemplate();
