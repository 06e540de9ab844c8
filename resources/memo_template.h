// Template and control ids of the memo import form (2900), run modally over
// the open form.
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlMemoTitle = 8011;
inline constexpr int kCtlMemoList = 2901;
inline constexpr int kCtlMemoOk = 2902;
inline constexpr int kCtlMemoImport = 2903;

const plat::DialogTemplate& ImportMemoTemplate();
void RegisterImportMemoTemplate();
