#include "assistants/mars_drawings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "services/globe.h"
#include "assistants/mars_ephemeris.h"
#include "compute/number_text.h"
#include "platform/core/files.h"
#include "platform/window.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"

namespace {

constexpr int kFrameW = 22, kFrameH = 20;
constexpr uint32_t kMarsDisc = plat::Rgb(231, 134, 9);
constexpr int kSysStatic = 25, kSysWindowText = 8;

OffscreenWindow* rotationSprite = nullptr;

int SX(double v) { return static_cast<int>(v * DisplayScaleX); }
int SY(double v) { return static_cast<int>(v * DisplayScaleY); }

bool NightOn() { return Preferences.NightMode != 0; }

void Text(const char* text, int x, int y) { DrawTextAtCurrentFont(text, static_cast<int>(std::strlen(text)), x, y); }

int TextWidth(const char* text) { return CharsWidth(text, static_cast<int>(std::strlen(text))); }

// The name of a record, ending within its field.
std::string NameOf(const MarsFeature& f) { return std::string(f.Name, strnlen(f.Name, sizeof f.Name)); }

// A moon's mark until the chart's star sprites exist: a small disc.
void MoonMark(int x, int y, uint32_t colour) {
  SetForeColor(colour);
  for (int r = 0; r <= 2; ++r) DrawCircle(x, y, r);
  DrawPixel(x + 1, y + 1);
  DrawPixel(x - 1, y - 1);
  DrawPixel(x + 1, y - 1);
  DrawPixel(x - 1, y + 1);
}

bool PictureExists(const char* name) {
  const std::string path = plat::MapPath(std::string("mars/") + name + ".jpg");
  return !path.empty() && plat::FileExists(path);
}

}  // namespace

int MarsSpriteFrame(int angle) {
  angle %= 360;
  if (angle < 0) angle += 360;
  return angle / 15;
}

int DrawMarsRotationSprite(int x, int y, int angle) {
  if (!rotationSprite) rotationSprite = LoadBitmapOffscreen16(kMarsSpriteBitmap);
  if (!rotationSprite) return 0;
  const int frame = MarsSpriteFrame(angle);
  if (rotationSprite->width < (frame + 1) * kFrameW) return 0;
  const Rect area{kFrameW * frame, 0, kFrameW, kFrameH};
  return CopyOffscreenRect(rotationSprite, GetDisplayTarget(), &area, x, y, 0);
}

void ReleaseMarsRotationSprite() {
  DeleteOffscreen(rotationSprite);
  rotationSprite = nullptr;
}

void DrawMarsSatellites(int year, int month, int day, int hour, int minute, int boxX, int boxY, int boxW, int boxH,
                        double xOffsets[2], double yOffsets[2], int32_t flags[2], int drawFlag,
                        const uint32_t colours[2], double xFactor, double yFactor) {
  const int font = FontSet(4);
  const double jd = MarsLocalToJD(year, month, day, hour, minute);
  MarsPositionRecord mars{};
  MarsPosition(jd, &mars);
  MarsMoonPositions(jd, mars, xOffsets, yOffsets, flags);
  if (drawFlag == 0) {
    FontSet(font);
    return;
  }
  const int cx = boxX + boxW / 2, cy = boxY + boxH / 2;
  const Rect box{boxX, boxY, boxW, boxH};
  const uint32_t oldFore = SetForeColor(plat::kBlack);
  const uint32_t oldBack = SetBackColor(plat::kBlack);
  const uint32_t oldText = SetDrawTextColor(colours[0]);
  FillRectangle(&box, 0);
  SetClip(&box);
  Text("Phobos", boxX + SX(5), boxY);
  SetDrawTextColor(colours[1]);
  Text("Deimos", boxX + SX(55), boxY);

  auto moon = [&](int i) {
    const int x = cx + static_cast<int>(static_cast<int>(xOffsets[i]) * xFactor);
    const int y = cy + static_cast<int>(static_cast<int>(yOffsets[i]) * yFactor);
    SetDrawTextColor(colours[i]);
    Text(i == 0 ? "P" : "D", x, y + 2);
    MoonMark(x, y, colours[i]);
  };
  // Hidden moons first, so that the planet covers them.
  for (int i = 0; i < 2; ++i)
    if (flags[i] == 0) moon(i);
  DrawMarsRotationSprite(cx - 5, cy - 5, static_cast<int>(mars.centralMeridian));
  for (int i = 0; i < 2; ++i)
    if (flags[i] != 0) moon(i);

  ResetClip();
  SetDrawTextColor(oldText);
  SetBackColor(oldBack);
  SetForeColor(oldFore);
  FontSet(0);
}

int DrawMarsOverview(int x, int y, int w, int h, int year, int month, int day, int hour, int minute,
                     const uint32_t colours[2], int flipMode) {
  const uint32_t text = NightOn() ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::Rgb(230, 200, 0);
  SetDrawTextColor(text);
  SetBackColor(plat::kBlack);
  SetForeColor(plat::kBlack);
  const Rect all{x, y, w, h};
  FillRectangle(&all, 0);

  float cm = 0, P = 0, De = 0, diameter = 0;
  MarsPhysicalEphemeris(year, month, day, hour, minute, &cm, &P, &De, &diameter);
  GlobeState.flipMode = static_cast<int16_t>(flipMode);
  if (GetScreenDensity() > 1) FontSet(4);

  int offset = SY(5);
  if (h > SY(240)) {
    DrawPlanetOrientation(x, y, w / 2, SY(84), 0, P, De, static_cast<float>(-SX(15)), 0);
    SetDrawTextColor(text);
    Text("Orientation:", x + SX(1), y + SY(1));
    offset = SY(84);
  }
  Text("Satellite positions:", x + w / 2, y + SY(1));
  double xo[2], yo[2];
  int32_t flags[2];
  DrawMarsSatellites(year, month, day, hour, minute, x + w / 2, y + SY(1) + SY(13), w / 2, 120, xo, yo, flags, 2,
                     colours, 1.0, 1.0);
  if (GetScreenDensity() > 1) FontSet(4);
  SetDrawTextColor(text);
  SetBackColor(plat::kBlack);
  Text("View of Mars:", x + 5, y + SY(1) + offset);

  DrawMapOnSphere(kMarsMapBitmap, kMarsSmallMapBitmap, x + SX(80), y + SY(80) + SY(13) + offset, 1, cm, P, De,
                  static_cast<float>(static_cast<int>(diameter * DisplayScaleX)), -1, kMarsDisc);

  char number[32], line[64];
  DoubleToStr(number, P, 1, sizeof number);
  std::snprintf(line, sizeof line, "Axis (\xB0): %s", number);
  Text(line, x + w / 2 + 49, y + h + 2 * SY(-13));
  DoubleToStr(number, cm, 1, sizeof number);
  std::snprintf(line, sizeof line, "Meridian Long. (\xB0): %s", number);
  // Ends before the view's right edge on a narrow screen.
  const int lineWidth = CharsWidth(line, static_cast<int>(std::strlen(line)));
  Text(line, std::min(x + w / 2, x + w - 2 - lineWidth), y + h + SY(-13));

  SetDrawTextColor(GetForeColor());
  SetBackColor(GetBackColor());
  SetForeColor(GetForeColor());
  FontSet(0);
  GlobeState.flipMode = 0;
  return 0;
}

void DrawMarsMap(int bitmapId, const Rect* rect, int* scrollX, int* scrollY) {
  if (!rect || !scrollX || !scrollY) return;
  // Through the night filter, as every picture, and under the names.
  OffscreenWindow* east = LoadBitmapOffscreen(bitmapId + 1, 16);
  OffscreenWindow* west = LoadBitmapOffscreen(bitmapId, 16);
  DimNightBackdrop(east);
  DimNightBackdrop(west);
  if (east && west && DrawTarget.dc) {
    const int w = east->width, h = east->height;
    const int sw = SX(w), sh = SY(h);
    SetClip(rect);
    int x0 = rect->x + *scrollX, y0 = rect->y + *scrollY;
    if (y0 + sh < rect->y + rect->height) y0 = rect->y + rect->height - sh;
    if (y0 > 0) y0 = 0;
    if (x0 + 2 * sw + sw / 2 - rect->x < rect->width) x0 = rect->width - 2 * sw - sw / 2 + rect->x;
    if (x0 > sw) x0 = sw;
    *scrollX = x0 - rect->x;
    *scrollY = y0 - rect->y;
    plat::DC& dc = *DrawTarget.dc;
    dc.StretchBlt(x0 - sw, y0, sw, sh, *east->bitmap, 0, 0, w, h);
    dc.StretchBlt(x0 + sw, y0, sw, sh, *east->bitmap, 0, 0, w, h);
    dc.StretchBlt(x0, y0, sw, sh, *west->bitmap, 0, 0, west->width, west->height);
    dc.StretchBlt(x0 + 2 * sw, y0, sw, sh, *west->bitmap, 0, 0, west->width, west->height);
    ResetClip();
  }
  DeleteOffscreen(east);
  DeleteOffscreen(west);
}

bool MarsFeatureLabelled(const MarsFeature& f) {
  if (f.Type == kMarsPlanitia || f.Type == kMarsPlanum) return f.DiameterKm >= 1000;
  if (f.Type == kMarsTerra) return f.DiameterKm >= 500;
  return false;
}

MarsLabelPlace MarsLabelPosition(const MarsFeature& f, int textWidth, const Rect& rect, int scrollX, int scrollY) {
  // Halved coordinates, wrapped into the 640-unit map, then doubled back. The
  // text's top is 2 pixels above the feature, which the map draws at
  // rect.y + scroll y + map y (the rectangle's top counted once).
  const int half = SX(320);
  int px = (SX(f.X) + scrollX) / 2;
  if (px < 0) px += half;
  if (px > half) px -= half;
  return {2 * (px - textWidth / 4), 2 * (SY(f.Y) / 2 + (scrollY + rect.y - 2) / 2)};
}

void DrawMarsFeatureLabels(const Rect* rect, int scrollX, int scrollY) {
  if (!rect) return;
  const int32_t n = MarsFeatureTotal();
  if (n <= 0) return;
  const bool night = NightOn();
  const uint32_t light = night ? plat::Rgb(GetNightRedLevel(), 0, 0) : plat::Rgb(240, 240, 240);
  const uint32_t dark = night ? light : plat::kBlack;
  const uint32_t oldText = SetDrawTextColor(GetSystemColor(kSysWindowText));
  const uint32_t oldBack = SetBackColor(plat::kBlack);
  const int font = GetCurrentFont();
  SetClip(rect);
  MarsFeature f{};
  for (int32_t i = 0; i < n; ++i) {
    if (!ReadMarsFeature(i, &f) || !MarsFeatureLabelled(f)) continue;
    FontSet(f.Type == kMarsTerra ? 4 : 5);
    SetDrawTextColor(f.Y < 10 && GetScreenDensity() != 1 ? dark : light);
    const std::string name = NameOf(f);
    const int width = CharsWidth(name.c_str(), static_cast<int>(name.size()));
    const MarsLabelPlace at = MarsLabelPosition(f, width, *rect, scrollX, scrollY);
    DrawTextAtCurrentFont(name.c_str(), static_cast<int>(name.size()), at.x, at.y);
  }
  ResetClip();
  FontSet(font);
  SetBackColor(oldBack);
  SetDrawTextColor(oldText);
}

MarsInfoLayout MarsFeatureInfoLayout(const MarsFeature& f, int textWidth, int scrollX, int scrollY, const Rect& rect) {
  MarsInfoLayout l{};
  const int mapW = SX(640);
  l.px = SX(f.X) + scrollX;
  if (l.px < 0) l.px += mapW;
  else if (l.px > mapW) l.px -= mapW;
  l.py = SY(f.Y) + rect.y + scrollY;
  const int dy = l.py > SY(60) ? SY(-13) : SY(13);
  l.lineY = l.py + dy;
  if (l.px + textWidth > rect.width) {
    l.lineX = l.px - SX(5);
    l.textX = rect.width - SX(5) - textWidth;
  } else {
    l.lineX = l.px + SX(5);
    l.textX = l.lineX;
  }
  l.textY = dy < 0 ? l.py + 2 * dy : l.py + dy;
  const int stripH = SY(13);
  l.strip = {rect.x, rect.y + rect.height - stripH, rect.width, stripH};
  if (l.py > l.strip.y && rect.height < SX(240)) l.strip.y = rect.y;
  return l;
}

void DrawMarsFeatureInfo(const MarsFeature* feature, int scrollX, int scrollY, const Rect* rect) {
  if (!feature || !rect) return;
  const MarsFeature& f = *feature;
  char text[64];
  std::snprintf(text, sizeof text, " %s", NameOf(f).c_str());
  const int width = TextWidth(text);
  const MarsInfoLayout l = MarsFeatureInfoLayout(f, width, scrollX, scrollY, *rect);

  const uint32_t stat = GetSystemColor(kSysStatic);
  const uint32_t oldBack = SetBackColor(stat);
  const uint32_t oldFore = SetForeColor(stat);
  const uint32_t oldText = SetDrawTextColor(GetSystemColor(kSysWindowText));
  DrawLine(l.px, l.py, l.lineX, l.lineY);
  Text(text, l.textX, l.textY);

  if (f.Type >= 0 && f.Type < kMarsFeatureTypeCount) {
    EraseRect(&l.strip, 0);
    char picture[64];
    if (MarsFeaturePictureName(f, picture, sizeof picture) && PictureExists(picture) && OpenFormWindow)
      if (plat::WindowId button = plat::FindChild(OpenFormWindow, kMarsPictureButton)) plat::ShowWindow(button, true);
    const int font = FontSet(5);
    const int sx = SX(1);
    std::snprintf(text, sizeof text, MarsFeatureInfoFormat(f.Type), static_cast<int>(f.DiameterKm));
    Text(text, l.strip.x + sx, l.strip.y + sx);
    const double lat = std::isfinite(f.Latitude) ? f.Latitude : 0.0;
    const double lon = std::isfinite(f.Longitude) ? f.Longitude : 0.0;
    std::snprintf(text, sizeof text, "Lat: %.1f\xB0%s", std::fmin(std::fabs(lat), 999.0), lat < 0 ? "S" : "N");
    Text(text, l.strip.x + SX(100), l.strip.y + sx);
    std::snprintf(text, sizeof text, "Long: %.1f\xB0%s", std::fmin(std::fabs(lon), 999.0), lon < 0 ? "W" : "E");
    Text(text, l.strip.x + SX(163), l.strip.y + sx);
    FontSet(font);
  }
  SetDrawTextColor(oldText);
  SetForeColor(oldFore);
  SetBackColor(oldBack);
}

int ShowMarsFeatureImage(const MarsFeature* feature) {
  if (!feature) return 0;
  char picture[64];
  if (!MarsFeaturePictureName(*feature, picture, sizeof picture)) return 1;
  // The picture form of the object pictures is not there yet: the picture
  // is drawn into the 160 x 160 box at the top left.
  const std::string name = std::string("mars\\") + picture + ".jpg";
  DrawImageFileFit(name.c_str(), 0, 0, 160, 160);
  return 1;
}
