// The chart's six keys (SkyChartKeyDown in chart_interaction.h): while the
// chart follows a motorised scope they move it, otherwise they pan the chart
// a step a press and, held, a step every 40 ms (shell/key_repeat.h).
#pragma once

#include <cstdint>

struct OffscreenWindow;

// The slew rate of a key move by zoom: 0 up to zoom 5, 1 up to 9, else 2.
int KeySlewRate(int zoom);

// 1 for the six keys (also when nothing could be done), 0 for any other.
int32_t SkyChartKeyHandler(int32_t key, int32_t tracking, int32_t zoom, int32_t* shifted, int32_t* dragX,
                           int32_t* dragY, OffscreenWindow* surface, uint32_t background, uint32_t line,
                           uint32_t label, uint32_t marker, int32_t left, int32_t right, int32_t top,
                           int32_t bottom);
