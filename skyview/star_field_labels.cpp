/*
 * Writes the chart's labels and the info bar: the field label, the altitude and azimuth dials, the
 * date and coordinate lines, and an object's thumbnail. ChartInfoBarLayout stacks the pieces
 * upward from the bottom edge, the drawing functions paint them, and ChartInfoBar keeps where each
 * one landed. Angles arrive as FixAngle, radians times 2^24, and are turned into degrees or text
 * just before drawing. Sizes come from the current font, so a function that measures or draws must
 * have the right font set first; the layout helpers put the caller's font back.
 */
#include "skyview/star_field_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalog/object_pictures.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_scope.h"
#include "skyview/projection_state.h"
#include "skyview/star_field_view.h"
#include "skyview/zoom_limits.h"
#include "compute/angle_format.h"
#include "compute/fixed_trig.h"
#include "compute/number_text.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

namespace {
// Tenths of a degree by zoom, so that half degrees stay whole numbers: 1800 is 180 degrees, 5 is
// 0.5.
constexpr int kNominalFov[13] = {1800, 1500, 1200, 900, 600, 450, 300, 200, 100, 50, 25, 10, 5};
constexpr int32_t kStarFieldLabelsTwoPi = kFixTurn;
constexpr double kStarFieldLabelsQ24 = 16777216.0;
constexpr double kDegPerRad = 57.29577951308232;

uint32_t StarFieldLabelsColour(int k) { return RgbToColor(&StarFieldColours[static_cast<std::size_t>(k)]); }

void StarFieldLabelsText(const char* s, int x, int y) { DrawChars(s, static_cast<int>(std::strlen(s)), x, y); }

}  // namespace

// Fills row by row: each row's half width follows from the circle equation, so with r = 5 the row
// at dy = 3 reaches 4 pixels to either side. A negative r draws nothing.
void FillDisc(int cx, int cy, int r) {
  for (int dy = -r; dy <= r; ++dy) {
    const int dx = static_cast<int>(std::sqrt(static_cast<double>(r) * r - static_cast<double>(dy) * dy));
    DrawLine(cx - dx, cy + dy, cx + dx, cy + dy);
  }
}

int NominalFovTenths(int zoom) { return zoom < 0 || zoom > 12 ? 0 : kNominalFov[zoom]; }

// Returns 0 and leaves both lines unwritten for a zoom outside 0..12, so a caller must test the
// result before using them. size is the room in each buffer, not in both together.
int FormatFovLabel(int zoom, char* line1, char* line2, std::size_t size) {
  if (zoom < 0 || zoom > 12) return 0;
  float s = 0, o = 0;
  GetZoomMagLimits(zoom, &s, &o);
  const int t = NominalFovTenths(zoom);
  // The decimal appears only where it is needed: zoom 10 holds 25 and gives "FOV 2.5°", zoom 11
  // holds 10 and gives "FOV 1°".
  if (t % 10 == 0) std::snprintf(line1, size, "FOV %d\xb0", t / 10);
  else std::snprintf(line1, size, "FOV %d.%d\xb0", t / 10, t % 10);
  // The limits are cut to whole magnitudes. An object limit of 100 stands for no limit and is
  // written as "All".
  const int oi = static_cast<int>(o), si = static_cast<int>(s);
  if (oi == 100) std::snprintf(line2, size, "All, S<%d", si);
  else std::snprintf(line2, size, "O<%d, S<%d", oi, si);
  return 1;
}

// The altitude is rounded down, not toward zero, so half a degree under the horizon reads -1 and
// can't be taken for 0.
void IndicatorDegrees(FixAngle azimuth, FixAngle altitude, int* azimuthDeg, int* altitudeDeg) {
  // The remainder keeps the sign of the azimuth, so a negative one needs a turn added: -90 degrees
  // becomes 270.
  int64_t az = azimuth % kFixTwoPi;
  if (az < 0) az += kFixTwoPi;
  *azimuthDeg = static_cast<int>(static_cast<double>(az) / kStarFieldLabelsQ24 * kDegPerRad);
  *altitudeDeg = static_cast<int>(std::floor(altitude / kStarFieldLabelsQ24 * kDegPerRad));
}

// In the horizon case the order is swapped: b, the altitude, is written first and a, the azimuth,
// second. Otherwise a comes first as hours and b second as degrees.
void FormatInfoCoordinates(FixAngle a, FixAngle b, int altAz, char* out, std::size_t size) {
  // Only one turn is added or taken off, so a must lie between minus one turn and two turns.
  int64_t av = a;
  if (av < 0) av += kStarFieldLabelsTwoPi;
  if (av > kStarFieldLabelsTwoPi) av -= kStarFieldLabelsTwoPi;
  char t1[32], t2[32];
  if (altAz) {
    DmsFixToStr(t1, b, sizeof t1);
    DmsFixToStr(t2, static_cast<FixAngle>(av), sizeof t2);
  } else {
    HmsFixToStr(t1, static_cast<int32_t>(av), sizeof t1);
    DmsFixToStr(t2, b, sizeof t2);
  }
  std::snprintf(out, size, "%s  %s ", t1, t2);
}

// The result is an azimuth and an altitude in both views, ready for FormatInfoCoordinates with
// altAz set. In the horizon frame a longitude of 90 degrees, due west, becomes azimuth 270.
void InfoBarAltAz(FixAngle longitude, FixAngle latitude, FixAngle* a, FixAngle* b) {
  if (ProjectionState.rotate == 0) {
    // The equatorial view: longitude and latitude are a right ascension and
    // a declination, turned here into the horizon.
    FrameToHorizon(longitude, latitude, a, b);
  } else {
    // The horizon frame counts its longitude from north through west.
    *a = kStarFieldLabelsTwoPi - longitude;
    *b = latitude;
  }
}

// The factor is the number of FixAngle units in a degree, 2^24 * pi / 180. Used on hours it makes
// one hour as large as one degree, which is the division by 15. raHours must not be negative, as
// the wrap in FormatInfoCoordinates adds a full turn, not 24 hours on this scale.
void InfoBarRaDec(double raHours, double decDeg, FixAngle* a, FixAngle* b) {
  // FormatInfoCoordinates takes the right ascension as a FixAngle / 15.
  *a = static_cast<FixAngle>(raHours * 292817.65851827303);
  *b = static_cast<FixAngle>(decDeg * 292817.65851827303);
}

int FovLabelHeight() {
  const int previous = FontSet(0);
  const int h = 2 * CharsHeight();
  FontSet(previous);
  return h;
}

// For a zoom outside 0..12 it returns before changing any state, and *drawn keeps what the caller
// put there. drawn may be null.
void DrawFovLabel(int x, int y, int zoom, Rect* drawn) {
  char line1[40], line2[40];
  if (!FormatFovLabel(zoom, line1, line2, sizeof line1)) return;
  const int previousFont = FontSet(0);
  const int line = CharsHeight();
  const int width = std::max(CharsWidth(line1, static_cast<int>(std::strlen(line1))),
                             CharsWidth(line2, static_cast<int>(std::strlen(line2)))) + 1;
  uint32_t colour;
  if (Preferences.Background == 2) colour = Preferences.NightMode > 1 ? StarFieldLabelsColour(kSfWhite) : StarFieldLabelsColour(kSfBlack);
  else colour = StarFieldLabelsColour(kSfText);
  // On the chart's own background, as the indicator it stands for.
  const uint32_t oldFore = SetForeColor(StarFieldLabelsColour(kSfBackground));
  // The text starts at x + 1 and the box is two pixels wider than the longer line, which leaves a
  // pixel of background on either side.
  const Rect box{x, y, width + 1, 2 * line};
  FillRectangle(&box, 0);
  SetForeColor(oldFore);
  const uint32_t previous = SetDrawTextColor(colour);
  // The box is already filled, so the text goes on it without a background of its own; the
  // caller's setting is put back below.
  const int transparent = TransparentTextFlag;
  SetTransparentText(1);
  DrawTextAtCurrentFont(line1, static_cast<int>(std::strlen(line1)), x + 1, y);
  DrawTextAtCurrentFont(line2, static_cast<int>(std::strlen(line2)), x + 1, y + line);
  SetTransparentText(transparent);
  SetDrawTextColor(previous);
  FontSet(previousFont);
  if (drawn) *drawn = box;
}

namespace {

// All places are offsets from the box's top left corner, so the same layout serves the offscreen
// surface and direct drawing.
struct IndicatorLayout {
  int r, x1, y1, width, height;
  int x2;           // the right dial's centre
  int azimuthX;     // the azimuth label's left
  int northX;       // the "N" over the right dial
};

// The dials' layout in the current font: the altitude, "N" and the azimuth
// on a row above the dials, apart; "E" right of the right dial. The box
// holds the widest labels ("-90°", "359°").
IndicatorLayout LayOutIndicator() {
  const double sX = DisplayScaleX, sY = DisplayScaleY;
  const int gap = std::max(1, static_cast<int>(2 * sX));
  const int line = CharsHeight();
  const int altitudeWidth = CharsWidth("-90\xb0", 4), azimuthWidth = CharsWidth("359\xb0", 4);
  const int northWidth = CharsWidth("N", 1), eastWidth = CharsWidth("E", 1);
  IndicatorLayout l;
  // With both scales at 1 the radius is 20 - 10 = 10. It falls to zero or below once the
  // horizontal scale is twice the vertical one, and the callers then show no indicator.
  l.r = static_cast<int>(20 * sY) - static_cast<int>(10 * sX);
  // The larger of two needs: a left margin for the dial, and room for the widest altitude label
  // plus the gap before the "N", which is centred over the right dial.
  l.x1 = std::max(5 * GetScreenDensity() + l.r, altitudeWidth + gap + northWidth / 2 - 4 * l.r / 5);
  l.x2 = l.x1 + 4 * l.r / 5;
  l.northX = l.x2 - northWidth / 2;
  l.azimuthX = l.northX + northWidth + gap;
  l.y1 = line + 1 + l.r;
  l.width = std::max({l.x1 + 4 * l.r, l.azimuthX + azimuthWidth + 1, l.x2 + l.r + 1 + eastWidth + 1});
  l.height = l.y1 + static_cast<int>(2 * sX) + l.r;
  return l;
}

}  // namespace

// Zero when the compass is hidden or the radius isn't positive. The width depends on the current
// font, so it must be measured in the font the indicator is drawn in.
int AltAzIndicatorWidth() {
  if (Preferences.HideCompass) return 0;
  const IndicatorLayout l = LayOutIndicator();
  return l.r > 0 ? l.width : 0;
}

int AltAzIndicatorHeight() {
  if (Preferences.HideCompass) return 0;
  const IndicatorLayout l = LayOutIndicator();
  return l.r > 0 ? l.height : 0;
}

// Composes the dials in AltAzIndicatorSlot and copies them to (x, y) in one go. If no surface can
// be had, the same code draws straight onto the current target, with ox and oy holding x and y
// instead of 0.
void DrawAltAzIndicator(int x, int y, FixAngle azimuth, FixAngle altitude) {
  if (Preferences.HideCompass) return;
  const IndicatorLayout l = LayOutIndicator();
  const int r = l.r, x1 = l.x1, y1 = l.y1, width = l.width, height = l.height;
  if (r <= 0 || width <= 0 || height <= 0) return;
  OffscreenWindow* previousTarget = GetDrawTarget();
  // The surface is kept between calls and replaced only when it is too small in either direction,
  // so it may be larger than the box; only width by height of it is copied.
  if (!AltAzIndicatorSlot || AltAzIndicatorSlot->width < width || AltAzIndicatorSlot->height < height) {
    if (AltAzIndicatorSlot) DeleteOffscreen(AltAzIndicatorSlot);
    AltAzIndicatorSlot = CreateOffscreenDIB(width, height, 16, 0);
  }
  int ox = x, oy = y;
  const uint32_t back = StarFieldLabelsColour(kSfBackground);
  const uint32_t oldBack = SetBackColor(back);
  const uint32_t oldText = SetDrawTextColor(StarFieldLabelsColour(kSfText));
  const int font = GetCurrentFont();
  if (AltAzIndicatorSlot) {
    SetDrawTarget(AltAzIndicatorSlot);
    FontSet(font);  // the surface's own context starts with its default font
    ox = oy = 0;
    SetBackColor(back);
    SetDrawTextColor(StarFieldLabelsColour(kSfText));
  }
  int64_t az = azimuth % kFixTwoPi;
  if (az < 0) az += kFixTwoPi;
  const uint32_t oldFore = SetForeColor(back);
  const Rect box{ox, oy, width, height};
  FillRectangle(&box, 0);
  const bool white = Preferences.Background == 2;
  const uint32_t dial = white ? (Preferences.NightMode < 2 ? StarFieldLabelsColour(kSfBlack) : StarFieldLabelsColour(kSfWhite)) : StarFieldLabelsColour(kSfMarks);
  // At night every line keeps to the night red.
  const uint32_t needle = (white || Preferences.NightMode) ? StarFieldLabelsColour(kSfText) : StarFieldLabelsColour(kSfWhite);
  const double h = altitude / kStarFieldLabelsQ24, a = static_cast<double>(az) / kStarFieldLabelsQ24;
  const int cx1 = ox + x1, cy = oy + y1;
  SetForeColor(dial);
  DrawCircle(cx1, cy, r);
  DrawLine(cx1, cy - r, cx1, cy + r);
  DrawLine(cx1, cy, cx1 - r, cy);
  SetForeColor(needle);
  // Altitude 0 points left and 90 degrees straight up; a negative altitude points below the
  // horizontal line. With r = 20 and 45 degrees the tip lies 14 pixels left and 14 up.
  DrawLine(cx1, cy, cx1 - static_cast<int>(r * std::cos(h)), cy - static_cast<int>(r * std::sin(h)));
  // The right dial hides the right half of the left one.
  SetForeColor(back);
  // Must come after the left dial and its needle, and before the right dial, which would otherwise
  // be wiped out as well.
  FillDisc(cx1 - r / 5 + r, cy, r);
  const int cx2 = ox + l.x2;
  SetForeColor(dial);
  SetDrawTextColor(dial);
  DrawCircle(cx2, cy, r);
  DrawLine(cx2, cy - r, cx2, cy + r);
  DrawLine(cx2 - r, cy, cx2 + r, cy);
  const int line = CharsHeight();
  StarFieldLabelsText("E", cx2 + r + 1, cy - line / 2);
  StarFieldLabelsText("N", ox + l.northX, oy);
  SetForeColor(needle);
  // North is up and east to the right, so sine moves the tip across and cosine upward, the reverse
  // of the altitude needle.
  DrawLine(cx2, cy, cx2 + static_cast<int>(r * std::sin(a)), cy - static_cast<int>(r * std::cos(a)));
  int azDeg = 0, altDeg = 0;
  IndicatorDegrees(azimuth, altitude, &azDeg, &altDeg);
  char text[16];
  std::snprintf(text, sizeof text, "%d\xb0", azDeg);
  StarFieldLabelsText(text, ox + l.azimuthX, oy);
  std::snprintf(text, sizeof text, "%d\xb0", altDeg);
  StarFieldLabelsText(text, ox, oy);
  if (AltAzIndicatorSlot) {
    const Rect src{0, 0, width, height};
    // The target must be switched back before the copy, which reads from the slot and writes to
    // the caller's surface.
    SetDrawTarget(previousTarget);
    FontSet(font);
    CopyOffscreenRect(AltAzIndicatorSlot, previousTarget, &src, x, y, 0);
  }
  SetForeColor(oldFore);
  SetDrawTextColor(oldText);
  SetBackColor(oldBack);
}

// The places last drawn, shared by the functions below. An empty rectangle means that piece wasn't
// drawn; bottom lets DrawChartFieldLabel line up with the bar already on screen.
ChartInfoBarRecord ChartInfoBar;

// Works upward from bottom: with 300, a line of 12 and a small line of 10, the coordinates start
// at 288 and the date at 278. The indicator and the field label both end where the date begins, so
// they share a corner. Text widths stay 0 because the text isn't known yet; DrawStarFieldInfo
// fills them in.
ChartInfoBarRecord ChartInfoBarLayout(int bottom) {
  ChartInfoBarRecord r{};
  const int previous = FontSet(0);
  const int line = CharsHeight();
  const int indicatorWidth = AltAzIndicatorWidth(), indicatorHeight = AltAzIndicatorHeight();
  FontSet(2);
  const int small = CharsHeight();
  FontSet(previous);
  const int x = std::max(2, 2 * static_cast<int>(DisplayScaleX));
  r.coordinates = {x, bottom - line, 0, line};
  r.date = {x, r.coordinates.y - small, 0, small};
  r.indicator = {0, r.date.y - indicatorHeight, indicatorWidth, indicatorHeight};
  const int label = FovLabelHeight();
  r.fieldLabel = {0, r.date.y - label, 0, label};
  r.bottom = bottom;
  return r;
}

void DrawChartIndicator(int bottom, int32_t azimuth, int32_t altitude) {
  // Cleared before the test, so a hidden compass leaves no old place behind.
  ChartInfoBar.indicator = {};
  if (Preferences.HideCompass) return;
  const int previous = FontSet(0);
  const Rect place = ChartInfoBarLayout(bottom).indicator;
  DrawAltAzIndicator(place.x, place.y, azimuth, altitude);
  FontSet(previous);
  ChartInfoBar.indicator = place;
  ChartInfoBar.bottom = bottom;
}

void DrawChartFieldLabel(int bottom, int zoom) {
  Rect drawn{};
  // A recorded bottom overrides the argument, which counts only while no bar has been recorded.
  if (ChartInfoBar.bottom > 0) bottom = ChartInfoBar.bottom;
  DrawFovLabel(0, ChartInfoBarLayout(bottom).fieldLabel.y, zoom, &drawn);
  ChartInfoBar.fieldLabel = drawn;
}

// a and b are the coordinates written as text; ra and dec, in the view's frame, only turn the
// dials. On return the font is 0 and the text colour stays that of the bar.
void DrawStarFieldInfo(const Rect& rect, const SelectionEntry*, FixAngle a, FixAngle b, FixAngle ra, FixAngle dec) {
  const uint32_t oldBack = SetBackColor(StarFieldLabelsColour(kSfBackground));
  SetDrawTextColor(StarFieldLabelsColour(kSfText));
  FixAngle azimuth, altitude;
  if (ProjectionState.rotate == 0) {
    // Equatorial view: ra and dec are a sky place of the view's frame.
    FrameToHorizon(ra, dec, &azimuth, &altitude);
  } else {
    azimuth = kStarFieldLabelsTwoPi - ra;
    altitude = dec;
  }
  FontSet(0);
  const ChartInfoBarRecord place = ChartInfoBarLayout(rect.height);
  ChartInfoBar.indicator = ChartInfoBar.date = ChartInfoBar.coordinates = {};
  ChartInfoBar.bottom = rect.height;
  if (!Preferences.HideCompass) {
    DrawAltAzIndicator(rect.x + place.indicator.x, place.indicator.y, azimuth, altitude);
    ChartInfoBar.indicator = place.indicator;
    ChartInfoBar.indicator.x += rect.x;
  }
  if (Preferences.HideInfoBar) {
    SetBackColor(oldBack);
    FontSet(0);
    return;
  }
  const ProjectionStateRecord& ps = ProjectionState;
  char date[32], line[96];
  DateToStrShort(date, ps.day, ps.month, ps.year, sizeof date);
  // Sidereal time as an angle, brought to zero or more by one added turn. 4392264 units are a 24th
  // of a turn and 73204 a 60th of that: 20000000 gives 4 hours with 2430944 left over, hence
  // 04:33.
  int64_t lst = kFixPi - static_cast<int64_t>(ps.hourAngleOrigin);
  if (lst < 0) lst += kStarFieldLabelsTwoPi;
  std::snprintf(line, sizeof line, "%s %02d:%02d  LST:%02d:%02d", date, ps.hour, ps.minute,
                static_cast<int>(lst / 4392264), static_cast<int>((lst % 4392264) / 73204));
  SetTransparentText(0);
  const int length = static_cast<int>(std::strlen(line));
  DrawTextAt(line, length, rect.x + place.date.x, place.date.y);  // the small font
  ChartInfoBar.date = place.date;
  ChartInfoBar.date.x += rect.x;
  // The width has to be measured in the small font the date was drawn in; font 0 then returns for
  // the coordinates.
  FontSet(2);
  ChartInfoBar.date.width = CharsWidth(line, length);
  FontSet(0);
  FormatInfoCoordinates(a, b, StarFieldView.altAzGrid, line, sizeof line);
  StarFieldLabelsText(line, rect.x + place.coordinates.x, place.coordinates.y);
  ChartInfoBar.coordinates = place.coordinates;
  ChartInfoBar.coordinates.x += rect.x;
  ChartInfoBar.coordinates.width = CharsWidth(line, static_cast<int>(std::strlen(line)));
  SetTransparentText(1);
  SetBackColor(oldBack);
}

// Draws two independent things at the same spot: a thumbnail, and over it a mark when a picture
// file exists for the object. An index outside the shown list, or an empty slot in it, draws
// nothing.
void DrawListObjectPicture(OffscreenWindow*, int x, int y, int entryIndex, int classCode) {
  const SelectionListRecord& l = SelectionList;
  if (entryIndex < 0 || entryIndex >= l.shownCount || static_cast<std::size_t>(entryIndex) >= l.shownEntries.size())
    return;
  const SelectionEntry* e = l.shownEntries[static_cast<std::size_t>(entryIndex)];
  if (!e) return;
  // No thumbnail while the chart follows the scope: it would cover the view.
  if (GetScreenDensity() != 1 && ScopeTracking == 0) {
    if (e->ListCodeValue() == kListMessier) {
      const int n = e->RecordIndex();
      if (n >= 0 && n < 111) DrawBitmap(3000 + n, x, y);
    } else {
      // Called without a buffer, just for the number it returns; zero or less means the class has
      // no thumbnail.
      const int m = ObjectClassToStr(nullptr, classCode);
      if (m > 0) DrawBitmap(2999 + m, x, y);
    }
  }
  // The name under which the picture is looked up: the entry's own name, cut to 14 characters, for
  // bodies and Messier objects, otherwise the catalogue prefix followed by the number. A catalogue
  // code outside the table leaves the number alone.
  char name[40];
  const int code = e->ListCodeValue();
  if (code == kListBody || code == kListMessier) {
    std::snprintf(name, sizeof name, "%.14s", e->Name());
  } else {
    const int c = e->CatalogCode();
    std::snprintf(name, sizeof name, "%.12s%d", c >= 0 && c < kCatalogCodes ? CatalogCodeTable[c].Prefix : "",
                  e->ObjectNumber());
  }
  if (ImageExists(name, kPictureImg)) DrawBitmapTransparent(1941, x, y, 0x00FFFFFF);
}
