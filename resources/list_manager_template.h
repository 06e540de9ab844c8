// Dialog 1050 "ListManager": its control ids and its template.
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlListManagerTitle = 8012;
inline constexpr int kCtlListManagerHelp = 1059;
inline constexpr int kCtlListManagerMode = 1061, kCtlListManagerModeList = 1062;
// Ids 138 to 142 of the labels and the hint are also used by the night mode dialog, where 138 is
// kCtlNightModeDark. A control id is unique only within its own dialog, so look these up through
// the list manager's window.
inline constexpr int kCtlListManagerNameLabel = 138, kCtlListManagerNameColon = 139;
inline constexpr int kCtlListManagerName = 1052;
inline constexpr int kCtlListManagerDateLabel = 140, kCtlListManagerDateColon = 141;
inline constexpr int kCtlListManagerDate = 1053, kCtlListManagerTime = 1054;
inline constexpr int kCtlListManagerHint = 142;
inline constexpr int kCtlListManagerFiles = 1051;
inline constexpr int kCtlListManagerBack = 1055;
inline constexpr int kCtlListManagerLoad = 1056;
inline constexpr int kCtlListManagerSave = 1057;
inline constexpr int kCtlListManagerDelete = 1058;

inline constexpr int kBmpListManagerBack = 5074;
inline constexpr int kBmpListManagerLoad = 5147;
inline constexpr int kBmpListManagerSave = 5148;
inline constexpr int kBmpListManagerDelete = 1975;  // a waste bin

// The first call builds the template, and later calls return the same object.
const plat::DialogTemplate& ListManagerTemplate();
void RegisterListManagerTemplate();
