#include "assistants/jupiter_moons.h"

#include <cmath>
#include <cstring>

#include "assistants/moon_state.h"
#include "assistants/planet_views.h"
#include "assistants/red_spot.h"
#include "compute/calendar.h"
#include "ephemeris/civil_time.h"
#include "ephemeris/delta_t.h"
#include "ephemeris/galilean_satellites.h"
#include "records/preferences.h"
#include "shell/bitmaps.h"
#include "shell/display_scale.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fonts.h"

int32_t GalileanVisibility[4];
int32_t GalileanShadowFlags[4];
OffscreenWindow* JupiterPictureStrip = nullptr;
MoonViewSavedBand MoonViewCursorBand;

namespace {
constexpr double kJupiterMoonsPi = 3.14159265358979323846;

constexpr int kBmpJupiterStrip = 1897;  // 29 frames of 47 x 44 at x = 48 n
constexpr int kBmpMoonDot = 4038;       // 3 x 3 satellite dot
constexpr int kBmpShadowDisc = 6006;    // 5 x 5 shadow, white corners transparent
constexpr int kFrameStep = 48;  // frames of 47 x 44
constexpr int kDiscCentreX = 13, kDiscCentreY = 12;  // in an unmirrored frame

const char kNames[4][12] = {"Io", "Europa", "Ganymede", "Callisto"};

// A small disc in `color` where the star sprites of the chart will go.
void DrawMoonDisc(int x, int y, uint32_t color) {
  const uint32_t previous = SetForeColor(color);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) DrawPixel(x + dx, y + dy);
  DrawPixel(x, y - 2);
  DrawPixel(x, y + 2);
  DrawPixel(x - 2, y);
  DrawPixel(x + 2, y);
  SetForeColor(previous);
}
}  // namespace

double ReduceDegrees(double x) {
  if (x > 0) return 360.0 * (x / 360.0 - std::floor(x / 360.0));
  return x + 360.0 * std::ceil(std::fabs(x / 360.0));
}

double ReduceRadians(double x) {
  const double q = (x / 2) / kJupiterMoonsPi;
  if (x > 0) return 2 * kJupiterMoonsPi * (q - std::floor(q));
  return x + 2 * kJupiterMoonsPi * std::ceil(std::fabs(q));
}

void GalileanPositionsAt(double jdUT, GalileanPositions* out) {
  GalileanPositions& g = *out;
  int year, month, day, hour, minute, second;
  JDToDate(jdUT, &year, &month, &day, &hour, &minute, &second);
  GalileanSky sky;
  GalileanSkyAt(jdUT + DeltaT(year, month, day) / 86400.0, &sky);
  for (int i = 0; i < 4; ++i) {
    g.X[i] = sky.x[i];
    g.Y1[i] = sky.stretch * sky.y[i];
    g.Z[i] = sky.z[i];
    g.Sx[i] = sky.shadowX[i] - sky.x[i];
    g.Sy[i] = sky.stretch * (sky.shadowY[i] - sky.y[i]);
    int32_t code = kPhenomenonNone;
    if (sky.transit[i]) code = sky.shadow[i] ? kPhenomenonTransitShadow : kPhenomenonTransit;
    else if (sky.shadow[i]) code = kPhenomenonShadow;
    if (sky.eclipse[i]) code = kPhenomenonEclipse;
    if (sky.occultation[i]) code = kPhenomenonOccultation;
    g.code[i] = code;
    g.shadow[i] = sky.shadow[i] ? i + 1 : 0;
    g.visibility[i] = code >= kPhenomenonEclipse ? 0 : sky.z[i] < 0 ? i + 1 : -(i + 1);
  }
}

int JupiterPictureFrame(double t, int flipX) {
  constexpr double kTurn = 9.927943, kHalf = 4.963973, kQuarter = 2.481986;
  if (!std::isfinite(t)) t = 0;
  t = std::fmod(t, kTurn);  // the loops below then run at most once
  while (t < -kHalf) t += kTurn;
  while (t > kHalf) t -= kTurn;
  int frame;
  if (t < -kQuarter)
    frame = static_cast<int>((t + kQuarter) * 3 / kQuarter + 29);
  else if (t > kQuarter)
    frame = static_cast<int>((t - kQuarter) * 3 / kQuarter + 23);
  else
    frame = static_cast<int>((t + kQuarter) * 23 / kHalf);
  if (flipX == -1) frame = 28 - frame;
  if (frame > 28) frame = 28;
  if (frame < 0) frame = 0;
  return frame;
}

int DrawJupiterSprite(int frame, int x, int y, int flipX, int flipY) {
  if (!JupiterPictureStrip) {
    OffscreenWindow* strip = LoadBitmapOffscreen16(kBmpJupiterStrip);
    if (strip && (flipX < 0 || flipY < 0)) {
      OffscreenWindow* mirrored = MirrorOffscreen(strip, flipX < 0 ? 1 : 0, flipY < 0 ? 1 : 0);
      if (mirrored == strip) {  // could not be mirrored: try again next time
        DeleteOffscreen(strip);
        strip = nullptr;
      } else {
        strip = mirrored;
      }
    }
    JupiterPictureStrip = strip;
  }
  if (!JupiterPictureStrip) return 1;
  if (frame < 0) frame = 0;
  if (frame > 28) frame = 28;
  // Only the disc's box is copied: 27 x 25 pixels about the centre, which the
  // mirrored strip holds at the mirrored place (frame n becomes frame 28 - n,
  // one pixel to the right), so that satellites beside the planet stay.
  Rect area{kFrameStep * frame, 0, 2 * kDiscCentreX + 1, 2 * kDiscCentreY + 1};
  if (flipX < 0) area.x += JupiterPictureStrip->width - kFrameStep * 28 - area.width;
  if (flipY < 0) area.y = JupiterPictureStrip->height - area.height;
  CopyOffscreenRect(JupiterPictureStrip, GetDrawTarget(), &area, x, y, 0);
  return 1;
}

void DrawGalileanMoons(int width, int top, int year, int month, int day, int hour, int minute, int flipX,
                       int flipY) {
  const double jd = CivilTimeToJdUt({year, month, day, hour, minute, 0}, ObserverSite.GmtOffset);
  GalileanPositions g;
  GalileanPositionsAt(jd, &g);
  for (int i = 0; i < 4; ++i) {
    GalileanVisibility[i] = g.visibility[i];
    GalileanShadowFlags[i] = g.shadow[i];
  }
  int h0[3], m0[3];
  RedSpotTransitTimes(year, month, day, h0, m0);
  const int frame = JupiterPictureFrame((hour + minute / 60.0) - (h0[0] + m0[0] / 60.0), flipX);

  const int x0 = (width - 160) / 2;
  const int cy = top + static_cast<int>(24 * DisplayScaleY) - static_cast<int>(-13 * DisplayScaleY);
  const bool dense = GetScreenDensity() > 1;

  SetPlanetViewColors();
  const int previousFont = dense ? FontSet(4) : GetCurrentFont();
  const uint32_t background = PlanetViewBackground();
  const uint32_t previousText = SetDrawTextColor(background);
  const uint32_t previousBack = SetBackColor(background);
  const uint32_t previousFore = SetForeColor(background);
  const Rect view{0, top, width, static_cast<int>(86 * DisplayScaleY)};
  FillRectangle(&view, 0);
  SetClip(&view);

  int x = 3;
  for (int i = 0; i < 4; ++i) {
    const int length = static_cast<int>(std::strlen(kNames[i]));
    SetDrawTextColor(PlanetColorTable.moons[i]);
    DrawTextAt(kNames[i], length, x, top + 2);
    x += CharsWidth(kNames[i], length) + 4;
  }

  const auto place = [&](double px, double py, int* sx, int* sy) {
    *sx = static_cast<int>(x0 + (70 + 12 * px * flipX));
    *sy = static_cast<int>(cy - 12 * py * flipY);
  };
  const auto drawMoon = [&](int i) {
    int sx, sy;
    place(g.X[i], g.Y1[i], &sx, &sy);
    // A moon beyond the strip's edge stays on it, at the edge, its letter
    // pointing out: the legend names all four, the strip shows all four.
    const int edge = CharsWidth("<C", 2) + 3;
    if (sx < edge || sx >= width - edge) {
      const bool left = sx < edge;
      char mark[3] = {left ? '<' : kNames[i][0], left ? kNames[i][0] : '>', 0};
      SetDrawTextColor(PlanetColorTable.moons[i]);
      DrawTextAt(mark, 2, left ? 2 : width - 2 - CharsWidth(mark, 2), sy - static_cast<int>(6 * DisplayScaleY));
      return;
    }
    if (dense)
      DrawMoonDisc(sx, sy, PlanetColorTable.moons[i]);
    else
      DrawBitmap(kBmpMoonDot, sx - 1, sy - 1);
    SetDrawTextColor(PlanetColorTable.moons[i]);
    DrawTextAt(kNames[i], 1, sx + 3, sy);
  };

  for (int i = 3; i >= 0; --i)
    if (GalileanVisibility[i] < 0) drawMoon(i);
  DrawJupiterSprite(frame, x0 + 57, cy - 12, flipX, flipY);
  for (int i = 0; i < 4; ++i) {
    if (GalileanVisibility[i] <= 0) continue;
    if (GalileanShadowFlags[i]) {
      int sx, sy;
      place(g.X[i] + g.Sx[i], g.Y1[i] + g.Sy[i], &sx, &sy);
      if (dense) {
        DrawBitmapTransparentUnscaled(kBmpShadowDisc, sx - 1, sy - 1, 0xFFFFFF);
      } else {
        SetForeColor(background);
        DrawPixel(sx, sy);
      }
    }
    drawMoon(i);
  }

  FontSet(previousFont);
  ResetClip();
  SetDrawTextColor(previousText);
  SetBackColor(previousBack);
  SetForeColor(previousFore);
}

void FreeMoonViewBuffers() {
  FreeMoonAssistantBuffers();
  DeleteOffscreen(JupiterPictureStrip);
  JupiterPictureStrip = nullptr;
  if (MoonViewCursorBand.bits) {
    RestoreBits(MoonViewCursorBand.bits, MoonViewCursorBand.x, MoonViewCursorBand.y);
    MoonViewCursorBand = {};
  }
}
