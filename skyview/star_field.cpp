/*
 * Draws the star-field chart in layers: entries, default stars, constellation figures, catalogue
 * layers, grid, names and overlays. Q24 direction vectors go through FieldView::Place, which turns
 * them to the view's centre and gives pixels. DrawStarField first places entries and default stars
 * and records the outcome in their screen marks and flags; later steps draw from those, so the
 * order of the steps matters. The vectors, the centre and ProjectionState must belong to the same
 * frame. The finished view is left in StarFieldView for later use.
 */
#include "skyview/star_field.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/constellation_lines.h"
#include "catalog/constellations.h"
#include "catalog/default_stars.h"
#include "catalog/selection_list.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_colours.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/projection_engine.h"
#include "skyview/projection_state.h"
#include "skyview/star_buffers.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_field_view.h"
#include "skyview/star_layers.h"
#include "skyview/zoom_limits.h"
#include "compute/fixed_trig.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

// Field in degrees for zoom 0 (widest) to 12 (narrowest).
const std::array<float, 13> ZoomFovTable = {110.0f, 100.0f, 92.0f, 87.0f, 70.0f, 55.1f, 38.1f,
                                            27.15f, 13.6f,  7.1f,   3.55f, 1.55f, 0.7f};

// A zoom outside the table gives 75 degrees here, whereas DrawStarField clamps it to 0..12.
float GetZoomFovDeg(int zoom) {
  if (zoom < 0 || zoom >= static_cast<int>(ZoomFovTable.size())) return 75.0f;
  return ZoomFovTable[static_cast<std::size_t>(zoom)];
}

// Follows a great circle for distDeg from the start, with the angle counted from north through
// east. From RA 0 h, Dec 0, an angle of 90 and a distance of 1 degree lead to RA 0.0667 h, Dec 0.
void OffsetAlongPositionAngle(double raHours, double decDeg, double paDeg, double distDeg, double* raHours2,
                              double* decDeg2) {
  constexpr double kRad = 0.017453292519943295;
  const double a = raHours * 15.0 * kRad, d = decDeg * kRad, p = paDeg * kRad, r = distDeg * kRad;
  const double sa = std::sin(a), ca = std::cos(a), sd = std::sin(d), cd = std::cos(d);
  // The direction (sin a cos d, cos a cos d, sin d), its north and east
  // tangents, and the great circle along the angle.
  const double v[3] = {sa * cd, ca * cd, sd};
  const double n[3] = {-sa * sd, -ca * sd, cd};
  const double e[3] = {ca, -sa, 0.0};
  double q[3];
  for (int i = 0; i < 3; ++i) q[i] = std::cos(r) * v[i] + std::sin(r) * (std::cos(p) * n[i] + std::sin(p) * e[i]);
  // The arguments are x then y because x holds the sine of RA. atan2 gives -12 h to 12 h, so
  // negative results gain 24 h. The clamp below keeps rounding from pushing the sine past 1, where
  // asin would give NaN.
  double ra = std::atan2(q[0], q[1]) / kRad / 15.0;
  if (ra < 0) ra += 24.0;
  *raHours2 = ra;
  *decDeg2 = std::asin(std::clamp(q[2], -1.0, 1.0)) / kRad;
}

namespace {
constexpr int32_t kDegree = kFixDegreeTruncated;

uint32_t Colour(int k) { return RgbToColor(&StarFieldColours[static_cast<std::size_t>(k)]); }
bool WhiteDay() { return Preferences.Background == 2 && Preferences.NightMode == 0; }

// The projection of one drawing: view angles, scales, centre and bounds.
struct FieldView {
  int32_t cx = 0, cy = 0;
  int32_t cosA = 0, sinA = 0, cosD = 0, sinD = 0;
  // Pixels per unit of the projected plane; negative when that axis is mirrored.
  int32_t scaleX = 0, scaleY = 0;
  // Limits for the bounded test, in Q24 units of the same plane.
  int64_t xmax = 0, ymax = 0;
  bool visibleSky = false;

  // Pixel of a direction. bounded applies the field's +-Xmax / +-Ymax test;
  // minDepth is the least depth drawn (1: in front, 0: the rim too).
  bool Place(int32_t x, int32_t y, int32_t z, int* px, int* py, bool bounded, int32_t minDepth = 1) const {
    // In a horizon frame z is the sine of the altitude, so a negative z lies below the horizon.
    // The outputs are not written when this or a later test fails.
    if (visibleSky && z < 0) return false;
    // For a point at longitude a and a centre at a0 this is sin(a - a0) times the cosine of the
    // latitude. It is subtracted from cx below, so with a positive scale larger longitudes lie to
    // the left.
    const int32_t X = FixedMul24(x, cosA) - FixedMul24(y, sinA);
    if (bounded && (X < -xmax || X > xmax)) return false;
    const int32_t U = FixedMul24(x, sinA) + FixedMul24(y, cosA);
    // Depth is the cosine of the angle from the view's centre: 2^24 at the centre, 0 on the rim,
    // negative behind the viewer.
    const int32_t D = FixedMul24(z, sinD) + FixedMul24(U, cosD);
    if (D < minDepth) return false;
    const int32_t Y = FixedMul24(z, cosD) - FixedMul24(U, sinD);
    if (bounded && (Y < -ymax || Y > ymax)) return false;
    *px = cx - FixedMul24(scaleX, X);
    *py = cy - FixedMul24(scaleY, Y);
    return true;
  }
};

// Leaves xmax and ymax at 0, so such a view has to be used with bounded false.
FieldView MakeView(int cx, int cy, int32_t scaleX, int32_t scaleY, FixAngle ra, FixAngle dec) {
  FieldView v;
  v.cx = cx;
  v.cy = cy;
  v.scaleX = scaleX;
  v.scaleY = scaleY;
  FixSinCos(ra, &v.cosA, &v.sinA);
  FixSinCos(dec, &v.cosD, &v.sinD);
  v.visibleSky = Preferences.ChartType == 3;
  return v;
}

// Entry names are at most 14 characters, whatever the bytes hold.
int NameLength(const SelectionEntry& e) {
  // A name that fills all 14 bytes has no terminating zero, so the search must stop there.
  const void* end = std::memchr(e.bytes, 0, 14);
  return end ? static_cast<int>(static_cast<const uint8_t*>(end) - e.bytes) : 14;
}

// `whole`: the entry's whole name when its own is cut, or null.
void DrawEntryName(const SelectionEntry& e, int x, int y, const char* whole) {
  if (e.CatalogCode() == 28 && !EntryIsOwnLine(e)) {  // a bright star, named from the default stars
    BrightStarName(e.ObjectNumber(), x, y, 1);
    return;
  }
  if (whole) DrawChars(whole, static_cast<int>(std::strlen(whole)), x, y);
  else DrawChars(e.Name(), NameLength(e), x, y);
}

int EntryNameWidth(const SelectionEntry& e, const char* whole) {
  if (e.CatalogCode() == 28 && !EntryIsOwnLine(e)) return BrightStarNameWidth(e.ObjectNumber(), 1);
  return whole ? CharsWidth(whole, static_cast<int>(std::strlen(whole))) : CharsWidth(e.Name(), NameLength(e));
}

// Where an entry's name beside the point (px, py) stays whole in the field.
void PlaceEntryName(const SelectionEntry& e, const char* whole, int px, int py, int gap, const Rect& field, int* x,
                    int* y, int* width) {
  *width = EntryNameWidth(e, whole);
  const LabelPlace place = PlaceLabelInside(px, py, gap, *width, CharsHeight(), field);
  *x = place.x;
  *y = place.y;
}

bool Finite(const SelectionEntry& e) { return std::isfinite(e.Ra()) && std::isfinite(e.Dec()); }
}  // namespace

// Draws the grid lines when mode is 0 or 1, and none for -1; the horizon ring is drawn in a
// rotated frame whatever the mode. Mode is put into ProjectionState.rotate for the duration: at 0
// the lines are those of the frame's own coordinates, at 1 the horizon matrix turns an equatorial
// grid into the horizon frame. On return rotate and ofDate are restored and the full matrix is
// active.
void DrawStarFieldGrid(int centreX, int centreY, int32_t scaleX, int32_t scaleY, int mode, FixAngle centreRa,
                       FixAngle centreDec) {
  ProjectionStateRecord& ps = ProjectionState;
  const int32_t saved = ps.rotate, savedOfDate = ps.ofDate;
  SelectHorizonProjection();
  ps.rotate = mode;
  ps.ofDate = 0;  // lines of the frame's own coordinates
  SetForeColor(Colour(kSfGrid));
  const FieldView view = MakeView(centreX, centreY, scaleX, scaleY, centreRa, centreDec);
  const bool visibleSky = view.visibleSky;
  FieldView free = view;
  free.visibleSky = false;  // the grid keeps points to a degree under the horizon
  if (mode >= 0) {
    int px[25], py[25], qx[25], qy[25];
    bool has[25], prev[25] = {};
    for (int row = 0; row < 11; ++row) {
      // Rows lie 15 degrees apart: row 0 is at -75 degrees, row 5 at the equator and row 10 at
      // +75.
      const FixAngle b = -21961350 + row * 4392265;
      for (int k = 0; k < 25; ++k) {
        int32_t x, y, z;
        RaDecToVector(k * 4392265, b, &x, &y, &z);
        // Keeping points just under the horizon lets the lines reach it instead of stopping up to
        // a grid step above.
        has[k] = !(visibleSky && z < -kDegree) && free.Place(x, y, z, &px[k], &py[k], false);
      }
      // Joins each point to the one in the row before, which makes the meridians; row 0 has no row
      // before it.
      for (int k = 0; k < 25 && row > 0; ++k)
        if (has[k] && prev[k]) DrawLine(qx[k], qy[k], px[k], py[k]);
      for (int k = 0; k < 24; ++k) {
        // Column 23 joins back to column 0, which closes the parallel.
        const int n = (k + 1) % 24;
        if (has[k] && has[n]) DrawLine(px[k], py[k], px[n], py[n]);
      }
      std::copy(px, px + 25, qx);
      std::copy(py, py + 25, qy);
      std::copy(has, has + 25, prev);
    }
  }
  const uint32_t highlight = Preferences.NightMode ? 1u : Colour(kSfHighlight);
  SetForeColor(highlight);
  SetDrawTextColor(highlight);
  SetBackColor(Colour(kSfBackground));
  // An equatorial frame has no horizon to draw, so the state is restored here and the ring
  // skipped.
  if (saved == 0) {
    SelectFullProjection();
    ps.rotate = saved;
    ps.ofDate = savedOfDate;
    return;
  }
  // Horizon ring, frame longitude 0 north growing west, with compass letters.
  ps.rotate = 0;
  static const char* const kLetters[9] = {"N", "NW", "W", "SW", "S", "SE", "E", "NE", "N"};
  int lx = 0, ly = 0;
  bool last = false;
  for (int k = 0; k < 25; ++k) {
    int32_t x, y, z;
    RaDecToVector(k * 4392265, 0, &x, &y, &z);
    int sx = 0, sy = 0;
    // Depth 0 is accepted because, with the view centred on the zenith, the whole horizon lies
    // exactly on the rim.
    const bool ok = !(visibleSky && z < -kDegree) && free.Place(x, y, z, &sx, &sy, false, 0);
    if (ok && last) DrawLine(lx, ly, sx, sy);
    // Points are 15 degrees apart, so each third one, at 45 degree steps, gets a letter; k = 24
    // repeats north and closes the ring.
    if (ok && k % 3 == 0) {
      const char* t = kLetters[k / 3];
      DrawChars(t, static_cast<int>(std::strlen(t)), sx > centreX ? sx + 5 : sx - 10, sy > centreY ? sy + 5 : sy - 10);
    }
    lx = sx;
    ly = sy;
    last = ok;
  }
  SelectFullProjection();
  ps.rotate = saved;
  ps.ofDate = savedOfDate;
}

// Draws the ecliptic as 24 chords of 15 degrees in the current foreground colour, through the
// projection that is active at the call.
void DrawEclipticLine(int centreX, int centreY, int32_t scaleX, int32_t scaleY, int, FixAngle centreRa,
                      FixAngle centreDec) {
  FieldView view = MakeView(centreX, centreY, scaleX, scaleY, centreRa, centreDec);
  const bool visibleSky = view.visibleSky;
  view.visibleSky = false;
  constexpr FixAngle kObliquity = 6863438;
  int32_t cosE, sinE;
  FixSinCos(kObliquity, &cosE, &sinE);
  int lx = 0, ly = 0;
  bool last = false;
  for (int k = 0; k <= 24; ++k) {
    int32_t cosL, sinL;
    FixSinCos(k * 4392264, &cosL, &sinL);
    // Turns ecliptic longitude into RA and Dec: longitude 90 degrees gives RA 6 h and a Dec equal
    // to the obliquity, about 23.44 degrees.
    const FixAngle ra = FixAtan2(FixedMul24(sinL, cosE), cosL);
    const FixAngle dec = FixAsin(FixedMul24(sinE, sinL));
    int32_t x, y, z;
    RaDecToVector(ra, dec, &x, &y, &z);
    // About 1.34 degrees under the horizon. Clearing last breaks the line, so that no chord joins
    // the points on either side of the gap.
    if (visibleSky && z < -392817) {
      last = false;
      continue;
    }
    int sx, sy;
    const bool ok = view.Place(x, y, z, &sx, &sy, false, 1);
    if (ok && last) DrawLine(lx, ly, sx, sy);
    lx = sx;
    ly = sy;
    last = ok;
  }
}

// Entries must already carry their directions (TransformObjectArray) and the default stars theirs
// (SetSkyProjection). With a window the chart is drawn there from its origin and copied to the
// caller's surface at the end; without one it is drawn straight into rect, clipped. Returns the
// shown row of the first drawn entry near the centre, or -1. The entries' screen positions and
// marks are overwritten.
int DrawStarField(SelectionEntry* entries, int count, const Rect& rect, OffscreenWindow* window, int zoom,
                  float centreRaDeg, float centreDecDeg, int detail, const char* firstName,
                  const StarFieldMark* mark) {
  const PreferencesRecord& prefs = Preferences;
  const int z = std::clamp(zoom, 0, 12);
  if (count < 0 || !entries) count = 0;
  LoadConstellationLines(prefs.ConstLineStyle);
  // Matched by PopDrawState just before the only return; an early return added in between would
  // have to undo the clip or draw target as well.
  PushDrawState();
  StarFieldView.altAzGrid = prefs.AltAzGrid;

  const int density = std::max(1, GetScreenDensity());
  const FixAngle field = DegreesToFix(ZoomFovTable[static_cast<std::size_t>(z)]);
  // Kept at 1 or more because the scale is divided by it.
  const int32_t t = std::max<int32_t>(1, FixTanSeries(field / 2));
  // The scale carries 10 extra bits. At density 1 base is 81920, so half the field spans 80
  // pixels; at density 2 it spans 160. Zoom 5 (55.1 degrees) at density 1 gives about 80 / 0.522 =
  // 153 pixels per unit.
  const int64_t base = 2621440 / std::max(1, 32 / density);
  const int64_t scale = (base << 24) / t;

  OffscreenWindow* caller = GetDrawTarget();
  OffscreenWindow* surface = caller;
  int ox = rect.x, oy = rect.y;
  if (window) {
    SetDrawTarget(window);
    surface = window;
    ox = oy = 0;
  } else {
    SetClip(&rect);
  }
  const Rect area{ox, oy, rect.width, rect.height};
  const int cx = ox + rect.width / 2, cy = oy + rect.height / 2;
  FieldView view;
  view.cx = cx;
  view.cy = cy;
  // The plane distance that equals cx + 30 pixels: the shift of 34 is 24 bits for Q24 and 10 for
  // those still in scale. The margin keeps symbols whose centre lies just outside the field.
  view.xmax = (static_cast<int64_t>(cx + 30) << 34) / std::max<int64_t>(1, scale);
  view.ymax = (static_cast<int64_t>(cy + 30) << 34) / std::max<int64_t>(1, scale);
  const uint32_t background = Colour(kSfBackground);
  SetForeColor(background);
  FillRectangle(&area, 0);

  const FixAngle ra0 = DegreesToFix(centreRaDeg), dec0 = DegreesToFix(centreDecDeg);
  FixSinCos(ra0, &view.cosA, &view.sinA);
  FixSinCos(dec0, &view.cosD, &view.sinD);
  int signX = 1, signY = 1;
  ApplyZoomViewFlip(z, &signX, &signY);
  // Drops the 10 extra bits. The sign alone mirrors the picture, so code that needs a size takes
  // the absolute value.
  view.scaleX = static_cast<int32_t>(scale >> 10) * signX;
  view.scaleY = static_cast<int32_t>(scale >> 10) * signY;
  float starLimit = 0, objectLimit = 0;
  GetZoomMagLimits(z, &starLimit, &objectLimit);
  // Compared with magnitudes in tenths: a limit of 6.5 gives 65 for a list, but 650 for a lone
  // entry, so that a single faint object is still drawn.
  const int32_t entryLimit = static_cast<int32_t>(objectLimit * (count > 1 ? 10.0f : 100.0f));
  view.visibleSky = prefs.ChartType == 3;
  StarFieldView.centreX = cx;
  StarFieldView.centreY = cy;
  StarFieldView.centreRa = ra0;
  StarFieldView.centreDec = dec0;
  StarFieldView.scaleX = view.scaleX;
  StarFieldView.scaleY = view.scaleY;
  StarFieldView.visibleSky = view.visibleSky ? 1 : 0;
  const int selected = ShownSelectionEntry(SelectionList.currentRow);

  // 1. Entries: their screen positions, relative to the rectangle.
  for (int i = 0; i < count; ++i) {
    SelectionEntry& e = entries[i];
    // Mark 1 means not on screen and 0 means placed; the track lines and the drawing of entries
    // below rely on it.
    e.SetScreenMark(1);
    // The selected entry and flagged ones are placed however faint they are.
    if (!(e.Magnitude10() <= entryLimit || i == selected || e.ChartFlag())) continue;
    if (!Finite(e)) continue;
    int x, y;
    if (view.Place(e.Direction(0), e.Direction(1), e.Direction(2), &x, &y, true)) {
      // Stored relative to the rectangle, so the values are the same whether or not a window is
      // used; ox and oy are added back for drawing.
      e.SetScreen(x - ox, y - oy);
      e.SetScreenMark(0);
    }
  }

  // 2. Default stars; wide light views keep only the figure stars.
  auto& stars = DefaultStarList;
  // Flags of default stars: -1 is left out of this view, 1 is not on screen, 0 is placed with X
  // and Y valid.
  const bool figureOnly = !prefs.MoreStars && detail == 0 && z < 6;
  if (figureOnly) {
    for (int i = 0; i < kDefaultStarCount; ++i) stars[static_cast<std::size_t>(i)].Flag = -1;
    for (const ConstellationLine& l : ConstellationLines.Entries) {
      if (l.Start >= 0 && l.Start < kDefaultStarCount) stars[static_cast<std::size_t>(l.Start)].Flag = 0;
      if (l.End >= 0 && l.End < kDefaultStarCount) stars[static_cast<std::size_t>(l.End)].Flag = 0;
    }
  }
  for (int i = 0; i < kDefaultStarCount; ++i) {
    DefaultStarRecord& s = stars[static_cast<std::size_t>(i)];
    if (s.Flag == -1) continue;
    s.Flag = 1;
    int x, y;
    if (view.Place(s.Direction[0], s.Direction[1], s.Direction[2], &x, &y, true)) {
      s.X = x - ox;
      s.Y = y - oy;
      s.Flag = 0;
    }
  }

  // 3. Constellation figures: a line is drawn from a star on screen; its far
  // end may lie off the field (but in front and above the horizon).
  if (prefs.ConstLines) {
    SetForeColor(Colour(kSfConstellationLines));
    for (const ConstellationLine& l : ConstellationLines.Entries) {
      if (l.Start < 0 || l.Start >= kDefaultStarCount || l.End < 0 || l.End >= kDefaultStarCount) continue;
      DefaultStarRecord& a = stars[static_cast<std::size_t>(l.Start)];
      DefaultStarRecord& b = stars[static_cast<std::size_t>(l.End)];
      // Only the start star is required to be on screen; a line with just its end star there is
      // not drawn from that end.
      if (a.Flag != 0) continue;
      if (b.Flag != 0) {
        int x, y;
        // No field bounds here, so a line can run out over the edge.
        if (!view.Place(b.Direction[0], b.Direction[1], b.Direction[2], &x, &y, false, 0)) continue;
        b.X = x - ox;
        b.Y = y - oy;
        // The end star now counts as placed, so a later line that starts at it is drawn too.
        b.Flag = 0;
      }
      DrawLine(a.X + ox, a.Y + oy, b.X + ox, b.Y + oy);
      // In this setting step 6 is skipped, so the stars at the ends of the lines are drawn here,
      // over the line.
      if (prefs.StarsShown == 1) {
        // The shift drops the sixteenths of a magnitude: 40 becomes 2.
        DrawStarSprite(surface, z, a.Magnitude16 >> 4, a.ColourCode, a.X + ox, a.Y + oy);
        DrawStarSprite(surface, z, b.Magnitude16 >> 4, b.ColourCode, b.X + ox, b.Y + oy);
      }
    }
  }

  // 4. Catalogue layers.
  if (detail == 0) {
    // The light view opens no catalogue files. It projects the objects left in the buffer again,
    // which works after a pan because their RA and Dec are stored, not just pixels.
    if (prefs.MoreObjects) {
      const int n = ObjectBufferCount();
      for (int i = 0; i < n; ++i) {
        const ObjectBufferEntry o = GetObjectBufferEntry(i);
        int32_t a, b, c;
        RaDecToVector(o.ra, o.dec, &a, &b, &c);
        int x, y;
        if (view.Place(a, b, c, &x, &y, true)) DrawObjectSymbol(o.type, 0, 1, x, y);
      }
    }
  } else {
    SetForeColor(Colour(kSfWhite));
    const Rect layer{ox, oy, rect.width, rect.height};
    // When the layer is not drawn, the buffer is emptied so that taps cannot find stars from an
    // earlier drawing.
    if (prefs.StarsShown == 0 && z > 4 && OpenStarFile(z))
      DrawStarFieldStars(layer, rect.width / 2, rect.height / 2, z, field, rect.x - ox, rect.y - oy);
    else
      MarkStarBufferEmpty();
    if (prefs.ObjDrilldown && OpenObjectIndexFile(z)) {
      SetBackColor(background);
      SetDrawTextColor(Colour(kSfText));
      DrawIndexedObjects(layer, rect.width / 2, rect.height / 2, z, field);
    } else if (!prefs.ObjDrilldown) {
      MarkObjectBufferEmpty();
    }
  }

  // 5. Grid.
  if (z < 12) {
    int mode;
    // With -1 the lines are left out, but the call still draws the horizon ring in a rotated
    // frame.
    if (prefs.HideGrid || (detail == 0 && !prefs.ShowGrid)) mode = -1;
    else if (prefs.ChartType == 4) mode = 0;
    else mode = prefs.AltAzGrid ? 0 : 1;
    DrawStarFieldGrid(cx, cy, view.scaleX, view.scaleY, mode, ra0, dec0);
  }

  // 6. Default stars with their Bayer letters.
  if (prefs.StarsShown != 1) {
    SetForeColor(Colour(kSfWhite));
    SetDrawTextColor(Colour(kSfText));  // the Bayer letters
    const int font = FontSet(4);
    // Single pixels replace sprites only in the light view and up to zoom 5.
    const bool pixels = detail == 0 && prefs.StarsAsPixel && z <= 5;
    for (int i = 0; i < kDefaultStarCount; ++i) {
      const DefaultStarRecord& s = stars[static_cast<std::size_t>(i)];
      if (s.Flag != 0) continue;
      const int x = s.X + ox, y = s.Y + oy;
      if (pixels) DrawPixel(x, y);
      else DrawStarSprite(surface, z, s.Magnitude16 >> 4, s.ColourCode, x, y);
      // Zooms 5 and 6 label only letters a and b; from zoom 7 on, later letters appear as well.
      if (prefs.StarsSymbols && s.BayerLetter >= 'a' && z >= 5 && (z >= 7 || s.BayerLetter <= 'b'))
        DrawSymbolChar(s.BayerLetter, x - 6, y);
    }
    FontSet(font);
  }

  // 7. Constellation names.
  if (detail == 1 && prefs.ConstNames) {
    uint32_t c = WhiteDay() ? Colour(kSfBlack) : Colour(kSfConstellationNames);
    SetDrawTextColor(c == 0 ? 1u : c);
    for (int i = 0; i < kConstellationRows; ++i) {
      const ConstellationRow& row = ConstellationTable[i];
      int32_t a, b, cz;
      // The factors bring the table's integers to FixAngle: a LabelRa of 6000 gives 26352000,
      // close to 6 h.
      RaDecToVector(row.LabelRa * 4392, row.LabelDec * 2928, &a, &b, &cz);
      int x, y;
      if (view.Place(a, b, cz, &x, &y, true))
        DrawChars(row.Abbreviation, static_cast<int>(strnlen(row.Abbreviation, 3)), x - 10, y);
    }
  }

  // 8. Ecliptic; 9. track lines.
  if (detail == 1 && prefs.Ecliptic) {
    SetForeColor(Colour(kSfMarks));
    DrawEclipticLine(cx, cy, view.scaleX, view.scaleY, ProjectionState.rotate, ra0, dec0);
  }
  if (detail == 1 && ProjectionState.trackLines) {
    SetForeColor(Colour(kSfText));
    for (int i = 1; i < count; ++i) {
      const SelectionEntry& a = entries[i - 1];
      const SelectionEntry& b = entries[i];
      // Only neighbouring entries with the same record index are joined, so the tracks of two
      // objects in one list stay apart.
      if (a.ScreenMark() == 0 && b.ScreenMark() == 0 && a.RecordIndex() == b.RecordIndex())
        DrawLine(a.ScreenX() + ox, a.ScreenY() + oy, b.ScreenX() + ox, b.ScreenY() + oy);
    }
  }

  // 10. Font 0; the star legend.
  FontSet(0);
  SetBackColor(background);
  SetForeColor(background);
  if (prefs.StarsLegend)
    DrawStarsLegend(surface, z, static_cast<int>(6 * DisplayScaleX), static_cast<int>(40 * DisplayScaleY),
                    static_cast<int>(starLimit + 0.5f));

  // 11. Entries with symbols, outlines and names.
  SetDrawTextColor(Colour(kSfText));
  SetTransparentText(0);
  const int boxX = static_cast<int>(12 * DisplayScaleX), boxY = static_cast<int>(12 * DisplayScaleY);
  const int nameDx = static_cast<int>(5 * DisplayScaleX);
  // resultEntry indexes entries, while result is the row in the shown list; the two can differ
  // when a filter hides entries.
  int result = -1, resultEntry = -1;
  for (int i = 0; i < count; ++i) {
    const SelectionEntry& e = entries[i];
    if (e.ScreenMark() != 0) continue;
    // The selected entry is drawn even when the filter would hide it.
    if (!SelectionEntryPassesFilter(i) && i != selected) continue;
    const int x = e.ScreenX() + ox, y = e.ScreenY() + oy;
    const int type = e.TypeIndex();
    if (type == 30) {
      if (e.CatalogCode() != 54) DrawStarSprite(surface, z, e.Magnitude10() / 10, e.ClassCode(), x, y);
    } else if (type >= 0 && type < 42) {
      DrawObjectSymbol(EntrySymbolType(e), e.RecordIndex(), 1, x, y);
    }
    if (z > 7) {
      // Pixels per unit of an entry's size at this zoom.
      const float s = GetZoomSizeFactor(z) * std::floor(static_cast<float>(DisplayScaleX));
      if (type == 27 && EntrySymbolType(e) == 27) {
        // Capped, since the radius grows with the zoom factor.
        const float r = std::min<float>(e.Size1() * s, static_cast<float>(MaxDrawnRadius()));
        const int ri = static_cast<int>(r);
        const uint32_t fore = SetForeColor(Colour(kSfHighlight));
        // Record 0 is a filled disc and record 1 shows a phase, its box starting one radius up and
        // left of the centre; other bodies are outlined in the previous colour.
        if (e.RecordIndex() == 0) {
          FillDisc(x, y, ri);
        } else if (e.RecordIndex() == 1) {
          DrawMoonPhase(2 * ri, 2 * ri, x - ri, y - ri);
        } else {
          SetForeColor(fore);
          DrawCircle(x, y, ri);
        }
        SetForeColor(fore);
      } else if (type != 30 && e.ListCodeValue() != 5 && e.Size1() > 0 && e.Size1() * s > 2.0f && detail == 1) {
        // The major axis points at the place a degree along the position
        // angle; its direction in the unmirrored view, DrawEllipse mirrors.
        double ra2 = 0, dec2 = 0;
        OffsetAlongPositionAngle(e.Ra(), e.Dec(), e.Extra(), 1.0, &ra2, &dec2);
        int32_t v1[3], v2[3], X1, Y1, X2, Y2;
        // Both ends get the entry's own frame flag; mixing frames would add a false turn to the
        // angle.
        RaDecToVector(HoursToFix(e.Ra()), DegreesToFix(e.Dec()), &v1[0], &v1[1], &v1[2], e.PlaceOfDate());
        RaDecToVector(HoursToFix(ra2), DegreesToFix(dec2), &v2[0], &v2[1], &v2[2], e.PlaceOfDate());
        StarFieldPlace(StarFieldView, v1[0], v1[1], v1[2], &X1, &Y1);
        StarFieldPlace(StarFieldView, v2[0], v2[1], v2[2], &X2, &Y2);
        // Pixel offsets with y growing downwards: an axis pointing straight up has dx 0 and dy
        // negative, which gives -90 degrees.
        const double dx = -std::abs(static_cast<double>(view.scaleX)) * (static_cast<double>(X2) - X1);
        const double dy = -std::abs(static_cast<double>(view.scaleY)) * (static_cast<double>(Y2) - Y1);
        const float angle = static_cast<float>(std::atan2(dy, dx) * 57.29577951308232);
        const uint32_t fore = SetForeColor(Colour(kSfMarks));
        DrawEllipse(x, y, e.Size1() * s, e.Size2() * s, angle, signX, signY);
        SetForeColor(fore);
      }
    }
    // firstName belongs to entry 0 alone; other entries use the name they hold.
    const char* whole = i == 0 && firstName && firstName[0] ? firstName : nullptr;
    if (prefs.ObjNames) {
      int nx = 0, ny = 0, width = 0;
      PlaceEntryName(e, whole, x, y, nameDx, area, &nx, &ny, &width);
      DrawEntryName(e, nx, ny, whole);
    }
    // The first entry inside the box wins, even if a later one lies closer to the centre.
    if (resultEntry < 0 && std::abs(x - cx) <= boxX && std::abs(y - cy) <= boxY) {
      resultEntry = i;
      result = FindShownSelectionRow(i);
      // Unless the detailed view has already named it above, the entry at the centre gets its name
      // here, with a leader line.
      if (!(prefs.ObjNames && detail == 1)) {
        // Ten layout pixels down and aside, scaled as the screen is: the
        // name stays next to its object at every size.
        const int dx = static_cast<int>(10 * DisplayScaleX), dy = static_cast<int>(10 * DisplayScaleY);
        uint32_t fore = 0;
        if (WhiteDay()) fore = SetForeColor(Colour(kSfHighlight));
        int nx = 0, ny = 0, width = 0;
        PlaceEntryName(e, whole, x, y + dy, dx, area, &nx, &ny, &width);
        // The leader line ends at the name's near corner, on whichever side it lies.
        DrawLine(nx >= x ? nx : nx + width, ny, x, y);
        if (WhiteDay()) SetForeColor(fore);
        DrawEntryName(e, nx, ny, whole);
      }
    }
  }

  // 12. Transparent text; stars left out of a reduced view cannot be picked.
  FontSet(0);
  SetTransparentText(1);
  // Also clears the -1 flags, which would otherwise make the next full drawing skip these stars.
  if (figureOnly)
    for (int i = 0; i < kDefaultStarCount; ++i) stars[static_cast<std::size_t>(i)].Flag = 1;

  // 13. Field overlays.
  if (z > 4) {
    uint32_t colour = WhiteDay() ? Colour(kSfBlack) : Colour(kSfMarks);
    if (prefs.NightMode) colour = static_cast<uint32_t>(GetNightRedLevel()) & 0xFF;
    // Pixels per arcminute of the field's own scale (one tangent-plane unit
    // is a radian at the centre), so that the circles and frames match the
    // stars around them.
    const float perArcmin = static_cast<float>(std::abs(static_cast<double>(view.scaleX)) / 3437.7467707849396);
    const int left = ox, right = ox + rect.width, top = oy, bottom = oy + rect.height;
    if (prefs.Telrad) DrawTelradCircles(cx, cy, perArcmin, colour, left, right, top, bottom);
    if (prefs.FovCcd) DrawCcdFrame(cx, cy, perArcmin, colour, left, right, top, bottom);
    if (prefs.FovEyepiece) DrawEyepieceField(cx, cy, perArcmin, colour, left, right, top, bottom);
  }

  // 14. Info bar: the marked place's, else the view centre's.
  FixAngle a, b, barRa = ra0, barDec = dec0;
  int markX = cx, markY = cy;
  // Without a mark the marker stands at the centre and is drawn in any case.
  bool marked = !mark;
  if (mark) {
    int32_t v[3];
    RaDecToVector(mark->ra, mark->dec, &v[0], &v[1], &v[2], mark->ofDate);
    // Reverses the vector's layout, x being the sine part, so barRa and barDec are in the frame of
    // the drawing.
    barRa = FixAtan2(v[0], v[1]);
    if (barRa < 0) barRa += kFixTurn;
    barDec = FixAsin(v[2]);
    // The bounded test lets points through beyond the edge, so the pixel is checked against the
    // rectangle too.
    marked = view.Place(v[0], v[1], v[2], &markX, &markY, true) && markX >= ox && markX < ox + rect.width &&
             markY >= oy && markY < oy + rect.height;
  }
  if (prefs.AltAzGrid) {
    InfoBarAltAz(barRa, barDec, &a, &b);
  } else if (mark && std::isfinite(mark->shownRaHours) && std::isfinite(mark->shownDecDeg)) {
    InfoBarRaDec(mark->shownRaHours, mark->shownDecDeg, &a, &b);
  } else if (mark) {
    // The info bar takes RA in hours, and a fifteenth of the angle gives that: 90 degrees become
    // 6.
    a = mark->ra / 15;
    b = mark->dec;
  } else {
    FixAngle ra, dec;
    ScreenToSky(cx, cy, &ra, &dec);
    a = ra / 15;
    b = dec;
  }
  const Rect infoRect{ox, oy, rect.width, oy + rect.height};
  DrawStarFieldInfo(infoRect, resultEntry >= 0 ? &entries[resultEntry] : nullptr, a, b, barRa, barDec);

  // 15. The marker on its place (none when that is off the field), its area
  // saved for the picking, which puts it back on the caller's surface (where
  // a window is copied offset).
  if (!marked) markX = cx, markY = cy;
  const int mx = markX - 8 * density, my = markY - 8 * density;
  // Has to come before the marker is drawn, or the saved area would contain the marker and putting
  // it back would not remove it.
  SaveChartArea(surface, mx, my, mx + rect.x - ox, my + rect.y - oy);
  if (marked) DrawScopeMarker(WhiteDay() ? Colour(kSfBlack) : Colour(kSfMarks), markX, markY);

  // 16. Copy to the caller's surface; the view is kept in its coordinates.
  if (window) {
    const Rect src{0, 0, rect.width, rect.height};
    CopyOffscreenRect(window, caller, &src, rect.x, rect.y, 0);
    SetDrawTarget(caller);
    // In the window cx counts from 0: a rect at x 20 and 300 wide has cx 150 there and 170 on the
    // caller's surface. Without a window cx already includes rect.x.
    StarFieldView.centreX = cx + rect.x;
    StarFieldView.centreY = cy + rect.y;
  } else {
    ResetClip();
  }
  // Without a window ox equals rect.x, so nothing is added; with one the offset of the copy is.
  StarFieldView.markerX = mx + rect.x - ox;
  StarFieldView.markerY = my + rect.y - oy;
  StarFieldView.markerPlaced = mark && marked ? 1 : 0;
  PopDrawState();
  return result;
}
