/*
 * Composes the world map from two half-world bitmaps on an offscreen surface, then copies the
 * wanted area to the current draw target. The view's offsets place the map and may be adjusted
 * while drawing, so DrawWorldMap stores them back in the form state. The surface is made on the
 * first draw and reused until it is freed.
 */
#include "settings/world_map.h"

#include <algorithm>
#include <cmath>

#include "platform/color.h"
#include "platform/core/info.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"

namespace {

constexpr char kAllocMessage[] = "Not enough memory to draw the map.";

}  // namespace

void WorldMapViewPixel(const WorldMapView& view, double longitude, double latitude, int* x, int* y) {
  // West is positive, so x grows as longitude falls: with offsetX 0, 90 gives 604 and 180 gives 0.
  int px = view.offsetX + static_cast<int>(std::lround((180 - longitude) * kWorldWidth / 360));
  px %= kWorldWidth;
  // The remainder keeps a negative sign: -100 becomes 2315.
  if (px < 0) px += kWorldWidth;
  *x = px;
  *y = view.offsetY + static_cast<int>(std::lround((90 - latitude) * kWorldHalf / 180));
}

int DrawWorldMapView(WorldMapView* view, const Rect& area, OffscreenWindow** surface) {
  if (!*surface) {
    const Rect screen = [] {
      Rect r{};
      GetDrawWindowBounds(&r);
      return r;
    }();
    const int width = std::max(screen.width, area.x + area.width), height = std::max(screen.height, area.height);
    *surface = width > 0 && height > 0 ? CreateOffscreen(width, height, 16, 0) : nullptr;
    if (!*surface) {
      ShowInfo(kAllocMessage, "");
      return 0;
    }
  }
  const MapHalves halves = PlaceWorldHalvesAt(&view->offsetX, &view->offsetY, area.height);
  // The previous target is kept, because the final copy must go to it and not to the map surface.
  // The failure return above comes before this switch.
  OffscreenWindow* display = SetDrawTarget(*surface);
  const uint32_t sea = Preferences.NightMode ? plat::Rgb(0, 0, 0) : plat::Rgb(153, 153, 203);
  {
    DrawColoursScope colours(sea, sea);
    const Rect all{0, 0, area.width, area.height};
    FillRectangle(&all, 0);
    // Land white, the sea left to the fill: black is the halves' transparent colour.
    DrawBitmapTransparentUnscaled(kWorldMapWest, halves.westX, view->offsetY, plat::Rgb(0, 0, 0));
    DrawBitmapTransparentUnscaled(kWorldMapEast, halves.eastX, view->offsetY, plat::Rgb(0, 0, 0));
  }
  // At night white land would spoil dark-adapted eyes: it takes a dim red.
  if (NightLevel() > 0 && (*surface)->bitmap) {
    // The bitmaps were drawn in their own colours, so land is still exact white and can be found
    // by comparison.
    const plat::Pixel white = plat::ToPixel(plat::kWhite);
    const uint32_t land = NightFilterColor(0xFFFFFF, NightLevel());
    // Only the low byte of the filtered white is used, halved, as red: 200 would give 100.
    const plat::Pixel dim = plat::ToPixel(plat::Rgb(static_cast<int>(land & 0xFF) / 2, 0, 0));
    for (int y = 0; y < area.height; ++y)
      for (int x = 0; x < area.width; ++x)
        if ((*surface)->bitmap->get(x, y) == white) (*surface)->bitmap->set(x, y, dim);
  }
  SetDrawTarget(display);
  const Rect all{0, 0, area.width, area.height};
  CopyOffscreenRect(*surface, GetDrawTarget(), &all, area.x, area.y, 0);
  return 1;
}

void DrawWorldMap(const Rect& rect, float longitude, float latitude) {
  LocationFormStateRecord& s = LocationFormState;
  // The request is served once: resetting it to 0 lets later draws keep the stored offsets.
  if (s.RecentreMap == -1) {
    const WorldMapView centred = CentredWorldMapView(rect.x, rect.width, rect.height, longitude, latitude);
    s.MapOffsetX = centred.offsetX;
    s.MapOffsetY = centred.offsetY;
    s.RecentreMap = 0;
  }
  WorldMapView view{s.MapOffsetX, s.MapOffsetY};
  DrawWorldMapView(&view, rect, &s.MapSurface);
  s.MapOffsetX = view.offsetX;
  s.MapOffsetY = view.offsetY;
}

void FreeWorldMapSurface() {
  DeleteOffscreen(LocationFormState.MapSurface);
  // Null makes the next draw create a new surface instead of using the deleted one.
  LocationFormState.MapSurface = nullptr;
}
