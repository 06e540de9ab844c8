// The colours forms are painted in for the current night-mode level: black on
// white by day, red on black at night.
#pragma once

#include "platform/color.h"

struct FormColors {
  plat::Color background, foreground, selection, selectedText;
};

FormColors CurrentFormColors();
