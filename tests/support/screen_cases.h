// The four screens every form is looked at on: 240 x 320 and 480 x 640, by
// day and at a night level, each with a tag for its pictures' names.
#pragma once

struct ScreenCase {
  int w, h, dpi, night;
  const char* tag;
};

inline constexpr ScreenCase kDayAndNightScreens[] = {{240, 320, 96, 0, "240x320_day"},
                                                     {240, 320, 96, 2, "240x320_night"},
                                                     {480, 640, 192, 0, "480x640_day"},
                                                     {480, 640, 192, 2, "480x640_night"}};
