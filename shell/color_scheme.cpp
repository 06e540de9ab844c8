/*
 * Keeps the drawing colours for day and night, swaps the program's system colours between a saved
 * day palette and a night one, and reduces pixels to red. InitColorScheme derives the scheme
 * record from Preferences.NightMode and DayPalette, and the getters return what it last stored.
 * ApplyNightColors takes its level as an argument but its red from the preference, so
 * Preferences.NightMode must already hold the same level.
 */
#include "shell/color_scheme.h"

#include "platform/syscolor.h"
#include "records/preferences.h"

namespace sc = plat::syscolor;

ColorSchemeRecord ColorScheme;
const std::array<int32_t, 4> NightRedLevels{255, 102, 140, 204};
std::array<uint32_t, 34> SavedSysColors{};
// Stays 1 once set, so a change from one night level to another does not save night colours as the
// day palette.
int32_t savedSysColorsValid = 0;
int32_t DayPalette = 2003;

// Positions 29 to 33 repeat four indexes with the values of their first positions.
const std::array<int, 34> SysColorIndexTable{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                             12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                             24, 25, 26, 27, 28, 1,  15, 16, 20, 20};

namespace {

constexpr std::array<uint32_t, 34> kSet2003{
    0xC0C0C0, 0x000000, 0x990000, 0x808080, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0x990000, 0xC0C0C0, 0xFFFFFF, 0x990000, 0xFFFFFF, 0xC0CCD9, 0x808080, 0x808080,
    0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xCCFFFF, 0xFFFFFF, 0x000000,
    0xF69A4F, 0xC0C0C0, 0x000000, 0xC0CCD9, 0x808080, 0xFFFFFF, 0xFFFFFF};
// Ordered by table position, yet InitColorScheme reads it by system colour index; this works
// because positions 0 to 28 of SysColorIndexTable equal their indexes.
constexpr std::array<uint32_t, 34> kSet2005{
    0xE9DCC9, 0x000000, 0xD39137, 0xD5B68D, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x7F4E0C, 0x000000,
    0xFFFFFF, 0x990000, 0xC0C0C0, 0xFFFFFF, 0xD39137, 0xFFFFFF, 0xE9DCC9, 0x808080, 0xBFBFBF,
    0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xCCFFFF, 0xFFFFFF, 0x000000,
    0xF69A4F, 0xC0C0C0, 0x000000, 0xE9DCC9, 0x808080, 0xFFFFFF, 0xFFFFFF};

}  // namespace

int NightLevel() {
  const int level = Preferences.NightMode;
  return level >= 1 && level <= 3 ? level : 0;
}

int GetNightRedLevel() { return NightRedLevels[static_cast<size_t>(NightLevel())] & 0xFF; }

uint32_t BoardTextColor() {
  return Preferences.NightMode ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::Rgb(250, 220, 0);
}

// Red is the low byte of a 0x00BBGGRR colour, so the bare red level serves as the night colour:
// level 2 gives 140, or 0x00008C. Call again after the night level or DayPalette changes.
void InitColorScheme() {
  FreeColorScheme();
  const bool night = NightLevel() != 0;
  const auto red = static_cast<uint32_t>(GetNightRedLevel());
  ColorSchemeRecord& s = ColorScheme;
  s.backColor = night ? 0x000000 : 0xFFFFFF;
  s.foreColor = night ? red : 0x000000;
  // Title tabs and selections: Blue's lighter blue, else the dark blue.
  s.selectColor = night ? red : DayPalette == 2005 ? kSet2005[sc::kActiveCaption] : 0xC8403E;
  s.selectTextColor = night ? 0x000000 : 0xFFFFFF;
  s.backBrush = {plat::Brush::Solid, s.backColor};
  s.forePen = {plat::Pen::Solid, 1, s.foreColor};
  s.selectBrush = {plat::Brush::Solid, s.selectColor};
  s.selectPen = {plat::Pen::Solid, 1, s.selectTextColor};
}

// The four colour values stay as they were; only the brushes and pens become null.
void FreeColorScheme() {
  ColorScheme.backBrush = {plat::Brush::Null, 0};
  ColorScheme.forePen = {plat::Pen::Null, 1, 0};
  ColorScheme.selectBrush = {plat::Brush::Null, 0};
  ColorScheme.selectPen = {plat::Pen::Null, 1, 0};
}

plat::Brush GetBackBrush() { return ColorScheme.backBrush; }
uint32_t GetBackColor() { return ColorScheme.backColor; }
plat::Pen GetForePen() { return ColorScheme.forePen; }
uint32_t GetForeColor() { return ColorScheme.foreColor; }
plat::Brush GetSelectBrush() { return ColorScheme.selectBrush; }
uint32_t GetSelectColor() { return ColorScheme.selectColor; }
plat::Pen GetSelectPen() { return ColorScheme.selectPen; }
uint32_t GetSelectTextColor() { return ColorScheme.selectTextColor; }

void ApplyNightColors(int level) {
  const auto red = static_cast<uint32_t>(GetNightRedLevel());
  InitColorScheme();
  if (level == 0) {
    if (savedSysColorsValid)
      for (size_t i = 0; i < SysColorIndexTable.size(); ++i) plat::SetSysColor(SysColorIndexTable[i], SavedSysColors[i]);
    return;
  }
  if (!savedSysColorsValid) {
    for (size_t i = 0; i < SysColorIndexTable.size(); ++i) SavedSysColors[i] = plat::GetSysColor(SysColorIndexTable[i]);
    savedSysColorsValid = 1;
  }
  // The fill touches every index in the table, so it must come before the calls that set single
  // colours.
  for (int index : SysColorIndexTable) plat::SetSysColor(index, 0x000001);
  // Gives the menu a red of 15, 20 or 25 for levels 1 to 3.
  const auto dim = static_cast<uint32_t>(((level + 2) * 5) & 0xFF);
  plat::SetSysColor(sc::kMenu, dim);
  plat::SetSysColor(sc::kButtonFace, dim);
  for (int index : {sc::kButtonHighlight, sc::kHighlight, sc::kActiveBorder, sc::kWindowFrame, sc::kButtonFace,
                    sc::kLight, sc::kDarkShadow, sc::kCaptionText, sc::kGrayText, sc::kInactiveCaptionText,
                    sc::kTooltipText, sc::kStaticText, sc::kMenuText, sc::kWindowText})
    plat::SetSysColor(index, red);
}

// Changes only the stored palette; the system colours follow at the next ApplyNightColors(0).
void LoadDefaultSysColors(int set) {
  if (set == 2003) SavedSysColors = kSet2003;
  if (set == 2005) SavedSysColors = kSet2005;
  if (set == 2003 || set == 2005) DayPalette = set;
  savedSysColorsValid = 1;
}

// Works on the top five bits and clears the rest, scaling them by about a half, two thirds or one.
// The pixel 0x7FFF becomes 0x3800, 0x5000 or 0x7800 at levels 1, 2 and 3.
plat::Pixel NightFilterPixel(plat::Pixel p, int level) {
  switch (level) {
    case 1: return static_cast<plat::Pixel>((p & 0xF001) >> 1);
    case 2: return static_cast<plat::Pixel>((((p >> 11) * 2 / 3) << 11) & 0xFFFF);
    case 3: return static_cast<plat::Pixel>(p & 0xF800);
    default: return p;
  }
}

// Goes through the pixel format so that the key is rounded exactly as the bitmap's pixels are; a
// key filtered directly as a colour could miss them.
uint32_t NightFilterColor(uint32_t key, int level) {
  if (level < 1 || level > 3) return key;
  return plat::ToColor(NightFilterPixel(plat::ToPixel(key), level));
}

// Filters in place, so run it once per surface: a second pass at level 1 or 2 darkens the pixels
// again.
void ApplyNightFilter(plat::Surface& surface, int level) {
  if (level < 1 || level > 3) return;
  for (plat::Pixel& p : surface.memory()) p = NightFilterPixel(p, level);
}

void GetSysColorRGB(int index, RgbEntry* out) {
  if (!out) return;
  const plat::Color c = plat::GetSysColor(index);
  *out = {static_cast<uint8_t>(index & 0xFF), static_cast<uint8_t>(plat::RedOf(c)),
          static_cast<uint8_t>(plat::GreenOf(c)), static_cast<uint8_t>(plat::BlueOf(c))};
}

// The index argument chooses the colour; the entry's own index field is ignored.
int SetSysColorRGB(int index, const RgbEntry* entry) {
  if (!entry) return 0;
  plat::SetSysColor(index, RgbToColor(entry));
  return 1;
}
