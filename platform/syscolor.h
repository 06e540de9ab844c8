// The program's palette of system colours (buttons, menus, highlights). It
// belongs to the program alone: changing it never touches anything outside.
#pragma once

#include "platform/color.h"

namespace plat {

namespace syscolor {
constexpr int kScrollBar = 0, kDesktop = 1, kActiveCaption = 2, kInactiveCaption = 3, kMenu = 4,
              kWindow = 5, kWindowFrame = 6, kMenuText = 7, kWindowText = 8, kCaptionText = 9,
              kActiveBorder = 10, kInactiveBorder = 11, kAppWorkspace = 12, kHighlight = 13,
              kHighlightText = 14, kButtonFace = 15, kButtonShadow = 16, kGrayText = 17,
              kButtonText = 18, kInactiveCaptionText = 19, kButtonHighlight = 20, kDarkShadow = 21,
              kLight = 22, kTooltipText = 23, kTooltipBack = 24, kStaticBack = 25, kStaticText = 26,
              kActiveCaptionGradient = 27, kInactiveCaptionGradient = 28;
constexpr int kCount = 29;
}  // namespace syscolor

// Index out of range: black, and setting does nothing.
Color GetSysColor(int index);
void SetSysColor(int index, Color color);
void ResetSysColors();

}  // namespace plat
