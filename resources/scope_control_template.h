// Template and control ids of the scope-control form (2400).
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlScopeTitle = 8019;
inline constexpr int kCtlScopeOk = 2403;
inline constexpr int kCtlScopeStop = 2404;
inline constexpr int kCtlScopeSlewLabel = 138;
inline constexpr int kCtlScopeRate = 2401;
inline constexpr int kCtlScopeRateList = 2402;
inline constexpr int kCtlScopeRefresh = 2305;
inline constexpr int kCtlScopeRefreshList = 2304;

// The direction pad, 80 x 52 design pixels: plain, and with one arrow pressed.
inline constexpr int kBmpScopePad = 5084;
inline constexpr int kBmpScopePadWest = 5085;
inline constexpr int kBmpScopePadEast = 5086;
inline constexpr int kBmpScopePadNorth = 5087;
inline constexpr int kBmpScopePadSouth = 5088;

const plat::DialogTemplate& ScopeControlTemplate();
void RegisterScopeControlTemplate();
