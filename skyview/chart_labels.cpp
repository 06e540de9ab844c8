/*
 * Writes the texts and outlines that lie over the drawn sky, placing them in pixels from
 * ChartFrame, the settings and the star and eyepiece tables. DrawChartTitle also leaves results
 * for other code: the target's place in ChartTitleState and the position and measured width of its
 * two texts in ChartInfoBar. Star names pass through one routine that either draws or only
 * measures, so a width asked for beforehand comes from the same steps as the drawing. The default
 * stars must be loaded before one is looked up by its HR number.
 */
#include "skyview/chart_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/eyepieces.h"
#include "catalog/object_place.h"
#include "catalog/object_record_codec.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_layers.h"
#include "compute/angle_format.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "compute/number_text.h"
#include "records/preferences.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

ChartTitlePlace ChartTitleState;
// Written here only while the information bar is shown; with the bar hidden they keep their
// earlier values.
Rect ChartCornerRects[2] = {};

namespace {
int Sx(double v) { return static_cast<int>(v * DisplayScaleX); }
int Sy(double v) { return static_cast<int>(v * DisplayScaleY); }

void Text(const char* s, int x, int y) { DrawTextAtCurrentFont(s, static_cast<int>(std::strlen(s)), x, y); }

// Limits drawing to the given edges for the life of the object, so every return path lifts the
// limit. The end calls ResetClip and does not bring back an earlier rectangle, so two of these
// must not be nested. Copying is barred because a copy would reset the clip a second time.
struct ClipTo {
  ClipTo(int left, int right, int top, int bottom) {
    const Rect r{left, top, right - left, bottom - top};
    SetClip(&r);
  }
  ~ClipTo() { ResetClip(); }
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;
};

// "%d'%d''": whole arcminutes, then the fraction as whole arcseconds.
void ArcminText(char* out, size_t size, double arcmin) {
  // Both parts are cut, not rounded: 12.75 gives 12'45'' and 12.99 gives 12'59''.
  const int whole = static_cast<int>(arcmin);
  std::snprintf(out, size, "%d'%d''", whole, static_cast<int>((arcmin - whole) * 60.0));
}
}  // namespace

namespace {
// Directions in 24-bit fixed point, where 16777216 (2^24) is 1.0; u grows to the east and v to the
// north. The diagonals use about 0.72 for each part, a length of about 1.02, so they sit just
// outside the circle of the four main points.
constexpr struct {
  const char* text;
  int32_t u, v;
} kCompassPoints[8] = {{"N", 0, 16777216},           {"S", 0, -16777216},        {"E", 16777216, 0},
                       {"W", -16777216, 0},          {"NE", 12079585, 12079585}, {"SE", 12079585, -12079585},
                       {"SW", -12079585, -12079585}, {"NW", -12079585, 12079585}};
}  // namespace

const char* CompassLabelPoint(int i, int dx, int dy, int* x, int* y) {
  // x and y are left untouched here, so a caller must test the text before using them.
  if (i < 0 || i > 7) return nullptr;
  const auto& p = kCompassPoints[i];
  int32_t c = 0, s = 0;
  FixSinCos(ChartFrame.turnAngle * kFixDegreeTruncated, &c, &s);
  const int density = ChartDensity();
  // Turns the point with the map. Both lines need the table's own u and v, so the results go to
  // new variables.
  const int32_t u = FixedMul24(p.u, c) - FixedMul24(p.v, s);
  const int32_t v = FixedMul24(p.v, c) + FixedMul24(p.u, s);
  // The subtraction puts east to the left of the centre and north above it, as on a map of the sky
  // seen from below.
  int px = ChartFrame.centreX - (FixedMul24(u, ChartFrame.pixelScaleX) >> 10) + dx;
  int py = ChartFrame.centreY - (FixedMul24(v, ChartFrame.pixelScaleY) >> 10) + dy;
  // The limits are tested after dx and dy are added. At density 1 an x of 60 becomes 50 and an x
  // of 300 becomes 305, while a y of 60 becomes 55.
  px += px < 80 * density ? -10 : 5;
  if (py < 80 * density) py -= 5;
  *x = px;
  *y = py;
  return p.text;
}

void DrawCompassLabels(int dx, int dy) {
  if (Preferences.ChartType != 0) return;
  for (int i = 0; i < 8; ++i) {
    int x = 0, y = 0;
    if (const char* text = CompassLabelPoint(i, dx, dy, &x, &y)) Text(text, x, y);
  }
}

void DrawStarsLegend(OffscreenWindow* surface, int zoom, int x, int y, int count) {
  static constexpr int kSpacing[10] = {19, 17, 15, 13, 11, 9, 9, 9, 9, 9};
  count = std::clamp(count, 0, 30);
  const int offset = StarSizeOffset(zoom);
  int height = Sy(6);
  // Adds the same separately scaled steps as the drawing loop, so the box ends where the rows do.
  // At scale 1 with offset 0, three rows need 6 + 19 + 17 + 15 = 57 pixels. The clamp lets rows
  // past the table's end use its last step.
  for (int m = 0; m < count; ++m) height += Sy(kSpacing[std::clamp(offset + m, 0, 9)]);
  const Rect box{x - Sx(5), y, Sx(25), height};
  FillRectangle(&box, 0);
  const int transparent = TransparentTextFlag;
  SetTransparentText(0);
  int cursor = 0;
  char text[8];
  for (int m = 0; m < count; ++m) {
    DrawStarSprite(surface, zoom, m, 0, x, y + cursor + Sy(6));
    // A two-digit number starts 3 pixels further left than a single digit, which keeps it roughly
    // centred.
    const int len = std::snprintf(text, sizeof text, "%d", m);
    // The small font: the spacing is that of the sprites.
    DrawTextAt(text, len, x + Sx(12) - 3 * (len / 2), y + cursor);
    cursor += Sy(kSpacing[std::clamp(offset + m, 0, 9)]);
  }
  SetTransparentText(transparent);
}

void DrawTelradCircles(int x, int y, float sizeFactor, uint32_t colour, int, int, int, int) {
  SetForeColor(colour);
  // r * 6 is a diameter in arcminutes, because sizeFactor turns a diameter into a radius in
  // pixels: a stored 5 means 30 arcminutes across. The four edges are not used, so the caller's
  // clip applies.
  for (int32_t r : Preferences.TelradRadius) DrawCircle(x, y, static_cast<int>(r * 6.0 * sizeFactor));
}

void DrawCcdFrame(int x, int y, float sizeFactor, uint32_t colour, int left, int right, int top, int bottom) {
  const PreferencesRecord& p = Preferences;
  if (p.CcdCamera == 0 && p.CcdChipWidth == 0) return;
  if (p.CcdFocal <= 0) return;
  ClipTo clip(left, right, top, bottom);
  // The angle of half the chip, doubled and turned into arcminutes by 6875.49 (2 * 3437.75). Chip
  // sizes are in hundredths of the focal length's unit: width 2000 at focal length 1000 gives
  // atan(0.01), about 68.75, written 68'45''.
  const double w = std::atan((p.CcdChipWidth * 0.5 / 100.0) / p.CcdFocal) * 6875.493541569878;
  const double h = std::atan((p.CcdChipHeight * 0.5 / 100.0) / p.CcdFocal) * 6875.493541569878;
  // Half the sides in pixels, since sizeFactor already counts a full angle as a radius; the frame
  // is drawn from the centre outwards.
  const int px = static_cast<int>(w * sizeFactor), py = static_cast<int>(h * sizeFactor);
  const uint32_t previous = SetDrawTextColor(colour);
  SetForeColor(colour);
  char text[32];
  ArcminText(text, sizeof text, w);
  Text(text, x, y + py + 2);
  ArcminText(text, sizeof text, h);
  Text(text, x + px + 2, y);
  DrawLine(x - px, y - py, x + px, y - py);
  DrawLine(x + px, y - py, x + px, y + py);
  DrawLine(x + px, y + py, x - px, y + py);
  DrawLine(x - px, y + py, x - px, y - py);
  SetDrawTextColor(previous);
}

void DrawEyepieceField(int x, int y, float sizeFactor, uint32_t colour, int left, int right, int top, int bottom) {
  if (Preferences.FovEyepiece == 0 || Preferences.Eyepiece <= 0) return;
  float apparent = 0, focal = 0;
  char name[41] = "";
  // The setting counts from 1, with 0 for none, while GetEyepiece counts from 0.
  if (!GetEyepiece(Preferences.Eyepiece - 1, &apparent, &focal, name, sizeof name)) return;
  const int aperture = GetApertureMm(), ratio = GetFRatio();
  if (aperture <= 0 || ratio <= 0) return;
  // The telescope's focal length is aperture times ratio. With 200 mm at f/10, a 25 mm eyepiece
  // and a 50 degree apparent field, the magnification is 80 and the true field 50 * 60 / 80 = 37.5
  // arcminutes.
  const double magnification = double(aperture) * ratio / focal;
  const double field = apparent * 60.0 / magnification;  // arcminutes
  const double r = field * sizeFactor;
  // Tested before the clip and colours are changed, and before r is cast to int, which a value
  // that is not finite would make undefined.
  if (!std::isfinite(r) || r > MaxDrawnRadius()) return;
  ClipTo clip(left, right, top, bottom);
  const uint32_t previous = SetDrawTextColor(colour);
  SetForeColor(colour);
  char text[64];
  std::snprintf(text, sizeof text, "%s %d", name, static_cast<int>(focal));
  Text(text, x, static_cast<int>(y - r - 8));
  DrawCircle(x, y, static_cast<int>(r));
  SetDrawTextColor(previous);
}

void DrawChartTitle(double lst, ObjectRecord* target) {
  if (!target) return;
  ChartTitlePlace& t = ChartTitleState;
  const ShownPlace shown =
      ObjectPlaceAt(*target, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
  t.ra = shown.ra;
  t.dec = shown.dec;
  t.altitude = shown.altitude;
  t.azimuth = shown.azimuth;
  // Emptied before the test below, so a hidden bar leaves no old text areas behind, while
  // ChartTitleState is filled either way.
  ChartInfoBar.date = ChartInfoBar.coordinates = {};
  ChartInfoBar.bottom = ChartFrame.bottom;
  if (Preferences.HideInfoBar != 0) return;
  const int right = ChartFrame.right, bottom = ChartFrame.bottom;
  SetBackColor(ChartColours.background);
  SetDrawTextColor(ChartColours.labels);
  const int previousFont = FontSet(0);
  const int transparent = TransparentTextFlag;
  SetTransparentText(0);
  ChartCornerRects[0] = {(right - Sx(10)) / 2, (bottom - Sy(11)) / 2, Sx(10), Sy(10)};
  ChartCornerRects[1] = {(right - Sx(22)) / 2, (bottom - Sy(21)) / 2, Sx(10), Sy(10)};
  char a[kTxtBufferSize], b[kTxtBufferSize], line[2 * kTxtBufferSize + 8];
  // Mount type 0 shows right ascension and declination; the others show altitude, then azimuth.
  if (Preferences.MountType == 0) {
    HMSToStr(a, t.ra, sizeof a);
    DMSToStr(b, t.dec, sizeof b);
  } else {
    DMSToStr(a, t.altitude, sizeof a);
    DMSToStr(b, t.azimuth, sizeof b);
  }
  const ChartInfoBarRecord place = ChartInfoBarLayout(bottom);
  std::snprintf(line, sizeof line, "%s %s", a, b);
  Text(line, place.coordinates.x, place.coordinates.y);
  ChartInfoBar.coordinates = place.coordinates;
  ChartInfoBar.coordinates.width = CharsWidth(line, static_cast<int>(std::strlen(line)));
  // Changes the caller's record, not a copy, and is reached only when the bar is shown.
  if (target->Type < 0 || target->Type > 41) target->Type = 0;
  if (target->Constellation < 0 || target->Constellation > 88) target->Constellation = 0;
  DateToStrShort(a, CurrentDay, CurrentMonth, CurrentYear, sizeof a);
  // A sidereal time that is not finite is shown as 00:00, as it can't be cast to int. Otherwise
  // 13.75 gives hour 13 and minute 825 - 780 = 45.
  double l = std::isfinite(lst) ? lst : 0.0;
  const int lh = static_cast<int>(l);
  const int lm = static_cast<int>(l * 60 - lh * 60);
  std::snprintf(line, sizeof line, "%s %02d:%02d LST:%02d:%02d  ", a, CurrentHour, CurrentMinute, lh, lm);
  DrawTextAt(line, static_cast<int>(std::strlen(line)), place.date.x, place.date.y);
  ChartInfoBar.date = place.date;
  FontSet(2);  // the small font DrawTextAt writes with
  ChartInfoBar.date.width = CharsWidth(line, static_cast<int>(std::strlen(line)));
  FontSet(0);
  FontSet(previousFont);
  SetTransparentText(transparent);
}

int FindDefaultStarByHr(int hr) {
  // Binary search, which relies on DefaultStarList being in ascending Hr order; low passes high
  // when no star has the number.
  int low = 0, high = kDefaultStarCount - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int h = DefaultStarList[static_cast<size_t>(mid)].Hr;
    if (h == hr) return mid;
    if (h < hr) low = mid + 1;
    else high = mid - 1;
  }
  return -1;
}

namespace {

// Draws a default star's name from (x, y), or only measures it; the width.
int StarNameRun(int flamsteed, int letter, int letterIndex, int constellation, int hr, int x, int y, int flag,
                bool draw) {
  const int slot = flag ? 4 : 0;
  const int previous = FontSet(slot);
  const int start = x;
  // Moves x on even when nothing is drawn, which is what makes measuring and drawing agree.
  const auto write = [&](const char* s) {
    const int len = static_cast<int>(std::strlen(s));
    if (draw && flag) DrawTextAt(s, len, x, y);
    else if (draw) DrawTextAtCurrentFont(s, len, x, y);
    x += CharsWidth(s, len);
  };
  char text[16];
  if (flamsteed != 0) {
    std::snprintf(text, sizeof text, "%d", flamsteed);
    write(text);
  }
  if (letter != 0) {
    if (draw) DrawSymbolChar(letter, x, y);
    // The Bayer glyph counts as wide as an "a" of the chosen font, whatever its own width.
    x += CharsWidth("a", 1);
  }
  FontSet(slot);
  if (letterIndex != 0) {
    std::snprintf(text, sizeof text, "%d", letterIndex);
    write(text);
  }
  if (flamsteed != 0 || letter != 0) {
    // A constellation number outside the table falls back to row 0, so the lookup stays in bounds.
    const int c = constellation >= 0 && constellation < kConstellationRows ? constellation : 0;
    std::snprintf(text, sizeof text, " %.3s", ConstellationTable[c].Abbreviation);
    write(text);
  } else {
    std::snprintf(text, sizeof text, "HR%d", hr);
    write(text);
  }
  FontSet(previous);
  return x - start;
}

// BrightStarName drawing or only measuring; the width.
int BrightStarNameRun(int hr, int x, int y, int flag, bool draw) {
  // Must come before the search, which reads the list this call loads.
  LoadDefaultStars(flag);
  const int i = FindDefaultStarByHr(hr);
  if (i >= 0) {
    const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    return StarNameRun(s.Flamsteed, s.BayerLetter, s.BayerIndex, s.Constellation, s.Hr, x, y, flag, draw);
  }
  char text[16];
  std::snprintf(text, sizeof text, "HR%d", hr);
  if (draw) Text(text, x, y);
  return CharsWidth(text, static_cast<int>(std::strlen(text)));
}

}  // namespace

void BrightStarName(int hr, int x, int y, int flag) { BrightStarNameRun(hr, x, y, flag, true); }

LabelPlace PlaceLabelInside(int px, int py, int gap, int width, int height, const Rect& field) {
  const int right = field.x + field.width, bottom = field.y + field.height;
  // In a field from 0 to 200, a label 50 wide with gap 4 at px 180 would end at 234, so it starts
  // at 180 - 4 - 50 = 126 instead.
  int x = px + gap;
  if (x + width > right) x = px - gap - width;
  return {std::max(field.x, std::min(x, right - width)), std::max(field.y, std::min(py, bottom - height))};
}

int BrightStarNameWidth(int hr, int flag) { return BrightStarNameRun(hr, 0, 0, flag, false); }

void DrawStarName(int flamsteed, int letter, int letterIndex, int constellation, int hr, int x, int y, int flag) {
  StarNameRun(flamsteed, letter, letterIndex, constellation, hr, x, y, flag, true);
}
