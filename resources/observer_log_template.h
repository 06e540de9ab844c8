// Dialog 2600 "ObserverLog": its control ids and its template.
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlObsLogTitle = 8030;
inline constexpr int kCtlObsLogHelp = 2601;
// Back belongs to the list mode. Cancel has the same rectangle in the edit mode, as Save has that
// of Delete, so showing both modes at once would stack the buttons.
inline constexpr int kCtlObsLogBack = 2602;
inline constexpr int kCtlObsLogOpen = 2605;
inline constexpr int kCtlObsLogNew = 2606;
inline constexpr int kCtlObsLogDelete = 2607;
inline constexpr int kCtlObsLogList = 2608;
inline constexpr int kCtlObsLogDate = 2609;
inline constexpr int kCtlObsLogTime = 2610;
inline constexpr int kCtlObsLogClock = 2611;
inline constexpr int kCtlObsLogObject = 2612;
inline constexpr int kCtlObsLogPicture = 2613;
inline constexpr int kCtlObsLogFinder = 2614;
inline constexpr int kCtlObsLogLocation = 2615;
inline constexpr int kCtlObsLogComments = 2616;
// Popup triggers start hidden as well as their lists, unlike those of the Moon and ObjectInfo
// forms; the form has to show the trigger with its mode.
inline constexpr int kCtlObsLogTransparency = 2617, kCtlObsLogTransparencyList = 2618;
inline constexpr int kCtlObsLogSeeing = 2619, kCtlObsLogSeeingList = 2620;
inline constexpr int kCtlObsLogVisualLimit = 2621;
inline constexpr int kCtlObsLogDifficulty = 2622, kCtlObsLogDifficultyList = 2623;
inline constexpr int kCtlObsLogScope = 2624;
// The list is 2627, not trigger plus one as with the other four popups here, so never compute a
// list's id from its trigger.
inline constexpr int kCtlObsLogEyepiece = 2625, kCtlObsLogEyepieceList = 2627;
inline constexpr int kCtlObsLogFilter = 2628;
inline constexpr int kCtlObsLogBrightness = 2629, kCtlObsLogBrightnessList = 2630;
inline constexpr int kCtlObsLogObjectLabel = 2631;
inline constexpr int kCtlObsLogCommentsLabel = 2632;
inline constexpr int kCtlObsLogFilterLabel = 2633;
inline constexpr int kCtlObsLogScopeLabel = 2634;
inline constexpr int kCtlObsLogSeeingLabel = 2635;
inline constexpr int kCtlObsLogTransparencyLabel = 2636;
inline constexpr int kCtlObsLogDateLabel = 2637;
inline constexpr int kCtlObsLogLocationLabel = 2638;
inline constexpr int kCtlObsLogCancel = 2639;
inline constexpr int kCtlObsLogSave = 2640;
// Numbered after Save, outside the run of the other labels (2631 to 2638).
inline constexpr int kCtlObsLogVisualLimitLabel = 2641;
inline constexpr int kCtlObsLogMemo = 2642;

inline constexpr int kBmpObsLogNew = 2253;     // a page with a plus
inline constexpr int kBmpObsLogOpen = 2255;    // an open page
inline constexpr int kBmpObsLogDelete = 1975;  // a waste bin
// This name and the three below carry no ObsLog prefix and are global, so another header included
// with this one cannot define them again.
inline constexpr int kBmpFinderButton = 5124;  // binoculars on a tile
inline constexpr int kBmpBackButton = 5074;
inline constexpr int kBmpSaveButton = 5148;
inline constexpr int kBmpPictureButton = 1941;

const plat::DialogTemplate& ObserverLogTemplate();
void RegisterObserverLogTemplate();
