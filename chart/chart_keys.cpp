/*
 * Turns a press of one of six keys into movement: of the mount while the chart follows a scope
 * that is not an encoder drive, otherwise of the chart. SkyChartKeyDown supplies the shared
 * ChartFrame fields and the colours, and SkyChartKeyHandler does the work. Chart types 0 and 1 add
 * pixels to the drag offsets and shift the finished picture; the other types change longitude and
 * latitude and draw the star field anew. The repeat loop draws once a pass, and a full
 * DrawSkyChart ends the pan.
 */
#include "chart/chart_keys.h"

#include <cmath>
#include <cstdlib>

#include "catalog/selection_list.h"
#include "skyview/chart_buffers.h"
#include "skyview/chart_colours.h"
#include "chart/chart_draw.h"
#include "chart/chart_interaction.h"
#include "chart/chart_pan.h"
#include "skyview/chart_scope.h"
#include "skyview/chart_state.h"
#include "skyview/chart_view.h"
#include "skyview/star_field.h"
#include "platform/messages.h"
#include "records/preferences.h"
#include "services/scope_seam.h"
#include "shell/compat.h"
#include "shell/device_utils.h"
#include "shell/key_repeat.h"

namespace {

constexpr int kPageUp = 0x21, kPageDown = 0x22, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;

void ShowHeldMove(const ScopeReading& reading) { ShowScopeOnChart(reading); }

}  // namespace

int KeySlewRate(int zoom) { return zoom <= 5 ? 0 : zoom <= 9 ? 1 : 2; }

int32_t SkyChartKeyHandler(int32_t key, int32_t tracking, int32_t zoom, int32_t* shifted, int32_t* dragX,
                           int32_t* dragY, OffscreenWindow* surface, uint32_t background, uint32_t line,
                           uint32_t label, uint32_t marker, int32_t left, int32_t right, int32_t top,
                           int32_t bottom) {
  key &= 0xFF;
  const double fov = GetZoomFovDeg(zoom);
  const int held = ArrowKeyDown();
  float longitude = 0, latitude = 0;
  ChartRect rect;
  GetChartViewCentre(&longitude, &latitude, &rect);
  int32_t centreX = 0, centreY = 0, psx = 0, psy = 0;
  GetChartFrame(&centreX, &centreY, &psx, &psy);
  // Pixels in 360 degrees of azimuth, by the same sum as HorizonWrap in chart_pan.cpp: a psx of
  // 655360 (10 pixels a degree) gives 3600.
  const int32_t wrap = std::abs(static_cast<int32_t>(static_cast<double>(psx) / 16777216.0 * 92160.0));
  const int flip = Preferences.ChartKeyFlip;
  const float sX = flip == 1 || flip == 2 ? -1.0f : 1.0f;
  const float sY = flip == 2 ? -1.0f : 1.0f;
  const bool vertical = key == kUp || key == kDown || key == kPageUp || key == kPageDown;
  if (!vertical && key != kLeft && key != kRight) return 0;

  if (tracking && !ScopeSeam.IsEncoderDrive()) {
    ScopeSeam.SetScopeMoveByKey();
    ScopeSeam.ScopeSetSlewRate(KeySlewRate(zoom));
    // The chart shows the scope's cross where each poll finds it.
    if (key == kUp || key == kPageDown)
      ScopeSeam.ScopeMoveNorthWhileHeld(ShowHeldMove);
    else if (key == kDown || key == kPageUp)
      ScopeSeam.ScopeMoveSouthWhileHeld(ShowHeldMove);
    else if (key == kLeft)
      ScopeSeam.ScopeMoveWestWhileHeld(ShowHeldMove);
    else
      ScopeSeam.ScopeMoveEastWhileHeld(ShowHeldMove);
    return 1;
  }
  if (!surface) return 1;
  // A vertical key that is no longer down counts as handled but moves nothing; left and right
  // still make one step.
  if (vertical && !held) return 1;

  *shifted = 1;
  // A thirtieth of the field of view a step, so the pace on screen is alike at each zoom.
  const float step = static_cast<float>(fov / 30);
  const int d = ChartDensity();
  const int mode = Preferences.ChartType;
  SelectionListRecord& l = SelectionList;
  const Rect area{rect.x, rect.y, rect.w, rect.h};
  // The pan glides at the pace of every view moved by a held key.
  KeyRepeat repeat(key, KeyRepeat::Glides);
  do {
    if (mode < 2) {
      switch (key) {
        case kUp: case kPageDown: *dragY -= 4 * d; break;
        case kDown: case kPageUp: *dragY += 4 * d; break;
        case kLeft:
          *dragX -= 4 * d;
          // Keeps the offset within one turn of azimuth: with a wrap of 3600, -3604 becomes -4,
          // which shows the same sky.
          if (mode == 1 && *dragX < -wrap) *dragX += wrap;
          break;
        default:
          *dragX += 4 * d;
          if (mode == 1 && *dragX > wrap) *dragX -= wrap;
          break;
      }
      // DrawShiftedChart takes left, top, right, bottom, while this function receives left, right,
      // top, bottom.
      DrawShiftedChart(surface, *dragX, *dragY, zoom, background, line, label, marker, left, top, right, bottom);
    } else {
      switch (key) {
        case kUp: case kPageDown: latitude -= sY * step; break;
        case kDown: case kPageUp: latitude += sY * step; break;
        case kLeft:
          longitude -= sX * step;
          if (longitude < 0) longitude += 360;
          break;
        default:
          longitude += sX * step;
          if (longitude > 360) longitude -= 360;
          break;
      }
      if (vertical) {
        if (latitude > 90) latitude = 90;
        if (latitude < -90) latitude = -90;
        if (mode == 3 && latitude < 0) latitude = 0;
      }
      // The view moves; the chosen object and its row stay.
      DrawStarField(l.entries.empty() ? nullptr : l.entries.data(), l.entryCount, area, surface, zoom, longitude,
                    latitude, 0, nullptr, ChosenObjectMark());
    }
  } while (repeat.Again());
  *shifted = 0;
  // Only the star field types need this: DrawShiftedChart has already stored the centre on each
  // pass.
  if (mode >= 2) SetChartViewCentre(longitude, latitude);
  DrawSkyChart();
  return 1;
}

int32_t SkyChartKeyDown(int32_t key) {
  if (!ScopeTracking) FreeChartBuffers();
  const ChartColourTable& c = ChartColours;
  const uint32_t label = Preferences.Background > 1 ? c.black : c.labels;
  ChartFrameRecord& f = ChartFrame;
  return SkyChartKeyHandler(key, ScopeTracking, f.zoom, &f.shifted, &f.dragX, &f.dragY, ChartSurface(), c.background,
                            c.line, label, c.red, f.left, f.right, f.top, f.bottom);
}
