/*
 * Draws one whole sky chart from the settings, the chosen target and the shared ChartFrame record.
 * DrawSkyChart lets PrepareChartDraw set zoom, signs, limits, bounds and colours, then hands chart
 * types 2 to 4 to DrawEngineChart; otherwise it projects stale caches, recentres and paints grid,
 * lines, stars, list objects and overlays in that order. ChartFrame carries state from one drawing
 * to the next: the projected flags tell whether cached directions still hold, while shifted with
 * dragX and dragY describes a pan that moves stored screen positions instead of computing them
 * again. Scale, signs and the projection route must be set before anything is placed.
 */
#include "chart/chart_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "catalog/catalog_files.h"
#include "catalog/catalog_set.h"
#include "catalog/default_stars.h"
#include "catalog/object_place.h"
#include "catalog/object_record_codec.h"
#include "catalog/selection_list.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_choice.h"
#include "skyview/chart_colours.h"
#include "chart/chart_grid.h"
#include "skyview/chart_labels.h"
#include "skyview/chart_projection.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_state.h"
#include "skyview/chart_symbols.h"
#include "skyview/chart_time.h"
#include "skyview/chart_view.h"
#include "skyview/entry_place.h"
#include "skyview/projection_engine.h"
#include "skyview/star_buffers.h"
#include "skyview/star_field.h"
#include "skyview/star_field_labels.h"
#include "skyview/star_layers.h"
#include "skyview/zoom_limits.h"
#include "compute/calendar.h"
#include "compute/fixed_trig.h"
#include "platform/color.h"
#include "records/preferences.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

ChartFormHooks ChartForm;
ScopePlace LastScopePosition;
double ChartTargetRa = 0, ChartTargetDec = 0;
// An index into SelectionList.entries, not a shown row: MarkChosenRow maps the row through
// ShownSelectionEntry before storing it here.
int32_t ChartCentredEntry = -1;

namespace {
constexpr double kHoursToQ24 = kFixPerHour;
constexpr double kDegreesToQ24 = kFixPerDegree;
constexpr double kRadToDeg = 57.29577951308232;
// A screen position no drawing reaches.
constexpr int32_t kOffChart = -(1 << 14);

// Layout units to pixels, cut toward zero: at a scale of 1.25, Sx(10) is 12.
int Sx(double v) { return static_cast<int>(v * DisplayScaleX); }
int Sy(double v) { return static_cast<int>(v * DisplayScaleY); }

// Red and green are clamped because the night palette subtracts from the red level: a level of 50
// less 70 becomes 0 instead of a negative channel. Blue passes through as given, so callers keep
// it within 0 to 255.
uint32_t Rgb(int r, int g, int b) { return plat::Rgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), b); }

// 1 instead of 0: a text colour of 0 would read as "no colour" on some targets.
uint32_t NonZero(uint32_t c) { return c == 0 ? 1 : c; }

Rect AsRect(const ChartRect& c) { return {c.x, c.y, c.w, c.h}; }
void SetClipTo(const ChartRect& c) {
  const Rect r = AsRect(c);
  SetClip(&r);
}

// Null when the form has bound no surface; the drawing then goes straight to the current draw
// target and both copies in DrawSkyChart are skipped.
OffscreenWindow* FormSurface() { return ChartForm.surface ? ChartForm.surface() : nullptr; }

// Keeps NaN and infinity away from the casts to int32_t, where converting them is undefined. RA is
// checked only for being finite, not for lying within 0 to 24.
bool Projectable(float ra, float dec) { return std::isfinite(ra) && std::isfinite(dec) && std::fabs(dec) <= 90.0f; }

// Chart-plane coordinates of RA hours / Dec degrees by the drawing's route.
// ofDate: a place of date (Sun, Moon, planets, comets), else J2000.
int ProjectRaDec(float lst, float ra, float dec, int32_t* v, int32_t* u, int ofDate = 0) {
  // On this return v and u keep what the caller put there, which is why callers start them at 0.
  if (!Projectable(ra, dec)) return 0;
  // The route is read from ChartFrame, so DrawSkyChart has to set fixedProjection before Recentre
  // or DrawListObjects comes here.
  if (ChartFrame.fixedProjection)
    return ProjectPoint(static_cast<int32_t>(lst * kHoursToQ24), static_cast<int32_t>(ra * kHoursToQ24),
                        static_cast<int32_t>(dec * kDegreesToQ24), v, u, ofDate);
  return ProjectPointFloat(lst, ra, dec, v, u, ofDate);
}

// Where the Sky Map and Horizon View centre: the place a pan left at the
// centre, else the chosen object.
ObjectRecord ViewCentre() {
  // A panned centre is a blank record with just Ra and Dec filled. Its longitude and latitude are
  // used here as RA hours and Dec degrees, whereas DrawEngineChart stores both in degrees.
  if (!ChartViewCentre.panned) return ChartTarget;
  ObjectRecord centre{};
  centre.Ra = ChartViewCentre.longitude;
  centre.Dec = ChartViewCentre.latitude;
  return centre;
}

// The chosen object's row: flagged to be drawn at any magnitude and shown in
// the object popup (an empty popup when the list does not show it).
void MarkChosenRow() {
  SelectionListRecord& l = SelectionList;
  // Reset first, so each early return below leaves "no entry" rather than the entry of the drawing
  // before.
  ChartCentredEntry = -1;
  const int row = ShowChosenRow();
  if (ChartForm.showListRow) ChartForm.showListRow(row);
  if (row < 0) return;
  const int e = ShownSelectionEntry(row);
  // entryCount and the vector's size are separate figures, so the index has to pass both before it
  // is used.
  if (e < 0 || e >= l.entryCount || static_cast<size_t>(e) >= l.entries.size()) return;
  // This flag is what lets DrawListObjects keep the entry when it is fainter than the magnitude
  // limit.
  l.entries[static_cast<size_t>(e)].SetChartFlag(1);
  ChartCentredEntry = e;
}

void ShowTools() {
  if (Preferences.HideToolBar != 0) {
    if (ChartForm.hideTools) ChartForm.hideTools();
  } else if (ChartForm.showTools) {
    ChartForm.showTools();
  }
}

// Targets of type 30 (drawn as star sprites), type 27 (drawn as discs) and type 0 get no list
// picture, whatever the StarColor setting.
bool ShowsListPicture() {
  const int t = ChartTarget.Type;
  return (Preferences.StarColor == 0 || Preferences.StarColor == 1) && t != 30 && t != 0 && t != 27;
}

}  // namespace

// The result points to one static record: it stays valid after the return, but the next successful
// call overwrites it. The marker's position comes from the target's own coordinates, while the two
// shown figures come from ObjectPlaceAt and may differ from them.
const StarFieldMark* ChosenObjectMark() {
  static StarFieldMark mark;
  if (!Projectable(ChartTarget.Ra, ChartTarget.Dec)) return nullptr;
  mark = {HoursToFix(ChartTarget.Ra), DegreesToFix(ChartTarget.Dec), PlaceIsOfDate(ChartTarget)};
  // The info bar writes the place Sky Map's title and the object
  // information write: of date, reduced as the Correction setting says.
  const ShownPlace shown =
      ObjectPlaceAt(ChartTarget, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
  mark.shownRaHours = shown.ra;
  mark.shownDecDeg = shown.dec;
  return &mark;
}

namespace {

// The route of chart types 2 to 4. It prepares the projection and the list when their flags are
// clear, settles the view centre, and leaves the painting to DrawStarField. It returns to
// DrawSkyChart before any draw state is pushed, so it has none to pop.
void DrawEngineChart(OffscreenWindow* surface) {
  ChartFrameRecord& f = ChartFrame;
  SelectionListRecord& l = SelectionList;
  const int mode = Preferences.ChartType;
  f.clipRect = {0, f.top, f.width, f.height - f.top};
  f.chartRect = f.clipRect;
  // In these modes starsProjected stands for the engine's whole projection, not for
  // DefaultStarList. Code that changes the moment shown has to clear it, or the old projection
  // stays in use.
  if (!f.starsProjected) {
    SetSkyProjection(mode != 4, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond, 1);
    f.starsProjected = 1;
  }
  // The count is cut to the vector's size, so the transform cannot run past the entries even when
  // entryCount is larger.
  if (!f.listProjected) {
    TransformObjectArray(l.entries.empty() ? nullptr : l.entries.data(),
                         std::min<int32_t>(l.entryCount, static_cast<int32_t>(l.entries.size())));
    if (ChartForm.fillObjectList) ChartForm.fillObjectList();
    f.listProjected = 1;
  }
  // Has to precede DrawStarField, which receives the entries with the chart flag set, and the list
  // picture, which tests ChartCentredEntry.
  MarkChosenRow();
  // The view follows the chosen object until a pan moves it; in Visible Sky
  // no lower than the horizon.
  if (!ChartViewCentre.panned && Projectable(ChartTarget.Ra, ChartTarget.Dec)) {
    int32_t a = 0, b = 0, c = 0;
    RaDecToVector(HoursToFix(ChartTarget.Ra), DegreesToFix(ChartTarget.Dec), &a, &b, &c, PlaceIsOfDate(ChartTarget));
    // atan2 gives -180 to 180 degrees, and negative results move up one turn: a = -1, b = 0 gives
    // -90, stored as 270.
    double longitude = std::atan2(double(a), double(b)) * kRadToDeg;
    if (longitude > 360.0) longitude -= 360.0;
    if (longitude < 0.0) longitude += 360.0;
    // c is the sine of the latitude scaled by 2^24, so 8388608 is 0.5 and gives 30 degrees. The
    // clamp is needed because rounding can leave c just past 16777216, and asin would then return
    // NaN.
    double latitude = std::asin(std::clamp(c / 16777216.0, -1.0, 1.0)) * kRadToDeg;
    if (mode == 3 && latitude < 0) latitude = 0;
    ChartViewCentre.longitude = static_cast<float>(longitude);
    ChartViewCentre.latitude = static_cast<float>(latitude);
  }
  if (Preferences.CardCatalog != 0) OpenStarFile(f.zoom);
  OpenObjectIndexFile(f.zoom);
  if (Preferences.ObjDrilldown != 0) TellUnusableObjectIndex();
  DrawStarField(l.entries.empty() ? nullptr : l.entries.data(), l.entryCount, AsRect(f.chartRect), surface, f.zoom,
                ChartViewCentre.longitude, ChartViewCentre.latitude, 1, nullptr, ChosenObjectMark());
  if (ChartForm.thumbnailRect.width > 0) SaveThumbnailArea(0, &ChartForm.thumbnailRect);
  if (ShowsListPicture())
    DrawListObjectPicture(surface, 0, f.top, ChartCentredEntry >= 0 ? l.currentRow : -1, ChartTarget.ClassCode);
  // Where the marker stands (the view centre when the object is off the field).
  const int density = std::max(1, GetScreenDensity());
  // The field's marker position is a corner; 8 density pixels further in is the point targetX
  // stands for, the same offset that SaveChartArea takes off again in DrawSkyChart. At density 2
  // that is 16 pixels.
  f.targetX = StarFieldView.markerX + 8 * density;
  f.targetY = StarFieldView.markerY + 8 * density;
  if (!f.shifted) ShowTools();
  f.shifted = 0;
  ChartTargetRa = ChartTarget.Ra;
  ChartTargetDec = ChartTarget.Dec;
}

// Steps of the Sky Map / Horizon View recentre on the view's centre; true
// when it recentred with the chosen object a shown row (its name is drawn).
bool Recentre(float lst) {
  ChartFrameRecord& f = ChartFrame;
  SelectionListRecord& l = SelectionList;
  if (l.currentRow == f.lastCentred) return false;
  ObjectRecord centre = ViewCentre();
  // Receives turnAngle by address, so it runs before the centre is projected, not after.
  if (Preferences.ChartType == 0 && Preferences.ChartDrawState != 1) TurnSkyMapToTarget(&centre, &f.turnAngle, lst);
  const bool onRow = ChartCentredEntry >= 0;
  int32_t v = 0, u = 0;
  if (!ProjectRaDec(lst, centre.Ra, centre.Dec, &v, &u, PlaceIsOfDate(centre))) {
    // No place to centre on: the view goes to the zenith (its J2000 place).
    double ra = 0, dec = 0;
    AltAzToRaDec(lst, 0.0, 1.5707963267948966, &ra, &dec);
    // The zenith comes out as a place of date, while ProjectRaDec is called below without its
    // ofDate argument and so expects J2000.
    ChartPlaceToJ2000(&ra, &dec);
    SetChartViewCentre(static_cast<float>(ra), static_cast<float>(dec));
    // If even this projection fails, zeros remain and the plane's origin lands in the middle of
    // the chart.
    v = u = 0;
    ProjectRaDec(lst, static_cast<float>(ra), static_cast<float>(dec), &v, &u);
  }
  // Solves targetX = centreX - (u * pixelScaleX >> 10) for a target at mid-screen. With a width of
  // 480 and an offset worth 100 pixels, centreX becomes 340, and 340 - 100 is 240 again.
  f.centreX = f.width / 2 - (FixedMul24(u, -f.pixelScaleX) >> 10);
  f.centreY = f.height / 2 - (FixedMul24(v, -f.pixelScaleY) >> 10);
  f.lastCentred = l.currentRow;
  return onRow;
}

// Draws the list's entries from the directions ProjectChartCaches stored. It expects secondaryInk
// as the foreground colour and puts that back after changing it. wrap is the negative pixel length
// of a full turn of azimuth and matters just in the Horizon View.
void DrawListObjects(float lst, int wrap) {
  ChartFrameRecord& f = ChartFrame;
  SelectionListRecord& l = SelectionList;
  const int filterRow = ChartForm.typeFilterRow ? ChartForm.typeFilterRow() : 0;
  const int density = ChartDensity();
  OffscreenWindow* target = GetDrawTarget();
  const bool horizon = Preferences.ChartType == 1;
  const int n = std::min<int>(l.entryCount, static_cast<int>(l.entries.size()));
  for (int i = 0; i < n; ++i) {
    SelectionEntry& e = l.entries[static_cast<size_t>(i)];
    // Set when the entry could not be projected; its stored direction is then out of date and must
    // not be used.
    if (e.ScreenMark()) continue;
    const int type = e.TypeIndex();
    // Rows 1 to 6 pick a class; row 0 and rows from 7 up let all types through.
    if (filterRow > 0 && filterRow < 7 && ObjectTypeClass(type) != ClassFilterTable[filterRow]) continue;
    // Both sides are in tenths of a magnitude: a limit of 6.5 is 65, so an entry of 6.6 is left
    // out unless it is type 27 or carries the chart flag.
    if (!(type == 27 || e.Magnitude10() <= f.objectLimitTenths || e.ChartFlag())) continue;
    int x, y;
    if (!f.shifted) {
      ChartPlaneToPixel(e.Direction(0), e.Direction(1), &x, &y);
    } else {
      x = e.ScreenX() + f.dragX;
      y = e.ScreenY() + f.dragY;
    }
    // Stored before the bounds test and before wrapping, so that an object now off the chart can
    // be dragged into view by the next shifted drawing.
    e.SetScreen(x, y);
    if (y < f.top || y > f.bottom) continue;
    if (horizon) {
      // wrap is negative, so subtracting it moves right: with wrap -1000, x = -200 becomes 800.
      if (x < f.left) x -= wrap;
      else if (x > f.right) x += wrap;
    }
    if (x < f.left || x > f.right) continue;
    const int symbolType = EntrySymbolType(e);
    if (type == 30) {
      if (e.CatalogCode() != 54)
        DrawStarSprite(target, f.zoom, e.Magnitude10() / 10, e.ClassCode(), x, y);
    } else {
      DrawObjectSymbol(symbolType, e.RecordIndex(), density, x, y);
    }
    // Below this zoom the symbol alone stands for the object; true sizes are drawn from zoom 8 up.
    if (f.zoom < 8) continue;
    const float factor = GetZoomSizeFactor(f.zoom) * static_cast<float>(static_cast<int>(DisplayScaleX));
    if (symbolType == 27) {
      const double rr = e.Size1() * static_cast<double>(factor);
      // Written as a negated test so that a NaN radius is skipped too, before the cast to int.
      if (!(rr >= 0) || rr > MaxDrawnRadius()) continue;
      const int r = static_cast<int>(rr);
      if (e.ObjectNumber() == 0) {
        SetForeColor(ChartColours.sunYellow);
        const Rect disc{x - r, y - r, 2 * r, 2 * r};
        // A corner radius of r on a square of side 2r rounds it into a full disc.
        FillRectangle(&disc, r);
        SetForeColor(ChartColours.secondaryInk);
      } else if (e.ObjectNumber() == 1) {
        DrawMoonPhase(2 * r, 2 * r, x - r, y - r);
      } else {
        DrawCircle(x, y, r);
      }
    } else if (e.ListCodeValue() != 5 && e.Size1() > 0 && e.Size1() * factor > 4.0f) {
      // The major axis points at the place a degree along the position
      // angle (the entry's byte, 0..179 degrees): its screen
      // direction from the chart-plane step, whatever the map's turn.
      double ra2 = 0, dec2 = 0;
      OffsetAlongPositionAngle(e.Ra(), e.Dec(), e.Extra(), 1.0, &ra2, &dec2);
      int32_t v = 0, u = 0;
      // When the place one degree along cannot be projected, for instance below the horizon, there
      // is no direction to draw by and the outline is left out.
      if (!ProjectRaDec(lst, static_cast<float>(ra2), static_cast<float>(dec2), &v, &u)) continue;
      double du = static_cast<double>(u) - e.Direction(1), dv = static_cast<double>(v) - e.Direction(0);
      // Across the seam of azimuth a small step looks like almost a full turn: +1 degree may
      // appear as -359, and the remainder brings it back to +1.
      if (horizon) du = std::remainder(du, 94371840.0);  // 360 degrees of azimuth
      // Both steps are negated because screen positions are the centre minus plane times scale;
      // the signed pixel scales bring in any flip of the view.
      const double a = std::atan2(-dv * f.pixelScaleY, -du * f.pixelScaleX) * kRadToDeg;
      DrawEllipse(x, y, e.Size1() * factor, e.Size2() * factor, static_cast<float>(a), 1, 1);
    }
  }
}
}  // namespace

// Derives the palette from the night, background and line settings, and also selects the symbol
// bitmaps for backgrounds 0 to 3. The basic colours and lightGrey must be set before the switch,
// which copies them into the background and ink fields.
void FillChartColours() {
  ChartColourTable& c = ChartColours;
  const PreferencesRecord& p = Preferences;
  const bool night = p.NightMode != 0;
  const bool white = p.Background == 2 || p.Background == 3;
  const int R = GetNightRedLevel();
  c.darkBlue = Rgb(21, 21, 70);
  c.black = Rgb(0, 0, 0);
  c.red = Rgb(255, 0, 0);
  c.darkRed = Rgb(140, 0, 0);
  c.white = Rgb(255, 255, 255);
  c.purple = Rgb(102, 0, 204);
  c.sunYellow = Rgb(255, 230, 40);
  if (night) {
    c.grey = Rgb(R - 50, 0, 0);
    c.labels = Rgb(R, 0, 0);
    // Backgrounds 2 and 3 take lightGrey as their background, so at night those charts turn dark
    // red instead of pale.
    c.lightGrey = c.darkRed;
    c.grid = Rgb(R - 70, 0, 0);
    c.constellationNames = Rgb(238, 0, 0);
  } else {
    c.grey = Rgb(102, 102, 102);
    c.labels = white ? Rgb(0, 0, 0) : Rgb(187, 187, 153);
    c.lightGrey = Rgb(238, 238, 238);
    c.grid = white ? Rgb(130, 130, 130) : Rgb(51, 51, 102);
    c.constellationNames = white ? c.black : Rgb(153, 153, 153);
  }
  switch (p.Background) {
    case 0:
      c.background = c.black, c.starInk = c.white, c.secondaryInk = c.grey, c.textColour = c.red;
      SelectSymbolBitmaps(0);
      break;
    case 1:
      c.background = c.darkBlue, c.starInk = c.white, c.secondaryInk = c.white, c.textColour = c.red;
      SelectSymbolBitmaps(0);
      break;
    case 2:
    case 3:
      c.background = c.lightGrey, c.starInk = c.black, c.secondaryInk = c.black;
      SelectSymbolBitmaps(1);
      break;
    default:
      c.background = c.black, c.starInk = c.white, c.secondaryInk = c.grey;
      break;
  }
  static constexpr int kLine[4][3] = {{102, 0, 204}, {140, 0, 0}, {102, 102, 102}, {0, 0, 0}};
  if (night) {
    c.line = c.red;
  } else {
    // A setting outside 0 to 3 falls back to the first colour rather than reading past the table.
    const int i = p.LineColor >= 0 && p.LineColor < 4 ? p.LineColor : 0;
    c.line = Rgb(kLine[i][0], kLine[i][1], kLine[i][2]);
  }
}

// Must run before either drawing route, since both read the zoom, bounds and colours it leaves in
// ChartFrame and ChartColours.
void PrepareChartDraw() {
  ChartFrameRecord& f = ChartFrame;
  const int mode = Preferences.ChartType;
  // The clamp lets f.zoom index ZoomScaleTable without a further check.
  f.zoom = std::clamp(mode == 1 ? HorizonZoomIndex : ZoomIndex, 0, kZoomCount - 1);
  // Screen x is centreX - u * pixelScaleX, so the negative sign makes azimuth grow to the right in
  // the Horizon View.
  f.signX = mode == 1 ? -1 : 1;
  f.signY = 1;
  ApplyZoomViewFlip(f.zoom, &f.signX, &f.signY);
  GetZoomMagLimits(f.zoom, &f.starLimit, &f.objectLimit);
  f.objectLimitTenths = static_cast<int32_t>(f.objectLimit * 10);
  f.starLimitInt = static_cast<int32_t>(f.starLimit);
  // A size set beforehand is kept; once the screen size has been filled in, it too stays until
  // someone changes it.
  if (f.width <= 0 || f.height <= 0) GetScreenSize(&f.width, &f.height);
  f.left = 0;
  f.top = Sy(21);
  f.right = f.width;
  f.bottom = f.height;
  UpdateCurrentTime(0);
  FillChartColours();
  SetBackColor(ChartColours.background);
}

// Renews the cached directions that the drawing and later pans rely on. Either flag pointer may be
// null to leave that half alone, and a flag already set skips its half.
void ProjectChartCaches(float lst, int32_t* listProjected, int32_t* starsProjected, int32_t* shifted) {
  const int32_t lstQ24 = static_cast<int32_t>(lst * kHoursToQ24);
  // Read from the setting and not from ChartFrame.fixedProjection, because DrawSkyChart assigns
  // that field after this call.
  const bool fixed = Preferences.Rendering == 0;
  const auto project = [&](float ra, float dec, int32_t* v, int32_t* u, int ofDate) {
    if (!Projectable(ra, dec)) return 0;
    if (fixed)
      return ProjectPoint(lstQ24, static_cast<int32_t>(ra * kHoursToQ24), static_cast<int32_t>(dec * kDegreesToQ24),
                          v, u, ofDate);
    return ProjectPointFloat(lst, ra, dec, v, u, ofDate);
  };
  SelectionListRecord& l = SelectionList;
  if (listProjected && !*listProjected) {
    const int capacity = GetCatalogCapacity();
    // Shortens the shared list itself, not a local count: with a capacity of 1000, a count of 1000
    // becomes 995.
    if (l.entryCount >= capacity) l.entryCount = capacity - 5;
    const int n = std::min<int>(l.entryCount, static_cast<int>(l.entries.size()));
    for (int i = 0; i < n; ++i) {
      SelectionEntry& e = l.entries[static_cast<size_t>(i)];
      float ra = e.Ra(), dec = e.Dec();
      EntryPlaceAtChartMoment(e, &ra, &dec);
      int32_t v = 0, u = 0;
      const int seen = project(ra, dec, &v, &u, e.PlaceOfDate() ? 1 : 0);
      if (seen) {
        e.SetDirection(0, v);
        e.SetDirection(1, u);
      }
      // A failed projection leaves the old direction in place, so this mark is what keeps
      // DrawListObjects from using it.
      e.SetScreenMark(seen ? 0 : 1);
    }
    if (ChartForm.fillObjectList) ChartForm.fillObjectList();
    *listProjected = 1;
    // New directions make the stored screen positions stale, so the drawing must place everything
    // afresh instead of adding the drag to them.
    if (shifted) *shifted = 0;
  }
  if (starsProjected && !*starsProjected) {
    LoadDefaultStars(1);
    // Stars with a proper motion at their place of the chart's date, as in the star field.
    const double jd = DefaultStarMotionJd();
    for (int i = 0; i < kDefaultStarCount; ++i) {
      DefaultStarRecord& s = DefaultStarList[static_cast<size_t>(i)];
      int seen;
      if (fixed) {
        // Copies, so that the moved place does not overwrite the star's catalogue position and
        // motion cannot add up from call to call.
        FixAngle ra = s.Ra, dec = s.Dec;
        DefaultStarMovedPlace(i, jd, &ra, &dec);
        seen = ProjectPoint(lstQ24, ra, dec, &s.Direction[0], &s.Direction[1]);
      } else {
        double ra = 0, dec = 0;
        DefaultStarPlace(i, jd, &ra, &dec);
        seen = ProjectPointFloat(lst, static_cast<float>(ra), static_cast<float>(dec), &s.Direction[0],
                                 &s.Direction[1]);
      }
      s.Flag = seen ? 0 : 1;
    }
    *starsProjected = 1;
    if (shifted) *shifted = 0;
  }
}

// Paints in two stages when a surface is bound: sky, grid and objects go to the surface, which is
// copied to the target; overlays and title are then drawn on the target and copied back. shifted
// is read throughout and cleared at the very end.
void DrawSkyChart() {
  LastScopePosition.dec = -1000.0;
  PrepareChartDraw();
  ChartFrameRecord& f = ChartFrame;
  ChartCornerRects[0] = {f.right - Sy(10), f.bottom - Sx(10), Sx(10), Sy(10)};
  ChartCornerRects[1] = {f.right - Sx(22), f.bottom - Sy(11), Sx(10), Sy(10)};
  const int mode = Preferences.ChartType;
  OffscreenWindow* surface = FormSurface();
  if (mode >= 2 && mode <= 4) {
    DrawEngineChart(surface);
    return;
  }
  SetChartColours();
  InvalidateSkyProjection();
  PushDrawState();
  const int density = ChartDensity();
  ApplyZoomScaleDensity(density);
  f.chartRect = {0, f.top, f.width, f.height};
  const float lst = ChartLst.hours;
  // Comes before every test of shifted below, as it may clear that flag.
  ProjectChartCaches(lst, &f.listProjected, &f.starsProjected, &f.shifted);
  // The drag is added to the projection's origin for good, matching the shift given to stored
  // positions; dragX and dragY are zeroed further down so that it is not added twice.
  f.centreX += f.dragX;
  f.centreY += f.dragY;
  f.scale = ZoomScaleTable[static_cast<size_t>(f.zoom)];
  // 13421772 is 0.8 times 2^24, so the Horizon View uses four fifths of the table's scale: 1000
  // becomes about 800.
  if (mode == 1) f.scale = FixedMul24(f.scale, 13421772);
  f.pixelScaleX = f.signX * f.scale;
  f.pixelScaleY = f.signY * f.scale;
  f.fixedProjection = Preferences.Rendering == 0 ? 1 : 0;
  // Sets ChartCentredEntry, which Recentre reads to decide its result.
  MarkChosenRow();
  const bool onRow = Recentre(lst);
  // Taken after Recentre, which may have moved the view centre to the zenith.
  const ObjectRecord centre = ViewCentre();
  ChartTargetRa = ChartTarget.Ra;
  ChartTargetDec = ChartTarget.Dec;
  // A full turn is 94371840 plane units; the shift by 10 leaves 92160, which is 360 times 256. A
  // pixel scale of 65536 is thus one pixel per degree, and wrap is -360.
  const int wrap = -std::abs(static_cast<int>(f.pixelScaleX * (1.0 / 16777216.0) * 92160));
  const ChartColourTable& c = ChartColours;
  const bool whiteBackground = Preferences.Background == 2;

  SetForeColor(c.background);
  f.clipRect = {f.left, f.top, f.right - f.left, f.bottom - f.top};
  SetClipTo(f.clipRect);
  if (Preferences.ObjDrilldown != 0) TellUnusableObjectIndex();
  OffscreenWindow* previousTarget = nullptr;
  if (surface) previousTarget = SetDrawTarget(surface);
  if (!f.shifted) {
    const Rect area = AsRect(f.chartRect);
    FillRectangle(&area, 0);
  }

  // Up to zoom 7 both chart types get a grid; beyond that just the Horizon View does. The Sky
  // Map's grid takes the centre as whole hours and degrees, so an RA of 5.9 arrives as 5.
  if (f.zoom <= 7) {
    if (mode == 0)
      DrawEquatorialGrid(lst, static_cast<int32_t>(centre.Ra), static_cast<int32_t>(centre.Dec), f.zoom,
                         c.grid, c.grey, 1, 15, f.left, f.right, f.top, f.bottom);
    else
      DrawAltAzGrid(f.zoom, c.grid, c.red, c.labels, f.scale, f.centreX, f.centreY, 10);
  } else if (mode == 1) {
    DrawAltAzGrid(f.zoom, c.grid, c.red, c.labels, f.scale, f.centreX, f.centreY, 10);
  }
  // DrawEquatorialGrid resets the clip when it leaves, so the chart's clip is set again.
  if (!surface) SetClipTo(f.clipRect);
  if (Preferences.Ecliptic != 0) DrawEcliptic(lst, c.red, f.left, f.right);

  SetForeColor(c.line);
  SetDrawTextColor(whiteBackground ? c.black : c.grey);
  // The figures take their line ends from the default stars' screen positions, so the stars are
  // placed first.
  PlaceDefaultStars(f.dragX, f.dragY, f.shifted);
  DrawConstellationFigures(lst, c.constellationNames, c.line, f.left, f.right, f.top, f.bottom, f.shifted, f.zoom);

  // StarsShown 1 skips this whole block, the indexed objects included.
  if (Preferences.StarsShown != 1 && f.zoom > 0) {
    SetForeColor(c.starInk);
    SetDrawTextColor(whiteBackground ? c.black : NonZero(c.labels));
    if (f.shifted) f.starFilePending = 1;
    DrawDefaultStars(f.zoom, f.starLimitInt, f.left, f.right, f.top, f.bottom);
    if (f.zoom > 4) {
      if (Preferences.StarsShown == 0) {
        SetForeColor(c.starInk);
        MarkStarBufferEmpty();
        DrawChartStars(f.centreX, f.centreY, f.fixedProjection, density, static_cast<float>(f.scale), lst,
                       centre.Ra, centre.Dec, f.zoom, f.signX, f.signY);
        f.starFilePending = 0;
      } else if (Preferences.StarsShown == 2) {
        // With StarsShown 2 no catalogue stars are read, so both buffers are emptied rather than
        // left holding an earlier drawing's contents.
        MarkObjectBufferEmpty();
        MarkStarBufferEmpty();
      }
    }
    if (Preferences.ObjDrilldown != 0) {
      MarkObjectBufferEmpty();
      DrawIndexedObjects(AsRect(f.chartRect), 0, 0, f.zoom, static_cast<int32_t>(lst * kHoursToQ24));
    }
    SetClipTo(f.clipRect);
  }

  SetForeColor(c.secondaryInk);
  SetDrawTextColor(NonZero(c.labels));
  SetBackColor(c.background);
  DrawListObjects(lst, wrap);

  // The finished sky goes to the earlier target, and everything after this is drawn there
  // directly.
  if (surface) {
    const Rect clipArea = AsRect(f.clipRect);
    CopyOffscreenRect(surface, previousTarget, &clipArea, f.left, f.top, 0);
    SetDrawTarget(previousTarget);
  }
  f.dragX = f.dragY = 0;
  SetBackColor(c.background);
  SetDrawTextColor(c.red);
  DrawCompassLabels(0, 0);

  // The chosen object's mark; one below the horizon (or without a place) has
  // none on the chart.
  int32_t v = 0, u = 0;
  // Projects the target itself, not the view centre, so after a pan the mark stays on the object.
  if (ProjectRaDec(lst, ChartTarget.Ra, ChartTarget.Dec, &v, &u, PlaceIsOfDate(ChartTarget))) {
    f.targetX = f.centreX - (FixedMul24(u, f.pixelScaleX) >> 10);
    f.targetY = f.centreY - (FixedMul24(v, f.pixelScaleY) >> 10);
  } else {
    f.targetX = f.targetY = kOffChart;
  }

  SetForeColor(c.background);
  // At night grey is the red level less 50, which is clamped to 0 for levels up to 50; the full
  // level is used then.
  SetDrawTextColor(c.grey != 0 ? c.grey : Rgb(GetNightRedLevel(), 0, 0));
  if (Preferences.StarsLegend != 0)
    DrawStarsLegend(GetDrawTarget(), f.zoom, Sx(6), Sy(21) + Sy(40), static_cast<int>(f.starLimit + 0.5f));

  SetForeColor(NonZero(c.labels));
  const float factor = GetZoomSizeFactor(f.zoom) * static_cast<float>(density);
  if (Preferences.Telrad != 0)
    DrawTelradCircles(f.targetX, f.targetY, factor, whiteBackground ? c.black : c.red, f.left, f.right, f.top,
                      f.bottom);
  if (Preferences.FovCcd != 0 && f.zoom > 6)
    DrawCcdFrame(f.targetX, f.targetY, factor, c.grey, f.left, f.right, f.top, f.bottom);
  if (Preferences.FovEyepiece != 0)
    DrawEyepieceField(f.targetX, f.targetY, factor, c.grey, f.left, f.right, f.top, f.bottom);

  // The corner lies 8 density pixels up and left of the target; the call comes before the name and
  // the scope marker are drawn there.
  SaveChartArea(GetDrawTarget(), f.targetX - 8 * density, f.targetY - 8 * density);
  SetDrawTextColor(NonZero(c.labels));
  // onRow is true only for a drawing that recentred, so a plain redraw of the same row does not
  // write the name.
  if (onRow && ChartCentredEntry >= 0) {
    const SelectionEntry& e = SelectionList.entries[static_cast<size_t>(ChartCentredEntry)];
    if (e.TypeIndex() != 27 && e.Magnitude10() > f.objectLimitTenths)
      DrawObjectSymbol(SymbolTypeOf(ChartTarget), ChartTarget.Number, density, f.targetX, f.targetY);
    const int previousFont = GetCurrentFont();
    if (density != 1) {
      static constexpr int kSlot[3] = {4, 0, 1};
      FontSet(kSlot[std::clamp(Preferences.FontSize, 0, 2)]);
    }
    if (e.CatalogCode() != 28) {
      // Stops at 14 characters, so a name without a terminator in that span is not read further.
      const int len = static_cast<int>(strnlen(e.Name(), 14));
      const int x = f.targetX + Sx(5), y = f.targetY - Sy(1);
      if (Preferences.FontSize == 0) DrawTextAt(e.Name(), len, x, y);
      else DrawTextAtCurrentFont(e.Name(), len, x, y);
    }
    FontSet(previousFont);
  }
  // The target's place as the title below computes it: the title's record
  // still holds the target of the drawing before.
  const ShownPlace place =
      ObjectPlaceAt(ChartTarget, CurrentYear, CurrentMonth, CurrentDay, CurrentHour, CurrentMinute, CurrentSecond);
  DrawChartIndicator(f.bottom, static_cast<int32_t>(place.azimuth * kDegreesToQ24),
                     static_cast<int32_t>(place.altitude * kDegreesToQ24));
  DrawScopeMarker(c.red, f.targetX, f.targetY);
  DrawChartTitle(lst, &ChartTarget);

  if (surface) {
    const Rect clipArea = AsRect(f.clipRect);
    CopyOffscreenRect(previousTarget, surface, &clipArea, f.left, f.top, 0);
  }
  ResetClip();
  if (ChartForm.thumbnailRect.width > 0) SaveThumbnailArea(0, &ChartForm.thumbnailRect);
  if (ShowsListPicture())
    DrawListObjectPicture(surface, 0, f.top, onRow ? SelectionList.currentRow : -1, ChartTarget.ClassCode);
  PopDrawState();
  // Set after the pop, so this colour is what later drawing finds.
  SetDrawTextColor(c.black);
  if (!ScopeTracking) FlushPenEvents();
  if (!f.shifted) ShowTools();
  f.shifted = 0;
}
