// Template and control ids of the satellites form (2800).
#pragma once

#include "platform/dialog.h"

// The ids are plain lookup numbers and say nothing of position: a control's place comes from the
// builder call that uses its id.
inline constexpr int kFormSatellites = 2800;
inline constexpr int kCtlSatTitle = 8029;
inline constexpr int kCtlSatInfo = 2801;
inline constexpr int kCtlSatPage = 2802;
inline constexpr int kCtlSatPageList = 2803;
inline constexpr int kCtlSatBack = 2804;
inline constexpr int kCtlSatName = 2805;
inline constexpr int kCtlSatNameList = 2806;
inline constexpr int kCtlSatTime = 2808;
inline constexpr int kCtlSatDate = 2809;
inline constexpr int kCtlSatNow = 2810;
inline constexpr int kCtlSatStep = 2811;
inline constexpr int kCtlSatStepList = 2812;
inline constexpr int kCtlSatPasses = 2813;
inline constexpr int kCtlSatSkyTrack = 2814;
// Shares the place of kCtlSatStep and starts hidden, so showing this one calls for hiding the
// other.
inline constexpr int kCtlSatFov = 2815;
inline constexpr int kCtlSatFovList = 2816;
inline constexpr int kCtlSatMinElevation = 2817;
inline constexpr int kCtlSatMinElevationList = 2818;
inline constexpr int kCtlSatLine1 = 2819;
inline constexpr int kCtlSatLine2 = 2820;
// Starts hidden and spans 170 to 230 across, over the time at 170 and the now button at 216, so
// those give way when it shows.
inline constexpr int kCtlSatExport = 2821;

inline constexpr int kBmpSatSkyTrack = 5094;       // by day
inline constexpr int kBmpSatSkyTrackNight = 5138;  // at night

const plat::DialogTemplate& SatellitesFormTemplate();
void RegisterSatellitesTemplate();
