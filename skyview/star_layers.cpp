/*
 * Draws the star and deep-sky layers of the sky chart and the star field, and records where each
 * buffered star or object landed so that taps can find it. A layer first estimates which
 * declinations and right ascensions the view covers, then reads the catalogue blocks of that band,
 * drops entries that are too faint or outside the window, projects the rest and draws them. The
 * buffers are marked empty at the start and closed with an end mark after the loop. Default stars
 * go another way: PlaceDefaultStars stores their pixels and DrawDefaultStars draws from those. All
 * stars share one sprite sheet, loaded at first use.
 */
#include "skyview/star_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/object_record_codec.h"
#include "catalog/object_files.h"
#include "catalog/object_tables.h"
#include "catalog/record_file.h"
#include "catalog/star_files.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/projection_engine.h"
#include "skyview/star_buffers.h"
#include "skyview/star_field_view.h"
#include "skyview/zoom_limits.h"
#include "compute/fixed_trig.h"
#include "platform/color.h"
#include "platform/core/info.h"
#include "platform/system.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"
#include "shell/shared_buffers.h"

std::array<float, 4> StarSizeThresholds = {};

namespace {
// Side in pixels of a square sprite cell. Its middle pixel is 6, which is why DrawStarSprite
// subtracts 6.
constexpr int kCell = 13;
constexpr int kEntrySize = 12;
constexpr int kIndexEntrySize = 20;
constexpr int64_t kStarLayersTwoPi = kFixTwoPi;
constexpr int32_t kStarLayersHalfPi = kFixHalfPi;

// Owned here and kept until FreeStarSprites. A change of background, star colour or night mode
// shows only after the sheet has been freed and loaded again.
OffscreenWindow* sheet = nullptr;
// Added to a star's magnitude class to pick its column in the sheet, indexed by zoom. The offset
// falls as the zoom grows, so the same star moves towards the columns of brighter ones.
int sizeDay[13] = {8, 8, 8, 7, 7, 6, 5, 5, 4, 3, 2, 1, 0};
int sizeNight[13] = {7, 7, 7, 6, 6, 5, 4, 4, 3, 2, 1, 0, -1};

// Night mode gives 4105 whatever the other two preferences say.
int SheetId() {
  const PreferencesRecord& p = Preferences;
  if (p.Background == 2 && p.NightMode == 0) return p.StarColor == 1 ? 4106 : 4103;
  return (p.StarColor == 0 && p.NightMode == 0) ? 4104 : 4105;
}

bool LoadSheet() {
  if (sheet) return true;
  const int id = SheetId();
  sheet = LoadBitmapOffscreen16(id);
  if (!sheet) return false;
  // The key colour must match the sheet's ground, or every star would carry a square of 13 by 13
  // pixels.
  sheet->transparentColor = (id == 4103 || id == 4106) ? plat::kWhite : plat::kBlack;
  static constexpr int kDensity2[13] = {6, 6, 6, 5, 5, 4, 4, 3, 2, 1, 0, -1, -2};
  // At a display scale of 2 (fractions dropped) one table replaces both the day and the night
  // offsets in place, so StarSizeOffset returns these values from then on.
  if (static_cast<int>(DisplayScaleX) == 2) {
    std::copy(std::begin(kDensity2), std::end(kDensity2), sizeDay);
    std::copy(std::begin(kDensity2), std::end(kDensity2), sizeNight);
  }
  return true;
}

// Returns the top pixel of a colour's row in the sheet, a multiple of the cell size: code -1 gives
// 13, code 4 gives 39, code 14 gives 78. Night mode uses row 26 for every star.
int ColourRow(int code) {
  if (Preferences.NightMode != 0) return 26;
  if (code < -3) return 0;
  if (code < 0) return 13;
  if (code <= 2) return 26;
  if (code <= 5) return 39;
  if (code <= 7) return 52;
  if (code <= 13) return 65;
  return 78;
}

bool InBounds(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The Horizon View repeats every 360 degrees: one wrap brings x back in.
int WrapX(int x, int left, int right, int wrap) {
  // wrap is zero or negative, so subtracting it moves x to the right: with wrap -1000, x = -900
  // becomes 100. The result may still lie outside, and the callers test the bounds afterwards.
  if (x < left) return x - wrap;
  if (x > right) return x + wrap;
  return x;
}

// Where drawing stops between blocks: an arrow key pressed since the start.
struct Interruption {
  // Remembers a key already down when drawing starts, so that the key press which led to this
  // drawing does not stop it. Create the object before the loop.
  int heldAtStart = ArrowKeyDown();
  bool Seen() const {
    const int now = ArrowKeyDown();
    return now != 0 && now != heldAtStart;
  }
};

// RA window in whole minutes of the star-file entries.
struct MinuteWindow {
  bool all = true;
  int lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
  // Both ends are exclusive.
  bool Passes(int m) const { return all || (lo1 < m && m < hi1) || (lo2 < m && m < hi2); }
};

// raC and hw, the half width, are in hours. A window crossing 0h is split in two at midnight.
MinuteWindow MakeMinuteWindow(float raC, float hw) {
  MinuteWindow w;
  if (hw >= 24.0f) return w;
  w.all = false;
  // No crossing: two halves that overlap at the centre. raC 6 and hw 1 give 300 to 361 and 359 to
  // 420, so minute 360 is in both and no gap opens between them.
  if (raC - hw >= 0 && raC + hw <= 24) {
    w.lo1 = static_cast<int>((raC - hw) * 60);
    w.hi1 = static_cast<int>(raC * 60 + 1);
    w.lo2 = static_cast<int>(raC * 60 - 1);
    w.hi2 = static_cast<int>((raC + hw) * 60);
  } else if (raC - hw >= 0) {
    // Past 24h: raC 23.5 and hw 1 give 1350 to 1440 and 0 to 30.
    w.lo1 = static_cast<int>((raC - hw) * 60);
    w.hi1 = 1440;
    w.lo2 = 0;
    w.hi2 = static_cast<int>((raC + hw - 24) * 60);
  } else {
    // Before 0h: raC 0.5 and hw 1 give 1410 to 1440 and 0 to 90.
    w.lo1 = static_cast<int>((raC + 24 - hw) * 60);
    w.hi1 = 1440;
    w.lo2 = 0;
    w.hi2 = static_cast<int>((hw + raC) * 60);
  }
  return w;
}

// The end mark after the last entry; the buffer has room for it after 1500.
void CloseStarBuffer(int count) { PutStar(std::min(count, kStarBufferSize), kStarBufferEnd, 0, 0); }

// Sky position under a pixel of a layer whose view centre is at (cx, cy):
// the star-field view's inverse, shifted to where the view's centre lies.
void FieldPixelToSky(int cx, int cy, int x, int y, int32_t* ra, int32_t* dec) {
  ScreenToSky(x - cx + StarFieldView.centreX, y - cy + StarFieldView.centreY, ra, dec);
}

// The declination band and RA window of a view from nine probes (FixAngle).
struct SkyWindow {
  int32_t decLow = 0, decHigh = 0;
  bool allRa = false;
  int32_t lo1 = 0, hi1 = 0, lo2 = 0, hi2 = -1;  // second range empty unless set
  bool Passes(int32_t ra) const { return allRa || (ra >= lo1 && ra <= hi1) || (ra >= lo2 && ra <= hi2); }
};

// toSky turns a pixel into RA and Dec; it is asked at the corners, the edge middles and the centre
// of rect. Passing it in lets the chart and the star field share the rest.
template <class ToSky>
SkyWindow ProbeWindow(const Rect& rect, ToSky toSky) {
  int32_t ras[9], decs[9];
  int n = 0;
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 2; ++j, ++n)
      toSky(rect.x + rect.width * i / 2, rect.y + rect.height * j / 2, &ras[n], &decs[n]);
  SkyWindow w;
  // The inner loop runs down a column, so index 4 is i = 1, j = 1: the middle of rect.
  const int32_t centreDec = decs[4];
  w.decLow = std::max(*std::min_element(decs, decs + 9), -kStarLayersHalfPi);
  w.decHigh = std::min(*std::max_element(decs, decs + 9), kStarLayersHalfPi);
  // A view holding a pole: its band reaches the pole.
  const int32_t spread = std::max(centreDec - w.decLow, w.decHigh - centreDec);
  // Either the band mirrored about the centre passes the pole, or its edge is within a degree of
  // it. Centre 80 and lower edge 65 degrees give a spread of 15, and 95 is past the pole.
  if (centreDec + spread >= kStarLayersHalfPi - 1 || w.decHigh >= kStarLayersHalfPi - kFixUnitsPerDegree) w.decHigh = kStarLayersHalfPi;
  if (centreDec - spread <= -kStarLayersHalfPi + 1 || w.decLow <= -kStarLayersHalfPi + kFixUnitsPerDegree) w.decLow = -kStarLayersHalfPi;
  const int32_t lo = *std::min_element(ras, ras + 9), hi = *std::max_element(ras, ras + 9);
  constexpr int32_t kPi = kFixPi;
  // All meridians meet at a pole, so no RA range could bound such a view.
  if (w.decHigh == kStarLayersHalfPi || w.decLow == -kStarLayersHalfPi) {
    w.allRa = true;
  } else if (static_cast<int64_t>(hi) - lo < kPi + 1) {
    w.lo1 = lo;
    w.hi1 = hi;
  } else {
    // The probes lie more than half a turn apart, which usually means the view crosses 0h. Probes
    // at 10 and 350 degrees give the ranges 0 to 10 and 350 to 360.
    int32_t below = 0, above = static_cast<int32_t>(kStarLayersTwoPi + 1);
    for (int k = 0; k < 9; ++k) {
      if (ras[k] < kPi) below = std::max(below, ras[k]);
      else above = std::min(above, ras[k]);
    }
    // A small gap between the two groups means the probes lie all round the circle: 20, 170 and
    // 210 degrees leave 170 to 210, too narrow to be the part outside the view, so every RA
    // passes.
    if (static_cast<int64_t>(above) - below <= kPi - 1) {
      w.allRa = true;
    } else {
      w.lo1 = 0;
      w.hi1 = below;
      w.lo2 = above;
      w.hi2 = static_cast<int32_t>(kStarLayersTwoPi + 1);
    }
  }
  return w;
}

// Pixel of a direction vector in the star-field view centred at (cx, cy);
// false when it is behind the viewer.
bool FieldPlace(int cx, int cy, int32_t a, int32_t b, int32_t c, int* x, int* y) {
  // Like SkyToScreen, but for a vector already in the view's frame and about a centre given by the
  // caller. x and y stay unset on false.
  int32_t X, Y;
  if (!StarFieldPlace(StarFieldView, a, b, c, &X, &Y)) return false;
  *x = cx - FixedMul24(StarFieldView.scaleX, X);
  *y = cy - FixedMul24(StarFieldView.scaleY, Y);
  return true;
}

// Once per drawing, however many blocks fail.
// Said once per file and reason (until the files are opened again), naming
// them: the chart reads blocks at every paint.
void ReadFailed(const CatalogSlot& slot, int32_t block, uint32_t needed) {
  TellRecordFault(slot, block, needed, "Can't get stellar record");
}

// The stars of star-file block b no fainter than codeLimit, in file order:
// visit(k, entry bytes, star). None, after ReadFailed, for a block that
// cannot be read whole.
template <class Visit>
void ForEachBlockStar(RecordFile& file, int32_t b, int codeLimit, Visit&& visit) {
  const uint8_t* block = ReadRecord(file, b);
  const auto needed = static_cast<uint32_t>(StarsPerBlock * kEntrySize);
  // A short record is refused as a whole, since the loop below reads StarsPerBlock entries without
  // further checks.
  if (!block || file.RecordSize < needed) {
    ReadFailed(StarFileSlot, b, needed);
    return;
  }
  for (int k = 0; k < StarsPerBlock; ++k) {
    const uint8_t* e = block + k * kEntrySize;
    StarPosition star;
    DecodeStarEntry(e, star);
    // Skips one star and goes on; nothing here relies on the entries being sorted by brightness.
    if (star.MagnitudeCode > codeLimit) continue;
    visit(k, e, star);
  }
}
}  // namespace

void FreeStarSprites() {
  if (sheet) DeleteOffscreen(sheet);
  sheet = nullptr;
}

int StarSizeOffset(int zoom) { return sizeDay[std::clamp(zoom, 0, 12)]; }

// Does nothing when the sheet cannot be loaded. x and y are the star's centre.
void DrawStarSprite(OffscreenWindow* surface, int zoom, int magnitudeClass, int colourCode, int x, int y) {
  if (!LoadSheet()) return;
  zoom = std::clamp(zoom, 0, 12);
  const int offset = Preferences.NightMode == 0 ? sizeDay[zoom] : sizeNight[zoom];
  // For example, class 3 at zoom 5 by day, with the first table, gives 3 + 6 = 9, the column at
  // pixel 117. Classes beyond the sheet use its first or last column.
  const int index = std::clamp(magnitudeClass + offset, 0, 12);
  const Rect cell{kCell * index, ColourRow(colourCode), kCell, kCell};
  CopyOffscreenRect16(sheet, surface, &cell, x - 6, y - 6);
}

// Brings the stored pixels up to date, either by projecting the stored directions or, when
// shifted, by moving the last positions. Shifts add up, so dragX and dragY are the movement since
// the previous call. Flagged stars keep old pixels, so readers must test Flag first.
void PlaceDefaultStars(int dragX, int dragY, int shifted) {
  for (int i = 0; i < kDefaultStarCount; ++i) {
    DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    if (s.Flag) continue;
    if (shifted) {
      s.X += dragX;
      s.Y += dragY;
    } else {
      ChartPlaneToPixel(s.Direction[0], s.Direction[1], &s.X, &s.Y);
    }
  }
}

void DrawDefaultStars(int zoom, int starLimitInt, int left, int right, int top, int bottom) {
  SetForeColor(plat::kBlack);
  const int density = ChartDensity();
  // Pixel width of a full turn, made negative as WrapX expects.
  const int wrap = -std::abs(static_cast<int>(ChartFrame.pixelScaleX * (1.0 / 16777216.0) * 360 * 256));
  const bool horizon = Preferences.ChartType == 1;
  OffscreenWindow* target = GetDrawTarget();
  for (int i = 0; i < kDefaultStarCount; ++i) {
    const DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
    // The shift drops the sixteenths and rounds down: 40 (magnitude 2.5) gives 2, and -24 (-1.5)
    // gives -2.
    const int magnitude = s.Magnitude16 >> 4;
    if ((zoom == 0 || zoom == 1) && magnitude > starLimitInt) continue;
    if (s.Flag) continue;
    int x = s.X;
    const int y = s.Y;
    if (horizon) x = WrapX(x, left, right, wrap);
    if (!InBounds(x, left, right) || !InBounds(y, top, bottom)) continue;
    DrawStarSprite(target, zoom, magnitude + (density == 1 ? 1 : 0), s.ColourCode, x, y);
    const int c = s.BayerLetter;
    // Letters show from zoom 7 on in any case. Below that they need the symbols preference and a
    // density other than 1: all letters at zoom 6, just 'a' and 'b' at zooms 3 to 5.
    const bool symbols = c != 0 && density != 1 && Preferences.StarsSymbols != 0;
    // A star without a Bayer letter writes nothing (code 0 is no glyph).
    if (c != 0 &&
        (zoom >= 7 || (zoom == 6 && symbols) || (zoom >= 3 && zoom <= 5 && symbols && (c == 'a' || c == 'b'))))
      DrawSymbolChar(c, x - 5 * density, y - 2 * density);
  }
}

namespace {

// The faintest star code drawn at zoom (magnitude x 16), or -1 when the
// zoom shows no stars or no star file is open.
int StarCodeLimitAt(int zoom) {
  if (!StarFileSlot.File || StarsPerBlock <= 0) return -1;
  float starLimit = 0, objectLimit = 0;
  GetZoomMagLimits(zoom, &starLimit, &objectLimit);
  // With a limit under 5.5 the star file is not read at all; otherwise a limit of 6.5 becomes code
  // 104.
  if (starLimit < 5.5f) return -1;
  return starLimit < 0 ? 0 : static_cast<uint8_t>(starLimit * 16);
}

}  // namespace

// Draws the file's stars on the chart. The band of declinations picks the blocks, the minute
// window sorts out their entries, and the survivors are projected one by one.
int DrawChartStars(int centreX, int centreY, int fixedProjection, int density, float scale, float lst, float,
                   float, int zoom, int signX, int signY) {
  // Done before the early returns, so a drawing without file stars leaves none of the old ones to
  // be tapped.
  MarkStarBufferEmpty();
  const int codeLimit = StarCodeLimitAt(zoom);
  if (codeLimit < 0) return 0;
  RecordFile* file = StarFileSlot.File.get();
  const int32_t psY = static_cast<int32_t>(signY * scale), psX = static_cast<int32_t>(signX * scale);
  const int wrap = -std::abs(static_cast<int>(psX * (1.0 / 16777216.0) * 92160));
  int sw = 0, sh = 0;
  GetScreenSize(&sw, &sh);
  if (density < 1) density = 1;
  const int left = 1, right = sw, top = 12 * density, bottom = sh;
  float raC = 0, decC = 0;
  // ScreenToRaDec takes pixels as drawn: the probes span the whole screen.
  ScreenToRaDec(sw / 2, sh / 2, &raC, &decC);
  float hw;
  const float adec = std::fabs(decC);
  // First guess at half the view's width in hours of RA. Near a pole the meridians crowd together,
  // so the whole circle is taken.
  switch (zoom) {
    case 5: hw = adec < 70 ? 4.0f : 24.0f; break;
    case 6: hw = adec < 70 ? 2.0f : 24.0f; break;
    case 7: hw = adec < 70 ? 1.0f : 24.0f; break;
    case 8: hw = adec < 70 ? 0.5f : 24.0f; break;
    case 9: hw = adec < 75 ? 0.25f : 24.0f; break;
    default: hw = adec < 80 ? 0.1f : 24.0f; break;
  }
  int dMax = 0;
  const int probes[4][2] = {{12 * density, 12 * density}, {sw, 12 * density}, {0, sh}, {sw, sh}};
  for (const auto& p : probes) {
    float ra = 0, dec = 0;
    ScreenToRaDec(p[0], p[1], &ra, &dec);
    dMax = std::max(dMax, static_cast<int>(std::fabs(dec - decC)));
    const float dra = std::fabs(ra - raC);
    // Widens the guess when a corner lies further out. Differences of 6 hours or more are ignored,
    // as crossing 0h produces them: 23.9 against 0.1 gives 23.8.
    if (hw < 24.0f && dra > hw && dra < 6) hw = dra;
  }
  const MinuteWindow window = MakeMinuteWindow(raC, hw);
  // The cast above drops fractions, so a view reaching 0.7 degrees up and down would otherwise get
  // a band of no height.
  if (dMax < 2) dMax += 1;
  const int low = std::max(-90, static_cast<int>(decC - dMax));
  const int high = std::min(90, static_cast<int>(decC + dMax));
  int32_t b1 = FindStarBlockByDec(static_cast<float>(low)), b2 = FindStarBlockByDec(static_cast<float>(high));
  if (b1 == -1 || b2 == -1) return 0;
  // The loop needs ascending block numbers, whichever end of the band has the lower one.
  if (b2 < b1) std::swap(b1, b2);
  // Zoom 12 goes through the floating-point projection even when fixedProjection is set.
  const bool useFixed = zoom != 12 && fixedProjection != 0;
  const bool horizon = Preferences.ChartType == 1;
  const int32_t lstQ24 = HoursToFix(lst);
  const int magExtra = density == 1 ? 1 : 0;
  OffscreenWindow* target = GetDrawTarget();
  const Interruption interruption;
  int count = 0;
  // Blocks b1..b2: the last one holds the northernmost stars of the view.
  for (int32_t b = b1; b <= b2; ++b) {
    // Looks for a key between blocks, and just at some star counts. Stars drawn before the break
    // stay in the buffer, which is still closed below.
    if (count % 40 == 10 && interruption.Seen()) break;
    if (count % 80 == 0) ShowWaitCursor(1);
    ForEachBlockStar(*file, b, codeLimit, [&](int k, const uint8_t* e, const StarPosition& star) {
      const int hours = static_cast<int8_t>(e[4]), minutes = static_cast<int8_t>(e[5]);
      // Tested on the raw hour and minute bytes, before the costlier projection.
      if (!window.Passes(hours * 60 + minutes)) return;
      int32_t v = 0, u = 0;
      int visible;
      if (useFixed) {
        visible = ProjectPoint(lstQ24, star.Ra, star.Dec, &v, &u);
      } else {
        // The factor is 1/3600: 5h 30m 36s is 5 + 1836/3600 = 5.51. In the declination the parts
        // are simply added, so a southern star needs its minutes and seconds negative too.
        const float ra = hours + (minutes * 60 + static_cast<int8_t>(e[6])) * 0.000277777777f;
        const float dec = static_cast<int8_t>(e[7]) +
                          (static_cast<int8_t>(e[8]) * 60 + static_cast<int8_t>(e[9])) * 0.000277777777f;
        visible = ProjectPointFloat(lst, ra, dec, &v, &u);
      }
      if (!visible) return;
      const int y = centreY - (FixedMul24(v, psY) >> 10);
      if (!InBounds(y, top, bottom)) return;
      int x = centreX - (FixedMul24(u, psX) >> 10);
      if (horizon) x = WrapX(x, left, right, wrap);
      if (!InBounds(x, left, right)) return;
      DrawStarSprite(target, zoom, (star.MagnitudeCode >> 4) + magExtra, static_cast<int8_t>(e[11]), x, y);
      // Once the buffer is full, further stars are still drawn but cannot be found by a tap.
      if (count < kStarBufferSize) {
        // The star's index in the whole file, which FindHit hands to GetStarEntry: with 100 stars
        // a block, entry 7 of block 3 is 307.
        PutStar(count++, b * StarsPerBlock + k, x, y);
      }
    });
  }
  HideWaitCursor(0);
  // The keyboard's repeats that came while drawing go; a key pressed stays.
  plat::DropKeyRepeats();
  FlushPenEvents();
  CloseStarBuffer(count);
  return 0;
}

// Draws the file's stars in a star field. It selects blocks as DrawChartStars does, but takes its
// window from ProbeWindow and projects with StarFieldPlace.
int DrawStarFieldStars(const Rect& rect, int offsetX, int offsetY, int zoom, int32_t fieldQ24, int pixelOffsetX,
                       int pixelOffsetY) {
  MarkStarBufferEmpty();
  const int codeLimit = StarCodeLimitAt(zoom);
  if (codeLimit < 0) return 0;
  RecordFile* file = StarFileSlot.File.get();
  const int cx = rect.x + offsetX, cy = rect.y + offsetY;
  SkyWindow w = ProbeWindow(rect, [&](int x, int y, int32_t* ra, int32_t* dec) {
    FieldPixelToSky(cx, cy, x, y, ra, dec);
  });
  int32_t cRa, cDec;
  FieldPixelToSky(cx, cy, cx, cy, &cRa, &cDec);
  // Opens the window when the field reaches a pole, even if none of the nine probes came near it.
  if (static_cast<int64_t>(cDec) + fieldQ24 >= kStarLayersHalfPi) w.decHigh = kStarLayersHalfPi, w.allRa = true;
  if (static_cast<int64_t>(cDec) - fieldQ24 <= -kStarLayersHalfPi) w.decLow = -kStarLayersHalfPi, w.allRa = true;
  int32_t b1 = FindStarBlockByDec(static_cast<float>(w.decLow / kFixPerDegree));
  int32_t b2 = FindStarBlockByDec(static_cast<float>(w.decHigh / kFixPerDegree));
  if (b1 == -1 || b2 == -1) return 0;
  if (b2 < b1) std::swap(b1, b2);
  // Largest plane coordinate kept on either side of the centre: cx 160 at scale 320 gives 0.5 in
  // Q24. The max avoids a division by zero.
  const int64_t limX = static_cast<int64_t>(cx) * 16777216 / std::max(1, std::abs(StarFieldView.scaleX));
  const int64_t limY = static_cast<int64_t>(cy) * 16777216 / std::max(1, std::abs(StarFieldView.scaleY));
  const bool visibleSky = Preferences.ChartType == 3;
  OffscreenWindow* target = GetDrawTarget();
  const Interruption interruption;
  int count = 0;
  for (int32_t b = b1; b <= b2; ++b) {
    if (count % 80 == 10 && interruption.Seen()) break;
    ForEachBlockStar(*file, b, codeLimit, [&](int k, const uint8_t* e, const StarPosition& star) {
      int32_t ra = star.Ra;
      // The window's ranges start at 0, so a negative RA is lifted by a full turn for the test.
      // The vector below can use the raw value, being the same for both.
      if (ra < 0) ra += static_cast<int32_t>(kStarLayersTwoPi);
      if (!w.Passes(ra)) return;
      int32_t a, bb, c;
      RaDecToVector(star.Ra, star.Dec, &a, &bb, &c);
      // c points to the zenith in the horizon frame, so a negative value is below the horizon.
      if (visibleSky && c < 0) return;
      int32_t X, Y;
      const bool inFront = StarFieldPlace(StarFieldView, a, bb, c, &X, &Y);
      if (std::abs(static_cast<int64_t>(X)) > limX || std::abs(static_cast<int64_t>(Y)) > limY) return;
      if (!inFront) return;
      const int x = cx - FixedMul24(StarFieldView.scaleX, X), y = cy - FixedMul24(StarFieldView.scaleY, Y);
      if (x < rect.x || x > rect.x + rect.width || y < rect.y || y > rect.y + rect.height) return;
      DrawStarSprite(target, zoom, star.MagnitudeCode >> 4, static_cast<int8_t>(e[11]), x, y);
      if (count < kStarBufferSize) {
        // The offsets turn the drawing's pixels into the surface positions that HitTestStarBuffer
        // compares with the tap.
        PutStar(count++, b * StarsPerBlock + k, x + pixelOffsetX, y + pixelOffsetY);
      }
    });
  }
  plat::DropKeyRepeats();
  FlushPenEvents();
  CloseStarBuffer(count);
  return 0;
}

void TellUnusableObjectIndex() {
  // Silent when the index opened or is simply missing; an index that is there but unusable is
  // reported. Call it before drawing, because DrawIndexedObjects returns without a word.
  if (ObjectIndexSlot.File || ObjectIndexSlot.Check.fault == FileFault::kMissing) return;
  TellSlotFault(ObjectIndexSlot, "", "The chart shows no deep-sky objects without it.");
}

// Draws the deep-sky objects of the index and records them for taps. lstOrField is read in the
// chart modes alone, as the first argument of ProjectPoint.
int DrawIndexedObjects(const Rect& rect, int offsetX, int offsetY, int zoom, int32_t lstOrField) {
  MarkObjectBufferEmpty();
  RecordFile* file = ObjectIndexSlot.File.get();
  // Told before the drawing began (TellUnusableObjectIndex).
  if (!file) return 0;
  float starLimit = 0, objectLimit = 0;
  GetZoomMagLimits(zoom, &starLimit, &objectLimit);
  // Index magnitudes are in tenths, so a limit of 9.5 becomes 95.
  const int limitTenths = objectLimit < 0 ? 0 : static_cast<int>(objectLimit * 10);
  const bool chartModes = Preferences.ChartType < 2;
  const int cx = rect.x + offsetX, cy = rect.y + offsetY;
  const auto toSky = [&](int x, int y, int32_t* ra, int32_t* dec) {
    // ScreenToRaDec answers in hours and degrees; converting here gives ProbeWindow the same units
    // in both modes.
    if (chartModes) {
      float r = 0, d = 0;
      ScreenToRaDec(x, y, &r, &d);
      *ra = HoursToFix(r);
      *dec = DegreesToFix(d);
    } else {
      FieldPixelToSky(cx, cy, x, y, ra, dec);
    }
  };
  const SkyWindow w = ProbeWindow(rect, toSky);
  int32_t b1 = FindObjectBlockByDec(w.decLow), b2 = FindObjectBlockByDec(w.decHigh);
  if (b1 == -1 || b2 == -1) return 0;
  if (b2 < b1) std::swap(b1, b2);
  const bool horizon = Preferences.ChartType == 1;
  const bool visibleSky = Preferences.ChartType == 3;
  const int wrap = -std::abs(static_cast<int>(ChartFrame.pixelScaleX * (1.0 / 16777216.0) * 360 * 256));
  int count = 0;
  // The block of the northern edge is read too: its objects lie in the view.
  for (int32_t b = b1; b <= b2 && b < static_cast<int32_t>(RecordFileCount(file)); ++b) {
    const uint8_t* record = ReadRecord(*file, b);
    if (!record || file->RecordSize < static_cast<uint32_t>(kIndexEntriesPerRecord * kIndexEntrySize)) {
      ReadFailed(ObjectIndexSlot, b, static_cast<uint32_t>(kIndexEntriesPerRecord * kIndexEntrySize));
      continue;
    }
    for (int k = 0; k < kIndexEntriesPerRecord; ++k) {
      ObjectIndexEntry o;
      DecodeObjectIndexEntry(record + k * kIndexEntrySize, o);
      // The range test must come first, since Type indexes the table.
      if (o.Type < 0 || o.Type >= kObjectTypes || !ObjectTypeTable[o.Type].Display) continue;
      if (o.Magnitude10 > limitTenths) continue;
      // A block can hold objects outside the band, so the declination is tested again for each.
      if (o.Dec < w.decLow || o.Dec > w.decHigh || !w.Passes(o.Ra)) continue;
      int x, y;
      if (chartModes) {
        int32_t v, u;
        if (!ProjectPoint(lstOrField, o.Ra, o.Dec, &v, &u)) continue;
        ChartPlaneToPixel(v, u, &x, &y);
        if (horizon) x = WrapX(x, rect.x, rect.x + rect.width, wrap);
      } else {
        int32_t a, bb, c;
        RaDecToVector(o.Ra, o.Dec, &a, &bb, &c);
        if (visibleSky && c < 0) continue;
        if (!FieldPlace(cx, cy, a, bb, c, &x, &y)) continue;
      }
      if (x < rect.x || x > rect.x + rect.width || y < rect.y || y > rect.y + rect.height) continue;
      if (count < kObjectBufferSize) {
        PutObject(count++, {static_cast<int16_t>(o.Record), o.Type, o.Ra, o.Dec, static_cast<int16_t>(x + offsetX),
                            static_cast<int16_t>(y + offsetY)});
      }
      DrawObjectSymbol(o.Type, 0, 1, x, y);
      if (Preferences.ObjNames) {
        char label[32];
        const char* prefix = (o.Catalog >= 0 && o.Catalog < kCatalogCodes) ? CatalogCodeTable[o.Catalog].Prefix : "";
        std::snprintf(label, sizeof label, "%s%ld", prefix, static_cast<long>(o.Number));
        DrawTextAtCurrentFont(label, static_cast<int>(std::strlen(label)), x + 5, y - 10);
      }
    }
  }
  HideWaitCursor(0);
  // Written even after an interrupted or empty run of blocks; the buffer needs room for this mark
  // behind its last object.
  PutObject(std::min(count, kObjectBufferSize), ObjectBufferEntry{kObjectBufferEnd, 0, 0, 0, 0, 0});
  return 0;
}

// The four limits rise by 1.5 from a base that grows half a magnitude per zoom step: zoom 4 gives
// 4, 5.5, 7 and 8.5.
void SetStarSizeThresholds(int zoom) {
  const float base = 2.0f + 0.5f * std::clamp(zoom, 0, 12);
  StarSizeThresholds = {base, base + 1.5f, base + 3.0f, base + 4.5f};
}
