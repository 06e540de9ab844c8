// The colour scheme (black on white by day, red on black at night), the night
// red filter of bitmaps and the night palette of the program's system colours.
// The night level is Preferences.NightMode: 0 Off, 1 Dark, 2 Medium, 3 Bright.
#pragma once

#include <array>
#include <cstdint>

#include "platform/color.h"
#include "platform/dc.h"
#include "platform/surface.h"
#include "shell/color_forms.h"

struct ColorSchemeRecord {
  plat::Brush backBrush;
  uint32_t backColor = 0xFFFFFF;
  plat::Pen forePen;
  uint32_t foreColor = 0;
  plat::Brush selectBrush;
  uint32_t selectColor = 0xC8403E;
  plat::Pen selectPen;
  uint32_t selectTextColor = 0xFFFFFF;
};
extern ColorSchemeRecord ColorScheme;

// Red of the night colours by level: {255, 102, 140, 204}.
extern const std::array<int32_t, 4> NightRedLevels;

// The 34 palette entries saved before the first night level, by position of
// the system colour table; savedSysColorsValid is 0 until saved.
extern std::array<uint32_t, 34> SavedSysColors;
extern int32_t savedSysColorsValid;
// The system colour index of each position of SavedSysColors.
extern const std::array<int, 34> SysColorIndexTable;

// The night level in force: Preferences.NightMode when 1 to 3, else 0.
int NightLevel();
int GetNightRedLevel();
// Texts on the main menu's black board: RGB(250, 220, 0) by day, the night
// red (GetNightRedLevel) at night.
uint32_t BoardTextColor();
void InitColorScheme();
void FreeColorScheme();
plat::Brush GetBackBrush();
uint32_t GetBackColor();
plat::Pen GetForePen();
uint32_t GetForeColor();
plat::Brush GetSelectBrush();
uint32_t GetSelectColor();
plat::Pen GetSelectPen();
uint32_t GetSelectTextColor();

// Rebuilds the scheme; level 0 restores the saved palette, levels 1 to 3 set
// the night palette (saving the day palette the first time).
void ApplyNightColors(int level);
// Installs the built-in palette 2003 (Beige) or 2005 (Blue) as the one to
// restore; DayPalette says which is in force.
void LoadDefaultSysColors(int set);
extern int32_t DayPalette;

// One 5-5-5 pixel through the red filter of a night level (0: unchanged).
plat::Pixel NightFilterPixel(plat::Pixel p, int level);
// The colour a key must have to match the filtered pixels of `key` at `level`.
uint32_t NightFilterColor(uint32_t key, int level);
void ApplyNightFilter(plat::Surface& surface, int level);

void GetSysColorRGB(int index, RgbEntry* out);
int SetSysColorRGB(int index, const RgbEntry* entry);
